// chooser_icons OUTDIR | chooser_icons --check DIR: draws the icons of the
// attribute pages' choosers and comment buttons. The 59 arrowhead icons are
// painted by the program's own line and arrowhead drawing, so each row shows
// the head as the canvas draws it; the six line-style icons follow the dash
// table below; the two comment icons are a speech bubble, empty and written.
// The images go to OUTDIR/arrows, OUTDIR/lineStyles and OUTDIR/diverse.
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
