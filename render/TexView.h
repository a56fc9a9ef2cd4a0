#pragma once
// LaTeX previews of special texts: the text is typeset by latex, turned into
// EPS by dvips and into a PNG image with an alpha channel by GhostScript,
// and the image is painted in place of the plain text. Images are cached in
// the text per paint mode and resolution; a failed preview marks the text so
// that it is painted as plain text without further attempts.
//
// Each preview runs in a fresh private folder (removed afterwards) below the
// temporary folder of the preferences, so a failed run can never pick up
// the files of an earlier one. The programs get their file names as separate
// arguments; latex runs with -interaction=nonstopmode -halt-on-error
// -no-shell-escape and closed input, and any non-zero exit is a failure.

#include <QColor>
#include <QString>

class CFigContext;
class FigText;
class QPixmap;

// Names of the working files inside a preview's folder.
extern const char *const TEX_WORK_NAME; // "texclip"

// Paints the text's LaTeX image (displaced by (x - text x, y - text y) FIG
// units), or the plain text while no image is there: the image is asked of
// the document's background previews (render/texBatch.h), which repaint the
// text when it arrives.
void pw_text_tex(CFigContext *ctx, int x, int y, int paintMode, FigText *text);

// The whole pipeline for one image; true, with *out a new pixmap owned by
// the caller, when every step succeeded; otherwise *out is left untouched.
bool loadTexImage(CFigContext *ctx, FigText *text, QColor colour, int resolution, QPixmap **out);

// Writes the LaTeX source of the text (UTF-8, with the matching input
// encoding). False when the file cannot be written.
bool writeTexFile(const QString &path, FigText *text, QColor colour);
// The document template of the preferences, its input encoding made UTF-8.
QString texDocumentTemplate();
// The LaTeX document of the text from the document template.
QString texDocument(FigText *text, QColor colour);
// "\color[rgb]{r,g,b}" with each component in its shortest form.
QString getTexColorCommand(QColor colour);
// The size and font selection around the text's string.
QString getTexFontCommand(FigText *text);

// Run latex and dvips from their command templates in tempdir (TEMPDIR,
// INFILE and OUTFILE substituted word by word). True when the program ran
// and ended with status 0.
bool callTex(const QString &infile, const QString &outfile, const QString &tempdir);
bool callDvips(const QString &infile, const QString &outfile, const QString &tempdir);
// GhostScript turns the EPS file into a PNG with alpha at resolution dpi;
// the EPS file is deleted on success. True when the PNG was made.
bool convertEpsFile(const QString &eps, const QString &png, int resolution);

// The latex program and arguments a template gives, with the safe options
// forced (and conflicting ones dropped).
QStringList latexCommandWords(const QString &infile, const QString &outfile,
                              const QString &tempdir);
