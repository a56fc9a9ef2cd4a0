#include "export/texRoute.h"

bool runTexRoute(const TexRouteRequest &) {
  return false;
}
