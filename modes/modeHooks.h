#pragma once
// What the editing modes ask of the window: choosing a command, showing an
// object's attribute page, running the picture dialog on a picture box and
// asking for the line of a text. The main window fills in the first three
// when it starts, every document window the two dialogs; every hook may be
// empty, and an empty hook does nothing, so the modes also run without a
// window.

#include <QList>
#include <QString>
#include <cstddef>
#include <functional>

class CFigContext;
class FigEllipse;
class FigLine;
class FigObject;

namespace modehooks {

struct Hooks {
  // Enters a command's mode only: palette, page and status line stay.
  std::function<void(int command)> selectCommand;
  // Chooses a command as if its palette button were pressed.
  std::function<void(int command)> switchCommand;
  // Shows the attribute page of an object (null: the empty page).
  std::function<void(CFigContext *ctx, FigObject *object)> showAttributesBar;
  // Runs the picture dialog on a picture box of ctx until it is closed,
  // modal over the document window.
  std::function<void(CFigContext *ctx, FigLine *picture)> runPictureDialog;
  // Asks for one line of text over the document window of ctx, starting
  // from *text. Accepted: *text is the line as entered (it may be empty) and
  // the answer is true. Cancelled: *text is left alone, the answer false.
  std::function<bool(CFigContext *ctx, QString *text)> enterText;
  // Shows the radii or diameters of an ellipse being reshaped in ctx on the
  // coordinates panel.
  std::function<void(CFigContext *ctx, FigEllipse *ellipse)> showEllipseCoords;
  // The active document's user colours changed: every user-colour box is
  // refilled.
  std::function<void()> refreshUserColorBoxes;
};

Hooks &hooks();

// Wrappers that tolerate empty hooks.
void selectCommand(int command);
void switchCommand(int command);
void showAttributesBar(CFigContext *ctx, FigObject *object);
// The page for a selection: the current object's while fewer than two
// objects are tagged, else the empty page.
void showAttributesBar(CFigContext *ctx, QList<FigObject *> *tagged);
// The empty page.
inline void showAttributesBar(CFigContext *ctx, std::nullptr_t) {
  showAttributesBar(ctx, static_cast<FigObject *>(nullptr));
}
void runPictureDialog(CFigContext *ctx, FigLine *picture);
// Without a window nobody can answer: the question counts as cancelled.
bool enterText(CFigContext *ctx, QString *text);
void showEllipseCoords(CFigContext *ctx, FigEllipse *ellipse);
void refreshUserColorBoxes();

} // namespace modehooks
