#pragma once
// The wiring every attribute page shares: each widget is filled first, then
// bound both ways to the hub (widget change -> hub slot, hub signal -> the
// widget's setter), and the buttons every page has.

#include "attributes/AttrsToolbarHandler.h"
#include "model/FigContext.h"
#include "modes/editorWindow.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QKeyEvent;
class QSpinBox;

namespace pagebinding {

void bindDepth(QSpinBox *box, AttrsToolbarHandler *hub);
void bindLineWidth(QSpinBox *box, AttrsToolbarHandler *hub);
// Fills the combo with the line styles, then binds it.
void bindLineStyle(QComboBox *combo, AttrsToolbarHandler *hub);
void bindStyleVal(QDoubleSpinBox *box, AttrsToolbarHandler *hub);
// Inserts "Butt", "Round", "Projecting", then binds.
void bindCapStyle(QComboBox *combo, AttrsToolbarHandler *hub);
// Inserts "Miter", "Round", "Bevel", then binds.
void bindJoinStyle(QComboBox *combo, AttrsToolbarHandler *hub);
// Fills both combos with their blank no-arrowhead row first, then binds.
void bindArrows(QComboBox *back, QComboBox *forw, AttrsToolbarHandler *hub);

// The text of the style-value label for a line style: "" solid, "dash len."
// dashed, "dot gap" dotted; every other style keeps the current text.
QString styleValLabel(int lineStyle, const QString &current);
// The comment button's icon, filled when the object has a comment.
QIcon commentIcon(bool hasComment);
// The image of LaTeX font fontIdx (0..5) shown on the font buttons.
QPixmap latexFontImage(int fontIdx);
// The white background of the font buttons.
void whiteBackground(QWidget *button);
// Escape deselects everything in the active document; the caller passes the
// key on either way.
void escapeDeselects(QKeyEvent *event, AttrsToolbarHandler *hub);
// Runs the arrow size dialog on the active document; nothing without one.
void runArrowSizeDialog(AttrsToolbarHandler *hub);

// The four rows every lined page starts with (depth, width, style, style
// value); the hub's line style also relabels the page's style value through
// Page::onLineStyle.
template <class Page, class Form>
void bindLineRows(Page *page, Form &ui, AttrsToolbarHandler *hub) {
  bindDepth(ui.depth, hub);
  bindLineWidth(ui.lineWidth, hub);
  bindLineStyle(ui.lineStyle, hub);
  QObject::connect(hub, &AttrsToolbarHandler::lineStyleChanged, page, &Page::onLineStyle);
  bindStyleVal(ui.styleVal, hub);
}

// The comment button and the pen colour button open their dialogs.
template <class Form> void bindCommentAndPen(Form &ui, AttrsToolbarHandler *hub) {
  QObject::connect(ui.openCommentDlg, &QAbstractButton::clicked, hub,
                   &AttrsToolbarHandler::openCommentDlgClicked);
  QObject::connect(ui.selectPenColor, &QAbstractButton::clicked, hub,
                   &AttrsToolbarHandler::openColorDlgClicked);
}

// Runs a value dialog on the active document modally, parented to the main
// window; nothing without a document or without a current object.
template <class Dialog> void runValueDialog(AttrsToolbarHandler *hub) {
  CFigContext *ctx = hub->activeDocument();
  if (!ctx || !ctx->curObject)
    return;
  Dialog dlg(hub->window()->dialogParent(), Qt::Dialog, ctx);
  dlg.setModal(true);
  dlg.show();
  dlg.exec();
}

} // namespace pagebinding
