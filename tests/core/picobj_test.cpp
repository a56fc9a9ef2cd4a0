#include "fig/f_picobj.h"
#include "fig/f_read.h"

#include "Builders.h"
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// Corner colours of the test image, 3 by 2 pixels so that a turn shows in
// its size as well.
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

struct Corners {
  QColor topLeft, topRight, bottomRight, bottomLeft;
  int width, height;
};

QImage cornerImage() {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::gray);
  image.setPixelColor(0, 0, kRed);
  image.setPixelColor(2, 0, kGreen);
  image.setPixelColor(2, 1, kBlue);
  image.setPixelColor(0, 1, kYellow);
  return image;
}

void expectCorners(const FigPic *pic, const Corners &want) {
  ASSERT_NE(pic->pixmap, nullptr);
  const QImage got = pic->pixmap->toImage();
  ASSERT_EQ(got.width(), want.width);
  ASSERT_EQ(got.height(), want.height);
  EXPECT_EQ(pic->imageWidth, want.width);
  EXPECT_EQ(pic->imageHeight, want.height);
  const int r = got.width() - 1, b = got.height() - 1;
  EXPECT_EQ(got.pixelColor(0, 0), want.topLeft) << "top left";
  EXPECT_EQ(got.pixelColor(r, 0), want.topRight) << "top right";
  EXPECT_EQ(got.pixelColor(r, b), want.bottomRight) << "bottom right";
  EXPECT_EQ(got.pixelColor(0, b), want.bottomLeft) << "bottom left";
}

// An EPS of 20 by 10 points: red left half, blue right half.
const QByteArray kEps = "%!PS-Adobe-3.0 EPSF-3.0\n"
                        "%%BoundingBox: 0 0 20 10\n"
                        "1 0 0 setrgbcolor 0 0 10 10 rectfill\n"
                        "0 0 1 setrgbcolor 10 0 10 10 rectfill\n"
                        "showpage\n"
                        "%%EOF\n";

bool near(const QColor &c, const QColor &want) {
  return std::abs(c.red() - want.red()) < 60 && std::abs(c.green() - want.green()) < 60 &&
         std::abs(c.blue() - want.blue()) < 60;
}

// A picture box whose corners are listed from (x0, y0) over (x1, y0) to the
// opposite corner (x1, y1): the corner order decides the orientation.
std::unique_ptr<FigLine> pictureBox(const QString &file, int x0, int y0, int x1, int y1) {
  std::unique_ptr<FigLine> box(
      testsupport::makeLine(1, 5, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}));
  box->pic = new FigPic;
  box->pic->fileName = file;
  return box;
}

class PictureTest : public logtest::LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    savedEps = epsViewPreferencesData;
    savedPrograms = externalProgramsPreferences;
    externalProgramsPreferences.ghostScriptProgram = QStringLiteral("gs");
    epsViewPreferencesData = EpsViewPreferencesData();
    folder = testsupport::tempPath(QStringLiteral("pictures of ") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ctx.fileName = folder + QStringLiteral("/drawing.fig");
  }
  void TearDown() override {
    epsViewPreferencesData = savedEps;
    externalProgramsPreferences = savedPrograms;
    LoggedTest::TearDown();
  }
  QString writeCorners(const QString &name) {
    const QString path = folder + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(cornerImage().save(path, "PNG"));
    return path;
  }
  QString writeEps(const QString &name, const QByteArray &bytes = kEps) {
    const QString path = folder + "/" + name;
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
  }
  // Folders of picture conversions left in the temporary folder.
  static QStringList conversionFolders() {
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("trazel-picture-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
  }

  EpsViewPreferencesData savedEps;
  ExternalProgramsPreferences savedPrograms;
  QString folder;
  CFigContext ctx;
};

// Status messages that report a picture that could not be read.
qsizetype failureReports(const QStringList &messages) {
  return std::count_if(messages.begin(), messages.end(), [](const QString &m) {
    return m.startsWith(QLatin1String("could not read image file! \""));
  });
}

TEST(PictureType, SuffixTable) {
  const struct {
    const char *name;
    int type;
  } cases[] = {
      {"Photo.JPEG", PIC_JPEG}, {"a/b.jpg", PIC_JPEG},
      {"x.gif", PIC_GIF},       {"x.PNG", PIC_PNG},
      {"x.bmp", PIC_BMP},       {"x.eps", PIC_EPS},
      {"x.Ps", PIC_EPS},        {"x.emf", PIC_EMF},
      {"x.tif", PIC_TIF},       {"scan.tiff", 0},
      {"a.eps.gz", 0},          {"dir.png/file", 0},
      {"png", PIC_PNG},         {"", 0},
      {"<empty>", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(picture_type(c.name), c.type) << c.name;
}

TEST(PicturePath, RelativeNamesFollowTheFiguresFolder) {
  const struct {
    const char *document, *name, *resolved;
  } cases[] = {
      {"/home/u/fig/x.fig", "img/a.png", "/home/u/fig/img/a.png"},
      {"/home/u/fig/x.fig", "/abs/a.png", "/abs/a.png"},
      {"/x.fig", "a.png", "/a.png"},
      {"figs/x.fig", "a.png", "figs/a.png"},
      {"x.fig", "img/a.png", "img/a.png"},
      {"", "a.png", "a.png"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(resolve_picture_path(c.document, c.name), QString(c.resolved)) << c.name;
}

TEST_F(PictureTest, BitmapNamedRelativelyLoadsFromTheFiguresFolder) {
  writeCorners("img/corners.png");
  auto box = pictureBox("img/corners.png", 0, 0, 1200, 600);
  // The current folder is elsewhere: only the figure's folder finds it.
  ASSERT_NE(QDir::currentPath(), folder);
  EXPECT_TRUE(read_picobj(&ctx, box.get(), box->pic));
  EXPECT_EQ(box->pic->type, PIC_PNG);
  expectCorners(box->pic, {kRed, kGreen, kBlue, kYellow, 3, 2});
  EXPECT_EQ(hooks.statusMessages, (QStringList{"Reading picture file...", "OK."}));
}

TEST_F(PictureTest, UnlistedSuffixStillLoadsWithTypeZero) {
  ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("tiff"));
  const QString names[] = {"scan.tiff", "scan.data"};
  for (const QString &name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(cornerImage().save(folder + "/" + name, name.endsWith("tiff") ? "TIFF" : "PNG"));
    auto box = pictureBox(name, 0, 0, 1200, 600);
    EXPECT_TRUE(read_picobj(&ctx, box.get(), box->pic));
    EXPECT_EQ(box->pic->type, 0);
    expectCorners(box->pic, {kRed, kGreen, kBlue, kYellow, 3, 2});
  }
}

TEST_F(PictureTest, InaccessiblePicturesAreReportedOnTheStatusLine) {
  ASSERT_TRUE(testsupport::writeFile(folder + "/broken.png", "not an image"));
  writeEps("off.eps");
  epsViewPreferencesData.generateEpsPreview = false; // for off.eps
  QDir().mkpath(folder + "/folder.png");
  // The message names the file looked for and why it gave no image.
  const struct {
    const char *name;
    int type;
    const char *reason; // null: no file type to read
  } cases[] = {
      {"missing.png", PIC_PNG, "no such file"},
      {"broken.png", PIC_PNG, "unable to read image data"},
      {"folder.png", PIC_PNG, "a folder, not a file"},
      {"off.eps", PIC_EPS, "previews of PostScript pictures are turned off"},
      {"<empty>", 0, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    hooks.statusMessages.clear();
    auto box = pictureBox(c.name, 0, 0, 1200, 600);
    EXPECT_FALSE(read_picobj(&ctx, box.get(), box->pic));
    EXPECT_EQ(box->pic->type, c.type);
    EXPECT_EQ(box->pic->pixmap, nullptr);
    EXPECT_EQ(box->pic->imageWidth, 0);
    const QString message = c.reason
                                ? QStringLiteral("could not read image file! \"%1/%2\": %3")
                                      .arg(folder, QLatin1String(c.name), QLatin1String(c.reason))
                                : QStringLiteral("Unknown image format!");
    EXPECT_EQ(hooks.statusMessages, (QStringList{"Reading picture file...", message}));
  }
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
  EXPECT_TRUE(conversionFolders().isEmpty());
}

TEST_F(PictureTest, ReloadingDropsTheCachedStateAndRecordsTheScreenSize) {
  writeCorners("corners.png");
  auto box = pictureBox("corners.png", 0, 0, 1200, 600);
  ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic));
  ASSERT_TRUE(create_pic_pixmap(&ctx, box.get(), 90, 5, 5, 1));
  ctx.zoom = 2.0f;
  ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic));
  EXPECT_EQ(box->pic->rotation, 0);
  EXPECT_EQ(box->pic->pixmapFlipped, 0);
  EXPECT_EQ(box->pic->displayWidth, 160); // 1 inch at 80 dpi, zoom 2
  EXPECT_EQ(box->pic->displayHeight, 80);
  expectCorners(box->pic, {kRed, kGreen, kBlue, kYellow, 3, 2});

  // A failed reload leaves no stale image behind.
  box->pic->fileName = "gone.png";
  EXPECT_FALSE(read_picobj(&ctx, box.get(), box->pic));
  EXPECT_EQ(box->pic->pixmap, nullptr);
  EXPECT_EQ(box->pic->imageWidth, 0);
}

TEST(PictureOrientation, CornerOrderGivesTheTurn) {
  const struct {
    int x0, y0, x2, y2, rotation;
  } cases[] = {
      {0, 0, 10, 10, 0},   {0, 10, 10, 0, 90}, {10, 10, 0, 0, 180},
      {10, 0, 0, 10, 270}, {0, 0, 0, 0, 0},    {0, 0, 10, 0, 0},
      {0, 0, 0, 10, 0},    {0, 10, 0, 0, 90},  {10, 0, 0, 0, 270},
  };
  for (const auto &c : cases)
    EXPECT_EQ(picture_orientation(c.x0, c.y0, c.x2, c.y2), c.rotation)
        << c.x0 << "," << c.y0 << " to " << c.x2 << "," << c.y2;
}

// The image each corner order and flip must show (flipped: mirrored about the
// main diagonal first, then turned counter-clockwise).
struct OrientationCase {
  int x0, y0, x1, y1; // first corner, opposite corner
  int flipped;
  int rotation;
  Corners corners;
};

const OrientationCase kOrientations[] = {
    {0, 0, 1200, 600, 0, 0, {kRed, kGreen, kBlue, kYellow, 3, 2}},
    {0, 600, 1200, 0, 0, 90, {kGreen, kBlue, kYellow, kRed, 2, 3}},
    {1200, 600, 0, 0, 0, 180, {kBlue, kYellow, kRed, kGreen, 3, 2}},
    {1200, 0, 0, 600, 0, 270, {kYellow, kRed, kGreen, kBlue, 2, 3}},
    {0, 0, 1200, 600, 1, 0, {kRed, kYellow, kBlue, kGreen, 2, 3}},
    {0, 600, 1200, 0, 1, 90, {kYellow, kBlue, kGreen, kRed, 3, 2}},
    {1200, 600, 0, 0, 1, 180, {kBlue, kGreen, kRed, kYellow, 2, 3}},
    {1200, 0, 0, 600, 1, 270, {kGreen, kRed, kYellow, kBlue, 3, 2}},
};

TEST_F(PictureTest, EveryCornerOrderAndFlipFromEveryEarlierState) {
  writeCorners("corners.png");
  for (const OrientationCase &from : kOrientations) {
    for (const OrientationCase &to : kOrientations) {
      SCOPED_TRACE(testing::Message() << "from " << from.rotation << "/" << from.flipped << " to "
                                      << to.rotation << "/" << to.flipped);
      auto box = pictureBox("corners.png", from.x0, from.y0, from.x1, from.y1);
      box->pic->flipped = from.flipped;
      ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic));
      const int rotation = picture_orientation(box.get());
      ASSERT_EQ(rotation, from.rotation);
      ASSERT_TRUE(create_pic_pixmap(&ctx, box.get(), rotation, 7, 8, box->pic->flipped));
      expectCorners(box->pic, from.corners);

      // The user turns or flips the box: the cached image follows.
      auto moved = pictureBox("corners.png", to.x0, to.y0, to.x1, to.y1);
      ASSERT_EQ(picture_orientation(moved.get()), to.rotation);
      ASSERT_TRUE(create_pic_pixmap(&ctx, box.get(), to.rotation, 9, 10, to.flipped));
      expectCorners(box->pic, to.corners);
      EXPECT_EQ(box->pic->rotation, to.rotation);
      EXPECT_EQ(box->pic->pixmapFlipped, to.flipped);
      EXPECT_EQ(box->pic->displayWidth, 9);
      EXPECT_EQ(box->pic->displayHeight, 10);
    }
  }
}

TEST_F(PictureTest, TransformsWithoutAnImageChangeNothing) {
  auto box = pictureBox("none.png", 0, 0, 1200, 600);
  EXPECT_FALSE(create_pic_pixmap(&ctx, box.get(), 90, 1, 1, 1));
  flipx_bitmap(box.get());
  flipy_bitmap(box.get());
  rotate_bitmap(box.get(), 90);
  EXPECT_EQ(box->pic->pixmap, nullptr);
  EXPECT_EQ(box->pic->rotation, 0);
  EXPECT_EQ(box->pic->pixmapFlipped, 0);
}

TEST(PictureBox, DimensionsInFigUnitsAndScreenPixels) {
  CFigContext ctx;
  auto box = pictureBox("a.png", 2400, 1200, 0, 0); // P0 lower right
  int w = -1, h = -1;
  get_box_dimension(&ctx, box.get(), &w, &h);
  EXPECT_EQ(w, 2400);
  EXPECT_EQ(h, 1200);
  get_box_dimension_scale_down(&ctx, box.get(), &w, &h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 80);
  ctx.zoom = 0.5f;
  ctx.pixPerInchY = 96.0f;
  get_box_dimension_scale_down(&ctx, box.get(), &w, &h);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 48);

  FigLine empty;
  get_box_dimension(&ctx, &empty, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(PictureTest, EpsIsRenderedByGhostScript) {
  writeEps("two halves.eps");
  const struct {
    const char *device;
    int resolution, width, height;
  } cases[] = {{"png256", 72, 20, 10}, {"png16m", 144, 40, 20}, {"jpeg", 72, 20, 10}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.device);
    epsViewPreferencesData.epsPreviewFileType = c.device;
    epsViewPreferencesData.epsPreviewResolution = c.resolution;
    hooks.statusMessages.clear();
    auto box = pictureBox("two halves.eps", 0, 0, 1200, 600);
    ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic)) << records->errors.join('\n').toStdString();
    EXPECT_EQ(box->pic->type, PIC_EPS);
    const QImage image = box->pic->pixmap->toImage();
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_TRUE(near(image.pixelColor(c.width / 10, c.height / 2), kRed));
    EXPECT_TRUE(near(image.pixelColor(c.width - 1 - c.width / 10, c.height / 2), kBlue));
    EXPECT_EQ(hooks.statusMessages.last(), QStringLiteral("OK."));
  }
  EXPECT_TRUE(records->errors.isEmpty());
  EXPECT_TRUE(conversionFolders().isEmpty());
}

// The tools that paint figures read no settings, yet show EPS pictures as
// the program does.
TEST_F(PictureTest, FigrenderPaintsAnEpsPicture) {
  writeEps("two halves.eps");
  const QString fig = folder + QStringLiteral("/picture.fig");
  const QString png = folder + QStringLiteral("/picture.png");
  ASSERT_TRUE(testsupport::writeFile(
      fig, "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n1200 2\n"
           "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
           "\t0 two halves.eps\n"
           "\t 0 0 2400 0 2400 1200 0 1200 0 0\n"));
  QProcess render;
  render.setWorkingDirectory(folder);
  render.start(QStringLiteral(TRAZEL_BINARY_DIR "/figrender"), {fig, png});
  render.closeWriteChannel();
  ASSERT_TRUE(render.waitForFinished(120000));
  const QString errors = QString::fromLocal8Bit(render.readAllStandardError());
  ASSERT_EQ(render.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(render.exitCode(), 0) << errors.toStdString();
  EXPECT_FALSE(errors.contains(QStringLiteral("Could not execute"))) << errors.toStdString();
  // 160 by 80 pixels at 80 pixels an inch, two pixels in from the corner.
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(near(image.pixelColor(2 + 40, 2 + 40), kRed)) << errors.toStdString();
  EXPECT_TRUE(near(image.pixelColor(2 + 120, 2 + 40), kBlue)) << errors.toStdString();
}

TEST_F(PictureTest, AwkwardFileNameReachesGhostScriptAsOneArgument) {
  // Blanks, quotes and a leading "-": split up, or taken for an option, the
  // name would leave GhostScript without the file.
  const QString name = QStringLiteral("-we \"ird\" it's.eps");
  writeEps(name);
  auto box = pictureBox(name, 0, 0, 1200, 600);
  ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic)) << records->errors.join('\n').toStdString();
  EXPECT_EQ(box->pic->pixmap->size(), QSize(27, 13)); // 20 x 10 points at 96 dpi

  // A figure without folder leaves the name as it is, "-" in front.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  CFigContext unsaved;
  unsaved.fileName = QStringLiteral("document1.fig");
  auto bare = pictureBox(name, 0, 0, 1200, 600);
  EXPECT_TRUE(read_picobj(&unsaved, bare.get(), bare->pic))
      << records->errors.join('\n').toStdString();
  QDir::setCurrent(previous);

  const QStringList args = eps_conversion_arguments(name, "/t/out%d.png", "png256", 96);
  EXPECT_TRUE(args.contains("-dSAFER"));
  EXPECT_TRUE(args.contains("-sOutputFile=/t/out%%d.png"));
  ASSERT_GE(args.size(), 2);
  EXPECT_EQ(args.at(args.size() - 2), QStringLiteral("-f"));
  EXPECT_EQ(args.last(), QFileInfo(name).absoluteFilePath());
  EXPECT_TRUE(args.last().startsWith('/'));
}

TEST_F(PictureTest, ConversionUsesAFreshPrivateFolderNotAFixedSharedFile) {
  // Someone else's file under the old fixed name must neither be shown nor
  // touched.
  const QString planted = QDir::tempPath() + "/trazeltemppic.png";
  QImage green(20, 10, QImage::Format_RGB32);
  green.fill(kGreen);
  ASSERT_TRUE(green.save(planted, "PNG"));
  const QByteArray plantedBytes = testsupport::readFile(planted);

  writeEps("halves.eps");
  auto box = pictureBox("halves.eps", 0, 0, 1200, 600);
  epsViewPreferencesData.epsPreviewResolution = 72;
  ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic));
  EXPECT_TRUE(near(box->pic->pixmap->toImage().pixelColor(1, 5), kRed));
  EXPECT_EQ(testsupport::readFile(planted), plantedBytes);
  EXPECT_TRUE(conversionFolders().isEmpty());
}

TEST_F(PictureTest, FailedConversionsAreReportedAndLeaveNothingBehind) {
  writeEps("good.eps");
  writeEps("bad.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\nnosuchoperator\n");
  const struct {
    const char *name;
    QString program;
    const char *file;
    const char *logged; // in the error record
    bool box;           // "Could not execute" box
  } cases[] = {
      {"missing gs", testsupport::tempPath("no gs"), "good.eps", "failed with error code 0", true},
      {"gs fails", "gs", "bad.eps", "failed with exit code", false},
      {"no output", "true", "good.eps", "left no output file", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    records->errors.clear();
    hooks.messageTexts.clear();
    hooks.statusMessages.clear();
    externalProgramsPreferences.ghostScriptProgram = c.program;
    auto box = pictureBox(c.file, 0, 0, 1200, 600);
    EXPECT_FALSE(read_picobj(&ctx, box.get(), box->pic));
    EXPECT_EQ(box->pic->pixmap, nullptr);
    EXPECT_EQ(
        hooks.statusMessages.last(),
        QStringLiteral("could not read image file! \"%1/%2\": %3")
            .arg(folder, QLatin1String(c.file), QLatin1String("GhostScript made no image of it")));
    ASSERT_EQ(records->errors.size(), 1);
    EXPECT_TRUE(records->errors.first().contains(c.logged))
        << records->errors.first().toStdString();
    if (c.box) {
      ASSERT_EQ(hooks.messageTexts.size(), 1);
      EXPECT_TRUE(hooks.messageTexts.first().startsWith("Could not execute '"));
    } else {
      EXPECT_TRUE(hooks.messageTexts.isEmpty());
    }
    EXPECT_TRUE(conversionFolders().isEmpty());
  }
  // GhostScript's own complaint reaches the log.
  externalProgramsPreferences.ghostScriptProgram = "gs";
  records->errors.clear();
  EXPECT_FALSE(convertEPSFile(folder + "/bad.eps", folder + "/out.png", "png256", 72));
  ASSERT_EQ(records->errors.size(), 1);
  EXPECT_TRUE(records->errors.first().contains("nosuchoperator"));
}

TEST_F(PictureTest, AnOldOutputFileDoesNotCountAsSuccess) {
  writeEps("good.eps");
  const QString output = folder + "/out.png";
  ASSERT_TRUE(cornerImage().save(output, "PNG"));
  externalProgramsPreferences.ghostScriptProgram = "true"; // exits 0, writes nothing
  EXPECT_FALSE(convertEPSFile(folder + "/good.eps", output, "png256", 72));
  EXPECT_FALSE(QFileInfo::exists(output));
}

// ---- Memory of pictures --------------------------------------------------------------

// A PNG file of one-bit pixels whose header claims width x height; its data
// holds one row, as a broken or hostile file might.
QByteArray pngClaiming(quint32 width, quint32 height) {
  const auto crc = [](const QByteArray &bytes) {
    quint32 c = 0xffffffffu;
    for (const char byte : bytes) {
      c ^= quint8(byte);
      for (int k = 0; k < 8; ++k)
        c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
  };
  const auto be = [](quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
      b[i] = char((v >> (24 - 8 * i)) & 0xff);
    return b;
  };
  const auto chunk = [&](const QByteArray &type, const QByteArray &data) {
    return be(quint32(data.size())) + type + data + be(crc(type + data));
  };
  const QByteArray header = be(width) + be(height) + QByteArray("\x01\x00\x00\x00\x00", 5);
  // A zlib stream of one stored block holding one filter byte.
  const QByteArray data("\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x01\x00\x01", 12);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
         chunk("IEND", QByteArray());
}

// A header of 100000 x 100000 pixels is refused before anything is decoded,
// however small the box: no reduction makes such a file safe to read.
TEST_F(PictureTest, AnImageOfTooManyPixelsIsRefusedUnread) {
  ASSERT_TRUE(testsupport::writeFile(folder + "/claims.png", pngClaiming(100000, 100000)));
  auto box = pictureBox("claims.png", 0, 0, 1200, 1200);
  EXPECT_FALSE(read_picobj(&ctx, box.get(), box->pic));
  EXPECT_EQ(box->pic->pixmap, nullptr);
  EXPECT_EQ(hooks.statusMessages.last(),
            QStringLiteral("could not read image file! \"%1/claims.png\": 100000 x 100000 "
                           "pixels are more than a picture may have")
                .arg(folder));
}

// A copy of a picture box, as copies and undo steps make them, shows the
// same pixels without a second copy of them.
TEST_F(PictureTest, ACopiedPictureSharesItsPixels) {
  writeCorners("corners.png");
  auto box = pictureBox("corners.png", 0, 0, 1200, 600);
  ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic));
  std::unique_ptr<FigLine> copy(static_cast<FigLine *>(box->clone()));
  ASSERT_NE(copy->pic->pixmap, nullptr);
  EXPECT_EQ(copy->pic->pixmap->cacheKey(), box->pic->pixmap->cacheKey());
  // Turning the copy leaves the original as it was.
  ASSERT_TRUE(create_pic_pixmap(&ctx, copy.get(), 90, 10, 20, 0));
  expectCorners(box->pic, {kRed, kGreen, kBlue, kYellow, 3, 2});
  expectCorners(copy->pic, {kGreen, kBlue, kYellow, kRed, 2, 3});
}

// The images turned for boxes are shared among boxes turned alike; once no
// box shows one, the next turn or load lets it go.
TEST_F(PictureTest, ATurnedImageNoBoxShowsIsLetGo) {
  writeCorners("corners.png");
  // The pixels, shared with the turned image as long as that lives.
  QImage kept;
  {
    auto box = pictureBox("corners.png", 0, 0, 1200, 600);
    ASSERT_TRUE(read_picobj(&ctx, box.get(), box->pic));
    ASSERT_TRUE(create_pic_pixmap(&ctx, box.get(), 180, 20, 10, 0));
    kept = box->pic->pixmap->toImage();
    ASSERT_FALSE(kept.isDetached());
  }
  auto other = pictureBox("corners.png", 0, 0, 1200, 600);
  ASSERT_TRUE(read_picobj(&ctx, other.get(), other->pic));
  EXPECT_TRUE(kept.isDetached()) << "a turned image stayed held for a box that is gone";
}

// ---- Pictures shared within a read -------------------------------------------------------

class PictureReadTest : public PictureTest {
protected:
  // A figure of picture boxes in the test's folder, one per name, each box
  // 1200 x 600 with its first point top left.
  QString figureOf(const QStringList &names) {
    QByteArray file = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n"
                      "1200 2\n";
    int x = 0;
    for (const QString &name : names) {
      const QByteArray a = QByteArray::number(x), b = QByteArray::number(x + 1200);
      file += "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n\t0 " + name.toUtf8() + "\n\t " + a +
              " 0 " + b + " 0 " + b + " 600 " + a + " 600 " + a + " 0\n";
      x += 1500;
    }
    const QString path = folder + QStringLiteral("/pictures.fig");
    EXPECT_TRUE(testsupport::writeFile(path, file));
    return path;
  }
  static FigPic *picOf(CFigContext &c, int i) {
    return static_cast<FigLine *>(c.drawing.objects.at(i))->pic;
  }
  // A GhostScript that notes each run in a file before doing the work.
  QString countingGhostScript() {
    const QString script = folder + QStringLiteral("/counting-gs");
    EXPECT_TRUE(testsupport::writeFile(script, "#!/bin/sh\necho run >> '" +
                                                   QFile::encodeName(folder) +
                                                   "/gs-runs'\nexec gs \"$@\"\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
  }
  int ghostScriptRuns() const {
    return int(testsupport::readFile(folder + QStringLiteral("/gs-runs")).count("run"));
  }
};

TEST_F(PictureReadTest, OneFileInManyBoxesIsRenderedOnceAndShared) {
  writeEps("halves.eps");
  // Another name for the same file shares its image as well.
  ASSERT_TRUE(QFile::link(folder + "/halves.eps", folder + "/other name.eps"));
  externalProgramsPreferences.ghostScriptProgram = countingGhostScript();
  epsViewPreferencesData.epsPreviewResolution = 72;
  CFigContext read;
  ASSERT_TRUE(
      load_file(&read, figureOf({"halves.eps", "halves.eps", "other name.eps", "halves.eps"})));
  EXPECT_EQ(ghostScriptRuns(), 1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    FigPic *pic = picOf(read, i);
    ASSERT_NE(pic->pixmap, nullptr);
    EXPECT_EQ(pic->pixmap->cacheKey(), picOf(read, 0)->pixmap->cacheKey());
    EXPECT_EQ(pic->imageWidth, 20);
    EXPECT_EQ(pic->imageHeight, 10);
    EXPECT_EQ(pic->type, PIC_EPS);
  }
  EXPECT_EQ(hooks.statusMessages.count(QStringLiteral("OK.")), 4);
  EXPECT_TRUE(conversionFolders().isEmpty());

  // Turning one box's image leaves the others as they were.
  ASSERT_TRUE(
      create_pic_pixmap(&read, static_cast<FigLine *>(read.drawing.objects.at(1)), 90, 10, 20, 0));
  EXPECT_EQ(picOf(read, 1)->pixmap->size(), QSize(10, 20));
  EXPECT_EQ(picOf(read, 0)->pixmap->size(), QSize(20, 10));
  EXPECT_TRUE(near(picOf(read, 0)->pixmap->toImage().pixelColor(1, 5), kRed));
}

// Boxes that show one image turned alike share one turned image, with the
// pixels each box's own turn gave; a box turned otherwise gets its own.
// What a figure's pictures hold counts an image shared by many boxes once,
// a turned one apart, and a box without an image not at all.
TEST_F(PictureReadTest, AFiguresPictureMemoryCountsEachImageOnce) {
  writeCorners("corners.png");
  QImage wide(40, 10, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ASSERT_TRUE(wide.save(folder + "/wide.png", "PNG"));
  CFigContext read;
  ASSERT_TRUE(load_file(&read, figureOf({"corners.png", "corners.png", "wide.png", "gone.png"})));
  EXPECT_EQ(picture_memory(QSize(3, 2)), 3 * 2 * PICTURE_BYTES_PER_PIXEL);
  EXPECT_EQ(figure_picture_memory(&read),
            picture_memory(QSize(3, 2)) + picture_memory(QSize(40, 10)));
  ASSERT_TRUE(
      create_pic_pixmap(&read, static_cast<FigLine *>(read.drawing.objects.at(1)), 90, 10, 20, 0));
  EXPECT_EQ(figure_picture_memory(&read),
            2 * picture_memory(QSize(3, 2)) + picture_memory(QSize(40, 10)));
  EXPECT_EQ(figure_picture_memory(nullptr), 0);
}

TEST_F(PictureReadTest, BoxesTurnedAlikeShareOneTurnedImage) {
  writeCorners("corners.png");
  CFigContext read;
  ASSERT_TRUE(load_file(&read, figureOf({"corners.png", "corners.png", "corners.png"})));
  for (int i = 0; i < 3; ++i)
    ASSERT_NE(picOf(read, i)->pixmap, nullptr);
  const QImage original = picOf(read, 0)->pixmap->toImage();
  auto turn = [&read](int i, int rotation, int flipped) {
    return create_pic_pixmap(&read, static_cast<FigLine *>(read.drawing.objects.at(i)), rotation,
                             10, 20, flipped);
  };
  ASSERT_TRUE(turn(0, 90, 1));
  ASSERT_TRUE(turn(1, 90, 1));
  ASSERT_TRUE(turn(2, 180, 0));
  EXPECT_EQ(picOf(read, 1)->pixmap->cacheKey(), picOf(read, 0)->pixmap->cacheKey());
  EXPECT_NE(picOf(read, 2)->pixmap->cacheKey(), picOf(read, 0)->pixmap->cacheKey());
  const QImage alike = picOf(read, 1)->pixmap->toImage();
  const QImage other = picOf(read, 2)->pixmap->toImage();
  EXPECT_EQ(alike, original.mirrored(false, true));
  EXPECT_EQ(other, original.mirrored(true, true));
  EXPECT_EQ(picOf(read, 1)->imageWidth, alike.width());
  EXPECT_EQ(picOf(read, 1)->rotation, 90);
  EXPECT_EQ(picOf(read, 1)->pixmapFlipped, 1);
}

TEST_F(PictureReadTest, EachReadLoadsTheFileAsItIsThen) {
  writeEps("halves.eps");
  externalProgramsPreferences.ghostScriptProgram = countingGhostScript();
  epsViewPreferencesData.epsPreviewResolution = 72;
  const QString figure = figureOf({"halves.eps", "halves.eps"});
  CFigContext first;
  ASSERT_TRUE(load_file(&first, figure));
  EXPECT_TRUE(near(picOf(first, 1)->pixmap->toImage().pixelColor(1, 5), kRed));

  // The same name, now green on the left: a new read shows the new file.
  QByteArray green = kEps;
  green.replace("1 0 0 setrgbcolor", "0 1 0 setrgbcolor");
  writeEps("halves.eps", green);
  CFigContext second;
  ASSERT_TRUE(load_file(&second, figure));
  EXPECT_EQ(ghostScriptRuns(), 2);
  EXPECT_TRUE(near(picOf(second, 0)->pixmap->toImage().pixelColor(1, 5), kGreen));
  EXPECT_TRUE(near(picOf(second, 1)->pixmap->toImage().pixelColor(1, 5), kGreen));
  // Outside a read every load renders the file anew.
  auto box = pictureBox("halves.eps", 0, 0, 1200, 600);
  ASSERT_TRUE(read_picobj(&second, box.get(), box->pic));
  ASSERT_TRUE(read_picobj(&second, box.get(), box->pic));
  EXPECT_EQ(ghostScriptRuns(), 4);
}

TEST_F(PictureReadTest, FailingFilesAreReportedForEveryBox) {
  writeCorners("corners.png");
  ASSERT_TRUE(testsupport::writeFile(folder + "/broken.png", "not an image"));
  CFigContext read;
  ASSERT_TRUE(load_file(&read, figureOf({"broken.png", "corners.png", "missing.png", "broken.png",
                                         "corners.png", "missing.png"})));
  EXPECT_EQ(failureReports(hooks.statusMessages), 4);
  EXPECT_EQ(hooks.statusMessages.count(QStringLiteral("OK.")), 2);
  for (int i : {0, 2, 3, 5})
    EXPECT_EQ(picOf(read, i)->pixmap, nullptr) << i;
  expectCorners(picOf(read, 1), {kRed, kGreen, kBlue, kYellow, 3, 2});
  expectCorners(picOf(read, 4), {kRed, kGreen, kBlue, kYellow, 3, 2});
}

TEST_F(PictureReadTest, AFailedNameIsLookedUpOncePerReadAndReportedForEveryBox) {
  // GhostScript runs for a missing file too (the name alone says EPS), and
  // for a file that is there but no PostScript: the runs count the look-ups.
  ASSERT_TRUE(testsupport::writeFile(folder + "/broken.eps", "no PostScript at all\n"));
  externalProgramsPreferences.ghostScriptProgram = countingGhostScript();
  epsViewPreferencesData.epsPreviewResolution = 72;
  const QString figure =
      figureOf({"gone.eps", "broken.eps", "gone.eps", "broken.eps", "gone.eps", "gone.png"});
  CFigContext read;
  ASSERT_TRUE(load_file(&read, figure));
  EXPECT_EQ(ghostScriptRuns(), 2);
  EXPECT_EQ(failureReports(hooks.statusMessages), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(picOf(read, i)->pixmap, nullptr) << i;

  // A new read looks again, and finds a file that has come meanwhile.
  writeEps("gone.eps");
  CFigContext again;
  ASSERT_TRUE(load_file(&again, figure));
  EXPECT_EQ(ghostScriptRuns(), 4);
  for (int i : {0, 2, 4})
    EXPECT_NE(picOf(again, i)->pixmap, nullptr) << i;
}

TEST_F(PictureReadTest, TheEmptyNameIsNeverLookedUp) {
  // Even a file of that very name in the figure's folder is not the picture.
  writeCorners("<empty>");
  writeCorners("corners.png");
  CFigContext read;
  ASSERT_TRUE(load_file(&read, figureOf({"<empty>", "corners.png", "<empty>"})));
  EXPECT_EQ(picOf(read, 0)->pixmap, nullptr);
  EXPECT_EQ(picOf(read, 2)->pixmap, nullptr);
  EXPECT_EQ(picOf(read, 0)->fileName, QStringLiteral("<empty>"));
  EXPECT_EQ(hooks.statusMessages.count(QStringLiteral("Unknown image format!")), 2);
  expectCorners(picOf(read, 1), {kRed, kGreen, kBlue, kYellow, 3, 2});
  // Outside a read as well.
  auto box = pictureBox(QStringLiteral("<empty>"), 0, 0, 1200, 600);
  ctx.fileName = folder + QStringLiteral("/drawing.fig");
  EXPECT_FALSE(read_picobj(&ctx, box.get(), box->pic));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
