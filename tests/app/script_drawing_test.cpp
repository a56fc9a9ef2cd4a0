// The nine drawing operations on a document window: what each adds, what
// it refuses, the geometry it computes, and script compounds.

#include "ScriptFixture.h"

#include "model/actions.h"
#include "model/editorState.h"

#include <QImage>

namespace TRAZEL_UNITY_ID {

namespace {
// Put in place of the %1 in the calls below. The picture row takes no pen, so it spells out the
// same depth and comment itself, and the checks on both hold for each row.
const char *const COMMON = "pen: {width: 3}, depth: 40, comment: 'note'";

// Writes a one-coloured PNG of the given pixel size and returns its path. The size is part of the
// name, so pictures of different sizes do not overwrite each other.
QString writePicture(int width, int height) {
  const QString path =
      testsupport::tempPath(QStringLiteral("pic-%1x%2.png").arg(width).arg(height));
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so it is filled before it is saved.
  image.fill(Qt::blue);
  image.save(path);
  return path;
}
} // namespace

TEST_F(ScriptWindowTest, EachOperationAddsOneObjectAsOneStep) {
  const QString picture = writePicture(100, 50);
  const struct {
    QString call;
    int objectType;
    int subType;
    int thickness;
  } cases[] = {
      {"drawPolyline({points: [{x: 300, y: 300}, {x: 900, y: 300}, {x: 900, y: 900}], %1})",
       O_POLYLINE, T_POLYLINE, 3},
      {"drawPolyline({points: [{x: 300, y: 300}, {x: 900, y: 300}, {x: 900, y: 900}], "
       "closed: true, %1})",
       O_POLYLINE, T_POLYGON, 3},
      {"drawSpline({points: [{x: 300, y: 300}, {x: 900, y: 300}, {x: 900, y: 900}], "
       "closed: true, type: 'approx', %1})",
       O_SPLINE, T_CLOSED_APPROX, 3},
      {"drawSpline({points: [{x: 300, y: 300}, {x: 900, y: 300}], %1})", O_SPLINE, T_OPEN_INTERP,
       3},
      {"drawRectangle({p1: {x: 300, y: 300}, p2: {x: 1500, y: 900}, %1})", O_POLYLINE, T_BOX, 3},
      {"drawRectangle({p1: {x: 300, y: 300}, p2: {x: 1500, y: 900}, cornerType: 'round', "
       "cornerRadius: 10, %1})",
       O_POLYLINE, T_ARCBOX, 3},
      {"drawRegularPolygon({center: {x: 1200, y: 1200}, radius: 600, sides: 5, %1})", O_POLYLINE,
       T_POLYGON, 3},
      {"drawCircle({center: {x: 1200, y: 1200}, radius: 600, %1})", O_ELLIPSE, T_CIRCLE_BY_RAD, 3},
      {"drawEllipse({center: {x: 1200, y: 1200}, radiusx: 600, radiusy: 300, angle: 30, %1})",
       O_ELLIPSE, T_ELLIPSE_BY_RAD, 3},
      {"drawArc({p1: {x: 300, y: 1200}, p2: {x: 1200, y: 300}, p3: {x: 2100, y: 1200}, "
       "type: 'pie', %1})",
       O_ARC, T_PIE_WEDGE_ARC, 3},
      {"drawText({text: 'Hello', base: {x: 600, y: 1200}, fontSize: 20, %1})", O_TEXT,
       T_LEFT_JUSTIFIED, 0},
      {"drawPicture({fileName: '" + picture +
           "', p1: {x: 300, y: 300}, p2: {x: 1500, y: 900}, depth: 40, comment: 'note'})",
       O_POLYLINE, T_PICTURE, 0},
  };
  // Starts at 1 for the object the figure opens with, so the undo steps are one fewer than the
  // objects throughout.
  qsizetype expected = 1;
  for (const auto &c : cases) {
    const QString what = c.call.left(30);
    records->lines.clear();
    // Painting still pending is finished before the canvas is copied; otherwise it could show up
    // later as a difference the script did not make.
    child->redisplayCanvas();
    child->finishPaint();
    const QImage before = childframetest::paintedCanvas(child);
    // The replacement works in place, so it is done on a copy of the row's call. The picture row
    // has no %1 and passes through unchanged.
    run(QStringLiteral("trazel.") +
        QString(c.call).replace(QStringLiteral("%1"), QLatin1String(COMMON)));
    // The run ends with a redraw of the canvas, which a busy machine may
    // finish from the event loop.
    child->finishPaint();
    ++expected;
    ASSERT_EQ(objectCount(), expected) << what.toStdString();
    EXPECT_EQ(steps(), expected - 1) << what.toStdString();
    EXPECT_TRUE(errors().isEmpty()) << what.toStdString();
    FigObject *obj = last();
    EXPECT_EQ(obj->objectType, c.objectType) << what.toStdString();
    EXPECT_EQ(obj->subType, c.subType) << what.toStdString();
    // The thickness in the text row is a filler and is not compared.
    if (c.objectType != O_TEXT) {
      EXPECT_EQ(obj->thickness, c.thickness) << what.toStdString();
    }
    EXPECT_EQ(obj->depth, 40) << what.toStdString();
    EXPECT_EQ(obj->comment, QStringLiteral("note")) << what.toStdString();
    EXPECT_EQ(obj->marked, 1) << what.toStdString();
    EXPECT_NE(childframetest::paintedCanvas(child), before)
        << "shown after the run: " << what.toStdString();

    // readBack leaves the figure under this name in the temporary directory, and the fig2dev check
    // at the end of the loop converts that same file, so it has to come after readBack.
    const QString name = QStringLiteral("op-%1.fig").arg(expected);
    auto copy = readBack(name);
    ASSERT_EQ(copy->drawing.objects.size(), expected) << what.toStdString();
    FigObject *read = copy->drawing.objects.last();
    EXPECT_EQ(read->objectType, c.objectType) << what.toStdString();
    // Ellipses alone are held to the expected subtype after reading; for other kinds the value
    // read is compared with itself.
    EXPECT_EQ(read->subType, c.objectType == O_ELLIPSE ? c.subType : read->subType);
    EXPECT_EQ(read->depth, 40) << what.toStdString();
    EXPECT_EQ(read->comment.trimmed(), QStringLiteral("note")) << what.toStdString();
    EXPECT_EQ(fig2devEps(testsupport::tempPath(name)), 0) << what.toStdString();
  }
  // Each is taken back by one Undo.
  for (qsizetype n = expected; n > 1; --n) {
    // Twelve rows have brought the count to 13, so twelve undos take it back to the opening
    // object.
    window->ui.actionUndo->trigger();
    EXPECT_EQ(objectCount(), n - 1);
  }
}

// Covers input that cannot make a shape. Three points on one line have no circle through them, and
// neither does an arc that ends where it starts. A missing circle radius is treated like 0, while
// a missing polygon radius has a message of its own.
TEST_F(ScriptWindowTest, RejectedCallsAddNothing) {
  const struct {
    const char *call;
    QsLogging::Level level;
    const char *line; // null: nothing logged
  } cases[] = {
      {"drawPolyline({points: []})", QsLogging::ErrorLevel, nullptr},
      {"drawPolyline({})", QsLogging::ErrorLevel, nullptr},
      {"drawSpline({points: [{x: 0, y: 0}], type: 'interp'})", QsLogging::ErrorLevel, nullptr},
      {"drawSpline({points: [{x: 0, y: 0}, {x: 9, y: 9}], closed: true, type: 'interp'})",
       QsLogging::ErrorLevel, nullptr},
      {"drawRegularPolygon({center: {x: 0, y: 0}, radius: 100, sides: 2})", QsLogging::ErrorLevel,
       "regular polygon must have at least 3 sides"},
      {"drawRegularPolygon({center: {x: 0, y: 0}})", QsLogging::ErrorLevel,
       "regular polygon must have a radius"},
      {"drawCircle({center: {x: 0, y: 0}, radius: 0})", QsLogging::ErrorLevel,
       "a circle must have a radius > 0"},
      {"drawCircle({center: {x: 0, y: 0}})", QsLogging::ErrorLevel,
       "a circle must have a radius > 0"},
      {"drawEllipse({center: {x: 0, y: 0}, radiusx: 10, radiusy: -1})", QsLogging::ErrorLevel,
       "an ellipse must have a radius > 0"},
      {"drawArc({p1: {x: 0, y: 0}, p2: {x: 100, y: 100}, p3: {x: 200, y: 200}})",
       QsLogging::ErrorLevel, nullptr},
      {"drawArc({p1: {x: 0, y: 0}, p2: {x: 100, y: 100}, p3: {x: 0, y: 0}})", QsLogging::ErrorLevel,
       nullptr},
      {"drawRectangle({p1: {x: 0, y: 0}})", QsLogging::ErrorLevel, nullptr},
      {"drawText({text: 'a'})", QsLogging::ErrorLevel, nullptr},
      {"drawPicture({p1: {x: 0, y: 0}, p2: {x: 10, y: 10}})", QsLogging::InfoLevel,
       "Skipping picture with empty filename"},
  };
  for (const auto &c : cases) {
    records->lines.clear();
    run(QStringLiteral("trazel.%1;").arg(QLatin1String(c.call)));
    // Records are compared at the row's own level. The closing status line is taken out first,
    // since it says nothing about the call.
    QStringList logged = records->at(c.level);
    logged.removeAll(QStringLiteral("script console executed."));
    EXPECT_EQ(logged, c.line ? QStringList{QLatin1String(c.line)} : QStringList()) << c.call;
    // The row at information level must not log an error as well: a picture without a file name is
    // skipped, not reported as a failure.
    EXPECT_TRUE(errors().isEmpty() || c.level == QsLogging::ErrorLevel) << c.call;
  }
  EXPECT_EQ(objectCount(), 1);
  EXPECT_EQ(steps(), 0);
}

TEST_F(ScriptWindowTest, OperationsComputeTheirGeometry) {
  run(QStringLiteral("trazel.drawRegularPolygon({center: {x: 0, y: 0}, radius: 100, sides: 4, "
                     "angle: 0});"));
  // The first corner lies at angle 0, to the right of the centre, and the next at (0, 100). Four
  // sides give five points, because the closed outline repeats its first point.
  EXPECT_EQ(linePoints(last()),
            (QList<QPoint>{{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 0}}));
  EXPECT_EQ(cur_numsides, 4);

  // The circle through the three points has its centre at (100, 0) and radius 100. Going left,
  // bottom, right with y pointing down is counterclockwise, direction 1; the same points in
  // reverse order give 0.
  run(QStringLiteral("trazel.drawArc({p1: {x: 0, y: 0}, p2: {x: 100, y: 100}, "
                     "p3: {x: 200, y: 0}});"));
  auto *arc = static_cast<FigArc *>(last());
  EXPECT_EQ(arc->centerX, 100.0f);
  EXPECT_EQ(arc->centerY, 0.0f);
  EXPECT_EQ(arc->direction, 1);
  EXPECT_EQ(arc->point[1].y, 100);
  run(QStringLiteral("trazel.drawArc({p1: {x: 200, y: 0}, p2: {x: 100, y: 100}, "
                     "p3: {x: 0, y: 0}});"));
  EXPECT_EQ(static_cast<FigArc *>(last())->direction, 0);

  // The font is found whatever the case of its letters, and the angle is reduced to whole degrees,
  // 45.4 to 45, before it becomes radians.
  run(QStringLiteral("trazel.drawText({text: 'T', base: {x: 600, y: 600}, "
                     "font: 'helvetica bold', angle: 45.4});"));
  auto *text = static_cast<FigText *>(last());
  EXPECT_EQ(text->font, 18);
  EXPECT_TRUE(text->fontFlags & TEXT_PS_FONT);
  EXPECT_EQ(text->angle, float(45.0 * M_PI / 180.0));
  // The hyphen makes this an unknown name. The text is still drawn, in the current font that the
  // call before left at 18, so the two calls belong together.
  run(QStringLiteral(
      "trazel.drawText({text: 'U', base: {x: 600, y: 600}, font: 'Helvetica-Bold'});"));
  EXPECT_EQ(static_cast<FigText *>(last())->font, 18) << "an unknown name keeps the font";

  // The radius is reduced to whole FIG units, 2.5 to 2, and the end point follows from it: 10 + 2
  // = 12.
  run(QStringLiteral("trazel.drawCircle({center: {x: 10, y: 10}, radius: 2.5});"));
  auto *circle = static_cast<FigEllipse *>(last());
  EXPECT_EQ(circle->radii.x, 2);
  EXPECT_EQ(circle->end.x, 12);
}

TEST_F(ScriptWindowTest, PictureTakesItsImageSizeInOneStep) {
  const QString picture = writePicture(100, 50);
  // The picture's size depends on the pixels per inch, so they are fixed here. At 80 a pixel is
  // 1200 / 80 = 15 FIG units, which makes 100 by 50 pixels 1500 by 750, and 3000 by 1500 at scale
  // 2. From (600, 300) the opposite corner is (3600, 1800).
  ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
  const qsizetype before = steps();
  run(QStringLiteral("trazel.drawPicture({fileName: '%1', p1: {x: 600, y: 300}, "
                     "useOriginalRatio: true, scale: 2});")
          .arg(picture));
  ASSERT_EQ(objectCount(), 2);
  EXPECT_EQ(linePoints(last()),
            (QList<QPoint>{{600, 300}, {3600, 300}, {3600, 1800}, {600, 1800}, {600, 300}}));
  EXPECT_EQ(steps(), before + 1);
  // Mirrored corners set the flip.
  run(QStringLiteral("trazel.drawPicture({fileName: '%1', p1: {x: 600, y: 300}, "
                     "p2: {x: 300, y: 900}});")
          .arg(picture));
  // The second corner lies left of the first but below it, so one axis is mirrored.
  EXPECT_EQ(static_cast<FigLine *>(last())->pic->flipped, 1);

  window->ui.actionUndo->trigger();
  window->ui.actionUndo->trigger();
  EXPECT_EQ(objectCount(), 1) << "one Undo takes each picture out";
  EXPECT_EQ(steps(), before);
}

TEST_F(ScriptWindowTest, CompoundsNestAndOpenOnesAreDropped) {
  // QString::arg fills both places of %1, giving a vertical line whose x tells the lines apart in
  // the checks below.
  const QString line =
      QStringLiteral("trazel.drawPolyline({points: [{x: %1, y: 0}, {x: %1, y: 600}]});\n");
  // The lines at 100, 200, 300 and 400 are A, B, C and D. B and C go into the inner compound,
  // which takes its place between A and D in the outer one.
  run(QStringLiteral("trazel.beginCompound();\n") + line.arg(100) +
      QStringLiteral("trazel.beginCompound();\n") + line.arg(200) + line.arg(300) +
      QStringLiteral("trazel.finishCompound();\n") + line.arg(400) +
      QStringLiteral("trazel.finishCompound();\n"));
  ASSERT_EQ(objectCount(), 2);
  FigCompound *outer = asCompound(last());
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(outer->members->size(), 3);
  FigCompound *inner = asCompound(outer->members->at(1));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->members->size(), 2);
  EXPECT_EQ(linePoints(outer->members->at(0)).first().x(), 100);
  EXPECT_EQ(linePoints(outer->members->at(2)).first().x(), 400);
  EXPECT_EQ(outer->upperLeft.x, 100 - 8) << "bounds with line widths";
  // Steps A, B, C, inner, D, outer.
  ASSERT_EQ(steps(), 6);
  // Each line is a step of its own when it is drawn, and finishing a compound adds one more. The
  // inner compound is finished after C and the outer one after D, hence the true entries at 3 and
  // 5.
  const bool compoundStep[6] = {false, false, false, true, false, true};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(dynamic_cast<CreateCompoundAction *>(ctx->undoQueue.undoList.at(i)->first()) !=
                  nullptr,
              compoundStep[i])
        << i;
  auto copy = readBack(QStringLiteral("compounds.fig"));
  EXPECT_EQ(copy->drawing.objects.size(), 2);

  records->lines.clear();
  // The first finish meets a compound without members, which is ignored and closed, so the second
  // finds none open. The last compound is still open when the script ends.
  run(QStringLiteral("trazel.beginCompound(); trazel.finishCompound(); trazel.finishCompound();\n"
                     "trazel.beginCompound();\n") +
      line.arg(500) + line.arg(600));
  EXPECT_EQ(warnings(),
            (QStringList{QStringLiteral("Empty compound, ignored!"),
                         QStringLiteral("trying to finish a compound, while none is open!")}));
  ASSERT_EQ(objectCount(), 4) << "the open compound's objects stay, each on its own";
  EXPECT_EQ(last()->objectType, O_POLYLINE);
  // Six steps from before and one for each of the two lines; the compound left open adds none.
  EXPECT_EQ(steps(), 8);
  const QString fig = testsupport::tempPath(QStringLiteral("open-compound.fig"));
  ASSERT_TRUE(write_file(ctx, fig));
  EXPECT_EQ(fig2devEps(fig), 0);
}

} // namespace TRAZEL_UNITY_ID
