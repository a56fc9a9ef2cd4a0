// Reading a FIG file: opening, header, the object loop, compounds, colour
// definitions, comments, ids and links.
#include "fig/f_read.h"

#include "fig/TrazelTextStream.h"
#include "fig/f_picobj.h"
#include "fig/fontMetrics.h"
#include "fig/globals.h"
#include "fig/paper.h"
#include "fig/regularFile.h"
#include "fig/u_scale.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/colorMath.h"
#include "model/globals.h"
#include "model/hooks.h"
#include "model/listBounds.h"
#include "model/logging.h"
#include "model/settings.h"
#include "model/u_msg.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "model/workPacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVarLengthArray>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Line of the resolution line of the file being read, for its message.
int resolutionLine = 0;

// Messages of the read in progress that must outlast the message that it
// opened: shown again, in order, once the read is over.
QStringList notices;
bool readInProgress = false;
// Whether the read in progress has merged a compound into its parent.
bool flattenedNoted = false;
// What the header of the read in progress failed on, for the box; empty when
// it has been shown in a box already.
QString headerFailure;

// "ledger" is the old name of the tabloid paper.
constexpr int PAPER_TABLOID_INDEX = 2;

// Ids beyond this are not taken from a file: new ids are counted up from the
// highest one in use and must not run past the id type.
constexpr long MAX_FILE_ID = 1L << 53;

bool startsWithNoCase(QByteArrayView line, const char *word) {
  const QByteArrayView t = figparse::trimmed(line);
  const qsizetype n = static_cast<qsizetype>(std::strlen(word));
  if (t.size() < n)
    return false;
  for (qsizetype i = 0; i < n; ++i) {
    char c = t[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i])
      return false;
  }
  return true;
}

// The object code of a data line, false when the line does not start with a
// number.
bool objectCode(QByteArrayView line, int *code) {
  const QByteArrayView t = figparse::trimmed(line);
  qsizetype j = 0;
  while (j < t.size() && !figparse::isBlank(t[j]))
    ++j;
  return figparse::tokenToInt(t.first(j), code);
}

void beginRead(CFigContext *ctx, const QString &fileName) {
  notices.clear();
  readInProgress = true;
  flattenedNoted = false;
  headerFailure.clear();
  ctx->fileName = QDir::toNativeSeparators(fileName);
  ctx->drawing.userColors.clear();
  put_msg("Reading objects from \"%s\" ...", fileName.toUtf8().constData());
}

// Shifts a figure at negative coordinates onto the page when wanted and sets
// the drawing's box. One measuring serves both unless the figure moved.
void placeOnPage(CFigContext *ctx, FigDrawing *drawing, bool merge, bool cornersHold) {
  int box[4] = {0, 0, 0, 0};
  if (cornersHold)
    objectlist_bound_stored_compounds(ctx, &drawing->objects, &box[0], &box[1], &box[2], &box[3]);
  else
    drawing->getBounds(ctx, &box[0], &box[1], &box[2], &box[3], false, true);
  // A read given up while it was measured asks nothing.
  if (pacing::stopped())
    return;
  if (shift_figure_box(ctx, &drawing->objects, merge, box[0], box[1])) {
    drawing->getBounds(ctx, &drawing->upperLeft.x, &drawing->upperLeft.y, &drawing->lowerRight.x,
                       &drawing->lowerRight.y, false, true);
    return;
  }
  drawing->upperLeft.x = box[0];
  drawing->upperLeft.y = box[1];
  drawing->lowerRight.x = box[2];
  drawing->lowerRight.y = box[3];
}

QString notUtf8Text(const QString &fileName) {
  return QStringLiteral("%1 is not UTF-8; read as ISO 8859-1").arg(fileName);
}

// Ends the read: what must outlast it is shown again when it succeeded.
int endRead(int result) {
  readInProgress = false;
  if (result == 0)
    for (const QString &notice : std::as_const(notices))
      put_msg("%s", notice.toUtf8().constData());
  notices.clear();
  return result;
}

// A header line that is missing or wrong: the read fails with text.
int refuseHeader(const QString &text) {
  headerFailure = text;
  put_msg("%s", text.toUtf8().constData());
  return READ_REPORTED_FAILURE;
}

int readBody(CFigContext *ctx, TrazelTextStream &in, const QString &fileName, FigDrawing *drawing,
             bool merge, int dx, int dy) {
  const bool drawingWasEmpty = drawing->objects.isEmpty();
  const ReadPictureCache pictures;
  ++defer_update_layers;
  num_object = 0;
  comments.clear();
  oldLocale = QString::fromLatin1(std::setlocale(LC_NUMERIC, nullptr));
  std::setlocale(LC_NUMERIC, "C");
  line_no = 0;
  save_line = 0;
  isFromTrazel = false;

  int version = 0;
  int result = readPreamble(ctx, in, drawing, merge, &version);
  if (result != 0) {
    finish(ctx);
    return result;
  }
  // Settled by the first line read. A merge adds objects to a drawing that
  // keeps the encoding it has.
  const bool notUtf8 = in.readAsLatin1Fallback();
  if (!merge)
    ctx->savedAsLatin1 = notUtf8;
  if (notUtf8) {
    QLOG_INFO().noquote() << notUtf8Text(fileName);
    notices.append(notUtf8Text(fileName));
  }
  checkCreator(comments);
  drawing->comment = attach_comments();

  result = read_objects(ctx, in, drawing, version);
  comments.clear();
  if (result == 0 && pacing::stopped())
    result = READ_CANCELLED;
  if (result != 0) {
    finish(ctx);
    return result;
  }

  // The compounds' corners hold their boxes as measured when they were read
  // unless the objects were moved since or were there before this read.
  bool cornersHold = drawingWasEmpty;
  if (drawing->resolution <= 0) {
    put_msg("Invalid resolution (%d) at line %d, figure not scaled.",
            static_cast<long>(drawing->resolution), static_cast<long>(resolutionLine));
  } else if (drawing->resolution != 1200) {
    scale_figure(ctx, &drawing->objects, 1200.0f / static_cast<float>(drawing->resolution), 15);
    cornersHold = false;
  }
  if (dx != 0 || dy != 0) {
    translate_object_list(&drawing->objects, dx, dy);
    cornersHold = false;
  }
  placeOnPage(ctx, drawing, merge, cornersHold);
  finish(ctx);
  return pacing::stopped() ? READ_CANCELLED : 0;
}

int openAndRead(CFigContext *ctx, const QString &fileName, FigDrawing *drawing, bool merge, int dx,
                int dy, const ReadProgress *progress = nullptr) {
  beginRead(ctx, fileName);
  int error = 0;
  const int fd = openRegularFile(fileName, &error);
  if (fd < 0)
    return error;
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return EIO;
  }
  TrazelTextStream in(&file, toEncoding(environmentPreferencesData.fileEncoding),
                      TrazelTextStream::Read);
  std::optional<pacing::Scope> paced;
  if (progress && *progress) {
    const qint64 total = file.size();
    paced.emplace([&in, total, progress] { return (*progress)(in.bytesRead(), total); });
  }
  return readBody(ctx, in, fileName, drawing, merge, dx, dy);
}

} // namespace

// ---- Messages ---------------------------------------------------------------------

void doMessage(const char *msg) {
  put_msg("%s", msg);
}

void doMessage2(const char *fmt, long a, long b) {
  put_msg(fmt, a, b);
}

void noteAfterRead(const QString &text) {
  put_msg("%s", text.toUtf8().constData());
  if (readInProgress && !notices.contains(text))
    notices.append(text);
}

// Whether fileName, which leads to nothing, names a file whose name on disk
// is not UTF-8: decoding put U+FFFD in place of such bytes, and a name with it
// leads nowhere, while the folder holds a name that decodes to the same.
static bool nameNotUtf8(const QString &fileName) {
  if (!fileName.contains(QChar::ReplacementCharacter))
    return false;
  const QStringList parts = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath())
                                .split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QByteArray at; // the bytes of the part of the path found so far
  bool undecodable = false;
  for (const QString &part : parts) {
    const QByteArray next = at + '/' + QFile::encodeName(part);
    struct stat st;
    if (::stat(next.constData(), &st) == 0) {
      at = next;
      continue;
    }
    if (!part.contains(QChar::ReplacementCharacter))
      return false;
    DIR *dir = ::opendir(at.isEmpty() ? "/" : at.constData());
    if (!dir)
      return false;
    QByteArray found;
    while (const dirent *entry = ::readdir(dir)) {
      if (QFile::decodeName(entry->d_name) == part) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (found.isEmpty())
      return false;
    at += '/' + found;
    undecodable = true;
  }
  return undecodable;
}

void read_fail_message(const QString &fileName, int result) {
  if (result == 0)
    return;
  QString text;
  if (result == READ_REPORTED_FAILURE) {
    // Shown on the status line already, and in a box when the header was
    // too old.
    if (headerFailure.isEmpty())
      return;
    text = QStringLiteral("Cannot open \"%1\": %2").arg(fileName, headerFailure);
    headerFailure.clear();
  } else if (result == ENOENT && nameNotUtf8(fileName)) {
    text = QStringLiteral("The name \"%1\" cannot be read: it holds bytes that are not UTF-8. "
                          "Rename the file to open it.")
               .arg(fileName);
  } else if (result == ENAMETOOLONG) {
    text = QStringLiteral("File name \"%1\" is too long").arg(fileName);
  } else if (result == READ_EMPTY_FILE) {
    text = QStringLiteral("File \"%1\" is empty.").arg(fileName);
  } else {
    const QString why = result == READ_NOT_REGULAR_FILE
                            ? QStringLiteral("not a regular file")
                            : QString::fromLocal8Bit(std::strerror(result));
    text = QStringLiteral("File \"%1\" is not accessible: %2.").arg(fileName, why);
  }
  put_msg("%s", text.toUtf8().constData());
  QLOG_WARN() << text;
  // The status line alone goes unnoticed: the window seems not to have
  // heard the command.
  hooks::messageBox(hooks::MessageKind::Warning, QString(), text, hooks::Ok, hooks::Ok);
}

// ---- Whole file ---------------------------------------------------------------------

bool load_file(CFigContext *ctx, const QString &fileName) {
  return load_file(ctx, fileName, ReadProgress(), nullptr);
}

bool load_file(CFigContext *ctx, const QString &fileName, const ReadProgress &progress,
               bool *cancelled) {
  if (cancelled)
    *cancelled = false;
  if (fileName.isEmpty()) {
    put_msg("Empty name");
    return false;
  }
  // The document is new; should it hold anything, it still owns it, and
  // whatever was kept about where those objects lay is let go.
  deleteObjectList(&ctx->drawing.objects);
  bumpGeometryStamp();
  reset_layers(ctx);
  reset_depths(ctx);
  // The layers panel shows the new document's layers once it is read: a read
  // that is given up must leave it showing those of the document it shows.
  ++defer_update_layers;
  int result = openAndRead(ctx, fileName, &ctx->drawing, false, 0, 0, &progress);
  if (result != READ_CANCELLED) {
    // Counting the depths of a big figure takes slices too.
    std::optional<pacing::Scope> paced;
    if (progress)
      paced.emplace([&progress] { return progress(0, 0); });
    add_depth(ctx, &ctx->drawing.objects);
    if (pacing::stopped()) {
      reset_depths(ctx);
      result = READ_CANCELLED;
    }
  }
  if (result == READ_CANCELLED) {
    --defer_update_layers;
    {
      // The window keeps its turns while what was read is let go, whatever
      // progress says now.
      const pacing::Scope lettingGo([&progress] {
        progress(0, 0);
        return true;
      });
      deleteObjectList(&ctx->drawing.objects);
    }
    endRead(result);
    QLOG_INFO() << "reading" << fileName << "cancelled";
    if (cancelled)
      *cancelled = true;
    return false;
  }
  --defer_update_layers;
  update_layers(ctx);
  if (result != 0) {
    endRead(result);
    read_fail_message(fileName, result);
    return false;
  }
  put_msg("Opened \"%s\" Figure contains %d objects", fileName.toUtf8().constData(),
          static_cast<long>(num_object));
  // Last, so that the status line keeps them.
  endRead(result);
  ctx->resetModifiedflag();
  return true;
}

int read_fig(CFigContext *ctx, const QString &fileName, FigDrawing *drawing, bool merge, int dx,
             int dy) {
  return endRead(openAndRead(ctx, fileName, drawing, merge, dx, dy));
}

int read_fig_stream(CFigContext *ctx, TrazelTextStream &in, const QString &fileName,
                    FigDrawing *drawing, bool merge, int dx, int dy) {
  beginRead(ctx, fileName);
  return endRead(readBody(ctx, in, fileName, drawing, merge, dx, dy));
}

void finish(CFigContext *ctx) {
  std::setlocale(LC_NUMERIC, oldLocale.isEmpty() ? "C" : oldLocale.toLatin1().constData());
  if (defer_update_layers > 0)
    --defer_update_layers;
  update_layers(ctx);
}

// ---- Lines and comments ---------------------------------------------------------------

bool read_line(TrazelTextStream &in, FigMetadata *metadata, QByteArrayView *line) {
  QByteArrayView l;
  while (in.readLine(&l)) {
    line_no = in.lineNumber();
    if (isMetadataLine(l)) {
      if (metadata)
        parseMetadataLine(l, metadata);
      continue;
    }
    if (!l.isEmpty() && l[0] == '#') {
      save_comment(in.decode(l));
      continue;
    }
    if (figparse::trimmed(l).isEmpty())
      continue;
    *line = l;
    return true;
  }
  *line = QByteArrayView();
  return false;
}

bool read_line(TrazelTextStream &in, QByteArrayView *line) {
  return read_line(in, nullptr, line);
}

void save_comment(const QString &line) {
  QString c = line;
  if (c.endsWith(QLatin1Char('\n')))
    c.chop(1);
  if (c.startsWith(QLatin1Char('#')))
    c.remove(0, 1);
  if (c.startsWith(QLatin1Char(' ')))
    c.remove(0, 1);
  comments.append(c);
}

QString attach_comments() {
  if (comments.isEmpty())
    return QString();
  QString joined = comments.join(QLatin1Char('\n'));
  comments.clear();
  return joined;
}

void checkCreator(QStringList &pending) {
  if (!pending.isEmpty() && pending.first().contains(QLatin1String("Trazel"))) {
    isFromTrazel = true;
    pending.removeFirst();
  }
}

// ---- Header -------------------------------------------------------------------------

int parse_papersize(const QString &line) {
  const qsizetype b = line.indexOf(QLatin1Char(' '));
  const qsizetype p = line.indexOf(QLatin1Char('('));
  QString name;
  if (p < b)
    name = line.left(b);
  else
    name = p < 0 ? line : line.left(p);
  if (name.compare(QLatin1String("ledger"), Qt::CaseInsensitive) == 0)
    return PAPER_TABLOID_INDEX;
  for (int i = 0; i < PAPER_SIZE_COUNT; ++i)
    if (name == QLatin1String(paper_sizes[i].shortName).trimmed())
      return i;
  return -1;
}

int readPreamble(CFigContext *ctx, TrazelTextStream &in, FigDrawing *drawing, bool merge,
                 int *version) {
  QByteArrayView view;
  if (!in.readLine(&view))
    return READ_EMPTY_FILE;
  const QByteArray first = view.toByteArray();
  line_no = in.lineNumber();

  const QByteArrayView t = figparse::trimmed(first);
  qsizetype j = 0;
  while (j < t.size() && !figparse::isBlank(t[j]))
    ++j;
  const QByteArrayView word = t.first(j);
  // A file of one line holds no figure; but one line of anything else, a
  // large file without line breaks say, is no FIG file rather than empty.
  if (in.atEnd() && (t.isEmpty() || word.startsWith("#FIG")))
    return READ_EMPTY_FILE;
  if (!word.startsWith("#FIG"))
    return refuseHeader(QStringLiteral("Not a Fig file"));
  FigFields rest(t.sliced(j));
  double v = rest.readReal();
  if (v > 1.0e6 || v < -1.0e6)
    v = v > 0 ? 1.0e6 : -1.0e6;
  *version = static_cast<int>(v * 10.0 + 0.01);
  if (*version <= 30) {
    const QString text = QString::asprintf("Figure is in FIG %.1f format. Use an older version of "
                                           "Trazel or another FIG editor to convert to FIG %.1f",
                                           v, 3.2);
    hooks::messageBox(hooks::MessageKind::Information, QStringLiteral("Open failed"), text,
                      hooks::Ok, hooks::Ok);
    return READ_REPORTED_FAILURE;
  }
  if (static_cast<float>(v) > 3.2f)
    return refuseHeader(QString::asprintf("You must have a NEWER version of Trazel to load "
                                          "this figure (%.1f).",
                                          v));

  QByteArrayView line;
  if (!read_line(in, &line))
    return refuseHeader(QStringLiteral("No Portrait/Landscape specification"));
  checkCreator(comments);
  if (!comments.isEmpty())
    comments.removeFirst();
  if (!merge)
    ctx->landscape = startsWithNoCase(line, "landscape");

  if (!read_line(in, &line))
    return refuseHeader(QStringLiteral("No Center/Flushleft specification"));
  if (startsWithNoCase(line, "center") || startsWithNoCase(line, "flush")) {
    ctx->flushLeft = startsWithNoCase(line, "flush");
    if (!read_line(in, &line))
      return refuseHeader(QStringLiteral("No Metric/Inches specification"));
  }
  if (!merge)
    ctx->metric = startsWithNoCase(line, "metric");

  if (*version != 31) {
    if (!read_line(in, &line))
      return refuseHeader(QStringLiteral("No Paper size specification"));
    ctx->paperIndex = parse_papersize(in.decode(line));
    if (ctx->paperIndex == -1) {
      put_msg("Illegal paper size in file, using default");
      ctx->paperIndex = ctx->metric ? PAPER_A4 : PAPER_LETTER;
    }

    if (!read_line(in, &line))
      return refuseHeader(QStringLiteral("No Magnification specification"));
    double mag = 0.0;
    ctx->magnification =
        figparse::tokenToReal(figparse::trimmed(line), &mag) ? static_cast<float>(mag) : 0.0f;

    if (!read_line(in, &line) ||
        !(startsWithNoCase(line, "multiple") || startsWithNoCase(line, "single")))
      return refuseHeader(QStringLiteral("No Multiple page flag specification"));
    ctx->multiplePages = startsWithNoCase(line, "multiple");

    if (!read_line(in, &line))
      return refuseHeader(QStringLiteral("No Transparent color specification"));
    const QByteArrayView tc = figparse::trimmed(line);
    int transparent = 0;
    const char *b = tc.data(), *e = b + tc.size();
    const auto r = std::from_chars(b, e, transparent, 10);
    ctx->transparentColor = (r.ec == std::errc() && r.ptr == e && b != e) ? transparent : 0;
  }

  if (!read_line(in, &line))
    return refuseHeader(QStringLiteral("No Resolution specification; figure is empty"));
  resolutionLine = line_no;
  FigFields res(line);
  drawing->resolution = res.readInt();
  res.readInt(); // the coordinate system, always the same
  return 0;
}

// ---- Objects ------------------------------------------------------------------------

namespace {

// Reads the object of one data line with code 1 to 5; null when it was
// dropped.
FigObject *readKind(CFigContext *ctx, int code, QByteArrayView line, TrazelTextStream &in,
                    int version) {
  switch (code) {
  case O_ELLIPSE:
    return read_ellipseobject(ctx, line);
  case O_POLYLINE:
    return read_lineobject(ctx, line, in);
  case O_SPLINE:
    return read_splineobject(ctx, line, in, version);
  case O_TEXT:
    return read_textobject(ctx, line, in);
  case O_ARC:
    return read_arcobject(ctx, line, in);
  default:
    return nullptr;
  }
}

// Applies what the METADATA lines before obj said. An id takes effect at
// once: whether ids are taken is settled by the creator comment, which comes
// before any object. Links wait in the list until every id is known.
void record(FigMetadataList &list, FigObject *obj, FigMetadata &md) {
  if (isFromTrazel && md.hasId && md.id >= 0 && md.id <= MAX_FILE_ID)
    parseMetadataForId(obj, md);
  if (!md.links.empty())
    list.emplace_back(obj, std::move(md));
  md.clear();
}

// Measures the texts read, then sets each compound's corners from its
// members: inner compounds close before the ones around them, so their
// corners serve.
void measureRead(CFigContext *ctx) {
  pf_textwidths(ctx, readTexts, ctx ? static_cast<double>(ctx->zoom) : 1.0);
  readTexts.clear();
  for (FigCompound *c : readCompounds) {
    if (!pacing::step())
      break;
    objectlist_bound_stored_compounds(ctx, c->members, &c->upperLeft.x, &c->upperLeft.y,
                                      &c->lowerRight.x, &c->lowerRight.y);
  }
  readCompounds.clear();
}

} // namespace

int read_objects(CFigContext *ctx, TrazelTextStream &in, FigDrawing *drawing, int version) {
  readTexts.clear();
  readCompounds.clear();
  FigMetadataList metadata;
  FigMetadata md;
  QByteArrayView line;
  while (pacing::step() && read_line(in, &md, &line)) {
    int code = 0;
    if (!objectCode(line, &code)) {
      put_msg("Incorrect object code at line %d.", static_cast<long>(line_no));
      md.clear();
      continue;
    }
    FigObject *obj = nullptr;
    if (code == 0) {
      read_colordef(ctx, line);
      if (num_object != 0)
        put_msg("Color definitions must come before other objects (line %d).",
                static_cast<long>(line_no));
    } else if (code >= O_ELLIPSE && code <= O_ARC) {
      obj = readKind(ctx, code, line, in, version);
      if (obj)
        ++num_object;
    } else if (code == O_COMPOUND) {
      obj = read_compoundobject(ctx, line, in, drawing, metadata, version);
    } else {
      put_msg("Incorrect object code at line %d.", static_cast<long>(line_no));
    }
    if (obj) {
      drawing->objects.append(obj);
      record(metadata, obj, md);
    }
    md.clear();
  }
  if (pacing::stopped()) {
    readTexts.clear();
    readCompounds.clear();
    return READ_CANCELLED;
  }
  measureRead(ctx);
  if (pacing::stopped())
    return READ_CANCELLED;

  long last = getMaxId(&drawing->objects);
  last = completeObjectIds(&drawing->objects, last);
  FigIdTable ids;
  // The objects read, less their compounds, are near enough to choose the
  // table's form.
  const bool unique = buildIdTable(&drawing->objects, last, num_object, &ids);
  if (!unique)
    last = renumberObjectIds(&drawing->objects, 0);
  ctx->lastId = last;
  if (unique && isFromTrazel)
    for (const auto &entry : metadata)
      parseMetadataForLinks(entry.first, ids, entry.second);
  return in.readFailed() ? EIO : 0;
}

FigCompound *read_compoundobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in,
                                 FigDrawing *drawing, FigMetadataList &metadata, int version,
                                 int nesting) {
  save_line = line_no;
  const int startLine = line_no;
  auto *c = new FigCompound;
  c->comment = attach_comments();
  FigFields f(line);
  f.readInt();
  c->upperLeft.x = f.readInt();
  c->upperLeft.y = f.readInt();
  c->lowerRight.x = f.readInt();
  c->lowerRight.y = f.readInt();

  QVarLengthArray<FigObject *, 64> members;
  // "6" lines past the nesting limit, whose "-6" lines must not close c.
  int flattened = 0;
  bool closed = false;
  FigMetadata md;
  QByteArrayView l;
  while (pacing::step() && read_line(in, &md, &l)) {
    int code = 0;
    if (!objectCode(l, &code)) {
      put_msg("Incorrect object code at line %d.", static_cast<long>(line_no));
      md.clear();
      continue;
    }
    if (code == -6) {
      md.clear();
      if (flattened > 0) {
        --flattened;
        continue;
      }
      closed = true;
      break;
    }
    FigObject *obj = nullptr;
    if (code >= O_ELLIPSE && code <= O_ARC) {
      obj = readKind(ctx, code, l, in, version);
      if (obj)
        ++num_object;
    } else if (code == O_COMPOUND) {
      // c is at level nesting + 1; a top-level compound is level 1.
      if (nesting + 2 > MAX_COMPOUND_NESTING) {
        const QString text =
            QStringLiteral("Compound nested too deeply at line %1, merged into its parent.")
                .arg(line_no);
        // The first one tells; the figure is no longer as it was made.
        if (!flattenedNoted) {
          QLOG_WARN().noquote() << text;
          noteAfterRead(text);
          flattenedNoted = true;
        } else {
          put_msg("%s", text.toUtf8().constData());
        }
        ++flattened;
      } else {
        obj = read_compoundobject(ctx, l, in, drawing, metadata, version, nesting + 1);
      }
    } else {
      put_msg("Incorrect object code at line %d.", static_cast<long>(line_no));
    }
    if (obj) {
      members.append(obj);
      record(metadata, obj, md);
    }
    md.clear();
  }
  // Gathered first and handed over at once: growing the list member by
  // member costs a reallocation every few members.
  c->members->reserve(members.size());
  for (FigObject *member : members)
    c->members->append(member);
  if (!closed)
    put_msg("Missing \"-6\" for the compound at line %d.", static_cast<long>(startLine));
  // Its corners are measured once its texts are.
  readCompounds.push_back(c);
  return c;
}

void read_colordef(CFigContext *ctx, QByteArrayView line) {
  FigFields f(line);
  f.readInt();
  const int number = f.readInt();
  const QByteArrayView rest = figparse::trimmed(f.rest());
  qsizetype j = 0;
  while (j < rest.size() && !figparse::isBlank(rest[j]))
    ++j;
  QByteArrayView token = rest.first(j);
  unsigned long value = 0;
  if (token.startsWith('#')) {
    token = token.sliced(1);
    const auto r = std::from_chars(token.data(), token.data() + token.size(), value, 16);
    if (r.ec != std::errc())
      value = 0;
  } else {
    int v = 0;
    value = figparse::tokenToInt(token, &v) && v > 0 ? static_cast<unsigned long>(v) : 0;
  }
  if (number < FIRST_USER_COLOR || number > FIRST_USER_COLOR + MAX_USER_COLOR_KEY) {
    put_msg("Invalid color number (%d) in color definition at line %d, ignored.",
            static_cast<long>(number), static_cast<long>(line_no));
    return;
  }
  const int key = number - FIRST_USER_COLOR;
  const int r = static_cast<int>((value >> 16) & 0xff);
  const int g = static_cast<int>((value >> 8) & 0xff);
  const int b = static_cast<int>(value & 0xff);
  FigDrawing &d = ctx->drawing;
  d.userColors.insert(key, QColor(r, g, b));
  delete[] d.shades.value(key, nullptr);
  d.shades.insert(key, create_shades(r, g, b));
}
