#include "attributes/AttrsToolbarHandler.h"

#include "modes/editorWindow.h"

#include <QComboBox>
#include <QIcon>

namespace {
void addArrowRows(QComboBox *combo, bool withNone, const char *prefix) {
  if (withNone)
    combo->insertItem(0, QIcon(QStringLiteral(":/arrows/images/arrows/noarrow.png")), QString());
  for (int n = 1; n <= 29; ++n)
    combo->insertItem(
        n,
        QIcon(QStringLiteral(":/arrows/images/arrows/%1%2.png").arg(QLatin1String(prefix)).arg(n)),
        QString());
}
} // namespace

void addBackArrowTypes(QComboBox *combo, bool withNone) {
  addArrowRows(combo, withNone, "back");
}

void addForwardArrowTypes(QComboBox *combo, bool withNone) {
  addArrowRows(combo, withNone, "forw");
}

AttrsToolbarHandler::AttrsToolbarHandler(EditorWindow *window) : window_(window) {}

CFigContext *AttrsToolbarHandler::activeDocument() const {
  return window_ ? window_->activeDocument() : nullptr;
}

void AttrsToolbarHandler::updateToolbars() {
  ++updateCount_;
  emit colorsChanged();
}

// The slots below are filled in with the hub.
void AttrsToolbarHandler::onColors(int, int, int) {}
void AttrsToolbarHandler::onDepth(int) {}
void AttrsToolbarHandler::onLineWidth(int) {}
void AttrsToolbarHandler::onLineStyle(int) {}
void AttrsToolbarHandler::onStyleVal(double) {}
void AttrsToolbarHandler::onCapStyle(int) {}
void AttrsToolbarHandler::onJoinStyle(int) {}
void AttrsToolbarHandler::onArcType(int) {}
void AttrsToolbarHandler::onBackArrow(int) {}
void AttrsToolbarHandler::onForwArrow(int) {}
void AttrsToolbarHandler::onBoxType(int) {}
void AttrsToolbarHandler::onBoxCornerRadius(int) {}
void AttrsToolbarHandler::onNumSides(int) {}
void AttrsToolbarHandler::onEllipseAngle(int) {}
void AttrsToolbarHandler::onTextAngle(int) {}
void AttrsToolbarHandler::onFontSize(const QString &) {}
void AttrsToolbarHandler::onFontSize(int) {}
void AttrsToolbarHandler::onTextAlign(int) {}
void AttrsToolbarHandler::onTextRigid(bool) {}
void AttrsToolbarHandler::onTextSpecial(bool) {}
void AttrsToolbarHandler::onArrowType(int) {}
void AttrsToolbarHandler::onRotnAngle(int) {}
void AttrsToolbarHandler::onNumCopies(int) {}
void AttrsToolbarHandler::onTangormLength(double) {}
void AttrsToolbarHandler::openCommentDlgClicked(bool) {}

void AttrsToolbarHandler::openColorDlgClicked(bool) {
  if (window_)
    window_->showColorDialog();
}
