// Dash styles without a dash length on the real main window: a file whose
// dashed or dotted objects have style value 0 painted on the canvas as
// fig2dev paints them, and a solid object switched to a dash style on its
// attribute page taking the current dash length.

#include "FigureWindowFixture.h"
#include "InkMask.h"
#include "Processes.h"

#include "attributes/AttrsToolbarHandler.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "render/markers.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace TRAZEL_UNITY_ID {

namespace {

const QByteArray HEADER = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n"
                          "1200 2\n";

// Ink runs of the canvas along row y, between x0 and x1.
int inkRuns(const QImage &image, int y, int x0, int x1) {
  int runs = 0;
  bool inside = false;
  for (int x = x0; x <= x1; ++x) {
    const bool ink = testsupport::isInk(image.pixel(x, y));
    if (ink && !inside)
      ++runs;
    inside = ink;
  }
  return runs;
}

class DashStyleWindowTest : public FigureWindowTest {
protected:
  QImage canvas() const {
    return childframetest::paintedCanvas(child).convertToFormat(QImage::Format_ARGB32);
  }
};

} // namespace

// A dashed, dotted or dash-dotted object whose style value is 0 has no dash
// to repeat: fig2dev draws it as a solid line, and so does the canvas,
// where a pattern of empty dashes used to paint nothing at all.
TEST_F(DashStyleWindowTest, DashStyleWithoutALengthPaintsAsFig2devDoes) {
  if (!testsupport::haveTools({"fig2dev"}))
    GTEST_SKIP() << "fig2dev missing";
  const struct {
    const char *name;
    QByteArray object;
    int row; // a canvas row the object crosses from x0 to x1 (-1: none)
  } rows[] = {
      {"dashed line", "2 1 1 2 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 600 600 4200 600\n", 40},
      {"dotted line", "2 1 2 2 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 600 600 4200 600\n", 40},
      {"dash-dot line", "2 1 3 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 600 600 4200 600\n", 40},
      {"dash-double-dot line", "2 1 4 3 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 600 600 4200 600\n",
       40},
      {"dash-triple-dot line", "2 1 5 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 600 600 4200 600\n",
       40},
      {"dashed box",
       "2 2 1 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
       "\t 600 600 4200 600 4200 1800 600 1800 600 600\n",
       40},
      {"dotted circle",
       "1 3 2 2 0 7 50 -1 -1 0.000 1 0.0000 2400 1500 900 900 2400 1500 3300 1500\n", -1},
      {"dashed spline",
       "3 0 1 2 0 7 50 -1 -1 0.000 0 0 0 4\n\t 600 900 1050 600 1500 1200 1950 "
       "900\n\t 0.000 1.000 1.000 0.000\n",
       -1},
      {"dotted arc",
       "5 1 2 1 0 7 50 -1 -1 0.000 0 0 0 0 2400.000 1800.000 1500 1800 2400 900 "
       "3300 1800\n",
       -1},
  };
  int n = 0;
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    const QByteArray figure = HEADER + r.object;
    const QString name = QStringLiteral("dash-zero-%1.fig").arg(n++);
    ASSERT_NO_FATAL_FAILURE(openFigure(name, figure));
    // The objects alone, without the point markers the tool shows.
    erase_pointmarker(ctx);
    const QImage ours = canvas();

    const QString theirsPath = testsupport::tempPath(name + QStringLiteral(".png"));
    QProcess fig2dev;
    fig2dev.setStandardInputFile(QProcess::nullDevice());
    fig2dev.start(QStringLiteral("fig2dev"),
                  {QStringLiteral("-L"), QStringLiteral("png"), path, theirsPath});
    ASSERT_TRUE(fig2dev.waitForFinished(60000));
    ASSERT_EQ(fig2dev.exitCode(), 0);
    const QImage theirs = QImage(theirsPath).convertToFormat(QImage::Format_ARGB32);

    const testsupport::InkMask a(ours), b(theirs);
    ASSERT_FALSE(b.box.isNull()) << "fig2dev paints it";
    ASSERT_FALSE(a.box.isNull()) << "the canvas paints it";
    EXPECT_LE(std::abs(a.box.width() - b.box.width()), 3);
    EXPECT_LE(std::abs(a.box.height() - b.box.height()), 3);
    EXPECT_GE(a.coveredBy(b), 0.9);
    EXPECT_GE(b.coveredBy(a), 0.9);
    if (r.row >= 0) {
      EXPECT_EQ(inkRuns(ours, r.row, 41, 279), 1) << "one unbroken stroke, as fig2dev's";
    }
    window->closeActiveChild();
  }
}

// A solid line keeps style value 0, as most files have it, and the pages
// show 0 while it is current. Choosing a dash style for it on its page gives
// it the dash length a session starts with (4.0, scaled by the line width as
// every style value is), in the same undo step; the canvas then shows
// dashes.
TEST_F(DashStyleWindowTest, DashStyleForASolidLineTakesTheCurrentDashLength) {
  const QByteArray figure = HEADER + "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                     "\t 600 600 4200 600\n"
                                     "2 1 0 3 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                     "\t 600 1800 4200 1800\n"
                                     "2 1 0 1 0 7 50 -1 -1 2.000 0 0 -1 0 0 2\n"
                                     "\t 600 3000 4200 3000\n";
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("solid-lines.fig"), figure));
  const QByteArray original = saved(QStringLiteral("solid-original.fig"));
  auto *lineStyle = window->attrPages[PAGE_POLYLINE]->findChild<QComboBox *>("lineStyle");
  auto *styleVal = window->attrPages[PAGE_POLYLINE]->findChild<QDoubleSpinBox *>("styleVal");
  ASSERT_NE(lineStyle, nullptr);
  ASSERT_NE(styleVal, nullptr);

  const struct {
    const char *name;
    int object;
    QPoint at;
    int canvasRow;
    int style;
    float styleVal; // what the line holds afterwards
  } rows[] = {
      {"width 1, dashed", 0, {2400, 600}, 40, 1, 4.0f},
      {"width 1, dotted", 0, {2400, 600}, 40, 2, 4.0f},
      {"width 3, dashed", 1, {2400, 1800}, 120, 1, 8.0f},
      {"width 3, dash-dot", 1, {2400, 1800}, 120, 3, 8.0f},
      // A solid line that has a length keeps it.
      {"own length, dashed", 2, {2400, 3000}, 200, 1, 2.0f},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    window->deselectAll();
    click(r.at);
    auto *line = static_cast<FigLine *>(ctx->drawing.objects.at(r.object));
    ASSERT_EQ(ctx->curObject, line);
    ASSERT_EQ(window->currentAttrPage(), PAGE_POLYLINE);
    EXPECT_EQ(inkRuns(canvas(), r.canvasRow, 41, 279), 1);
    const qsizetype before = steps();

    lineStyle->setCurrentIndex(r.style);
    EXPECT_EQ(line->lineStyle, r.style);
    EXPECT_FLOAT_EQ(line->styleVal, r.styleVal);
    EXPECT_EQ(steps() - before, 1) << "style and length in one step";
    EXPECT_DOUBLE_EQ(styleVal->value(), double(r.styleVal) * 2 / (line->thickness + 1));
    EXPECT_GT(inkRuns(canvas(), r.canvasRow, 41, 279), 10) << "dashes on the canvas";

    window->ui.actionUndo->trigger();
    EXPECT_EQ(line->lineStyle, 0);
    EXPECT_EQ(saved(QStringLiteral("solid-undone.fig")), original);
  }

  // A length set on the page is the one a solid line takes.
  window->deselectAll();
  click({2400, 600});
  styleVal->setValue(6.0);
  EXPECT_EQ(steps(), 1) << "the length alone";
  lineStyle->setCurrentIndex(1);
  EXPECT_FLOAT_EQ(static_cast<FigLine *>(ctx->drawing.objects.at(0))->styleVal, 6.0f);
}

} // namespace TRAZEL_UNITY_ID
