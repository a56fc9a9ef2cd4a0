#pragma once
// The small computations of the drawing operations, on plain values.

#include <QList>
#include <QPoint>
#include <QSize>

// The index by which an arrowhead of a FIG type and style is announced to
// the attribute pages: 1 for the stick arrow (type 0), else 2 type + style.
int arrowheadIndex(int type, int style);

// The closed chain of the box with opposite corners a and c, in the order
// the corners were given: a, (c.x, a.y), c, (a.x, c.y), a.
QList<QPoint> boxCorners(const QPoint &a, const QPoint &c);

// Whether everything within reach of centre lies within the coordinates a
// figure keeps. reach must not be negative.
bool withinFigure(const QPoint &centre, double reach);

double degreesToRadians(double degrees);

// The size in FIG units of a picture of the image's pixel size scaled by
// `scale` at the given pixels per inch, each side round2(1200 / ppi * scale
// * pixels) in single precision. False when a side is not finite or lies
// beyond the coordinates a figure keeps.
bool pictureSize(int pixelWidth, int pixelHeight, float scale, float ppiX, float ppiY, QSize *out);

// The corner opposite a of a box of the given size: width and height away
// from a on the sides c lies on (a side where c equals a grows negative, as
// when a picture box is resized). False when it would lie beyond the
// coordinates a figure keeps.
bool sizedCorner(const QPoint &a, const QPoint &c, const QSize &size, QPoint *out);
