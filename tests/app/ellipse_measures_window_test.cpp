// The coordinates panel in the main window: all six lines show, and dragging
// a point of an ellipse or circle shows the radii or diameters the release
// would give, frame by frame.

#include "FigureWindowFixture.h"

#include "app/CoordsToolbar.h"
#include "app/ShapesToolbar.h"

#include <QAbstractButton>
#include <QLabel>

namespace TRAZEL_UNITY_ID {

namespace {

// An ellipse by radii about (2400, 2400) with radii 600 and 300, and a
// circle by radius about (6000, 2400) of radius 1200; in inches.
const QByteArray FIGURE = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n"
                          "1200 2\n"
                          "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 2400 2400 600 300 "
                          "2400 2400 3000 2700\n"
                          "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 6000 2400 1200 1200 "
                          "6000 2400 7200 2400\n";

class EllipseMeasuresWindowTest : public FigureWindowTest {};

TEST_F(EllipseMeasuresWindowTest, ThePanelFollowsTheDraggedPoint) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("measures.fig"), FIGURE));
  window->toolPalette->buttonFor(cmd::SelectObjects)->click();
  ASSERT_EQ(cur_command, cmd::SelectObjects);
  struct Case {
    const char *name;
    QPoint grab, to;
    const char *first, *second;
  };
  const Case cases[] = {
      {"ellipse end to radii 1.5 and 1 in", {3000, 2700}, {4200, 3600}, "r1=1.5 in", "r2=1 in"},
      {"circle end to radius 0.5 in", {7200, 2400}, {6600, 2400}, "r=0.5 in", "d=1 in"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The first move after the press grabs the point; the next ones preview.
    press(c.grab);
    drag((c.grab + c.to) / 2);
    drag(c.to);
    EXPECT_EQ(window->coordsPanel->labelText(5), c.first);
    EXPECT_EQ(window->coordsPanel->labelText(6), c.second);
    release(c.to);
    // The moved object stays tagged; the next one's point is free to grab.
    window->deselectAll();
  }
  EXPECT_EQ(steps(), 2);
}

} // namespace

namespace {

class CoordsPanelWindowTest : public FigureWindowTest {};

// Every one of the six lines shows whole: the position in both units and the
// two measures of a circle being drawn.
TEST_F(CoordsPanelWindowTest, AllSixLinesShowWhole) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("panel.fig"), FIGURE));
  QApplication::processEvents();
  window->toolPalette->buttonFor(cmd::CirclyByRadius)->click();
  click({1200, 1200});
  mouse(QEvent::MouseMove, {2400, 1200}, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(window->coordsPanel->labelText(5), QStringLiteral("r=1 in"));
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    auto *label = window->coordsPanel->findChild<QLabel *>(QStringLiteral("coords%1").arg(i));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(label->height(), label->sizeHint().height()) << "squeezed";
    EXPECT_EQ(label->visibleRegion(), QRegion(label->rect())) << "cut off";
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
