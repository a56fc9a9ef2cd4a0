#pragma once
// Hub of the current drawing attributes: the pages connect to it and it
// pushes the current values to every page.

#include <QObject>

class EditorWindow;

class AttrsToolbarHandler : public QObject {
  Q_OBJECT
public:
  explicit AttrsToolbarHandler(EditorWindow *window);

  // Every page shows the current attributes again.
  void updateToolbars();
  int updateCount() const { return updateCount_; }

public slots:
  // Shows the main window's colour dialog and raises it.
  void openColorDlgClicked(bool checked = false);

signals:
  // The document's current pen colour, fill colour or area fill changed.
  void colorsChanged();

private:
  EditorWindow *window_; // borrows: the main window, which owns this hub
  int updateCount_ = 0;
};
