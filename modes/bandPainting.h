#pragma once
// Rubber bands invert what they cover, so a band is only erased by drawing
// it again exactly as it was drawn. An antialiased line covers other pixels
// than a plain one: a band drawn under a press (where the window paints with
// antialiasing) and erased under a move (where it does not) would leave
// pixels behind. Bands are therefore always drawn without antialiasing; the
// painter's setting comes back afterwards for the objects a commit repaints.

#include "model/FigContext.h"

#include <QPainter>

class BandPainting {
public:
  explicit BandPainting(CFigContext *ctx) : painter_(ctx ? ctx->painter : nullptr) {
    if (!painter_ || !painter_->isActive())
      painter_ = nullptr;
    if (!painter_)
      return;
    antialiased_ = painter_->testRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::Antialiasing, false);
  }
  ~BandPainting() {
    if (painter_ && painter_->isActive())
      painter_->setRenderHint(QPainter::Antialiasing, antialiased_);
  }
  BandPainting(const BandPainting &) = delete;
  BandPainting &operator=(const BandPainting &) = delete;

private:
  QPainter *painter_ = nullptr; // borrows: the document's painter
  bool antialiased_ = false;
};
