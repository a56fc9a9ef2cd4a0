/*
 * Wires widgets of the attribute pages to the hub and supplies their label texts, icons and the
 * modal arrow dialog. Combos are filled before they are bound, because the first row inserted into
 * an empty combo changes its current index, which would reach the hub as a choice.
 */
#include "attributes/pageBinding.h"

#include "fig/fontMetrics.h"

#include "attributes/ArrowAttrsDlg.h"
#include "attributes/uiHelper.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QSpinBox>

namespace pagebinding {

namespace {
using Hub = AttrsToolbarHandler;

// The round trip ends at the box: setValue with the value already shown emits nothing. A hub value
// outside the box's range is clamped first, and the clamped value goes back to the slot if it
// differs from the one shown.
void bindSpin(QSpinBox *box, Hub *hub, void (Hub::*slot)(int), void (Hub::*signal)(int)) {
  QObject::connect(box, &QSpinBox::valueChanged, hub, slot);
  QObject::connect(hub, signal, box, &QSpinBox::setValue);
}

// Both directions carry row numbers, so reordering rows changes what a choice sends: "Round" in
// the cap list sends 1.
void bindCombo(QComboBox *combo, Hub *hub, void (Hub::*slot)(int), void (Hub::*signal)(int)) {
  QObject::connect(combo, &QComboBox::currentIndexChanged, hub, slot);
  QObject::connect(hub, signal, combo, &QComboBox::setCurrentIndex);
}

void insertTexts(QComboBox *combo, const char *const *texts, int count) {
  for (int i = 0; i < count; ++i)
    combo->insertItem(i, QString::fromLatin1(texts[i]));
}
} // namespace

void bindDepth(QSpinBox *box, Hub *hub) {
  bindSpin(box, hub, &Hub::onDepth, &Hub::depthChanged);
}

void bindLineWidth(QSpinBox *box, Hub *hub) {
  bindSpin(box, hub, &Hub::onLineWidth, &Hub::lineWidthChanged);
}

void bindLineStyle(QComboBox *combo, Hub *hub) {
  addLineStyleIcons(combo);
  bindCombo(combo, hub, &Hub::onLineStyle, &Hub::lineStyleChanged);
}

// setValue rounds to the box's decimals: with two decimals a hub value of 1.234 shows as 1.23, and
// if that changes the box, 1.23 is what returns to onStyleVal.
void bindStyleVal(QDoubleSpinBox *box, Hub *hub) {
  QObject::connect(box, &QDoubleSpinBox::valueChanged, hub, &Hub::onStyleVal);
  QObject::connect(hub, &Hub::styleValChanged, box, &QDoubleSpinBox::setValue);
}

void bindCapStyle(QComboBox *combo, Hub *hub) {
  static const char *const texts[] = {"Butt", "Round", "Projecting"};
  insertTexts(combo, texts, 3);
  bindCombo(combo, hub, &Hub::onCapStyle, &Hub::capStyleChanged);
}

void bindJoinStyle(QComboBox *combo, Hub *hub) {
  static const char *const texts[] = {"Miter", "Round", "Bevel"};
  insertTexts(combo, texts, 3);
  bindCombo(combo, hub, &Hub::onJoinStyle, &Hub::joinStyleChanged);
}

void bindArrows(QComboBox *back, QComboBox *forw, Hub *hub) {
  addBackArrowTypes(back, true);
  bindCombo(back, hub, &Hub::onBackArrow, &Hub::backArrowChanged);
  addForwardArrowTypes(forw, true);
  bindCombo(forw, hub, &Hub::onForwArrow, &Hub::forwArrowChanged);
}

QString styleValLabel(int lineStyle, const QString &current) {
  switch (lineStyle) {
  case 0:
    return QString();
  case 1:
    return QStringLiteral("dash len.");
  case 2:
    return QStringLiteral("dot gap");
  default:
    return current;
  }
}

QIcon commentIcon(bool hasComment) {
  return QIcon(hasComment ? QStringLiteral(":/diverse/images/diverse/comment_filled.png")
                          : QStringLiteral(":/diverse/images/diverse/comment.png"));
}

// The index goes into latexFonts unchecked, so the caller must test its range first, as
// TextAttrsToolbar::onLatexFontChanged does.
QPixmap latexFontImage(int fontIdx) {
  return QPixmap(
      QStringLiteral(":/fonts/images/fonts/%1.png").arg(QLatin1String(latexFonts[fontIdx])));
}

void whiteBackground(QWidget *button) {
  button->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
}

void escapeDeselects(QKeyEvent *event, Hub *hub) {
  // The event is neither accepted nor ignored here, so deselecting does not stop the key from
  // going further.
  if (event->key() == Qt::Key_Escape && hub->window())
    hub->window()->deselectAll();
}

void runArrowSizeDialog(Hub *hub) {
  CFigContext *ctx = hub->activeDocument();
  if (!ctx)
    return;
  // The dialog can live on the stack because exec returns only after it has closed.
  ArrowAttrsDlg dlg(hub->window()->dialogParent(), Qt::Dialog, ctx);
  // Modal before it shows: exec() on a dialog already shown leaves it
  // modeless, and the window would take edits while it runs.
  dlg.setModal(true);
  dlg.show();
  dlg.exec();
}

} // namespace pagebinding
