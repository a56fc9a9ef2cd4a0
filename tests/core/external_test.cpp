/*
 * Runs real command-line programs to check how commands are put together, run and reported. Word
 * lists must reach a program unchanged, failures must show up in the logs and on request in a
 * message box, and viewer lines must turn into a command with the file as one argument. The tests
 * need printf, cat, pwd, sh and touch on the machine. Logs, messages, preferences, the current
 * folder and PATH are shared by the process, so tests clear or restore what they use.
 */
#include "fig/externalPrograms.h"

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "Waiting.h"
#include "model/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// Words that a command line put together as one string would break apart or
// take for options.
const QStringList kAwkwardWords = {QStringLiteral("a b"),
                                   QStringLiteral("\"quoted\""),
                                   QStringLiteral("-x"),
                                   QStringLiteral("it's"),
                                   QString(),
                                   QStringLiteral("$HOME;echo no")};

TEST(ProgramRun, ArgumentsReachTheProgramUnchanged) {
  // printf repeats its format until the words run out, so each word comes back followed by a bar.
  // The empty word shows as two bars in a row, and $HOME has to come back as written since no
  // shell expands it.
  QStringList args{QStringLiteral("%s|")};
  args += kAwkwardWords;
  const ProgramOutcome out = runProgram(QStringLiteral("printf"), args);
  ASSERT_TRUE(out.succeeded());
  EXPECT_EQ(QString::fromUtf8(out.standardOutput), kAwkwardWords.join(QLatin1Char('|')) + "|");
}

TEST(ProgramRun, StandardInputIsClosed) {
  // cat would wait for input until the time runs out were its input open.
  const ProgramOutcome out = runProgram(QStringLiteral("cat"), {}, 20000);
  EXPECT_TRUE(out.finished);
  EXPECT_TRUE(out.succeeded());
  EXPECT_TRUE(out.standardOutput.isEmpty());
}

TEST(ProgramRun, RunsInTheWorkingFolderGiven) {
  const QString folder = testsupport::tempPath(QStringLiteral("work folder"));
  QDir().mkpath(folder);
  const ProgramOutcome out = runProgram(QStringLiteral("pwd"), {}, -1, folder);
  ASSERT_TRUE(out.succeeded());
  // pwd may print the path with symbolic links resolved, so the canonical path is compared. That
  // path is empty for a missing folder, which is why the folder is made first.
  EXPECT_EQ(QString::fromUtf8(out.standardOutput).trimmed(), QFileInfo(folder).canonicalFilePath());
}

TEST(ProgramRun, DisplayTextSplitsBackIntoTheSameWords) {
  const QString text = commandDisplayText(QStringLiteral("my prog"), kAwkwardWords);
  // Qt's splitting drops empty words; the display shows them as "".
  EXPECT_TRUE(text.contains(QStringLiteral(" \"\" ")));
  QStringList expected{QStringLiteral("my prog")};
  // The empty word cannot survive splitCommand, so it is left out here and was checked in the text
  // above.
  for (const QString &w : kAwkwardWords)
    if (!w.isEmpty())
      expected << w;
  EXPECT_EQ(QProcess::splitCommand(text), expected) << text.toStdString();
}

using ExecuteCommandTest = logtest::LoggedTest;

TEST_F(ExecuteCommandTest, SuccessLogsNothingEvenWithErrorOutput) {
  // The exit code alone decides: text on standard error with exit code 0 is no failure, and no box
  // appears although one was asked for.
  EXPECT_TRUE(executeCommand(QStringLiteral("sh"), {"-c", "echo warning >&2; exit 0"}, true));
  EXPECT_TRUE(records->errors.isEmpty());
  EXPECT_TRUE(ownLog().isEmpty());
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
}

// One way for a command to fail, with the report expected for it. finishTimeout is passed on to
// executeCommand as it stands.
struct FailureCase {
  const char *name;
  QString program;
  QStringList arguments;
  int finishTimeout;
  QString reportHead; // the report's first line, %1 being the command
  QString output;     // text of the program's the report must hold, if any
};

TEST_F(ExecuteCommandTest, FailuresAreReportedInBothLogsAndOnRequestInABox) {
  // A program that cannot start is reported with error code 0 and a crash with 1, the values of
  // QProcess::FailedToStart and QProcess::Crashed. In the slow case, exec puts sleep in the place
  // of the shell, so stopping the process leaves no sleep running behind it.
  const FailureCase cases[] = {
      {"missing program",
       testsupport::tempPath("no such program"),
       {"x"},
       -1,
       "%1 failed with error code 0",
       {}},
      {"empty program", QString(), {}, -1, "%1 failed with error code 0", {}},
      {"non-zero exit",
       "sh",
       {"-c", "echo partial; echo broken >&2; exit 3"},
       -1,
       "%1 failed with exit code 3",
       "broken"},
      {"crash",
       "sh",
       {"-c", "echo dying >&2; kill -SEGV $$"},
       -1,
       "%1 failed with error code 1",
       "dying"},
      {"too slow", "sh", {"-c", "echo started; exec sleep 20"}, 300, "%1 failed!", "started"},
  };
  for (const FailureCase &c : cases) {
    for (bool showMessage : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (showMessage ? " with box" : " quietly"));
      // Both lists and the log file are emptied for each round, so the sizes checked below count
      // this one run.
      records->errors.clear();
      hooks.messageTexts.clear();
      QFile::remove(logFolder + "/trazel.log");

      EXPECT_FALSE(executeCommand(c.program, c.arguments, showMessage, c.finishTimeout));

      const QString head = QString(c.reportHead).arg(commandDisplayText(c.program, c.arguments));
      ASSERT_EQ(records->errors.size(), 1) << records->errors.join('\n').toStdString();
      const QString record = records->errors.first();
      EXPECT_TRUE(record.contains(head)) << record.toStdString();
      // For the programs that never start, output is empty, and contains is true for an empty
      // string, so this check then asks nothing.
      EXPECT_TRUE(record.contains(c.output)) << record.toStdString();
      EXPECT_TRUE(ownLog().contains(head)) << ownLog().toStdString();
      if (showMessage) {
        ASSERT_EQ(hooks.messageTexts.size(), 1);
        // The box text begins with the report's first line, while the log record only has to
        // contain it.
        EXPECT_TRUE(hooks.messageTexts.first().startsWith(head));
        EXPECT_TRUE(hooks.messageTexts.first().contains(c.output));
      } else {
        EXPECT_TRUE(hooks.messageTexts.isEmpty());
      }
    }
  }
}

struct TemplateCase {
  const char *line;
  QString file;
  QStringList expected;
};

TEST(ViewerLine, FileNameBecomesPartOfOneWord) {
  const QString blank = QStringLiteral("/tmp/my file.pdf");
  // The file name stays one word whether or not FILENAME is quoted, and also as part of an option.
  // A line without FILENAME gets no file added, and an empty line gives no words. A name starting
  // with a dash gets "./" in front, so that the viewer does not read it as an option.
  const TemplateCase cases[] = {
      {"evince FILENAME", blank, {"evince", blank}},
      {"evince \"FILENAME\"", blank, {"evince", blank}},
      {"okular --page=1 --file=FILENAME", blank, {"okular", "--page=1", "--file=" + blank}},
      {"\"my viewer\" FILENAME", "/a/b.ps", {"my viewer", "/a/b.ps"}},
      {"evince", blank, {"evince"}},
      {"", blank, {}},
      {"evince FILENAME", "-x \"y\".pdf", {"evince", "./-x \"y\".pdf"}},
      // A name that holds the token is not expanded a second time.
      {"gv FILENAME", "/t/FILENAME.ps", {"gv", "/t/FILENAME.ps"}},
  };
  for (const TemplateCase &c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(viewerCommand(QString::fromUtf8(c.line), c.file), c.expected);
  }
}

TEST(CommandTemplate, TokensAreReplacedInOnePass) {
  // OUTFILE is replaced by the text INFILE, itself a token, and must stay that way. The last word
  // holds two tokens and becomes "/tmp/x y/in.tex", one word despite the blank.
  const QStringList words = expandCommandTemplate(
      QStringLiteral("latex -output-directory TEMPDIR -jobname OUTFILE TEMPDIR/INFILE"),
      {{"TEMPDIR", "/tmp/x y"}, {"OUTFILE", "INFILE"}, {"INFILE", "in.tex"}});
  EXPECT_EQ(words, (QStringList{"latex", "-output-directory", "/tmp/x y", "-jobname", "INFILE",
                                "/tmp/x y/in.tex"}));
}

// Waits for a detached program to leave its mark; no timing is measured.
bool appears(const QString &path) {
  testsupport::waitUntil([&path] { return QFileInfo::exists(path); });
  return true;
}

// Gives each test an empty folder of its own as the current folder and puts the preferences and
// the previous folder back afterwards. The base class is set up first and torn down last.
class ViewerTest : public logtest::LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    saved = externalProgramsPreferences;
    previousFolder = QDir::currentPath();
    folder = testsupport::tempPath(QStringLiteral("viewer ") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left by an earlier run would spoil the count of files and would let a wait for a file
    // end at once.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // A started program inherits the current folder, so a relative file name given to a viewer
    // ends up in here.
    QDir::setCurrent(folder);
  }
  void TearDown() override {
    QDir::setCurrent(previousFolder);
    externalProgramsPreferences = saved;
    LoggedTest::TearDown();
  }
  ExternalProgramsPreferences saved;
  QString previousFolder;
  QString folder;
};

TEST_F(ViewerTest, ViewersStartDetachedWithTheFileAsOneArgument) {
  // touch stands in for a viewer: the file it creates shows the one argument
  // it was given.
  externalProgramsPreferences.pdfViewerPath = QStringLiteral("touch FILENAME");
  externalProgramsPreferences.psViewerPath = QStringLiteral("touch \"FILENAME\"");
  // This name is relative and starts with a dash, so without "./" in front touch would take it for
  // options. The second one is passed as a full path.
  const QString pdf = QStringLiteral("-my \"odd\" file.pdf");
  const QString ps = QStringLiteral("it's a b.ps");
  EXPECT_TRUE(showPdf(pdf));
  EXPECT_TRUE(showPostscript(folder + "/" + ps));
  EXPECT_TRUE(appears(folder + "/" + pdf));
  EXPECT_TRUE(appears(folder + "/" + ps));
  // Had a name been split at its blanks, touch would have made more than these two files.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
  EXPECT_TRUE(records->errors.isEmpty());
}

// The report names the command as it was run, the file in place of
// FILENAME, and why it did not start.
TEST_F(ViewerTest, AViewerThatCannotStartIsReported) {
  const QString missing = testsupport::tempPath("no-viewer");
  const struct {
    QString line;
    QString reason;
  } cases[] = {
      {QString(), QStringLiteral("No viewer is set for it in the preferences.")},
      {missing + " --page 2 FILENAME",
       QStringLiteral("The viewer \"%1 --page 2 /tmp/a.pdf\" could not be started: No such file "
                      "or directory")
           .arg(missing)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    records->errors.clear();
    hooks.messageTexts.clear();
    // An empty line means that no viewer is set, which is reported with a reason of its own rather
    // than as a failed start.
    externalProgramsPreferences.pdfViewerPath = c.line;
    EXPECT_FALSE(showPdf(QStringLiteral("/tmp/a.pdf")));
    const QString report = QStringLiteral("\"/tmp/a.pdf\" cannot be shown. ") + c.reason;
    EXPECT_EQ(hooks.messageTexts, QStringList{report});
    ASSERT_EQ(records->errors.size(), 1);
    // The log record may carry text before the report, so only its end is compared; the box must
    // show exactly the report.
    EXPECT_TRUE(records->errors.first().endsWith(report));
    EXPECT_TRUE(ownLog().contains(report));
  }
}

TEST(Path, AddToPathAppendsTheFolder) {
  const QByteArray saved = qgetenv("PATH");
  qputenv("PATH", "/usr/bin");
  // An empty folder must not even add a colon, since an empty entry in PATH stands for the current
  // folder.
  addToPath(QString());
  EXPECT_EQ(qgetenv("PATH"), QByteArray("/usr/bin"));
  addToPath(QStringLiteral("/opt/tex/bin"));
  EXPECT_EQ(qgetenv("PATH"), QByteArray("/usr/bin:/opt/tex/bin"));
  // Other tests find their programs through PATH. The checks above do not end the test when they
  // fail, so this line is still reached.
  qputenv("PATH", saved);
}

TEST(Path, FileNamesAndSuffixes) {
  // Only the last suffix goes, so x.tar.gz becomes x.tar. The dot in the folder b.d is no suffix,
  // and an empty path gives empty results.
  const struct {
    const char *path, *withoutSuffix, *fileName;
  } cases[] = {
      {"/a/b/pic.pstex", "/a/b/pic", "pic.pstex"},
      {"/a/b/pic", "/a/b/pic", "pic"},
      {"/a/b/x.tar.gz", "/a/b/x.tar", "x.tar.gz"},
      {"/a/b.d/pic", "/a/b.d/pic", "pic"},
      {"pic.eps", "pic", "pic.eps"},
      {"", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(getPathWithoutSuffix(c.path), QString(c.withoutSuffix));
    EXPECT_EQ(getFileName(c.path), QString(c.fileName));
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
