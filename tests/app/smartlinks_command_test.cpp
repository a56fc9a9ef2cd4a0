// "Create Smart Links" from the Edit menu on a figure opened from disk: the
// question, the one undo step, the links as saved, and undo giving back the
// file as it was.

#include "MainWindowFixture.h"
#include "ScriptedDialogs.h"

#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/hooks.h"

#include <QAction>
#include <QList>

namespace TRAZEL_UNITY_ID {

namespace {

// Line ends within two pixels (30 units at 80 ppi, zoom 1) of the third side
// of box 1, of its closing side, of the second vertex of polygon 2, of
// ellipse 3 and of closed spline 4; their other ends lie clear of
// everything. The comment is ISO 8859-1, as other programs write it.
const QByteArray FIGURE =
    "#FIG 3.2  Produced by hand\n"
    "Landscape\n"
    "Center\n"
    "Inches\n"
    "Letter\n"
    "100.00\n"
    "Single\n"
    "-2\n"
    "# Verbindungen f\xfcr die Kan\xe4le\n"
    "1200 2\n"
    "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
    "\t 1200 1200 3600 1200 3600 2400 1200 2400 1200 1200\n"
    "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 4\n"
    "\t 4800 1200 6000 1200 6000 2400 4800 1200\n"
    "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 2400 6000 600 400 2400 6000 3000 6400\n"
    "3 3 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
    "\t 4800 4800 6000 4800 6000 6000 4800 6000\n"
    "\t -1.000 -1.000 -1.000 -1.000\n"
    "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
    "\t 2400 2420 2400 3300\n"
    "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
    "\t 1180 1800 300 1800\n"
    "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
    "\t 6010 1190 7500 300\n"
    "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
    "\t 3010 6000 3900 6900\n"
    "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
    "\t 6010 4790 7500 3600\n";

struct SavedLink {
  int line;   // index of the line among the five
  int point;  // index of its linked point
  int target; // index of the target among the four
  int left, right;
  bool operator==(const SavedLink &o) const {
    return line == o.line && point == o.point && target == o.target && left == o.left &&
           right == o.right;
  }
};

void PrintTo(const SavedLink &l, std::ostream *os) {
  *os << "{line " << l.line << " p" << l.point << " -> " << l.target << " (" << l.left << ","
      << l.right << ")}";
}

// The links of a drawing laid out like FIGURE: four targets, then the lines.
QList<SavedLink> linksOf(QList<FigObject *> *objects) {
  QList<SavedLink> out;
  for (int i = 4; i < objects->size(); ++i) {
    auto *line = static_cast<FigLine *>(objects->at(i));
    int k = 0;
    for (FigPoint *p = line->points; p; p = p->next, ++k) {
      if (!p->link)
        continue;
      int target = -1;
      for (int t = 0; t < 4; ++t)
        if (objects->at(t)->id == p->link->targetObjId)
          target = t;
      out.append({i - 4, k, target, p->link->targetLeftPointIdx, p->link->targetRightPointIdx});
    }
  }
  return out;
}

class SmartLinksCommandTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    path = testsupport::tempPath(QStringLiteral("smartlinks.fig"));
    ASSERT_TRUE(testsupport::writeFile(path, FIGURE));
    window->openFile(path.toUtf8().constData());
    child = active();
    ASSERT_NE(child, nullptr);
    ctx = child->figContext;
    ctx->zoom = 1.0f;
    ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
    ASSERT_EQ(ctx->drawing.objects.size(), 9);
  }

  QByteArray saved(const QString &name) {
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    return testsupport::readFile(out);
  }
  qsizetype steps() const { return ctx->undoQueue.undoList.size(); }

  QString path;
  QTChildFrm *child = nullptr;
  CFigContext *ctx = nullptr;
};

TEST_F(SmartLinksCommandTest, YesLinksEveryEndInOneStepAndUndoGivesBackTheFile) {
  const QByteArray first = saved(QStringLiteral("first.fig"));
  const qsizetype before = steps();
  ScriptedMessageBoxes boxes;
  boxes.answers.push_back(hooks::Yes);
  window->ui.actionCreateSmartLinks->trigger();

  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].kind, hooks::MessageKind::Warning);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Create Smart Links?"));
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("Trazel will now search for possible connections between objects and "
                           "create smart links. A later undo will be possible.\n\nDo you wish to "
                           "continue?"));
  EXPECT_EQ(boxes.shown[0].buttons, hooks::Yes | hooks::Cancel);
  EXPECT_EQ(boxes.shown[0].defaultButton, hooks::Yes);
  EXPECT_EQ(steps(), before + 1);
  EXPECT_TRUE(ctx->modified);

  // Saved and reopened: the segments of the polyline targets, none for the
  // ellipse and the spline.
  const QByteArray linked = saved(QStringLiteral("linked.fig"));
  CFigContext reopened;
  ASSERT_TRUE(load_file(&reopened, testsupport::tempPath(QStringLiteral("linked.fig"))));
  const QList<SavedLink> expected = {
      {0, 0, 0, 2, 3}, {1, 0, 0, 3, 0}, {2, 0, 1, 0, 1}, {3, 0, 2, -1, -1}, {4, 0, 3, -1, -1}};
  EXPECT_EQ(linksOf(&reopened.drawing.objects), expected);
  EXPECT_EQ(linksOf(&ctx->drawing.objects), expected);
  // Each end now lies on its target.
  auto *third = static_cast<FigLine *>(ctx->drawing.objects[4]);
  EXPECT_EQ(QPoint(third->points->x, third->points->y), QPoint(2400, 2400));
  auto *onVertex = static_cast<FigLine *>(ctx->drawing.objects[6]);
  EXPECT_EQ(QPoint(onVertex->points->x, onVertex->points->y), QPoint(6000, 1200));

  window->ui.actionUndo->trigger();
  EXPECT_EQ(steps(), before);
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), first);
  window->ui.actionRedo->trigger();
  EXPECT_EQ(saved(QStringLiteral("redone.fig")), linked);
}

TEST_F(SmartLinksCommandTest, CancelMakesNoStep) {
  const QByteArray first = saved(QStringLiteral("first.fig"));
  const qsizetype before = steps();
  const bool modified = ctx->modified;
  ScriptedMessageBoxes boxes;
  boxes.answers.push_back(hooks::Cancel);
  window->ui.actionCreateSmartLinks->trigger();
  EXPECT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(steps(), before);
  EXPECT_EQ(ctx->modified, modified);
  EXPECT_EQ(saved(QStringLiteral("after.fig")), first);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
