#pragma once
// What the attribute pages of objects share: the hub they are bound to, the
// comment indicator, the pen swatch the colour dialog previews, the label
// naming the style value, and Escape deselecting.

#include <QWidget>

class AttrsToolbarHandler;
class QAbstractButton;
class QKeyEvent;
class QLabel;
class QPixmap;

class ObjectAttrPage : public QWidget {
  Q_OBJECT
public:
  ObjectAttrPage(AttrsToolbarHandler *hub, Qt::WindowFlags flags);

public slots:
  // Names what the style value means for the line style the hub announced.
  void onLineStyle(int index);
  // The filled comment icon while the current object has a comment.
  void onCommentTip(bool hasComment);
  // The colour dialog's preview of the current pen.
  void onColorChanged(const QPixmap &newPixmap);

protected:
  // The page's own widgets the slots above change; a page without one of
  // them passes null and the slot leaves it alone.
  void setIndicators(QAbstractButton *comment, QAbstractButton *pen, QLabel *styleValue);
  // Escape deselects everything in the active document, then the key goes on.
  void keyPressEvent(QKeyEvent *event) override;

  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub

private:
  QAbstractButton *comment_ = nullptr; // borrows: a widget of the page's form
  QAbstractButton *pen_ = nullptr;     // borrows: a widget of the page's form
  QLabel *styleValue_ = nullptr;       // borrows: a widget of the page's form
};
