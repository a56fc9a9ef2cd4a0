/*
 * Lists the occupied depths of a document as checkable rows and carries the user's ticks, the
 * three buttons and the paint mode choice back to the active document. Showing a document changes
 * none of its flags, while a button changes flags and rows in the same pass through fill. Each
 * rebuild runs between disconnectList and connectList, so itemChanged does not answer rows the
 * panel makes itself. When a depth goes from shown to hidden, the window is asked to release the
 * objects that can no longer be seen.
 */
#include "attributes/LayersToolbar.h"

#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/w_layers.h"
#include "modes/editorWindow.h"
#include "render/paintMode.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace {
// The choice's entries in order: "dim", "gray", "hide".
constexpr int PAINT_MODE_BY_INDEX[] = {PaintDimmed, PaintGrayed, PaintHidden};

// Gives -1 for a mode that is not in the table; drawLayerButtons then leaves the choice as it
// stands.
int indexOfPaintMode(int mode) {
  for (int i = 0; i < 3; ++i)
    if (PAINT_MODE_BY_INDEX[i] == mode)
      return i;
  return -1;
}

// A context without a frame is not redisplayed, but its flags and mode have been changed all the
// same.
void redrawWhole(CFigContext *ctx) {
  if (ctx->frame)
    hooks::redisplayCanvas(ctx);
}
} // namespace

LayersToolbar::LayersToolbar(EditorWindow *window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), window_(window) {
  ui.setupUi(this);
  connect(ui.allOn, &QPushButton::clicked, this, &LayersToolbar::onAllOn);
  connect(ui.allOff, &QPushButton::clicked, this, &LayersToolbar::onAllOff);
  connect(ui.toggle, &QPushButton::clicked, this, &LayersToolbar::onToggle);
  connect(ui.cbDrawMode, &QComboBox::currentIndexChanged, this, &LayersToolbar::onDrawMode);
  connectList();
}

LayersToolbar::~LayersToolbar() = default;

void LayersToolbar::connectList() {
  // The unique connection keeps a repeated call from making one tick run the slot twice.
  connect(ui.lstLayers, &QListWidget::itemChanged, this, &LayersToolbar::itemChanged,
          Qt::UniqueConnection);
}

void LayersToolbar::disconnectList() {
  disconnect(ui.lstLayers, &QListWidget::itemChanged, this, &LayersToolbar::itemChanged);
}

bool LayersToolbar::fill(CFigContext *ctx, Flags change) {
  bool hidden = false;
  for (int depth = ctx->minDepth; depth <= ctx->maxDepth; ++depth) {
    // The range test must come before the array reads. Gaps get no row: with objects at depths 10
    // and 50 only, the loop visits 41 depths and adds two rows.
    if (depth < 0 || depth >= FIG_DEPTH_COUNT || ctx->depthCounts[depth] <= 0)
      continue;
    bool &active = ctx->activeLayers[depth];
    // active is a reference into the document's array, so the old value has to be copied before
    // the switch overwrites it.
    const bool was = active;
    switch (change) {
    case Flags::Keep:
      break;
    case Flags::AllOn:
      active = true;
      break;
    case Flags::AllOff:
      active = false;
      break;
    case Flags::Toggle:
      active = !active;
      break;
    }
    // Only a step from on to off counts. AllOff over depths that are already off returns false,
    // and toggling 10 (on) and 20 (off) returns true because of 10.
    hidden = hidden || (was && !active);
    // Checked before it joins the list: the list then announces nothing.
    auto *item = new QListWidgetItem(QString::number(depth));
    item->setCheckState(active ? Qt::Checked : Qt::Unchecked);
    ui.lstLayers->addItem(item);
  }
  return hidden;
}

void LayersToolbar::drawLayerButtons(CFigContext *ctx) {
  disconnectList();
  ui.lstLayers->clear();
  if (ctx && ctx->minDepth != -1) {
    fill(ctx, Flags::Keep);
    // The list may show a document that is not the active one (a file being
    // read, a window closing): the choice must not hand that document's mode
    // to the active one.
    const int index = indexOfPaintMode(ctx->paintMode);
    if (index >= 0) {
      const QSignalBlocker quiet(ui.cbDrawMode);
      ui.cbDrawMode->setCurrentIndex(index);
    }
  }
  connectList();
}

void LayersToolbar::changeAll(Flags change) {
  disconnectList();
  ui.lstLayers->clear();
  CFigContext *ctx = window_ ? window_->activeDocument() : nullptr;
  if (ctx && ctx->minDepth != -1) {
    const bool hidden = fill(ctx, change);
    redrawWhole(ctx);
    if (hidden)
      window_->releaseHiddenObjects(ctx);
  }
  connectList();
}

void LayersToolbar::onAllOn(bool) {
  changeAll(Flags::AllOn);
}

void LayersToolbar::onAllOff(bool) {
  changeAll(Flags::AllOff);
}

void LayersToolbar::onToggle(bool) {
  changeAll(Flags::Toggle);
}

void LayersToolbar::itemChanged(QListWidgetItem *item) {
  CFigContext *ctx = window_ ? window_->activeDocument() : nullptr;
  if (!ctx || !item)
    return;
  bool ok = false;
  // The row's text is the depth number fill wrote there, and it is the only link from a row to its
  // depth.
  int depth = item->text().toInt(&ok);
  if (!ok)
    depth = 0;
  const bool show = item->checkState() == Qt::Checked;
  toggle_layer(ctx, depth, show);
  // What can no longer be seen can no longer be edited.
  if (!show)
    window_->releaseHiddenObjects(ctx);
}

void LayersToolbar::onDrawMode(int index) {
  CFigContext *ctx = window_ ? window_->activeDocument() : nullptr;
  if (!ctx)
    return;
  // An index outside the table, such as the -1 of a choice without a current entry, keeps the
  // mode; the redraw still follows.
  if (index >= 0 && index < 3)
    ctx->paintMode = PAINT_MODE_BY_INDEX[index];
  redrawWhole(ctx);
}
