/*
 * Writes a drawing as FIG 3.2 text and tells the user how it went. write_file opens the target,
 * writeFigure puts an encoding text stream over it, and writeObjects sends the header and then
 * each object, with compounds recursing through writeObject. One set of ids, gathered from the
 * whole drawing, travels along so that links to absent objects are left out. The global num_object
 * is reset for each figure and counts the objects that are not compounds. Real number precision is
 * state of the stream, so writers set it before the reals they print.
 */
#include "fig/f_save.h"

#include "fig/FigSaveFile.h"
#include "fig/TrazelTextStream.h"
#include "fig/f_metadata.h"
#include "fig/fontMetrics.h"
#include "fig/globals.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"
#include "model/u_msg.h"
#include "model/workPacing.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int POINTS_PER_LINE = 6;
constexpr int FACTORS_PER_LINE = 8;

// Collects the ids of compounds as well as those of their members at every depth, so a link may
// lead to any of them.
void addIds(QList<FigObject *> *list, std::vector<long> *ids) {
  for (FigObject *o : *list) {
    ids->push_back(o->id);
    // A million objects take longer than the window may wait.
    pacing::step();
    if (o->objectType == O_COMPOUND)
      addIds(static_cast<FigCompound *>(o)->members, ids);
  }
}

// The common fields from sub-type to style value.
void writeCommon(TrazelTextStream &out, const FigObject *o, int subType) {
  // Must match the order in which readCommon takes the fields. The sub-type is a parameter because
  // arcs store another number than they hold. No blank follows the style value; callers begin with
  // one.
  out << subType << ' ' << o->lineStyle << ' ' << o->thickness << ' ' << o->penColor << ' '
      << o->fillColor << ' ' << o->depth << ' ' << o->penStyle << ' ' << o->areaFill << ' ';
  out.setRealNumberPrecision(3);
  out << o->styleVal;
}

void writePoints(TrazelTextStream &out, FigPoint *first) {
  out << '\t';
  int i = 0;
  for (FigPoint *p = first; p; p = p->next) {
    out << ' ' << p->x << ' ' << p->y;
    // Breaks the line only if more points follow: 7 points give lines of 6 and 1, 12 points give
    // two lines and no empty third.
    if (++i % POINTS_PER_LINE == 0 && p->next)
      out << "\n\t";
  }
  out << '\n';
}

// The count on the object line comes from the same chain that writePoints walks, so the two agree.
int countPoints(FigPoint *first) {
  int n = 0;
  for (FigPoint *p = first; p; p = p->next)
    ++n;
  return n;
}

} // namespace

// The set is built at the first question, so a drawing without links never pays for it. Ids added
// to the drawing after that are not noticed.
bool FigIdSet::contains(long id) {
  if (!built_) {
    if (all_)
      addIds(all_, &ids_);
    // Ids are mostly handed out in drawing order: sorting a sorted million
    // still took a slice of its own.
    if (!std::is_sorted(ids_.begin(), ids_.end()))
      std::sort(ids_.begin(), ids_.end());
    built_ = true;
  }
  // -1 does not count as an id, even if an object carries it. The search relies on the sorting
  // above.
  return id != -1 && std::binary_search(ids_.begin(), ids_.end(), id);
}

// The counterpart of decodeEscapes. Control characters, line feeds among them, would break the
// one-line text record, so they become three octal digits: a tab, 9, is written \011 and 0x7f is
// \177.
QString escapeFigText(const QString &text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\') {
      // Doubled so that a backslash followed by digits in the text is not read back as an octal
      // escape.
      out += QLatin1String("\\\\");
    } else if (u < 0x20 || u == 0x7f) {
      out += QLatin1Char('\\');
      out += QLatin1Char(static_cast<char>('0' + ((u >> 6) & 7)));
      out += QLatin1Char(static_cast<char>('0' + ((u >> 3) & 7)));
      out += QLatin1Char(static_cast<char>('0' + (u & 7)));
    } else {
      out += c;
    }
  }
  return out;
}

void reportWritten(const QString &fileName, long objects, bool inPlace, int unencodable) {
  const QByteArray name = fileName.toUtf8();
  if (inPlace) {
    // The name and the folder are filled in by one arg call, so a percent sign and digit within
    // the name is not taken for a place to fill.
    const QByteArray text =
        QStringLiteral("%1 object(s) saved in \"%2\", written in place: the folder %3 refuses new "
                       "files, so no backup could be made")
            .arg(objects)
            .arg(fileName, QFileInfo(fileName).absolutePath())
            .toUtf8();
    // Passed as an argument and not as the format, since a file name may contain percent signs.
    put_msg("%s", text.constData());
    QLOG_WARN() << "Wrote" << fileName << "in place: its folder refuses new files";
  } else {
    put_msg("%d object(s) saved in \"%s\"", objects, name.constData());
  }
  // Applies to both ways of saving: the file was written, but some of its characters were
  // replaced.
  if (unencodable > 0) {
    const QString text =
        QStringLiteral("%1 character(s) cannot be written in ISO 8859-1 and were saved as \"?\" "
                       "in \"%2\". Choose UTF-8 as file encoding to keep them.")
            .arg(unencodable)
            .arg(fileName);
    QLOG_WARN() << text;
    hooks::messageBox(hooks::MessageKind::Warning, QString(), text, hooks::Ok, hooks::Ok);
  }
}

// Returns true only when the figure was written and committed. Each failure is told on the status
// line and in the log before returning false.
bool write_file(CFigContext *ctx, const QString &fileName) {
  const QByteArray name = fileName.toUtf8();
  // A file in a folder that takes no new files can still be saved: in
  // place, which the message below tells.
  FigSaveFile file(fileName, true);
  if (!file.open(QIODevice::WriteOnly)) {
    const QString reason = file.failureReason();
    const QByteArray why = reason.toUtf8();
    put_msg("Couldn't open file %s, %s", name.constData(), why.constData());
    QLOG_ERROR() << "Couldn't open file" << fileName << reason;
    return false;
  }
  int unencodable = 0;
  const bool written = writeFigure(ctx, &file, &unencodable);
  // A figure that could not be written completely is never committed, because the second call is
  // skipped when the first failed.
  if (!written || !file.commitToDisk()) {
    // The reason is fetched before the writing is cancelled, so the message describes the failure
    // itself.
    QString reason = file.failureReason();
    if (file.writesInPlace())
      reason += QStringLiteral("; written in place, the file may now be incomplete");
    const QByteArray why = reason.toUtf8();
    file.cancelWriting();
    put_msg("Couldn't write file %s, %s", name.constData(), why.constData());
    QLOG_ERROR() << "Couldn't write file" << fileName << QString::fromUtf8(why);
    return false;
  }
  // num_object still holds the count from writeFigure, so nothing may write another figure in
  // between.
  reportWritten(fileName, static_cast<long>(num_object), file.writesInPlace(), unencodable);
  return true;
}

bool writeFigure(CFigContext *ctx, QIODevice *device, int *unencodable) {
  // A document marked for ISO 8859-1 keeps that encoding whatever the preference says.
  const FigEncoding encoding = ctx->savedAsLatin1
                                   ? FigEncoding::Latin1
                                   : toEncoding(environmentPreferencesData.fileEncoding);
  TrazelTextStream out(device, encoding, TrazelTextStream::Write);
  num_object = 0;
  writeObjects(ctx, out);
  // The writers do not check for errors as they go; this result is the one that tells write_file
  // of a failure.
  const bool written = out.flush();
  *unencodable = out.unencodableCount();
  return written;
}

int writeObjects(CFigContext *ctx, TrazelTextStream &out) {
  put_msg("Writing...");
  writeFigHeader(ctx, out);
  // Holds a pointer to the live list and reads it at the first link, so the drawing must not
  // change while it is written.
  FigIdSet ids(&ctx->drawing.objects);
  for (FigObject *o : ctx->drawing.objects) {
    // Compounds are left out here and in writeCompound, which counts its own members: a text
    // beside a compound of three lines makes 4.
    if (o->objectType != O_COMPOUND)
      ++num_object;
    writeObject(ctx, out, ids, o);
  }
  return 0;
}

void writeFigHeader(CFigContext *ctx, TrazelTextStream &out) {
  int paper = ctx->paperIndex;
  // Guards the index into paper_sizes below; an unknown paper becomes A4 or Letter according to
  // the units.
  if (paper < 0 || paper >= PAPER_SIZE_COUNT)
    paper = ctx->metric ? PAPER_A4 : PAPER_LETTER;
  out << "#FIG 3.2\n";
  out << (ctx->landscape ? "Landscape\n" : "Portrait\n");
  out << (ctx->flushLeft ? "Flush left\n" : "Center\n");
  out << (ctx->metric ? "Metric\n" : "Inches\n");
  out << paper_sizes[paper].shortName << '\n';
  out.setRealNumberPrecision(2);
  out << ctx->magnification << '\n';
  out << (ctx->multiplePages ? "Multiple\n" : "Single\n");
  out << ctx->transparentColor << '\n';
  // Comes before the drawing's own comments because checkCreator drops the creator comment only
  // when it leads the list.
  out << "# Created by Trazel version " << getTrazelVersionString(true) << '\n';
  out << "# METADATA <version>1.0</version>\n";
  writeComments(out, ctx->drawing.comment);
  // Without decimals the resolution is printed as a plain 1200.
  out.setRealNumberPrecision(0);
  out << 1200.0 << " 2\n";
  writeColordefs(ctx, out);
}

void writeColordefs(CFigContext *ctx, TrazelTextStream &out) {
  static const char hex[] = "0123456789abcdef";
  const QMap<int, QColor> &colors = ctx->drawing.userColors;
  for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
    const QColor &c = it.value();
    // User colours are numbered from 32 in the file, so key 0 is written as 32. Each component
    // becomes two hex digits, high half first: 171 gives ab.
    out << "0 " << (32 + it.key()) << " #";
    for (const int v : {c.red(), c.green(), c.blue()})
      out << hex[(v >> 4) & 0xf] << hex[v & 0xf];
    out << '\n';
  }
}

void writeComments(TrazelTextStream &out, const QString &comment) {
  // Splitting an empty string would still yield one empty part and so write a stray comment line.
  if (comment.isEmpty())
    return;
  const QStringList parts = comment.split(QLatin1Char('\n'));
  for (const QString &part : parts) {
    // "# METADATA" at the start of a line would make it a METADATA line; the
    // blank after "#" is optional for readers, so leave it out there.
    if (part.startsWith(QLatin1String("METADATA")))
      out << "#" << part << '\n';
    else
      out << "# " << part << '\n';
  }
}

void writeObject(CFigContext *ctx, TrazelTextStream &out, FigIdSet &ids, FigObject *obj) {
  // The id and the links stand before the object line, where a reader has collected them by the
  // time it meets the object.
  out << "# METADATA <id>" << obj->id << "</id>\n";
  writeLinks(out, ids, obj);
  switch (obj->objectType) {
  case O_ELLIPSE:
    writeEllipse(out, static_cast<FigEllipse *>(obj));
    break;
  case O_POLYLINE:
    writeLine(out, static_cast<FigLine *>(obj));
    break;
  case O_SPLINE:
    writeSpline(out, static_cast<FigSpline *>(obj));
    break;
  case O_TEXT:
    writeText(ctx, out, static_cast<FigText *>(obj));
    break;
  case O_ARC:
    writeArc(out, static_cast<FigArc *>(obj));
    break;
  case O_COMPOUND:
    writeCompound(ctx, out, ids, static_cast<FigCompound *>(obj));
    break;
  default:
    break;
  }
}

void writeLinks(TrazelTextStream &out, FigIdSet &ids, FigObject *obj) {
  FigPoint *first = nullptr;
  if (obj->objectType == O_POLYLINE)
    first = static_cast<FigLine *>(obj)->points;
  else if (obj->objectType == O_SPLINE)
    first = static_cast<FigSpline *>(obj)->points;
  else
    return;
  // The index counts all points, linked or not: a link on the third point is written with
  // srcPointIdx=2.
  int i = 0;
  for (FigPoint *p = first; p; p = p->next, ++i) {
    // A link whose target is no longer in the drawing is left out of the file.
    if (!p->link || !ids.contains(p->link->targetObjId))
      continue;
    out << "# METADATA <link srcPointIdx=" << i << " targetObjId=" << p->link->targetObjId
        << " targetLeftPointIdx=" << p->link->targetLeftPointIdx << "/>\n";
  }
}

void writeArrows(TrazelTextStream &out, FigArrow *forward, FigArrow *backward) {
  // Forward first, as readArrows expects. The flags on the object line are derived from the same
  // pointers, so they announce exactly the lines written here.
  for (FigArrow *a : {forward, backward}) {
    if (!a)
      continue;
    out << '\t' << a->type << ' ' << a->style << ' ';
    out.setRealNumberPrecision(2);
    out << a->thickness << ' ' << a->width << ' ' << a->height << '\n';
  }
}

void writeEllipse(TrazelTextStream &out, FigEllipse *e) {
  // An ellipse without width or height is not written as an object.
  if (e->radii.x == 0 || e->radii.y == 0)
    return;
  writeComments(out, e->comment);
  out << "1 ";
  writeCommon(out, e, e->subType);
  out << ' ' << e->direction << ' ';
  out.setRealNumberPrecision(4);
  out << e->angle << ' ' << e->center.x << ' ' << e->center.y << ' ' << e->radii.x << ' '
      << e->radii.y << ' ' << e->start.x << ' ' << e->start.y << ' ' << e->end.x << ' ' << e->end.y
      << '\n';
}

void writeLine(TrazelTextStream &out, FigLine *l) {
  if (!l->points)
    return;
  writeComments(out, l->comment);
  out << "2 ";
  writeCommon(out, l, l->subType);
  // Flags and count tell the reader how many arrow lines and points to take, so what follows must
  // keep this order: arrows, picture line, points.
  out << ' ' << l->joinStyle << ' ' << l->capStyle << ' ' << l->radius << ' '
      << (l->forwardArrow ? 1 : 0) << ' ' << (l->backwardArrow ? 1 : 0) << ' '
      << countPoints(l->points) << '\n';
  writeArrows(out, l->forwardArrow, l->backwardArrow);
  if (l->subType == T_PICTURE) {
    // A picture without a file name gets a placeholder, so the line always has its second field.
    const bool named = l->pic && !l->pic->fileName.isEmpty();
    out << '\t' << (l->pic ? l->pic->flipped : 0) << ' ' << (named ? l->pic->fileName : EMPTY_PIC)
        << '\n';
  }
  writePoints(out, l->points);
}

void writeSpline(TrazelTextStream &out, FigSpline *s) {
  if (!s->points)
    return;
  writeComments(out, s->comment);
  const int n = countPoints(s->points);
  out << "3 ";
  writeCommon(out, s, s->subType);
  out << ' ' << s->capStyle << ' ' << (s->forwardArrow ? 1 : 0) << ' ' << (s->backwardArrow ? 1 : 0)
      << ' ' << n << '\n';
  writeArrows(out, s->forwardArrow, s->backwardArrow);
  writePoints(out, s->points);
  // Readers expect exactly one factor per point; a spline whose chain is
  // missing or short gets the factors a new spline of its kind would have.
  const double a = (s->subType & 0x6) ? -1.0 : 1.0;
  // Defaults by sub-type: open type 0 with four points gives 0 1 1 0, open type 2 gives 0 -1 -1 0,
  // and closed types repeat 1 or -1 throughout.
  const double end = (s->subType & 1) ? a : 0.0;
  out.setRealNumberPrecision(3);
  out << '\t';
  FigShapeFactor *f = s->shapeFactors;
  for (int i = 0; i < n; ++i) {
    double v = (i == 0 || i == n - 1) ? end : a;
    if (f) {
      // Factors that exist are used in order; once the chain runs out, the remaining positions
      // take the defaults for their place. Surplus factors are ignored.
      v = f->value;
      f = f->next;
    }
    out << ' ' << v;
    if ((i + 1) % FACTORS_PER_LINE == 0 && i + 1 < n)
      out << "\n\t";
  }
  out << '\n';
}

void writeText(CFigContext *ctx, TrazelTextStream &out, FigText *t) {
  // An empty text is not written as an object.
  if (t->text.isEmpty())
    return;
  writeComments(out, t->comment);
  out << "4 " << t->subType << ' ' << t->color << ' ' << t->depth << ' ' << t->penStyle << ' '
      << t->font << ' ' << t->fontSize << ' ';
  // Height and length are worked out at saving for other readers of the format; read_textobject
  // skips both.
  const SavedTextMetrics metrics = savedTextMetrics(ctx, t);
  out.setRealNumberPrecision(4);
  out << t->angle << ' ' << t->fontFlags << ' ' << metrics.height << ' ' << metrics.length << ' '
      << t->x << ' ' << t->y << ' ' << escapeFigText(t->text) << "\\001\n";
}

void writeArc(TrazelTextStream &out, FigArc *a) {
  writeComments(out, a->comment);
  out << "5 ";
  // Back to the file's numbering from 1, which read_arcobject undoes.
  writeCommon(out, a, a->subType + 1);
  out << ' ' << a->capStyle << ' ' << a->direction << ' ' << (a->forwardArrow ? 1 : 0) << ' '
      << (a->backwardArrow ? 1 : 0) << ' ';
  out.setRealNumberPrecision(3);
  out << a->centerX << ' ' << a->centerY;
  for (const FigPoint &p : a->point)
    out << ' ' << p.x << ' ' << p.y;
  out << '\n';
  writeArrows(out, a->forwardArrow, a->backwardArrow);
}

void writeCompound(CFigContext *ctx, TrazelTextStream &out, FigIdSet &ids, FigCompound *c) {
  writeComments(out, c->comment);
  out << "6 " << c->upperLeft.x << ' ' << c->upperLeft.y << ' ' << c->lowerRight.x << ' '
      << c->lowerRight.y << '\n';
  // Members are written in full between the corner line and the closing -6, with ids and links of
  // their own. A nested compound ends with its own -6 before the outer one goes on, which is how
  // the reader finds the end of each level.
  for (FigObject *m : *c->members) {
    if (m->objectType != O_COMPOUND)
      ++num_object;
    writeObject(ctx, out, ids, m);
  }
  out << "-6\n";
}
