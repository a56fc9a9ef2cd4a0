#pragma once
// Writing a document as a FIG 3.2 file: header, creator and version
// comments, figure comment, user colours, then every object in drawing order,
// each preceded by its "# METADATA" id line and, for polylines and splines,
// its link lines.

#include <QList>
#include <QString>

#include <vector>

class CFigContext;
class QIODevice;
class FigObject;
class FigEllipse;
class FigLine;
class FigSpline;
class FigText;
class FigArc;
class FigCompound;
class TrazelTextStream;
struct FigArrow;

// Ids of the drawing being written, gathered once, when the first link asks.
class FigIdSet {
public:
  explicit FigIdSet(QList<FigObject *> *all) : all_(all) {}
  bool contains(long id);

private:
  QList<FigObject *> *all_; // borrows: the drawing's top-level list
  // Sorted: built and searched far faster than a hash set of as many ids.
  std::vector<long> ids_;
  bool built_ = false;
};

// Writes the document to fileName through a temporary file that replaces it
// only when everything was written: true on success. On any failure the old
// file is left as it was, the status line and the log say why, and the
// result is false. A folder that refuses the temporary file but holds a
// writable fileName gets the file written in place, which the status line
// tells: a failure part way then leaves it incomplete. The encoding is the "file encoding"
// setting's, or ISO 8859-1 for a document read from a file that was not UTF-8.
bool write_file(CFigContext *ctx, const QString &fileName);

// What a finished save tells: the objects saved on the status line (and the
// log, when the file had to be written in place), and a warning for the
// characters the file's encoding could not hold.
void reportWritten(const QString &fileName, long objects, bool inPlace, int unencodable);

// The bytes write_file puts in a file, written to device in the same
// encoding; false when the device took less than it was given.
// *unencodable gets the number of characters the encoding could not hold.
bool writeFigure(CFigContext *ctx, QIODevice *device, int *unencodable);

// The parts of a file, each writing to the stream.
void writeFigHeader(CFigContext *ctx, TrazelTextStream &out);
void writeColordefs(CFigContext *ctx, TrazelTextStream &out);
int writeObjects(CFigContext *ctx, TrazelTextStream &out);
void writeObject(CFigContext *ctx, TrazelTextStream &out, FigIdSet &ids, FigObject *obj);
void writeLinks(TrazelTextStream &out, FigIdSet &ids, FigObject *obj);
void writeComments(TrazelTextStream &out, const QString &comment);
void writeArrows(TrazelTextStream &out, FigArrow *forward, FigArrow *backward);
void writeEllipse(TrazelTextStream &out, FigEllipse *e);
void writeLine(TrazelTextStream &out, FigLine *l);
void writeSpline(TrazelTextStream &out, FigSpline *s);
// A text's height and length are its measures at SAVED_METRICS_ZOOM, not at
// the view's zoom.
void writeText(CFigContext *ctx, TrazelTextStream &out, FigText *t);
void writeArc(TrazelTextStream &out, FigArc *a);
void writeCompound(CFigContext *ctx, TrazelTextStream &out, FigIdSet &ids, FigCompound *c);

// A text as it stands in a FIG text line: backslashes doubled, control
// characters as a backslash and three octal digits.
QString escapeFigText(const QString &text);
