#pragma once
// Loaders that copy a selected object's attributes into the current drawing
// attributes before its page is shown. The modes install them; a loader that
// is not installed loads nothing.

class CFigContext;
class FigArc;
class FigEllipse;
class FigLine;
class FigSpline;
class FigText;

struct AttributeLoaders {
  void (*ellipse)(CFigContext *ctx, FigEllipse *e) = nullptr;
  void (*line)(CFigContext *ctx, FigLine *l) = nullptr;
  void (*spline)(CFigContext *ctx, FigSpline *s) = nullptr;
  void (*text)(CFigContext *ctx, FigText *t) = nullptr;
  void (*arc)(CFigContext *ctx, FigArc *a) = nullptr;
};

AttributeLoaders &attributeLoaders();
