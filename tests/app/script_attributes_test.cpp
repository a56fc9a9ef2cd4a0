// What scripts set: coordinates, pen, arrowheads, depth and colours, and the
// values they may not pass.

#include "ScriptFixture.h"

#include "model/editorState.h"

#include <cmath>

namespace TRAZEL_UNITY_ID {

// Each case draws a polyline of one point and reads back where it landed, in whole FIG units of
// 1200 to the inch. A metric unit is a centimetre: 1 and 2 give 472.44 and 944.88, kept as 472 and
// 945, while 10.7 in FIG units is cut to 10 and -10.7 to -10. Cartesian counts y upwards from the
// centre, so 2000 - 100 = 1900. The centre is converted when it is set: (2, 3) in inches is (2400,
// 3600) and stays so after the change to FIG units, where (1, 1) adds one to each.
TEST_F(ScriptWindowTest, PointsFollowUnitDirectionAndCentre) {
  const struct {
    const char *setup;
    const char *point;
    QPoint expected;
  } cases[] = {
      {"trazel.setUnit('metric');", "{x: 1, y: 2}", {472, 945}},
      {"trazel.setUnit('imperial');", "{x: 0.5, y: 0.25}", {600, 300}},
      {"trazel.setUnit('fig');", "{x: 10.7, y: -10.7}", {10, -10}},
      {"trazel.setUnit('Metric');", "{x: 10.7, y: 3}", {10, 3}},
      {"trazel.setCenter(1000, 2000); trazel.setDirection('cartesian');",
       "{x: 0, y: 100}",
       {1000, 1900}},
      {"trazel.setUnit('imperial'); trazel.setCenter(2, 3); trazel.setUnit('fig');",
       "{x: 1, y: 1}",
       {2401, 3601}},
      {"trazel.setCenter(50, 60);", "7", {50, 60}},
  };
  for (const auto &c : cases) {
    // Settings of one run do not reach the next: the sixth case expects y = 3601, although the
    // case before it chose the cartesian direction. Each setup therefore names what its own point
    // depends on.
    run(QStringLiteral("%1\ntrazel.drawPolyline({points: [%2]});")
            .arg(QLatin1String(c.setup), QLatin1String(c.point)));
    // A point that is no object, such as the 7 of the last case, counts as (0, 0) and lands on the
    // centre.
    EXPECT_EQ(linePoints(last()), QList<QPoint>{c.expected}) << c.setup;
  }
  // A run with one drawing call is one undo step, and a single point is enough for a polyline.
  EXPECT_EQ(steps(), qsizetype(std::size(cases)));
  // A unit the table lacks is FIG units, and said so.
  EXPECT_EQ(errors(),
            QStringList{R"(setUnit changed from "Metric" to "fig": no unit of that name)"});
}

TEST_F(ScriptWindowTest, PenArrowheadAndDepthReachTheCurrentAttributes) {
  // The cap style 'nothing' is no known name and becomes butt, which is 0. The line width also
  // sets the current arrowhead size: width 2 gives thickness 2, width 120 and height 240, used
  // below by an arrowhead that names no size.
  run(QStringLiteral("trazel.setPen({width: 2, lineStyle: 'dotted', capStyle: 'nothing', "
                     "joinStyle: 'bevel', dashValue: 6});"));
  EXPECT_EQ(cur_linewidth, 2);
  EXPECT_EQ(cur_arrowthick, 2.0f);
  EXPECT_EQ(cur_arrowwidth, 120.0f);
  EXPECT_EQ(cur_arrowheight, 240.0f);
  EXPECT_EQ(cur_linestyle, 2);
  EXPECT_EQ(cur_capstyle, 0);
  EXPECT_EQ(cur_joinstyle, 2);
  EXPECT_EQ(cur_styleval, 6.0f);

  // Arrowhead sizes are passed in steps of 15 FIG units, 1/80 inch: width 4 becomes 60 and height
  // 8 becomes 120. One type number covers two stored fields: 2 comes out as type 1 with style 1,
  // and -3, which is no arrowhead number, falls back to 0 for both.
  run(QStringLiteral(
      "trazel.drawPolyline({points: [{x: 0, y: 0}, {x: 1200, y: 0}], depth: 1500,\n"
      "  forwardArrow: {type: 2, width: 4, height: 8}, backwardArrow: {type: -3}});"));
  auto *line = static_cast<FigLine *>(last());
  // Depth is held to the range 0 to 999, and the held value, not the 1500 passed, is left as the
  // current depth.
  EXPECT_EQ(line->depth, 999);
  EXPECT_EQ(cur_depth, 999);
  ASSERT_NE(line->forwardArrow, nullptr);
  EXPECT_EQ(line->forwardArrow->type, 1);
  EXPECT_EQ(line->forwardArrow->style, 1);
  EXPECT_EQ(line->forwardArrow->width, 60.0f);
  EXPECT_EQ(line->forwardArrow->height, 120.0f);
  ASSERT_NE(line->backwardArrow, nullptr);
  EXPECT_EQ(line->backwardArrow->type, 0);
  EXPECT_EQ(line->backwardArrow->style, 0);
  EXPECT_EQ(line->backwardArrow->width, 120.0f) << "the width's arrowhead size";
  // The ends announced turn the automatic arrowheads on for later objects.
  EXPECT_TRUE(autoforwardarrow_mode);
  EXPECT_EQ(cur_farrowtype, 2);
  EXPECT_TRUE(autobackwardarrow_mode);
  EXPECT_EQ(cur_barrowtype, 0);

  run(QStringLiteral("trazel.drawArc({p1: {x: 0, y: 0}, p2: {x: 100, y: 100}, "
                     "p3: {x: 200, y: 0}, depth: -5});"));
  // The arc names no arrowheads. Its forward one comes from the automatic mode that the polyline
  // switched on, with the type number 2 left current.
  EXPECT_EQ(last()->depth, 0);
  ASSERT_NE(last()->forwardArrow, nullptr);
  EXPECT_EQ(last()->forwardArrow->type, 1);
  EXPECT_EQ(last()->forwardArrow->style, 1);

  auto copy = readBack(QStringLiteral("pen.fig"));
  // The three are the object the figure opened with, the polyline and the arc, so index 1 is the
  // polyline.
  ASSERT_EQ(copy->drawing.objects.size(), 3);
  EXPECT_EQ(copy->drawing.objects.at(1)->forwardArrow->width, 60.0f);
}

TEST_F(ScriptWindowTest, ColoursReuseEqualUserColoursUpToTheFigLimit) {
  // User colours are numbered from 32, after the standard FIG colours. Red is passed twice but
  // added once, so pen and fill both get 32, and pattern 3 is area fill 41 + 3 = 44. In the second
  // call the index wins over the rgb, which adds no colour. In the third the refused fill colour
  // does not stop the rest of the call, and shade 10 wins over pattern 3.
  run(QStringLiteral("var red = {rgb: {r: 255, g: 0, b: 0}};\n"
                     "trazel.setColors({penColor: red, fillColor: red, fillPattern: 3});\n"
                     "trazel.drawCircle({center: {x: 600, y: 600}, radius: 300});\n"
                     "trazel.setColors({penColor: {index: 4, rgb: {r: 1, g: 2, b: 3}}});\n"
                     "trazel.setColors({fillColor: {rgb: {r: 256, g: 0, b: 0}}, "
                     "fillShade: 10, fillPattern: 3});\n"));
  EXPECT_EQ(ctx->drawing.userColors.size(), 1);
  // The circle was drawn before the two later setColors calls, so it keeps the first colours while
  // the context holds the later ones.
  EXPECT_EQ(last()->penColor, 32);
  EXPECT_EQ(last()->fillColor, 32);
  EXPECT_EQ(last()->areaFill, 44);
  EXPECT_EQ(ctx->penColor, 4);
  EXPECT_EQ(ctx->fillColor, 32) << "an invalid colour leaves the fill colour";
  EXPECT_EQ(ctx->areaFill, 10);

  // The figure holds 512 user colours at most.
  for (int i = 1; i < 512; ++i)
    ASSERT_GE(ctx->addUserColor(QColor(i % 256, i / 256, 7)), 0);
  // The table is now full: red and the 511 colours of the loop make 512. Their blue of 7 keeps
  // them apart from red, even at i = 255. An equal colour is still found in a full table, so red
  // gives 32 again, while the new colour is refused and leaves the pen at 32.
  run(QStringLiteral("trazel.setColors({penColor: {rgb: {r: 255, g: 0, b: 0}}});\n"
                     "trazel.setColors({penColor: {rgb: {r: 9, g: 9, b: 9}}});"));
  EXPECT_EQ(ctx->penColor, 32);
  EXPECT_EQ(ctx->drawing.userColors.size(), 512);
  // The records are not cleared between the two runs, so the first line is still the one about
  // 256.
  ASSERT_EQ(errors().size(), 2);
  EXPECT_EQ(errors().first(),
            R"(setColors refused: 256 is no value from 0 to 255 in "fillColor" "rgb" "r")");
  EXPECT_TRUE(errors().last().startsWith(QStringLiteral("rgb refused")));

  const QString fig = testsupport::tempPath(QStringLiteral("colours.fig"));
  ASSERT_TRUE(write_file(ctx, fig));
  EXPECT_EQ(fig2devEps(fig), 0);
}

// A number that cannot be a place or size in the figure refuses the whole call, even when the
// other points are good. Strings are converted first, so '1e300' fails as the number would. The
// line names the key but not the position in a list of points, and drawRegularPolygon appears in
// it as drawRegPolygon.
TEST_F(ScriptWindowTest, BadNumbersRefuseTheCallWithAnErrorLine) {
  const struct {
    const char *call;
    const char *error;
  } cases[] = {
      {"drawPolyline({points: [{x: 1e300, y: 0}]})",
       R"(drawPolyline refused: bad coordinate in "points")"},
      {"drawPolyline({points: [{x: 0, y: NaN}, {x: 1, y: 1}]})",
       R"(drawPolyline refused: bad coordinate in "points")"},
      {"drawSpline({points: [{x: 0, y: 0}, {x: Infinity, y: 1}]})",
       R"(drawSpline refused: bad coordinate in "points")"},
      {"drawRectangle({p1: {x: 0, y: 0}, p2: {x: '1e300', y: 0}})",
       R"(drawRectangle refused: bad coordinate in "p2")"},
      {"drawCircle({center: {x: NaN, y: 0}, radius: 10})",
       R"(drawCircle refused: bad coordinate in "center")"},
      {"drawCircle({center: {x: 0, y: 0}, radius: Infinity})",
       R"(drawCircle refused: not a finite number in "radius")"},
      {"drawEllipse({center: {x: 0, y: 0}, radiusx: 1e300, radiusy: 5})",
       R"(drawEllipse refused: the shape reaches beyond the figure's coordinates in "radiusx")"},
      {"drawEllipse({center: {x: 0, y: 0}, radiusx: 5, radiusy: 5, angle: NaN})",
       R"(drawEllipse refused: not a finite number in "angle")"},
      {"drawRegularPolygon({center: {x: 0, y: 0}, radius: NaN})",
       R"(drawRegPolygon refused: not a finite number in "radius")"},
      {"drawRegularPolygon({center: {x: 0, y: 0}, radius: 99999999.5})",
       "drawRegPolygon refused: the polygon reaches beyond the figure's coordinates"},
      {"drawRegularPolygon({center: {x: 0, y: 0}, radius: 10, sides: 201})",
       "regular polygon must have at most 200 sides"},
      {"drawArc({p1: {x: 0, y: 0}, p2: {x: 1, y: -1e30}, p3: {x: 2, y: 0}})",
       R"(drawArc refused: bad coordinate in "p2")"},
      {"drawText({text: 'a', base: {x: 99999999, y: 0}, angle: 0})",
       R"(drawText refused: bad coordinate in "base")"},
      {"drawText({text: 'a', base: {x: 0, y: 0}, fontSize: NaN})",
       R"(drawText refused: not a finite number in "fontSize")"},
      {"drawPolyline({points: [{x: 0, y: 0}, {x: 1, y: 1}], forwardArrow: {width: Infinity}})",
       R"(drawPolyline refused: not a finite number in "forwardArrow" "width")"},
      {"drawPicture({fileName: 'x.png', p1: {x: 0, y: 0}, useOriginalRatio: true, scale: NaN})",
       R"(drawPicture refused: bad value in "scale")"},
  };
  for (const auto &c : cases) {
    // Cleared for each case, so that the comparison below sees the lines of this call alone.
    records->lines.clear();
    // The centre at x = 2 is added to the coordinates passed: the text base of 99999999 stands for
    // 100000001, and the polygon of radius 99999999.5 is centred on 2.
    run(QStringLiteral("trazel.setCenter(2, 0);\ntrazel.%1;").arg(QLatin1String(c.call)));
    EXPECT_EQ(errors(), QStringList{QLatin1String(c.error)}) << c.call;
    // A refusal does not abort the script; the run ends with its usual status.
    EXPECT_EQ(status(), QStringLiteral("script console executed.")) << c.call;
  }
  // The one object left is the one the figure held from the start.
  EXPECT_EQ(objectCount(), 1) << "nothing added";
  EXPECT_EQ(steps(), 0);
}

TEST_F(ScriptWindowTest, JunkValuesAreReadAsTheVariantConversionsReadThem) {
  // An array, an object or a word read as a coordinate counts as 0 and '12' as 12, which gives (0,
  // 0) and (0, 12). The undefined entry gives no point, unlike a plain number in the list, and a
  // string in place of the list gives no object.
  run(QStringLiteral(
      "trazel.drawPolyline({points: [{x: [1, 2], y: {z: 1}}, {x: 'abc', y: '12'}, undefined]});\n"
      "trazel.drawPolyline({points: 'abc'});\n"
      "trazel.drawPolyline({points: [{x: 0, y: 0}], pen: {width: 1e300}});\n"
      "trazel.drawText({text: 'a', base: {x: 0, y: 0}, fontSize: 1e300, angle: -1e300});\n"
      "trazel.drawRectangle({p1: {x: 0, y: 0}, p2: {x: 10, y: 10}, cornerType: 'round', "
      "cornerRadius: 1e300});\n"
      "trazel.setCenter(1e300, -1e300);\n"
      "trazel.test(9223372036854775807);\n"));
  // The values held to what the pages allow are said so; the junk read as
  // the conversions read it is no value out of range.
  EXPECT_EQ(
      errors(),
      (QStringList{
          R"(drawPolyline changed "pen" "width" from 1e+300 to 100000: outside 0 to 100000)",
          R"(drawText changed "fontSize" from 1e+300 to 9999: outside 1 to 9999)",
          R"(drawRectangle changed "cornerRadius" from 1e+300 to 100000: outside 0 to 100000)"}))
      << errors().join(QLatin1Char('\n')).toStdString();
  // The opening object, two polylines, the text and the rectangle; the call with 'abc' for its
  // points added none. The indexes below rest on this order.
  ASSERT_EQ(objectCount(), 5);
  EXPECT_EQ(linePoints(ctx->drawing.objects.at(1)), (QList<QPoint>{{0, 0}, {0, 12}}));
  // A pen passed to a drawing call also becomes the current pen, so the object and the current
  // width hold the same limited value.
  EXPECT_EQ(ctx->drawing.objects.at(2)->thickness, cur_linewidth);
  EXPECT_GT(cur_linewidth, 1) << "held to the width the pages allow";
  EXPECT_EQ(static_cast<FigText *>(ctx->drawing.objects.at(3))->fontSize, 9999);
  EXPECT_EQ(static_cast<FigLine *>(last())->subType, T_ARCBOX);
  EXPECT_EQ(static_cast<FigLine *>(last())->radius, cur_boxradius);

  const QString fig = testsupport::tempPath(QStringLiteral("junk.fig"));
  ASSERT_TRUE(write_file(ctx, fig));
  // The limited values have to pass through the writer and the reader without losing an object.
  auto copy = readBack(QStringLiteral("junk-copy.fig"));
  EXPECT_EQ(copy->drawing.objects.size(), 5);
}

// Every value a script passes that is refused, or changed before it takes
// effect, gives one error line naming the call and the keys down to it; the
// call goes on with the rest.
TEST_F(ScriptWindowTest, RefusedOrChangedValuesEachGiveAnErrorLine) {
  // These pieces hold the keys a call needs besides the one under test, so that the bad value
  // alone accounts for the line.
  const QString base = QStringLiteral("text: 'a', base: {x: 0, y: 0}");
  const QString box = QStringLiteral("p1: {x: 0, y: 0}, p2: {x: 600, y: 600}");
  const QString arc = QStringLiteral("p1: {x: 0, y: 0}, p2: {x: 100, y: 100}, p3: {x: 200, y: 0}");
  const QString line = QStringLiteral("points: [{x: 0, y: 0}, {x: 600, y: 0}]");
  // "Refused" means the value is not used; "changed" means another value takes its place, and the
  // line gives both. Nested keys are listed from the outside in, as in "colors" "penColor"
  // "index".
  const struct {
    QString call;
    QString error;
  } cases[] = {
      {"setColors({penColor: {rgb: {r: 300, g: 0, b: 0}}})",
       R"(setColors refused: 300 is no value from 0 to 255 in "penColor" "rgb" "r")"},
      {"setColors({fillColor: {index: 77}})",
       R"(setColors refused: the figure has no colour 77 in "fillColor" "index")"},
      {"setColors({penColor: {}})",
       R"(setColors refused: neither "index" nor "rgb" in "penColor")"},
      {"setColors({fillShade: 63})",
       R"(setColors refused: 63 is no area fill from -1 to 62 in "fillShade")"},
      {"setColors({fillPattern: -1})",
       R"(setColors refused: -1 is no pattern from 0 to 21 in "fillPattern")"},
      {"setPen({width: -3})", R"(setPen changed "width" from -3 to 0: outside 0 to 100000)"},
      {"setPen({dashValue: 150})",
       R"(setPen changed "dashValue" from 150 to 99.99: outside 0 to 99.99)"},
      {"setPen({capStyle: 'nothing'})",
       R"(setPen changed "capStyle" from "nothing" to "butt": no cap style of that name)"},
      {"setPen({colors: {penColor: {index: -1}}})",
       R"(setPen refused: the figure has no colour -1 in "colors" "penColor" "index")"},
      {"setUnit('Metric')", R"(setUnit changed from "Metric" to "fig": no unit of that name)"},
      {"drawPolyline({" + line + ", depth: 5000})",
       R"(drawPolyline changed "depth" from 5000 to 999: outside 0 to 999)"},
      {"drawPolyline({" + line + ", pen: {width: 200000}})",
       R"(drawPolyline changed "pen" "width" from 200000 to 100000: outside 0 to 100000)"},
      {"drawPolyline({" + line + ", forwardArrow: {type: 40}})",
       R"(drawPolyline changed "forwardArrow" "type" from 40 to 0: no arrowhead of that number (0 to 28))"},
      {"drawText({" + base + ", fontSize: -5})",
       R"(drawText changed "fontSize" from -5 to 1: outside 1 to 9999)"},
      {"drawText({" + base + ", alignment: 'middle'})",
       R"(drawText changed "alignment" from "middle" to "left": no alignment of that name)"},
      {"drawText({" + base + ", font: 'Comic'})",
       R"(drawText refused: no PostScript font "Comic" in "font")"},
      {"drawRectangle({" + box + ", cornerRadius: -5})",
       R"(drawRectangle changed "cornerRadius" from -5 to 0: outside 0 to 100000)"},
      {"drawRectangle({" + box + ", cornerType: 'square'})",
       R"(drawRectangle changed "cornerType" from "square" to "normal": no corner type of that name)"},
      {"drawArc({" + arc + ", type: 'elliptical'})",
       R"(drawArc refused: the arc type "elliptical" is not drawn in "type")"},
      {"drawSpline({" + line + ", type: 'bezier'})",
       R"(drawSpline changed "type" from "bezier" to "interpolated": no spline type of that name)"},
  };
  for (const auto &c : cases) {
    records->lines.clear();
    run(QStringLiteral("trazel.") + c.call + QLatin1Char(';'));
    // Exactly one line is expected, so a value reported twice, or a complaint about another key,
    // fails the case.
    EXPECT_EQ(errors(), QStringList{c.error}) << c.call.toStdString();
    EXPECT_EQ(status(), QStringLiteral("script console executed.")) << c.call.toStdString();
  }
  // The values as they took effect.
  EXPECT_EQ(cur_linewidth, 100000);
  EXPECT_EQ(cur_fontsize, 1);
  EXPECT_EQ(cur_depth, 999);
  EXPECT_EQ(cur_boxradius, 0);

  // A value within range, and an angle beyond a turn, give no line; the
  // angle is the same direction within a turn.
  records->lines.clear();
  run(QStringLiteral("trazel.setPen({width: 3}); trazel.drawText({%1, angle: -30});").arg(base));
  EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(cur_linewidth, 3);
  // -30 degrees is stored as -30 + 360 = 330 degrees, in radians; the tolerance allows for the
  // rounding of the stored angle.
  EXPECT_NEAR(static_cast<FigText *>(last())->angle, 330.0 * M_PI / 180.0, 1e-5);
}

} // namespace TRAZEL_UNITY_ID
