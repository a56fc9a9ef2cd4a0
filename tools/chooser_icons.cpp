// chooser_icons OUTDIR | chooser_icons --check DIR: draws the icons of the
// attribute pages' choosers and comment buttons. The 59 arrowhead icons are
// painted by the program's own line and arrowhead drawing, so each row shows
// the head as the canvas draws it; the six line-style icons follow the dash
// table below; the two comment icons are a speech bubble, empty and written;
// the six LaTeX font icons write each font's name in a face of the LaTeX
// fonts (Latin Modern), 12 pixels high.
// The images go to OUTDIR/arrows, OUTDIR/lineStyles, OUTDIR/diverse and
// OUTDIR/fonts.
// With --check nothing is written: every image is compared pixel by pixel
// with the one of that name under DIR, and each difference is listed.
// Exit status 0 when written or all equal, 1 on a difference or a file that
// cannot be read or written, 64 on bad usage.
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_list.h"
#include "render/colorFunctions.h"
#include "render/patterns.h"
#include "render/u_draw.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int ARROW_W = 28;
constexpr int ARROW_H = 16;
constexpr int ARROW_ICONS = 29;
// The heads are drawn at this zoom of 80 pixels per inch (10 FIG units a
// pixel), 9 pixels wide and 15 long, so that the round heads fit the icon's
// height and the hollow ones show their inside.
constexpr float ARROW_ZOOM = 1.5f;
constexpr int UNITS_PER_PIXEL = 10;

struct Icon {
  QString name; // path below the output folder
  QImage image;
};

// The arrowhead of index b (0 stick head, then each type hollow and filled)
// on a short shaft pointing right (forward) or left.
QImage arrowIcon(int index, bool forward, int width) {
  QImage image(width, ARROW_H, QImage::Format_RGB32);
  image.fill(Qt::white);
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  ctx.zoom = ARROW_ZOOM;
  ctx.shiftX = ctx.shiftY = 0;
  const int unitsPerPixel = UNITS_PER_PIXEL;
  const int y = (ARROW_H / 2) * unitsPerPixel;
  const int left = 3 * unitsPerPixel;
  const int right = (width - 4) * unitsPerPixel;
  FigLine line;
  line.subType = T_POLYLINE;
  line.thickness = 1;
  line.penColor = 0;
  line.depth = 50;
  FigPoint *last = nullptr;
  append_point(left, y, &last);
  line.points = last;
  append_point(right, y, &last);
  auto *head = new FigArrow;
  head->type = index == 0 ? 0 : (index + 1) / 2;
  head->style = index == 0 ? 0 : (index + 1) % 2;
  head->thickness = 1.0f;
  head->width = 90.0f;
  head->height = 150.0f;
  (forward ? line.forwardArrow : line.backwardArrow) = head;
  {
    QPainter painter(&image);
    ctx.setPainter(&painter);
    draw_line(&ctx, &line);
    ctx.setPainter(nullptr);
  }
  return image;
}

QImage blankArrowIcon() {
  QImage image(ARROW_W, ARROW_H, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Pixels on and off along the line, repeated; an empty pattern is solid.
QImage lineStyleIcon(const std::vector<int> &runs) {
  constexpr int W = 40, H = 8;
  QImage image(W, H, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  int x = 0;
  for (int i = 0; x < W; ++i) {
    const bool on = runs.empty() || i % 2 == 0;
    const int run = runs.empty() ? W : runs[i % runs.size()];
    for (int k = 0; k < run && x < W; ++k, ++x)
      if (on)
        for (int row : {3, 4})
          image.setPixel(x, row, qRgba(0, 0, 0, 255));
  }
  return image;
}

// A speech bubble; written shows three lines of text in it.
QImage commentIcon(bool written) {
  constexpr int S = 24;
  QImage image(S, S, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(2.5, 3.5, 19, 13), 3, 3);
  QPainterPath tail;
  tail.moveTo(6, 15);
  tail.lineTo(5, 21.5);
  tail.lineTo(12, 15);
  tail.closeSubpath();
  const QPainterPath shape = bubble.united(tail);
  painter.setPen(QPen(QColor(30, 30, 30), 1.5));
  painter.setBrush(written ? QColor(255, 236, 150) : QColor(255, 255, 255));
  painter.drawPath(shape);
  if (written) {
    painter.setPen(QPen(QColor(30, 30, 30), 1.2));
    for (double row : {7.5, 10.5, 13.5})
      painter.drawLine(QPointF(6, row), QPointF(row < 13 ? 18 : 14, row));
  }
  return image;
}

// The name of a LaTeX font written in a face of that kind, on a transparent
// strip 12 pixels high and as wide as the name needs.
QImage latexFontIcon(const QString &text, const QString &family, QFont::Weight weight,
                     QFont::Style style) {
  constexpr int H = 12, MARGIN = 2;
  QFont font(family);
  font.setPixelSize(11);
  font.setWeight(weight);
  font.setStyle(style);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text) + 2 * MARGIN;
  QImage image(width, H, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // The baseline leaves room for the descenders of "y" and "p".
  painter.drawText(MARGIN, H - 3, text);
  return image;
}

QList<Icon> allIcons() {
  QList<Icon> icons;
  icons.append({QStringLiteral("arrows/noarrow.png"), blankArrowIcon()});
  for (int n = 1; n <= ARROW_ICONS; ++n) {
    icons.append({QStringLiteral("arrows/back%1.png").arg(n), arrowIcon(n - 1, false, ARROW_W)});
    // The first forward icon is one pixel narrower, as the choosers have
    // always shown it.
    icons.append({QStringLiteral("arrows/forw%1.png").arg(n),
                  arrowIcon(n - 1, true, n == 1 ? ARROW_W - 1 : ARROW_W)});
  }
  const std::pair<const char *, std::vector<int>> styles[] = {
      {"solid", {}},
      {"dashed", {8, 4}},
      {"dotted", {2, 6}},
      {"dashdot", {7, 4, 2, 4}},
      {"dash2dots", {7, 4, 2, 2, 2, 3}},
      {"dash3dots", {7, 4, 2, 2, 2, 2, 2, 4}},
  };
  for (const auto &[name, pattern] : styles)
    icons.append(
        {QStringLiteral("lineStyles/%1.png").arg(QLatin1String(name)), lineStyleIcon(pattern)});
  icons.append({QStringLiteral("diverse/comment.png"), commentIcon(false)});
  icons.append({QStringLiteral("diverse/comment_filled.png"), commentIcon(true)});
  // Named as the LaTeX font table names them, in FIG LaTeX font order.
  struct LatexFace {
    const char *name;
    const char *text;
    const char *family;
    QFont::Weight weight;
    QFont::Style style;
  };
  const LatexFace faces[] = {
      {"default", "Default", "Latin Modern Roman", QFont::Normal, QFont::StyleNormal},
      {"roman", "Roman", "Latin Modern Roman", QFont::Normal, QFont::StyleNormal},
      {"bold", "Bold", "Latin Modern Roman", QFont::Bold, QFont::StyleNormal},
      {"italic", "Italic", "Latin Modern Roman", QFont::Normal, QFont::StyleItalic},
      {"sansserif", "Sans Serif", "Latin Modern Sans", QFont::Normal, QFont::StyleNormal},
      {"typewriter", "Typewriter", "Latin Modern Mono", QFont::Normal, QFont::StyleNormal},
  };
  for (const LatexFace &face : faces)
    icons.append({QStringLiteral("fonts/%1.png").arg(QLatin1String(face.name)),
                  latexFontIcon(QLatin1String(face.text), QLatin1String(face.family), face.weight,
                                face.style)});
  return icons;
}

int usage() {
  std::fprintf(stderr, "usage: chooser_icons OUTDIR | chooser_icons --check DIR\n");
  return 64;
}

} // namespace

int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const bool check = argc == 3 && QLatin1String(argv[1]) == QLatin1String("--check");
  if (!check && argc != 2)
    return usage();
  const QString dir = QString::fromLocal8Bit(argv[check ? 2 : 1]);
  set_colors();
  initializePatternBitmaps();

  int failures = 0;
  for (const Icon &icon : allIcons()) {
    const QString path = dir + QLatin1Char('/') + icon.name;
    if (check) {
      QImage stored(path);
      const QImage drawn = icon.image.convertToFormat(QImage::Format_ARGB32);
      if (stored.isNull() || stored.convertToFormat(QImage::Format_ARGB32) != drawn) {
        std::fprintf(stderr, "%s differs from the drawn icon\n", path.toLocal8Bit().constData());
        ++failures;
      }
    } else if (!QDir().mkpath(QFileInfo(path).path()) || !icon.image.save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
