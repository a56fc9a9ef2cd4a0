#pragma once
// The page of arcs and of the arc command: line attributes, cap style, arc
// type and arrowheads, with the buttons of the arc's values, the arrow sizes,
// the colours and the comment.

#include "ui_ArcAttrsForm.h"

#include <QWidget>

class AttrsToolbarHandler;
class QKeyEvent;
class QPixmap;

class ArcAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit ArcAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());
  ~ArcAttrsToolbar() override;

public slots:
  // Names what the style value means for the line style the hub announced.
  void onLineStyle(int index);
  void onCommentTip(bool hasComment);
  // The colour dialog's preview of the current pen and fill.
  void onColorChanged(const QPixmap &newPixmap);
  // The arc's values; needs a document with a current object.
  void onOpenPointsDlg(bool checked = false);
  // The arrow sizes; needs a document only.
  void onOpenArrowDlg(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  Ui_ArcAttrsForm ui;        // its widgets are children of the page
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
