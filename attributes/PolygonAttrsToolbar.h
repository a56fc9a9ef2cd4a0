#pragma once
// The attribute page of polygons and of the polygon command: the line
// attributes, the point dialog, the pen colour and the comment.

#include "ui_PolygonAttrsForm.h"

#include <QPixmap>
#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;

class PolygonAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  PolygonAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~PolygonAttrsToolbar() override;

public slots:
  // Relabels the style value for the hub's line style.
  void onLineStyle(int index);
  void onColorChanged(const QPixmap &newPixmap);
  void onCommentTip(bool hasComment);
  void onOpenPointsDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_PolygonAttrsForm ui;
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
