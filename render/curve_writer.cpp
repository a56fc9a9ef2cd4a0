#include "render/curve_writer.h"

#include "model/FigContext.h"
#include "render/gfx_lowlevel.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

// Points kept as they are at each end of a shortened curve: the arrowheads
// take their direction from the last few points (splines skip two).
constexpr long KEEP_AT_ENDS = 8;

enum Side { LEFT = 1, RIGHT = 2, ABOVE = 4, BELOW = 8 };

} // namespace

QRect curveKeepArea(const CFigContext *ctx) {
  if (ctx == nullptr || ctx->painter == nullptr || ctx->painter->device() == nullptr)
    return QRect();
  const QPaintDevice *device = ctx->painter->device();
  const int w = device->width(), h = device->height();
  if (w <= 0 || h <= 0)
    return QRect();
  const int margin = std::max(w, h) + 16;
  return QRect(-margin, -margin, w + 2 * margin, h + 2 * margin);
}

CurveBufferWriter::CurveBufferWriter(const CFigContext *ctx)
    : area_(curveKeepArea(ctx)), startCount_(npoints), startLastX_(lastlistpx),
      startLastY_(lastlistpy) {}

int CurveBufferWriter::outcode(const QPoint &p) const {
  int code = 0;
  if (p.x() < area_.left())
    code |= LEFT;
  else if (p.x() > area_.right())
    code |= RIGHT;
  if (p.y() < area_.top())
    code |= ABOVE;
  else if (p.y() > area_.bottom())
    code |= BELOW;
  return code;
}

void CurveBufferWriter::noteRefused(const QPoint &p) {
  // A full buffer also answers false for a repeat of its last point, which
  // it would not have stored anyway.
  if (!(npoints > 0 && p.x() == lastlistpx && p.y() == lastlistpy))
    full_ = true;
}

void CurveBufferWriter::keep(const QPoint &p) {
  if (!add_point_to_list(p.x(), p.y()))
    noteRefused(p);
}

void CurveBufferWriter::addShortened(const QPoint &p, long index) {
  const int code = outcode(p);
  const bool atEnds = index < KEEP_AT_ENDS || index >= total_ - KEEP_AT_ENDS;
  if (!haveKept_ || atEnds || (sides_ & code) == 0) {
    // The stretch since the last kept point shared a side: its chord to the
    // point before this one stays beyond that side, as did the stretch. The
    // step to this point is the curve's own.
    if (havePending_)
      keep(pending_);
    keep(p);
    haveKept_ = true;
    havePending_ = false;
    sides_ = code;
    return;
  }
  sides_ &= code;
  pending_ = p;
  havePending_ = true;
}

bool CurveBufferWriter::restartShortened() {
  if (!full_ || shortened_ || area_.isNull())
    return false;
  npoints = startCount_;
  lastlistpx = startLastX_;
  lastlistpy = startLastY_;
  total_ = offered_;
  shortened_ = true;
  full_ = false;
  haveOffered_ = false;
  offered_ = 0;
  return true;
}

void CurveBufferWriter::finish() {
  if (havePending_)
    keep(pending_);
  havePending_ = false;
}
