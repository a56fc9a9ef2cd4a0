#pragma once
// A document window running scripts as the console and the Script menu run
// them, with every log record of the run collected, and the document saved
// and read back with the program's reader.

#include "FigureWindowFixture.h"
#include "ScriptedDialogs.h"

#include "fig/f_read.h"
#include "model/logging.h"
#include "model/u_msg.h"
#include "scripting/scripting.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStatusBar>
#include <memory>

namespace scripttest {

// A figure with one polyline, the object made current before a run.
inline const QByteArray FIGURE = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n"
                                 "-2\n1200 2\n"
                                 "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                 "\t 600 600 1800 600\n";

class Records : public QsLogging::Destination {
public:
  void write(const QString &message, QsLogging::Level level) override {
    lines.append({level, message});
  }
  bool isValid() override { return true; }
  // The records of one level, without their level word and time.
  QStringList at(QsLogging::Level level) const {
    // "LEVEL yyyy-MM-ddThh:mm:ss.zzz " comes first.
    constexpr int PREFIX = 30;
    QStringList out;
    for (const auto &line : lines)
      if (line.first == level)
        out << line.second.mid(PREFIX);
    return out;
  }
  QList<QPair<QsLogging::Level, QString>> lines;
};

// Lets the event loop run until the run under way has ended and been
// reported.
inline void waitForScript() {
  while (scriptRunning())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace scripttest

class ScriptWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("script.fig"), scripttest::FIGURE));
    records = std::make_shared<scripttest::Records>();
    QsLogging::Logger::instance().addDestination(records);
    boxes = std::make_unique<ScriptedMessageBoxes>();
  }
  void TearDown() override {
    // A run a test left behind ends before its document does.
    shutdownScripting();
    setScriptTimeLimit(SCRIPT_TIME_LIMIT_MS);
    boxes.reset();
    FigureWindowTest::TearDown();
  }

  // Runs source from the console, to its end and the end of the repaint it
  // starts (which the event loop may still be painting in slices).
  void run(const QString &source) {
    EXPECT_TRUE(executeScript(ctx, source, QStringLiteral("console")));
    scripttest::waitForScript();
    child->finishPaint();
  }
  QStringList errors() const { return records->at(QsLogging::ErrorLevel); }
  QStringList infos() const { return records->at(QsLogging::InfoLevel); }
  QStringList warnings() const { return records->at(QsLogging::WarnLevel); }
  QString status() const { return window->statusBar()->currentMessage(); }
  qsizetype objectCount() const { return ctx->drawing.objects.size(); }
  FigObject *last() const { return ctx->drawing.objects.last(); }

  // The document written to a private file `name` and read back.
  std::unique_ptr<CFigContext> readBack(const QString &name) {
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    auto copy = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(copy.get(), out));
    return copy;
  }
  // fig2dev turns the file into EPS; the exit code, or -1 when it did not
  // run to its end.
  static int fig2devEps(const QString &fig) {
    QProcess fig2dev;
    fig2dev.start(QStringLiteral("fig2dev"),
                  {QStringLiteral("-L"), QStringLiteral("eps"), fig, fig + QStringLiteral(".eps")});
    fig2dev.closeWriteChannel();
    if (!fig2dev.waitForFinished(30000) || fig2dev.exitStatus() != QProcess::NormalExit)
      return -1;
    return fig2dev.exitCode();
  }

  std::shared_ptr<scripttest::Records> records;
  // Every question a run asks, answered from a queue (its default button
  // when the queue is empty).
  std::unique_ptr<ScriptedMessageBoxes> boxes;
};
