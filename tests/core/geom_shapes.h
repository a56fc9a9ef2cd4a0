#pragma once
// Small builders of polylines and splines for the geometry and flattening
// tests; the objects are owned by the caller.

#include "model/FigObjects.h"

#include <QPoint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace geomtest {

inline FigPoint *makeChain(std::initializer_list<QPoint> points) {
  FigPoint *first = nullptr, *last = nullptr;
  for (const QPoint &p : points) {
    auto *point = new FigPoint(p.x(), p.y());
    if (last == nullptr)
      first = point;
    else
      last->next = point;
    last = point;
  }
  return first;
}

inline std::unique_ptr<FigLine> makeLine(int subType, std::initializer_list<QPoint> points) {
  auto line = std::make_unique<FigLine>();
  line->subType = subType;
  line->points = makeChain(points);
  return line;
}

inline std::unique_ptr<FigSpline> makeSpline(int subType, std::initializer_list<QPoint> points,
                                             std::initializer_list<double> factors) {
  auto spline = std::make_unique<FigSpline>();
  spline->subType = subType;
  spline->points = makeChain(points);
  FigShapeFactor *last = nullptr;
  for (double value : factors) {
    auto *factor = new FigShapeFactor;
    factor->value = value;
    if (last == nullptr)
      spline->shapeFactors = factor;
    else
      last->next = factor;
    last = factor;
  }
  return spline;
}

} // namespace geomtest
