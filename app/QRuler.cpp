#include "app/QRuler.h"

QRuler::QRuler(QRuler::RulerType type, QWidget *parent) : QWidget(parent), type_(type) {
  setMouseTracking(true);
}

QRuler::~QRuler() = default;

QSize QRuler::minimumSizeHint() const {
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

void QRuler::mouseMoveEvent(QMouseEvent *event) {
  QWidget::mouseMoveEvent(event);
}

void QRuler::paintEvent(QPaintEvent *) {}
