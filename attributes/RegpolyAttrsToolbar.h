#pragma once
// The page of the regular-polygon command: line attributes, cap and join style
// and the number of sides of the polygons drawn next, with the colour and
// comment buttons.

#include "ui_RegpolyAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;
class QPixmap;

class RegpolyAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit RegpolyAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~RegpolyAttrsToolbar() override;

public slots:
  // Names what the style value means for the line style the hub announced.
  void onLineStyle(int index);
  void onCommentTip(bool hasComment);
  // The colour dialog's preview of the current pen and fill.
  void onColorChanged(const QPixmap &newPixmap);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_RegpolyAttrsForm ui;    // its widgets are children of the page
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
