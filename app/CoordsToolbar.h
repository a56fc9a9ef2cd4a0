#pragma once
// The coordinates panel: six labels with the pointer position in screen
// units and in the document's unit, and the measures of the gesture.

#include <QWidget>

class CFigContext;
class FigEllipse;
class QTMainFrm;

namespace Ui {
class CoordsForm;
}

class CoordsToolbar : public QWidget {
  Q_OBJECT

public:
  explicit CoordsToolbar(QTMainFrm *mainFrame, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CoordsToolbar() override;

  void showEllipseCoords(bool metric, FigEllipse *ellipse);
  // The label texts, coords1 to coords6, for tests and the main window.
  QString labelText(int index) const;
  // The column of labels that the main window puts into its tool bar.
  QWidget *panelWidget() const;

public slots:
  void showCoords(CFigContext *fgc, int x, int y);

private:
  Ui::CoordsForm *ui;    // owns
  QTMainFrm *mainFrame_; // borrows
};
