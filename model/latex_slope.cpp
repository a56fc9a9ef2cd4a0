#include "model/latex_slope.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr double radToDeg = 57.29577951308232;

struct Slope {
  int ux, uy;
  double degrees;
};

// The slopes LaTeX draws: coprime pairs with members up to 6 for lines and
// up to 4 for arrows, (0, 1) first, then by ux and uy ascending.
constexpr int lineSlopeCount = 25;
constexpr int arrowSlopeCount = 13;

template <int N> struct SlopeTable {
  Slope rows[N];

  explicit SlopeTable(int maxMember) {
    int n = 0;
    rows[n++] = {0, 1, 90.0};
    for (int ux = 1; ux <= maxMember; ++ux)
      for (int uy = 0; uy <= maxMember; ++uy)
        if (gcd(ux, uy) == 1 && n < N) {
          rows[n++] = {ux, uy, std::atan2(double(uy), double(ux)) * radToDeg};
        }
  }
};

const SlopeTable<lineSlopeCount> &line_angles() {
  static const SlopeTable<lineSlopeCount> table(6);
  return table;
}

const SlopeTable<arrowSlopeCount> &arrow_angles() {
  static const SlopeTable<arrowSlopeCount> table(4);
  return table;
}

template <int N> const Slope &nearestSlope(const SlopeTable<N> &table, double degrees) {
  const Slope *best = &table.rows[0];
  double bestDistance = 9.9e9;
  for (const Slope &row : table.rows) {
    const double distance = std::fabs(degrees - row.degrees);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &row;
    }
  }
  return *best;
}

// The snapped extent along one axis: a multiple of lcm(u, step * gcd(u, step))
// nearest to |delta|, with the sign of delta.
int64_t snappedExtent(int u, int step, int64_t delta) {
  const int g = gcd(u, step);
  const int64_t h = lcm(u, step * g);
  const int64_t m = (2 * std::llabs(delta) / h + 1) / 2;
  return delta < 0 ? -h * m : h * m;
}

} // namespace

int gcd(int a, int b) {
  int64_t x = std::llabs(int64_t(a)), y = std::llabs(int64_t(b));
  if (x == 0)
    return int(y);
  if (y == 0)
    return int(x);
  while (y != 0) {
    const int64_t r = x % y;
    x = y;
    y = r;
  }
  return int(x);
}

int lcm(int a, int b) {
  const int g = gcd(a, b);
  if (g == 0)
    return 0;
  return int(std::llabs(int64_t(a) * b) / g);
}

void get_slope(int dx, int dy, int *sx, int *sy, int arrow) {
  if (dx == 0) {
    *sx = 0;
    *sy = dy < 0 ? -1 : 1;
    return;
  }
  const double degrees = std::atan(std::fabs(double(dy)) / std::fabs(double(dx))) * radToDeg;
  const Slope &row =
      arrow == 0 ? nearestSlope(line_angles(), degrees) : nearestSlope(arrow_angles(), degrees);
  *sx = dx < 0 ? -row.ux : row.ux;
  *sy = dy < 0 ? -row.uy : row.uy;
}

void latex_endpoint(int x1, int y1, int x2, int y2, int *ox, int *oy, int arrow, int step) {
  // Without a grid the caller passes a step of 0; every extent is then a
  // multiple of the slope alone.
  if (step < 1)
    step = 1;
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  int sx = 0, sy = 0;
  get_slope(int(dx), int(dy), &sx, &sy, arrow);
  if (std::abs(sx) < std::abs(sy)) {
    const int64_t h = snappedExtent(sy, step, dy);
    *oy = int(y1 + h);
    *ox = int(x1 + h * sx / sy);
  } else {
    const int64_t h = snappedExtent(sx, step, dx);
    *ox = int(x1 + h);
    *oy = int(y1 + h * sy / sx);
  }
}
