// The scale compound tool chosen on the palette and used with the mouse on a
// figure opened from disk: a corner drag scales the compound and its linked
// line follows, an edge drag scales one axis, undo gives a shrunk text its
// size back; right press, Escape and a tool change during a drag leave the
// file as it was, and Save then writes it as it was and lets the drag go on.
// Saved with the real save, read back, undone and redone.

#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "modes/e_scale.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// A compound (0, 0)-(1000, 500) of a hairline box and a text of size 10, and
// a line outside it linked to the middle of the box's right side. The
// comment is ISO 8859-1, as older files have it.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\n"
                          "Center\n"
                          "Inches\n"
                          "Letter\n"
                          "100.00\n"
                          "Single\n"
                          "-2\n"
                          "# Created by Trazel version 2024.2\n"
                          "# METADATA <version>1.0</version>\n"
                          "# Ma\xdfst\xe4\x62\x65 f\xfcr den Plan\n"
                          "1200 2\n"
                          "# METADATA <id>1</id>\n"
                          "6 0 0 1000 500\n"
                          "# METADATA <id>2</id>\n"
                          "2 2 0 0 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 0 0 1000 0 1000 500 0 500 0 0\n"
                          "# METADATA <id>3</id>\n"
                          "4 0 0 50 -1 0 10 0.0000 4 135 450 200 300 label\\001\n"
                          "-6\n"
                          "# METADATA <id>4</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=2 targetLeftPointIdx=1/>\n"
                          "2 1 0 1 0 7 60 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 1000 250 1500 250\n";

class ScaleModeWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("scale.fig"), FIGURE, 3.0f));
    ASSERT_EQ(ctx->drawing.objects.size(), 2);
    window->toolPalette->buttonFor(cmd::Scale)->click();
    QApplication::processEvents();
    ASSERT_EQ(cur_command, cmd::Scale);
  }

  using FigureWindowTest::drag;
  void drag(QPoint from, QPoint through, QPoint to) {
    press(from);
    FigureWindowTest::drag(through);
    FigureWindowTest::drag(to);
    release(to);
  }

  FigCompound *compound() const { return static_cast<FigCompound *>(ctx->drawing.objects.at(0)); }
  FigObject *member(int i) const { return compound()->members->at(i); }
  FigObject *linked() const { return ctx->drawing.objects.at(1); }
};

} // namespace

TEST_F(ScaleModeWindowTest, CornerAndEdgeDragsAreSavedAndUndoneStepByStep) {
  const QByteArray opened = saved(QStringLiteral("opened.fig"));

  // The lower-right corner dragged to (2000, 500).
  drag({1000, 500}, {1500, 600}, {2000, 500});
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(linePoints(member(0)),
            (QList<QPoint>{{0, 0}, {1844, 0}, {1844, 922}, {0, 922}, {0, 0}}));
  EXPECT_EQ(linePoints(linked()), (QList<QPoint>{{1844, 461}, {1500, 250}}));

  const QString target = testsupport::tempPath(QStringLiteral("scale-saved.fig"));
  ASSERT_TRUE(child->saveFile(target));
  EXPECT_FALSE(ctx->modified);
  {
    CFigContext reread;
    ASSERT_TRUE(load_file(&reread, target));
    ASSERT_EQ(reread.drawing.objects.size(), 2);
    auto *c = static_cast<FigCompound *>(reread.drawing.objects.at(0));
    EXPECT_EQ(QPoint(c->lowerRight.x, c->lowerRight.y), QPoint(1844, 922));
    EXPECT_EQ(linePoints(c->members->at(0)),
              (QList<QPoint>{{0, 0}, {1844, 0}, {1844, 922}, {0, 922}, {0, 0}}));
    EXPECT_EQ(static_cast<FigText *>(c->members->at(1))->fontSize, 18);
    FigLine *line = static_cast<FigLine *>(reread.drawing.objects.at(1));
    EXPECT_EQ(linePoints(line), (QList<QPoint>{{1844, 461}, {1500, 250}}));
    ASSERT_NE(line->points->link, nullptr) << "the link is kept";
    EXPECT_EQ(line->points->link->targetObjId, c->members->at(0)->id);
  }
  const QByteArray scaled = saved(QStringLiteral("scaled.fig"));
  child->undo();
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), opened);
  child->redo();
  EXPECT_EQ(saved(QStringLiteral("redone.fig")), scaled);
  child->undo();

  // The right edge: x only, the linked end slides along.
  drag({1000, 250}, {1200, 400}, {1400, 450});
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(linePoints(member(0)),
            (QList<QPoint>{{0, 0}, {1400, 0}, {1400, 500}, {0, 500}, {0, 0}}));
  EXPECT_EQ(static_cast<FigText *>(member(1))->y, 300);
  EXPECT_EQ(linePoints(linked()), (QList<QPoint>{{1400, 250}, {1500, 250}}));
  child->undo();
  EXPECT_EQ(saved(QStringLiteral("edge-undone.fig")), opened);

  // Down to a third and back: the text's size comes back whole.
  drag({1000, 500}, {700, 300}, {335, 165});
  EXPECT_EQ(QPoint(compound()->lowerRight.x, compound()->lowerRight.y), QPoint(334, 167));
  EXPECT_EQ(static_cast<FigText *>(member(1))->fontSize, 3);
  child->undo();
  EXPECT_EQ(static_cast<FigText *>(member(1))->fontSize, 10);
  EXPECT_EQ(saved(QStringLiteral("third-undone.fig")), opened);
}

// Whatever ends a drag before the release: the file saved afterwards is the
// one saved before, nothing is recorded, nothing of the drag stays on the
// canvas, and the tool waits for the next press.
TEST_F(ScaleModeWindowTest, CancelledDragsLeaveNoTrace) {
  const QByteArray before = saved(QStringLiteral("before.fig"));
  child->redisplayCanvas();
  child->finishPaint();
  const QImage start = childframetest::paintedCanvas(child).copy();
  const struct {
    const char *name;
    std::function<void()> cancel;
  } rows[] = {
      {"right press",
       [this] {
         press({1900, 950}, Qt::RightButton);
       }},
      {"Escape",
       [this] {
         QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(child, &key);
       }},
      {"tool change",
       [this] {
         window->toolPalette->buttonFor(cmd::Rotate270)->click();
         window->toolPalette->buttonFor(cmd::Scale)->click();
       }},
      // Save writes the drawing as it was and leaves the drag running.
      {"Save, then a right press",
       [this] {
         window->ui.actionSave->trigger();
         EXPECT_EQ(action_on, 1);
         EXPECT_NE(ctx->movingObjects, nullptr);
         press({1900, 950}, Qt::RightButton);
       }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    press({1000, 500});
    FigureWindowTest::drag({1500, 700});
    FigureWindowTest::drag({1900, 950});
    ASSERT_EQ(action_on, 1);
    row.cancel();
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(ctx->movingObjects, nullptr);
    EXPECT_TRUE(oldElasticObjectList.isEmpty());
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(saved(QStringLiteral("after.fig")), before);
    EXPECT_TRUE(childframetest::paintedCanvas(child).copy() == start)
        << "no frame left on the canvas";
    release({1900, 950});
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(cur_command, cmd::Scale);
    EXPECT_EQ(canvas_leftbut_proc, init_scale_compound);
  }
  EXPECT_EQ(testsupport::readFile(path), before) << "Save wrote the drawing as it was";
}

} // namespace TRAZEL_UNITY_ID
