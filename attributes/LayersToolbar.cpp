#include "attributes/LayersToolbar.h"

#include "model/FigContext.h"
#include "model/w_layers.h"
#include "modes/editorWindow.h"

#include <QListWidget>
#include <QVBoxLayout>

LayersToolbar::LayersToolbar(EditorWindow *window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), window_(window), list_(new QListWidget(this)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  // Depth numbers are short; the panel stays as narrow as its toolbar.
  list_->setMaximumWidth(70);
  connect(list_, &QListWidget::itemChanged, this, &LayersToolbar::itemChanged);
}

void LayersToolbar::drawLayerButtons(CFigContext *ctx) {
  filling_ = true;
  list_->clear();
  if (ctx && ctx->minDepth != -1) {
    for (int depth = ctx->minDepth; depth <= ctx->maxDepth; ++depth) {
      if (ctx->depthCounts[depth] <= 0)
        continue;
      auto *item = new QListWidgetItem(QString::number(depth), list_);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(ctx->activeLayers[depth] ? Qt::Checked : Qt::Unchecked);
    }
  }
  filling_ = false;
}

void LayersToolbar::itemChanged(QListWidgetItem *item) {
  if (filling_ || !item)
    return;
  CFigContext *ctx = window_ ? window_->activeDocument() : nullptr;
  if (!ctx)
    return;
  toggle_layer(ctx, item->text().toInt(), item->checkState() == Qt::Checked);
}
