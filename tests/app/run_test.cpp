// Start-up helpers: the interface scale and the one-time settings upgrade.

#include "TestEnvironment.h"
#include "app/QTMainFrm.h"
#include "app/globals.h"
#include "app/run.h"
#include "model/logging.h"
#include "model/settings.h"
#include "modes/mode.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

TEST(Run, ScaleFactorText) {
  // 100 and 50 give an empty text. Above 100 the percentage is divided by 100 and written without
  // trailing zeros: 125 gives 1.25, 150 gives 1.5 and 200 gives 2.
  const struct {
    int percent;
    const char *text;
  } cases[] = {{100, ""},     {50, ""},     {101, "1.01"}, {125, "1.25"},
               {133, "1.33"}, {150, "1.5"}, {200, "2"}};
  for (const auto &c : cases)
    EXPECT_EQ(scaleFactorText(c.percent), QByteArray(c.text)) << c.percent;
}

// The upgrade works on global state, so the LaTeX record is saved before each test and put back
// afterwards, and the upgrade flag is cleared for the tests that follow.
class UpgradeTest : public testsupport::HookedTest {
protected:
  void SetUp() override { saved = texViewPreferencesData; }
  void TearDown() override {
    texViewPreferencesData = saved;
    isTrazelUpgrade = false;
  }
  void stored(bool upgrade, int major, int minor) {
    isTrazelUpgrade = upgrade;
    oldMajorVersion = major;
    oldMinorVersion = minor;
  }
  TexViewPreferencesData saved;
};

TEST_F(UpgradeTest, OldDefaultsAreResetSilently) {
  stored(true, 4, 61);
  TexViewPreferencesData &tex = texViewPreferencesData;
  tex.latexCommand = tex.oldDefaultLatexCommand;
  tex.dvipsCommand = tex.oldDefaultDvipsCommand;
  // The result tells whether the user was given a notice, not whether something was reset: here
  // both commands change and it is still false.
  EXPECT_FALSE(upgradeTexCommands());
  EXPECT_EQ(tex.latexCommand, tex.defaultLatexCommand);
  EXPECT_EQ(tex.dvipsCommand, tex.defaultDvipsCommand);
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
}

TEST_F(UpgradeTest, CustomisedCommandsAreResetWithANotice) {
  for (int major : {3, 4}) {
    stored(true, major, major == 3 ? 9 : 61);
    TexViewPreferencesData &tex = texViewPreferencesData;
    tex.latexCommand = QStringLiteral("mylatex INFILE");
    // One customised command is enough for the notice, even when the other is an old default.
    tex.dvipsCommand = tex.oldDefaultDvipsCommand;
    hooks.messageTexts.clear();
    EXPECT_TRUE(upgradeTexCommands());
    EXPECT_EQ(tex.latexCommand, tex.defaultLatexCommand);
    ASSERT_EQ(hooks.messageTexts.size(), 1);
    EXPECT_TRUE(hooks.messageTexts.first().startsWith(
        QStringLiteral("This version changes the LaTeX commands")));
  }
}

TEST_F(UpgradeTest, NewerStoredVersionsKeepTheCommands) {
  const struct {
    bool upgrade;
    int major;
    int minor;
  } cases[] = {{true, 4, 62}, {true, 5, 0}, {false, 4, 0}};
  for (const auto &c : cases) {
    stored(c.upgrade, c.major, c.minor);
    texViewPreferencesData.latexCommand = QStringLiteral("mylatex");
    EXPECT_FALSE(upgradeTexCommands());
    EXPECT_EQ(texViewPreferencesData.latexCommand, QStringLiteral("mylatex"));
  }
  EXPECT_TRUE(hooks.messageTexts.isEmpty());
}

TEST(Run, CleanupTempObjectsTwiceIsHarmless) {
  // Gives the first call a list to remove; the second call then meets the null pointer it left.
  clipObjects = new QList<FigObject *>;
  cleanupTempObjects();
  EXPECT_EQ(clipObjects, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  cleanupTempObjects();
  EXPECT_EQ(clipObjects, nullptr);
}

TEST(Run, RunsTheEventLoopUntilTheWindowCloses) {
  appHomeDir = testsupport::privateRoot() + QStringLiteral("/runhome");
  QDir().mkpath(appHomeDir);
  // An emptied store makes run() start from the defaults, on which the position and size checked
  // below depend.
  QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel")).clear();
  QTMainFrm *seen = nullptr;
  int documents = 0;
  int command = 0;
  // run() blocks until the windows are closed, and mainWnd is null afterwards. The state is
  // therefore captured from inside the event loop, where the same callback then closes the windows
  // to let run() return.
  QTimer::singleShot(0, [&]() {
    seen = mainWnd;
    // The -1 tells a missing main window from one without documents.
    documents = mainWnd ? mainWnd->documentWindows().size() : -1;
    command = cur_command;
    QApplication::closeAllWindows();
  });
  char name[] = "trazel";
  char *argv[] = {name, nullptr};
  EXPECT_EQ(run(1, argv), 0);
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(documents, 1);
  EXPECT_EQ(command, 67);
  EXPECT_EQ(mainWnd, nullptr);
  EXPECT_EQ(otherPreferencesData.widgetStyle, 0);
  // Closing stored the window's place and size, and the log file was opened.
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  EXPECT_EQ(store.value(QStringLiteral("window position")).toPoint(), QPoint(100, 50));
  EXPECT_EQ(store.value(QStringLiteral("window size")).toSize(), QSize(650, 700));
  EXPECT_FALSE(store.value(QStringLiteral("window maximized")).toBool());
  QsLogging::Logger::destroyInstance();
  EXPECT_TRUE(QFileInfo::exists(appHomeDir + QStringLiteral("/trazel.log")));
}

} // namespace TRAZEL_UNITY_ID
