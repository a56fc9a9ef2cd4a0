// Start-up helpers: the interface scale and the one-time settings upgrade.

#include "TestEnvironment.h"
#include "app/globals.h"
#include "app/run.h"
#include "model/settings.h"

#include <gtest/gtest.h>

TEST(Run, ScaleFactorText) {
  const struct {
    int percent;
    const char *text;
  } cases[] = {{100, ""},     {50, ""},     {101, "1.01"}, {125, "1.25"},
               {133, "1.33"}, {150, "1.5"}, {200, "2"}};
  for (const auto &c : cases)
    EXPECT_EQ(scaleFactorText(c.percent), QByteArray(c.text)) << c.percent;
}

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
  clipObjects = new QList<FigObject *>;
  cleanupTempObjects();
  EXPECT_EQ(clipObjects, nullptr);
  EXPECT_TRUE(oldElasticObjectList.isEmpty());
  cleanupTempObjects();
  EXPECT_EQ(clipObjects, nullptr);
}
