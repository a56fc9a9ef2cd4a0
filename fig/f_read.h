#pragma once
// Reading FIG 3.1 and 3.2 files into a drawing.
//
// Reading is tolerant: bad values are repaired or dropped with a status-line
// message naming the line of the file, files of another resolution are
// rescaled, figures at negative coordinates are moved back onto the page on
// request, and the ids and smart links of "# METADATA" lines are restored for
// files this program wrote. Line numbers in messages are the lines of the
// file, 1 for its first line.

#include "fig/f_metadata.h"
#include "fig/regularFile.h"
#include "model/compoundNesting.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class CFigContext;
class FigDrawing;
class FigObject;
class FigEllipse;
class FigLine;
class FigSpline;
class FigText;
class FigArc;
class FigCompound;
class FigPic;
class TrazelTextStream;

// Coordinates and sizes read are kept within this magnitude so that no later
// computation on them can overflow.
constexpr int FIG_COORD_LIMIT = 100000000;
// Compounds nested deeper than MAX_COMPOUND_NESTING (model/compoundNesting.h)
// are merged into their parent, with a message that outlasts the read.

// Results of read_fig besides 0 and a system error number.
constexpr int READ_REPORTED_FAILURE = -1;
// Nothing but a first line that is blank or begins with "#FIG".
constexpr int READ_EMPTY_FILE = -2;
// A named pipe, a device or a socket: never opened (a folder gives EISDIR).
constexpr int READ_NOT_REGULAR_FILE = NOT_A_REGULAR_FILE;
// The progress of the read asked it to stop.
constexpr int READ_CANCELLED = -4;
static_assert(READ_CANCELLED != READ_NOT_REGULAR_FILE && READ_CANCELLED != READ_EMPTY_FILE &&
                  READ_CANCELLED != READ_REPORTED_FAILURE,
              "every result of a read tells one thing");

// With the "file encoding" setting UTF-8, a file that is not valid UTF-8
// (and has no byte-order mark) is read as ISO 8859-1 as a whole, with the
// message "<file> is not UTF-8; read as ISO 8859-1" on the status line and in
// the log; unless the read merges, the document is then saved in ISO 8859-1.

// Opens fileName into ctx, a new document: true when the figure was read.
bool load_file(CFigContext *ctx, const QString &fileName);

// Told how far a read has got: bytes of the file taken so far and its size.
// Called every few milliseconds of reading on the reading thread, so that
// the window can answer between; false asks the read to stop.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;
// The same, telling progress while it reads. A read that progress stopped
// leaves ctx's drawing empty, shows no message, leaves the layers panel alone
// and sets *cancelled.
bool load_file(CFigContext *ctx, const QString &fileName, const ReadProgress &progress,
               bool *cancelled);

// Reads fileName into drawing (user colours always go into ctx's drawing).
// merge is set for reads into an auxiliary context: orientation and units are
// left alone and negative coordinates shifted without asking. dx, dy move
// every object read. 0 on success, READ_REPORTED_FAILURE, READ_EMPTY_FILE,
// READ_NOT_REGULAR_FILE, or the system error number when the file cannot be
// opened or read.
int read_fig(CFigContext *ctx, const QString &fileName, FigDrawing *drawing, bool merge, int dx,
             int dy);
// The same on an open stream; fileName is only used for the document's file
// name and messages.
int read_fig_stream(CFigContext *ctx, TrazelTextStream &in, const QString &fileName,
                    FigDrawing *drawing, bool merge, int dx, int dy);

// The header: 0, READ_REPORTED_FAILURE or READ_EMPTY_FILE; *version becomes
// the file's version times ten (31 or 32 when it is accepted).
int readPreamble(CFigContext *ctx, TrazelTextStream &in, FigDrawing *drawing, bool merge,
                 int *version);
// Every object after the header, then ids and links. 0, or the system error
// number when the input failed.
int read_objects(CFigContext *ctx, TrazelTextStream &in, FigDrawing *drawing, int version);

// The next data line, collecting comment lines into `comments` and METADATA
// lines into *metadata (dropped when metadata is null). Empty and blank lines
// are skipped. False at the end of the input.
bool read_line(TrazelTextStream &in, FigMetadata *metadata, QByteArrayView *line);
bool read_line(TrazelTextStream &in, QByteArrayView *line);

// Object readers: each takes the object line and returns the new object
// (owned by the caller), or null when the object was dropped. The line view
// is read before any further input.
FigEllipse *read_ellipseobject(CFigContext *ctx, QByteArrayView line);
FigLine *read_lineobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in);
FigSpline *read_splineobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in,
                             int version);
FigText *read_textobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in);
FigArc *read_arcobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in);
// Reads members up to "-6" (or the end of the input); their METADATA records
// go into metadata.
FigCompound *read_compoundobject(CFigContext *ctx, QByteArrayView line, TrazelTextStream &in,
                                 FigDrawing *drawing, FigMetadataList &metadata, int version,
                                 int nesting = 0);
// A user colour definition; user colours go into ctx's drawing.
void read_colordef(CFigContext *ctx, QByteArrayView line);

// Index into paper_sizes of a header paper line, or -1.
int parse_papersize(const QString &line);
// Sets isFromTrazel and drops the creator comment when it leads the list.
void checkCreator(QStringList &pending);
// Appends a comment line, less its "#" and one blank, to `comments`.
void save_comment(const QString &line);
// The pending comments joined by line feeds; empties them.
QString attach_comments();

// Repairs of values read.
void fix_angle(float *angle);
void fix_depth(int *depth);
void fix_fillstyle(FigObject *object);
void convert_arrow(int *type, float *width, float *height);

// Ends a read: restores the numeric convention, stops deferring and
// refreshes the layers panel.
void finish(CFigContext *ctx);
// Reports a failed read on the status line and in a warning box: a header
// that was refused (READ_REPORTED_FAILURE) with the message it gave, unless
// a box told it already; every other result with its own text.
void read_fail_message(const QString &fileName, int result);

// Shows text on the status line; during a read it is shown again once the
// read has succeeded, after the message that the figure was opened, so that
// it is not lost under it. Each text is kept once.
void noteAfterRead(const QString &text);

void doMessage(const char *msg);
void doMessage2(const char *fmt, long a, long b);
