#pragma once
// Polylines and splines for the geometry and flattening tests, held by
// unique_ptr since these tests keep them on their own, outside any document.

#include "Builders.h"

#include <initializer_list>
#include <memory>

namespace geomtest {

using testsupport::makeChain;

inline std::unique_ptr<FigLine> makeLine(int subType, std::initializer_list<QPoint> points) {
  return std::unique_ptr<FigLine>(testsupport::makeLine(-1, subType, points));
}

inline std::unique_ptr<FigSpline> makeSpline(int subType, std::initializer_list<QPoint> points,
                                             std::initializer_list<double> factors) {
  return std::unique_ptr<FigSpline>(testsupport::makeSpline(-1, subType, points, factors));
}

} // namespace geomtest
