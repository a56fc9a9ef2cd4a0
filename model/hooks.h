#pragma once
// The few calls the core makes up to the window. app/ fills them in at
// start-up; tests fill them with scripted answers. Every hook may be empty:
// an empty hook does nothing and a question then takes its default answer.

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class CFigContext;
class FigObject;
class QTChildFrm;
class QWidget;

namespace hooks {

enum class MessageKind { Information, Warning, Critical, Question };

// Buttons of a message box, combinable as flags.
enum Button : int {
  NoButton = 0,
  Ok = 0x1,
  Cancel = 0x2,
  Yes = 0x4,
  No = 0x8,
  Save = 0x10,
  Discard = 0x20,
};

struct WindowHooks {
  // The document window of ctx shows or clears its modified mark.
  std::function<void(CFigContext *ctx, bool modified)> setWindowModified;
  // A depth of ctx became occupied or empty: the layers panel rebuilds.
  std::function<void(CFigContext *ctx)> layersChanged;
  // A step of ctx's undo history was recorded, undone, redone or dropped:
  // the commands that depend on the history and the drawing follow.
  std::function<void(CFigContext *ctx)> historyChanged;
  // Standing status-line text; timeoutMs 0 keeps it until the next message.
  std::function<void(const QString &text, int timeoutMs)> showStatus;
  // A modal message box; returns the button chosen.
  std::function<int(MessageKind kind, const QString &title, const QString &text, int buttons,
                    int defaultButton)>
      messageBox;
  // The same with details the box keeps folded away (a program's output):
  // the box stays small however long they are. Whoever answers messageBox
  // in its stead clears this one too; while it is empty the details follow
  // the text in messageBox.
  std::function<int(MessageKind kind, const QString &title, const QString &text,
                    const QString &details, int buttons, int defaultButton)>
      detailedMessageBox;
  // Logical dots per inch of a document window (x, y); used for the
  // "dpi at zoom 100%" setting 1.
  std::function<bool(QTChildFrm *frame, float *dpiX, float *dpiY)> windowDpi;
  // Repaint the areas of the listed objects; with erase the listed objects
  // themselves are left out of the repaint.
  std::function<void(CFigContext *ctx, const QList<FigObject *> &objects, bool erase)>
      refreshObjects;
  // Repaint an area given in FIG units, drawing every object in it.
  std::function<void(CFigContext *ctx, int x1, int y1, int x2, int y2)> refreshArea;
  // Repaint areas given in FIG units a slice at a time while the window
  // goes on answering, merged with the areas still waiting; the parts
  // outside the view cost nothing.
  std::function<void(CFigContext *ctx, const QList<QRect> &areas)> repaintAreasLater;
  // The page area (FIG units) the window of ctx shows; false without one.
  std::function<bool(CFigContext *ctx, QRect *area)> viewArea;
  // Whether the window of ctx has painting under way or waiting.
  std::function<bool(CFigContext *ctx)> paintPending;
  // Repaint the whole canvas of ctx.
  std::function<void(CFigContext *ctx)> redisplayCanvas;
  // Draw the objects of list lying on one depth over the current canvas.
  std::function<void(CFigContext *ctx, QList<FigObject *> *list, int depth)> redisplayObjectList;
  // Opens (true) or closes (false) the paint bracket of ctx's document
  // window, for drawing done outside the canvas's own handlers (attribute
  // pages, dialogs); closing shows what was drawn.
  std::function<void(CFigContext *ctx, bool open)> paintBracket;
  // Opens (true) or closes (false) a gathering of ctx's repaints: while one
  // is open, the areas refreshObjects and refreshArea name are only noted,
  // and closing the outermost one repaints them once, as the drawing is
  // then. A step that repaints what it covers before and after it runs
  // paints an area once instead of twice.
  std::function<void(CFigContext *ctx, bool open)> gatherRepaints;
  // Asks for the name of a file to write; empty when the user cancelled.
  std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter)>
      askSaveFileName;
};

WindowHooks &windowHooks();

// Convenience wrappers that tolerate empty hooks.
void setWindowModified(CFigContext *ctx, bool modified);
void layersChanged(CFigContext *ctx);
void historyChanged(CFigContext *ctx);
void showStatus(const QString &text, int timeoutMs = 0);
int messageBox(MessageKind kind, const QString &title, const QString &text, int buttons,
               int defaultButton);
// With details shown on request (empty details: the plain box).
int messageBox(MessageKind kind, const QString &title, const QString &text, const QString &details,
               int buttons, int defaultButton);
// Empty (a cancelled question) while no window answers it.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter);
// Nothing for an empty list.
void refreshObjects(CFigContext *ctx, const QList<FigObject *> &objects, bool erase);
void refreshArea(CFigContext *ctx, int x1, int y1, int x2, int y2);
// Without a window to paint them later, each area is repainted at once.
void repaintAreasLater(CFigContext *ctx, const QList<QRect> &areas);
// False when no window shows ctx.
bool viewArea(CFigContext *ctx, QRect *area);
// False when no window shows ctx.
bool paintPending(CFigContext *ctx);
void redisplayCanvas(CFigContext *ctx);
void redisplayObjectList(CFigContext *ctx, QList<FigObject *> *list, int depth);
// Repaints the areas of objects without them, runs change, and repaints
// their areas with them, in one paint bracket.
void repaintAround(CFigContext *ctx, const QList<FigObject *> &objects,
                   const std::function<void()> &change);

// ctx's repaints gathered for the life of the object (see gatherRepaints).
class GatheredRepaints {
public:
  explicit GatheredRepaints(CFigContext *ctx);
  ~GatheredRepaints();
  GatheredRepaints(const GatheredRepaints &) = delete;
  GatheredRepaints &operator=(const GatheredRepaints &) = delete;

private:
  CFigContext *ctx_; // borrows
  bool opened_ = false;
};

// The paint bracket of ctx's window for the life of the object, unless one is
// open already (then the one who opened it shows the drawing).
class Painting {
public:
  explicit Painting(CFigContext *ctx);
  ~Painting();
  Painting(const Painting &) = delete;
  Painting &operator=(const Painting &) = delete;

private:
  CFigContext *ctx_; // borrows
  bool opened_ = false;
};

} // namespace hooks
