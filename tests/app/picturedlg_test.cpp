// The picture dialog on a real document window: choosing a file through the
// scripted file question, reading it again after it changed, closing, the
// saved figure, failures and ISO 8859-1 file names.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "ModalDialogs.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "attributes/PictureDlg.h"
#include "fig/f_read.h"
#include "model/w_layers.h"
#include "modes/modeHooks.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// Marker colours: a picture file is filled with one of them, and its pixels are then counted on
// the painted canvas. The match is exact, so neither colour may turn up in the rest of the
// window's drawing; the first test checks this for green before any file is loaded.
const QColor GREEN(0, 200, 100);
const QColor PURPLE(150, 0, 180);

// PNG keeps colours without loss, so the fill is found again unchanged by pixelsOf; a lossy format
// would shift it. The folder has to exist already, since saving an image does not create it, and a
// failed save comes back as false.
bool writePng(const QString &path, int width, int height, const QColor &colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image.save(path, "PNG");
}

// Counts exact matches only, so pixels blended at an edge by scaling are left out. QColor::rgb()
// reports opaque alpha, which means transparency plays no part in the comparison.
int pixelsOf(const QImage &image, const QColor &colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == colour.rgb())
        ++count;
  return count;
}

class PictureDlgTest : public ChildFrameTest {
protected:
  void SetUp() override {
    ChildFrameTest::SetUp();
    frame->resize(600, 500);
    QApplication::processEvents();
    // The counter is static and outlives the fixture, which is built anew for each test, so tests
    // in one process get different folders and cannot pick up each other's pictures.
    folder = testsupport::tempPath(QStringLiteral("pictures-%1").arg(counter++));
    QDir().mkpath(folder);
  }

  // A new picture box as the picture mode leaves it, in the drawing.
  FigLine *addPictureBox() {
    // A closed chain: the fifth point repeats the first, and the third, (3000, 3000), is the
    // corner opposite the start. The box is 2700 units on each side.
    FigLine *box = testsupport::makeLine(
        1, T_PICTURE, {{300, 300}, {300, 3000}, {3000, 3000}, {3000, 300}, {300, 300}});
    box->depth = 50;
    box->pic = new FigPic;
    box->pic->fileName = QStringLiteral("<empty>");
    // The drawing and the caller now share this pointer; a test that deletes the box has to take
    // it out of the list first. The depth registered below must be the one set on the box.
    ctx->drawing.objects.append(box);
    add_depth(ctx, O_POLYLINE, 50);
    frame->redisplayCanvas();
    return box;
  }

  // Runs the dialog as the picture mode will, modal, doing steps on it while
  // it runs; Close ends it.
  void runDialog(FigLine *box, const std::function<void(PictureDlg *)> &steps) {
    // The call returns only after the dialog has closed, so steps may capture the test's locals by
    // reference. It works on the present ctx, so a test that loads another figure has to update
    // that member first.
    EXPECT_TRUE(closeModalAfter<PictureDlg>([&] { modehooks::runPictureDialog(ctx, box); }, steps))
        << "the picture dialog did not run";
  }

  // The button name must be one the dialog really has, as the result of findChild is used
  // directly.
  static void click(PictureDlg *dialog, const char *button) {
    dialog->findChild<QPushButton *>(button)->click();
  }

  QString path(const QString &name) const { return folder + "/" + name; }

  static inline int counter = 0;
  QString folder;
  testsupport::ScriptedHooks scripted;
  ScriptedFileDialogs files;
};

} // namespace

TEST_F(PictureDlgTest, BrowseShowsTheChosenImageMarksModifiedWithoutAStep) {
  FigLine *box = addPictureBox();
  const QString png = path("green.png");
  ASSERT_TRUE(writePng(png, 40, 20, GREEN));
  // The baseline: with no green before, the green counted after browsing can only come from the
  // chosen file.
  ASSERT_EQ(pixelsOf(childframetest::paintedCanvas(frame.get()), GREEN), 0);
  files.answers.push_back(png);

  // Copied out while the dialog is still running, because the pointer handed to the steps is not
  // to be used after it has closed.
  QString shown;
  runDialog(box, [&](PictureDlg *dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Edit picture attributes");
    EXPECT_EQ(dialog->findChild<QLineEdit *>("picFilename")->text(), "<empty>");
    click(dialog, "btBrowse");
    shown = dialog->findChild<QLineEdit *>("picFilename")->text();
  });

  ASSERT_EQ(files.asked.size(), 1);
  EXPECT_EQ(files.asked[0].caption, "Open File");
  EXPECT_EQ(shown, png);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(ctx->drawing.objects.first(), box);
  EXPECT_EQ(testsupport::pointsOf(box),
            (QList<QPoint>{{300, 300}, {300, 3000}, {3000, 3000}, {3000, 300}, {300, 300}}));
  EXPECT_EQ(box->pic->fileName, png);
  ASSERT_NE(box->pic->pixmap, nullptr);
  EXPECT_EQ(box->pic->imageWidth, 40);
  EXPECT_EQ(box->pic->imageHeight, 20);
  EXPECT_GT(pixelsOf(childframetest::paintedCanvas(frame.get()), GREEN), 100);
  EXPECT_EQ(scripted.statusMessages.last(), "OK.");
  // The file is no step, but closing must not lose it silently.
  EXPECT_TRUE(ctx->undoQueue.undoList.isEmpty());
  EXPECT_TRUE(ctx->modified);
  EXPECT_TRUE(frame->isWindowModified());
}

TEST_F(PictureDlgTest, ACancelledBrowseChangesNothing) {
  FigLine *box = addPictureBox();
  // No answer was queued, which the scripted question treats as a cancel. The request is still
  // recorded, so the check below shows that the button did ask.
  runDialog(box, [&](PictureDlg *dialog) { click(dialog, "btBrowse"); });
  EXPECT_EQ(files.asked.size(), 1);
  EXPECT_EQ(box->pic->fileName, "<empty>");
  EXPECT_EQ(box->pic->pixmap, nullptr);
  EXPECT_TRUE(ctx->undoQueue.undoList.isEmpty());
  EXPECT_FALSE(ctx->modified);
}

TEST_F(PictureDlgTest, RereadLoadsTheFileAgainAfterItChanged) {
  FigLine *box = addPictureBox();
  const QString png = path("changing.png");
  ASSERT_TRUE(writePng(png, 40, 20, GREEN));
  files.answers.push_back(png);
  runDialog(box, [&](PictureDlg *dialog) {
    click(dialog, "btBrowse");
    // Same name but another size and colour, so an image kept from the first load would show up as
    // 40 x 20 or as green. A failing ASSERT here leaves only the lambda; the checks after the
    // dialog still run.
    ASSERT_TRUE(writePng(png, 30, 60, PURPLE));
    click(dialog, "btReread");
  });
  EXPECT_EQ(box->pic->fileName, png);
  ASSERT_NE(box->pic->pixmap, nullptr);
  EXPECT_EQ(box->pic->imageWidth, 30);
  EXPECT_EQ(box->pic->imageHeight, 60);
  EXPECT_EQ(pixelsOf(childframetest::paintedCanvas(frame.get()), GREEN), 0);
  EXPECT_GT(pixelsOf(childframetest::paintedCanvas(frame.get()), PURPLE), 100);
  EXPECT_TRUE(ctx->undoQueue.undoList.isEmpty());
  EXPECT_TRUE(ctx->modified);
}

TEST_F(PictureDlgTest, TheSavedFigureNamesThePictureAndReadsBack) {
  FigLine *box = addPictureBox();
  const QString png = path("saved.png");
  ASSERT_TRUE(writePng(png, 40, 20, GREEN));
  files.answers.push_back(png);
  runDialog(box, [&](PictureDlg *dialog) { click(dialog, "btBrowse"); });

  const QString fig = path("with-picture.fig");
  ASSERT_TRUE(frame->saveFile(fig));
  EXPECT_TRUE(testsupport::readFile(fig).contains("\t0 " + png.toUtf8() + "\n"));

  // A separate context, so the picture found below must come from the saved file and not from the
  // document still open in the frame.
  CFigContext reread(nullptr);
  ASSERT_TRUE(load_file(&reread, fig));
  ASSERT_EQ(reread.drawing.objects.size(), 1);
  auto *back = static_cast<FigLine *>(reread.drawing.objects.first());
  ASSERT_EQ(back->subType, T_PICTURE);
  ASSERT_NE(back->pic, nullptr);
  EXPECT_EQ(back->pic->fileName, png);
  ASSERT_NE(back->pic->pixmap, nullptr);
  EXPECT_EQ(back->pic->imageWidth, 40);
}

TEST_F(PictureDlgTest, AFileThatDoesNotLoadIsReportedAndTheBoxStaysUsable) {
  ASSERT_TRUE(testsupport::writeFile(path("broken.png"), "not an image at all\n"));
  ASSERT_TRUE(testsupport::writeFile(path("nosuffix"), "not an image either\n"));
  const struct {
    const char *name;
    const char *report;
  } cases[] = {
      {"missing.png", "could not read image file! \"%1\": no such file"},
      {"broken.png", "could not read image file! \"%1\": unable to read image data"},
      {"nosuffix", "Unknown image format!"},
  };
  const QString good = path("good.png");
  ASSERT_TRUE(writePng(good, 40, 20, GREEN));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FigLine *box = addPictureBox();
    const QString bad = path(c.name);
    // The good file is loaded first so that the failure has something to clear: the null pixmap,
    // zero width and missing green would otherwise hold from the start.
    files.answers.push_back(good);
    runDialog(box, [&](PictureDlg *dialog) {
      // Typed over the chosen file, then reread.
      click(dialog, "btBrowse");
      dialog->findChild<QLineEdit *>("picFilename")->setText(bad);
      click(dialog, "btReread");
      const QString report = QString::fromLatin1(c.report);
      // The third report has no %1, and QString::arg warns when there is no place marker to fill,
      // so the path is inserted only where one exists.
      EXPECT_EQ(scripted.statusMessages.last(),
                report.contains(QLatin1String("%1")) ? report.arg(bad) : report);
      EXPECT_EQ(box->pic->fileName, bad);
      EXPECT_EQ(box->pic->pixmap, nullptr);
      EXPECT_EQ(box->pic->imageWidth, 0);
      EXPECT_EQ(pixelsOf(childframetest::paintedCanvas(frame.get()), GREEN), 0);
      // Still usable: the good file again.
      dialog->findChild<QLineEdit *>("picFilename")->setText(good);
      click(dialog, "btReread");
    });
    EXPECT_EQ(box->pic->fileName, good);
    ASSERT_NE(box->pic->pixmap, nullptr);
    EXPECT_GT(pixelsOf(childframetest::paintedCanvas(frame.get()), GREEN), 100);
    EXPECT_TRUE(ctx->undoQueue.undoList.isEmpty());
    // The next case starts from an empty drawing again.
    ctx->undoQueue.clearUndoList();
    ctx->undoQueue.clearRedoList();
    // Taken out before it is deleted, so the drawing never holds a dangling pointer. Left in, its
    // green image would also spoil the next case's count of zero, as each box lies at the same
    // place.
    ctx->drawing.objects.removeOne(box);
    delete box;
    frame->redisplayCanvas();
  }
}

TEST_F(PictureDlgTest, IsoLatin1FileNamesOfAReadFigureStayIntact) {
  // As other programs write it: the file name in ISO 8859-1 bytes, relative
  // to the figure.
  ASSERT_TRUE(writePng(path("Bild_\u00e4.png"), 40, 20, GREEN));
  ASSERT_TRUE(writePng(path("gr\u00fcn.png"), 30, 60, PURPLE));
  const QString fig = path("latin1-picture.fig");
  // The \xE4 escape ends at the dot, which is no hex digit. A name going on with a letter from a
  // to f or a digit would need the literal split there.
  ASSERT_TRUE(testsupport::writeFile(fig, "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\n"
                                          "Single\n-2\n1200 2\n"
                                          "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                                          "\t0 Bild_\xE4.png\n"
                                          "\t 300 300 300 3000 3000 3000 3000 300 300 300\n"));
  ASSERT_TRUE(frame->loadFile(fig));
  // Fetched again because runDialog and the checks below use this member, and they must see the
  // context that holds the loaded figure.
  ctx = frame->figContext;
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *box = static_cast<FigLine *>(ctx->drawing.objects.first());
  ASSERT_NE(box->pic, nullptr);
  EXPECT_EQ(box->pic->fileName, "Bild_\u00e4.png");
  ASSERT_NE(box->pic->pixmap, nullptr);

  files.answers.push_back(path("gr\u00fcn.png"));
  runDialog(box, [&](PictureDlg *dialog) {
    EXPECT_EQ(dialog->findChild<QLineEdit *>("picFilename")->text(), "Bild_\u00e4.png");
    // The relative name rereads against the figure's folder.
    click(dialog, "btReread");
    // Checked while the dialog is open, since the browse that follows replaces this image with the
    // 30 x 60 one.
    EXPECT_EQ(box->pic->imageWidth, 40);
    click(dialog, "btBrowse");
  });
  ASSERT_EQ(files.asked.size(), 1);
  EXPECT_EQ(files.asked[0].dir, fig);
  EXPECT_EQ(box->pic->fileName, path("gr\u00fcn.png"));
  EXPECT_EQ(box->pic->imageHeight, 60);

  ASSERT_TRUE(frame->save());
  // The ü must be written as the single byte 0xFC; in UTF-8 it would be the two bytes 0xC3 0xBC
  // and this search would fail.
  EXPECT_TRUE(
      testsupport::readFile(fig).contains("\t0 " + path("gr\u00fcn.png").toLatin1() + "\n"));
  CFigContext reread(nullptr);
  ASSERT_TRUE(load_file(&reread, fig));
  ASSERT_EQ(reread.drawing.objects.size(), 1);
  auto *back = static_cast<FigLine *>(reread.drawing.objects.first());
  EXPECT_EQ(back->pic->fileName, path("gr\u00fcn.png"));
  ASSERT_NE(back->pic->pixmap, nullptr);
  // A height of 60 tells the browsed picture from the figure's first one, which is 20 high.
  EXPECT_EQ(back->pic->imageHeight, 60);
}

} // namespace TRAZEL_UNITY_ID
