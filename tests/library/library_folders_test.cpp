// The folders of the clip library on real disk folders: the root, the tree,
// creating, renaming and deleting folders through the dialog's own editors
// and buttons, and the click and keyboard selection.

#include "LibraryFixture.h"

#include "library/folderFunctions.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QStandardPaths>

#include <string>

namespace TRAZEL_UNITY_ID {

using librarytest::box;
using librarytest::figFile;
using librarytest::put;

TEST_F(LibraryTest, BlankRootMeansTheCreatedDefaultFolder) {
  // A root of spaces only counts as blank, just as an empty one would.
  librarySettings.libraryRootDirectory = QStringLiteral("   ");
  const QString expected = QDir::toNativeSeparators(
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Libraries");
  // The folder is removed first, so that finding it after open proves that the dialog created it.
  QDir(expected).removeRecursively();
  open();
  // The default is written back into the setting, replacing the spaces, and is not merely used for
  // display.
  EXPECT_EQ(librarySettings.libraryRootDirectory, expected);
  EXPECT_TRUE(QFileInfo(expected).isDir());
  EXPECT_EQ(dialog->findChild<QLabel *>("lbLocation")->text(), expected);
  EXPECT_EQ(dialog->windowTitle(), "Object Libraries");
  // These icons are compiled in as Qt resources. A missing one gives a null pixmap without any
  // error, so it has to be looked for.
  for (const char *name : {"folder_add", "folder_edit", "folder_delete", "arrow_refresh"})
    EXPECT_FALSE(QPixmap(QStringLiteral(":/folder/images/folder/%1.png").arg(name)).isNull())
        << name;
}

TEST_F(LibraryTest, TreeListsVisibleFoldersByNameWithoutCase) {
  // There is a hidden folder at the top level and another inside A, to show that both levels leave
  // them out.
  for (const char *dir : {"b", "A", ".hidden", "A/inner", "A/.secret"})
    QDir().mkpath(root + "/" + dir);
  put(root + "/A/clip.fig", figFile(box(0, 0, 100, 100)));
  open();
  EXPECT_EQ(topFolders(), (QStringList{"A", "b"}));
  QTreeWidgetItem *a = folder("A");
  // Only "inner" counts: .secret is hidden and clip.fig is a file, which belongs in the clip list.
  ASSERT_EQ(a->childCount(), 1);
  EXPECT_EQ(a->child(0)->text(0), "inner");
  // Paths are relative to the root, joined by "/" and without a leading one. The parent path of a
  // top level folder is the empty string.
  EXPECT_EQ(makePath(a->child(0)), "A/inner");
  EXPECT_EQ(makeParentPath(a->child(0)), "A");
  EXPECT_EQ(makeParentPath(a), "");
}

// The link up points back to A, so following it would give A/B/up/B/up and so on without end. The
// walk has to list the link once and stop there.
TEST_F(LibraryTest, LinkCycleEndsTheWalk) {
  QDir().mkpath(root + "/A/B");
  ASSERT_TRUE(QFile::link(root + "/A", root + "/A/B/up"));
  open();
  QTreeWidgetItem *up = folder("A/B/up");
  ASSERT_NE(up, nullptr) << "the link is listed as a folder";
  EXPECT_EQ(up->childCount(), 0) << "but not entered again";
}

// Why a name is refused, as the error box says it below its first line.
const char *const SLASH = "A folder name may not contain \"/\" or \"\\\".";
const char *const DOTS = "A folder name may not be \".\" or \"..\".";
const char *const HIDDEN = "A folder name may not begin with \".\": the folder would be hidden.";
// This wording comes from the system's error text with a full stop after it, so the match depends
// on the platform.
const char *const TOO_LONG = "File name too long.";

// With created set, the folder must appear; with reason set, an error box must. Both null means
// the naming ends silently, as for Escape, an empty name or the untouched placeholder.
struct CreateCase {
  const char *typed;   // null: Escape
  const char *parent;  // selected folder, or null for the top level
  const char *created; // directory expected under the root, or null
  const char *reason;  // why "Could not create the folder!", or null for no box
};

TEST_F(LibraryTest, CreateFolderCases) {
  // 300 characters exceed the 255 that common file systems allow for one name. The table keeps a
  // bare pointer into this string, so the string has to outlive it.
  const std::string longName(300, 'n');
  const CreateCase cases[] = {
      {"new", nullptr, "new", nullptr},
      {"inner", "A", "A/inner", nullptr},
      {"A", nullptr, nullptr, "Something called \"A\" exists there already."},
      {"<enter name>", nullptr, nullptr, nullptr},
      {"", nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr},
      {"../outside", nullptr, nullptr, SLASH},
      {"../evil", nullptr, nullptr, SLASH},
      {"x/y", "A", nullptr, SLASH},
      {"..", "A", nullptr, DOTS},
      {".", nullptr, nullptr, DOTS},
      {".hidden", nullptr, nullptr, HIDDEN},
      {"back\\slash", nullptr, nullptr, SLASH},
      // The system's own reason: a name longer than a directory entry takes.
      {longName.c_str(), nullptr, nullptr, TOO_LONG},
  };
  QDir().mkpath(root + "/A");
  open();
  for (const CreateCase &c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "(Escape)");
    // The last round may have deleted a folder on disk and left another selected. Reloading brings
    // the tree in line and lets cases without a parent start at the top level.
    dialog->loadLibraries();
    boxes->shown.clear();
    // Hidden entries are included, otherwise a folder wrongly made as ".hidden" would go
    // unnoticed.
    const QStringList before =
        QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Names such as "../outside" would land beside the root, so its parent directory is compared
    // before and after as well.
    const QStringList outside = QDir(root + "/..").entryList(QDir::AllEntries);
    if (c.parent) {
      clickFolder(folder(c.parent));
      ASSERT_EQ(dialog->getCurrentFolder(), folder(c.parent));
    }
    press("createFolder");
    QLineEdit *edit = editor(tree());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "<enter name>");
    if (c.typed)
      type(tree(), QString::fromUtf8(c.typed));
    else
      type(tree(), QString(), Qt::Key_Escape);
    EXPECT_EQ(boxTitles(), c.reason ? QStringList{"Error"} : QStringList());
    // The check above does not stop the test on failure, so the list may be empty here and first()
    // must not be called on it.
    if (c.reason && !boxes->shown.isEmpty()) {
      EXPECT_EQ(boxes->shown.first().text,
                QStringLiteral("Could not create the folder!\n") + QString::fromUtf8(c.reason));
    }
    EXPECT_TRUE(dialog->isVisible()) << "Enter in the name closes nothing";
    EXPECT_EQ(QDir(root + "/..").entryList(QDir::AllEntries), outside);
    if (c.created) {
      EXPECT_TRUE(QFileInfo(root + "/" + c.created).isDir());
      ASSERT_NE(folder(c.created), nullptr);
      // A folder just created becomes the selected one.
      EXPECT_EQ(dialog->getCurrentFolder(), folder(c.created));
      // Removed again so that later cases find the root as it was and A empty.
      QDir(root + "/" + c.created).removeRecursively();
    } else {
      EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                before);
      if (c.parent) {
        EXPECT_EQ(QDir(root + "/" + c.parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
      }
      EXPECT_EQ(folder("<enter name>"), nullptr);
    }
  }
}

// Every case renames A, which holds a clip and a subfolder, beside a folder called Taken. An empty
// name keeps the old one without a box; the other refused names give their reason.
TEST_F(LibraryTest, RenameFolderCases) {
  struct Case {
    const char *typed;
    const char *after;  // the folder's name on disk afterwards
    const char *reason; // why "Could not rename the folder!", or null for no box
  } cases[] = {
      {"B", "B", nullptr},
      {"", "A", nullptr},
      {"Taken", "A", "Something called \"Taken\" exists there already."},
      {"../x", "A", SLASH},
      {"..", "A", DOTS},
      {".dot", "A", HIDDEN},
      {"a\\b", "A", SLASH},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/A/sub");
    QDir().mkpath(root + "/Taken");
    put(root + "/A/keep.fig", figFile(box(0, 0, 100, 100)));
    // The old dialog is destroyed before open makes the next one; the assignment in open alone
    // would have both alive for a moment.
    dialog.reset();
    open();
    boxes->shown.clear();
    clickFolder(folder("A"));
    press("renameFolder");
    type(tree(), QString::fromUtf8(c.typed));
    EXPECT_EQ(boxTitles(), c.reason ? QStringList{"Error"} : QStringList());
    if (c.reason && !boxes->shown.isEmpty()) {
      EXPECT_EQ(boxes->shown.first().text,
                QStringLiteral("Could not rename the folder!\n") + QString::fromUtf8(c.reason));
    }
    // The clip must be found under the folder's final name, which shows that the contents went
    // along with a rename and stayed put on a refusal.
    EXPECT_TRUE(QFileInfo::exists(root + "/" + c.after + "/keep.fig"));
    EXPECT_TRUE(QFileInfo::exists(root + "/Taken"));
    EXPECT_FALSE(QFileInfo::exists(root + "/../x"));
    ASSERT_NE(folder(c.after), nullptr);
    // The clips listed go on naming their own files.
    if (list()->count() == 1) {
      // For the case "B" the listed clip was loaded from A/keep.fig. Deleting it must remove
      // B/keep.fig, so the stored path has to follow the rename.
      clickRow(0);
      press("deleteClip");
      EXPECT_FALSE(QFileInfo::exists(root + "/" + c.after + "/keep.fig"));
    }
  }
}

TEST_F(LibraryTest, DeleteFolderAsksAndRemovesItsTree) {
  QDir().mkpath(root + "/A/inner");
  QDir().mkpath(root + "/B");
  put(root + "/A/inner/c.fig", figFile(box(0, 0, 100, 100)));
  open();
  // Nothing selected: no question at all.
  dialog->onDeleteFolder();
  EXPECT_TRUE(boxes->shown.isEmpty());

  clickFolder(folder("A"));
  // The answer is scripted before the press, because the box asks while the button is being
  // handled.
  boxes->answers = {hooks::Cancel};
  press("deleteFolder");
  ASSERT_EQ(boxTitles(), QStringList{"Delete?"});
  EXPECT_TRUE(QFileInfo::exists(root + "/A/inner/c.fig"));
  EXPECT_NE(folder("A"), nullptr);

  boxes->answers = {hooks::Yes};
  press("deleteFolder");
  EXPECT_FALSE(QFileInfo::exists(root + "/A"));
  EXPECT_EQ(topFolders(), QStringList{"B"});
  // The selection does not pass to B, so a second press cannot delete a neighbour by accident.
  EXPECT_EQ(dialog->getCurrentFolder(), nullptr);
  EXPECT_FALSE(button("deleteFolder")->isEnabled());
}

TEST_F(LibraryTest, DeletingALinkedFolderKeepsItsTarget) {
  // The name is built from the test's own root, so library-3 gives outside-library-3 and tests do
  // not share the directory.
  const QString outside = testsupport::privateRoot() + "/outside-" + QFileInfo(root).fileName();
  put(outside + "/precious.fig", figFile(box(0, 0, 100, 100)));
  QDir().mkpath(root + "/real");
  ASSERT_TRUE(QFile::link(outside, root + "/linked"));
  // A link inside a real folder is not followed either.
  ASSERT_TRUE(QFile::link(outside, root + "/real/inner"));
  open();
  for (const char *name : {"linked", "real"}) {
    SCOPED_TRACE(name);
    clickFolder(folder(name));
    boxes->answers = {hooks::Yes};
    press("deleteFolder");
    EXPECT_FALSE(QFileInfo(root + "/" + name).exists());
    // exists() follows links and is false for a broken one too, so isSymLink is asked as well to
    // show that the link itself is gone.
    EXPECT_FALSE(QFileInfo(root + "/" + name).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious.fig"));
  }
}

// Clicking the selected folder again takes the selection back, which empties the clip list and
// disables deleteFolder. Helpers that click a folder must therefore not click one that is already
// selected.
TEST_F(LibraryTest, SecondClickDeselectsThirdSelects) {
  put(root + "/A/one.fig", figFile(box(0, 0, 100, 100)));
  open();
  QTreeWidgetItem *a = folder("A");
  clickFolder(a);
  EXPECT_EQ(dialog->getCurrentFolder(), a);
  EXPECT_EQ(rows(), QStringList{"one.fig"});
  EXPECT_TRUE(button("deleteFolder")->isEnabled());
  clickFolder(a);
  EXPECT_EQ(dialog->getCurrentFolder(), nullptr);
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_FALSE(button("deleteFolder")->isEnabled());
  clickFolder(a);
  EXPECT_EQ(dialog->getCurrentFolder(), a);
  EXPECT_EQ(rows(), QStringList{"one.fig"});
}

// The list follows the selection wherever it comes from: what it shows is
// what deleting, saving a comment and moving act on.
TEST_F(LibraryTest, KeyboardSelectionListsThatFolder) {
  // Both folders hold a file of the same name, so the row text cannot tell which folder is listed.
  // The comment and the file that gets deleted can.
  put(root + "/A/same.fig", figFile(box(0, 0, 100, 100), {}, "in A"));
  put(root + "/B/same.fig", figFile(box(0, 0, 200, 100), {}, "in B"));
  open();
  clickFolder(folder("A"));
  ASSERT_EQ(rows(), QStringList{"same.fig"});
  tree()->setFocus();
  // Down moves from A to B, the next top level folder, without any click.
  QTest::keyClick(tree(), Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(dialog->getCurrentFolder(), folder("B"));
  ASSERT_EQ(rows(), QStringList{"same.fig"});
  clickRow(0);
  EXPECT_EQ(dialog->findChild<QPlainTextEdit *>("comments")->toPlainText(), "in B");
  press("deleteClip");
  EXPECT_FALSE(QFileInfo::exists(root + "/B/same.fig"));
  EXPECT_TRUE(QFileInfo::exists(root + "/A/same.fig"));
  // A click on A after the keyboard left it is a first click: it lists A.
  clickFolder(folder("A"));
  EXPECT_EQ(dialog->getCurrentFolder(), folder("A"));
  EXPECT_EQ(rows(), QStringList{"same.fig"});
}

TEST_F(LibraryTest, ChangeRootAndBackToDefault) {
  const QString other = root + "-other";
  QDir().mkpath(other + "/X");
  open();
  // An empty answer stands for a cancelled question and must leave the root unchanged. The
  // function is static and outlives the dialog, so TearDown clears it.
  LibraryDlg::directoryQuestion = [](QWidget *, const QString &, const QString &) {
    return QString();
  };
  press("changeLibraryRoot");
  EXPECT_EQ(librarySettings.libraryRootDirectory, root);
  LibraryDlg::directoryQuestion = [other](QWidget *, const QString &caption, const QString &) {
    EXPECT_EQ(caption, "Select new location");
    return other;
  };
  press("changeLibraryRoot");
  EXPECT_EQ(librarySettings.libraryRootDirectory, other);
  // The tree is read again from the new root at once, without reopening the dialog.
  EXPECT_EQ(topFolders(), QStringList{"X"});
  press("setLibraryRootDefault");
  EXPECT_EQ(librarySettings.libraryRootDirectory, LibraryDlg::defaultRootDirectory());
}

} // namespace TRAZEL_UNITY_ID
