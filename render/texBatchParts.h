#pragma once
// The parts of the LaTeX previews' batch (render/texBatch.cpp) that its
// files share: what latex, dvips and GhostScript are given around the texts,
// how their logs and pages are read back, and the slice the batch works in.

#include "model/FigContext.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class FigText;

namespace texparts {

// The longest stretch the batch works on the window's thread at a time.
constexpr qint64 SLICE_NS = 20'000'000;

extern const QString BEGIN_DOCUMENT;
extern const QString END_DOCUMENT;
// The LaTeX frame put around every text of a run (see texBatchParts.cpp).
extern const char *const BATCH_SETUP;
// The PostScript run before a set's pages to lay them out on sheets.
extern const char *const SHEET_SETUP;

// The preamble and the body of a text's LaTeX page source.
QString preambleOf(const QString &source);
QString bodyOf(const QString &source);

// What the log of a run says about one text: the frame lines written before
// and after it, and the first error between them.
struct TextReport {
  bool begun = false;
  bool ended = false;
  int pagesBefore = 0;
  int pagesAfter = 0;
  int levelBefore = 0;
  int levelAfter = 0;
  QString error;
};

struct BatchLog {
  QString frameError; // the first error before the first text
  QList<TextReport> texts;
  int pagesWritten = 0; // pages of the DVI file
};

BatchLog readBatchLog(const QString &log, int texts);

// The ink of a rendered page (`page` of `sheet`), widened outwards to whole
// PostScript points from the page's lower left corner, as an encapsulated
// bounding box would have it; in the sheet's pixels. Null when the page
// holds no ink.
QRect pointAlignedInk(const QImage &sheet, const QRect &page, int resolution);

// The colour of a text's preview in a paint mode.
QColor previewColour(CFigContext *ctx, FigText *text, int mode);

} // namespace texparts
