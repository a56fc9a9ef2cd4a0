// A script saving its figure: no empty name, no file of someone else's
// overwritten unasked, and the document renamed only once it is written.

#include "ScriptFixture.h"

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
  executeScriptFile(ctx, file);
  const QString written = QFileInfo(folder + QStringLiteral("/result.fig")).canonicalFilePath();
  ASSERT_FALSE(written.isEmpty());
  EXPECT_EQ(window->currentFile(), written);
  EXPECT_EQ(child->windowTitle(), QStringLiteral("result.fig[*]"));
  EXPECT_EQ(QDir::currentPath(), home);
  EXPECT_TRUE(boxes->shown.isEmpty());
}
