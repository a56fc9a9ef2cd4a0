#pragma once
// The attribute page of boxes, rounded boxes and the box command: the line
// attributes, the box type and corner radius, the box value dialog, the pen
// colour and the comment.

#include "ui_BoxAttrsForm.h"

#include <QPixmap>
#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;

class BoxAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  BoxAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~BoxAttrsToolbar() override;

public slots:
  // Relabels the style value for the hub's line style.
  void onLineStyle(int index);
  void onColorChanged(const QPixmap &newPixmap);
  void onCommentTip(bool hasComment);
  void onOpenPointsDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_BoxAttrsForm ui;
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
