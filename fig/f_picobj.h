#pragma once
// Picture objects: loading the image of a picture box (a polyline of
// sub-type 5 with its FigPic record) and bringing the cached image into the
// orientation and flip the box asks for.
//
// Bitmaps are read by Qt's image readers straight from the file; EPS and
// PostScript files are rendered by GhostScript into a bitmap in a private
// temporary folder that is removed again right after.

#include <QHash>
#include <QPair>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

class CFigContext;
class FigLine;
class FigPic;

// Image type codes of FigPic::type, chosen by the file name's suffix.
enum PictureType : int {
  PIC_UNKNOWN = 0, // no recognised suffix; the file may still load
  PIC_EPS = 1,     // "eps", "ps": rendered by GhostScript
  PIC_GIF = 2,
  PIC_JPEG = 3,
  PIC_PNG = 5,
  PIC_TIF = 7,
  PIC_BMP = 9,
  PIC_EMF = 10,
};

// The type for a file name: its suffix is the text after the last "." (the
// whole name when there is none), compared without regard to case.
int picture_type(const QString &fileName);

// The file a picture name stands for: a relative name is taken relative to
// the folder of the document file documentFile (its text up to the last
// "/"); an absolute name, or a document file without "/", leaves it as is.
QString resolve_picture_path(const QString &documentFile, const QString &fileName);

// The images of all pictures of one figure together may take this much
// memory, as the screen keeps them (PICTURE_BYTES_PER_PIXEL a pixel). A
// picture that would pass it is read reduced, to no fewer pixels than its box
// shows at zoom 1 and to at most REDUCED_PICTURE_DETAIL times as many across
// as far as the memory left allows; below the box's size it is refused. Its
// FigPic keeps the file's own size in imageWidth and imageHeight.
constexpr qint64 FIGURE_PICTURE_MEMORY = qint64(512) << 20;
constexpr qint64 PICTURE_BYTES_PER_PIXEL = 4;
constexpr int REDUCED_PICTURE_DETAIL = 4;

// The memory an image of that size takes on the screen.
qint64 picture_memory(QSize size);
// What the pictures of a document hold now, each image counted once.
qint64 figure_picture_memory(CFigContext *ctx);

// (Re)loads the image of a picture object. The FIG reader calls it for every
// picture box it keeps, with box->pic as pic; the picture dialog and drawing
// mode call it when a file is chosen.
//  - Drops the cached image and clears the recorded sizes, orientation and
//    flip; records the box's screen size.
//  - Status line "Reading picture file...", then "OK." ("Picture "<file>"
//    shown at <w> x <h> of its <W> x <H> pixels, to keep the figure's
//    pictures within 512 MB." for a reduced one), or on failure
//    "could not read image file!" followed by the file and the reason
//    ("Unknown image format!" for type 0), or for a file that is not a
//    regular file (a named pipe, a device, a folder), which is never opened,
//    "Picture file "<file>" is not a regular file.". A figure's read says,
//    after the message that it opened, how many pictures failed or were
//    reduced and the first of each.
// A relative file name is resolved against ctx->fileName. ctx may be null
// (no document folder, no screen size). True when an image was loaded.
bool read_picobj(CFigContext *ctx, FigLine *box, FigPic *pic);

// A picture file as it stands on disk: which file (whatever name leads to
// it), how it is to be read, and its size and modification time.
struct PictureFileKey {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 modifiedSeconds = 0;
  qint64 modifiedNanoseconds = 0;
  int type = 0; // PictureType: the same file may be named as EPS or bitmap

  bool operator==(const PictureFileKey &o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modifiedSeconds == o.modifiedSeconds && modifiedNanoseconds == o.modifiedNanoseconds &&
           type == o.type;
  }
};
size_t qHash(const PictureFileKey &key, size_t seed = 0);

// Pictures looked up while one FIG file is read. A figure may show one file
// in many boxes, or name the same missing file in many: each box then shares
// the image decoded (or rendered by GhostScript) once, or the failure found
// once. Every box still reports its own outcome.
// The image of a picture file, or why there is none.
struct LoadedPicture {
  QPixmap image;        // null when the file did not load
  QSize fileSize;       // the image's size in the file; larger than image when reduced
  QString failure;      // then what went wrong, as the status line says it
  bool refused = false; // too large for the memory that was left
};

struct PictureCache {
  // By the file found; a null image for a file that did not load.
  QHash<PictureFileKey, LoadedPicture> files;
  // By name and type, for names that lead to no file as they stand (the
  // image readers then try the name with each suffix they know); a null
  // image when that failed too.
  QHash<QPair<QString, int>, LoadedPicture> names;
  // Memory of every image decoded in this read, reduced ones for larger
  // boxes included.
  qint64 bytes = 0;
  // Pictures that did not load or were reduced, and the first of each as the
  // status line told it, for the message at the end of the read.
  int failed = 0;
  QString firstFailure;
  int reduced = 0;
  QString firstReduced;
};

// Makes a cache the one of every picture load until it goes out of scope;
// the reader holds one for the length of a read. Loads outside such a scope
// always read the file. At its end, pictures that failed or were reduced
// are told through noteAfterRead.
class ReadPictureCache {
public:
  ReadPictureCache();
  ~ReadPictureCache();
  ReadPictureCache(const ReadPictureCache &) = delete;
  ReadPictureCache &operator=(const ReadPictureCache &) = delete;

private:
  PictureCache cache_;
  PictureCache *previous_; // borrows: the cache of an enclosing scope, if any
};

// Sets pic->type from the suffix and loads the image: EPS and PostScript
// through GhostScript when the EPS preview preference is on (false when it is
// off), everything else straight from the file. A picture without a file
// (no name, or "<empty>") is not looked up and gives false, and so does a
// file that is not a regular file, which is not opened. On success pixmap,
// imageWidth and imageHeight are set; on failure nothing is stored, and
// failure (when given) gets the file looked for and what went wrong.
bool readpic_by_datatype(CFigContext *ctx, FigPic *pic, QString *failure = nullptr);

// GhostScript's arguments for rendering input into the bitmap file output:
// "-q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=<device> -r<resolution> -dEPSCrop
// -sOutputFile=<output> -f <input>", input as an absolute path so that no name
// can pass for an option.
QStringList eps_conversion_arguments(const QString &input, const QString &output,
                                     const QString &device, int resolution);

// Renders an EPS or PostScript file into output through the GhostScript
// program of the preferences. True only when the program ran, ended with
// status 0 and left the output file. A program that cannot be started or
// does not end within its time is shown in a message box ("Could not execute
// '<command>'"); every failure is logged with GhostScript's error output.
bool convertEPSFile(const QString &input, const QString &output, const QString &device,
                    int resolution);

// The orientation a box asks of its image, from its first point P0 and its
// third point P2 (screen coordinates, y down): 0 when P2 is right of or level
// with P0 and below or level with it, 90 right and above, 270 left and below
// or level, 180 left and above.
int picture_orientation(int x0, int y0, int x2, int y2);
// The same for a box; 0 for a box of fewer than three points.
int picture_orientation(const FigLine *box);

// Brings the cached image to the orientation `rotation` (degrees
// counter-clockwise on screen) and the flip `flipped` (1: mirrored about the
// main diagonal first), starting from the state recorded in the picture, and
// records the new state with the display size. False when no image is loaded.
bool create_pic_pixmap(CFigContext *ctx, FigLine *box, int rotation, int displayWidth,
                       int displayHeight, int flipped);

// The three image transforms; each does nothing without an image. Mirror left
// to right; mirror top to bottom; turn counter-clockwise on screen by angle
// degrees (a multiple of 90), the recorded width and height following.
void flipx_bitmap(FigLine *box);
void flipy_bitmap(FigLine *box);
void rotate_bitmap(FigLine *box, int angle);

// Size of the box between its first and third points: in FIG units, and in
// screen pixels at the document's zoom and resolution. 0 for fewer than three
// points (and, for the screen size, without a document).
void get_box_dimension(CFigContext *ctx, FigLine *box, int *width, int *height);
void get_box_dimension_scale_down(CFigContext *ctx, FigLine *box, int *width, int *height);
