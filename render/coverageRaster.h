#pragma once
// What an antialiased fill of a path covers, worked out pixel for pixel as
// the raster engine works it out, in time that grows with the length of the
// path's edges. The engine keeps the cells its edges cross in a pool of a
// few kilobytes: a shape whose edges cross a large area (a polygon or a
// wide line strewn over the whole page) is worked out in many narrow
// bands, each of which walks every edge that crosses it from end to end,
// so that its cost grows with the square of the shape's size. Here every
// cell is kept at once and each edge is walked once.
//
// The engine's steps are followed exactly: the points moved by the offset
// and rounded to 1/64 pixel, curves flattened as it flattens them for an
// unscaled painter, each subpath closed, the edges walked in 1/256 pixel
// with the same integer steps, and the cells' area and cover turned into
// coverage by the fill rule.

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QTransform>
#include <QVector>

#include <vector>

// Pixels of one row covered alike: `length` pixels from (x, y), each
// covered `coverage` of 255.
struct CoverageSpan {
  int x = 0;
  int y = 0;
  int length = 0;
  int coverage = 0;
};

// Takes the spans of a coverage one at a time, in the order they are made
// (rows from the top, each from the left): a caller that turns them into
// its own form at once need not keep them all first.
class CoverageSpanSink {
public:
  virtual ~CoverageSpanSink() = default;
  virtual void span(const CoverageSpan &span) = 0;
};

// Fills `spans` (emptied first) with what the engine's antialiased fill of
// `path`, moved by `offset`, covers: rows from the top, each from the left,
// no pixel twice, none left uncovered. False, with no spans, where the path
// holds more than the engine's fill would take at once (coordinates beyond
// what its fixed-point steps hold); the caller fills through the engine then.
// The work is split in `parts` parts run at once (0: as many as the length
// of the path's edges pays for); the pixels covered, and how much, are the
// same whatever the split.
bool antialiasedCoverage(const QPainterPath &path, QPointF offset, std::vector<CoverageSpan> *spans,
                         int parts = 0);

// The same for a painter with `matrix` (turned, sheared or scaled, not in
// perspective): curves flattened as the engine flattens them for that
// matrix, then every point mapped by it.
bool antialiasedCoverage(const QPainterPath &path, const QTransform &matrix,
                         std::vector<CoverageSpan> *spans, int parts = 0);

// What the same fill covers within the rectangles `within` (device pixels,
// rows and columns after the matrix): the coverage of their pixels is the
// one above, pixel for pixel; pixels outside them may be left out or
// covered otherwise. Edges that change no pixel of the rectangles cost
// little more than a look at their ends: a closed subpath beside them (the
// cover it carries along a row adds up to nothing) or one of their rows.
// Serves a paint of a part of a large shape.
bool antialiasedCoverageWithin(const QPainterPath &path, const QTransform &matrix,
                               const QVector<QRect> &within, std::vector<CoverageSpan> *spans);

// The two above handing the spans to `sink` instead, which takes none where
// they return false.
bool antialiasedCoverage(const QPainterPath &path, const QTransform &matrix,
                         CoverageSpanSink *sink);
bool antialiasedCoverageWithin(const QPainterPath &path, const QTransform &matrix,
                               const QVector<QRect> &within, CoverageSpanSink *sink);
