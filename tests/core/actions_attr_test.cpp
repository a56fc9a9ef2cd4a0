// The attribute, arrowhead and text-edit actions: exact undo through the
// undo history, refused arrows, and the LaTeX images a text keeps.
#include "TestEnvironment.h"
#include "drawing_fixtures.h"
#include "exact_undo.h"
#include "fig_test_util.h"

#include "edit/attrActions.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/u_newArrow.h"

#include <QPixmap>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

AttributeChange *changeOf(int code, int oldValue, int newValue) {
  auto *c = new AttributeChange;
  c->code = code;
  c->oldValue = oldValue;
  c->newValue = newValue;
  return c;
}

AttributeChange *realChangeOf(int code, float oldReal, float newReal) {
  auto *c = new AttributeChange;
  c->code = code;
  c->oldReal = oldReal;
  c->newReal = newReal;
  return c;
}

// A figure of every kind with values that do not come back by a ratio: a
// dashed polyline of width 3, a dotted ellipse of width 2 with an odd gap, a
// spline with both arrowheads, an arc with a forward arrowhead, a box, a
// Latin-1 text and a compound holding a compound, their members on
// different depths and in different colours.
QByteArray figure() {
  return figtest::header32() +
         "2 1 1 3 0 7 50 -1 -1 8.000 0 0 -1 0 0 3\n"
         "\t 100 100 500 100 500 400\n"
         "1 1 2 2 1 7 40 -1 -1 3.333 1 0.3000 2500 1000 300 200 2500 1000 2800 1200\n"
         "3 0 1 2 0 7 50 -1 -1 5.100 0 1 1 3\n"
         "\t 1 1 1.00 60.00 120.00\n"
         "\t 2 0 2.00 90.00 150.00\n"
         "\t 100 600 400 900 700 600\n"
         "\t 0.000 1.000 0.000\n"
         "5 1 0 1 0 7 50 -1 -1 4.000 0 0 1 0 1500.000 1500.000 1200 1500 1500 1200 1800 1500\n"
         "\t 1 1 1.00 60.00 120.00\n"
         "2 2 0 1 0 7 50 -1 -1 4.000 0 0 7 0 0 5\n"
         "\t 600 100 900 100 900 300 600 300 600 100\n"
         "4 0 0 50 -1 0 12 0.0000 4 135 450 2000 2000 Gr\xfc\xdf"
         "e aus K\xf6ln\\001\n"
         "6 3000 3000 4000 4000\n"
         "2 1 0 1 3 7 11 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 3000 3000 4000 3000\n"
         "6 3000 3500 4000 4000\n"
         "1 3 0 2 5 7 12 -1 -1 0.000 1 0.0000 3500 3800 200 200 3500 3800 3700 3800\n"
         "4 1 2 13 -1 16 10 0.0000 4 135 450 3500 3600 inner\\001\n"
         "-6\n"
         "-6\n";
}

using AttrActions = testsupport::HookedTest;

enum Index { POLYLINE, ELLIPSE, SPLINE, ARC, BOX, TEXT, COMPOUND };

using StepBuilder = std::function<QList<ActionItem *>(CFigContext *ctx)>;

struct UndoCase {
  const char *name;
  StepBuilder build;
};

void PrintTo(const UndoCase &c, std::ostream *os) {
  *os << c.name;
}

FigObject *at(CFigContext *ctx, int i) {
  return ctx->drawing.objects.at(i);
}

QList<FigObject *> *top(CFigContext *ctx) {
  return &ctx->drawing.objects;
}

ActionItem *attr(CFigContext *ctx, int i, AttributeChange *c) {
  return new ChangeAttributeAction(at(ctx, i), top(ctx), c);
}

ActionItem *arrow(CFigContext *ctx, int i, ArrowDirection dir, FigArrow *a) {
  return new ChangeArrowAction(at(ctx, i), top(ctx), dir, a);
}

const UndoCase UNDO_CASES[] = {
    {"width 3 to 1 of a dashed polyline",
     [](CFigContext *ctx) { return QList<ActionItem *>{attr(ctx, POLYLINE, changeOf(1, 3, 1))}; }},
    {"width and style value of a dotted ellipse",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{attr(ctx, ELLIPSE, changeOf(1, 2, 7)),
                                  attr(ctx, ELLIPSE, realChangeOf(3, 2.222f, 0.7f))};
     }},
    {"style value of a spline",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{attr(ctx, SPLINE, realChangeOf(3, 3.4f, 2.7f))};
     }},
    {"line style, colours, fill and cap of an arc",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{
           attr(ctx, ARC, changeOf(2, 0, 3)), attr(ctx, ARC, changeOf(4, 0, 9)),
           attr(ctx, ARC, changeOf(5, 7, 2)), attr(ctx, ARC, changeOf(6, -1, 35)),
           attr(ctx, ARC, changeOf(7, 0, 2)), attr(ctx, ARC, changeOf(11, 0, 1))};
     }},
    {"ellipse angle",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{attr(ctx, ELLIPSE, realChangeOf(12, 0.3f, 1.1f))};
     }},
    {"box to rounded box with a new radius, join style",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{attr(ctx, BOX, changeOf(9, T_BOX, T_ARCBOX)),
                                  attr(ctx, BOX, changeOf(10, 7, 45)),
                                  attr(ctx, BOX, changeOf(8, 0, 1))};
     }},
    {"font and PostScript flag of a Latin-1 text",
     [](CFigContext *ctx) {
       auto *flag = new AttributeChange;
       flag->code = ATTR_PS_FONT_FLAG;
       flag->oldFlag = true;
       flag->newFlag = false;
       return QList<ActionItem *>{attr(ctx, TEXT, changeOf(13, 0, 3)), attr(ctx, TEXT, flag)};
     }},
    {"size, angle, justification, rigid, special, depth, colour of a text",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{
           attr(ctx, TEXT, changeOf(17, 12, 31)), attr(ctx, TEXT, realChangeOf(18, 0.0f, 0.7f)),
           attr(ctx, TEXT, changeOf(14, 0, 2)),   attr(ctx, TEXT, changeOf(15, 4, 5)),
           attr(ctx, TEXT, changeOf(16, 5, 7)),   attr(ctx, TEXT, changeOf(0, 50, 3)),
           attr(ctx, TEXT, changeOf(4, 0, 6))};
     }},
    // The record's old values cannot say what each member had: undo
    // restores each member's own value.
    {"depth of a compound whose members lie on different depths",
     [](CFigContext *ctx) { return QList<ActionItem *>{attr(ctx, COMPOUND, changeOf(0, 0, 77))}; }},
    {"colour, width and font size of a compound holding a compound",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{attr(ctx, COMPOUND, changeOf(4, 0, 1)),
                                  attr(ctx, COMPOUND, changeOf(1, 0, 6)),
                                  attr(ctx, COMPOUND, changeOf(17, 0, 22))};
     }},
    {"forward arrowhead put on an open polyline",
     [](CFigContext *ctx) {
       cur_arrow_multthick = 1.5f;
       return QList<ActionItem *>{arrow(ctx, POLYLINE, FORWARD, new_arrow(ctx, 3.0f, 7, 3))};
     }},
    {"both arrowheads taken off a spline",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{arrow(ctx, SPLINE, FORWARD, nullptr),
                                  arrow(ctx, SPLINE, BACKWARD, nullptr)};
     }},
    {"arc arrowhead replaced and one added",
     [](CFigContext *ctx) {
       return QList<ActionItem *>{
           arrow(ctx, ARC, FORWARD, testsupport::makeArrow(3, 1, 2, 80, 100)),
           arrow(ctx, ARC, BACKWARD, testsupport::makeArrow(0, 0, 1, 40, 40))};
     }},
    {"text edited",
     [](CFigContext *ctx) {
       auto *t = static_cast<FigText *>(at(ctx, TEXT));
       return QList<ActionItem *>{
           new EditTextAction(t, top(ctx), QString::fromUtf8("Zürich, daß"))};
     }},
};

class ExactUndo : public testsupport::HookedTest, public ::testing::WithParamInterface<UndoCase> {
protected:
  void TearDown() override { resetEditorState(); }
};

// The file saved before a step equals the file after its undo byte for byte,
// also after 100 undo-redo cycles; every redo gives the file of the first
// execute; the depth counts always equal a recount.
TEST_P(ExactUndo, UndoGivesTheFormerFileBack) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
  ASSERT_EQ(ctx.drawing.objects.size(), 7);
  const QByteArray before = figtest::writeBytes(&ctx);
  ASSERT_FALSE(before.isEmpty());

  auto *step = new QList<ActionItem *>(GetParam().build(&ctx));
  for (ActionItem *action : std::as_const(*step))
    ASSERT_TRUE(action->execute(&ctx));
  // The document then frees the done steps: each arrow once.
  figtest::expectExactUndo(&ctx, step, before);
}

INSTANTIATE_TEST_SUITE_P(AttributeActions, ExactUndo, ::testing::ValuesIn(UNDO_CASES));

// Width 3 to 1 at relative style value 4: the stored dash length halves and
// comes back.
TEST_F(AttrActions, WidthChangeHalvesTheDashLengthAndUndoRestoresIt) {
  CFigContext ctx;
  FigLine *line = testsupport::makeLine(1, T_POLYLINE, {{0, 0}, {100, 0}});
  line->thickness = 3;
  line->lineStyle = 1;
  line->styleVal = 8.0f;
  list_add(&ctx, &ctx.drawing.objects, line);
  auto *action = new ChangeAttributeAction(line, &ctx.drawing.objects, changeOf(1, 3, 1));
  ASSERT_TRUE(action->execute(&ctx));
  ctx.undoQueue.addAction(action);
  EXPECT_EQ(line->thickness, 1);
  EXPECT_FLOAT_EQ(line->styleVal, 4.0f);
  ctx.undoQueue.undo();
  EXPECT_EQ(line->thickness, 3);
  EXPECT_FLOAT_EQ(line->styleVal, 8.0f);
}

// The stored dash length goes through a ratio of widths, which does not
// always come back in single precision (0.2233 at width 2 to width 7 comes
// back one unit in the last place higher): undo restores it exactly, over
// any number of cycles.
TEST_F(AttrActions, StyleValueComesBackBitForBit) {
  CFigContext ctx;
  FigEllipse *e = testsupport::makeEllipse(1, 0, 0, 100, 50);
  e->thickness = 2;
  e->lineStyle = 1;
  e->styleVal = 0.2233f;
  list_add(&ctx, &ctx.drawing.objects, e);
  auto *step = new QList<ActionItem *>{
      new ChangeAttributeAction(e, &ctx.drawing.objects, changeOf(ATTR_LINE_WIDTH, 2, 7)),
      new ChangeAttributeAction(e, &ctx.drawing.objects,
                                realChangeOf(ATTR_STYLE_VALUE, 0.14886667f, 0.3f))};
  for (ActionItem *action : std::as_const(*step))
    ASSERT_TRUE(action->execute(&ctx));
  ctx.undoQueue.addActionList(step);
  const float done = e->styleVal;
  for (int cycle = 0; cycle < 100; cycle++) {
    ctx.undoQueue.undo();
    ASSERT_EQ(e->styleVal, 0.2233f) << "cycle " << cycle;
    ASSERT_EQ(e->thickness, 2);
    ctx.undoQueue.redo();
    ASSERT_EQ(e->styleVal, done) << "cycle " << cycle;
  }
}

// Objects that cannot carry the arrowhead at that end. Each refusal changes
// nothing, reports false both ways and frees the arrow it was given, whether
// the action is dropped at once (as callers must) or recorded regardless and
// then leaves the history done or undone.
struct Refusal {
  const char *name;
  std::function<FigObject *()> make;
  bool withArrow; // the action puts an arrow on (else it takes one off)
};

void PrintTo(const Refusal &r, std::ostream *os) {
  *os << r.name;
}

const Refusal REFUSALS[] = {
    {"box", [] { return testsupport::makeBox(1, 0, 0, 100, 100); }, true},
    {"polygon",
     [] {
       return testsupport::makeLine(1, T_POLYGON, {{0, 0}, {100, 0}, {50, 80}, {0, 0}});
     },
     true},
    {"rounded box",
     [] {
       FigLine *l = testsupport::makeBox(1, 0, 0, 100, 100);
       l->subType = T_ARCBOX;
       return l;
     },
     true},
    {"polyline of one point",
     [] {
       return testsupport::makeLine(1, T_POLYLINE, {{5, 5}});
     },
     true},
    {"closed spline",
     [] {
       return testsupport::makeSpline(1, T_CLOSED_INTERP, {{0, 0}, {100, 0}, {50, 80}});
     },
     true},
    {"ellipse", [] { return testsupport::makeEllipse(1, 0, 0, 100, 50); }, true},
    {"text", [] { return testsupport::makeText(1, "t", 0, 0); }, true},
    {"open polyline without an arrow to take off",
     [] {
       return testsupport::makeLine(1, T_POLYLINE, {{0, 0}, {100, 0}});
     },
     false},
};

class RefusedArrow : public testsupport::HookedTest,
                     public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedArrow, ChangesNothingAndFreesTheArrow) {
  for (int fate = 0; fate < 3; fate++) {
    SCOPED_TRACE(fate == 0   ? "dropped"
                 : fate == 1 ? "recorded, left done"
                             : "recorded, left undone");
    CFigContext ctx;
    FigObject *obj = GetParam().make();
    list_add(&ctx, &ctx.drawing.objects, obj);
    const QByteArray before = figtest::writeBytes(&ctx);
    FigArrow *given = GetParam().withArrow ? testsupport::makeArrow(2, 1, 1, 60, 120) : nullptr;
    auto *action = new ChangeArrowAction(obj, &ctx.drawing.objects, FORWARD, given);
    EXPECT_FALSE(action->execute(&ctx));
    EXPECT_EQ(obj->forwardArrow, nullptr);
    EXPECT_EQ(obj->backwardArrow, nullptr);
    EXPECT_EQ(action->newArrow, nullptr);
    EXPECT_FALSE(action->undo(&ctx));
    EXPECT_FALSE(action->execute(&ctx));
    EXPECT_EQ(obj->forwardArrow, nullptr);
    EXPECT_EQ(figtest::writeBytes(&ctx), before);
    if (fate == 0) {
      delete action;
      continue;
    }
    ctx.undoQueue.addAction(action);
    ctx.undoQueue.undo();
    if (fate == 1)
      ctx.undoQueue.redo();
    EXPECT_EQ(figtest::writeBytes(&ctx), before);
    ctx.undoQueue.clearRedoList();
    ctx.undoQueue.clearUndoList();
  }
}

INSTANTIATE_TEST_SUITE_P(AttributeActions, RefusedArrow, ::testing::ValuesIn(REFUSALS));

// An arrowhead put on and never recorded, or left in either state of the
// history: each arrow is freed exactly once (the sanitizer build checks).
TEST_F(AttrActions, AcceptedArrowOwnershipInEveryState) {
  for (int fate = 0; fate < 4; fate++) {
    CFigContext ctx;
    FigLine *line = testsupport::makeLine(1, T_POLYLINE, {{0, 0}, {100, 0}});
    line->forwardArrow = testsupport::makeArrow(1, 0, 1, 60, 120);
    list_add(&ctx, &ctx.drawing.objects, line);
    FigArrow *put = testsupport::makeArrow(2, 1, 1, 60, 120);
    auto *action = new ChangeArrowAction(line, &ctx.drawing.objects, FORWARD, put);
    if (fate == 0) {
      delete action; // never executed: the action frees the arrow it holds
      continue;
    }
    ASSERT_TRUE(action->execute(&ctx));
    EXPECT_EQ(line->forwardArrow, put);
    ctx.undoQueue.addAction(action);
    if (fate >= 2) {
      ctx.undoQueue.undo();
      EXPECT_EQ(line->forwardArrow->type, 1);
    }
    if (fate == 3) {
      ctx.undoQueue.redo();
      EXPECT_EQ(line->forwardArrow, put);
    }
  }
}

// A LaTeX text's cached images go when the change can alter the picture:
// not for justification or the rigid flag, nor for the angle when it is
// applied; undoing an angle change frees them.
struct ImageRule {
  int code;
  bool keptOnExecute;
  bool keptOnUndo;
};

class TextImages : public testsupport::HookedTest,
                   public ::testing::WithParamInterface<ImageRule> {};

TEST_P(TextImages, FreedUnlessTheChangeKeepsThePicture) {
  const ImageRule rule = GetParam();
  CFigContext ctx;
  FigText *t = testsupport::makeText(1, "$x^2$", 0, 0);
  t->fontSize = 12;
  t->fontFlags = 2;
  list_add(&ctx, &ctx.drawing.objects, t);
  auto cache = [t] {
    t->disposeImages();
    t->images[0].insert(0, new QPixmap(4, 4));
  };
  auto *change = changeOf(rule.code, 0, 1);
  change->oldReal = 0.0f;
  change->newReal = 0.5f;
  change->oldFlag = false;
  change->newFlag = true;
  ChangeAttributeAction action(t, &ctx.drawing.objects, change);
  cache();
  ASSERT_TRUE(action.execute(&ctx));
  EXPECT_EQ(!t->images[0].isEmpty(), rule.keptOnExecute);
  cache();
  ASSERT_TRUE(action.undo(&ctx));
  EXPECT_EQ(!t->images[0].isEmpty(), rule.keptOnUndo);
}

INSTANTIATE_TEST_SUITE_P(AttributeActions, TextImages,
                         ::testing::Values(ImageRule{ATTR_TEXT_JUST, true, true},
                                           ImageRule{ATTR_TEXT_RIGID, true, true},
                                           ImageRule{ATTR_TEXT_ANGLE, true, false},
                                           ImageRule{ATTR_TEXT_SPECIAL, false, false},
                                           ImageRule{ATTR_FONT, false, false},
                                           ImageRule{ATTR_FONT_SIZE, false, false},
                                           ImageRule{ATTR_PS_FONT_FLAG, false, false},
                                           ImageRule{ATTR_PEN_COLOR, false, false},
                                           ImageRule{ATTR_DEPTH, false, false}));

// The members of a compound are texts too: they lose their images as well.
TEST_F(AttrActions, CompoundChangeFreesItsTextsImages) {
  CFigContext ctx;
  FigText *t = testsupport::makeText(1, "$y$", 0, 0);
  FigCompound *c = testsupport::makeCompound(2, {testsupport::makeCompound(3, {t})});
  list_add(&ctx, &ctx.drawing.objects, c);
  t->images[1].insert(0, new QPixmap(4, 4));
  ChangeAttributeAction action(c, &ctx.drawing.objects, changeOf(ATTR_FONT_SIZE, 0, 20));
  ASSERT_TRUE(action.execute(&ctx));
  EXPECT_EQ(t->fontSize, 20);
  EXPECT_TRUE(t->images[1].isEmpty());
}

// A code the object does not have changes nothing: false both ways.
TEST_F(AttrActions, AttributeActionOnAKindWithoutTheCodeReportsNothingDone) {
  CFigContext ctx;
  FigEllipse *e = testsupport::makeEllipse(1, 0, 0, 100, 50);
  list_add(&ctx, &ctx.drawing.objects, e);
  ChangeAttributeAction action(e, &ctx.drawing.objects, changeOf(ATTR_FONT, 0, 4));
  EXPECT_FALSE(action.execute(&ctx));
  EXPECT_FALSE(action.undo(&ctx));
}

// The edited string is measured anew; undo brings back the LaTeX failure mark.
TEST_F(AttrActions, TextEditMeasuresAndRestoresTheFailureMark) {
  CFigContext ctx;
  FigText *t = testsupport::makeText(1, "ab", 0, 0);
  t->fontSize = 12;
  t->fontFlags = 4;
  t->texCallFailed = true;
  list_add(&ctx, &ctx.drawing.objects, t);
  EditTextAction action(t, &ctx.drawing.objects, "a much longer string");
  ASSERT_TRUE(action.execute(&ctx));
  EXPECT_EQ(t->text, "a much longer string");
  EXPECT_FALSE(t->texCallFailed);
  const int longWidth = t->width;
  ASSERT_TRUE(action.undo(&ctx));
  EXPECT_EQ(t->text, "ab");
  EXPECT_TRUE(t->texCallFailed);
  EXPECT_LT(t->width, longWidth / 4);
}

// A member text grown to four times its size sticks out of both compounds
// around it: their stored corners, which the file keeps, are measured again;
// undo gives the former corners back.
TEST_F(AttrActions, GrowingAMemberMeasuresTheCompoundsAroundIt) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
  auto *outer = static_cast<FigCompound *>(at(&ctx, COMPOUND));
  auto *inner = static_cast<FigCompound *>(outer->members->at(1));
  FigObject *text = inner->members->at(1);
  ASSERT_EQ(text->objectType, O_TEXT);
  const QRect outerBefore(QPoint(outer->upperLeft.x, outer->upperLeft.y),
                          QPoint(outer->lowerRight.x, outer->lowerRight.y));

  ChangeAttributeAction action(text, inner->members, changeOf(ATTR_FONT_SIZE, 10, 40));
  ASSERT_TRUE(action.execute(&ctx));
  for (FigCompound *c : {inner, outer}) {
    int x0, y0, x1, y1;
    c->getBounds(&ctx, &x0, &y0, &x1, &y1, true, true);
    EXPECT_EQ(
        QRect(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(c->lowerRight.x, c->lowerRight.y)),
        QRect(QPoint(x0, y0), QPoint(x1, y1)));
  }
  EXPECT_LT(outer->upperLeft.x, outerBefore.left());
  EXPECT_GT(outer->lowerRight.x, outerBefore.right());

  ASSERT_TRUE(action.undo(&ctx));
  EXPECT_EQ(QRect(QPoint(outer->upperLeft.x, outer->upperLeft.y),
                  QPoint(outer->lowerRight.x, outer->lowerRight.y)),
            outerBefore);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
