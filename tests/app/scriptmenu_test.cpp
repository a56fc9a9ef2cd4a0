// The Script menu built from the scripts folder of the application folder.

#include "MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace TRAZEL_UNITY_ID {

namespace {
// Folder trees are laid out on disk under the application folder, the Script menu is rebuilt from
// them, and each menu level is compared as a list of titles. Submenu titles are put in brackets,
// so a folder cannot pass for a script of the same name. Changes on disk reach the menu through a
// refresh, so files are written before it.
QStringList texts(QMenu *menu) {
  QStringList result;
  for (QAction *a : menu->actions())
    result << (a->menu() ? QStringLiteral("[") + a->text() + QStringLiteral("]") : a->text());
  return result;
}

// Only an entry that opens a menu matches, so a script with the same title is passed over; null
// means there is no such folder.
QMenu *subMenu(QMenu *menu, const QString &title) {
  for (QAction *a : menu->actions())
    if (a->menu() && a->text() == title)
      return a->menu();
  return nullptr;
}

// A failed ASSERT needs a void function and leaves only this helper, not the calling test.
void touch(const QString &path) {
  ASSERT_TRUE(testsupport::writeFile(path, "// script\n"));
}
} // namespace

TEST_F(MainWindowTest, MissingScriptsFolderLeavesOnlyRefresh) {
  QDir(appHomeDir + QStringLiteral("/Scripts")).removeRecursively();
  window->refreshScriptActions();
  EXPECT_EQ(texts(window->ui.menuScript), QStringList{"Refresh menu"});
}

TEST_F(MainWindowTest, ScriptMenuListsFoldersFirstAndOnlyScripts) {
  const QString root = appHomeDir + QStringLiteral("/Scripts");
  QDir(root).removeRecursively();
  QDir().mkpath(root + QStringLiteral("/sub/deeper"));
  QDir().mkpath(root + QStringLiteral("/empty"));
  touch(root + QStringLiteral("/a.js"));
  touch(root + QStringLiteral("/B.JS"));
  touch(root + QStringLiteral("/notes.txt"));
  touch(root + QStringLiteral("/.hidden.js"));
  touch(root + QStringLiteral("/sub/c.js"));
  touch(root + QStringLiteral("/sub/deeper/d.js"));
  // Symbolic links back up the tree: following them would never end.
  ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/sub/loop")));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/sub/deeper/up")));

  window->refreshScriptActions();
  QMenu *menu = window->ui.menuScript;
  // Capitals sort first, so B.JS precedes a.js, and the upper-case extension still counts as a
  // script. The text file and the hidden script are left out, while the empty folder is kept.
  EXPECT_EQ(texts(menu), (QStringList{"Refresh menu", "[empty]", "[sub]", "B.JS", "a.js"}));
  QMenu *sub = subMenu(menu, QStringLiteral("sub"));
  ASSERT_NE(sub, nullptr);
  // The link "loop" is not listed, although it points to a folder.
  EXPECT_EQ(texts(sub), (QStringList{"[deeper]", "c.js"}));
  QMenu *deeper = subMenu(sub, QStringLiteral("deeper"));
  ASSERT_NE(deeper, nullptr);
  EXPECT_EQ(texts(deeper), QStringList{"d.js"});
  EXPECT_TRUE(texts(subMenu(menu, QStringLiteral("empty"))).isEmpty());

  // Each entry runs its file by canonical path.
  QAction *a = menu->actions().at(4);
  EXPECT_EQ(a->data().toString(), QFileInfo(root + QStringLiteral("/a.js")).canonicalFilePath());
  EXPECT_FALSE(a->icon().isNull());

  // Refreshing rebuilds the same menu.
  menu->actions().at(0)->trigger();
  // Entries left over from the first build would show up here as duplicates.
  EXPECT_EQ(texts(window->ui.menuScript),
            (QStringList{"Refresh menu", "[empty]", "[sub]", "B.JS", "a.js"}));
}

TEST_F(MainWindowTest, ScriptEntryWithoutDocumentDoesNothing) {
  const QString root = appHomeDir + QStringLiteral("/Scripts");
  QDir(root).removeRecursively();
  QDir().mkpath(root);
  const QString marker = appHomeDir + QStringLiteral("/ran.txt");
  ASSERT_TRUE(testsupport::writeFile(root + QStringLiteral("/a.js"), "var x = 1;\n"));
  window->refreshScriptActions();
  // The menu was built beforehand, so its entry is still there to trigger with no document open.
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  const QString before = QDir::currentPath();
  // Entry 0 is the refresh, so 1 is a.js.
  window->ui.menuScript->actions().at(1)->trigger();
  EXPECT_EQ(QDir::currentPath(), before);
}

} // namespace TRAZEL_UNITY_ID
