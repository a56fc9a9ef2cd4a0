#pragma once
// The close a desktop sends when a window's close button is clicked. Unlike
// QWidget::close() it goes through the application's own checks first: a
// window that a modal window blocks never sees it.

#include <QWidget>
#include <QWindow>

// Qt's interface for what the window system reports. Its header comes only
// with Qt's private development files, so the one function used is declared
// here as the library exports it.
class QWindowSystemInterface {
public:
  struct SynchronousDelivery {};
  template <typename Delivery> static bool handleCloseEvent(QWindow *window);
};

namespace testsupport {

// Clicks the close button of the top-level window widget; true when the
// window accepted the close.
inline bool desktopClose(QWidget *widget) {
  QWindow *window = widget ? widget->windowHandle() : nullptr;
  return window &&
         QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
             window);
}

} // namespace testsupport
