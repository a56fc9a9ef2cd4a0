/*
 * Ties the picture page's depth and comment controls to the hub and opens two dialogs from its own
 * slots. The picture dialog is started only after the active document's current object has proved
 * to be a picture.
 */
#include "attributes/PicAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/BoxValuesDlg.h"
#include "attributes/PictureDlg.h"
#include "attributes/pageBinding.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"

PicAttrsToolbar::PicAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  // This page has no pen swatch and no style label, so the colour and line style slots leave it
  // alone.
  setIndicators(ui.openCommentDlg, nullptr, nullptr);
  connect(ui.editPicture, &QPushButton::clicked, this, &PicAttrsToolbar::onEditPicture);
  pagebinding::bindDepth(ui.depth, hub);
  connect(ui.openCommentDlg, &QPushButton::clicked, hub,
          &AttrsToolbarHandler::openCommentDlgClicked);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &PicAttrsToolbar::onOpenPointsDlg);
}

PicAttrsToolbar::~PicAttrsToolbar() = default;

void PicAttrsToolbar::onEditPicture() {
  CFigContext *ctx = hub_->activeDocument();
  if (!ctx || !ctx->curObject)
    return;
  FigObject *obj = ctx->curObject;
  // Both tests are needed before the cast to FigLine below: other polylines share the object type
  // and differ only in subtype.
  if (obj->objectType != O_POLYLINE || obj->subType != T_PICTURE)
    return;
  // Over the document window, which shows the picture being edited.
  PictureDlg dlg(hub_->window()->documentWidget(ctx), Qt::Dialog, ctx, static_cast<FigLine *>(obj));
  dlg.setModal(true);
  dlg.show();
  dlg.exec();
}

void PicAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<BoxValuesDlg>(hub_);
}
