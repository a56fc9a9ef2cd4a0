/*
 * Records up to four key combinations while the button is checked. Toggling it installs or removes
 * the button as an event filter on the application, so key presses meant for other widgets arrive
 * here first. Each combination is stored and the sequence so far is emitted. Unchecking, by a
 * mouse press or by the fourth combination, ends the recording and clears the stored keys.
 */
#include "preferences/ShortcutButton.h"

#include <QApplication>
#include <QKeyEvent>

ShortcutButton::ShortcutButton(QWidget *parent) : QPushButton(parent) {
  setToolTip(tr("Click and type the new key sequence."));
  setCheckable(true);
  stopText = tr("Stop Recording");
  recordText = tr("Record");
  updateText();
  connect(this, &ShortcutButton::toggled, this, &ShortcutButton::handleToggleChange);
}

// A filter left on the application would call into a deleted button.
ShortcutButton::~ShortcutButton() {
  qApp->removeEventFilter(this);
}

// Measures both labels once and keeps the larger width, so the button does not resize when its
// label flips; a negative cachedWidth means not yet measured.
QSize ShortcutButton::sizeHint() const {
  if (cachedWidth < 0) {
    auto *self = const_cast<ShortcutButton *>(this);
    const QString shown = text();
    self->setText(stopText);
    int width = QPushButton::sizeHint().width();
    self->setText(recordText);
    width = qMax(width, QPushButton::sizeHint().width());
    cachedWidth = width;
    self->setText(shown);
  }
  return QSize(cachedWidth, QPushButton::sizeHint().height());
}

void ShortcutButton::updateText() {
  setText(isChecked() ? stopText : recordText);
}

void ShortcutButton::handleToggleChange(bool checked) {
  updateText();
  for (int &key : keys)
    key = 0;
  keyCount = 0;
  if (checked) {
    if (QWidget *focused = QApplication::focusWidget())
      focused->clearFocus();
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
}

bool ShortcutButton::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride:
    // Accepting the override makes Qt deliver the combination as a normal KeyPress instead of
    // firing a shortcut bound to it.
    event->accept();
    return true;
  case QEvent::Shortcut:
  case QEvent::KeyRelease:
  case QEvent::Close:
    return true;
  case QEvent::MouseButtonPress:
    // The press is swallowed as well, so one on this button does not start a new recording.
    if (isChecked())
      setChecked(false);
    return true;
  case QEvent::KeyPress: {
    if (keyCount >= 4)
      return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt)
      return false;
    const Qt::KeyboardModifiers held = keyEvent->modifiers();
    int modifiers = 0;
    if (held & Qt::ShiftModifier) {
      // A symbol typed with Shift (the plus sign on many layouts) already
      // carries the Shift in its key code.
      const QString text = keyEvent->text();
      const QChar first = text.isEmpty() ? QChar() : text.at(0);
      if (text.isEmpty() || !first.isPrint() || first.isLetterOrNumber() || first.isSpace())
        modifiers |= Qt::SHIFT;
    }
    if (held & Qt::ControlModifier)
      modifiers |= Qt::CTRL;
    if (held & Qt::MetaModifier)
      modifiers |= Qt::META;
    if (held & Qt::AltModifier)
      modifiers |= Qt::ALT;
    keys[keyCount++] = key | modifiers;
    event->accept();
    // Unused places stay 0, so Ctrl+K followed by Ctrl+C emits first one combination, then two.
    // This must precede the unchecking below, which zeroes the keys.
    emit keySequenceChanged(QKeySequence(keys[0], keys[1], keys[2], keys[3]));
    if (keyCount == 4)
      setChecked(false);
    return true;
  }
  default:
    return QPushButton::eventFilter(watched, event);
  }
}
