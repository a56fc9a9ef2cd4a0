// The paste gesture driven without a window: the pasted copy follows the
// pointer on the back buffer and a press places it as one undo step, which the
// saved FIG text shows.
#include "GestureDriver.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "render/u_bound.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

// Ink inside the pixel rectangle (inclusive).
bool inkIn(const QImage &image, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
        return true;
  return false;
}

class GesturePasteTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A 600 x 300 box centred on (600, 450); 15 FIG units per pixel.
    FigLine *box = testsupport::makeBox(driver.ctx().getNextId(), 300, 300, 900, 600);
    box->thickness = 1;
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), box);
    QList<FigObject *> tagged{box};
    setClipboard(cloneObjectsAndMaintainLinks(&driver.ctx(), &tagged));
    driver.selectCommand(cmd::SelectObjects);
  }
  void TearDown() override { setClipboard(nullptr); }

  GestureDriver driver;
};

TEST_F(GesturePasteTest, PreviewFollowsThePointerAndAPressPlacesIt) {
  driver.paste(600, 450);
  ASSERT_EQ(cur_command, cmd::ClipPaste);
  driver.feed({{Kind::Move, 1500, 1500}, {Kind::Move, 3000, 3000}});
  // The last frame shows the copy centred on the pointer (pixel 200, 200):
  // its left edge at pixel 180, its top edge at 190.
  const QImage &frame = driver.image();
  EXPECT_TRUE(inkIn(frame, 178, 195, 182, 205)) << "left edge of the preview";
  EXPECT_TRUE(inkIn(frame, 185, 188, 215, 192)) << "top edge of the preview";
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0) << "following records nothing";

  driver.feed({{Kind::Move, 4500, 1500}, {Kind::Press, 4500, 1500}});
  EXPECT_EQ(cur_command, cmd::SelectObjects) << "the command before the paste returns";
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 1) << "one step for the paste";
  ASSERT_EQ(driver.objects().size(), 2);
  FigObject *placed = driver.objects().at(1);
  EXPECT_TRUE(placed->tagged);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  placed->getBounds(&driver.ctx(), &x0, &y0, &x1, &y1, false, false);
  EXPECT_EQ(QRect(QPoint(x0, y0), QPoint(x1, y1)), QRect(QPoint(4200, 1350), QPoint(4800, 1650)));

  const QString text = driver.figText();
  EXPECT_TRUE(text.contains(QStringLiteral("\t 300 300 900 300 900 600 300 600 300 300\n")))
      << text.toStdString();
  EXPECT_TRUE(
      text.contains(QStringLiteral("\t 4200 1350 4800 1350 4800 1650 4200 1650 4200 1350\n")))
      << text.toStdString();
}

TEST_F(GesturePasteTest, ARightPressCancelsWithoutATrace) {
  driver.paste(600, 450);
  driver.feed(
      {{Kind::Move, 3000, 3000, Qt::NoButton, true}, {Kind::Press, 3000, 3000, Qt::RightButton}});
  EXPECT_EQ(cur_command, cmd::SelectObjects);
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
  EXPECT_EQ(driver.objects().size(), 1);
  EXPECT_FALSE(inkIn(driver.image(), 170, 180, 230, 220)) << "no preview left on the canvas";
  EXPECT_FALSE(driver.figText().contains(QStringLiteral(" 2700 ")));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
