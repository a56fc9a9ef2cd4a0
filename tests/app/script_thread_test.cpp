// Scripts run while the window keeps answering: the event loop turns while
// a script loops or calls, closing the document or the main window stops
// the script, one script runs at a time, and a script of many calls leaves
// every object, one undo step each.

#include "ScriptFixture.h"

#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace TRAZEL_UNITY_ID {

// A timer ticking on every turn of the event loop while a run is under way;
// act sees the number of each tick.
class TicksDuringRun {
public:
  explicit TicksDuringRun(std::function<void(int tick)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (scriptRunning())
        act_(++ticks);
    });
    timer_.start(0);
  }
  int ticks = 0;

private:
  std::function<void(int)> act_;
  QTimer timer_;
};

constexpr int TICKS_BEFORE_CLOSING = 20;

// The endless loop leaves the event loop turning, and only the closing
// stops it: the time limit stays far away.
TEST_F(ScriptWindowTest, ClosingTheDocumentStopsAnEndlessScript) {
  TicksDuringRun ticks([this](int tick) {
    if (tick == TICKS_BEFORE_CLOSING)
      window->documentArea->closeActiveSubWindow();
  });
  ASSERT_TRUE(executeScript(ctx, QStringLiteral("while (true) {}\n"), QStringLiteral("console")));
  scripttest::waitForScript();
  EXPECT_GE(ticks.ticks, TICKS_BEFORE_CLOSING);
  EXPECT_EQ(errors(),
            QStringList{QStringLiteral("script console stopped: its document was closed")});
  EXPECT_EQ(status(), QStringLiteral("script console failed: its document was closed"));
}

TEST_F(ScriptWindowTest, ClosingTheWindowStopsAnEndlessScript) {
  TicksDuringRun ticks([this](int tick) {
    if (tick == TICKS_BEFORE_CLOSING)
      window->close();
  });
  ASSERT_TRUE(executeScript(ctx, QStringLiteral("while (true) {}\n"), QStringLiteral("console")));
  scripttest::waitForScript();
  EXPECT_GE(ticks.ticks, TICKS_BEFORE_CLOSING);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(errors(),
            QStringList{QStringLiteral("script console stopped: its document was closed")});
}

// A second script is refused while one runs, and the console's button is
// off until the first has ended.
TEST_F(ScriptWindowTest, OneScriptRunsAtATime) {
  QPushButton *button = window->ui.executeScriptButton;
  window->ui.scriptEdit->setPlainText(QStringLiteral("while (true) {}"));
  button->click();
  ASSERT_TRUE(scriptRunning());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(executeScript(ctx,
                             QStringLiteral("trazel.drawCircle({center: {x: 600, y: 600}, "
                                            "radius: 300});"),
                             QStringLiteral("second")));
  EXPECT_EQ(status(), QStringLiteral("script second not run: another script is still running."));
  QTimer::singleShot(0, window.get(), [this] { window->documentArea->closeActiveSubWindow(); });
  scripttest::waitForScript();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(errors(),
            QStringList{QStringLiteral("script console stopped: its document was closed")});
}

// The window handles events between the calls (it sees the document part
// drawn), and every object is there, one undo step each.
TEST_F(ScriptWindowTest, ManyCallsLeaveEveryObjectAsOneUndoStepEach) {
  constexpr int COUNT = 3000;
  bool sawPartOfThem = false;
  TicksDuringRun ticks([&](int) {
    const qsizetype count = objectCount();
    sawPartOfThem = sawPartOfThem || (count > 1 && count < 1 + COUNT);
  });
  run(QStringLiteral("for (var i = 0; i < %1; i++)\n"
                     "  trazel.drawPolyline({points: [{x: i, y: 0}, {x: i, y: 600}]});\n")
          .arg(COUNT));
  EXPECT_TRUE(sawPartOfThem);
  EXPECT_EQ(status(), QStringLiteral("script console executed."));
  ASSERT_EQ(objectCount(), 1 + COUNT);
  EXPECT_EQ(steps(), COUNT);
  for (int i = 0; i < COUNT; ++i)
    ASSERT_EQ(linePoints(ctx->drawing.objects.at(1 + i)), (QList<QPoint>{{i, 0}, {i, 600}})) << i;
  window->ui.actionUndo->trigger();
  EXPECT_EQ(objectCount(), COUNT);
  EXPECT_EQ(steps(), COUNT - 1);
}

// The user undoes a member of a compound the script has open (here while
// the script asks a question): the compound takes only the members still in
// the figure.
TEST_F(ScriptWindowTest, AMemberUndoneWhileTheScriptRunsStaysOutOfItsCompound) {
  const QString other = testsupport::tempPath(QStringLiteral("undo-during-run.fig"));
  ASSERT_TRUE(testsupport::writeFile(other, "keep me\n"));
  const auto scripted = hooks::windowHooks().messageBox;
  hooks::windowHooks().messageBox = [&](hooks::MessageKind kind, const QString &title,
                                        const QString &text, int buttons, int defaultButton) {
    window->ui.actionUndo->trigger();
    return scripted(kind, title, text, buttons, defaultButton);
  };
  run(QStringLiteral("trazel.beginCompound();\n"
                     "trazel.drawPolyline({points: [{x: 0, y: 0}, {x: 600, y: 0}]});\n"
                     "trazel.drawPolyline({points: [{x: 0, y: 300}, {x: 600, y: 300}]});\n"
                     "trazel.save('%1');\n"
                     "trazel.finishCompound();\n")
          .arg(other));
  ASSERT_EQ(boxes->shown.size(), 1);
  ASSERT_EQ(objectCount(), 2);
  FigCompound *compound = asCompound(last());
  ASSERT_NE(compound, nullptr);
  ASSERT_EQ(compound->members->size(), 1);
  EXPECT_EQ(linePoints(compound->members->first()), (QList<QPoint>{{0, 0}, {600, 0}}));
  EXPECT_EQ(steps(), 2);
}

} // namespace TRAZEL_UNITY_ID
