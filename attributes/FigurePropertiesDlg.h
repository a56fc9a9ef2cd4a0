#pragma once
// What the figure as a whole holds: its number of objects (members of
// compounds counted, compounds not) and its comment, which OK stores without
// an undo step. The caller marks the document modified when OK ends the run.

#include "ui_FigurePropertiesDlg.h"

#include <QDialog>

class FigDrawing;

class FigurePropertiesDlg : public QDialog {
  Q_OBJECT
public:
  explicit FigurePropertiesDlg(QWidget *parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
  ~FigurePropertiesDlg() override;

  // Shows the drawing's object count and comment and remembers it; null
  // forgets it and leaves the editor empty.
  void setDrawing(FigDrawing *drawing);

signals:
  // Emitted by OK: whether the figure now has a comment.
  void commentChanged(bool hasComment);

public slots:
  // The editor's text becomes the figure comment; an empty text removes it.
  void onOk();

private:
  Ui_FigurePropertiesDlg ui;
  FigDrawing *drawing_ = nullptr; // borrows: the document's drawing
};
