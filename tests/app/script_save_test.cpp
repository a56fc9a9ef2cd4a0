// A script saving its figure: no empty name, no file of someone else's
// overwritten unasked, and the document renamed only once it is written.

#include "ScriptFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace TRAZEL_UNITY_ID {

TEST_F(ScriptWindowTest, SaveRefusesAnEmptyName) {
  run(QStringLiteral("trazel.drawCircle({center: {x: 600, y: 600}, radius: 300});\n"
                     "trazel.save(''); trazel.save('  ');"));
  EXPECT_EQ(errors(), (QStringList{QStringLiteral("save refused: no file name given"),
                                   QStringLiteral("save refused: no file name given")}));
  EXPECT_EQ(window->currentFile(), QFileInfo(path).canonicalFilePath());
  EXPECT_TRUE(ctx->modified);
}

TEST_F(ScriptWindowTest, SaveAsksBeforeOverwritingAnotherFile) {
  const QString other = testsupport::tempPath(QStringLiteral("other.fig"));
  ASSERT_TRUE(testsupport::writeFile(other, "keep me\n"));
  const QString script =
      QStringLiteral("trazel.drawCircle({center: {x: 600, y: 600}, radius: 300});\n"
                     "trazel.save('%1');")
          .arg(other);

  boxes->answers = {hooks::No};
  run(script);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown.first().text.contains(other));
  EXPECT_EQ(testsupport::readFile(other), QByteArray("keep me\n"));
  EXPECT_EQ(
      errors(),
      QStringList{QStringLiteral("save refused: not allowed to overwrite \"%1\"").arg(other)});
  EXPECT_EQ(window->currentFile(), QFileInfo(path).canonicalFilePath());
  EXPECT_TRUE(ctx->modified);

  boxes->answers = {hooks::Yes};
  run(script);
  EXPECT_EQ(boxes->shown.size(), 2);
  EXPECT_TRUE(testsupport::readFile(other).startsWith("#FIG 3.2"));
  EXPECT_EQ(window->currentFile(), QFileInfo(other).canonicalFilePath());
  EXPECT_FALSE(ctx->modified);

  // The document's own file is written without a question.
  run(QStringLiteral("trazel.drawCircle({center: {x: 900, y: 900}, radius: 300});\n"
                     "trazel.save('%1');")
          .arg(other));
  EXPECT_EQ(boxes->shown.size(), 2);
  EXPECT_FALSE(ctx->modified);
  auto copy = std::make_unique<CFigContext>();
  ASSERT_TRUE(load_file(copy.get(), other));
  EXPECT_EQ(copy->drawing.objects.size(), 4);
}

TEST_F(ScriptWindowTest, FailedSaveKeepsTheNameAndTheModifiedMark) {
  const QString target = testsupport::tempPath(QStringLiteral("no-such-folder/out.fig"));
  run(QStringLiteral("trazel.drawCircle({center: {x: 600, y: 600}, radius: 300});\n"
                     "trazel.save('%1');")
          .arg(target));
  // The writer tells why first.
  ASSERT_FALSE(errors().isEmpty());
  EXPECT_EQ(errors().last(), QStringLiteral("save failed: could not write \"%1\"").arg(target));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(window->currentFile(), QFileInfo(path).canonicalFilePath());
  EXPECT_TRUE(ctx->modified);
  EXPECT_TRUE(child->isWindowModified());
}

TEST_F(ScriptWindowTest, SaveWithARelativeNameWritesIntoTheScriptsFolder) {
  const QString folder = testsupport::tempPath(QStringLiteral("save-scripts"));
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("/save.js");
  ASSERT_TRUE(testsupport::writeFile(file,
                                     "trazel.drawCircle({center: {x: 600, y: 600}, radius: 300});\n"
                                     "trazel.save('result.fig');\n"));
  const QString home = QDir::currentPath();
  ASSERT_TRUE(executeScriptFile(ctx, file));
  scripttest::waitForScript();
  const QString written = QFileInfo(folder + QStringLiteral("/result.fig")).canonicalFilePath();
  ASSERT_FALSE(written.isEmpty());
  EXPECT_EQ(window->currentFile(), written);
  EXPECT_EQ(child->windowTitle(), QStringLiteral("result.fig[*]"));
  EXPECT_EQ(QDir::currentPath(), home);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

// The time the user takes to answer the overwrite question is not the
// script's: a slow answer is no runaway script, and the rest of the script
// runs.
TEST_F(ScriptWindowTest, TheTimeLimitStandsStillWhileSaveAsks) {
  const QString other = testsupport::tempPath(QStringLiteral("slow-answer.fig"));
  ASSERT_TRUE(testsupport::writeFile(other, "keep me\n"));
  // A limit the script itself stays well within, and an answer that takes
  // twice as long.
  setScriptTimeLimit(1500);
  // The window's own box, answered by a user who takes a while.
  boxes.reset();
  QElapsedTimer clock;
  clock.start();
  qint64 answeredAfter = -1;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || clock.elapsed() < 3000)
      return;
    answeredAfter = clock.elapsed();
    box->button(QMessageBox::Yes)->click();
  });
  user.start(20);
  run(QStringLiteral("trazel.save('%1');\n"
                     "trazel.drawCircle({center: {x: 600, y: 600}, radius: 300});\n")
          .arg(other));
  user.stop();
  EXPECT_GE(answeredAfter, 3000);
  EXPECT_EQ(status(), QStringLiteral("script console executed."));
  EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(objectCount(), 2) << "the rest of the script ran";
  EXPECT_TRUE(testsupport::readFile(other).startsWith("#FIG 3.2"));

  // The limit runs again once the question is answered: a script that runs
  // away afterwards is stopped.
  const QString third = testsupport::tempPath(QStringLiteral("slow-answer-2.fig"));
  ASSERT_TRUE(testsupport::writeFile(third, "keep me\n"));
  records->lines.clear();
  clock.restart();
  answeredAfter = -1;
  user.start(20);
  run(QStringLiteral("trazel.save('%1');\nwhile (true) {}\n").arg(third));
  user.stop();
  EXPECT_GE(answeredAfter, 3000);
  EXPECT_TRUE(testsupport::readFile(third).startsWith("#FIG 3.2"));
  EXPECT_EQ(status(), QStringLiteral("script console failed: stopped after 1.5 s"));
}

} // namespace TRAZEL_UNITY_ID
