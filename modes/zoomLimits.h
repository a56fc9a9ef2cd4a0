#pragma once
// The range every document zoom is held in. A zoom of 0 or below would make
// every conversion between FIG units and pixels divide by zero or turn the
// drawing inside out.

constexpr float MIN_ZOOM = 0.01f;
constexpr float MAX_ZOOM = 99.99f;

// The zoom held in MIN_ZOOM..MAX_ZOOM; NaN gives MIN_ZOOM.
inline float clampZoom(double zoom) {
  if (!(zoom >= MIN_ZOOM))
    return MIN_ZOOM;
  if (zoom > MAX_ZOOM)
    return MAX_ZOOM;
  return static_cast<float>(zoom);
}
