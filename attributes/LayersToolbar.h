#pragma once
// The layers panel: one check box per occupied depth of a document, "all",
// "none" and "toggle" for every listed depth, and how objects on inactive
// depths are painted (dimmed, grey or not at all). The flags and the paint
// mode belong to each document; the panel only shows and changes them.

#include "ui_LayersForm.h"

#include <QWidget>

class CFigContext;
class EditorWindow;
class QListWidget;
class QListWidgetItem;

class LayersToolbar : public QWidget {
  Q_OBJECT
public:
  explicit LayersToolbar(EditorWindow *window, Qt::WindowFlags flags = Qt::WindowFlags());
  ~LayersToolbar() override;

  // Lists every occupied depth of ctx from the lowest to the highest, checked
  // when the depth is active, and shows ctx's paint mode; an empty list (the
  // paint mode as it was) for null or an empty drawing.
  void drawLayerButtons(CFigContext *ctx);
  QListWidget *list() const { return ui.lstLayers; }

public slots:
  // The user ticked or unticked a depth of the active document.
  void itemChanged(QListWidgetItem *item);
  void onAllOn(bool checked = false);
  void onAllOff(bool checked = false);
  void onToggle(bool checked = false);
  // 0 dim, 1 gray, 2 hide, for the active document.
  void onDrawMode(int index);

private:
  enum class Flags { Keep, AllOn, AllOff, Toggle };
  // Rebuilds the list from ctx, changing each listed depth's flag first as
  // `change` says; the items are made without touching any depth. Returns
  // whether a depth was hidden.
  bool fill(CFigContext *ctx, Flags change);
  // The buttons: the active document's listed depths all changed at once.
  void changeAll(Flags change);
  void connectList();
  void disconnectList();

  Ui_LayersForm ui;
  EditorWindow *window_; // borrows: the main window, which owns this panel
};
