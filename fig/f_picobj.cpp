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
#include <QSet>
#include <QTemporaryDir>
#include <QTransform>
#include <QtAlgorithms>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

PictureFailure loadPictureOf(CFigContext *ctx, const FigLine *box, FigPic *pic, QString *file,
                             QString *failure);

} // namespace

static void dropUnusedTurns();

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
  // Turned images no box shows any more are memory the pictures' bound does
  // not see.
  dropUnusedTurns();

  put_msg("Reading picture file...");
  QString file;
  QString why;
  const PictureFailure failure = loadPictureOf(ctx, box, pic, &file, &why);
  if (failure == PictureFailure::None) {
    const QSize shown = pic->pixmap->size();
    if (shown == QSize(pic->imageWidth, pic->imageHeight)) {
      put_msg("OK.");
    } else {
      const QString name = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(file));
      const QString at = QStringLiteral("at %1 x %2 of its %3 x %4 pixels")
                             .arg(shown.width())
                             .arg(shown.height())
                             .arg(pic->imageWidth)
                             .arg(pic->imageHeight);
      put_msg("%s", QStringLiteral("Picture %1 shown %2, to keep the figure's pictures within "
                                   "%3 MB.")
                        .arg(name, at)
                        .arg(FIGURE_PICTURE_MEMORY >> 20)
                        .toUtf8()
                        .constData());
      if (readPictures && readPictures->reduced++ == 0)
        readPictures->firstReduced = name + QLatin1Char(' ') + at;
    }
    return true;
  }
  if (failure == PictureFailure::NotRegular)
    put_msg("%s", QStringLiteral("Picture file \"%1\" is not a regular file.")
                      .arg(file)
                      .toUtf8()
                      .constData());
  else if (pic->type != PIC_UNKNOWN)
    put_msg("could not read image file! %s", why.toUtf8().constData());
  else
    put_msg("Unknown image format!");
  // A box without a file chose none: nothing failed.
  if (readPictures && !why.isEmpty() && readPictures->failed++ == 0)
    readPictures->firstFailure = why;
  return false;
}

qint64 picture_memory(QSize size) {
  if (size.isEmpty())
    return 0;
  return qint64(size.width()) * qint64(size.height()) * PICTURE_BYTES_PER_PIXEL;
}

qint64 figure_picture_memory(CFigContext *ctx) {
  if (!ctx)
    return 0;
  // Boxes showing one file share its image.
  QSet<qint64> counted;
  qint64 bytes = 0;
  walkTree(&ctx->drawing.objects, [&](FigObject *obj) {
    const FigPic *pic = obj->objectType == O_POLYLINE ? static_cast<FigLine *>(obj)->pic : nullptr;
    if (!pic || !pic->pixmap || pic->pixmap->isNull())
      return;
    if (!counted.contains(pic->pixmap->cacheKey())) {
      counted.insert(pic->pixmap->cacheKey());
      bytes += picture_memory(pic->pixmap->size());
    }
  });
  return bytes;
}

static FigPoint *thirdPoint(const FigLine *box) {
  FigPoint *p = box ? box->points : nullptr;
  for (int i = 0; i < 2 && p; ++i)
    p = p->next;
  return p;
}

namespace {

// What one picture may take: the memory left for the figure's pictures, and
// the size its box shows at zoom 1, in the image's own orientation (empty
// when there is no box or document).
struct PictureRoom {
  qint64 bytes = FIGURE_PICTURE_MEMORY;
  QSize least;
};

PictureRoom roomFor(CFigContext *ctx, const FigLine *box, const FigPic *pic) {
  PictureRoom room;
  const qint64 used = readPictures ? readPictures->bytes : figure_picture_memory(ctx);
  room.bytes = std::max<qint64>(0, FIGURE_PICTURE_MEMORY - used);
  const FigPoint *p2 = thirdPoint(box);
  if (!ctx || !p2)
    return room;
  // While a figure is read its points are still in the units of its file.
  const int resolution =
      readPictures && ctx->drawing.resolution > 0 ? ctx->drawing.resolution : 1200;
  const auto pixels = [resolution](int from, int to, float perInch) {
    const double length = std::abs(double(from) - double(to)) / resolution * double(perInch);
    return int(std::min(std::ceil(length), double(std::numeric_limits<int>::max())));
  };
  const int width = pixels(box->points->x, p2->x, ctx->pixPerInchX);
  const int height = pixels(box->points->y, p2->y, ctx->pixPerInchY);
  // A quarter turn or the mirror about the diagonal lays the image's width
  // along the box's height; both together do not.
  const int turn = picture_orientation(box);
  const bool across = (turn == 90 || turn == 270) != (pic->flipped != 0);
  room.least = across ? QSize(height, width) : QSize(width, height);
  return room;
}

} // namespace

// The size an image of fileSize is read at within room: fileSize when it
// fits, else smaller with its proportions kept; an invalid size when not
// even the box's pixels fit.
static QSize sizeWithin(QSize fileSize, const PictureRoom &room) {
  if (picture_memory(fileSize) <= room.bytes)
    return fileSize;
  const double width = fileSize.width(), height = fileSize.height();
  // The scale that keeps as many pixels as the box shows, and no more than
  // the file has.
  double least = 0.0;
  if (!room.least.isEmpty())
    least = std::min(1.0, std::max(room.least.width() / width, room.least.height() / height));
  double scale = std::sqrt(double(room.bytes) / double(picture_memory(fileSize)));
  if (least > 0.0)
    scale = std::min(scale, least * REDUCED_PICTURE_DETAIL);
  if (scale < least)
    return QSize();
  QSize size(std::max(1, int(std::ceil(width * scale))),
             std::max(1, int(std::ceil(height * scale))));
  if (picture_memory(size) > room.bytes)
    size = QSize(std::max(1, int(width * scale)), std::max(1, int(height * scale)));
  if (picture_memory(size) > room.bytes ||
      size.width() < std::min(room.least.width(), fileSize.width()) ||
      size.height() < std::min(room.least.height(), fileSize.height()))
    return QSize();
  return size;
}

// The rows one band of a reduction holds at 32 bits a pixel.
constexpr qint64 REDUCTION_BAND_BYTES = qint64(8) << 20;

// The pixels set among pixels [from, to) of a row of a one-bit image.
static quint64 onesIn(const uchar *row, int from, int to, bool leastBitFirst) {
  if (from >= to)
    return 0;
  // Bits lo to hi - 1 of a byte, counted in the order the pixels are.
  const auto bits = [leastBitFirst](int lo, int hi) -> uint {
    const uint run = (1u << (hi - lo)) - 1;
    return leastBitFirst ? run << lo : run << (8 - hi);
  };
  const int first = from >> 3, last = (to - 1) >> 3;
  const int end = ((to - 1) & 7) + 1;
  if (first == last)
    return quint64(qPopulationCount(uint(row[first] & bits(from & 7, end))));
  quint64 ones = qPopulationCount(uint(row[first] & bits(from & 7, 8)));
  for (int i = first + 1; i < last; ++i)
    ones += qPopulationCount(uint(row[i]));
  return ones + qPopulationCount(uint(row[last] & bits(0, end)));
}

// A one-bit image reduced by counting, in each new pixel's block, the pixels
// of either colour: twice as fast as making rows 32 bits deep to average them.
static QImage reducedBits(const QImage &source, QSize size) {
  QImage reduced(size, QImage::Format_RGB32);
  if (reduced.isNull())
    return reduced;
  const qint64 sourceWidth = source.width(), sourceHeight = source.height();
  const int width = size.width(), height = size.height();
  std::vector<int> from(static_cast<size_t>(width) + 1);
  for (int x = 0; x <= width; ++x)
    from[size_t(x)] = int(x * sourceWidth / width);
  const bool leastBitFirst = source.format() == QImage::Format_MonoLSB;
  const QRgb off = source.color(0), on = source.color(1);
  std::vector<quint64> ones(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const int top = int(y * sourceHeight / height), bottom = int((y + 1) * sourceHeight / height);
    std::fill(ones.begin(), ones.end(), 0);
    for (int r = top; r < bottom; ++r) {
      const uchar *row = source.constScanLine(r);
      for (int x = 0; x < width; ++x)
        ones[size_t(x)] += onesIn(row, from[size_t(x)], from[size_t(x) + 1], leastBitFirst);
    }
    auto *line = reinterpret_cast<QRgb *>(reduced.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const quint64 all =
          std::max<quint64>(1, quint64(from[size_t(x) + 1] - from[size_t(x)]) * (bottom - top));
      const quint64 set = std::min(ones[size_t(x)], all);
      const auto mix = [all, set](int a, int b) {
        return int((quint64(a) * (all - set) + quint64(b) * set + all / 2) / all);
      };
      line[x] =
          qRgb(mix(qRed(off), qRed(on)), mix(qGreen(off), qGreen(on)), mix(qBlue(off), qBlue(on)));
    }
  }
  return reduced;
}

// The image reduced to size, each new pixel the average of those it covers.
// Only a band of rows at a time is made 32 bits deep: a one-bit image of
// 16000 x 16000 pixels takes 32 MB, at 32 bits 1 GB.
static QImage reducedImage(const QImage &source, QSize size) {
  if ((source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB) &&
      source.colorCount() == 2 && qAlpha(source.color(0)) == 255 && qAlpha(source.color(1)) == 255)
    return reducedBits(source, size);
  const QImage::Format format =
      source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage reduced(size, format);
  if (reduced.isNull())
    return reduced;
  const qint64 sourceHeight = source.height(), height = size.height();
  const qint64 rowBytes = qint64(source.width()) * PICTURE_BYTES_PER_PIXEL;
  const int rowsPerBand =
      int(std::max<qint64>(1, REDUCTION_BAND_BYTES / rowBytes * height / sourceHeight));
  for (int row = 0; row < size.height(); row += rowsPerBand) {
    const int end = std::min(size.height(), row + rowsPerBand);
    const int from = int(row * sourceHeight / height);
    const int to = std::max(from + 1, int(end * sourceHeight / height));
    const QImage band =
        source.copy(0, from, source.width(), to - from)
            .convertToFormat(format)
            .scaled(size.width(), end - row, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(format);
    if (band.isNull())
      return QImage();
    for (int r = 0; r < end - row; ++r)
      std::memcpy(reduced.scanLine(row + r), band.constScanLine(r), size_t(reduced.bytesPerLine()));
  }
  return reduced;
}

// Qt's image readers refuse images over 128 MB, less than one photograph of
// 50 megapixels takes. A bound stays, so that a broken or hostile file
// cannot claim all memory, but at a size real pictures do not reach
// (16384 x 16384 pixels). Larger images are refused before they are read,
// reduced or not.
constexpr int PICTURE_ALLOCATION_LIMIT_MB = 1024;

// The image of reader, whole or reduced to fit room; null when it does not
// load or does not fit, loaded->failure then saying why (and refused set
// when it was too large). loaded->fileSize gets its size in the file.
static QImage readWithin(QImageReader &reader, const PictureRoom &room, LoadedPicture *loaded) {
  const auto refuse = [loaded, &room](QSize size, bool fitsAtAll) {
    loaded->refused = fitsAtAll;
    loaded->failure = fitsAtAll
                          ? QStringLiteral("%1 x %2 pixels do not fit in the %3 MB left for the "
                                           "figure's pictures")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(room.bytes >> 20)
                          : QStringLiteral("%1 x %2 pixels are more than a picture may have")
                                .arg(size.width())
                                .arg(size.height());
    return QImage();
  };
  const qint64 limit = qint64(PICTURE_ALLOCATION_LIMIT_MB) << 20;
  QSize fileSize = reader.size();
  QSize size;
  if (fileSize.isValid()) {
    if (picture_memory(fileSize) > limit)
      return refuse(fileSize, false);
    size = sizeWithin(fileSize, room);
    if (!size.isValid())
      return refuse(fileSize, true);
    // The JPEG reader decodes at a fraction of the size by itself; the
    // others read the whole image and would make it 32 bits deep to scale.
    if (size != fileSize && reader.format() == "jpeg")
      reader.setScaledSize(size);
  }
  QImage image = reader.read();
  if (image.isNull()) {
    loaded->failure = reader.errorString().toLower();
    return image;
  }
  if (!fileSize.isValid()) {
    fileSize = image.size();
    size = sizeWithin(fileSize, room);
    if (!size.isValid())
      return refuse(fileSize, true);
  }
  loaded->fileSize = fileSize;
  if (image.size() != size) {
    image = reducedImage(image, size);
    if (image.isNull())
      loaded->failure = QStringLiteral("no memory to reduce it");
  }
  return image;
}

// Renders an EPS or PostScript file into a private temporary folder and reads
// the image back within room; the folder goes away with everything in it on
// return.
static LoadedPicture renderPostScript(const QString &file, const PictureRoom &room) {
  LoadedPicture loaded;
  QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/trazel-picture-XXXXXX"));
  if (!folder.isValid()) {
    const QString report =
        QStringLiteral("No temporary folder for the picture preview: %1").arg(folder.errorString());
    writeLog(report, false);
    QLOG_ERROR().noquote() << report;
    return loaded;
  }
  const QString &device = epsViewPreferencesData.epsPreviewFileType;
  const QString image =
      folder.filePath(device == QLatin1String("jpeg") ? QStringLiteral("trazeltemppic.jpg")
                                                      : QStringLiteral("trazeltemppic.png"));
  if (!convertEPSFile(file, image, device, epsViewPreferencesData.epsPreviewResolution))
    return loaded;
  QImageReader reader(image);
  const QImage read = readWithin(reader, room, &loaded);
  if (!read.isNull())
    loaded.image = QPixmap::fromImage(read);
  return loaded;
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
  // Told after the message that the figure opened, which would hide the
  // messages of each picture.
  QStringList told;
  const auto pictures = [](int n) {
    return n == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(n);
  };
  if (cache_.failed > 0)
    told << QStringLiteral("%1 did not load, the first %2.")
                .arg(pictures(cache_.failed), cache_.firstFailure);
  if (cache_.reduced > 0)
    told << QStringLiteral("%1 shown reduced, to keep the figure's pictures within %2 MB; the "
                           "first %3.")
                .arg(pictures(cache_.reduced))
                .arg(FIGURE_PICTURE_MEMORY >> 20)
                .arg(cache_.firstReduced);
  if (!told.isEmpty())
    noteAfterRead(told.join(QLatin1Char(' ')));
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
static LoadedPicture loadBitmap(const QString &file, const PictureRoom &room) {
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
  const QImage image = readWithin(reader, room, &loaded);
  if (image.isNull()) {
    if (!loaded.refused)
      loaded.failure = failureOf(found, loaded.failure);
  } else {
    loaded.image = QPixmap::fromImage(image);
  }
  return loaded;
}

static LoadedPicture loadPicture(const QString &file, int type, const PictureRoom &room) {
  if (QImageReader::allocationLimit() < PICTURE_ALLOCATION_LIMIT_MB)
    QImageReader::setAllocationLimit(PICTURE_ALLOCATION_LIMIT_MB);
  if (type != PIC_EPS)
    return loadBitmap(file, room);
  LoadedPicture loaded = renderPostScript(file, room);
  if (loaded.image.isNull() && !loaded.refused)
    loaded.failure = failureOf(file, QStringLiteral("GhostScript made no image of it"));
  return loaded;
}

// Whether an image loaded for one box serves another: a reduced one only
// when it has the pixels that box shows, a refused one never, as the other
// box may fit.
static bool serves(const LoadedPicture &loaded, const PictureRoom &room) {
  if (loaded.refused)
    return false;
  if (loaded.image.isNull() || loaded.image.size() == loaded.fileSize)
    return true;
  return loaded.image.width() >= std::min(room.least.width(), loaded.fileSize.width()) &&
         loaded.image.height() >= std::min(room.least.height(), loaded.fileSize.height());
}

// The image of a file, through the cache of the read in progress when there
// is one; a null image when it does not load.
static LoadedPicture cachedPicture(const QString &file, int type, const PictureRoom &room) {
  if (!readPictures)
    return loadPicture(file, type, room);
  const auto load = [&] {
    LoadedPicture loaded = loadPicture(file, type, room);
    readPictures->bytes += picture_memory(loaded.image.size());
    return loaded;
  };
  PictureFileKey key;
  if (pictureFileKey(file, type, &key)) {
    auto it = readPictures->files.find(key);
    if (it == readPictures->files.end())
      it = readPictures->files.insert(key, load());
    else if (!serves(it.value(), room))
      it.value() = load();
    return it.value();
  }
  const QPair<QString, int> name(file, type);
  auto it = readPictures->names.find(name);
  if (it == readPictures->names.end())
    it = readPictures->names.insert(name, load());
  else if (!serves(it.value(), room))
    it.value() = load();
  return it.value();
}

namespace {

PictureFailure loadPictureOf(CFigContext *ctx, const FigLine *box, FigPic *pic, QString *file,
                             QString *failure) {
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
  const LoadedPicture loaded = cachedPicture(*file, pic->type, roomFor(ctx, box, pic));
  if (loaded.image.isNull())
    return fail(PictureFailure::Unreadable, loaded.failure);
  delete pic->pixmap;
  pic->pixmap = new QPixmap(loaded.image);
  // The file's own size, also of a reduced image: the picture dialog sizes
  // boxes by it.
  pic->imageWidth = loaded.fileSize.width();
  pic->imageHeight = loaded.fileSize.height();
  return PictureFailure::None;
}

} // namespace

bool readpic_by_datatype(CFigContext *ctx, FigPic *pic, QString *failure) {
  QString file;
  QString why;
  const bool loaded = loadPictureOf(ctx, nullptr, pic, &file, &why) == PictureFailure::None;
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

// Makes image the picture's. The recorded size is the file's, which may be
// larger than a reduced image: it follows the turn, it is not read off the
// image.
static void replaceImage(FigLine *box, QImage &&image, bool sidesSwapped) {
  FigPic *pic = box->pic;
  *pic->pixmap = QPixmap::fromImage(std::move(image));
  if (sidesSwapped)
    std::swap(pic->imageWidth, pic->imageHeight);
}

// The picture's pixels as an image that alone holds them, unless other boxes
// show them too: a mirror then works in place rather than on a copy.
static QImage takeImage(QPixmap *pixmap) {
  QImage image = pixmap->toImage();
  *pixmap = QPixmap();
  return image;
}

void flipx_bitmap(FigLine *box) {
  if (QPixmap *p = cachedImage(box))
    replaceImage(box, takeImage(p).mirrored(true, false), false);
}

void flipy_bitmap(FigLine *box) {
  if (QPixmap *p = cachedImage(box))
    replaceImage(box, takeImage(p).mirrored(false, true), false);
}

static int normalizedAngle(int degrees) {
  return ((degrees % 360) + 360) % 360;
}

void rotate_bitmap(FigLine *box, int angle) {
  if (QPixmap *p = cachedImage(box))
    // QTransform turns clockwise on screen for a positive angle; whole
    // quarter turns move pixels exactly.
    replaceImage(box, takeImage(p).transformed(QTransform().rotate(-angle)),
                 normalizedAngle(angle) % 180 != 0);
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

// Lets go of turned images that only the cache still holds: their boxes
// are gone or show another turn, and a large picture's pixels would stay
// taken for nothing.
static void dropUnusedTurns() {
  QHash<PictureTurn, QPixmap> &turned = turnedPictures();
  turned.removeIf(
      [](const QHash<PictureTurn, QPixmap>::iterator it) { return it.value().isDetached(); });
}

// Whether going from one orientation and flip to another lays the image's
// width along its height: a quarter turn, or a mirror about a diagonal.
static bool turnSwapsSides(int fromRotation, int fromFlipped, int rotation, int flipped) {
  if (fromFlipped == flipped)
    return normalizedAngle(rotation - fromRotation) % 180 != 0;
  return normalizedAngle(rotation + fromRotation) % 180 == 0;
}

bool create_pic_pixmap(CFigContext *, FigLine *box, int rotation, int displayWidth,
                       int displayHeight, int flipped) {
  if (!cachedImage(box))
    return false;
  FigPic *pic = box->pic;
  dropUnusedTurns();
  const PictureTurn key{pic->pixmap->cacheKey(), pic->rotation, pic->pixmapFlipped, rotation,
                        flipped};
  const bool swapped = turnSwapsSides(pic->rotation, pic->pixmapFlipped, rotation, flipped);
  QHash<PictureTurn, QPixmap> &turned = turnedPictures();
  const auto record = [&] {
    pic->rotation = rotation;
    pic->pixmapFlipped = flipped;
    pic->displayWidth = displayWidth;
    pic->displayHeight = displayHeight;
  };
  if (auto it = turned.constFind(key); it != turned.cend()) {
    *pic->pixmap = *it;
    if (swapped)
      std::swap(pic->imageWidth, pic->imageHeight);
    record();
    return true;
  }
  if (flipped == pic->pixmapFlipped && normalizedAngle(rotation - pic->rotation) == 0) {
    record();
    return true;
  }
  // The turns and mirrors are applied to one image, which becomes the
  // picture once: each round trip through a pixmap copies every pixel.
  QImage image = takeImage(pic->pixmap);
  auto turn = [&image](int angle) { image = image.transformed(QTransform().rotate(-angle)); };
  auto mirror = [&image](bool horizontal, bool vertical) {
    image = std::move(image).mirrored(horizontal, vertical);
  };
  if (flipped == pic->pixmapFlipped) {
    switch (normalizedAngle(rotation - pic->rotation)) {
    case 90:
    case 270:
      turn(rotation - pic->rotation);
      break;
    default: // 180
      mirror(true, true);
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
  replaceImage(box, std::move(image), swapped);
  // A bound on images kept: figures show a few pictures in many boxes.
  if (turned.size() >= 256)
    turned.clear();
  turned.insert(key, *pic->pixmap);
  record();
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
