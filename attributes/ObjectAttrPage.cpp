/*
 * Holds borrowed pointers to up to three widgets of a derived page and changes them when a slot is
 * called. The derived page hands them over through setIndicators once its form is built; until
 * then the pointers are null and the slots do nothing.
 */
#include "attributes/ObjectAttrPage.h"

#include "attributes/pageBinding.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

ObjectAttrPage::ObjectAttrPage(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {}

void ObjectAttrPage::setIndicators(QAbstractButton *comment, QAbstractButton *pen,
                                   QLabel *styleValue) {
  comment_ = comment;
  pen_ = pen;
  styleValue_ = styleValue;
}

void ObjectAttrPage::onLineStyle(int index) {
  // The label's present text goes in with the index, so the new text can depend on both.
  if (styleValue_)
    styleValue_->setText(pagebinding::styleValLabel(index, styleValue_->text()));
}

void ObjectAttrPage::onCommentTip(bool hasComment) {
  if (comment_)
    comment_->setIcon(pagebinding::commentIcon(hasComment));
}

void ObjectAttrPage::onColorChanged(const QPixmap &newPixmap) {
  if (pen_)
    pen_->setIcon(QIcon(newPixmap));
}

void ObjectAttrPage::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
