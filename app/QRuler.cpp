/*
 * Draws a ruler as three levels of ticks laid over one another, with a red line at the pointer.
 * Setters store a value and queue a repaint; paintEvent then works everything out afresh from the
 * stored origin, unit and zoom. For each level levelTicks computes positions and numbers without
 * painting, and drawAScaleMeter turns them into lines and text for either direction.
 */
#include "app/QRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
const QColor RULER_BACKGROUND(236, 233, 216);
// Numbers only where whole units lie at least this many pixels apart.
constexpr double MIN_LABELLED_STEP = 12.0;
constexpr double MIN_STEP = 2.0;

// A tick number kept inside the int range for an origin scrolled very far
// away.
int tickNumber(double wholeSteps) {
  return wholeSteps > 1e9 ? 1000000000 : static_cast<int>(wholeSteps);
}
} // namespace

QRuler::QRuler(QRuler::RulerType type, QWidget *parent) : QWidget(parent), type_(type) {
  // Without tracking, Qt sends move events only while a button is held, and the red mark would not
  // follow a free pointer.
  setMouseTracking(true);
  QFont font(QStringLiteral("Helvetica"), 7, 300);
  font.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
  setFont(font);
}

QRuler::~QRuler() = default;

QSize QRuler::minimumSizeHint() const {
  // Only the thickness is fixed, at the 20 pixels that QTChildFrm::addRulers reserves; the length
  // is left to the layout.
  return type_ == Horizontal ? QSize(0, 20) : QSize(20, 0);
}

void QRuler::setOrigin(double origin) {
  if (origin == origin_)
    return;
  origin_ = origin;
  update();
}

void QRuler::setRulerUnit(double unit) {
  if (unit == rulerUnit_)
    return;
  rulerUnit_ = unit;
  update();
}

void QRuler::setRulerZoom(double zoom) {
  if (zoom == rulerZoom_)
    return;
  rulerZoom_ = zoom;
  update();
}

void QRuler::setCursorPos(QPoint pos) {
  cursorPos_ = pos;
  update();
}

void QRuler::setMouseTrack(bool track) {
  if (track == mouseTracking_)
    return;
  mouseTracking_ = track;
  setMouseTracking(track);
  update();
}

QList<QRuler::Tick> QRuler::levelTicks(double scaleMeter, double start, double end,
                                       bool drawText) const {
  QList<Tick> ticks;
  // Each level drops out on its own. At 0.15 pixels per hundredth, 10 hundredths are 1.5 pixels
  // and give no ticks, while 50 give 7.5 and 100 give 15. QTChildFrm already multiplies its zoom
  // into the unit, so passing it as rulerZoom_ too would count it twice.
  const double step = rulerUnit_ * scaleMeter * rulerZoom_;
  // Also refuses a zero, negative or undefined unit, which would loop forever.
  if (!(step >= MIN_STEP))
    return ticks;
  // With the origin in view the ticks run outwards both ways, and the origin's own tick is in both
  // runs.
  if (start <= origin_ && origin_ <= end) {
    drawFromOriginTo(&ticks, origin_, end, 0, step, drawText);
    drawFromOriginTo(&ticks, origin_, start, 0, -step, drawText);
  } else if (origin_ < start) {
    // Skips the whole steps before the view. With origin -100, start 0 and step 40, n is 2: the
    // first tick lies at -20 with number 2, just outside, so that its text can still reach into
    // view.
    const double n = std::floor((start - origin_) / step);
    drawFromOriginTo(&ticks, origin_ + n * step, end, tickNumber(n), step, drawText);
  } else {
    // The mirror case runs backwards from the tick at or just past the end: origin 500, end 300
    // and step 60 give n = 3 and a first mark at 320.
    const double n = std::floor((origin_ - end) / step);
    drawFromOriginTo(&ticks, origin_ - n * step, start, tickNumber(n), -step, drawText);
  }
  return ticks;
}

void QRuler::drawFromOriginTo(QList<Tick> *ticks, double startMark, double endMark, int startTickNo,
                              double step, bool drawText) const {
  int number = startTickNo;
  const bool labelled = drawText_ && drawText && step > MIN_LABELLED_STEP;
  // Each mark from the start, not by adding steps up: the sum drifts and
  // would lose the last tick at the edge.
  for (long i = 0;; ++i) {
    const double mark = startMark + static_cast<double>(i) * step;
    if (step > 0 ? mark > endMark : mark < endMark)
      break;
    ticks->append(Tick{mark, labelled ? number : -1});
    if (labelled)
      ++number;
  }
}

void QRuler::drawAScaleMeter(QPainter *painter, QRectF rulerRect, double scaleMeter,
                             double startPosition, bool drawText) {
  const bool horizontal = type_ == Horizontal;
  const double start = horizontal ? rulerRect.left() : rulerRect.top();
  const double end =
      horizontal ? rulerRect.left() + rulerRect.width() : rulerRect.top() + rulerRect.height();
  const QList<Tick> ticks = levelTicks(scaleMeter, start, end, drawText);
  for (const Tick &tick : ticks) {
    if (horizontal)
      painter->drawLine(QLineF(tick.position, rulerRect.top() + startPosition, tick.position,
                               rulerRect.top() + rulerRect.height()));
    else
      painter->drawLine(QLineF(rulerRect.left() + startPosition, tick.position,
                               rulerRect.left() + rulerRect.width(), tick.position));
    if (tick.number < 0)
      continue;
    const QString text = QString::number(tick.number);
    if (horizontal)
      painter->drawText(QPoint(static_cast<int>(tick.position + 3),
                               static_cast<int>(rulerRect.top() + startPosition + 9)),
                        text);
    else
      painter->drawText(QPoint(static_cast<int>(rulerRect.left() + startPosition + 1),
                               static_cast<int>(tick.position - 2)),
                        text);
  }
}

void QRuler::drawMousePosTick(QPainter *painter) {
  if (!mouseTracking_)
    return;
  painter->setPen(QPen(Qt::red, 1));
  if (type_ == Horizontal)
    painter->drawLine(cursorPos_.x(), 0, cursorPos_.x(), height() - 1);
  else
    painter->drawLine(0, cursorPos_.y(), width() - 1, cursorPos_.y());
}

void QRuler::mouseMoveEvent(QMouseEvent *event) {
  const QPointF pos = event->position();
  cursorPos_ =
      QPoint(static_cast<int>(std::lround(pos.x())), static_cast<int>(std::lround(pos.y())));
  update();
  // The base class ignores the event, so it goes on to the parent widget.
  QWidget::mouseMoveEvent(event);
}

void QRuler::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QPen tickPen(Qt::black, 0, Qt::SolidLine); // width 0: cosmetic, one device pixel
  tickPen.setCosmetic(true);
  painter.setPen(tickPen);
  const QRectF rulerRect(0, 0, width(), height());
  painter.fillRect(rulerRect, RULER_BACKGROUND);
  const double thickness = type_ == Horizontal ? height() : width();
  // Finer levels come first, so longer ticks cover shorter ones at shared positions. On a ruler 20
  // pixels thick they begin at about 13.3, 5 and 0 and all run to the edge beside the canvas.
  drawAScaleMeter(&painter, rulerRect, 10, thickness / 1.5, false);
  drawAScaleMeter(&painter, rulerRect, 50, thickness * 0.25, false);
  drawAScaleMeter(&painter, rulerRect, 100, 0, true);
  drawMousePosTick(&painter);
  // The line is centred on the widget's border, so half of its 2 pixels is clipped.
  painter.setPen(QPen(Qt::black, 2.0));
  if (type_ == Horizontal)
    painter.drawLine(QLineF(0, height(), width(), height()));
  else
    painter.drawLine(QLineF(width(), 0, width(), height()));
}
