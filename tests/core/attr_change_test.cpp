// Attribute change records put on objects of every kind and taken back.
#include "TestEnvironment.h"
#include "drawing_fixtures.h"
#include "fig_test_util.h"

#include "fig/fontMetrics.h"
#include "fig/u_attrChange.h"
#include "model/w_layers.h"

#include <set>

namespace TRAZEL_UNITY_ID {

namespace {

// One object of each kind, every one with values that each code's new value
// below differs from.
QByteArray kindsFigure() {
  return figtest::header32() +
         "2 1 1 3 0 7 50 -1 -1 8.000 0 0 -1 0 0 3\n"
         "\t 100 100 500 100 500 400\n"
         "2 2 0 1 0 7 50 -1 -1 4.000 0 0 7 0 0 5\n"
         "\t 600 100 900 100 900 300 600 300 600 100\n"
         "2 3 0 1 0 7 50 -1 -1 4.000 0 0 -1 0 0 4\n"
         "\t 1000 100 1300 100 1200 300 1000 100\n"
         "3 0 0 1 0 7 50 -1 -1 4.000 0 0 0 3\n"
         "\t 100 600 400 900 700 600\n"
         "\t 0.000 1.000 0.000\n"
         "5 1 0 1 0 7 50 -1 -1 4.000 0 0 0 0 1500.000 1500.000 1200 1500 1500 1200 1800 1500\n"
         "1 1 0 1 0 7 50 -1 -1 4.000 1 0.0000 2500 1000 300 200 2500 1000 2800 1200\n"
         "4 0 0 50 -1 0 12 0.0000 4 135 450 2000 2000 Hello\\001\n";
}

enum Kind { POLYLINE, BOX, POLYGON, SPLINE, ARC, ELLIPSE, TEXT, KIND_COUNT };
const char *const KIND_NAMES[KIND_COUNT] = {"polyline", "box",     "polygon", "spline",
                                            "arc",      "ellipse", "text"};

// A new value for each code, different from what the figure holds.
AttributeChange changeFor(int code) {
  AttributeChange c;
  c.code = code;
  const int ints[ATTR_CODE_COUNT] = {7,        5,  2, 0, 3, 4, 20, 1, 2,
                                     T_ARCBOX, 30, 1, 0, 5, 2, 5,  6, 20};
  c.newValue = code < 18 ? ints[code] : 0;
  if (code == ATTR_STYLE_VALUE)
    c.newReal = 6.0f;
  if (code == ATTR_ELLIPSE_ANGLE || code == ATTR_TEXT_ANGLE)
    c.newReal = 0.5f;
  c.newFlag = false; // the text's PostScript flag is set
  return c;
}

// The codes each kind has.
const std::set<int> CODES_OF[KIND_COUNT] = {{0, 1, 2, 3, 4, 5, 6, 7, 8},         // polyline
                                            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},  // box
                                            {0, 1, 2, 3, 4, 5, 6, 7, 8},         // polygon
                                            {0, 1, 2, 3, 4, 5, 6, 7},            // spline
                                            {0, 1, 2, 3, 4, 5, 6, 7, 11},        // arc
                                            {0, 1, 2, 3, 4, 5, 6, 12},           // ellipse
                                            {0, 4, 13, 14, 15, 16, 17, 18, 19}}; // text

class AttrChangeTest : public testsupport::HookedTest {};

// Every code on every kind: a code the kind has changes the saved file and
// its undo gives the file back byte for byte; any other code changes nothing
// and reports so. The depth counts follow.
TEST_F(AttrChangeTest, EachCodeAppliesExactlyToTheKindsThatHaveIt) {
  for (int kind = 0; kind < KIND_COUNT; kind++) {
    for (int code = 0; code < ATTR_CODE_COUNT; code++) {
      SCOPED_TRACE(testing::Message() << KIND_NAMES[kind] << ", code " << code);
      CFigContext ctx;
      ASSERT_TRUE(figtest::loadBytes(&ctx, kindsFigure()));
      ASSERT_EQ(ctx.drawing.objects.size(), KIND_COUNT);
      const QByteArray before = figtest::writeBytes(&ctx);
      FigObject *obj = ctx.drawing.objects[kind];
      AttributeChange change = changeFor(code);
      const bool has = readAttribute(obj, &change);
      EXPECT_EQ(has, CODES_OF[kind].count(code) == 1);

      EXPECT_EQ(updateAttrs(&ctx, obj, &change), has);
      const QByteArray after = figtest::writeBytes(&ctx);
      EXPECT_EQ(after != before, has);
      EXPECT_EQ(fixtures::depthMismatch(&ctx), "");

      EXPECT_EQ(updateAttrsUndo(&ctx, obj, &change), has);
      EXPECT_EQ(figtest::writeBytes(&ctx), before);
      EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
    }
  }
}

// The kind overloads agree with the dispatch by kind.
TEST_F(AttrChangeTest, KindOverloadsIgnoreCodesTheKindLacks) {
  FigEllipse e;
  e.thickness = 1;
  AttributeChange join;
  join.code = ATTR_JOIN_STYLE;
  join.newValue = 2;
  EXPECT_FALSE(updateAttrs(nullptr, &e, &join));
  FigText t;
  AttributeChange width;
  width.code = ATTR_LINE_WIDTH;
  width.newValue = 4;
  EXPECT_FALSE(updateAttrs(nullptr, &t, &width));
  EXPECT_EQ(t.thickness, 0);
  // A box type that is not a box would make a polygon of four corners.
  FigLine box;
  box.subType = T_BOX;
  AttributeChange type;
  type.code = ATTR_BOX_TYPE;
  type.newValue = T_POLYGON;
  EXPECT_FALSE(updateAttrs(nullptr, &box, &type));
  EXPECT_EQ(box.subType, T_BOX);
}

// The dash length follows the width so that the relative value stays.
TEST_F(AttrChangeTest, WidthChangeKeepsTheRelativeStyleValue) {
  FigLine line;
  line.thickness = 3;
  line.styleVal = 8.0f; // relative value 4.0 at width 3
  AttributeChange change;
  change.code = ATTR_LINE_WIDTH;
  change.oldValue = 3;
  change.newValue = 1;
  ASSERT_TRUE(updateAttrs(nullptr, &line, &change));
  EXPECT_EQ(line.thickness, 1);
  EXPECT_FLOAT_EQ(line.styleVal, 4.0f);
  ASSERT_TRUE(updateAttrsUndo(nullptr, &line, &change));
  EXPECT_EQ(line.thickness, 3);
  EXPECT_FLOAT_EQ(line.styleVal, 8.0f);

  // The style value itself is given relative to the present width.
  AttributeChange style;
  style.code = ATTR_STYLE_VALUE;
  style.newReal = 6.0f;
  ASSERT_TRUE(updateAttrs(nullptr, &line, &style));
  EXPECT_FLOAT_EQ(line.styleVal, 12.0f);
}

// A change of a compound reaches the members of compounds inside it, every
// kind by its own field; nothing is set on the compounds themselves.
TEST_F(AttrChangeTest, CompoundChangeReachesNestedMembers) {
  CFigContext ctx;
  FigEllipse *e = testsupport::makeEllipse(1, 0, 0, 100, 50);
  FigLine *l = testsupport::makeLine(2, T_POLYLINE, {{0, 0}, {100, 0}});
  FigText *t = testsupport::makeText(3, "x", 0, 0);
  FigCompound *inner = testsupport::makeCompound(4, {l, t});
  FigCompound *outer = testsupport::makeCompound(5, {e, inner});
  e->depth = 10;
  l->depth = 20;
  t->depth = 30;
  list_add(&ctx, &ctx.drawing.objects, outer);

  AttributeChange colour;
  colour.code = ATTR_PEN_COLOR;
  colour.newValue = 4;
  ASSERT_TRUE(updateAttrs(&ctx, outer, &colour));
  EXPECT_EQ(e->penColor, 4);
  EXPECT_EQ(l->penColor, 4);
  EXPECT_EQ(t->color, 4);
  EXPECT_EQ(inner->penColor, 0);
  EXPECT_EQ(outer->penColor, 0);

  AttributeChange depth;
  depth.code = ATTR_DEPTH;
  depth.newValue = 40;
  ASSERT_TRUE(updateAttrs(&ctx, outer, &depth));
  EXPECT_EQ(e->depth, 40);
  EXPECT_EQ(l->depth, 40);
  EXPECT_EQ(t->depth, 40);
  EXPECT_EQ(ctx.depthCounts[40], 3);
  EXPECT_EQ(ctx.depthCounts[10] + ctx.depthCounts[20] + ctx.depthCounts[30], 0);
  EXPECT_EQ(fixtures::depthMismatch(&ctx), "");

  // A code only the line has reaches the line alone.
  AttributeChange join;
  join.code = ATTR_JOIN_STYLE;
  join.newValue = 1;
  ASSERT_TRUE(updateAttrs(&ctx, outer, &join));
  EXPECT_EQ(l->joinStyle, 1);
  AttributeChange font;
  font.code = ATTR_ARC_TYPE;
  font.newValue = 1;
  EXPECT_FALSE(updateAttrs(&ctx, outer, &font));

  // The list form takes each object by its kind.
  AttributeChange fill;
  fill.code = ATTR_FILL_COLOR;
  fill.newValue = 2;
  ASSERT_TRUE(updateAttrs(&ctx, &ctx.drawing.objects, &fill));
  EXPECT_EQ(e->fillColor, 2);
  EXPECT_EQ(l->fillColor, 2);
}

// A font or size change measures the text again at the document's zoom; so
// does its undo.
TEST_F(AttrChangeTest, FontAndSizeChangesMeasureTheTextAgain) {
  CFigContext ctx;
  ctx.zoom = 2.0f;
  FigText *t = testsupport::makeText(1, "Measured text", 0, 0);
  std::unique_ptr<FigText> own(t);
  t->fontSize = 12;
  t->fontFlags = 4;
  pf_textwidth(&ctx, t, ctx.zoom);
  const int width12 = t->width;
  ASSERT_GT(width12, 0);

  AttributeChange size;
  size.code = ATTR_FONT_SIZE;
  size.oldValue = 12;
  size.newValue = 24;
  ASSERT_TRUE(updateAttrs(&ctx, t, &size));
  FigText reference;
  reference.text = t->text;
  reference.fontSize = 24;
  pf_textwidth(&ctx, &reference, ctx.zoom);
  EXPECT_EQ(t->width, reference.width);
  EXPECT_GT(t->width, width12 * 3 / 2);
  EXPECT_FLOAT_EQ(t->cachedZoom, 2.0f);
  ASSERT_TRUE(updateAttrsUndo(&ctx, t, &size));
  EXPECT_EQ(t->width, width12);

  // Courier (font 12) is wider than Times for these letters.
  AttributeChange font;
  font.code = ATTR_FONT;
  font.oldValue = 0;
  font.newValue = 12;
  ASSERT_TRUE(updateAttrs(&ctx, t, &font));
  reference.fontSize = 12;
  reference.font = 12;
  pf_textwidth(&ctx, &reference, ctx.zoom);
  EXPECT_EQ(t->width, reference.width);
  EXPECT_NE(t->width, width12);
  ASSERT_TRUE(updateAttrsUndo(&ctx, t, &font));
  EXPECT_EQ(t->width, width12);
}

// The PostScript-font flag sets bit 2 alone; rigid and special carry the
// whole flag word.
TEST_F(AttrChangeTest, FontFlagCodes) {
  FigText t;
  t.fontFlags = 1 | 4;
  AttributeChange ps;
  ps.code = ATTR_PS_FONT_FLAG;
  ps.oldFlag = true;
  ps.newFlag = false;
  ASSERT_TRUE(updateAttrs(nullptr, &t, &ps));
  EXPECT_EQ(t.fontFlags, 1);
  ASSERT_TRUE(updateAttrsUndo(nullptr, &t, &ps));
  EXPECT_EQ(t.fontFlags, 5);

  AttributeChange special;
  special.code = ATTR_TEXT_SPECIAL;
  special.oldValue = 5;
  special.newValue = 2;
  ASSERT_TRUE(updateAttrs(nullptr, &t, &special));
  EXPECT_EQ(t.fontFlags, 2);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
