#pragma once
// The library's folders on disk and their items in the folder tree: every
// sub-directory below the root is a folder, an item's texts from the top
// down give its path relative to the root.

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The item's path relative to the root: "A/B/C" for C inside B inside A;
// empty for a null item.
QString makePath(QTreeWidgetItem *item);
// The relative path of the item's parent, without a leading or trailing
// "/"; empty for a top-level or null item.
QString makeParentPath(QTreeWidgetItem *item);
// Takes a top-level item out of its tree, then deletes the item with its
// children (which also takes a child item out of its parent). Null is
// ignored.
void removeItem(QTreeWidget *tree, QTreeWidgetItem *item);
// Adds an item for every folder below the directory `path` (a link to a
// directory counts as one), under `parent` or at the tree's top level, by
// name without regard to case; hidden entries are left out. A directory
// whose canonical path is that of one of its ancestors is not entered, so a
// link cycle ends.
void traverseDirTree(const QString &path, QTreeWidget *tree, QTreeWidgetItem *parent);
// Appends the names (without path) of the files in `directory` matching
// `filter` or its upper-case form, without regard to case, in the order of
// the directory listing (by name without regard to case, hidden left out).
void readDir(const QString &directory, const QString &filter, QList<QString> *names);

// Moves a file to target, never over another file: on one file system a
// rename; across file systems a whole copy first, then the source is
// removed (or, when it cannot be, the copy again). False, with both left as
// they were, when target exists or anything fails.
bool moveFileNoReplace(const QString &source, const QString &target);

// Whether a typed name can name a folder or clip file directly inside a
// folder: not empty, no "/" or "\", not beginning with "." (neither ".."
// nor a hidden entry).
bool isPlainEntryName(const QString &name);
// Why a typed name cannot name a folder directly inside another, as a
// sentence for the user; empty when it can.
QString folderNameProblem(const QString &name);
// Makes the folder `name` inside the directory `parent`, or renames the
// folder `oldName` there to `name`; the empty text on success, else why not
// (the name's problem, a folder of that name, or the system's reason).
QString makeFolder(const QString &parent, const QString &name);
QString renameFolder(const QString &parent, const QString &oldName, const QString &name);
// The folder item of the tree: its text, editable, a 20-pixel row and the
// platform's folder icon.
QTreeWidgetItem *newFolderItem(const QString &name);
