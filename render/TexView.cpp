/*
 * Builds LaTeX documents and command lines for FIG texts and paints their rendered preview images.
 * Painting looks first in a cache held by the text, keyed by paint mode and pixels per inch, and
 * then asks the preview batch for an image of the text's source. While no image is ready, or after
 * a failure, the text is drawn by pw_text instead. Previews can also be requested ahead of
 * painting, and one placement helper serves both the painting and the screen box.
 */
#include "render/TexView.h"

#include "fig/externalPrograms.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/u_geom.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/paintMode.h"
#include "render/texBatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>
#include <QTransform>

#include <cmath>

namespace {

// FIG font size in points to the LaTeX size used for it.
const unsigned char texfontsizes[44] = {11, 5,  5,  5,  5,  5,  6,  7,  8,  9,  10, 11, 12, 12, 14,
                                        14, 14, 17, 17, 17, 20, 20, 20, 20, 20, 25, 25, 25, 25, 29,
                                        29, 29, 29, 29, 34, 34, 34, 34, 34, 34, 34, 41, 41, 41};

const char *const texfontfamily[6] = {"\\familydefault", "\\rmdefault", "\\rmdefault",
                                      "\\rmdefault",     "\\sfdefault", "\\ttdefault"};
const char *const texfontseries[6] = {"\\mddefault", "\\mddefault", "\\bfdefault",
                                      "\\mddefault", "\\mddefault", "\\mddefault"};
const char *const texfontshape[6] = {"\\updefault", "\\updefault", "\\itdefault",
                                     "\\updefault", "\\updefault", "\\updefault"};

// Row of the font tables for a LaTeX font number: fonts past the table look
// like sans serif, and a negative number (no LaTeX font) like the default.
int fontRow(int font) {
  if (font < 0)
    return 0;
  if (font > 5)
    return 4;
  return font;
}

// Dimmed and grayed images have their own caches because the colour is part of the rendered image.
int cacheIndex(int paintMode) {
  if (paintMode == PaintDimmed)
    return 1;
  if (paintMode == PaintGrayed)
    return 2;
  return 0;
}

bool hasDescenderLetter(const QString &s) {
  for (QChar c : s)
    if (c == u'g' || c == u'j' || c == u'p' || c == u'q' || c == u'y' || c == u'Q')
      return true;
  return false;
}

} // namespace

// An empty folder setting counts as the default, so callers get the system's temporary folder
// rather than an empty path.
QString previewBaseFolder() {
  if (texViewPreferencesData.useDefaultTempDir || texViewPreferencesData.tempDir.isEmpty())
    return QDir::tempPath();
  return texViewPreferencesData.tempDir;
}

QList<QPair<QString, QString>> texCommandTokens(const QString &infile, const QString &outfile,
                                                const QString &tempdir) {
  return {{QStringLiteral("TEMPDIR"), tempdir},
          {QStringLiteral("OUTFILE"), outfile},
          {QStringLiteral("INFILE"), infile}};
}

// Scales the 0 to 255 channels to LaTeX's 0 to 1 range: (255, 0, 51) gives {1,0,0.2}.
// QString::number ignores the locale, so the decimal sign stays a point and cannot be mistaken for
// the separating comma.
QString getTexColorCommand(QColor colour) {
  return QStringLiteral("\\color[rgb]{%1,%2,%3}")
      .arg(QString::number(colour.red() / 255.0, 'g'))
      .arg(QString::number(colour.green() / 255.0, 'g'))
      .arg(QString::number(colour.blue() / 255.0, 'g'));
}

QString getTexFontCommand(FigText *text) {
  int size = text->fontSize;
  if (size < 0)
    size = 0;
  // Sizes above 42 use 41 and negative ones share entry 0, so the index stays inside the table.
  // Size 18, for example, becomes 17 with a line spacing of 20.4pt.
  const int n = size <= 42 ? texfontsizes[size] : 41;
  const int row = fontRow(text->font);
  // The last arg call fills %3 to %6 in one pass, so a "%1" inside the user's text is not taken
  // for a placeholder. The text goes in unescaped and its own LaTeX commands take effect.
  return QStringLiteral("{\\fontsize{%1}{%2pt}\\fontfamily{%3}\\fontseries{%4}\\fontshape{%5}"
                        "\\selectfont %6}")
      .arg(n)
      .arg(QString::number(n * 1.2, 'f', 1))
      .arg(QLatin1String(texfontfamily[row]), QLatin1String(texfontseries[row]),
           QLatin1String(texfontshape[row]), text->text);
}

QString texDocumentTemplate() {
  QString doc = texViewPreferencesData.texDocumentFrame;
  // The source is written in UTF-8, so the input encoding must say so
  // whatever the template names.
  static const QRegularExpression inputenc(
      QStringLiteral("\\\\usepackage\\[[^\\]]*\\]\\{inputenc\\}"));
  doc.replace(inputenc, QStringLiteral("\\usepackage[utf8]{inputenc}"));
  return doc;
}

QString texDocument(FigText *text, QColor colour) {
  QString doc = texDocumentTemplate();
  // The colour goes in before the text, so the word COLORTOKEN inside a user's text is left alone.
  doc.replace(QStringLiteral("COLORTOKEN"), getTexColorCommand(colour));
  doc.replace(QStringLiteral("TEXTTOKEN"), getTexFontCommand(text));
  return doc;
}

bool writeTexFile(const QString &path, FigText *text, QColor colour) {
  if (!text)
    return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  QTextStream out(&file);
  out.setEncoding(QStringConverter::Utf8);
  out << texDocument(text, colour) << "\n";
  // Flushing before the check brings write errors out now; otherwise they would appear when the
  // stream is destroyed, after the result was computed.
  out.flush();
  return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

QStringList latexCommandWords(const QString &infile, const QString &outfile,
                              const QString &tempdir) {
  QStringList words = expandCommandTemplate(texViewPreferencesData.latexCommand,
                                            texCommandTokens(infile, outfile, tempdir));
  if (words.isEmpty())
    return words;
  // The fixed options follow the program name directly: nonstopmode keeps LaTeX from waiting for
  // input at an error, and the other turns off shell commands from the document.
  QStringList result{words.first(), QStringLiteral("-interaction=nonstopmode"),
                     QStringLiteral("-no-shell-escape")};
  for (int i = 1; i < words.size(); ++i) {
    const QString &w = words.at(i);
    // Leading dashes are stripped for the comparison, so -shell-escape and --shell-escape both
    // match. Options that would contradict or repeat the fixed ones are dropped; other words keep
    // their order and dashes.
    QString bare = w;
    while (bare.startsWith(u'-'))
      bare.remove(0, 1);
    if (bare.startsWith(QLatin1String("interaction")) || bare == QLatin1String("shell-escape") ||
        bare == QLatin1String("no-shell-escape") || bare == QLatin1String("shell-restricted") ||
        bare == QLatin1String("enable-write18") || bare == QLatin1String("halt-on-error"))
      continue;
    result.append(w);
  }
  return result;
}

namespace {

// Where a text's preview image goes on the canvas, for the text painted at
// (x, y): the transform that takes the image's pixels there.
QTransform previewPlacement(CFigContext *ctx, int x, int y, FigText *text, const QPixmap &image) {
  const int x0 = text->x, y0 = text->y;
  // Pixels to FIG units, 1200 to the inch: 160 pixels at 80 per inch and zoom 2 are 1200 units.
  const int widthFig = round2(static_cast<double>(static_cast<float>(image.width()) * 1200.0f /
                                                  ctx->pixPerInchX / ctx->zoom));
  const int heightFig = round2(static_cast<double>(static_cast<float>(image.height()) * 1200.0f /
                                                   ctx->pixPerInchY / ctx->zoom));
  int left = x0;
  if (text->subType == T_CENTER_JUSTIFIED)
    left = x0 - widthFig / 2;
  else if (text->subType == T_RIGHT_JUSTIFIED)
    left = x0 - widthFig;
  // The image's bottom edge starts out on the text's y; the drop below corrects this for
  // descenders.
  const int top = y0 - heightFig;
  int cx = left, cy = top;
  rotatePoint(x0, y0, left, top, &cx, &cy, static_cast<double>(text->angle));
  // The corner was rotated about the text's stored position, so the offset to the requested (x, y)
  // is added afterwards.
  const QPoint corner = toScreen(ctx, cx + x - x0, cy + y - y0);
  // With a descender the image reaches below the baseline by 31% of its height, about 6 pixels for
  // a height of 20.
  const int drop =
      hasDescenderLetter(text->text) ? round2(static_cast<double>(image.height()) * 0.31) : 0;
  QTransform place;
  // Qt applies these to a point in reverse order: the drop first, in the image's own direction,
  // then the rotation, then the move to the corner. The drop therefore stays perpendicular to a
  // slanted baseline. The angle changes from radians to degrees and its sign flips, because Qt
  // turns clockwise for positive values.
  place.translate(corner.x(), corner.y());
  place.rotate(round2(-static_cast<double>(text->angle) * 180.0 / M_PI));
  place.translate(0, drop);
  return place;
}

} // namespace

void pw_text_tex(CFigContext *ctx, int x, int y, int paintMode, FigText *text) {
  if (!ctx || !text || !ctx->painter)
    return;
  const QColor colour =
      getQColor(&ctx->drawing.shades, text->color == -1 ? 0 : text->color, paintMode, true);
  // Zoom is part of the cache key: 80 pixels per inch at zoom 1.5 looks for an image at 120, and
  // another zoom needs its own image.
  const int resolution = round2(static_cast<double>(ctx->pixPerInchX * ctx->zoom));
  QHash<int, QPixmap *> &cache = text->images[cacheIndex(paintMode)];
  QPixmap *image = nullptr;
  auto found = cache.constFind(resolution);
  if (found != cache.constEnd()) {
    image = found.value();
  } else {
    // A failure is remembered on the text, so later repaints go straight to plain drawing without
    // asking the batch again.
    if (text->texCallFailed) {
      pw_text(ctx, x, y, paintMode, text);
      return;
    }
    const QString source = texPreviewSource(text, colour);
    TexPreviewBatch *batch = texPreviewBatch(ctx, true);
    const QPixmap *ready = source.isEmpty() ? nullptr : batch->image(source, resolution);
    if (ready) {
      // The cache holds its own pixmap object, separate from the one the batch returned.
      image = new QPixmap(*ready);
      cache.insert(resolution, image);
    } else {
      if (source.isEmpty() || batch->failed(source))
        text->texCallFailed = true;
      else if (!batch->wants(source, resolution))
        batch->request(source, resolution, texPreviewSiblings(ctx, text, source), text->text);
      pw_text(ctx, x, y, paintMode, text);
      return;
    }
  }
  if (!image || image->isNull()) {
    pw_text(ctx, x, y, paintMode, text);
    return;
  }

  if (paintMode != PaintNormal && paintMode != PaintDimmed && paintMode != PaintGrayed &&
      paintMode != PaintBlackWhite)
    return;
  QPainter *painter = ctx->painter;
  // The true combines the placement with the transform already on the painter instead of replacing
  // it.
  painter->setTransform(previewPlacement(ctx, x, y, text, *image), true);
  painter->drawPixmap(0, 0, *image);
  painter->resetTransform();
}

// Requests an image without painting anything. Resolution, colour and cache slot must be derived
// just as in pw_text_tex, or the painting would look for a different image than the one requested
// here.
void askTexPreview(CFigContext *ctx, FigText *text, int paintMode) {
  if (!ctx || !text || !(text->fontFlags & 2) || text->texCallFailed ||
      !texViewPreferencesData.renderSpecialTextUsingTex || paintMode == PaintHidden)
    return;
  const int resolution = round2(static_cast<double>(ctx->pixPerInchX * ctx->zoom));
  if (text->images[cacheIndex(paintMode)].contains(resolution))
    return;
  const QString source = texPreviewSource(
      text, getQColor(&ctx->drawing.shades, text->color == -1 ? 0 : text->color, paintMode, true));
  if (source.isEmpty())
    return;
  TexPreviewBatch *batch = texPreviewBatch(ctx, true);
  if (batch->image(source, resolution) || batch->failed(source) || batch->wants(source, resolution))
    return;
  batch->request(source, resolution, texPreviewSiblings(ctx, text, source), text->text);
}

// Uses the text's own position. For a rotated text the result is the upright box around the turned
// image, widened to whole pixels; a null context or text gives an empty box.
QRect texPreviewScreenBox(CFigContext *ctx, FigText *text, const QPixmap &image) {
  if (!ctx || !text)
    return QRect();
  return previewPlacement(ctx, text->x, text->y, text, image)
      .mapRect(QRectF(image.rect()))
      .toAlignedRect();
}
