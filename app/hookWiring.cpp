// The wiring of every hook through which the core, the document windows and
// the modes call up to the window: the program and the window tests install
// the same set through these functions.
#include "app/CoordsToolbar.h"
#include "app/KeyCommand.h"
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "app/UpdateChecker.h"
#include "app/attrLoaders.h"
#include "app/childFrameHooks.h"
#include "app/fileDialogs.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/FontsDlg.h"
#include "attributes/LayersToolbar.h"
#include "attributes/PictureDlg.h"
#include "attributes/TangnormAttrsToolbar.h"
#include "attributes/TextEnterDlg.h"
#include "attributes/dialogHooks.h"
#include "edit/gridSnap.h"
#include "library/LibraryDlg.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "modes/e_clipboard.h"
#include "modes/e_select.h"
#include "modes/modeHooks.h"
#include "modes/modeRegistry.h"
#include "modes/u_attrLoaders.h"
#include "modes/u_search.h"
#include "preferences/FigColorDlg.h"
#include "preferences/MetricsDlg.h"
#include "preferences/PreferencesDlg.h"
#include "render/grid.h"
#include "render/u_redraw.h"
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSettings>
#include <QSignalMapper>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolTip>

namespace {

// A modal box over parent; details (a program's output) stay folded under
// "Show Details...", so that a long output makes no box taller than the
// screen.
int showMessageBox(QWidget *parent, hooks::MessageKind kind, const QString &title,
                   const QString &text, const QString &details, int buttons, int defaultButton) {
  // The last branch takes any kind not named before it, so a kind added to the enum shows the
  // question icon until it gets a branch here.
  const auto icon = kind == hooks::MessageKind::Information ? QMessageBox::Information
                    : kind == hooks::MessageKind::Warning   ? QMessageBox::Warning
                    : kind == hooks::MessageKind::Critical  ? QMessageBox::Critical
                                                            : QMessageBox::Question;
  // One table serves both directions: our flags pick the Qt buttons before the box runs, and the
  // Qt button clicked is turned back into our flag afterwards. A button without a row here is
  // neither shown nor reported.
  const struct {
    int ours;
    QMessageBox::StandardButton qt;
  } map[] = {{hooks::Ok, QMessageBox::Ok},     {hooks::Cancel, QMessageBox::Cancel},
             {hooks::Yes, QMessageBox::Yes},   {hooks::No, QMessageBox::No},
             {hooks::Save, QMessageBox::Save}, {hooks::Discard, QMessageBox::Discard}};
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  // buttons is a mask tested bit by bit, while defaultButton is a single value compared whole. Yes
  // and No with the default No gives two buttons, the second being the default. The button is
  // added first because Qt accepts as default only a button the box already has.
  for (const auto &m : map) {
    if (buttons & m.ours)
      box.addButton(m.qt);
    if (defaultButton == m.ours)
      box.setDefaultButton(m.qt);
  }
  if (!details.isEmpty())
    box.setDetailedText(details);
  // This runs a nested event loop, so timers and other events are handled before the caller gets
  // its answer.
  const int chosen = box.exec();
  for (const auto &m : map)
    if (chosen == m.qt)
      return m.ours;
  // Reached only when the result matches no row. A box asked for without buttons doesn't end here:
  // Qt adds an OK button of its own, which the table reports as Ok.
  return static_cast<int>(hooks::NoButton);
}

} // namespace

// The core and the document windows call up through hooks; the window
// answers them while it exists.
void QTMainFrm::installHooks() {
  // The hook tables are shared by the whole program, and most of the functions put there capture
  // this window. So removeHooks has to run before the window is destroyed, and installing again
  // simply overwrites the entries.
  registerModeEntries();
  setEditorWindow(this);
  hooks::WindowHooks &window = hooks::windowHooks();
  // The panel is tested at each call, not once here, so the hook may be installed before the panel
  // exists and called while there is none.
  window.layersChanged = [this](CFigContext *ctx) {
    if (layersPanel)
      layersPanel->drawLayerButtons(ctx);
  };
  window.historyChanged = [this](CFigContext *ctx) { updateHistoryCommands(ctx); };
  // A timeout of 0 keeps the text until another message replaces it.
  window.showStatus = [this](const QString &text, int timeoutMs) {
    statusBar()->showMessage(text, timeoutMs);
  };
  window.messageBox = [this](hooks::MessageKind kind, const QString &title, const QString &text,
                             int buttons, int defaultButton) {
    // The empty details leave the box without its details button.
    return showMessageBox(this, kind, title, text, QString(), buttons, defaultButton);
  };
  window.detailedMessageBox = [this](hooks::MessageKind kind, const QString &title,
                                     const QString &text, const QString &details, int buttons,
                                     int defaultButton) {
    return showMessageBox(this, kind, title, text, details, buttons, defaultButton);
  };

  childframe::Hooks &child = childframe::hooks();
  child.showCoords = [this](CFigContext *ctx, int x, int y) {
    if (coordsPanel)
      coordsPanel->showCoords(ctx, x, y);
  };
  // A stopped tip also forgets its object: the object may be deleted by the
  // next edit or with its document.
  child.stopCommentTip = [this]() {
    // The timer goes first, so that a tip still waiting can't appear after the visible one was
    // hidden.
    commentTipTimer.stop();
    QToolTip::hideText();
    tipObject = nullptr;
    tipText.clear();
  };
  child.setTipObject = [this](FigObject *object) { tipObject = object; };
  // Position and text are kept in the window because the tip is shown only when the timer fires. A
  // second call before that replaces both and starts the delay again, so just the latest tip
  // appears. The object is set separately, through setTipObject.
  child.startCommentTip = [this](const QPoint &globalPos, const QString &text, int delayMs) {
    tipPos = globalPos;
    tipText = text;
    commentTipTimer.start(delayMs);
  };
  child.showAttributesBar = [this](CFigContext *ctx, FigObject *object) {
    // Null means that there is no object to show attributes for, and -1 is passed instead of a
    // dialog number. The hook of the same name for the modes has no such branch and hands its
    // object on as it is.
    if (object)
      showAttributesBar(ctx, object);
    else
      showContextDialog(-1);
  };
  child.showPageSettings = [this](CFigContext *ctx) {
    if (metricsDlg)
      metricsDlg->showPageSettings(ctx);
  };
  child.updateLayers = [this](CFigContext *ctx) {
    if (layersPanel)
      layersPanel->drawLayerButtons(ctx);
  };
  // These two act on the frame they are given and need nothing of this window.
  child.deselectAll = [](QTChildFrm *frame) { frame->deselectAll(); };
  child.updateButtonStates = [](QTChildFrm *frame) { frame->updateButtonStates(); };
  child.cutTaggedObjects = cutTaggedOjects;
  child.moveTaggedObjects = moveTaggedObjects;

  modehooks::Hooks &modes = modehooks::hooks();
  // The leading :: names the global function even where the class has a member of the same name.
  modes.selectCommand = ::selectCommand;
  modes.switchCommand = ::switchCommand;
  modes.showAttributesBar = [this](CFigContext *ctx, FigObject *object) {
    showAttributesBar(ctx, object);
  };
  modes.showEllipseCoords = [this](CFigContext *ctx, FigEllipse *ellipse) {
    // The context is tested too, because its metric is read here before the panel is called.
    if (coordsPanel && ctx)
      coordsPanel->showEllipseCoords(ctx->metric, ellipse);
  };
  modes.refreshUserColorBoxes = [this] { refreshUserColorBoxes(); };

  AttributeLoaders &loaders = attributeLoaders();
  loaders.ellipse = get_ellipse_attrs;
  loaders.line = get_line_attrs;
  loaders.spline = get_spline_attrs;
  loaders.text = get_text_attrs;
  loaders.arc = get_arc_attrs;
}

// Empties what installHooks filled, so that no hook can reach this window once it is gone. A hook
// added there with a capture of the window needs its line here as well.
void QTMainFrm::removeHooks() {
  // Another window may have registered itself since; its registration is then left alone.
  if (editorWindow() == this)
    setEditorWindow(nullptr);
  hooks::WindowHooks &window = hooks::windowHooks();
  // This one is filled by installDocumentWindowHooks, not by installHooks, so a window installed
  // later needs both calls to have it back.
  window.setWindowModified = nullptr;
  window.layersChanged = nullptr;
  window.historyChanged = nullptr;
  window.showStatus = nullptr;
  window.messageBox = nullptr;
  window.detailedMessageBox = nullptr;
  childframe::Hooks &child = childframe::hooks();
  child.showCoords = nullptr;
  child.stopCommentTip = nullptr;
  child.setTipObject = nullptr;
  child.startCommentTip = nullptr;
  child.showAttributesBar = nullptr;
  child.showPageSettings = nullptr;
  child.updateLayers = nullptr;
  child.deselectAll = nullptr;
  child.updateButtonStates = nullptr;
  child.cutTaggedObjects = nullptr;
  child.moveTaggedObjects = nullptr;
  // The dialogs of the modes belong to the document windows and stay.
  modehooks::Hooks &modes = modehooks::hooks();
  modes.selectCommand = nullptr;
  modes.switchCommand = nullptr;
  modes.showAttributesBar = nullptr;
  modes.showEllipseCoords = nullptr;
  modes.refreshUserColorBoxes = nullptr;
  // Assigning a fresh table resets every loader at once, so a loader added later needs no line of
  // its own here.
  attributeLoaders() = AttributeLoaders();
}

// None of these functions captures anything: each finds its window through the context or frame
// passed in. They can therefore outlive the main window, and removeHooks takes back only
// setWindowModified.
void installDocumentWindowHooks() {
  // The hover search and the snap to object points are the modes' searches.
  childframe::hooks().objectSearch = [](CFigContext *ctx, int x, int y) {
    // The search reports the point it hit through these two, but the hook returns just the object,
    // so they are dropped.
    int hitX = 0, hitY = 0;
    return objectSearch(ctx, x, y, &hitX, &hitY, nullptr);
  };
  snapPointSearch = doPointSearchForSnapping;
  modehooks::hooks().enterText = [](CFigContext *ctx, QString *text) {
    TextEnterDlg dialog(ctx ? ctx->frame : nullptr);
    dialog.setModal(true);
    dialog.setText(*text);
    // A result of 0 is a rejected dialog: the caller's text is then left untouched. It is replaced
    // only on acceptance.
    if (dialog.exec() == 0)
      return false;
    *text = dialog.getText();
    return true;
  };
  hooks::WindowHooks &h = hooks::windowHooks();
  // A context without a frame, or no context at all, goes to the plain drawing function; several
  // hooks below make the same choice.
  h.redisplayCanvas = [](CFigContext *ctx) {
    if (ctx && ctx->frame)
      ctx->frame->redisplayCanvas();
    else
      redisplay_canvas(ctx);
  };
  h.refreshObjects = [](CFigContext *ctx, const QList<FigObject *> &objects, bool erase) {
    // The drawing functions take a pointer to a list they could change, so they get a copy and the
    // caller's list stays as it is.
    QList<FigObject *> list = objects;
    // Gathered repaints are painted when the gathering closes.
    if (ctx && ctx->frame && !gatheringRepaints(ctx))
      ctx->frame->refreshObjArea(&list, erase);
    else
      refresh_obj_area(ctx, &list, erase);
  };
  h.refreshArea = [](CFigContext *ctx, int x1, int y1, int x2, int y2) {
    // Decided once and used twice, so that beginPaint and endPaint stay paired whatever the
    // drawing between them does to the gathering state.
    const bool bracket = ctx && ctx->frame && !gatheringRepaints(ctx);
    if (bracket)
      ctx->frame->beginPaint();
    refresh_area(ctx, x1, y1, x2, y2, static_cast<FigObject *>(nullptr), false);
    if (bracket)
      ctx->frame->endPaint();
  };
  h.repaintAreasLater = [](CFigContext *ctx, const QList<QRect> &areas) {
    if (ctx && ctx->frame) {
      ctx->frame->repaintAreasLater(areas);
      return;
    }
    // Without a frame there is nothing to postpone the work to, so the areas are painted at once.
    // QRect's right and bottom are inclusive: a rectangle with left 10 and width 5 passes 10 and
    // 14.
    for (const QRect &r : areas)
      refresh_area(ctx, r.left(), r.top(), r.right(), r.bottom(), static_cast<FigObject *>(nullptr),
                   false);
  };
  h.paintPending = [](CFigContext *ctx) { return ctx && ctx->frame && ctx->frame->paintPending(); };
  // On false the caller's area is not written, so it must not be read without testing the result.
  h.viewArea = [](CFigContext *ctx, QRect *area) {
    if (!ctx || !ctx->frame)
      return false;
    *area = ctx->frame->viewFigArea();
    return true;
  };
  h.gatherRepaints = [](CFigContext *ctx, bool open) {
    if (open) {
      beginGatheredRepaints(ctx);
      return;
    }
    // Painted in the bracket already open (closing it shows the canvas), or
    // in one of its own.
    QTChildFrm *frame = ctx ? ctx->frame : nullptr;
    // Read before beginPaint, while the painter still tells whether someone else opened the
    // bracket. An inactive painter means that this call ends the painting itself; an active one
    // leaves that to whoever started it.
    const bool bracket = frame && !frame->painter.isActive();
    if (frame)
      frame->beginPaint();
    // Has to come between beginPaint and endPaint, since the gathered areas are painted here.
    endGatheredRepaints(ctx);
    if (bracket)
      frame->endPaint();
  };
  // Nothing is tested about the painter here, so a caller that opens a bracket has to close it.
  h.paintBracket = [](CFigContext *ctx, bool open) {
    if (!ctx || !ctx->frame)
      return;
    if (open)
      ctx->frame->beginPaint();
    else
      ctx->frame->endPaint();
  };
  h.redisplayObjectList = [](CFigContext *ctx, QList<FigObject *> *list, int depth) {
    if (ctx && ctx->frame)
      ctx->frame->redisplayObjectList(list, depth, nullptr);
    else
      redisplay_object_list(ctx, list, depth, nullptr);
  };
  // On false neither value is written. The logical resolution is reported, the one fonts are sized
  // by, and not the physical one of the screen.
  h.windowDpi = [](QTChildFrm *frame, float *dpiX, float *dpiY) {
    if (!frame)
      return false;
    *dpiX = static_cast<float>(frame->logicalDpiX());
    *dpiY = static_cast<float>(frame->logicalDpiY());
    return true;
  };
  h.setWindowModified = [](CFigContext *ctx, bool modified) {
    // Every action of a step marks the document: the window's title and
    // its frame are told only when the mark changes, not once per object.
    if (ctx && ctx->frame && ctx->frame->isWindowModified() != modified)
      ctx->frame->setWindowModified(modified);
  };
  // The dialogs ask for files as the document commands do, so the same
  // stand-ins answer them.
  dialoghooks::hooks().askOpenFileName = askOpenFileName;
  h.askSaveFileName = [](QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) {
    return askSaveFileName(parent, caption, dir, filter);
  };
  // The dialog works on the picture it is given and lives only for this call. Its result is not
  // passed on, so the caller can't tell from the hook how it was closed.
  modehooks::hooks().runPictureDialog = [](CFigContext *ctx, FigLine *picture) {
    QWidget *parent = ctx ? ctx->frame : nullptr;
    PictureDlg dialog(parent, Qt::Dialog, ctx, picture);
    dialog.setModal(true);
    dialog.show();
    dialog.exec();
  };
}
