#pragma once
// A ruler beside the canvas: ticks in hundredths of the display unit counted
// from the drawing's origin, numbers at whole units, a red pointer mark.

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QWidget>

class QPainter;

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

  // One tick of a level: its position along the ruler in widget pixels and
  // the number written beside it (-1 for none).
  struct Tick {
    double position;
    int number;
  };
  // The ticks of the level whose distance is scaleMeter hundredths, in the
  // order they are drawn, over the span [start, end] along the ruler; empty
  // when they would lie closer than 2 pixels.
  QList<Tick> levelTicks(double scaleMeter, double start, double end, bool drawText) const;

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
  void drawAScaleMeter(QPainter *painter, QRectF rulerRect, double scaleMeter, double startPosition,
                       bool drawText);
  void drawFromOriginTo(QList<Tick> *ticks, double startMark, double endMark, int startTickNo,
                        double step, bool drawText) const;
  void drawMousePosTick(QPainter *painter);

  RulerType type_;
  double origin_ = 0.0;
  double rulerUnit_ = 1.0;
  double rulerZoom_ = 1.0;
  QPoint cursorPos_{0, 0};
  bool mouseTracking_ = true;
  bool drawText_ = true;
};
