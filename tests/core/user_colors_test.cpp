// User colours of a document: the keys the program hands out (0..511, the
// colour numbers FIG files and fig2dev know), the merge of a placed clip's
// colours, and which objects still need a colour: the drawing, compounds,
// texts, the undo and redo history and the clipboard.

#include "Builders.h"
#include "TestEnvironment.h"

#include "edit/attrActions.h"
#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/actions.h"
#include "model/colorMath.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "modes/u_attrUpdate.h"
#include "modes/userColors.h"
#include "render/colorFunctions.h"

#include <functional>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// Objects store a user colour as this offset plus its key in the document's userColors, so key 3
// appears in penColor as USER + 3.
constexpr int USER = FIRST_USER_COLOR;

// Occupies the keys from..to, both ends included. The red part wraps at 256 to stay a valid
// component, so keys 3 and 259 share a colour. Green 1 and blue 2 keep these fillers different
// from the colours the tests add themselves.
void takeKeys(CFigContext *ctx, int from, int to) {
  for (int k = from; k <= to; ++k)
    ctx->drawing.userColors.insert(k, QColor(k % 256, 1, 2));
}

} // namespace

// Keys from 512 up may exist in a document, but they neither count as free nor make room: with
// 0..510 and 600 taken the answer is still 511, and with 0..511 taken it is -1.
TEST(UserColourKeys, OnlyKeysBelow512AreHandedOut) {
  struct Case {
    const char *name;
    std::function<void(CFigContext *)> fill;
    int expected;
  } cases[] = {
      {"empty", [](CFigContext *) {}, 0},
      {"0..510 taken", [](CFigContext *c) { takeKeys(c, 0, 510); }, 511},
      {"0..511 taken", [](CFigContext *c) { takeKeys(c, 0, 511); }, -1},
      {"0..510 and 600 taken",
       [](CFigContext *c) {
         takeKeys(c, 0, 510);
         takeKeys(c, 600, 600);
       },
       511},
      {"0..511 and 600 taken",
       [](CFigContext *c) {
         takeKeys(c, 0, 511);
         takeKeys(c, 600, 600);
       },
       -1},
  };
  for (const Case &c : cases) {
    CFigContext ctx;
    c.fill(&ctx);
    // The cases start with different numbers of colours, so growth is measured against the count
    // before the call.
    const int before = int(ctx.drawing.userColors.size());
    EXPECT_EQ(ctx.freeUserColorKey(), c.expected) << c.name;
    // Asking for the free key reserves nothing, so adding a colour right afterwards must land on
    // that same key.
    EXPECT_EQ(ctx.addUserColor(QColor(9, 8, 7)), c.expected) << c.name;
    // A refused colour leaves the table as it was; an accepted one adds exactly one entry.
    EXPECT_EQ(int(ctx.drawing.userColors.size()), before + (c.expected < 0 ? 0 : 1)) << c.name;
    // An accepted colour also gets its shades under the same key. After a refusal the lookup is
    // for -1, which must not have slipped in as a key.
    EXPECT_EQ(ctx.drawing.shades.contains(c.expected), c.expected >= 0) << c.name;
  }
}

// A placed clip's colour that finds no free key below 512 is not added; a
// colour the document has already is reused whatever its key.
TEST(UserColourKeys, MergeOfAClipStaysBelow512) {
  CFigContext ctx;
  takeKeys(&ctx, 0, 511);
  ctx.drawing.userColors.insert(700, QColor(1, 2, 3));
  FigDrawing clip;
  clip.userColors.insert(0, QColor(1, 2, 3));   // present as key 700
  clip.userColors.insert(1, QColor(250, 1, 1)); // new: no room
  // One line per clip colour, their pens still numbered by the clip's own keys 0 and 1 until the
  // merge translates them.
  OwnedList placed{makeLine(1, 1, {{0, 0}, {10, 0}}), makeLine(2, 1, {{0, 0}, {10, 0}})};
  placed.list[0]->penColor = USER + 0;
  placed.list[1]->penColor = USER + 1;
  merge_colors(&ctx, &clip, placed.get());
  // The 512 filler keys plus key 700, with nothing added by the merge.
  EXPECT_EQ(ctx.drawing.userColors.size(), 513);
  EXPECT_FALSE(ctx.drawing.userColors.values().contains(QColor(250, 1, 1)));
  // The clip's key 0 is translated to the key under which the document already holds the same
  // colour, even though 700 lies above the limit for new keys.
  EXPECT_EQ(placed.list[0]->penColor, USER + 700);

  // The same clip with one key left: 0..510 and 700 are taken, so the new colour goes to 511. The
  // placed lines were already renumbered by the first merge, so only the colour table is checked
  // here.
  CFigContext roomy;
  takeKeys(&roomy, 0, 510);
  roomy.drawing.userColors.insert(700, QColor(1, 2, 3));
  merge_colors(&roomy, &clip, placed.get());
  EXPECT_EQ(roomy.drawing.userColors.value(511), QColor(250, 1, 1));
}

// The search looks at pen, fill and text colours and descends through compounds at any depth tried
// here. The negative cases use the neighbouring numbers USER + 2 and USER + 4, so only an exact
// match may count.
TEST(ColourUse, ObjectsOfTheListAndInsideCompounds) {
  auto line = [](int pen, int fill) {
    FigLine *l = makeLine(1, 1, {{0, 0}, {10, 0}});
    l->penColor = pen;
    l->fillColor = fill;
    return l;
  };
  auto text = [](int colour) {
    FigText *t = makeText(2, QStringLiteral("a"), 0, 0);
    t->color = colour;
    return t;
  };
  struct Case {
    const char *name;
    std::function<FigObject *()> make;
    bool used;
  } cases[] = {
      {"pen colour", [&] { return line(USER + 3, 7); }, true},
      {"fill colour", [&] { return line(0, USER + 3); }, true},
      {"other colours", [&] { return line(USER + 2, USER + 4); }, false},
      {"text colour", [&] { return text(USER + 3); }, true},
      {"text of another colour", [&] { return text(USER + 2); }, false},
      {"member of a compound",
       [&] {
         return makeCompound(3, {line(0, 7), text(USER + 3)});
       },
       true},
      {"member of a nested compound",
       [&] { return makeCompound(4, {makeCompound(5, {line(0, USER + 3)})}); }, true},
      {"compound without it",
       [&] {
         return makeCompound(6, {line(0, 7), text(1)});
       },
       false},
  };
  for (const Case &c : cases) {
    OwnedList list{c.make()};
    EXPECT_EQ(color_used(USER + 3, list.get()), c.used) << c.name;
  }
  // A null list is accepted and uses no colour.
  EXPECT_FALSE(color_used(USER + 3, nullptr));
}

// Whatever Undo, Redo or Paste can bring back into the drawing still needs
// its colour, though no object of the drawing has it now.
TEST(ColourUse, HistoryAndClipboardNeedTheirColours) {
  struct Case {
    const char *name;
    std::function<void(CFigContext *)> make;
    bool needed;
  } cases[] = {
      {"in the drawing",
       [](CFigContext *ctx) {
         FigLine *l = makeLine(1, 1, {{0, 0}, {10, 0}});
         l->penColor = USER + 1;
         ctx->drawing.objects.append(l);
       },
       true},
      {"deleted, in the undo list",
       [](CFigContext *ctx) {
         FigText *t = makeText(1, QStringLiteral("t"), 0, 0);
         t->color = USER + 1;
         ctx->drawing.objects.append(t);
         // The text leaves the object list when the action is executed, so from then on only the
         // queued action leads to its colour.
         auto *del = new DeleteAction(t, &ctx->drawing.objects);
         del->execute(ctx);
         ctx->undoQueue.addAction(del);
       },
       true},
      {"added and undone, in the redo list",
       [](CFigContext *ctx) {
         FigLine *l = makeLine(1, 1, {{0, 0}, {10, 0}});
         l->fillColor = USER + 1;
         FigCompound *c = makeCompound(2, {l});
         auto *add = new AddAction(c, &ctx->drawing.objects);
         add->execute(ctx);
         ctx->undoQueue.addAction(add);
         // Undo takes the compound out of the drawing again and leaves the action on the redo
         // side. The colour sits on a member, so the check must also descend into compounds held
         // by actions.
         ctx->undoQueue.undo();
       },
       true},
      {"recoloured, the old colour in the undo list",
       [](CFigContext *ctx) {
         FigLine *l = makeLine(1, 1, {{0, 0}, {10, 0}});
         l->penColor = USER + 1;
         ctx->drawing.objects.append(l);
         auto *change = new AttributeChange;
         change->code = ATTR_PEN_COLOR;
         // After the change the line has colour 4, and this old value is the remaining trace of
         // USER + 1.
         change->oldValue = USER + 1;
         change->newValue = 4;
         auto *action = new ChangeAttributeAction(l, &ctx->drawing.objects, change);
         action->execute(ctx);
         ctx->undoQueue.addAction(action);
       },
       true},
      {"compound member recoloured, its own old colour in the undo list",
       [](CFigContext *ctx) {
         FigLine *a = makeLine(1, 1, {{0, 0}, {10, 0}});
         FigLine *b = makeLine(2, 1, {{0, 0}, {10, 0}});
         b->penColor = USER + 1;
         FigCompound *c = makeCompound(3, {a, b});
         ctx->drawing.objects.append(c);
         auto *change = new AttributeChange;
         change->code = ATTR_PEN_COLOR;
         // The compound's change names 0 as the old colour, which is not what member b had. Undo
         // has to give b its own USER + 1 back, so the check must consider the former values of
         // members, not just this field.
         change->oldValue = 0;
         change->newValue = 4;
         auto *action = new ChangeAttributeAction(c, &ctx->drawing.objects, change);
         action->execute(ctx);
         ctx->undoQueue.addAction(action);
       },
       true},
      {"compound recoloured by the Update tool, a member's old colour in the undo list",
       [](CFigContext *ctx) {
         FigLine *a = makeLine(1, 1, {{0, 0}, {10, 0}});
         FigLine *b = makeLine(2, 1, {{0, 0}, {10, 0}});
         b->fillColor = USER + 1;
         FigCompound *c = makeCompound(3, {a, b});
         ctx->drawing.objects.append(c);
         ctx->fillColor = 4;
         // No action is queued by hand here: the Update call records its own undo step, and the
         // member's former fill must be found in it.
         update_object_to_current_attrs(ctx, c, attributesOf({ATTR_FILL_COLOR}));
       },
       true},
      {"compound given that number as depth by the Update tool",
       [](CFigContext *ctx) {
         FigLine *a = makeLine(1, 1, {{0, 0}, {10, 0}});
         // A depth that merely equals the colour number. Former member values count only when the
         // changed attribute is a colour.
         a->depth = USER + 1;
         FigCompound *c = makeCompound(2, {a});
         ctx->drawing.objects.append(c);
         cur_depth = 50;
         update_object_to_current_attrs(ctx, c, attributesOf({ATTR_DEPTH}));
       },
       false},
      {"another attribute with that number",
       [](CFigContext *ctx) {
         FigLine *l = makeLine(1, 1, {{0, 0}, {10, 0}});
         ctx->drawing.objects.append(l);
         auto *change = new AttributeChange;
         // The same numeric coincidence in a single object's change: the code tells that oldValue
         // is a depth, so it must not keep the colour alive.
         change->code = ATTR_DEPTH;
         change->oldValue = USER + 1;
         change->newValue = 50;
         auto *action = new ChangeAttributeAction(l, &ctx->drawing.objects, change);
         action->execute(ctx);
         ctx->undoQueue.addAction(action);
       },
       false},
      {"on the clipboard",
       [](CFigContext *) {
         FigLine *l = makeLine(1, 1, {{0, 0}, {10, 0}});
         l->penColor = USER + 1;
         // The clipboard does not belong to the context, so this case leaves the drawing and the
         // history empty.
         setClipboard(new QList<FigObject *>{l});
       },
       true},
      {"nowhere",
       [](CFigContext *ctx) {
         FigLine *l = makeLine(1, 1, {{0, 0}, {10, 0}});
         // A neighbouring number in the drawing must not be taken for USER + 1.
         l->penColor = USER + 2;
         ctx->drawing.objects.append(l);
       },
       false},
  };
  for (const Case &c : cases) {
    CFigContext ctx;
    c.make(&ctx);
    EXPECT_EQ(userColorNeeded(&ctx, USER + 1), c.needed) << c.name;
    // No case uses USER + 9, so a check that says yes merely because there is some history or
    // clipboard content fails here.
    EXPECT_FALSE(userColorNeeded(&ctx, USER + 9)) << c.name;
    // The clipboard outlives the context of each case; left filled, its line would make USER + 1
    // needed in the cases that follow.
    setClipboard(nullptr);
  }
}

} // namespace TRAZEL_UNITY_ID
