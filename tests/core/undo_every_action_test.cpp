// One table over every kind of undo step: on a figure read from disk (a
// Latin-1 text, a compound, a line linked to a box), the file saved before a
// step equals the file saved after its undo byte for byte, also after 100
// undo-redo cycles, and every redo gives the file of the first execute.

#include "exact_undo.h"

#include "edit/attrActions.h"
#include "edit/convertActions.h"
#include "edit/linkActions.h"
#include "edit/pointActions.h"
#include "edit/transformActions.h"
#include "fig/u_attrChange.h"
#include "model/actions.h"
#include "model/editorState.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::makeArrow;
using testsupport::makeEllipse;

// The text literal is cut in two because a hex escape swallows every hex digit after it: joined
// up, the e that follows would become part of the character code.
QByteArray figure() {
  return figtest::header32() +
         // 0 box
         "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t 1000 1000 3000 1000 3000 2000 1000 2000 1000 1000\n"
         // 1 open polyline ending on the box's top side
         "2 1 0 2 0 7 50 -1 -1 0.000 0 0 -1 0 0 3\n"
         "\t 200 200 600 500 2000 1000\n"
         // 2 polygon
         "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t 4000 1000 5000 1200 5200 2000 4300 2300 4000 1000\n"
         // 3 ellipse
         "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 2500 4000 600 300 2500 4000 3100 4000\n"
         // 4 arc
         "5 1 0 1 0 7 50 -1 -1 0.000 0 0 0 0 5000.000 4000.000 4500 4000 5000 3500 5500 4000\n"
         // 5 open approximated spline starting on the ellipse's lowest point
         "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
         "\t 2500 4300 1500 5500 2500 5000 3500 5500\n"
         "\t 0.000 1.000 1.000 0.000\n"
         // 6 closed interpolated spline
         "3 3 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
         "\t 4000 5000 5000 5000 5000 6000 4000 6000\n"
         "\t -1.000 -1.000 -1.000 -1.000\n"
         // 7 text
         "4 0 0 50 -1 0 10 0.0000 4 135 450 1000 7000 Gr\xfc\xdf"
         "e\\001\n"
         // 8 compound
         "6 3000 7000 5000 8000\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 3000 7000 5000 7000\n"
         "4 0 0 50 -1 0 12 0.0000 4 135 450 3000 8000 inner\\001\n"
         "-6\n";
}

// Positions in the top-level list, in the order of the records in figure(). The compound's two
// members take no number, so COUNT is 9.
enum Index { BOX, LINE, POLYGON, ELLIPSE, ARC, SPLINE, CLOSED_SPLINE, TEXT, COMPOUND, COUNT };

QList<FigObject *> *top(CFigContext *ctx) {
  return &ctx->drawing.objects;
}
// Looks up by present position, so an index names its object only until a step changes the list:
// with the box deleted, LINE gives the polygon.
FigObject *at(CFigContext *ctx, int i) {
  return ctx->drawing.objects.at(i);
}
FigLine *line(CFigContext *ctx, int i) {
  return static_cast<FigLine *>(at(ctx, i));
}
FigSpline *spline(CFigContext *ctx, int i) {
  return static_cast<FigSpline *>(at(ctx, i));
}

// The old value has to be what the object holds before the step, so callers read it from the
// object instead of writing a number.
AttributeChange changeOf(int code, int oldValue, int newValue) {
  AttributeChange c;
  c.code = code;
  c.oldValue = oldValue;
  c.newValue = newValue;
  return c;
}

using StepBuilder = std::function<ActionItem *(CFigContext *ctx)>;

// build gets the freshly read document of its own test, takes its pointers from there and returns
// the step unexecuted.
struct Case {
  const char *name;
  StepBuilder build;
};

// GoogleTest finds this through the namespace of Case; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Case &c, std::ostream *os) {
  *os << c.name;
}

const Case CASES[] = {
    {"add an ellipse",
     [](CFigContext *ctx) -> ActionItem * {
       return new AddAction(makeEllipse(100, 7000, 7000, 200, 100), top(ctx));
     }},
    {"delete the box a line is linked to",
     [](CFigContext *ctx) -> ActionItem * { return new DeleteAction(at(ctx, BOX), top(ctx)); }},
    {"group the ellipse and the arc",
     [](CFigContext *ctx) -> ActionItem * {
       // Both members still stand in the top-level list here; the compound is only built around
       // them.
       FigCompound *c = testsupport::makeCompound(101, {at(ctx, ELLIPSE), at(ctx, ARC)});
       return new CreateCompoundAction(c, top(ctx));
     }},
    {"break the compound",
     [](CFigContext *ctx) -> ActionItem * {
       return new BreakCompoundAction(static_cast<FigCompound *>(at(ctx, COMPOUND)), top(ctx));
     }},
    {"move the box, its linked line following",
     [](CFigContext *ctx) -> ActionItem * {
       // The list dies when the builder returns, while execute runs later, so nothing may rely on
       // this pointer after the constructor.
       QList<FigObject *> affected{at(ctx, LINE)};
       return new TranslateAction(top(ctx), at(ctx, BOX), 130, -70, &affected);
     }},
    {"scale the compound and the text by 0.33",
     [](CFigContext *ctx) -> ActionItem * {
       auto *a = new ScaleAction;
       a->parentList = top(ctx);
       a->objects = {at(ctx, COMPOUND), at(ctx, TEXT)};
       // Whole numbers do not survive a scale and its inverse: 135 becomes 44.55, and 45 divided
       // by 0.33 gives 136. An exact undo therefore cannot just scale back.
       a->sx = a->sy = 0.33f;
       a->cx = 100;
       a->cy = 200;
       return a;
     }},
    {"turn the box by 30 degrees",
     [](CFigContext *ctx) -> ActionItem * {
       auto *a = new RotateAction;
       a->parentList = top(ctx);
       a->object = at(ctx, BOX);
       a->cx = 2000;
       a->cy = 1500;
       // The centre is the middle of the box. At 30 degrees an offset of 1000 turns into 866.03
       // and 500, so corners fall between whole units and turning back would not be exact.
       a->angle = 30;
       return a;
     }},
    {"mirror the arc left to right",
     [](CFigContext *ctx) -> ActionItem * {
       auto *a = new FlipAction;
       a->parentList = top(ctx);
       a->object = at(ctx, ARC);
       // Mirroring at 5100 takes the arc's points from 4500, 5000 and 5500 to 5700, 5200 and 4700.
       a->x = 5100;
       a->axis = 2;
       return a;
     }},
    {"move the arc's middle point",
     [](CFigContext *ctx) -> ActionItem * {
       return new MoveArcPointAction(static_cast<FigArc *>(at(ctx, ARC)), top(ctx), 1, 30, -20);
     }},
    {"pull the ellipse's end through its centre",
     [](CFigContext *ctx) -> ActionItem * {
       // The end at x 3100 goes to 2250, past the centre at 2500, so its offset from the centre
       // changes sign, from 600 to -250.
       return new MoveEllipsePointAction(static_cast<FigEllipse *>(at(ctx, ELLIPSE)), top(ctx), 1,
                                         -850, 0);
     }},
    {"drag a box corner, the linked end following",
     [](CFigContext *ctx) -> ActionItem * {
       FigLine *box = line(ctx, BOX);
       // Point 1 is the corner (3000, 1000), an end of the top side that carries the line's linked
       // end.
       return new MoveLinePointAction(box, top(ctx), box->getPoint(1), 200, 100, false);
     }},
    {"drop the line's free end on the ellipse",
     [](CFigContext *ctx) -> ActionItem * {
       FigLine *l = line(ctx, LINE);
       // From (200, 200) the first point goes to (1900, 4000), the ellipse's leftmost point:
       // centre 2500 less radius 600.
       return new MoveLinePointAction(l, top(ctx), l->points, 1700, 3800, true);
     }},
    {"move a spline point",
     [](CFigContext *ctx) -> ActionItem * {
       FigSpline *s = spline(ctx, SPLINE);
       return new MoveSplinePointAction(s, top(ctx), s->getPoint(1), 10, 20, false);
     }},
    {"insert a polygon point",
     [](CFigContext *ctx) -> ActionItem * {
       FigLine *p = line(ctx, POLYGON);
       return new AddLinePointAction(p, top(ctx), p->getPoint(1), new FigPoint(5300, 1500));
     }},
    {"remove a polygon point",
     [](CFigContext *ctx) -> ActionItem * {
       FigLine *p = line(ctx, POLYGON);
       // Points are chained through next, so taking one out means rewiring the one before it; two
       // neighbours are passed.
       return new DeleteLinePointAction(p, top(ctx), p->getPoint(1), p->getPoint(2));
     }},
    {"insert a spline point",
     [](CFigContext *ctx) -> ActionItem * {
       FigSpline *s = spline(ctx, SPLINE);
       // A spline record lists a shape factor for each point, so the step and its undo must keep
       // both chains at equal length: 4, then 5, then 4 again.
       return new AddSplinePointAction(s, top(ctx), s->getPoint(1), new FigPoint(2000, 5300),
                                       s->getPoint(2));
     }},
    {"remove a spline point",
     [](CFigContext *ctx) -> ActionItem * {
       FigSpline *s = spline(ctx, SPLINE);
       return new DeleteSplinePointAction(s, top(ctx), s->getPoint(0), s->getPoint(1));
     }},
    {"change a shape factor",
     [](CFigContext *ctx) -> ActionItem * {
       FigSpline *s = spline(ctx, SPLINE);
       // The file gives this factor as 1.0, so the new value comes first and the old one last, the
       // reverse of changeOf. The address points into the spline's own factor, which must stay
       // alive as long as the step uses it.
       return new ChangeShapeFactorAction(s, top(ctx), &s->getShapeFactor(1)->value, 0.5, 1.0);
     }},
    {"grow the text",
     [](CFigContext *ctx) -> ActionItem * {
       auto *c = new AttributeChange;
       c->code = ATTR_FONT_SIZE;
       // Matches the size in the text's record. That record also holds a height and a length,
       // which must be saved as before once the step is undone.
       c->oldValue = 10;
       c->newValue = 31;
       return new ChangeAttributeAction(at(ctx, TEXT), top(ctx), c);
     }},
    {"widen, recolour and grow the compound's leaves at once",
     [](CFigContext *ctx) -> ActionItem * {
       auto *c = static_cast<FigCompound *>(at(ctx, COMPOUND));
       FigObject *inner = c->members->at(0);
       auto *text = static_cast<FigText *>(c->members->at(1));
       auto *a = new ChangeAttributesAction(c, top(ctx));
       a->add(inner, changeOf(ATTR_LINE_WIDTH, inner->thickness, 6));
       a->add(inner, changeOf(ATTR_PEN_COLOR, inner->penColor, 3));
       // A text's colour is read from its own color field, not from penColor as for the line.
       a->add(text, changeOf(ATTR_PEN_COLOR, text->color, 3));
       a->add(text, changeOf(ATTR_FONT_SIZE, text->fontSize, 20));
       return a;
     }},
    {"recolour and lift the compound's leaves at once",
     [](CFigContext *ctx) -> ActionItem * {
       auto *c = static_cast<FigCompound *>(at(ctx, COMPOUND));
       FigObject *inner = c->members->at(0);
       auto *text = static_cast<FigText *>(c->members->at(1));
       auto *a = new ChangeAttributesAction(c, top(ctx));
       a->add(inner, changeOf(ATTR_DEPTH, inner->depth, 30));
       a->add(text, changeOf(ATTR_DEPTH, text->depth, 30));
       // Comes after the text's change on purpose of order: the line's two changes do not stand
       // side by side in the step.
       a->add(inner, changeOf(ATTR_FILL_COLOR, inner->fillColor, 5));
       return a;
     }},
    {"put an arrowhead on the line",
     [](CFigContext *ctx) -> ActionItem * {
       // The line is read without arrowheads, so the undo must leave none behind.
       return new ChangeArrowAction(at(ctx, LINE), top(ctx), FORWARD,
                                    makeArrow(1, 1, 1.0f, 60.0f, 120.0f));
     }},
    {"edit the text",
     [](CFigContext *ctx) -> ActionItem * {
       // The new text is given as UTF-8, while the figure holds Latin-1 bytes; the undo must bring
       // exactly those bytes back.
       return new EditTextAction(static_cast<FigText *>(at(ctx, TEXT)), top(ctx),
                                 QString::fromUtf8("K\xc3\xb6ln"));
     }},
    {"make the polygon a spline",
     [](CFigContext *ctx) -> ActionItem * {
       // The polygon's record repeats its first point at the end, 5 points for 4 corners, whereas
       // the closed spline's record lists its points once. The undo must restore the repeated
       // point.
       return new ConvertLineToSplineAction(line(ctx, POLYGON), top(ctx));
     }},
    {"make the closed spline a polygon",
     [](CFigContext *ctx) -> ActionItem * {
       // A polygon has no place for shape factors, so the undo must get the four values of -1 from
       // elsewhere than the polygon.
       return new ConvertSplineToLineAction(spline(ctx, CLOSED_SPLINE), top(ctx));
     }},
    {"create smart links",
     [](CFigContext *ctx) -> ActionItem * {
       // The spline starts at (2500, 4300), the ellipse's centre 4000 plus radius 300, so there is
       // a point lying on another outline.
       return new CreateSmartLinksForDrawingAction(top(ctx));
     }},
};

class EveryAction : public testsupport::HookedTest, public ::testing::WithParamInterface<Case> {
protected:
  // This state lives outside the context, so it would otherwise carry over into the next case.
  void TearDown() override { resetEditorState(); }
};

TEST_P(EveryAction, UndoGivesTheFormerFileBackAndRedoTheFirstResult) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
  // The builders cast by index without a check, so a record lost in reading must stop the test
  // here.
  ASSERT_EQ(ctx.drawing.objects.size(), COUNT);
  // The line's end lies on the box's top side.
  FigLine *l = line(&ctx, LINE);
  testsupport::linkTo(l->getPoint(2), at(&ctx, BOX), line(&ctx, BOX), 0, 1);
  // Saved after the link is set and before the builder runs, so a change made by the builder
  // itself would show up too.
  const QByteArray before = figtest::writeBytes(&ctx);
  ASSERT_FALSE(before.isEmpty());

  ActionItem *action = GetParam().build(&ctx);
  ASSERT_TRUE(action->execute(&ctx));
  figtest::expectExactUndo(&ctx, new QList<ActionItem *>{action}, before);
}

// Null for objects without a point chain, and also for a path with no points; forEachPath skips
// both, which lets keepBoxes read the first point unchecked.
FigPoint *pointsOf(FigObject *obj) {
  if (obj->objectType == O_POLYLINE)
    return static_cast<FigLine *>(obj)->points;
  if (obj->objectType == O_SPLINE)
    return static_cast<FigSpline *>(obj)->points;
  return nullptr;
}

// Descends into compounds at any depth with the same visitor. The const view keeps the loop from
// detaching the shared Qt list.
template <typename Visit> void forEachPath(QList<FigObject *> *list, Visit &&visit) {
  for (FigObject *obj : std::as_const(*list)) {
    if (pointsOf(obj))
      visit(obj);
    else if (obj->objectType == O_COMPOUND)
      forEachPath(static_cast<FigCompound *>(obj)->members, visit);
  }
}

// Every line and spline keeps the box around its points, as a repaint would
// have left it.
void keepBoxes(CFigContext *ctx) {
  forEachPath(top(ctx), [](FigObject *obj) {
    FigPoint *p = pointsOf(obj);
    // Starts from the first point, not from zero, which would pull the origin into the box. The
    // line gives 200, 200, 2000, 1000.
    int box[4] = {p->x, p->y, p->x, p->y};
    for (; p; p = p->next) {
      box[0] = std::min(box[0], p->x);
      box[1] = std::min(box[1], p->y);
      box[2] = std::max(box[2], p->x);
      box[3] = std::max(box[3], p->y);
    }
    std::copy(box, box + 4, obj->hull);
    // The current stamp declares the box valid; it lapses as soon as geometryStamp() gives another
    // value.
    obj->hullStamp = geometryStamp();
  });
}

// A box still taken as holding must hold every point of its object.
void expectNoStaleBox(CFigContext *ctx, const char *when) {
  forEachPath(top(ctx), [ctx, when](FigObject *obj) {
    // A box with another stamp counts as lapsed and may hold anything.
    if (obj->hullStamp != geometryStamp())
      return;
    // Only containment is asked, so a box that is too large passes. In the message, members of a
    // compound show index -1, as only the top-level list is searched.
    for (FigPoint *p = pointsOf(obj); p; p = p->next)
      EXPECT_TRUE(p->x >= obj->hull[0] && p->y >= obj->hull[1] && p->x <= obj->hull[2] &&
                  p->y <= obj->hull[3])
          << when << ": object " << top(ctx)->indexOf(obj) << " point " << p->x << "," << p->y;
  });
}

// The boxes kept from points before a recorded step, its undo and its redo
// hold afterwards only where the points did not move.
void expectBoxesFollow(CFigContext *ctx, QList<ActionItem *> *step) {
  // The caller has already executed the step; the queue only records it and takes over the list.
  ctx->undoQueue.addActionList(step);
  expectNoStaleBox(ctx, "execute");
  // The second round undoes a redo rather than the first execute. Boxes are renewed before every
  // move, so each one has to make them lapse by itself.
  for (int i = 0; i < 2; ++i) {
    keepBoxes(ctx);
    ctx->undoQueue.undo();
    expectNoStaleBox(ctx, "undo");
    keepBoxes(ctx);
    ctx->undoQueue.redo();
    expectNoStaleBox(ctx, "redo");
  }
}

TEST_P(EveryAction, LeavesNoKeptBoxOfMovedPoints) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
  FigLine *l = line(&ctx, LINE);
  testsupport::linkTo(l->getPoint(2), at(&ctx, BOX), line(&ctx, BOX), 0, 1);
  ActionItem *action = GetParam().build(&ctx);
  // Kept after the builder, so only execute stands between the valid boxes and the check.
  keepBoxes(&ctx);
  ASSERT_TRUE(action->execute(&ctx));
  expectBoxesFollow(&ctx, new QList<ActionItem *>{action});
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EveryAction, ::testing::ValuesIn(CASES));

// A turned copy is recorded as its addition and its turn; the other objects'
// boxes may be kept, the copy's may not.
class KeptBoxes : public testsupport::HookedTest {
protected:
  void TearDown() override { resetEditorState(); }
};

TEST_F(KeptBoxes, TurnedCopyLeavesNoStaleBox) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
  for (int source : {int(POLYGON), int(COMPOUND)}) {
    FigObject *twin = at(&ctx, source)->clone();
    twin->id = ctx.getNextId();
    if (twin->objectType == O_COMPOUND)
      for (FigObject *m : std::as_const(*static_cast<FigCompound *>(twin)->members))
        m->id = ctx.getNextId();
    keepBoxes(&ctx);
    auto *add = new AddAction(twin, top(&ctx));
    ASSERT_TRUE(add->execute(&ctx));
    // The clone carries the original's kept box.
    keepBoxes(&ctx);
    auto *turn = new RotateAction;
    turn->object = twin;
    turn->parentList = top(&ctx);
    turn->cx = 0;
    turn->cy = 0;
    turn->angle = 90;
    // The twin's box was just kept under the current stamp, so the turn must make it lapse: the
    // polygon's point (4000, 1000) lands at x 1000 or -1000, outside its box from 4000 to 5200.
    turn->freshCopy = true;
    ASSERT_TRUE(turn->execute(&ctx));
    expectBoxesFollow(&ctx, new QList<ActionItem *>{add, turn});
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
