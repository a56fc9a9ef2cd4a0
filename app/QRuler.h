#pragma once
// A ruler beside the canvas: ticks in hundredths of the display unit counted
// from the drawing's origin, numbers at whole units, a red pointer mark.

#include <QPoint>
#include <QRectF>
#include <QWidget>

class QRuler : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double origin READ origin WRITE setOrigin)
  Q_PROPERTY(double rulerUnit READ rulerUnit WRITE setRulerUnit)
  Q_PROPERTY(double rulerZoom READ rulerZoom WRITE setRulerZoom)

public:
  enum RulerType { Horizontal = 0, Vertical = 1 };
  Q_ENUM(RulerType)

  QRuler(QRuler::RulerType type, QWidget *parent);
  ~QRuler() override;

  QSize minimumSizeHint() const override;

  RulerType rulerType() const { return type_; }
  double origin() const { return origin_; }
  double rulerUnit() const { return rulerUnit_; }
  double rulerZoom() const { return rulerZoom_; }
  QPoint cursorPos() const { return cursorPos_; }
  bool mouseTrack() const { return mouseTracking_; }

public slots:
  void setOrigin(double origin);
  void setRulerUnit(double unit);
  void setRulerZoom(double zoom);
  void setCursorPos(QPoint pos);
  void setMouseTrack(bool track);

protected:
  void mouseMoveEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  RulerType type_;
  double origin_ = 0.0;
  double rulerUnit_ = 1.0;
  double rulerZoom_ = 1.0;
  QPoint cursorPos_{0, 0};
  bool mouseTracking_ = true;
  bool drawText_ = true;
};
