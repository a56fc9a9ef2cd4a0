#pragma once
// Writes the points of one flattened curve into the screen point buffer
// (render/gfx_lowlevel.h) so that a curve too long for the buffer still shows
// whole: when the curve does not fit and the document paints into a device
// of known size, the producer runs a second time and the stretches that lie
// far outside the device are shortened to a few points.

#include "render/gfx_lowlevel.h"

#include <QPoint>
#include <QRect>

class CFigContext;

// The screen area whose painting must not change when a curve is shortened:
// the painter's device widened on every side by its larger side (room for
// wide pens, joins and arrowheads). Null rectangle when ctx has no painter
// or the painter no device: then nothing is shortened.
QRect curveKeepArea(const CFigContext *ctx);

// Usage, for a producer that can run twice and hands the same points both
// times:
//   CurveBufferWriter out(ctx);
//   produce(out);
//   if (out.restartShortened())
//     produce(out);
//   out.finish();
class CurveBufferWriter {
public:
  // Remembers the buffer's state: the curve is appended after what it holds.
  explicit CurveBufferWriter(const CFigContext *ctx);

  void add(int x, int y) {
    if (haveOffered_ && x == lastOffered_.x() && y == lastOffered_.y())
      return;
    haveOffered_ = true;
    lastOffered_ = QPoint(x, y);
    const long index = offered_++;
    if (shortened_)
      addShortened(lastOffered_, index);
    else if (!add_point_to_list(x, y))
      noteRefused(lastOffered_);
  }
  // Whether the producer may as well stop: the buffer refused a point of
  // the curve and no shortened run can follow. A first run that will be
  // shortened must hand all its points, so that the ends are known.
  bool full() const { return full_ && (shortened_ || area_.isNull()); }
  // After a first run that overflowed the buffer: puts the buffer back as it
  // was before the curve and prepares a shortened second run. False (and
  // nothing changed) when the curve fitted or there is no area to keep.
  bool restartShortened();
  // Appends what a shortened run still holds back. Call once at the end.
  void finish();

private:
  void addShortened(const QPoint &p, long index);
  void noteRefused(const QPoint &p);
  void keep(const QPoint &p);
  int outcode(const QPoint &p) const;

  QRect area_;
  long startCount_;
  int startLastX_, startLastY_;
  bool shortened_ = false;
  bool full_ = false;

  // Consecutive distinct points offered in this run.
  bool haveOffered_ = false;
  QPoint lastOffered_;
  long offered_ = 0;
  long total_ = 0; // distinct points of the first run

  // Shortened run: the stretch since the last kept point lies wholly beyond
  // one side of the area (the sides in `sides_`); its last point waits in
  // `pending_` until the stretch ends.
  bool haveKept_ = false;
  int sides_ = 0;
  bool havePending_ = false;
  QPoint pending_;
};
