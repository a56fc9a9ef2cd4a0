// Figures with pictures opened through File > Open: large pictures are read
// within the memory a figure's pictures may take, and pictures that did not
// load are still told once the figure is open.

#include "MainWindowFixture.h"
#include "ScriptedDialogs.h"

#include "fig/f_picobj.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_msg.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStatusBar>

namespace TRAZEL_UNITY_ID {

namespace {

// A figure of picture boxes in a row, one per name, each `side` FIG units
// square and listed from its top-left corner.
QByteArray pictureFigure(const QList<QByteArray> &names, int side) {
  QByteArray figure = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  // Clear of the page's edges, so that the reader has nothing to ask.
  int x = 600;
  for (const QByteArray &name : names) {
    const QByteArray a = QByteArray::number(x), b = QByteArray::number(x + side), top = "600",
                     bottom = QByteArray::number(600 + side);
    figure += "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n\t0 " + name + "\n\t " + a + " " + top +
              " " + b + " " + top + " " + b + " " + bottom + " " + a + " " + bottom + " " + a +
              " " + top + "\n";
    x += side + 300;
  }
  return figure;
}

// A one-bit scan of `side` pixels square: a frame and a cross of lines one
// pixel wide, which compresses to a few kilobytes. The lines are black on
// white, or on nothing when `clear`.
bool writeScan(const QString &path, int side, bool clear) {
  QImage scan(side, side, QImage::Format_Mono);
  scan.setColorTable({clear ? qRgba(0, 0, 0, 0) : qRgb(255, 255, 255), qRgb(0, 0, 0)});
  scan.fill(0);
  const auto row = [&scan](int y) { std::memset(scan.scanLine(y), 0xff, scan.bytesPerLine()); };
  const auto column = [&scan](int x) {
    for (int y = 0; y < scan.height(); ++y)
      scan.setPixel(x, y, 1);
  };
  for (int at : {0, side / 2, side - 1}) {
    row(at);
    column(at);
  }
  return scan.save(path, "PNG");
}

class PictureOpenTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    dir = testsupport::tempPath(QStringLiteral("picture-open"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
  }
  // Opens the figure through File > Open; its document, or null.
  CFigContext *open(const QString &name, const QByteArray &figure) {
    const QString path = dir + QLatin1Char('/') + name;
    EXPECT_TRUE(testsupport::writeFile(path, figure));
    ScriptedFileDialogs dialogs;
    dialogs.answers.push_back(path);
    ScriptedMessageBoxes boxes;
    window->ui.actionOpen->trigger();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).text.toStdString();
    QTChildFrm *child = active();
    return child && child->currentFile == path ? child->figContext : nullptr;
  }
  static FigPic *picOf(CFigContext *ctx, int i) {
    return static_cast<FigLine *>(ctx->drawing.objects.at(i))->pic;
  }

  QString dir;
};

} // namespace

// Two scans that would take 576 MB each on the screen: each is read reduced
// to four times the pixels its box shows at zoom 1, keeps its own size for
// the picture dialog, and the status line says so after the figure opened.
// A box that shows the whole scan at zoom 1 cannot have it reduced: refused.
TEST_F(PictureOpenTest, LargePicturesAreReadWithinTheFiguresBound) {
  constexpr int SIDE = 12000;
  ASSERT_GT(picture_memory(QSize(SIDE, SIDE)), FIGURE_PICTURE_MEMORY);
  ASSERT_TRUE(writeScan(dir + QStringLiteral("/scan1.png"), SIDE, false));
  ASSERT_TRUE(writeScan(dir + QStringLiteral("/scan2.png"), SIDE, true));
  // Four inches square.
  CFigContext *ctx =
      open(QStringLiteral("scans.fig"), pictureFigure({"scan1.png", "scan2.png"}, 4800));
  ASSERT_NE(ctx, nullptr);
  const int shown = qRound(4 * ctx->pixPerInchX);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const FigPic *pic = picOf(ctx, i);
    ASSERT_NE(pic->pixmap, nullptr);
    EXPECT_GE(pic->pixmap->width(), shown);
    EXPECT_LE(pic->pixmap->width(), REDUCED_PICTURE_DETAIL * shown + 1);
    EXPECT_EQ(pic->pixmap->width(), pic->pixmap->height());
    EXPECT_EQ(pic->imageWidth, SIDE);
    EXPECT_EQ(pic->imageHeight, SIDE);
  }
  // The lines of one pixel are still there, grey, beside the white or the
  // clear background.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QImage scan = picOf(ctx, i)->pixmap->toImage();
    const int middle = scan.width() / 2, quarter = scan.width() / 4;
    EXPECT_EQ(scan.pixelColor(quarter, quarter), i == 0 ? QColor(Qt::white) : QColor(0, 0, 0, 0));
    const QColor line = scan.pixelColor(middle, quarter);
    if (i == 0) {
      EXPECT_EQ(line.alpha(), 255);
      EXPECT_GT(line.red(), 0);
      EXPECT_LT(line.red(), 255);
      EXPECT_EQ(line.green(), line.red());
    } else {
      EXPECT_GT(line.alpha(), 0);
      EXPECT_LT(line.alpha(), 255);
    }
  }
  EXPECT_LE(figure_picture_memory(ctx), FIGURE_PICTURE_MEMORY);
  const QString file = QDir::toNativeSeparators(dir + QStringLiteral("/scan1.png"));
  const QString reduced = QStringLiteral("2 pictures shown reduced, to keep the figure's pictures "
                                         "within 512 MB; the first \"%1\" at %2 x %2 of its "
                                         "12000 x 12000 pixels.")
                              .arg(file)
                              .arg(picOf(ctx, 0)->pixmap->width());
  EXPECT_EQ(message_line, reduced);
  EXPECT_EQ(window->statusBar()->currentMessage(), reduced);

  // 200 inches: 16000 pixels at zoom 1 and 80 pixels per inch.
  ctx = open(QStringLiteral("wall.fig"), pictureFigure({"scan1.png"}, 240000));
  ASSERT_NE(ctx, nullptr);
  ASSERT_GE(qRound(200 * ctx->pixPerInchX), SIDE);
  EXPECT_EQ(picOf(ctx, 0)->pixmap, nullptr);
  EXPECT_EQ(message_line,
            QStringLiteral("1 picture did not load, the first \"%1\": 12000 x 12000 pixels do "
                           "not fit in the 512 MB left for the figure's pictures.")
                .arg(file));
}

// The status line keeps why pictures did not load once the figure is open:
// how many, and the first one's file and reason.
TEST_F(PictureOpenTest, FailedPicturesAreStillToldOnceTheFigureIsOpen) {
  ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/broken.png"), "no image at all"));
  QImage good(4, 4, QImage::Format_RGB32);
  good.fill(Qt::red);
  ASSERT_TRUE(good.save(dir + QStringLiteral("/good.png"), "PNG"));
  CFigContext *ctx = open(QStringLiteral("some.fig"),
                          pictureFigure({"gone.png", "good.png", "broken.png", "<empty>"}, 1200));
  ASSERT_NE(ctx, nullptr);
  EXPECT_NE(picOf(ctx, 1)->pixmap, nullptr);
  const QString text = QStringLiteral("2 pictures did not load, the first \"%1\": no such file.")
                           .arg(QDir::toNativeSeparators(dir + QStringLiteral("/gone.png")));
  EXPECT_EQ(message_line, text);
  EXPECT_EQ(window->statusBar()->currentMessage(), text);
}

} // namespace TRAZEL_UNITY_ID
