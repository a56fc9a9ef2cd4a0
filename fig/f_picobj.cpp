#include "fig/f_picobj.h"

#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "fig/globals.h"
#include "fig/regularFile.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"
#include "model/u_msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTransform>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

int picture_type(const QString &fileName) {
  const QString suffix = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
  struct Entry {
    const char *suffix;
    int type;
  };
  static const Entry table[] = {
      {"jpg", PIC_JPEG}, {"jpeg", PIC_JPEG}, {"gif", PIC_GIF}, {"png", PIC_PNG}, {"bmp", PIC_BMP},
      {"eps", PIC_EPS},  {"ps", PIC_EPS},    {"emf", PIC_EMF}, {"tif", PIC_TIF},
  };
  for (const Entry &e : table)
    if (suffix == QLatin1String(e.suffix))
      return e.type;
  return PIC_UNKNOWN;
}

QString resolve_picture_path(const QString &documentFile, const QString &fileName) {
  const int slash = documentFile.lastIndexOf(QLatin1Char('/'));
  if (slash < 0 || QDir::isAbsolutePath(fileName))
    return fileName;
  return documentFile.left(slash + 1) + fileName;
}

namespace {

// Why a picture did not load.
enum class PictureFailure {
  None,
  Unreadable, // missing, not an image, or no preview
  NotRegular, // a folder, a named pipe, a device: never opened
};

PictureFailure loadPictureOf(CFigContext *ctx, FigPic *pic, QString *file, QString *failure);

} // namespace

bool read_picobj(CFigContext *ctx, FigLine *box, FigPic *pic) {
  if (!pic)
    return false;
  delete pic->pixmap;
  pic->pixmap = nullptr;
  pic->type = PIC_UNKNOWN;
  pic->imageWidth = pic->imageHeight = 0;
  pic->rotation = 0;
  pic->displayWidth = pic->displayHeight = 0;
  pic->pixmapFlipped = 0;
  get_box_dimension_scale_down(ctx, box, &pic->displayWidth, &pic->displayHeight);

  put_msg("Reading picture file...");
  QString file;
  QString why;
  const PictureFailure failure = loadPictureOf(ctx, pic, &file, &why);
  if (failure == PictureFailure::None)
    put_msg("OK.");
  else if (failure == PictureFailure::NotRegular)
    // Kept past the end of a figure's read: the box shows only its name.
    noteAfterRead(QStringLiteral("Picture file \"%1\" is not a regular file.").arg(file));
  else if (pic->type != PIC_UNKNOWN)
    put_msg("could not read image file! %s", why.toUtf8().constData());
  else
    put_msg("Unknown image format!");
  return failure == PictureFailure::None;
}

// Renders an EPS or PostScript file into a private temporary folder and reads
// the image back; the folder goes away with everything in it on return.
static QPixmap renderPostScript(const QString &file) {
  QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/trazel-picture-XXXXXX"));
  if (!folder.isValid()) {
    const QString report =
        QStringLiteral("No temporary folder for the picture preview: %1").arg(folder.errorString());
    writeLog(report, false);
    QLOG_ERROR().noquote() << report;
    return QPixmap();
  }
  const QString &device = epsViewPreferencesData.epsPreviewFileType;
  const QString image =
      folder.filePath(device == QLatin1String("jpeg") ? QStringLiteral("trazeltemppic.jpg")
                                                      : QStringLiteral("trazeltemppic.png"));
  if (!convertEPSFile(file, image, device, epsViewPreferencesData.epsPreviewResolution))
    return QPixmap();
  return QPixmap(image);
}

size_t qHash(const PictureFileKey &key, size_t seed) {
  return qHashMulti(seed, key.device, key.inode, key.size, key.modifiedSeconds,
                    key.modifiedNanoseconds, key.type);
}

ReadPictureCache::ReadPictureCache() : previous_(readPictures) {
  readPictures = &cache_;
}

ReadPictureCache::~ReadPictureCache() {
  readPictures = previous_;
}

// The key of a file that exists, from one stat: identity, size and time
// tell a file changed meanwhile from the one loaded before.
static bool pictureFileKey(const QString &file, int type, PictureFileKey *key) {
  struct stat st;
  if (::stat(QFile::encodeName(file).constData(), &st) != 0)
    return false;
  key->device = static_cast<quint64>(st.st_dev);
  key->inode = static_cast<quint64>(st.st_ino);
  key->size = static_cast<qint64>(st.st_size);
  key->modifiedSeconds = static_cast<qint64>(st.st_mtim.tv_sec);
  key->modifiedNanoseconds = static_cast<qint64>(st.st_mtim.tv_nsec);
  key->type = type;
  return true;
}

// Qt's image readers refuse images over 128 MB, less than one photograph of
// 50 megapixels takes. A bound stays, so that a broken or hostile file
// cannot claim all memory, but at a size real pictures do not reach
// (16384 x 16384 pixels).
constexpr int PICTURE_ALLOCATION_LIMIT_MB = 1024;

// Why a file gave no image, found after the attempt so that the attempt
// itself stays as it is (GhostScript tries a missing name too).
static QString failureOf(const QString &file, const QString &readerError) {
  const QFileInfo info(file);
  if (!info.exists())
    return QStringLiteral("no such file");
  if (info.isDir())
    return QStringLiteral("a folder, not a file");
  if (!info.isReadable())
    return QStringLiteral("no permission to read it");
  return readerError;
}

// A bitmap read from a file opened here, so that no pipe or device is ever
// opened by the image readers. A name that leads to nothing is tried with the
// suffix of each image format, as the image readers do.
static LoadedPicture loadBitmap(const QString &file) {
  LoadedPicture loaded;
  QString found = file;
  if (fileKind(file) == FileKind::Missing) {
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats) {
      const QString named = file + QLatin1Char('.') + QString::fromLatin1(format);
      if (fileKind(named) != FileKind::Missing) {
        found = named;
        break;
      }
    }
  }
  int error = 0;
  const int fd = openRegularFile(found, &error);
  if (fd < 0) {
    loaded.failure = failureOf(found, QString::fromLocal8Bit(::strerror(error > 0 ? error : EIO)));
    return loaded;
  }
  QFile device;
  if (!device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    loaded.failure = failureOf(found, device.errorString());
    return loaded;
  }
  // The suffix is a hint only: the content decides when it does not fit.
  QImageReader reader(&device, QFileInfo(found).suffix().toLower().toLatin1());
  const QImage image = reader.read();
  if (image.isNull())
    loaded.failure = failureOf(found, reader.errorString().toLower());
  else
    loaded.image = QPixmap::fromImage(image);
  return loaded;
}

static LoadedPicture loadPicture(const QString &file, int type) {
  if (QImageReader::allocationLimit() < PICTURE_ALLOCATION_LIMIT_MB)
    QImageReader::setAllocationLimit(PICTURE_ALLOCATION_LIMIT_MB);
  if (type != PIC_EPS)
    return loadBitmap(file);
  LoadedPicture loaded;
  loaded.image = renderPostScript(file);
  if (loaded.image.isNull())
    loaded.failure = failureOf(file, QStringLiteral("GhostScript made no image of it"));
  return loaded;
}

// The image of a file, through the cache of the read in progress when there
// is one; a null image when it does not load.
static LoadedPicture cachedPicture(const QString &file, int type) {
  if (!readPictures)
    return loadPicture(file, type);
  PictureFileKey key;
  if (pictureFileKey(file, type, &key)) {
    auto it = readPictures->files.constFind(key);
    if (it == readPictures->files.cend())
      it = readPictures->files.insert(key, loadPicture(file, type));
    return it.value();
  }
  const QPair<QString, int> name(file, type);
  auto it = readPictures->names.constFind(name);
  if (it == readPictures->names.cend())
    it = readPictures->names.insert(name, loadPicture(file, type));
  return it.value();
}

namespace {

PictureFailure loadPictureOf(CFigContext *ctx, FigPic *pic, QString *file, QString *failure) {
  pic->type = picture_type(pic->fileName);
  if (pic->fileName.isEmpty() || pic->fileName == EMPTY_PIC)
    return PictureFailure::Unreadable;
  *file = resolve_picture_path(ctx ? ctx->fileName : QString(), pic->fileName);
  const auto fail = [&](PictureFailure kind, const QString &why) {
    *failure = QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(*file), why);
    return kind;
  };
  if (pic->type == PIC_EPS && !epsViewPreferencesData.generateEpsPreview)
    return fail(PictureFailure::Unreadable,
                QStringLiteral("previews of PostScript pictures are turned off"));
  // A pipe would hold the window until something writes into it (GhostScript
  // for half a minute), a device such as /dev/zero would never end.
  if (fileKind(*file) == FileKind::Other) {
    if (QFileInfo(*file).isDir())
      return fail(PictureFailure::Unreadable, QStringLiteral("a folder, not a file"));
    return fail(PictureFailure::NotRegular, QStringLiteral("not a regular file"));
  }
  const LoadedPicture loaded = cachedPicture(*file, pic->type);
  if (loaded.image.isNull())
    return fail(PictureFailure::Unreadable, loaded.failure);
  const QPixmap &image = loaded.image;
  delete pic->pixmap;
  pic->pixmap = new QPixmap(image);
  pic->imageWidth = image.width();
  pic->imageHeight = image.height();
  return PictureFailure::None;
}

} // namespace

bool readpic_by_datatype(CFigContext *ctx, FigPic *pic, QString *failure) {
  QString file;
  QString why;
  const bool loaded = loadPictureOf(ctx, pic, &file, &why) == PictureFailure::None;
  if (failure)
    *failure = why;
  return loaded;
}

QStringList eps_conversion_arguments(const QString &input, const QString &output,
                                     const QString &device, int resolution) {
  // GhostScript reads "%" in the output name as a page-number pattern.
  QString outputName = output;
  outputName.replace(QLatin1String("%"), QLatin1String("%%"));
  return {QStringLiteral("-q"),
          QStringLiteral("-dSAFER"),
          QStringLiteral("-dBATCH"),
          QStringLiteral("-dNOPAUSE"),
          QStringLiteral("-sDEVICE=") + device,
          QStringLiteral("-r%1").arg(resolution),
          QStringLiteral("-dEPSCrop"),
          QStringLiteral("-sOutputFile=") + outputName,
          QStringLiteral("-f"),
          QFileInfo(input).absoluteFilePath()};
}

static void logFailure(const QString &text) {
  writeLog(text, false);
  QLOG_ERROR().noquote() << text;
}

bool convertEPSFile(const QString &input, const QString &output, const QString &device,
                    int resolution) {
  const QString program = externalProgramsPreferences.ghostScriptProgram;
  const QStringList arguments = eps_conversion_arguments(input, output, device, resolution);
  // Only an image this run leaves behind counts.
  QFile::remove(output);
  const ProgramOutcome outcome = runProgram(program, arguments);
  if (!outcome.succeeded()) {
    logFailure(programFailureReport(program, arguments, outcome));
    if (!outcome.started || !outcome.finished)
      hooks::messageBox(hooks::MessageKind::Warning, QString(),
                        QStringLiteral("Could not execute '") +
                            commandDisplayText(program, arguments) + QStringLiteral("'"),
                        hooks::Ok, hooks::Ok);
    return false;
  }
  if (!QFileInfo::exists(output)) {
    logFailure(
        QStringLiteral("%1 left no output file\n%2")
            .arg(commandDisplayText(program, arguments), QString::fromUtf8(outcome.standardError)));
    return false;
  }
  return true;
}

int picture_orientation(int x0, int y0, int x2, int y2) {
  if (x2 >= x0)
    return y2 >= y0 ? 0 : 90;
  return y2 >= y0 ? 270 : 180;
}

static FigPoint *thirdPoint(const FigLine *box) {
  FigPoint *p = box ? box->points : nullptr;
  for (int i = 0; i < 2 && p; ++i)
    p = p->next;
  return p;
}

int picture_orientation(const FigLine *box) {
  const FigPoint *p2 = thirdPoint(box);
  if (!p2)
    return 0;
  return picture_orientation(box->points->x, box->points->y, p2->x, p2->y);
}

static QPixmap *cachedImage(FigLine *box) {
  if (!box || !box->pic || !box->pic->pixmap || box->pic->pixmap->isNull())
    return nullptr;
  return box->pic->pixmap;
}

static void replaceImage(FigLine *box, const QImage &image) {
  FigPic *pic = box->pic;
  *pic->pixmap = QPixmap::fromImage(image);
  pic->imageWidth = image.width();
  pic->imageHeight = image.height();
}

void flipx_bitmap(FigLine *box) {
  if (QPixmap *p = cachedImage(box))
    replaceImage(box, p->toImage().mirrored(true, false));
}

void flipy_bitmap(FigLine *box) {
  if (QPixmap *p = cachedImage(box))
    replaceImage(box, p->toImage().mirrored(false, true));
}

void rotate_bitmap(FigLine *box, int angle) {
  if (QPixmap *p = cachedImage(box))
    // QTransform turns clockwise on screen for a positive angle; whole
    // quarter turns move pixels exactly.
    replaceImage(box, p->toImage().transformed(QTransform().rotate(-angle)));
}

static int normalizedAngle(int degrees) {
  return ((degrees % 360) + 360) % 360;
}

// A turn of one image from one orientation to another.
struct PictureTurn {
  qint64 image;
  int fromRotation, fromFlipped, rotation, flipped;
  bool operator==(const PictureTurn &o) const {
    return image == o.image && fromRotation == o.fromRotation && fromFlipped == o.fromFlipped &&
           rotation == o.rotation && flipped == o.flipped;
  }
};

static size_t qHash(const PictureTurn &t, size_t seed = 0) {
  return qHashMulti(seed, t.image, t.fromRotation, t.fromFlipped, t.rotation, t.flipped);
}

// Turned images, shared by every box that shows one image turned alike: a
// figure with one picture in thousands of boxes turned each box's copy on
// its first paint, and kept as many copies. Kept by the image's identity,
// which a changed image does not share.
static QHash<PictureTurn, QPixmap> &turnedPictures() {
  // Never destroyed: pixmaps must not outlive the application, and the
  // program ends without emptying it.
  static auto *turned = new QHash<PictureTurn, QPixmap>;
  return *turned;
}

bool create_pic_pixmap(CFigContext *, FigLine *box, int rotation, int displayWidth,
                       int displayHeight, int flipped) {
  if (!cachedImage(box))
    return false;
  FigPic *pic = box->pic;
  const PictureTurn key{pic->pixmap->cacheKey(), pic->rotation, pic->pixmapFlipped, rotation,
                        flipped};
  QHash<PictureTurn, QPixmap> &turned = turnedPictures();
  if (auto it = turned.constFind(key); it != turned.cend()) {
    *pic->pixmap = *it;
    pic->imageWidth = it->width();
    pic->imageHeight = it->height();
    pic->rotation = rotation;
    pic->pixmapFlipped = flipped;
    pic->displayWidth = displayWidth;
    pic->displayHeight = displayHeight;
    return true;
  }
  // The turns and mirrors are applied to one image, which becomes the
  // picture once: each round trip through a pixmap copies every pixel.
  QImage image = pic->pixmap->toImage();
  auto turn = [&image](int angle) { image = image.transformed(QTransform().rotate(-angle)); };
  auto mirror = [&image](bool horizontal, bool vertical) {
    image = image.mirrored(horizontal, vertical);
  };
  bool changed = true;
  if (flipped == pic->pixmapFlipped) {
    switch (normalizedAngle(rotation - pic->rotation)) {
    case 90:
    case 270:
      turn(rotation - pic->rotation);
      break;
    case 180:
      mirror(true, false);
      mirror(false, true);
      break;
    default:
      changed = false;
      break;
    }
  } else {
    switch (normalizedAngle(rotation + pic->rotation)) {
    case 90:
      mirror(false, true);
      break;
    case 270:
      mirror(true, false);
      break;
    case 0: // the mirror about the main diagonal
      turn(-90);
      mirror(true, false);
      break;
    default: // 180: the mirror about the other diagonal
      turn(90);
      mirror(true, false);
      break;
    }
  }
  if (changed) {
    replaceImage(box, image);
    // A bound on images kept: figures show a few pictures in many boxes.
    if (turned.size() >= 256)
      turned.clear();
    turned.insert(key, *pic->pixmap);
  }
  pic->rotation = rotation;
  pic->pixmapFlipped = flipped;
  pic->displayWidth = displayWidth;
  pic->displayHeight = displayHeight;
  return true;
}

void get_box_dimension(CFigContext *, FigLine *box, int *width, int *height) {
  *width = *height = 0;
  const FigPoint *p2 = thirdPoint(box);
  if (!p2)
    return;
  *width = std::abs(box->points->x - p2->x);
  *height = std::abs(p2->y - box->points->y);
}

void get_box_dimension_scale_down(CFigContext *ctx, FigLine *box, int *width, int *height) {
  *width = *height = 0;
  const FigPoint *p2 = thirdPoint(box);
  if (!ctx || !p2)
    return;
  const FigPoint *p0 = box->points;
  const float fx = 1.0f / (1200.0f / ctx->pixPerInchX) * ctx->zoom;
  const float fy = 1.0f / (1200.0f / ctx->pixPerInchY) * ctx->zoom;
  *width = std::abs(round2(fx * float(p0->x)) - round2(fx * float(p2->x)));
  *height = std::abs(round2(fy * float(p0->y)) - round2(fy * float(p2->y)));
}
