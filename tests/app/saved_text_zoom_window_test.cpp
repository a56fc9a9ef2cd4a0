// A figure saved from the window holds the same bytes whatever the view's
// zoom: the texts' heights and lengths are written as measured at zoom 1,
// while the view goes on measuring them at its own zoom for painting.
#include "FigureWindowFixture.h"

#include "model/FigObjects.h"

#include <QApplication>

#include <iterator>
#include <utility>

namespace TRAZEL_UNITY_ID {

namespace {

// Fonts, sizes, angles, justifications and flags of the texts: PostScript
// fonts (flag 4) with the default font among them, a LaTeX font (no flag),
// a LaTeX-flagged text (flag 2) and a long text (below). The heights and lengths given are made up;
// reading measures the texts afresh.
const char *const kTexts[] = {
    "4 0 0 50 -1 0 12 0.0000 4 100 100 3000 1200 Times at twelve points\\001",
    "4 1 0 50 -1 18 10 0.5236 4 100 100 3000 1800 Helvetica Bold, centred and turned\\001",
    "4 2 0 50 -1 12 24 1.5708 4 100 100 5400 3600 Courier upright\\001",
    "4 0 0 50 -1 32 14 3.1416 4 100 100 6600 2400 abgdp\\001",
    "4 1 0 50 -1 33 20 0.0000 4 100 100 4200 3000 Zapf Chancery\\001",
    "4 2 0 50 -1 -1 9 0.0000 4 100 100 6000 1200 default font, right\\001",
    "4 0 0 50 -1 2 12 0.0000 0 100 100 3000 3600 LaTeX bold font\\001",
    "4 0 0 50 -1 0 12 0.0000 2 100 100 3000 4200 $x^2+y^2$\\001",
    "4 0 0 50 -1 16 5 0.7854 4 100 100 4800 4200 five points\\001",
};

QByteArray figureOfTexts() {
  QByteArray figure("#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n1200 2\n");
  for (const char *text : kTexts)
    figure += QByteArray(text) + '\n';
  // A long text, measured without being shaped as a whole.
  figure += "4 0 0 50 -1 0 12 0.0000 4 100 100 3000 4800 " +
            QByteArray("long words ").repeated(450) + "\\001\n";
  return figure;
}

class SavedTextZoomTest : public FigureWindowTest {
protected:
  void SetUp() override {
    FigureWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("texts.fig"), figureOfTexts()));
    child->finishPaint();
  }

  // The document saved through the window to a private file `name`.
  QByteArray saveAs(const QString &name) {
    const QString file = testsupport::tempPath(name);
    EXPECT_TRUE(child->saveFile(file));
    return testsupport::readFile(file);
  }

  QList<FigText *> texts() const {
    QList<FigText *> all;
    for (FigObject *o : ctx->drawing.objects)
      if (o->objectType == O_TEXT)
        all.append(static_cast<FigText *>(o));
    return all;
  }
};

} // namespace

TEST_F(SavedTextZoomTest, SavingAfterZoomingOutWritesTheBytesOfZoomOne) {
  ASSERT_EQ(texts().size(), static_cast<qsizetype>(std::size(kTexts)) + 1);
  const QByteArray atZoomOne = saveAs(QStringLiteral("zoom-one.fig"));
  for (int i = 0; i < 2; ++i) {
    window->ui.actionZoomOut->trigger();
    child->finishPaint();
    QApplication::processEvents();
  }
  ASSERT_LT(ctx->zoom, 0.9f);
  // The view measured the texts at its zoom (all but perhaps the LaTeX one,
  // which may show its typeset image): what they hold now is not what a save
  // at zoom 1 writes.
  int measuredByTheView = 0;
  for (const FigText *t : texts())
    measuredByTheView += t->cachedZoom == ctx->zoom ? 1 : 0;
  EXPECT_GE(measuredByTheView, static_cast<int>(std::size(kTexts)));

  QList<std::pair<float, int>> viewMeasures;
  for (const FigText *t : texts())
    viewMeasures.append({t->cachedZoom, t->length});

  const QByteArray zoomedOut = saveAs(QStringLiteral("zoomed-out.fig"));
  EXPECT_EQ(zoomedOut.toStdString(), atZoomOne.toStdString());

  // The save left the view's measures alone.
  QList<std::pair<float, int>> afterSave;
  for (const FigText *t : texts())
    afterSave.append({t->cachedZoom, t->length});
  EXPECT_EQ(afterSave, viewMeasures);
}

} // namespace TRAZEL_UNITY_ID
