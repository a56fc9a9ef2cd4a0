// The picture dialog on the real main window, opened by the picture page's
// "Edit..." on a figure read from disk: the size buttons, each one undo step
// in drawing and saved file; a new file without a step but marked modified;
// a file that does not load; and the ratio buttons without an image.

#include "FigureWindowFixture.h"
#include "ModalDialogs.h"
#include "ScriptedDialogs.h"

#include "app/ShapesToolbar.h"
#include "attributes/PictureDlg.h"
#include "model/editorState.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// A figure holding one picture box from `first` to the opposite corner
// `third`, chained as the picture mode chains it, showing `file` (relative
// to the figure). The comment is ISO 8859-1, as other programs write it.
QByteArray pictureFigure(QPoint first, QPoint third, const QByteArray &file) {
  const auto n = [](int v) { return QByteArray::number(v); };
  const QByteArray fx = n(first.x()), fy = n(first.y()), x = n(third.x()), y = n(third.y());
  return "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
         "# Bild \xfc"
         "ber dem Text\n"
         "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t0 " +
         file + "\n\t " + fx + " " + fy + " " + fx + " " + y + " " + x + " " + y + " " + x + " " +
         fy + " " + fx + " " + fy + "\n";
}

bool writePng(const QString &name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(0, 160, 80));
  return image.save(testsupport::tempPath(name), "PNG");
}

class PictureDialogTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(writePng(QStringLiteral("square.png"), 100, 100));
  }

  FigLine *picture() const { return static_cast<FigLine *>(ctx->drawing.objects.first()); }
  // The first and third points: the corner that stays and the one that moves.
  QPair<QPoint, QPoint> corners() const {
    const QList<QPoint> points = linePoints(picture());
    return {points.at(0), points.at(2)};
  }
  static void press(PictureDlg *dialog, const char *button) {
    auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }

  // Runs `open`, which opens the picture dialog; `steps` drive it and Close
  // ends it.
  void run(const std::function<void()> &open, const std::function<void(PictureDlg *)> &steps) {
    EXPECT_TRUE(closeModalAfter<PictureDlg>(open, steps)) << "the picture dialog did not run";
  }
  // Makes the picture current with the select tool and opens the dialog
  // through the picture page's "Edit...".
  void edit(const std::function<void(PictureDlg *)> &steps) {
    // On the edge at the first corner, a little towards the third.
    const QPair<QPoint, QPoint> c = corners();
    click(c.first + QPoint(c.second.x() > c.first.x() ? 150 : -150, 0));
    ASSERT_EQ(ctx->curObject, picture());
    auto *button = window->attrPages[PAGE_PICTURE]->findChild<QPushButton *>("editPicture");
    ASSERT_NE(button, nullptr);
    run([button] { button->click(); }, steps);
  }
};

} // namespace

// Each size button gives the box its new size in one step with the first
// corner fixed; one Edit > Undo takes it back in drawing and saved file.
TEST_F(PictureDialogTest, SizeButtonsMakeOneStepEach) {
  const struct Row {
    const char *button;
    double percent;
    QPoint first, third; // the box before
    QPoint moved;        // the third point after
  } rows[] = {
      {"btShrink", 100, {1200, 1200}, {3600, 2400}, {2400, 2400}},
      {"btExpand", 100, {1200, 1200}, {3600, 2400}, {3600, 3600}},
      {"btOriginal", 100, {1200, 1200}, {3600, 2400}, {2700, 2700}},
      {"btScale", 150, {1200, 1200}, {2200, 1533}, {2700, 1700}},
      {"btScale", 100, {1200, 1200}, {3600, 2400}, {3600, 2400}},
      {"btScale", 50, {3600, 2400}, {1200, 1200}, {2400, 1800}},
      // Drawn from the lower right: the box grows to the left and upwards.
      {"btExpand", 100, {3600, 2400}, {1200, 1200}, {1200, 0}},
  };
  int made = 0;
  for (const Row &row : rows) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.button).arg(row.percent).toStdString());
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("sized-%1.fig").arg(++made),
                                       pictureFigure(row.first, row.third, "square.png")));
    ASSERT_EQ(picture()->pic->imageWidth, 100);
    const QByteArray before = saved(QStringLiteral("sized-before.fig"));
    edit([&](PictureDlg *dialog) {
      dialog->findChild<QDoubleSpinBox *>("scalePercent")->setValue(row.percent);
      press(dialog, row.button);
    });
    EXPECT_EQ(corners().first, row.first);
    EXPECT_EQ(corners().second, row.moved);
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(child->isWindowModified());
    const QByteArray after = saved(QStringLiteral("sized-after.fig"));
    EXPECT_TRUE(after.contains(QByteArray::number(row.moved.x()) + " " +
                               QByteArray::number(row.moved.y())));
    window->ui.actionUndo->trigger();
    EXPECT_EQ(corners().second, row.third);
    EXPECT_EQ(saved(QStringLiteral("sized-undone.fig")), before);
  }
}

// Two presses of "Scale to %" with 50 leave a quarter; the percentage field
// runs from 0 to 100000 with two decimals and starts at 100.
TEST_F(PictureDialogTest, ScaleAppliesToThePresentBox) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("twice.fig"),
                                     pictureFigure({600, 600}, {3000, 1800}, "square.png")));
  edit([&](PictureDlg *dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Edit picture attributes");
    auto *percent = dialog->findChild<QDoubleSpinBox *>("scalePercent");
    EXPECT_EQ(percent->value(), 100);
    EXPECT_EQ(percent->minimum(), 0);
    EXPECT_EQ(percent->maximum(), 100000);
    EXPECT_EQ(percent->decimals(), 2);
    percent->setValue(50);
    press(dialog, "btScale");
    press(dialog, "btScale");
  });
  EXPECT_EQ(corners().second, QPoint(1200, 900));
  EXPECT_EQ(steps(), 2);
}

// A size past the coordinates a figure keeps is refused: nothing changes.
TEST_F(PictureDialogTest, AScaleBeyondTheFigureRangeChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("huge.fig"),
                                     pictureFigure({600, 600}, {2400600, 1800}, "square.png")));
  edit([&](PictureDlg *dialog) {
    dialog->findChild<QDoubleSpinBox *>("scalePercent")->setValue(100000);
    press(dialog, "btScale");
  });
  EXPECT_EQ(corners().second, QPoint(2400600, 1800));
  EXPECT_EQ(steps(), 0);
}

// Browse and Reread give the picture its file without a step but mark the
// document modified; a file that does not load keeps its name, reports on
// the status line, and the three ratio buttons then do nothing.
TEST_F(PictureDialogTest, FilesMarkModifiedAndAMissingOneDisablesTheRatioButtons) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("files.fig"),
                                     pictureFigure({1200, 1200}, {3600, 2400}, "square.png")));
  ASSERT_TRUE(writePng(QStringLiteral("wide.png"), 200, 50));
  ScriptedFileDialogs files;
  files.answers.push_back(testsupport::tempPath(QStringLiteral("wide.png")));
  edit([&](PictureDlg *dialog) { press(dialog, "btBrowse"); });
  ASSERT_EQ(files.asked.size(), 1);
  EXPECT_EQ(files.asked[0].caption, "Open File");
  EXPECT_EQ(files.asked[0].dir, path);
  EXPECT_EQ(picture()->pic->imageWidth, 200);
  EXPECT_EQ(steps(), 0);
  EXPECT_TRUE(ctx->modified);
  EXPECT_TRUE(child->isWindowModified());
  EXPECT_TRUE(saved(QStringLiteral("browsed.fig"))
                  .contains("\t0 " + testsupport::tempPath(QStringLiteral("wide.png")).toUtf8()));

  ctx->resetModifiedflag();
  edit([&](PictureDlg *dialog) {
    dialog->findChild<QLineEdit *>("picFilename")->setText("missing.png");
    press(dialog, "btReread");
    // The file looked for, beside the figure, and why it gave no image.
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("could not read image file! \"%1\": no such file")
                  .arg(testsupport::tempPath(QStringLiteral("missing.png"))));
    for (const char *button : {"btShrink", "btExpand", "btOriginal"})
      press(dialog, button);
  });
  EXPECT_EQ(picture()->pic->fileName, "missing.png");
  EXPECT_EQ(picture()->pic->pixmap, nullptr);
  EXPECT_EQ(corners().second, QPoint(3600, 2400));
  EXPECT_EQ(steps(), 0);
  EXPECT_TRUE(child->isWindowModified());
  EXPECT_TRUE(saved(QStringLiteral("missing.fig")).contains("\t0 missing.png\n"));
}

// Right after the picture mode drew a box, its image sizes are the box's
// screen size and no image is loaded: the ratio buttons leave the box.
TEST_F(PictureDialogTest, RatioButtonsDoNothingOnANewBoxWithoutImage) {
  ASSERT_NO_FATAL_FAILURE(
      openFigure(QStringLiteral("empty.fig"), pictureFigure({300, 300}, {900, 900}, "square.png")));
  window->toolPalette->buttonFor(cmd::PicObj)->click();
  QApplication::processEvents();
  const qsizetype before = steps();
  click(QPoint(1500, 1500));
  run([this] { click(QPoint(3000, 2250)); },
      [&](PictureDlg *dialog) {
        for (const char *button : {"btShrink", "btExpand", "btOriginal"})
          press(dialog, button);
      });
  ASSERT_EQ(ctx->drawing.objects.size(), 2);
  auto *box = static_cast<FigLine *>(ctx->drawing.objects.last());
  EXPECT_EQ(linePoints(box),
            (QList<QPoint>{{1500, 1500}, {1500, 2250}, {3000, 2250}, {3000, 1500}, {1500, 1500}}));
  EXPECT_EQ(steps(), before + 1) << "the new box alone";
}

// A picture of 36 megapixels (more than the image readers take by default)
// loads, and "Use original size" gives its size at 80 pixels per inch.
TEST_F(PictureDialogTest, ALargePictureLoads) {
  ASSERT_TRUE(writePng(QStringLiteral("large.png"), 6000, 6000));
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("large.fig"),
                                     pictureFigure({600, 600}, {3000, 1800}, "square.png")));
  edit([&](PictureDlg *dialog) {
    dialog->findChild<QLineEdit *>("picFilename")->setText("large.png");
    press(dialog, "btReread");
    press(dialog, "btOriginal");
  });
  ASSERT_NE(picture()->pic->pixmap, nullptr);
  EXPECT_EQ(picture()->pic->imageWidth, 6000);
  EXPECT_EQ(window->statusBar()->currentMessage(), "OK.");
  EXPECT_EQ(corners().second, QPoint(600 + 90000, 600 + 90000));
}

} // namespace TRAZEL_UNITY_ID
