#pragma once
// Reading a document window's canvas once it shows the drawing: edits,
// dialogs and previews repaint in slices and later areas, so what a test
// reads straight after one of them depends on the host's speed.

#include "Waiting.h"
#include "app/QTChildFrm.h"

#include <QImage>

namespace childframetest {

// Runs the event loop until the canvas shows the drawing as it is: every
// whole redraw and area repaint, sliced or later, has painted out. A
// canvas read straight after an edit sees the host's speed, not the edit.
inline void paintedOut(QTChildFrm *child) {
  testsupport::waitUntil([child] { return !child->paintPending(); });
}

// The canvas once it has painted out.
inline const QImage &paintedCanvas(QTChildFrm *child) {
  paintedOut(child);
  return *child->backBuffer;
}

} // namespace childframetest
