// Loading objects into the current settings, arrowheads made from the
// current settings, and arrowheads put on object ends.
#include "TestEnvironment.h"
#include "fig_test_util.h"

#include "model/editorState.h"
#include "model/u_addArrow.h"
#include "modes/u_attrLoaders.h"
#include "modes/u_newArrow.h"

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

class LoaderTest : public testsupport::HookedTest {
protected:
  void SetUp() override { resetEditorState(); }
  void TearDown() override { resetEditorState(); }
  CFigContext ctx;

  FigObject *load(const QByteArray &objects) {
    EXPECT_TRUE(figtest::loadBytes(&ctx, figtest::header32() + objects));
    return ctx.drawing.objects.isEmpty() ? nullptr : ctx.drawing.objects.first();
  }
};

// A polyline read from a file with only a backward arrowhead, type 2 filled:
// the automatic backward arrow takes index 4, the forward one is switched off
// (its index stays), and the sizes come from the backward arrowhead.
TEST_F(LoaderTest, PolylineWithOnlyABackwardArrow) {
  cur_farrowtype = 9;
  autoforwardarrow_mode = true;
  auto *l = static_cast<FigLine *>(load("2 1 2 4 3 5 33 -1 20 6.000 1 2 -1 0 1 2\n"
                                        "\t 2 1 2.00 90.00 180.00\n"
                                        "\t 100 100 500 100\n"));
  ASSERT_NE(l, nullptr);
  get_line_attrs(&ctx, l);
  EXPECT_EQ(cur_barrowtype, 4);
  EXPECT_TRUE(autobackwardarrow_mode);
  EXPECT_FALSE(autoforwardarrow_mode);
  EXPECT_EQ(cur_farrowtype, 9);
  EXPECT_EQ(cur_depth, 33);
  EXPECT_EQ(ctx.penColor, 3);
  EXPECT_EQ(ctx.fillColor, 5);
  EXPECT_EQ(ctx.areaFill, 20);
  EXPECT_EQ(cur_linewidth, 4);
  EXPECT_EQ(cur_linestyle, 2);
  EXPECT_FLOAT_EQ(cur_styleval, 6.0f * 2 / 5);
  EXPECT_EQ(cur_joinstyle, 1);
  EXPECT_EQ(cur_capstyle, 2);
  EXPECT_FLOAT_EQ(cur_arrowthick, 2.0f);
  EXPECT_FLOAT_EQ(cur_arrowwidth, 90.0f);
  EXPECT_FLOAT_EQ(cur_arrowheight, 180.0f);
  EXPECT_FLOAT_EQ(cur_arrow_multthick, 0.5f);
  EXPECT_FLOAT_EQ(cur_arrow_multwidth, 22.5f);
  EXPECT_FLOAT_EQ(cur_arrow_multheight, 45.0f);
  // The box values belong to boxes only.
  EXPECT_EQ(cur_boxtype, T_BOX);
  EXPECT_EQ(cur_boxradius, 7);
}

// Both arrowheads: the sizes come from the backward one. A line width of 0
// leaves the sizes alone.
TEST_F(LoaderTest, ArrowSizesComeFromTheBackwardArrowAndNeedAWidth) {
  auto *s = static_cast<FigSpline *>(load("3 0 0 2 0 7 50 -1 -1 0.000 1 1 1 3\n"
                                          "\t 5 0 1.00 60.00 120.00\n"
                                          "\t 1 1 3.00 30.00 40.00\n"
                                          "\t 100 600 400 900 700 600\n"
                                          "\t 0.000 1.000 0.000\n"));
  ASSERT_NE(s, nullptr);
  get_spline_attrs(&ctx, s);
  EXPECT_EQ(cur_farrowtype, 9);
  EXPECT_EQ(cur_barrowtype, 2);
  EXPECT_TRUE(autoforwardarrow_mode);
  EXPECT_TRUE(autobackwardarrow_mode);
  EXPECT_FLOAT_EQ(cur_arrowthick, 3.0f);
  EXPECT_FLOAT_EQ(cur_arrow_multwidth, 15.0f);
  EXPECT_EQ(cur_capstyle, 1);

  resetEditorState();
  s->thickness = 0;
  getArrowAttrs(s);
  EXPECT_FLOAT_EQ(cur_arrowthick, 1.0f);
  EXPECT_FLOAT_EQ(cur_arrowwidth, 60.0f);
  EXPECT_FLOAT_EQ(cur_arrow_multheight, 120.0f);
  EXPECT_EQ(cur_farrowtype, 9);
}

TEST_F(LoaderTest, BoxLoadsItsTypeAndRadiusAPictureOnlyItsDepth) {
  auto *box = static_cast<FigLine *>(load("2 4 0 1 0 7 45 -1 -1 0.000 0 0 12 0 0 5\n"
                                          "\t 600 100 900 100 900 300 600 300 600 100\n"));
  ASSERT_NE(box, nullptr);
  get_line_attrs(&ctx, box);
  EXPECT_EQ(cur_boxtype, T_ARCBOX);
  EXPECT_EQ(cur_boxradius, 12);
  EXPECT_EQ(cur_depth, 45);

  // Square corners have no radius: the -1 that most programs write there
  // must not become the radius of the next rounded box.
  auto *square = static_cast<FigLine *>(load("2 2 0 1 0 7 45 -1 -1 0.000 0 0 -1 0 0 5\n"
                                             "\t 600 100 900 100 900 300 600 300 600 100\n"));
  ASSERT_NE(square, nullptr);
  get_line_attrs(&ctx, square);
  EXPECT_EQ(cur_boxtype, T_BOX);
  EXPECT_EQ(cur_boxradius, 12);

  resetEditorState();
  FigLine picture;
  picture.subType = T_PICTURE;
  picture.depth = 61;
  picture.thickness = 6;
  picture.penColor = 4;
  ctx.penColor = 1;
  get_line_attrs(&ctx, &picture);
  EXPECT_EQ(cur_depth, 61);
  EXPECT_EQ(cur_linewidth, 1);
  EXPECT_EQ(ctx.penColor, 1);
}

TEST_F(LoaderTest, EllipseAndArc) {
  auto *e = static_cast<FigEllipse *>(
      load("1 1 1 3 2 4 20 -1 15 8.000 1 0.5000 2500 1000 300 200 2500 1000 2800 1200\n"
           "5 2 0 2 0 7 50 -1 -1 0.000 2 0 0 0 1500.000 1500.000 1200 1500 1500 1200 1800 1500\n"));
  ASSERT_NE(e, nullptr);
  get_ellipse_attrs(&ctx, e);
  EXPECT_FLOAT_EQ(cur_ellipseangle, 0.5f);
  EXPECT_EQ(cur_linewidth, 3);
  EXPECT_FLOAT_EQ(cur_styleval, 4.0f);
  EXPECT_EQ(ctx.fillColor, 4);
  EXPECT_EQ(ctx.areaFill, 15);

  cur_farrowtype = 3;
  autoforwardarrow_mode = true;
  autobackwardarrow_mode = true;
  auto *a = static_cast<FigArc *>(ctx.drawing.objects.at(1));
  get_arc_attrs(&ctx, a);
  EXPECT_EQ(cur_arctype, T_PIE_WEDGE_ARC);
  EXPECT_EQ(cur_capstyle, 2);
  EXPECT_FALSE(autoforwardarrow_mode);
  EXPECT_FALSE(autobackwardarrow_mode);
  EXPECT_EQ(cur_farrowtype, 3);
}

// The font goes to the PostScript or the LaTeX setting by the text's flag;
// rigid and special are copied, other bits of the current word kept.
TEST_F(LoaderTest, TextFontByItsFlag) {
  auto *ps = static_cast<FigText *>(load("4 1 3 40 -1 18 14 0.5000 5 135 450 2000 2000 ps\\001\n"
                                         "4 2 0 50 -1 2 10 0.0000 2 135 450 2000 2500 tex\\001\n"));
  ASSERT_NE(ps, nullptr);
  const int fillBefore = ctx.fillColor;
  cur_textflags = 8 | 2;
  get_text_attrs(&ctx, ps);
  EXPECT_EQ(cur_ps_font, 18);
  EXPECT_EQ(cur_textflags, 8 | 4 | 1);
  EXPECT_EQ(cur_fontsize, 14);
  EXPECT_EQ(cur_textjust, 1);
  EXPECT_EQ(cur_depth, 40);
  EXPECT_EQ(ctx.penColor, 3);
  EXPECT_EQ(ctx.fillColor, fillBefore);
  EXPECT_FLOAT_EQ(cur_textangle, 0.5f);

  get_text_attrs(&ctx, static_cast<FigText *>(ctx.drawing.objects.at(1)));
  EXPECT_EQ(cur_latex_font, 2);
  EXPECT_EQ(cur_ps_font, 18);
  EXPECT_EQ(cur_textflags, 8 | 2);
  EXPECT_EQ(cur_textjust, 2);
}

// Index i > 0 is type (i + 1) / 2, style (i + 1) % 2; index 0 the stick
// arrow; the index of an arrowhead goes back the same way.
TEST(ArrowIndex, BothWays) {
  const struct {
    int index, type, style;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 2, 0}, {4, 2, 1}, {27, 14, 0}, {28, 14, 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(arrowTypeOfIndex(c.index), c.type) << c.index;
    EXPECT_EQ(arrowStyleOfIndex(c.index), c.style) << c.index;
    FigArrow a;
    a.type = c.type;
    a.style = c.style;
    EXPECT_EQ(arrowIndexOf(&a), c.index);
  }
  EXPECT_EQ(arrowTypeOfIndex(29), 0);
  EXPECT_EQ(arrowTypeOfIndex(-3), 0);
}

// Absolute sizes: the base is the thickness, width and height absolute.
// Relative sizes: all three are multiples of the base.
TEST_F(LoaderTest, NewArrowFromTheCurrentSettings) {
  use_abs_arrowvals = true;
  std::unique_ptr<FigArrow> drawn(new_arrow(&ctx, cur_arrowthick, 2, 5));
  EXPECT_EQ(drawn->type, 1);
  EXPECT_EQ(drawn->style, 1);
  EXPECT_FLOAT_EQ(drawn->thickness, 1.0f);
  EXPECT_FLOAT_EQ(drawn->width, 60.0f);
  EXPECT_FLOAT_EQ(drawn->height, 120.0f);

  use_abs_arrowvals = false;
  std::unique_ptr<FigArrow> clicked(new_arrow(&ctx, 3.0f, 0, 3));
  EXPECT_EQ(clicked->type, 0);
  EXPECT_EQ(clicked->style, 0);
  EXPECT_FLOAT_EQ(clicked->thickness, 3.0f);
  EXPECT_FLOAT_EQ(clicked->width, 180.0f);
  EXPECT_FLOAT_EQ(clicked->height, 360.0f);
}

// Which ends take an arrowhead: the previous arrow is handed back, a refusal
// leaves the output untouched.
TEST(AddArrow, RefusalsByKindAndSubType) {
  struct Case {
    const char *name;
    FigObject *obj;
    bool accepted;
  };
  FigLine *onePoint = testsupport::makeLine(1, T_POLYLINE, {{0, 0}});
  FigLine *arcBox = testsupport::makeBox(1, 0, 0, 10, 10);
  arcBox->subType = T_ARCBOX;
  FigLine *picture = testsupport::makeBox(1, 0, 0, 10, 10);
  picture->subType = T_PICTURE;
  testsupport::OwnedList own{
      testsupport::makeLine(1, T_POLYLINE, {{0, 0}, {10, 0}}),
      testsupport::makeBox(1, 0, 0, 10, 10),
      testsupport::makeLine(1, T_POLYGON, {{0, 0}, {10, 0}, {5, 5}, {0, 0}}),
      arcBox,
      picture,
      onePoint,
      testsupport::makeSpline(1, T_OPEN_APPROX, {{0, 0}, {10, 0}, {5, 5}}),
      testsupport::makeSpline(1, T_OPEN_INTERP, {{0, 0}, {10, 0}, {5, 5}}),
      testsupport::makeSpline(1, T_OPEN_XSPLINE, {{0, 0}, {10, 0}, {5, 5}}),
      testsupport::makeSpline(1, T_CLOSED_APPROX, {{0, 0}, {10, 0}, {5, 5}}),
      testsupport::makeSpline(1, T_CLOSED_INTERP, {{0, 0}, {10, 0}, {5, 5}}),
      testsupport::makeSpline(1, T_CLOSED_XSPLINE, {{0, 0}, {10, 0}, {5, 5}}),
      testsupport::makeArc(1)};
  const bool expected[] = {true, false, false, false, true,  false, true,
                           true, true,  false, false, false, true};
  ASSERT_EQ(own.list.size(), std::size(expected));
  for (int i = 0; i < own.list.size(); i++) {
    FigObject *obj = own.list[i];
    SCOPED_TRACE(testing::Message() << "object " << i);
    for (ArrowDirection dir : {FORWARD, BACKWARD}) {
      FigArrow *previous = testsupport::makeArrow(9, 9, 9, 9, 9); // a marker, never an arrow of obj
      FigArrow *const marker = previous;
      std::unique_ptr<FigArrow> arrow(testsupport::makeArrow(2, 0, 1, 60, 120));
      bool ok = false;
      if (obj->objectType == O_POLYLINE)
        ok = add_linearrow(nullptr, static_cast<FigLine *>(obj), dir, arrow.get(), &previous);
      else if (obj->objectType == O_SPLINE)
        ok = add_splinearrow(nullptr, static_cast<FigSpline *>(obj), dir, arrow.get(), &previous);
      else
        ok = add_arcarrow(nullptr, static_cast<FigArc *>(obj), dir, arrow.get(), &previous);
      EXPECT_EQ(ok, expected[i]);
      FigArrow *end = dir == FORWARD ? obj->forwardArrow : obj->backwardArrow;
      if (ok) {
        EXPECT_EQ(previous, nullptr);
        EXPECT_EQ(end, arrow.get());
        // Taking it off hands it back.
        FigArrow *taken = nullptr;
        if (obj->objectType == O_POLYLINE)
          add_linearrow(nullptr, static_cast<FigLine *>(obj), dir, nullptr, &taken);
        else if (obj->objectType == O_SPLINE)
          add_splinearrow(nullptr, static_cast<FigSpline *>(obj), dir, nullptr, &taken);
        else
          add_arcarrow(nullptr, static_cast<FigArc *>(obj), dir, nullptr, &taken);
        EXPECT_EQ(taken, arrow.get());
        EXPECT_EQ(dir == FORWARD ? obj->forwardArrow : obj->backwardArrow, nullptr);
      } else {
        EXPECT_EQ(previous, marker);
        EXPECT_EQ(end, nullptr);
      }
      delete marker;
    }
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
