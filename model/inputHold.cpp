/*
 * Holds back user input by installing each InputHold as an event filter on the application object.
 * The filter sorts events by type, asks allowed_ about the receiver, and swallows what is refused
 * after showing it to held_. A shared count tells holding() whether a hold is alive, so holds may
 * overlap.
 */
#include "model/inputHold.h"

#include <QCoreApplication>
#include <utility>

bool isUserInput(QEvent::Type type) {
  switch (type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::NonClientAreaMouseButtonPress:
  case QEvent::NonClientAreaMouseButtonRelease:
  case QEvent::NonClientAreaMouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
  case QEvent::Shortcut:
  case QEvent::ContextMenu:
  case QEvent::InputMethod:
  case QEvent::TabletPress:
  case QEvent::TabletRelease:
  case QEvent::TabletMove:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
    return true;
  default:
    return false;
  }
}

namespace {
// The holds alive; GUI thread only.
int holds = 0;
} // namespace

InputHold::InputHold(std::function<bool(QObject *)> allowed, std::function<void(QEvent *)> held)
    : allowed_(std::move(allowed)), held_(std::move(held)) {
  ++holds;
  // Filtering at the application sees events before their receivers do; the application object
  // must already exist here.
  QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() {
  --holds;
  // The application may already be gone at shutdown, and instance() is then null.
  if (QCoreApplication *app = QCoreApplication::instance())
    app->removeEventFilter(this);
}

bool InputHold::holding() {
  return holds > 0;
}

bool InputHold::eventFilter(QObject *receiver, QEvent *event) {
  // The type is tested first, so timers, paints and other events pass without asking allowed_,
  // which must not be empty.
  if (!isUserInput(event->type()) || allowed_(receiver))
    return false;
  if (held_)
    held_(event);
  // Returning true ends the event's delivery, so the receiver does not get it.
  return true;
}
