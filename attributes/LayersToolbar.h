#pragma once
// The layers panel: one check box per occupied depth of the active document.

#include <QWidget>

class CFigContext;
class QListWidget;
class QListWidgetItem;
class EditorWindow;

class LayersToolbar : public QWidget {
  Q_OBJECT
public:
  explicit LayersToolbar(EditorWindow *window, Qt::WindowFlags flags = Qt::WindowFlags());

  // Lists every occupied depth of ctx from the lowest to the highest, checked
  // when the depth is shown; an empty list for null or an empty drawing.
  void drawLayerButtons(CFigContext *ctx);
  QListWidget *list() const { return list_; }

public slots:
  void itemChanged(QListWidgetItem *item);

private:
  EditorWindow *window_; // borrows: the main window, which owns this panel
  QListWidget *list_;    // borrows: child widget
  bool filling_ = false;
};
