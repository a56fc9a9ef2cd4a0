#pragma once
// The real main window with the dense drawing-like benchmark figure read
// from a file, without snapping, in a document window of a given size. The
// tests that use it choose their view and paint it themselves.

#include "DocumentWindowFixture.h"

#include "bench/realFigure.h"
#include "fig/fontMetrics.h"
#include "model/FigObjects.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/strokeCache.h"
#include "render/textSprites.h"
#include "render/u_redraw.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <vector>

class DenseFigureWindowTest : public DocumentWindowTest {
protected:
  // Reads objects objects of the dense layout from a file named name and
  // gives the document window the size size.
  void openDense(int objects, const QString &name, QSize size) {
    savedHooks = hooks::windowHooks();
    // The figure has objects off the page: reading it asks whether to shift
    // them, and the default answer leaves them as they are.
    hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                         int def) { return def; };
    const QString path = testsupport::tempPath(name);
    ASSERT_TRUE(realfigure::write(path, objects, 0, realfigure::DENSE));
    window->openFile(QFile::encodeName(path).constData());
    child = active();
    ASSERT_NE(child, nullptr);
    ASSERT_FALSE(child->untitled);
    ctx = child->figContext;
    child->resize(size);
    QApplication::processEvents();
    ctx->gridOn = false;
  }
  // Lets go of the measures stored in the texts, as a first paint at a
  // zoom finds them: from kept ones the figure paints too fast to need
  // slices in an optimised build.
  void forgetTextMeasures() {
    std::vector<QList<FigObject *> *> lists{&ctx->drawing.objects};
    while (!lists.empty()) {
      QList<FigObject *> *list = lists.back();
      lists.pop_back();
      for (FigObject *obj : *list)
        if (FigCompound *c = asCompound(obj))
          lists.push_back(c->members);
        else if (obj->objectType == O_TEXT)
          static_cast<FigText *>(obj)->cachedZoom = 0.0f;
    }
  }
  // Lets go of every text measure, kept and stored in the texts.
  void measureTextsAfresh() {
    installFontSubstitutions();
    forgetTextMeasures();
  }

  // Runs the event loop until no paint waits or is under way: a whole
  // redraw a late event of the window starts (a resize of a new document
  // window) is waited for too.
  void paintedOut() { childframetest::paintedOut(child); }

  // The window shows what a whole redraw of the drawing shows, markers
  // included.
  void expectShownAsWholeRedraw(const char *what) {
    paintedOut();
    const QImage shown = child->shownCanvas();
    child->redisplayCanvas();
    paintedOut();
    EXPECT_TRUE(shown == child->shownCanvas()) << what;
  }

  // The canvas as a whole redraw paints the drawing in one go, through the
  // document's own context, without slices, working out every outline, text
  // measure and text image afresh: what the render threads worked out ahead
  // of a sliced paint is held against the paint's own.
  QImage unslicedRedraw() {
    EXPECT_FALSE(child->wholeRedrawUnderWay());
    setKeptOutlineBudget(-1);
    clearTextSprites();
    measureTextsAfresh();
    QImage image(child->backBuffer->size(), child->backBuffer->format());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, otherPreferencesData.antialiasing);
    QPainter *canvas = ctx->painter;
    ctx->setPainter(&painter);
    redisplay_canvas(ctx);
    ctx->setPainter(canvas);
    return image;
  }

  // The hooks saved are the window's own: they go back before the window
  // does, which takes them away with it.
  void TearDown() override {
    hooks::windowHooks() = savedHooks;
    DocumentWindowTest::TearDown();
  }

  hooks::WindowHooks savedHooks;
};

// A point of an object that moves with it and that no measure of a text
// changes.
inline QPoint anchorOf(const FigObject *obj) {
  switch (obj->objectType) {
  case O_POLYLINE:
  case O_SPLINE: {
    const FigPoint *p = obj->objectType == O_POLYLINE ? static_cast<const FigLine *>(obj)->points
                                                      : static_cast<const FigSpline *>(obj)->points;
    return p ? QPoint(p->x, p->y) : QPoint();
  }
  case O_TEXT:
    return QPoint(static_cast<const FigText *>(obj)->x, static_cast<const FigText *>(obj)->y);
  case O_ELLIPSE:
    return QPoint(static_cast<const FigEllipse *>(obj)->center.x,
                  static_cast<const FigEllipse *>(obj)->center.y);
  case O_ARC:
    return QPoint(static_cast<const FigArc *>(obj)->point[0].x,
                  static_cast<const FigArc *>(obj)->point[0].y);
  case O_COMPOUND:
    return QPoint(static_cast<const FigCompound *>(obj)->upperLeft.x,
                  static_cast<const FigCompound *>(obj)->upperLeft.y);
  default:
    return QPoint();
  }
}
