// The readers of the object kinds and the repairs of values read.
#include "fig/TrazelTextStream.h"
#include "fig/f_picobj.h"
#include "fig/f_read.h"
#include "fig/f_util.h"
#include "fig/fontMetrics.h"
#include "fig/globals.h"
#include "fig/textEscapes.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/u_free.h"
#include "model/u_list.h"
#include "model/u_msg.h"

#include <QByteArray>

#include <cmath>

namespace {

// As a float, two pi rounds to slightly more than the double below. fix_angle compares against the
// double and subtracts the float, so an angle equal to this constant counts as a full turn and
// becomes 0.
constexpr float TWO_PI_F = 6.2831855f;
constexpr double TWO_PI_D = 6.283185307179586;
constexpr int MAX_DEPTH = 999;
constexpr int MAX_AREA_FILL = 62;
constexpr int MAX_THICKNESS = 100000;
constexpr int MAX_ARROW_TYPE = 14;

// "Invalid <what> (value) at line n, setting to fallback." when value lies
// outside lo..hi; the value then becomes fallback.
void checkRange(int *value, int lo, int hi, int fallback, const char *what) {
  if (*value >= lo && *value <= hi)
    return;
  const QByteArray fmt = QByteArray("Invalid ") + what + " (%d) at line %d, setting to %d.";
  put_msg(fmt.constData(), static_cast<long>(*value), static_cast<long>(save_line),
          static_cast<long>(fallback));
  *value = fallback;
}

// One object line being read: its fields and the repairs shared by the kinds.
class ObjectLine {
public:
  // Fixes save_line at the object's own line, so repairs reported later still name it after arrows
  // and points have been read from further lines. The object code is consumed here, and each
  // reader starts at the sub-type or colour field that follows it.
  ObjectLine(QByteArrayView line) : fields(line) {
    save_line = line_no;
    fields.readInt(); // the object code
  }
  // Runs on every return path of a reader, also when the object is dropped, and so gives one
  // message per object however many of its coordinates were out of range.
  ~ObjectLine() {
    if (clamped)
      put_msg("Invalid coordinate at line %d, clamped.", static_cast<long>(save_line));
  }
  // A copy would carry the clamped flag along and report the same object twice.
  ObjectLine(const ObjectLine &) = delete;
  ObjectLine &operator=(const ObjectLine &) = delete;

  int readInt() { return fields.readInt(); }
  double readReal() { return fields.readReal(); }
  int readCoord() { return coord(fields.readInt()); }

  // Brings a coordinate within the limit and remembers that it did: 250000000 becomes 100000000.
  // Points on later lines go through here too, by way of readPoints.
  int coord(int v) {
    if (v > FIG_COORD_LIMIT || v < -FIG_COORD_LIMIT) {
      clamped = true;
      return v > 0 ? FIG_COORD_LIMIT : -FIG_COORD_LIMIT;
    }
    return v;
  }

  // Line style to style value, as every graphic kind has them.
  void readCommon(FigObject *o) {
    // The fields are taken strictly in file order, so these statements must keep the order in
    // which writeCommon writes them.
    o->lineStyle = readInt();
    o->thickness = readInt();
    o->penColor = readInt();
    o->fillColor = readInt();
    o->depth = readInt();
    o->penStyle = readInt();
    o->areaFill = readInt();
    o->styleVal = static_cast<float>(readReal());
  }

  void repairCommon(FigObject *o) {
    checkRange(&o->lineStyle, -1, 5, 0, "line style");
    // The fallback is the nearer bound: a thickness of -3 becomes 0, one of 200000 becomes 100000.
    checkRange(&o->thickness, 0, MAX_THICKNESS, o->thickness < 0 ? 0 : MAX_THICKNESS,
               "line thickness");
    checkColor(&o->penColor);
    // Must come before fix_fillstyle, which looks at the fill colour: a colour of -7 first becomes
    // -1, and only then is an area fill of 30 recognised as unusable with it.
    checkColor(&o->fillColor);
    fix_depth(&o->depth);
    fix_fillstyle(o);
  }

  // With INT_MAX as upper bound only values below -1 are replaced; a colour number that no
  // definition backs passes unchanged.
  void checkColor(int *color) { checkRange(color, -1, INT_MAX, -1, "color"); }

  // Reports an object line that ended before its last field.
  void reportIncomplete() {
    // To be asked after the last field of the line has been read. It only reports; the reader goes
    // on with the values it has and repairs them.
    if (fields.missing())
      put_msg("Incomplete object at line %d.", static_cast<long>(save_line));
  }

  FigFields fields;
  bool clamped = false;
};

// Reads the five values of one arrow line. The caller owns the arrow, which is created even when
// the input ends early; the repairs name the object's line, not the arrow's.
FigArrow *readArrow(CFigContext *ctx, TrazelTextStream &in, FigObject *o) {
  int type = 0, style = 0;
  double thickness = 0, width = 0, height = 0;
  // The chain stops at the first value that cannot be read, and the ones after it keep their
  // zeros.
  in.readInt(&type) && in.readInt(&style) && in.readReal(&thickness) && in.readReal(&width) &&
      in.readReal(&height);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  checkRange(&type, 0, MAX_ARROW_TYPE, 0, "arrow type");
  checkRange(&style, 0, 1, 0, "arrow style");
  convert_arrow(&type, &w, &h);
  return new_arrow(ctx, type, style, static_cast<float>(thickness), w, h, o->thickness);
}

// Reads the arrow lines announced by the two flags; with keep false they are
// read and dropped.
void readArrows(CFigContext *ctx, TrazelTextStream &in, FigObject *o, int forward, int backward,
                bool keep) {
  // Forward comes before backward, the order writeArrows uses. Only a flag of exactly 1 announces
  // a line. An unwanted arrow must still be read, or its numbers would be taken for the data that
  // follows.
  if (forward == 1) {
    FigArrow *a = readArrow(ctx, in, o);
    if (keep)
      o->forwardArrow = a;
    else
      delete a;
  }
  if (backward == 1) {
    FigArrow *a = readArrow(ctx, in, o);
    if (keep)
      o->backwardArrow = a;
    else
      delete a;
  }
}

// Reads the declared number of points (one at least). A count beyond the data
// that follows stops where the data ends. Returns the chain, null when no
// point could be read.
FigPoint *readPoints(TrazelTextStream &in, ObjectLine &ol, int count, int *numRead) {
  // A count of 0 or less still tries for one point, and no message is given if that point is
  // there.
  const int want = count < 1 ? 1 : count;
  FigPoint *first = nullptr, *last = nullptr;
  int n = 0;
  while (n < want) {
    int x = 0, y = 0;
    // An x without its y is discarded, so the chain holds whole points only.
    if (!in.readInt(&x) || !in.readInt(&y))
      break;
    append_point(ol.coord(x), ol.coord(y), &last);
    if (!first)
      first = last;
    ++n;
  }
  // A declared count of 5 with three pairs in the data reports 5 and 3. The callers then decide
  // from the number read, not the declared one, whether the object can be kept.
  if (n < want)
    put_msg("Invalid number of points (%d) at line %d, reading %d.", static_cast<long>(count),
            static_cast<long>(save_line), static_cast<long>(n));
  *numRead = n;
  return first;
}

// Call it after the last value of an object that spans several lines. The message takes the
// stream's own line number because save_line still holds the object line.
void finishData(TrazelTextStream &in) {
  if (in.finishData())
    put_msg("Extra values at line %d ignored.", static_cast<long>(in.lineNumber()));
}

// The pointers are cleared along with the arrows, since writeLine and writeArrows take a non-null
// pointer to mean that an arrow exists.
void dropArrows(FigObject *o) {
  delete o->forwardArrow;
  o->forwardArrow = nullptr;
  delete o->backwardArrow;
  o->backwardArrow = nullptr;
}

// Resolves the escapes of a text string: a backslash and three characters
// starting with a digit is an octal escape (the character 0 when they are not
// octal), a backslash before any other character stands for that character,
// a backslash at the very end for the character 0. An octal escape below
// 256 is a byte of the file's encoding, decoded with the escapes next to it.
QString decodeEscapes(const QString &raw, FigEncoding encoding) {
  if (!raw.contains(QLatin1Char('\\')))
    return raw;
  QString out;
  out.reserve(raw.size());
  // Bytes are collected until something else turns up, because one character may need several
  // escapes: in UTF-8, \303\251 gives the bytes C3 A9, which together are U+00E9.
  QByteArray bytes; // a run of octal escapes
  // Has to run before anything else is appended to the result, otherwise the collected bytes would
  // end up behind characters that follow them.
  const auto flush = [&] {
    if (!bytes.isEmpty()) {
      out += decodeEscapedBytes(bytes, encoding);
      bytes.clear();
    }
  };
  const qsizetype n = raw.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = raw[i];
    if (c != QLatin1Char('\\')) {
      flush();
      out += c;
      continue;
    }
    if (i + 1 >= n) {
      flush();
      out += QChar(0);
      continue;
    }
    const QChar d = raw[i + 1];
    if (d >= QLatin1Char('0') && d <= QLatin1Char('9')) {
      // With fewer than three characters left there is no room for an octal escape. The backslash
      // is kept as it is and the digits follow as ordinary characters, so a final \12 stays
      // unchanged.
      if (n - i - 1 < 3) {
        flush();
        out += c;
        continue;
      }
      int code = 0;
      bool octal = true;
      for (int k = 1; k <= 3; ++k) {
        const QChar o = raw[i + k];
        if (o < QLatin1Char('0') || o > QLatin1Char('7'))
          octal = false;
        code = code * 8 + (o.unicode() - '0');
      }
      // Three octal digits reach 511. \377 is 255 and still a byte of the encoding, whereas \400
      // is 256 and becomes the character U+0100 directly.
      if (octal && code <= 0xFF) {
        bytes += static_cast<char>(code);
      } else {
        flush();
        out += QChar(octal ? code : 0);
      }
      // Skips the three digits; the loop's own increment moves past the backslash.
      i += 3;
      continue;
    }
    flush();
    out += d;
    ++i;
  }
  flush();
  return out;
}

} // namespace

// Decodes sequence by sequence, so that one malformed byte does not spoil its neighbours: every
// byte that starts no valid UTF-8 sequence becomes the character of the same number.
QString decodeEscapedBytes(QByteArrayView bytes, FigEncoding encoding) {
  if (encoding == FigEncoding::Latin1)
    return QString::fromLatin1(bytes);
  QString out;
  out.reserve(bytes.size());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    // The smallest code that needs a sequence of this length. It exposes overlong forms: C0 80
    // decodes to 0, below 0x80, and is rejected.
    char32_t code = 0, least = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
      length = 2;
      code = lead & 0x1F;
      least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      code = lead & 0x0F;
      least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      code = lead & 0x07;
      least = 0x10000;
    }
    // A sequence cut off by the end of the bytes is invalid, and this test keeps the loop below
    // from reading past them.
    bool valid = length > 0 && i + length <= n;
    for (int k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      valid = (b & 0xC0) == 0x80;
      code = (code << 6) | (b & 0x3F);
    }
    valid = valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
      // ASCII bytes come this way too, as they match none of the lead ranges. Just one byte is
      // consumed, so the next one gets its own chance to start a sequence.
      out += QChar(lead);
      ++i;
      continue;
    }
    if (QChar::requiresSurrogates(code)) {
      out += QChar(QChar::highSurrogate(code));
      out += QChar(QChar::lowSurrogate(code));
    } else {
      out += QChar(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

// ---- Repairs --------------------------------------------------------------------

void fix_angle(float *angle) {
  // An infinite angle would keep the loops below running forever, and NaN would slip through all
  // their comparisons.
  if (!std::isfinite(*angle)) {
    *angle = 0.0f;
    return;
  }
  // A far-out angle would take forever to bring down step by step.
  if (std::fabs(*angle) > 1000.0f)
    *angle = static_cast<float>(std::fmod(static_cast<double>(*angle), TWO_PI_D));
  while (*angle < 0.0f)
    *angle += TWO_PI_F;
  // Must follow the loop above: a tiny negative angle such as -1e-10 plus a full turn rounds to
  // TWO_PI_F itself, which this loop takes back to 0.
  while (static_cast<double>(*angle) >= TWO_PI_D)
    *angle -= TWO_PI_F;
  if (*angle < 0.0f)
    *angle = 0.0f;
}

// Only a depth that is too large is reported; a negative one becomes 0 silently.
void fix_depth(int *depth) {
  if (*depth > MAX_DEPTH) {
    put_msg("Depth > Maximum allowed (%d), setting to %d in line %d.", static_cast<long>(MAX_DEPTH),
            static_cast<long>(MAX_DEPTH), static_cast<long>(save_line));
    *depth = MAX_DEPTH;
  } else if (*depth < 0) {
    *depth = 0;
  }
}

void fix_fillstyle(FigObject *object) {
  // Fills 21 to 40 are tints, which do not apply to the default colour or black: fill 30 with
  // colour 0 becomes -1, with colour 4 it stays. Otherwise the value is brought within -1..62, so
  // 70 becomes 62.
  if ((object->fillColor == -1 || object->fillColor == 0) && object->areaFill >= 21 &&
      object->areaFill <= 40)
    object->areaFill = -1;
  else if (object->areaFill < -1)
    object->areaFill = -1;
  else if (object->areaFill > MAX_AREA_FILL)
    object->areaFill = MAX_AREA_FILL;
}

void convert_arrow(int *type, float *, float *) {
  if (*type > MAX_ARROW_TYPE)
    *type = 0;
}

// ---- Object readers ---------------------------------------------------------------

FigEllipse *read_ellipseobject(CFigContext *, QByteArrayView line) {
  ObjectLine ol(line);
  auto *e = new FigEllipse;
  e->subType = ol.readInt();
  ol.readCommon(e);
  e->direction = ol.readInt();
  e->angle = static_cast<float>(ol.readReal());
  e->center.x = ol.readCoord();
  e->center.y = ol.readCoord();
  e->radii.x = ol.readCoord();
  e->radii.y = ol.readCoord();
  e->start.x = ol.readCoord();
  e->start.y = ol.readCoord();
  e->end.x = ol.readCoord();
  e->end.y = ol.readCoord();
  // Repairs start only after the whole line has been read, so a repair cannot disturb the sequence
  // of fields.
  ol.reportIncomplete();
  checkRange(&e->subType, 1, 4, 1, "ellipse sub-type");
  ol.repairCommon(e);
  fix_angle(&e->angle);
  e->comment = attach_comments();
  return e;
}

// The object line is followed by the arrow lines, for a picture its flag and file name, and then
// the points. Everything is read before the object is judged, so that a dropped one leaves the
// stream behind its data. A dropped line also leaves its comments pending.
FigLine *read_lineobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in) {
  ObjectLine ol(line);
  auto *l = new FigLine;
  l->subType = ol.readInt();
  ol.readCommon(l);
  l->joinStyle = ol.readInt();
  l->capStyle = ol.readInt();
  l->radius = ol.readCoord();
  const int forward = ol.readInt();
  const int backward = ol.readInt();
  const int count = ol.readInt();
  ol.reportIncomplete();
  checkRange(&l->subType, 1, 5, 1, "polyline sub-type");
  ol.repairCommon(l);
  checkRange(&l->joinStyle, 0, 2, 0, "join style");
  checkRange(&l->capStyle, 0, 2, 0, "cap style");
  if (l->radius < -1)
    l->radius = -1;

  readArrows(ctx, in, l, forward, backward, true);
  if (l->subType == T_PICTURE) {
    l->pic = new FigPic;
    int flipped = 0;
    in.readInt(&flipped);
    l->pic->flipped = flipped ? 1 : 0;
    // The name is the whole rest of the line without surrounding blanks, so it may contain blanks
    // itself.
    l->pic->fileName = in.decode(figparse::trimmed(in.restOfLine()));
  }
  int n = 0;
  l->points = readPoints(in, ol, count, &n);
  finishData(in);

  // No message is needed here, readPoints has already reported the shortage.
  if (n == 0) {
    delete l;
    return nullptr;
  }
  // Box-like shapes list four corners and then repeat the first, so a complete one has five
  // points.
  if (n <= 4 && (l->subType == T_BOX || l->subType == T_ARCBOX || l->subType == T_PICTURE)) {
    const char *kind = l->subType == T_BOX ? "box" : l->subType == T_ARCBOX ? "arcbox" : "picture";
    put_msg("Deleting zero-size %s at line %d", kind, static_cast<long>(save_line));
    delete l;
    return nullptr;
  }
  if (l->subType == T_POLYGON && n <= 2) {
    put_msg("Deleting polygon containing fewer than 3 points at line %d",
            static_cast<long>(save_line));
    delete l;
    return nullptr;
  }
  // A single point gives no direction for an arrow to follow.
  if (n == 1)
    dropArrows(l);
  // Left until the object is known to be kept, so that no picture is read for one that is dropped.
  if (l->pic)
    read_picobj(ctx, l, l->pic);
  l->comment = attach_comments();
  return l;
}

// Version 3.1 data carries no shape factors, so they are computed; later data lists one per point.
// In both cases the spline returned has had its factors set, and the stream is past its data even
// when it is dropped.
FigSpline *read_splineobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in,
                             int version) {
  ObjectLine ol(line);
  auto *s = new FigSpline;
  s->subType = ol.readInt();
  ol.readCommon(s);
  s->capStyle = ol.readInt();
  const int forward = ol.readInt();
  const int backward = ol.readInt();
  const int count = ol.readInt();
  ol.reportIncomplete();
  checkRange(&s->subType, 0, 5, 0, "spline sub-type");
  ol.repairCommon(s);
  checkRange(&s->capStyle, 0, 2, 0, "cap style");

  readArrows(ctx, in, s, forward, backward, true);
  int n = 0;
  s->points = readPoints(in, ol, count, &n);
  // The odd sub-types 1, 3 and 5 are the closed ones.
  const bool closed = s->subType & 1;

  if (version == 31) {
    if (s->subType == T_OPEN_INTERP || s->subType == T_CLOSED_INTERP) {
      double ignored = 0;
      // Interpolated splines of 3.1 have four more numbers per point, which are skipped: 5 points
      // mean 20 values.
      for (int i = 0; i < 4 * n && in.readReal(&ignored); ++i) {
      }
    }
    // The first point of a closed 3.1 spline is taken off. It is unlinked before it is freed, so
    // the rest of the chain survives, and make_sfactors below sees only the points that remain.
    if (closed && s->points) {
      FigPoint *p = s->points;
      s->points = p->next;
      p->next = nullptr;
      free_points(p);
      --n;
    }
    finishData(in);
    if (n == 0) {
      if (closed)
        put_msg("Closed splines must have 3 or more points, removing spline at line %d",
                static_cast<long>(save_line));
      delete s;
      return nullptr;
    }
    make_sfactors(s);
    s->comment = attach_comments();
    return s;
  }

  // One shape factor per point; a factor beyond -1..1 is brought within.
  FigShapeFactor *last = nullptr;
  int factors = 0;
  bool outOfRange = false;
  for (; factors < n; ++factors) {
    double v = 0;
    if (!in.readReal(&v))
      break;
    if (v < -1.0 || v > 1.0) {
      outOfRange = true;
      v = v < -1.0 ? -1.0 : 1.0;
    }
    auto *f = new FigShapeFactor;
    f->value = v;
    if (last)
      last->next = f;
    else
      s->shapeFactors = f;
    last = f;
  }
  finishData(in);
  // Told once per spline, however many factors were out of range; a factor of 1.7 has become 1.
  if (outOfRange)
    put_msg("Invalid shape factor at line %d, setting it within -1..1.",
            static_cast<long>(save_line));
  if (n == 0) {
    delete s;
    return nullptr;
  }
  if (closed && n <= 2) {
    put_msg("Closed splines must have 3 or more points, removing spline at line %d",
            static_cast<long>(save_line));
    delete s;
    return nullptr;
  }
  if (!closed && n == 1) {
    put_msg("Open splines must have 2 or more points, removing spline at line %d",
            static_cast<long>(save_line));
    delete s;
    return nullptr;
  }
  // A partial chain is thrown away whole, not filled up: with 6 points and 4 factors, all six get
  // defaults.
  if (factors < n) {
    put_msg("Missing shape factors at line %d, using defaults.", static_cast<long>(save_line));
    free_sfactors(s->shapeFactors);
    s->shapeFactors = nullptr;
    make_sfactors(s);
  }
  s->comment = attach_comments();
  return s;
}

// Everything is on the object line; the stream serves only to decode the string. Each field is
// repaired or given a default, so this reader never returns null.
FigText *read_textobject(CFigContext *, QByteArrayView line, TrazelTextStream &in) {
  ObjectLine ol(line);
  auto *t = new FigText;
  t->subType = ol.readInt();
  t->color = ol.readInt();
  t->depth = ol.readInt();
  t->penStyle = ol.readInt();
  t->font = ol.readInt();
  const double size = ol.readReal();
  t->angle = static_cast<float>(ol.readReal());
  t->fontFlags = ol.readInt();
  ol.readReal(); // height: measured anew
  ol.readReal(); // length: measured anew
  t->x = ol.readCoord();
  t->y = ol.readCoord();
  ol.reportIncomplete();
  QByteArrayView raw = ol.fields.rest();
  // Only the one separating blank is removed; further leading blanks belong to the text.
  if (!raw.isEmpty())
    raw = raw.sliced(1);
  // Only the terminator goes: "\001" inside the text is an escaped character.
  if (raw.endsWith("\\001"))
    raw.chop(4);
  // The terminator has to be gone by now, since decodeEscapes would turn it into a character 1 at
  // the end of the text.
  const QString undecoded = in.decode(raw);

  if (t->font == -1)
    t->font = 0;
  // Sizes above -2 and below 1 truncate to -1 or 0 and mean the default of 12. Others are kept
  // within 1..500: -5 gives 1 and 900 gives 500.
  const double whole = std::trunc(size);
  if (whole == 0.0 || whole == -1.0)
    t->fontSize = 12;
  else
    t->fontSize = std::max(1, std::min(500, round2(size)));
  fix_angle(&t->angle);
  // Flags of -1 have every bit set, the PostScript one included, so that value is excluded by name
  // and is held to the LaTeX limit.
  const int fontLimit =
      (t->fontFlags & TEXT_PS_FONT) && t->fontFlags != -1 ? FONTMAP_COUNT : LATEX_FONT_COUNT;
  if (t->font >= fontLimit || t->font < -1) {
    put_msg("Invalid text font (%d) at line %d, setting to DEFAULT.", static_cast<long>(t->font),
            static_cast<long>(save_line));
    t->font = -1;
  }
  ol.checkColor(&t->color);
  fix_depth(&t->depth);
  t->text = decodeEscapes(undecoded, in.encoding());
  if (t->subType > T_RIGHT_JUSTIFIED || t->subType < T_LEFT_JUSTIFIED) {
    put_msg("Invalid text justification at line %d, setting to LEFT.",
            static_cast<long>(save_line));
    t->subType = T_LEFT_JUSTIFIED;
  }
  // Measured with the others once the whole file is read.
  readTexts.push_back(t);
  t->comment = attach_comments();
  return t;
}

FigArc *read_arcobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in) {
  ObjectLine ol(line);
  auto *a = new FigArc;
  int fileSubType = ol.readInt();
  ol.readCommon(a);
  a->capStyle = ol.readInt();
  a->direction = ol.readInt();
  const int forward = ol.readInt();
  const int backward = ol.readInt();
  const double cx = ol.readReal();
  const double cy = ol.readReal();
  for (FigPoint &p : a->point) {
    p.x = ol.readCoord();
    p.y = ol.readCoord();
  }
  ol.reportIncomplete();
  checkRange(&fileSubType, 1, 2, 1, "arc sub-type");
  // The file counts arc sub-types from 1, the model from 0; writeArc adds the one back.
  a->subType = fileSubType - 1;
  ol.repairCommon(a);
  checkRange(&a->capStyle, 0, 2, 0, "cap style");
  const double lim = FIG_COORD_LIMIT;
  // The centre is a real number and does not pass through coord, so it is limited here and sets
  // the same flag for the destructor's message.
  if (std::fabs(cx) > lim || std::fabs(cy) > lim)
    ol.clamped = true;
  a->centerX = static_cast<float>(std::max(-lim, std::min(lim, cx)));
  a->centerY = static_cast<float>(std::max(-lim, std::min(lim, cy)));
  // A closed arc keeps no arrows, yet the lines its flags announce are consumed.
  readArrows(ctx, in, a, forward, backward, a->subType == T_OPEN_ARC);
  finishData(in);
  a->comment = attach_comments();
  return a;
}
