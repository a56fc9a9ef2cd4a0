// Applying the current settings to objects without a window: the Update
// tool's clicks and mask, the codes of each kind in their order, compounds
// reaching every leaf, arrowheads added or replaced, the text flag bits, and
// the attribute controls limited to the codes they own.
#include "GestureDriver.h"
#include "drawing_fixtures.h"
#include "edit/attrActions.h"
#include "fig/fontMetrics.h"
#include "fig_test_util.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/u_compound.h"
#include "model/u_msg.h"
#include "model/w_layers.h"
#include "modes/e_update.h"
#include "modes/u_attrLoaders.h"
#include "modes/u_attrUpdate.h"

#include <gtest/gtest.h>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

// Attribute codes also serve as indices into updatelist, so none of them is negative and this
// marker cannot be mistaken for one. The same goes for the -100 that lastStep() gives out.
constexpr int ARROW_CHANGE = -1; // in codesOf: an arrowhead change

// The driver and its context, with drawing and undo queue, are new for each test. The cur_
// settings, updatelist and message_line live outside the fixture, so a test sets the ones its
// result depends on before it runs the update.
class AttrUpdateTest : public ::testing::Test {
protected:
  void SetUp() override { message_line.clear(); }

  // The depth is set before the insertion because list_add enters the object in the drawing's
  // depth counts under the depth it has then. Only the object itself gets it: members of a
  // compound keep theirs. From here on the drawing's list holds the object.
  template <class T> T *add(T *object, int depth = 50) {
    object->depth = depth;
    list_add(&ctx(), ctx().getWorkingRoot(), object);
    return object;
  }
  CFigContext &ctx() { return driver.ctx(); }
  long id() { return ctx().getNextId(); }
  int steps() { return int(ctx().undoQueue.undoList.size()); }
  // Press and release fall on the same point, so the tool sees a click and not a drag.
  void click(int x, int y) { driver.feed({{Kind::Press, x, y}, {Kind::Release, x, y}}); }
  // Clears the whole mask before setting the named entries, so nothing of an earlier mask stays
  // on; an empty list switches all of them off. The mask is read by updates called with true as
  // their last argument and by the Update tool's click.
  static void maskOnly(std::initializer_list<int> entries) {
    for (bool &entry : updatelist)
      entry = false;
    for (int entry : entries)
      updatelist[entry] = true;
  }
  // The codes of the newest step in order, ARROW_CHANGE for an arrow change,
  // with the object each one changes.
  QList<QPair<int, FigObject *>> lastStep() {
    QList<QPair<int, FigObject *>> out;
    if (ctx().undoQueue.undoList.isEmpty())
      return out;
    // A ChangeAttributesAction is unfolded into its single changes, so a test compares the same
    // code and object pairs whether the step holds one action per change or one for many. An
    // action of another type, or a corners action that is not the last, adds -100 and makes the
    // comparison fail.
    for (ActionItem *a : *ctx().undoQueue.undoList.last()) {
      if (auto *c = dynamic_cast<ChangeAttributeAction *>(a))
        out.append({c->change->code, c->object});
      else if (auto *many = dynamic_cast<ChangeAttributesAction *>(a))
        out.append(many->changeList());
      else if (dynamic_cast<ChangeArrowAction *>(a))
        out.append({ARROW_CHANGE, a->object});
      // The compounds' corners measured once at the end of the step.
      else if (!dynamic_cast<CompoundCornersAction *>(a) ||
               a != ctx().undoQueue.undoList.last()->last())
        out.append({-100, a->object});
    }
    return out;
  }
  // An empty result can mean that there is no step at all or that the newest one changed no
  // attribute. Tests that must tell these apart check steps() as well.
  QList<int> codesOf() {
    QList<int> out;
    for (const auto &entry : lastStep())
      out.append(entry.first);
    return out;
  }
  // Loads the object into the current settings as selecting it does.
  void load(FigObject *obj) {
    // objectType decides which cast is valid. A compound falls to the default and leaves the
    // settings as they are. Since loading overwrites settings, tests call it first and then change
    // the few values they are about.
    switch (obj->objectType) {
    case O_POLYLINE:
      get_line_attrs(&ctx(), static_cast<FigLine *>(obj));
      break;
    case O_SPLINE:
      get_spline_attrs(&ctx(), static_cast<FigSpline *>(obj));
      break;
    case O_ARC:
      get_arc_attrs(&ctx(), static_cast<FigArc *>(obj));
      break;
    case O_ELLIPSE:
      get_ellipse_attrs(&ctx(), static_cast<FigEllipse *>(obj));
      break;
    case O_TEXT:
      get_text_attrs(&ctx(), static_cast<FigText *>(obj));
      break;
    default:
      break;
    }
  }

  GestureDriver driver;
};

FigLine *dashedBox(long id) {
  FigLine *box = testsupport::makeBox(id, 100, 100, 300, 200);
  box->thickness = 2;
  box->lineStyle = 1;
  // The relative value is the style value times 2 / (thickness + 1), here 4 * 2 / 3 = 8/3. Turning
  // it back into a style value can miss 4 by a rounding error, which a comparison in double would
  // take for a change.
  box->styleVal = 4.0f; // relative 8/3: not a float in double
  box->penColor = 1;
  box->fillColor = 3;
  box->areaFill = 20;
  box->joinStyle = 1;
  return box;
}

TEST_F(AttrUpdateTest, ABoxBecomesARoundedBoxTypeBeforeRadiusAndUndoesInReverse) {
  FigLine *box = add(dashedBox(id()));
  // After loading, the settings equal the box's own values, so the type and radius set next are
  // the only differences the click can apply.
  load(box);
  cur_boxtype = T_ARCBOX;
  cur_boxradius = 30;
  driver.selectCommand(cmd::Update);
  const QString before = driver.figText();

  // The point lies on the left edge of the box, which spans x 100 to 300 and y 100 to 200.
  click(100, 150);
  EXPECT_EQ(message_line, QStringLiteral("Object(s) UPDATED"));
  ASSERT_EQ(steps(), 1);
  // The radius counts only for a rounded box, so the type has to change first. Undo walks the step
  // backwards and takes the radius back before the type.
  EXPECT_EQ(codesOf(), (QList<int>{ATTR_BOX_TYPE, ATTR_CORNER_RADIUS}));
  EXPECT_EQ(box->subType, T_ARCBOX);
  EXPECT_EQ(box->radius, 30);
  // The saved fields in order: 2 polyline, 4 rounded box, 1 dashed, 2 thickness, 1 pen colour, 3
  // fill colour, 50 depth, -1 pen style, 20 area fill, 4.000 style value, 1 join style, 0 cap
  // style, 30 radius. All but the type and the radius are as dashedBox() and add() set them.
  EXPECT_TRUE(driver.figText().contains(QStringLiteral("\n2 4 1 2 1 3 50 -1 20 4.000 1 0 30 ")))
      << driver.figText().toStdString();

  ctx().undoQueue.undo();
  EXPECT_EQ(box->subType, T_BOX);
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(AttrUpdateTest, OnlyBoxesGetTheBoxTypeAndRadius) {
  // A rounded box made square keeps the number in its radius field: square
  // corners have no radius.
  const struct {
    const char *name;
    int subType;
    // The number of actions expected: a square box changes type and radius, a rounded one made
    // square only its type, and the shapes that are no boxes nothing.
    int changes;
  } cases[] = {{"box", T_BOX, 2},
               {"rounded box", T_ARCBOX, 1},
               {"polygon", T_POLYGON, 0},
               {"picture", T_PICTURE, 0},
               {"open polyline", T_POLYLINE, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FigLine *line = dashedBox(id());
    line->subType = c.subType;
    load(line);
    // Takes the box type the line does not have, and the radius 99 differs as well, so a count of
    // 0 shows that the kind of line is what holds the change back.
    cur_boxtype = c.subType == T_ARCBOX ? T_BOX : T_ARCBOX;
    cur_boxradius = 99;
    // The actions are only built, not executed, and the line is in no drawing. The unique_ptr
    // frees just the list, so the actions are deleted separately, and before the line they point
    // to.
    std::unique_ptr<QList<ActionItem *>> list(getChangesList(&ctx(), line, false));
    EXPECT_EQ(list->size(), c.changes);
    qDeleteAll(*list);
    delete line;
  }
}

// The box type control applies only the type, yet a square box read from
// another program (radius -1) that becomes rounded takes the current radius:
// a rounded box with radius -1 is a file that no reader accepts. The radius
// control leaves square boxes alone.
TEST_F(AttrUpdateTest, ABoxMadeRoundedByItsTypeAloneTakesTheCurrentRadius) {
  FigLine *box = add(dashedBox(id()));
  box->radius = -1;
  load(box);
  // The -1 is not taken over from the box: after loading, the current radius reads 7.
  EXPECT_EQ(cur_boxradius, 7);
  const QString before = driver.figText();

  cur_boxradius = 20;
  // With only the radius in the mask and the box still square, the call reports no change and
  // records no step, although 20 differs from -1.
  EXPECT_FALSE(update_object_to_current_attrs(&ctx(), box, attributesOf({ATTR_CORNER_RADIUS})));
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(box->radius, -1);

  cur_boxtype = T_ARCBOX;
  // The mask names only the type, yet the step holds a radius change too, because the box turns
  // from square to rounded with a radius of -1.
  EXPECT_TRUE(update_object_to_current_attrs(&ctx(), box, attributesOf({ATTR_BOX_TYPE})));
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(codesOf(), (QList<int>{ATTR_BOX_TYPE, ATTR_CORNER_RADIUS}));
  EXPECT_EQ(box->subType, T_ARCBOX);
  EXPECT_EQ(box->radius, 20);

  ctx().undoQueue.undo();
  EXPECT_EQ(box->subType, T_BOX);
  // Undo has to bring back the -1 itself, not some valid radius, or the file would differ from the
  // one saved before.
  EXPECT_EQ(box->radius, -1);
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(AttrUpdateTest, ObjectsLoadedIntoTheSettingsAreLeftAsTheyAre) {
  // Selecting an object and updating it with the settings it loaded must
  // change nothing: the style value compared in double made a change here.
  FigLine *box = add(dashedBox(id()));
  FigSpline *spline =
      add(testsupport::makeSpline(id(), T_OPEN_APPROX, {{0, 500}, {100, 600}, {200, 500}}));
  spline->thickness = 3;
  spline->lineStyle = 2;
  spline->styleVal = 5.0f;
  FigArc *arc = add(testsupport::makeArc(id()));
  arc->thickness = 7;
  arc->lineStyle = 1;
  // 3.3 has no exact binary form, and neither have the 1.1 and 0.3 of the ellipse below. Such
  // values show whether loading and comparing stay within float precision.
  arc->styleVal = 3.3f;
  FigEllipse *ellipse = add(testsupport::makeEllipse(id(), 1000, 1000, 100, 50));
  ellipse->thickness = 6;
  ellipse->styleVal = 1.1f;
  ellipse->angle = 0.3f;
  FigText *text = add(testsupport::makeText(id(), QStringLiteral("Hi"), 500, 500));
  text->font = 16;
  // Bit 4 marks a PostScript font and bit 1 rigid text, so the font number 16 is an index into the
  // PostScript fonts.
  text->fontFlags = 4 | 1;
  text->fontSize = 14;
  // Each object is loaded right before its own update, since the next load overwrites the shared
  // settings. No step may be recorded along the way, so the count stays 0 through the whole loop.
  for (FigObject *obj : QList<FigObject *>{box, spline, arc, ellipse, text}) {
    SCOPED_TRACE(obj->objectType);
    load(obj);
    EXPECT_FALSE(update_object_to_current_attrs(&ctx(), obj, false));
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(ctx().modified);
  }
}

TEST_F(AttrUpdateTest, AnEmptyMaskUpdatesNothingButSaysSoAndAMissDoesNothing) {
  FigLine *box = add(dashedBox(id()));
  // Differs from the box's width of 2, so only the empty mask keeps the second click from changing
  // it.
  cur_linewidth = 5;
  maskOnly({});
  driver.selectCommand(cmd::Update);
  // Cleared again after the tool is chosen, so that a text shown by choosing it cannot be taken
  // for one from the click that misses.
  message_line.clear();

  click(1000, 1000);
  EXPECT_EQ(message_line, QString()) << "no object hit: no message";
  click(100, 150);
  EXPECT_EQ(message_line, QStringLiteral("Object(s) UPDATED"));
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx().modified);
  EXPECT_EQ(box->thickness, 2);
}

TEST_F(AttrUpdateTest, ACompoundInACompoundChangesEachLeafThatDiffersFromItsOwnValue) {
  FigLine *thin = testsupport::makeLine(id(), T_POLYLINE, {{0, 0}, {100, 0}});
  thin->thickness = 1;
  thin->lineStyle = 1;
  thin->styleVal = 4.0f; // relative 4
  FigLine *thick = testsupport::makeLine(id(), T_POLYLINE, {{0, 100}, {100, 100}});
  thick->thickness = 3;
  thick->lineStyle = 1;
  thick->styleVal = 8.0f; // relative 4
  // Already has the width that is applied below, so it must not appear in the step although the
  // mask lets the width through.
  FigLine *same = testsupport::makeLine(id(), T_POLYLINE, {{0, 200}, {100, 200}});
  same->thickness = 5;
  FigText *text = testsupport::makeText(id(), QStringLiteral("x"), 0, 300);
  for (FigObject *o : QList<FigObject *>{thin, thick, same, text})
    o->depth = 40;
  FigCompound *inner = testsupport::makeCompound(id(), {thick, same});
  FigCompound *outer = add(testsupport::makeCompound(id(), {thin, inner, text}));
  cur_linewidth = 5;
  // Depth and pen colour differ from those of the leaves as well; the mask alone keeps them out of
  // the step.
  cur_depth = 10;
  ctx().penColor = 4;
  maskOnly({ATTR_LINE_WIDTH});
  const QString before = driver.figText();

  EXPECT_TRUE(update_object_to_current_attrs(&ctx(), outer, true));
  // The changes come in tree order: thin lies directly in the outer compound, thick in the inner
  // one after it. The line that is already 5 wide and the text, which has no line width, add
  // nothing.
  const auto step = lastStep();
  ASSERT_EQ(step.size(), 2);
  EXPECT_EQ(step[0], qMakePair(int(ATTR_LINE_WIDTH), static_cast<FigObject *>(thin)));
  EXPECT_EQ(step[1], qMakePair(int(ATTR_LINE_WIDTH), static_cast<FigObject *>(thick)));
  EXPECT_EQ(thin->thickness, 5);
  EXPECT_EQ(thick->thickness, 5);
  // Both lines have the relative value 4, from 4 * 2 / 2 and from 8 * 2 / 4. At width 5 this gives
  // 4 * (5 + 1) / 2 = 12. The new style value comes with the width change and has no code of its
  // own in the step.
  EXPECT_FLOAT_EQ(thin->styleVal, 12.0f) << "the relative style value is kept";
  EXPECT_FLOAT_EQ(thick->styleVal, 12.0f);
  EXPECT_EQ(thin->depth, 40) << "masked out";
  EXPECT_EQ(thin->penColor, 0) << "masked out";
  // Both levels are checked, since a wider line in the inner compound also pushes out the corners
  // of the one around it. getBounds measures afresh and the result is compared with the stored
  // corners.
  for (FigCompound *c : {inner, outer}) {
    int x0, y0, x1, y1;
    c->getBounds(&ctx(), &x0, &y0, &x1, &y1, true, true);
    EXPECT_EQ(
        QRect(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(c->lowerRight.x, c->lowerRight.y)),
        QRect(QPoint(x0, y0), QPoint(x1, y1)))
        << "the stored corners follow the wider lines";
  }

  ctx().undoQueue.undo();
  EXPECT_EQ(thin->thickness, 1);
  EXPECT_EQ(thick->thickness, 3);
  EXPECT_FLOAT_EQ(thick->styleVal, 8.0f);
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(AttrUpdateTest, ArrowheadsAreAddedAndReplacedOnlyWhereTheAutomaticArrowIsOn) {
  // Sizes relative to the width: 1, 60 and 120 times it.
  const struct {
    const char *name;
    bool autoForward;
    bool hasArrow;
    int width; // the current line width; the line's is 1
    QList<int> codes;
    // The size expected afterwards. At width 2 a new arrowhead measures 1 * 2, 60 * 2 and 120 * 2,
    // that is 2, 120 and 240, so the width changes before the arrow is made.
    float arrowThickness, arrowWidth, arrowHeight;
  } cases[] = {
      {"off keeps the arrow", false, true, 1, {}, 1, 20, 40},
      {"off adds none", false, false, 1, {}, 0, 0, 0},
      {"on adds one from the new width",
       true,
       false,
       2,
       {ATTR_LINE_WIDTH, ARROW_CHANGE},
       2,
       120,
       240},
      {"on replaces a different one", true, true, 1, {ARROW_CHANGE}, 1, 60, 120},
      {"on keeps an equal one", true, true, 1, {}, 1, 60, 120},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // codesOf() reads the newest step, so a step left from the case before would be taken for the
    // result of a case that should record none.
    ctx().undoQueue.clearUndoList();
    deleteObjectList(ctx().getWorkingRoot());
    FigLine *line = add(testsupport::makeLine(id(), T_POLYLINE, {{0, 0}, {500, 0}}));
    line->thickness = 1;
    // Loaded while the line has no arrowhead yet; the automatic arrow, its type and the width are
    // then set for the case.
    load(line);
    // At width 1 the current settings make an arrowhead of 1, 60 and 120. The first one below
    // equals that and must be kept, the 20 by 40 one differs and is replaced when the automatic
    // arrow is on.
    if (c.hasArrow)
      line->forwardArrow = std::string(c.name) == "on keeps an equal one"
                               ? testsupport::makeArrow(0, 0, 1, 60, 120)
                               : testsupport::makeArrow(0, 0, 1, 20, 40);
    autoforwardarrow_mode = c.autoForward;
    cur_farrowtype = 0;
    cur_linewidth = c.width;
    const QString before = driver.figText();

    update_object_to_current_attrs(&ctx(), line, true);
    EXPECT_EQ(codesOf(), c.codes);
    if (c.hasArrow || c.autoForward) {
      ASSERT_NE(line->forwardArrow, nullptr);
      EXPECT_FLOAT_EQ(line->forwardArrow->thickness, c.arrowThickness);
      EXPECT_FLOAT_EQ(line->forwardArrow->width, c.arrowWidth);
      EXPECT_FLOAT_EQ(line->forwardArrow->height, c.arrowHeight);
    } else {
      EXPECT_EQ(line->forwardArrow, nullptr);
    }
    EXPECT_EQ(line->backwardArrow, nullptr);
    // Cases that expect no codes have recorded no step, so there is nothing to undo.
    if (!c.codes.isEmpty()) {
      ctx().undoQueue.undo();
      EXPECT_EQ(driver.figText(), before);
    }
  }
}

TEST_F(AttrUpdateTest, ObjectsThatCannotCarryAnArrowheadGetNoArrowChange) {
  FigLine *open = testsupport::makeLine(id(), T_POLYLINE, {{0, 0}, {100, 0}});
  // Closed shapes have no ends, and the polyline of a single point has no direction an arrowhead
  // could take.
  std::vector<FigObject *> objects = {
      testsupport::makeBox(id(), 0, 0, 100, 100),
      testsupport::makeLine(id(), T_POLYGON, {{0, 0}, {100, 0}, {50, 50}, {0, 0}}),
      testsupport::makeLine(id(), T_POLYLINE, {{0, 0}}),
      testsupport::makeSpline(id(), T_CLOSED_APPROX, {{0, 0}, {100, 0}, {50, 50}}),
      testsupport::makeEllipse(id(), 0, 0, 50, 50),
      testsupport::makeText(id(), QStringLiteral("t"), 0, 0),
      // The compound itself: its line is open but the arrow would be put
      // on the compound, which changes nothing.
      testsupport::makeCompound(id(), {open}),
  };
  // Both directions are switched on, so an empty list can only come from the kind of object.
  autoforwardarrow_mode = autobackwardarrow_mode = true;
  for (FigObject *obj : objects) {
    SCOPED_TRACE(obj->objectType);
    QList<ActionItem *> arrows;
    getArrowChangesList(&ctx(), obj, nullptr, FORWARD, &arrows, false);
    getArrowChangesList(&ctx(), obj, nullptr, BACKWARD, &arrows, false);
    EXPECT_TRUE(arrows.isEmpty());
    qDeleteAll(arrows);
    delete obj;
  }
}

TEST_F(AttrUpdateTest, TheRigidAndSpecialBoxesChangeOnlyTheirOwnBit) {
  // A PostScript font index (bit 2 set) read as a LaTeX font would be reset
  // when the file is read again.
  const struct {
    const char *name;
    std::initializer_list<int> entries;
    // The bits are 1 for rigid, 2 for special and 4 for a PostScript font. Rigid on turns 4 into 4
    // | 1 = 5, rigid off turns 7 into 6, and the font stays 16. With ATTR_FONT in the mask,
    // current flags of 1 lack bit 4, so the text takes LaTeX font 2 and ends with flags 1.
    int currentFlags;
    int textFlags;
    int expectedFlags;
    int expectedFont;
  } cases[] = {
      {"rigid on", {ATTR_TEXT_RIGID}, 1, 4, 5, 16},
      {"special on", {ATTR_TEXT_SPECIAL}, 2, 4, 6, 16},
      {"both on", {ATTR_TEXT_RIGID, ATTR_TEXT_SPECIAL}, 3, 4, 7, 16},
      {"rigid off", {ATTR_TEXT_RIGID}, 0, 7, 6, 16},
      {"font and rigid", {ATTR_FONT, ATTR_TEXT_RIGID}, 1, 4, 1, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ctx().undoQueue.clearUndoList();
    deleteObjectList(ctx().getWorkingRoot());
    FigText *text = add(testsupport::makeText(id(), QStringLiteral("Label"), 300, 300));
    text->font = 16;
    text->fontFlags = c.textFlags;
    cur_textflags = c.currentFlags;
    // Neither current font is 16, so a font change that slips past the mask shows in the font
    // number, and 2 against 0 tells which of the two was taken.
    cur_latex_font = 2;
    cur_ps_font = 0;
    maskOnly(c.entries);
    const QString before = driver.figText();

    update_object_to_current_attrs(&ctx(), text, true);
    EXPECT_EQ(text->fontFlags, c.expectedFlags);
    EXPECT_EQ(text->font, c.expectedFont);
    // The drawing is written out and read into a second context, because a font number that does
    // not fit its font bit shows only once the file is read.
    CFigContext copy;
    ASSERT_TRUE(figtest::loadBytes(&copy, driver.figText().toLatin1()));
    auto *read = static_cast<FigText *>(copy.drawing.objects.first());
    EXPECT_EQ(read->font, c.expectedFont) << "the font survives reading the file again";
    EXPECT_EQ(read->fontFlags, c.expectedFlags);

    ctx().undoQueue.undo();
    EXPECT_EQ(driver.figText(), before);
  }
}

TEST_F(AttrUpdateTest, AControlChangesOnlyTheCodesItOwns) {
  // A colour choice while a compound or a picture is current: only colours.
  FigLine *member = testsupport::makeLine(id(), T_POLYLINE, {{0, 0}, {100, 0}});
  member->thickness = 3;
  member->depth = 40;
  FigText *label = testsupport::makeText(id(), QStringLiteral("x"), 0, 100);
  label->depth = 40;
  FigCompound *group = add(testsupport::makeCompound(id(), {member, label}));
  FigLine *picture = add(testsupport::makeBox(id(), 500, 500, 700, 700));
  picture->subType = T_PICTURE;
  picture->thickness = 2;
  load(picture); // a picture loads only its depth
  ctx().penColor = 4;
  // A width of 7 and the automatic arrow would both change the line in the group, so they reveal
  // an update that goes beyond the mask it was given.
  cur_linewidth = 7;
  autoforwardarrow_mode = true;

  const AttributeMask pen = attributesOf({ATTR_PEN_COLOR});
  EXPECT_TRUE(update_object_to_current_attrs(&ctx(), group, pen));
  // One change for each of the two leaves. A text keeps its pen colour in color, a line in
  // penColor, and the same code covers both.
  EXPECT_EQ(codesOf(), (QList<int>{ATTR_PEN_COLOR, ATTR_PEN_COLOR}));
  EXPECT_EQ(member->penColor, 4);
  EXPECT_EQ(label->color, 4);
  EXPECT_EQ(member->thickness, 3);
  EXPECT_EQ(member->depth, 40);
  EXPECT_EQ(member->forwardArrow, nullptr);

  EXPECT_TRUE(update_object_to_current_attrs(&ctx(), picture, pen));
  EXPECT_EQ(codesOf(), (QList<int>{ATTR_PEN_COLOR}));
  EXPECT_EQ(picture->thickness, 2);

  // The arrow controls own the arrowheads only.
  FigLine *line = add(testsupport::makeLine(id(), T_POLYLINE, {{0, 900}, {100, 900}}));
  line->thickness = 1;
  // The current width is still 7 while the line's is 1: the step holds the arrowhead alone and the
  // thickness stays.
  EXPECT_TRUE(update_object_to_current_attrs(&ctx(), line, attributesOf({UPDATE_MASK_ARROWS})));
  EXPECT_EQ(codesOf(), (QList<int>{ARROW_CHANGE}));
  EXPECT_NE(line->forwardArrow, nullptr);
  EXPECT_EQ(line->thickness, 1);
}

// A compound of every kind, a compound inside, texts of both font kinds,
// its corners measured.
FigCompound *everyKind(CFigContext *ctx) {
  auto next = [ctx] { return ctx->getNextId(); };
  FigLine *box = dashedBox(next());
  FigLine *rounded = testsupport::makeBox(next(), 400, 100, 700, 300);
  rounded->subType = T_ARCBOX;
  rounded->radius = 10;
  rounded->penColor = 2;
  FigLine *polygon =
      testsupport::makeLine(next(), T_POLYGON, {{900, 100}, {1200, 200}, {1000, 400}, {900, 100}});
  FigLine *open = testsupport::makeLine(next(), T_POLYLINE, {{100, 500}, {600, 700}});
  open->thickness = 2;
  open->forwardArrow = testsupport::makeArrow(1, 1, 2.0f, 120.0f, 240.0f);
  FigSpline *spline =
      testsupport::makeSpline(next(), T_OPEN_APPROX, {{700, 500}, {900, 700}, {1100, 500}});
  spline->lineStyle = 2;
  spline->styleVal = 3.0f;
  FigSpline *closed =
      testsupport::makeSpline(next(), T_CLOSED_APPROX, {{1300, 500}, {1500, 700}, {1400, 900}});
  FigArc *arc = testsupport::makeArc(next());
  arc->thickness = 3;
  FigEllipse *ellipse = testsupport::makeEllipse(next(), 500, 1200, 200, 100);
  ellipse->angle = 0.3f;
  FigText *ps = testsupport::makeText(next(), QStringLiteral("PostScript"), 100, 1500);
  ps->font = 16;
  ps->fontFlags = TEXT_PS_FONT | TEXT_RIGID;
  ps->fontSize = 14;
  ps->color = 1;
  FigText *latex = testsupport::makeText(next(), QStringLiteral("LaTeX"), 900, 1500);
  latex->font = 2;
  latex->fontFlags = TEXT_SPECIAL;
  latex->fontSize = 12;
  FigLine *inner = testsupport::makeLine(next(), T_POLYLINE, {{100, 1800}, {800, 1800}});
  inner->thickness = 3;
  inner->lineStyle = 1;
  inner->styleVal = 8.0f;
  FigText *innerText = testsupport::makeText(next(), QStringLiteral("inner"), 100, 2000);
  innerText->fontSize = 10;
  FigCompound *nested = testsupport::makeCompound(next(), {inner, innerText});
  FigCompound *c = testsupport::makeCompound(
      next(), {box, rounded, polygon, open, spline, closed, arc, ellipse, ps, latex, nested});
  // Only the leaves get a depth. This has to happen before list_add below, which counts them under
  // the depth they have at that moment.
  walkTree(c->members, [](FigObject *obj) {
    if (obj->objectType != O_COMPOUND)
      obj->depth = 50;
  });
  list_add(ctx, ctx->getWorkingRoot(), c);
  // Measured from the inside out: first the texts, then the nested compound, then the one around
  // it, so that each compound finds what it encloses already measured.
  for (FigText *t : {ps, latex, innerText})
    pf_textwidth(ctx, t, ctx->zoom);
  recomputeCompoundBounds(ctx, nested);
  recomputeCompoundBounds(ctx, c);
  return c;
}

// A compound's leaves all take the settings through one action that keeps
// the former values, which leaves the file as updating each leaf on its own
// leaves it; undo gives the file back byte for byte and redo the step's.
TEST_F(AttrUpdateTest, ACompoundChangesInOneActionAsEachLeafOnItsOwnWould) {
  // Sets the settings that are globals. The pen colour, fill colour and area fill belong to the
  // context and are set by the case itself.
  const auto everything = [] {
    cur_depth = 20;
    cur_linewidth = 4;
    cur_linestyle = 2;
    cur_styleval = 6.0f;
    cur_capstyle = 1;
    cur_joinstyle = 2;
    cur_boxtype = T_ARCBOX;
    cur_boxradius = 25;
    cur_arctype = 2;
    cur_ellipseangle = 0.5f;
    cur_textflags = TEXT_PS_FONT | TEXT_SPECIAL;
    cur_ps_font = 5;
    cur_textjust = 1;
    cur_fontsize = 18;
    cur_textangle = 0.25f;
  };
  AttributeMask noArrows = allAttributes();
  noArrows.reset(UPDATE_MASK_ARROWS);
  const struct {
    const char *name;
    AttributeMask mask;
    std::function<void(CFigContext *)> settings;
    // Width, font and the full set move the edges of leaves, which adds the corners action and
    // makes 2. Pen colour and depth leave the edges where they are, so the attribute action stands
    // alone.
    qsizetype actions; // the changes, then the corners when edges move
  } cases[] = {
      {"every attribute", noArrows,
       [&](CFigContext *ctx) {
         everything();
         ctx->penColor = 3;
         ctx->fillColor = 5;
         ctx->areaFill = 10;
       },
       2},
      {"LaTeX font, rigid and special",
       attributesOf({ATTR_FONT, ATTR_TEXT_RIGID, ATTR_TEXT_SPECIAL}),
       [](CFigContext *) {
         cur_textflags = TEXT_RIGID;
         cur_latex_font = 3;
       },
       2},
      {"width and style value", attributesOf({ATTR_LINE_WIDTH, ATTR_STYLE_VALUE}),
       [](CFigContext *) {
         cur_linewidth = 6;
         cur_styleval = 5.0f;
       },
       2},
      {"pen colour and depth", attributesOf({ATTR_PEN_COLOR, ATTR_DEPTH}),
       [](CFigContext *ctx) {
         ctx->penColor = 4;
         cur_depth = 30;
       },
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ctx().undoQueue.clearUndoList();
    deleteObjectList(ctx().getWorkingRoot());
    // Drops the settings of the case before. It must come ahead of c.settings(), which sets just
    // the values its own case needs.
    resetEditorState();
    FigCompound *group = everyKind(&ctx());
    c.settings(&ctx());
    const QString before = driver.figText();

    QList<FigObject *> leaves;
    walkTree(group->members, [&leaves](FigObject *obj) {
      if (obj->objectType != O_COMPOUND)
        leaves.append(obj);
    });
    // Counts the leaves that really changed, since each of them recorded one step and a leaf
    // without a difference recorded none. The count is the number of undos needed to get back to
    // the start.
    int leafSteps = 0;
    for (FigObject *leaf : std::as_const(leaves))
      leafSteps += update_object_to_current_attrs(&ctx(), leaf, c.mask) ? 1 : 0;
    ASSERT_GT(leafSteps, 0);
    const QString eachOnItsOwn = driver.figText();
    for (int i = 0; i < leafSteps; ++i)
      ctx().undoQueue.undo();
    // The steps of the single leaves are dropped from the redo side too, and the next check
    // confirms that both ways of updating start from the same file.
    ctx().undoQueue.clearRedoList();
    ASSERT_EQ(driver.figText(), before);

    EXPECT_TRUE(update_object_to_current_attrs(&ctx(), group, c.mask));
    ASSERT_EQ(steps(), 1);
    const QList<ActionItem *> &step = *ctx().undoQueue.undoList.last();
    ASSERT_EQ(step.size(), c.actions);
    EXPECT_NE(dynamic_cast<ChangeAttributesAction *>(step.first()), nullptr);
    // A second action is there exactly when the corners had to be measured again, and it comes
    // last, after the changes it depends on.
    EXPECT_EQ(step.size() > 1, dynamic_cast<CompoundCornersAction *>(step.last()) != nullptr);
    const QString done = driver.figText();
    EXPECT_NE(done, before);
    EXPECT_EQ(done, eachOnItsOwn);
    EXPECT_EQ(fixtures::depthMismatch(&ctx()), "");
    // Repeated because undo and redo work on the values the action keeps: a cycle that stored the
    // wrong ones would show only in the next.
    for (int cycle = 0; cycle < 3; ++cycle) {
      ctx().undoQueue.undo();
      ASSERT_EQ(driver.figText(), before) << "cycle " << cycle;
      ASSERT_EQ(fixtures::depthMismatch(&ctx()), "");
      ctx().undoQueue.redo();
      ASSERT_EQ(driver.figText(), done) << "cycle " << cycle;
    }
    // Out of the drawing's depth counts before the next case.
    list_delete(&ctx(), ctx().getWorkingRoot(), group);
    ctx().undoQueue.clearUndoList();
    delete group;
  }
}

TEST_F(AttrUpdateTest, DepthChangesOfManyMembersAskTheLayersPanelOnce) {
  QList<FigObject *> leaves;
  for (int i = 0; i < 20; ++i) {
    FigLine *l = testsupport::makeLine(id(), T_POLYLINE, {{0, i * 10}, {100, i * 10}});
    // Depths 100 to 119, one line on each, so a notice sent per changed member or per depth left
    // would be counted about twenty times.
    l->depth = 100 + i; // each alone on its depth
    leaves.append(l);
  }
  auto *group = new FigCompound;
  group->id = id();
  *group->members = leaves;
  list_add(&ctx(), ctx().getWorkingRoot(), group);
  int asked = 0;
  // Installed after list_add, so that only calls made by the update are counted.
  hooks::windowHooks().layersChanged = [&asked](CFigContext *) { ++asked; };
  maskOnly({ATTR_DEPTH});
  cur_depth = 10;

  EXPECT_TRUE(update_object_to_current_attrs(&ctx(), group, true));
  EXPECT_EQ(asked, 1);
  // All twenty lines arrive on depth 10 and depth 100 is left empty: asking the panel once must
  // not cost any of the counts.
  EXPECT_EQ(ctx().depthCounts[10], 20);
  EXPECT_EQ(ctx().depthCounts[100], 0);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
