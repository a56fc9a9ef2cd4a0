#pragma once
// LaTeX previews of special texts: what a text's LaTeX source is, the safe
// latex command line, and painting a text's image in place of the plain text.
// The typesetting itself runs in the document's background batch
// (render/texBatch.h). Images are cached in the text per paint mode and
// resolution; a failed preview marks the text so that it is painted as plain
// text without further attempts. latex runs with -interaction=nonstopmode
// -no-shell-escape and closed input, and goes on past errors: the batch
// reads from its log which texts failed.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include <QRect>

class CFigContext;
class FigText;
class QPixmap;

// Paints the text's LaTeX image (displaced by (x - text x, y - text y) FIG
// units), or the plain text while no image is there: the image is asked of
// the document's background previews (render/texBatch.h), which repaint the
// text when it arrives.
void pw_text_tex(CFigContext *ctx, int x, int y, int paintMode, FigText *text);
// Asks for the text's preview as pw_text_tex would, painting nothing: a
// paint asks for those of all its texts before it reaches them.
void askTexPreview(CFigContext *ctx, FigText *text, int paintMode);
// The canvas pixels the text's preview `image` covers where pw_text_tex
// paints it (antialiased edges aside).
QRect texPreviewScreenBox(CFigContext *ctx, FigText *text, const QPixmap &image);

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

// The folder the previews' private folders go in: the preferences' one, or
// the system's temporary folder.
QString previewBaseFolder();
// The words substituted in the latex and dvips command templates (TEMPDIR,
// OUTFILE, INFILE).
QList<QPair<QString, QString>> texCommandTokens(const QString &infile, const QString &outfile,
                                                const QString &tempdir);

// The latex program and arguments a template gives, with the safe options
// forced (and conflicting ones dropped).
QStringList latexCommandWords(const QString &infile, const QString &outfile,
                              const QString &tempdir);
