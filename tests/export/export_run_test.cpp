// One export run: which fig2dev runs and where, how failures, a time-out and
// a cancel are reported, and that a result replaces the chosen file only
// whole.
#include "ExportRunSupport.h"
#include "Processes.h"
#include "SmallFileSystem.h"
#include "Waiting.h"
#include "export/exportRun.h"
#include "exportFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// Watches for the run's progress box while a run blocks the test; can press
// its Cancel.
class ProgressWatch {
public:
  // Both the clock and the polling start here, so a watch has to be created right before the run
  // whose box it times. The timer fires only while events are processed: during a blocking run,
  // look() is reached only if the run itself keeps the event loop going.
  explicit ProgressWatch(bool cancel) : cancel_(cancel) {
    clock_.start();
    // The connection has no context object, but timer_ is a member and stops with the watch, so
    // the captured this cannot outlive the object.
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(20);
  }
  // The time starts at -1 rather than 0, because a box seen at 0 ms would still be a sighting.
  bool seen() const { return firstSeenMs_ >= 0; }
  qint64 firstSeenMs() const { return firstSeenMs_; }
  QString label;

private:
  // Called every 20 ms. It goes through the top-level widgets because the run gives the test no
  // pointer to its box, and it skips hidden boxes, since a QProgressDialog can exist before its
  // delay is over.
  void look() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      auto *progress = qobject_cast<QProgressDialog *>(w);
      if (!progress || !progress->isVisible())
        continue;
      // Only the first sighting sets the time and the label; later ticks leave both alone, so the
      // label is the text the box opened with.
      if (firstSeenMs_ < 0) {
        firstSeenMs_ = clock_.elapsed();
        label = progress->labelText();
      }
      if (cancel_ && !pressed_) {
        // Set before the click, so that a tick arriving while the click is handled, or after the
        // assertion below has returned, does not press again.
        pressed_ = true;
        auto *button = progress->findChild<QPushButton *>();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
      }
    }
  }
  bool cancel_;
  bool pressed_ = false;
  qint64 firstSeenMs_ = -1;
  QElapsedTimer clock_;
  QTimer timer_;
};

const QString PS = QStringLiteral("ps");

// Waits until the process is gone or, killed, waits only to be collected by
// whoever adopted it; a process that never ends is ended by the test's time
// limit.
bool ended(qint64 pid) {
  // A pid file that is missing or garbled gives 0 from toLongLong(), which must count as a failure
  // and not as a process that has gone.
  if (pid <= 0)
    return false;
  testsupport::waitUntil([pid] {
    if (!testsupport::processAlive(pid))
      return true;
    const QByteArray stat = testsupport::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The stat line reads like "123 (sleep) Z 1 ...". The name in parentheses may itself contain
    // spaces or parentheses, so the last ')' is the one to look for. Here it is at index 10, and
    // the state letter follows two places on, at 12. An empty read, when the process vanishes
    // between the two checks, gives -1 and leaves the answer to the next poll.
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) == "Z";
  });
  return true;
}

} // namespace

TEST_F(ExportRunTest, TheApplicationFoldersFig2devComesBeforeThePathsInThePrivateFolder) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev"}));
  const QString fig = work(QStringLiteral("fig.fig"));
  ASSERT_TRUE(writeExportFixture(fig));
  // A fig2dev of the application folder that says where it ran; its input
  // must be closed, or "cat" would wait until the time limit.
  const QByteArray own = "for last; do :; done\ncat >/dev/null\n"
                         "printf 'own fig2dev in %s\\n' \"$PWD\" > \"$last\"\n";
  // The script takes its last argument as the output file and writes its working directory there,
  // so the output tells which fig2dev ran. Where ownRuns is false, the one found through PATH must
  // have run instead and written real PostScript.
  const struct {
    const char *name;
    bool present;
    bool executable;
    bool ownRuns;
  } cases[] = {{"executable script", true, true, true},
               {"not executable", true, false, false},
               {"none", false, false, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString script = appHomeDir + QStringLiteral("/fig2dev");
    // Clears away the script of the case before. The result is not checked, because in the first
    // case there may be nothing to remove.
    QFile::remove(script);
    if (c.present) {
      // The plain file gets the same commands and a "#!" line, so what sets it apart is that it
      // may not be executed.
      ASSERT_TRUE(c.executable ? writeScript(script, own)
                               : testsupport::writeFile(script, "#!/bin/sh\n" + own));
    }
    ExportRun run;
    ASSERT_TRUE(run.ready());
    ProgressWatch watch(false);
    QElapsedTimer clock;
    // Started before the run and read after it, so the elapsed time covers the whole run and
    // cannot be less than the delay if the box was shown.
    clock.start();
    ASSERT_TRUE(run.runFig2dev({QStringLiteral("-L"), PS, fig, run.path(QStringLiteral("o.ps"))}));
    // A short run shows no progress box: it shows only once the run has
    // taken its delay, which a busy machine may make it take.
    if (watch.seen()) {
      EXPECT_GE(clock.elapsed(), EXPORT_PROGRESS_DELAY_MS);
    }
    const QByteArray out = testsupport::readFile(run.path(QStringLiteral("o.ps")));
    // The script's $PWD also proves that the program runs inside the private folder. The canonical
    // path is compared because the temporary folder may be reached through a symbolic link.
    if (c.ownRuns)
      EXPECT_EQ(QString::fromUtf8(out).trimmed(),
                QStringLiteral("own fig2dev in ") + QFileInfo(run.folder()).canonicalFilePath());
    else
      EXPECT_TRUE(out.startsWith("%!PS-Adobe")) << out.left(40).toStdString();
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(ExportRunTest, NoFig2devAnywhereIsReported) {
  const QString fig = work(QStringLiteral("fig.fig"));
  ASSERT_TRUE(writeExportFixture(fig));
  QDir().mkpath(work(QStringLiteral("emptybin")));
  // PATH now names only an empty folder and this test puts no script in the application folder, so
  // neither place offers a fig2dev.
  qputenv("PATH", QFile::encodeName(work(QStringLiteral("emptybin"))));
  ExportRun run;
  EXPECT_FALSE(run.runFig2dev({QStringLiteral("-L"), PS, fig, run.path(QStringLiteral("o.ps"))}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Export failed!"));
  EXPECT_EQ(boxes[0].kind, hooks::MessageKind::Information);
  // With no program found, the command is reported under its bare name; a fig2dev from the
  // application folder is reported with its full path, as the time limit test shows.
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("fig2dev -L ps "))) << boxes[0].text;
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("failed with error code 0")));
  EXPECT_TRUE(logText().contains(QStringLiteral("fig2dev -L ps "))) << logText();
  EXPECT_FALSE(scripted.statusMessages.contains(QStringLiteral("File exported")));
}

TEST_F(ExportRunTest, AnExitStatusOtherThanZeroIsAFailureWithFig2devsOwnWords) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev"}));
  const QString fig = work(QStringLiteral("fig.fig"));
  ASSERT_TRUE(writeExportFixture(fig));
  // Each case is a set of options that the real fig2dev refuses with exit status 1, together with
  // a piece of the message it prints when it does.
  const struct {
    QStringList options;
    const char *output;
    const char *words; // fig2dev's own
  } cases[] = {
      {{"-L", "ibmgl", "-d", "0,0,0,0"}, "o.hpgl", "xur <= xll"},
      {{"-L", "pstricks", "-p", work(QStringLiteral("no such folder/eps"))},
       "o.tex",
       "can't write the eps conversion directory"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
    // Cleared for each case, so that the count of one below means one box per failed run and not a
    // running total.
    boxes.clear();
    ExportRun run;
    EXPECT_FALSE(
        run.runFig2dev(c.options + QStringList{fig, run.path(QString::fromLatin1(c.output))}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Export failed!"));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("failed with exit code 1"))) << boxes[0].text;
    EXPECT_TRUE(boxes[0].text.contains(QLatin1String(c.words))) << boxes[0].text;
    EXPECT_TRUE(logText().contains(QLatin1String(c.words))) << logText();
  }
}

TEST_F(ExportRunTest, AResultReplacesTheChosenFileWhole) {
  // The space and the '#' are there on purpose: a path passed on unquoted or read as a URL would
  // break at one of them.
  const QString folder = work(QStringLiteral("a #b"));
  QDir().mkpath(folder);
  const QString target = folder + QStringLiteral("/plan.ps");
  ASSERT_TRUE(testsupport::writeFile(target, "old"));
  ExportRun run;
  // 3 << 20 is 3,145,728 bytes, and the three of "end" make 3,145,731. The different tail makes a
  // result that was cut short show up in the comparison.
  const QByteArray made = QByteArray(3 << 20, 'x') + "end";
  ASSERT_TRUE(testsupport::writeFile(run.path(QStringLiteral("r.ps")), made));
  EXPECT_TRUE(run.deliver(run.path(QStringLiteral("r.ps")), target));
  EXPECT_EQ(testsupport::readFile(target), made);
  // The target must be the sole entry, so a helper file left beside it by the delivery would fail
  // here.
  EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{QStringLiteral("plan.ps")});
  EXPECT_TRUE(boxes.empty());
}

// The result takes the place of the chosen file by a rename where it can;
// either way the old file's permissions stay, a symbolic link stays a link
// to the file it names, and a result outside the private folder is copied.
TEST_F(ExportRunTest, TheChosenFileKeepsItsPermissionsAndLinks) {
  const QString folder = work(QStringLiteral("kept"));
  QDir().mkpath(folder);
  const QString plain = folder + QStringLiteral("/plain.ps");
  const QString linked = folder + QStringLiteral("/linked.ps");
  const QString link = folder + QStringLiteral("/link.ps");
  ASSERT_TRUE(testsupport::writeFile(plain, "old"));
  ASSERT_TRUE(testsupport::writeFile(linked, "old"));
  ASSERT_TRUE(QFile::link(linked, link));
  const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(plain, ownerOnly));
  // Read back rather than compared with ownerOnly, because QFile::permissions() also reports the
  // bits of the current user, which were not in the value set.
  const QFile::Permissions before = QFile::permissions(plain);
  const QString outside = work(QStringLiteral("outside.ps"));
  ASSERT_TRUE(testsupport::writeFile(outside, "from outside"));

  ExportRun run;
  ASSERT_TRUE(testsupport::writeFile(run.path(QStringLiteral("a.ps")), "new plain"));
  ASSERT_TRUE(testsupport::writeFile(run.path(QStringLiteral("b.ps")), "new linked"));
  EXPECT_TRUE(run.deliver(run.path(QStringLiteral("a.ps")), plain));
  EXPECT_TRUE(run.deliver(run.path(QStringLiteral("b.ps")), link));
  // Unlike the other two targets, this one does not exist yet, so the delivery has to create it.
  const QString copied = folder + QStringLiteral("/copied.ps");
  EXPECT_TRUE(run.deliver(outside, copied));

  EXPECT_EQ(testsupport::readFile(plain), QByteArray("new plain"));
  EXPECT_EQ(QFile::permissions(plain), before);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(testsupport::readFile(linked), QByteArray("new linked"));
  EXPECT_EQ(testsupport::readFile(copied), QByteArray("from outside"));
  EXPECT_TRUE(QFileInfo::exists(outside));
  EXPECT_TRUE(boxes.empty());
}

// Delivers result (null: none) over an existing plan.ps in folder, which
// must fail with reported in the box and leave the folder as it was.
void expectOldFileKept(std::vector<RecordedBox> *boxes, const QString &folder,
                       const QByteArray &result, const char *reported,
                       const std::function<bool()> &prepare = {}) {
  // Several cases may share one list of boxes, and the count at the end must be of this delivery
  // alone.
  boxes->clear();
  const QString target = folder + QStringLiteral("/plan.ps");
  ASSERT_TRUE(testsupport::writeFile(target, "old"));
  // The order matters: prepare may fill the disk or seal the folder, so the old file has to be
  // written before it. The listing is taken after it, so that files it adds, such as the filler,
  // belong to the state that must be kept.
  if (prepare) {
    ASSERT_TRUE(prepare());
  }
  const QStringList before = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  ExportRun run;
  const QString made = run.path(QStringLiteral("r.ps"));
  // A null array writes nothing, so deliver() gets the path of a file that does not exist; an
  // array that is empty but not null leaves a file of 0 bytes.
  if (!result.isNull()) {
    ASSERT_TRUE(testsupport::writeFile(made, result));
  }
  EXPECT_FALSE(run.deliver(made, target));
  EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
  EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ(boxes->front().title, QStringLiteral("Export failed!"));
  EXPECT_TRUE(boxes->front().text.contains(QLatin1String(reported))) << boxes->front().text;
}

TEST_F(ExportRunTest, NoResultOrAnEmptyOneLeavesTheOldFile) {
  const QString folder = work(QStringLiteral("plain"));
  QDir().mkpath(folder);
  // The two compare equal in Qt and differ only in isNull(): QByteArray("") is empty but not null,
  // QByteArray() is null.
  for (const QByteArray &result : {QByteArray(""), QByteArray()}) {
    SCOPED_TRACE(result.isNull() ? "no result" : "empty result");
    expectOldFileKept(&boxes, folder, result, "wrote no output");
  }
}

TEST_F(ExportRunTest, AFullDiskLeavesTheOldFile) {
  testsupport::SmallFileSystem disk(QStringLiteral("small"), 128 * 1024);
  if (!disk.available())
    GTEST_SKIP() << disk.reason().toStdString();
  // 400 KiB cannot fit into 128 KiB, with or without the filler. The result is first written to
  // the run's private folder, which therefore has to lie on another file system for the helper's
  // own assertion to hold.
  expectOldFileKept(&boxes, disk.path(), QByteArray(400 * 1024, 'x'), "cannot be written",
                    [&] { return disk.fill(QStringLiteral("filler"), 16 * 1024); });
}

TEST_F(ExportRunTest, AReadOnlyFolderLeavesTheOldFile) {
  testsupport::ReadOnlyFolder sealed(QStringLiteral("sealed"));
  if (!sealed.available())
    GTEST_SKIP() << sealed.reason().toStdString();
  // Sealing is left to prepare, since the helper must still be able to write the old plan.ps into
  // the folder.
  expectOldFileKept(&boxes, sealed.path(), QByteArray("new"), "cannot be written",
                    [&] { return sealed.seal(); });
}

TEST_F(ExportRunTest, AnEmptyResultIsReportedWithTheProgramsWords) {
  // The exit status is 0, so runFig2dev() succeeds and the failure comes out only in deliver(). To
  // name the command and quote its error output there, the run has to remember both from the
  // earlier call. The script ignores its arguments, so in.fig need not exist.
  ASSERT_TRUE(
      writeScript(appHomeDir + QStringLiteral("/fig2dev"), "echo 'nothing to draw' >&2\nexit 0\n"));
  ExportRun run;
  ASSERT_TRUE(run.runFig2dev(
      {QStringLiteral("-L"), PS, QStringLiteral("in.fig"), run.path(QStringLiteral("o.ps"))}));
  const QString target = work(QStringLiteral("plan.ps"));
  EXPECT_FALSE(run.deliver(run.path(QStringLiteral("o.ps")), target));
  EXPECT_FALSE(QFile::exists(target));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("-L ps in.fig"))) << boxes[0].text;
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("wrote no output")));
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("nothing to draw")));
}

TEST_F(ExportRunTest, CancelInTheProgressBoxEndsALongRunWithWhatItStarted) {
  // The program waits for a child of its own, as fig2dev waits for
  // GhostScript.
  // It notes when its child has ended by itself: a cancel that waited for
  // the program instead of ending it would let it get there.
  const QString pids = work(QStringLiteral("pids"));
  const QString waitedOut = work(QStringLiteral("waited-out"));
  // "$$" is the script itself and "$!" its sleeping child, so the file holds both process numbers
  // on one line. The touch is reached only if the child is waited for to its end.
  ASSERT_TRUE(writeScript(appHomeDir + QStringLiteral("/fig2dev"),
                          "sleep 60 &\necho $$ $! > '" + QFile::encodeName(pids) +
                              "'\nwait\ntouch '" + QFile::encodeName(waitedOut) + "'\n"));
  ExportRun run;
  ProgressWatch watch(true);
  // Blocks until the watch, ticking inside the run, finds the box and presses Cancel.
  EXPECT_FALSE(run.runFig2dev(
      {QStringLiteral("-L"), PS, QStringLiteral("in.fig"), run.path(QStringLiteral("o.ps"))}));
  EXPECT_FALSE(QFile::exists(waitedOut));
  ASSERT_TRUE(watch.seen());
  // Not at once: a short run would flash it.
  EXPECT_GE(watch.firstSeenMs(), EXPORT_PROGRESS_DELAY_MS - 100);
  EXPECT_EQ(watch.label, QStringLiteral("Exporting..."));
  EXPECT_TRUE(run.cancelled());
  EXPECT_TRUE(scripted.statusMessages.contains(QStringLiteral("Export cancelled")));
  EXPECT_TRUE(boxes.empty());
  // simplified() drops the newline, so "123 124\n" splits into exactly two numbers. Both processes
  // must end: stopping only the script would leave its child asleep.
  const QList<QByteArray> started = testsupport::readFile(pids).simplified().split(' ');
  ASSERT_EQ(started.size(), 2);
  for (const QByteArray &pid : started)
    EXPECT_TRUE(ended(pid.toLongLong())) << pid.toStdString();
  // Lets events still queued from the cancel be handled before looking for a box that was left
  // open.
  QApplication::processEvents();
  for (QWidget *w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QProgressDialog *>(w) && w->isVisible());
}

TEST_F(ExportRunTest, ARunOverTheTimeLimitIsEndedAndReported) {
  const QString pidFile = work(QStringLiteral("pid"));
  // exec puts sleep in the place of the shell under the same process number, so the number noted
  // is that of the process the limit has to end. The text is printed before that and must reach
  // the box and the log although the program never finishes.
  ASSERT_TRUE(writeScript(appHomeDir + QStringLiteral("/fig2dev"),
                          "echo $$ > '" + QFile::encodeName(pidFile) +
                              "'\necho 'half way'\nexec sleep 60\n"));
  ExportRun run;
  // 1500 ms is far below the 60 s of sleep and is what the message gives as "1.5 s".
  run.setTimeLimit(1500);
  EXPECT_FALSE(run.runFig2dev(
      {QStringLiteral("-L"), PS, QStringLiteral("in.fig"), run.path(QStringLiteral("o.ps"))}));
  EXPECT_FALSE(run.cancelled());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Export failed!"));
  EXPECT_TRUE(boxes[0].text.startsWith(appHomeDir + QStringLiteral("/fig2dev -L ps in.fig ")))
      << boxes[0].text;
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("half way"))) << boxes[0].text;
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("longer than 1.5 s"))) << boxes[0].text;
  EXPECT_TRUE(logText().contains(QStringLiteral("half way")));
  EXPECT_TRUE(ended(testsupport::readFile(pidFile).trimmed().toLongLong()));
}

TEST_F(ExportRunTest, ThePrivateFolderLiesWhereThePreferenceSaysAndGoesWithTheRun) {
  const QString chosen = work(QStringLiteral("chosen tmp"));
  QDir().mkpath(chosen);
  // The first case still names the chosen folder, to show that useDefault wins over it. An empty
  // setting falls back to the default folder, while a missing or a relative one is an error and
  // not a reason to fall back.
  const struct {
    const char *name;
    bool useDefault;
    QString tempDir;
    QString expectedBase; // empty: no folder, reported
  } cases[] = {
      {"default", true, chosen, QDir::tempPath()},
      {"chosen folder", false, chosen, chosen},
      {"empty setting", false, QString(), QDir::tempPath()},
      {"missing folder", false, work(QStringLiteral("missing")), QString()},
      {"relative folder", false, QStringLiteral("tmp"), QString()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // Both preferences are set before the run is created, and each case sets both, so nothing
    // carries over from the one before.
    texViewPreferencesData.useDefaultTempDir = c.useDefault;
    texViewPreferencesData.tempDir = c.tempDir;
    // Declared outside the block so that the path outlives the run, whose end is what must remove
    // the folder.
    QString made;
    {
      ExportRun run;
      // ready() is asked twice and a program is started as well, yet one box is expected: a run
      // reports its missing folder once, however often it is used.
      if (c.expectedBase.isEmpty()) {
        EXPECT_FALSE(run.ready());
        EXPECT_FALSE(run.ready());
        EXPECT_FALSE(run.runFig2dev({QStringLiteral("-V")}));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(c.tempDir)) << boxes[0].text;
        continue;
      }
      ASSERT_TRUE(run.ready());
      made = run.folder();
      EXPECT_EQ(QFileInfo(made).absolutePath(), QDir(c.expectedBase).absolutePath());
      // With a file inside, the folder can go only if the run removes its contents too.
      ASSERT_TRUE(testsupport::writeFile(run.path(QStringLiteral("x.ps")), "x"));
    }
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_TRUE(boxes.empty());
  }
}

} // namespace TRAZEL_UNITY_ID
