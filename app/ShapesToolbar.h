#pragma once
// The tool palette: one checkable button per drawing or editing tool. A
// click, a key binding or program code chooses a tool through the same slot.

#include <QWidget>

#include "ui_ShapesToolbar.h"

class QAbstractButton;
class CFigContext;

class ShapesToolbar : public QWidget {
  Q_OBJECT
public:
  explicit ShapesToolbar(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  // The button of a palette command, or null for a command without one.
  QAbstractButton *buttonFor(int command) const;
  QAbstractButton *checkedButton() const { return currentButton; }
  // The status text a palette command writes; empty for other numbers.
  static QString statusTextFor(int command);
  // Asks the main window to show the attribute page of cur_command.
  void showContextDialog();

  Ui::ShapesToolbarForm ui;

public slots:
  // Chooses a tool as if its button were pressed; a number without a button
  // only unchecks the checked one.
  void switchCommand(int newCommand);

  void selectClicked(bool checked = false);
  void copyClicked(bool checked = false);
  void cbrClicked(bool checked = false);
  void cbdClicked(bool checked = false);
  void ebrClicked(bool checked = false);
  void ebdClicked(bool checked = false);
  void closedSplineClicked(bool checked = false);
  void splineClicked(bool checked = false);
  void closedIntSplineClicked(bool checked = false);
  void intSplineClicked(bool checked = false);
  void boxClicked(bool checked = false);
  void regularClicked(bool checked = false);
  void polygonClicked(bool checked = false);
  void polylineClicked(bool checked = false);
  void textClicked(bool checked = false);
  void arcClicked(bool checked = false);
  void arrowClicked(bool checked = false);
  void pictureClicked(bool checked = false);
  void tangentClicked(bool checked = false);
  void normalClicked(bool checked = false);
  void flipVertClicked(bool checked = false);
  void flipHorizClicked(bool checked = false);
  void rotateLeftClicked(bool checked = false);
  void rotateRightClicked(bool checked = false);
  void addPointClicked(bool checked = false);
  void deletePointClicked(bool checked = false);
  void updateClicked(bool checked = false);
  void scaleCompClicked(bool checked = false);
  void deleteClicked(bool checked = false);

signals:
  void commentChanged(bool hasComment);
  void compoundButtonsStateChanged(bool btCreate, bool btBreak, bool btOpen, bool btClose);
  void convertLineSplineButtonStateChanged(bool enabled);
  void alignButtonsStateChanged(bool enabled);

public:
  // One palette tool: command, button, marker step and status text.
  struct Tool;

private:
  static const Tool *toolFor(int command);
  void runTool(const Tool &tool);
  void changeButtonSelection(QAbstractButton *button);
  void changeSelection();

  QAbstractButton *currentButton = nullptr; // borrows: one of the form's buttons
};

// Ends a gesture still in progress through the active document's cancel
// path, so that no rubber band, handler or half-made object outlives the
// tool that started it; the gesture flag is cleared in any case.
class QTChildFrm;
void cancelGestureInProgress(QTChildFrm *child);

// Chooses a tool through the main window's palette; nothing without a window.
void switchCommand(int command);
// Stores command in cur_command and enters its mode only: no button, marker,
// page, status or selection change. A number without a palette button enters
// no mode.
void selectCommand(int command);
