/*
 * Links folders on disk with tree items and makes, renames and moves entries. Paths are built by
 * joining item texts with "/", so an item's text must stay equal to its directory's name. Folder
 * changes first test the typed name and the destination, then call the system, and report failure
 * as text; they touch the disk only, never the tree.
 */
#include "library/folderFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Recurses depth first. The set holds the canonical paths of the directories now being walked, not
// of all those seen: each is removed on the way out, so a directory reached through two sibling
// links is listed under both. With a link "back" in root/a pointing to root, the item "back" is
// added, but its walk returns at once because root is in the set.
void walk(const QString &path, QTreeWidget *tree, QTreeWidgetItem *parent,
          QSet<QString> &ancestors) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // The canonical path is empty when the directory does not exist.
  if (canonical.isEmpty() || ancestors.contains(canonical))
    return;
  ancestors.insert(canonical);
  const QFileInfoList entries = QDir(path).entryInfoList();
  for (const QFileInfo &entry : entries) {
    const QString name = entry.fileName();
    if (name == QLatin1String(".") || name == QLatin1String("..") || !entry.isDir())
      continue;
    QTreeWidgetItem *item = newFolderItem(name);
    if (parent)
      parent->addChild(item);
    else
      tree->addTopLevelItem(item);
    walk(entry.absoluteFilePath(), tree, item, ancestors);
  }
  ancestors.remove(canonical);
}

} // namespace

QString makePath(QTreeWidgetItem *item) {
  if (!item)
    return QString();
  // Built from the leaf upwards: "C", then "B/C", then "A/B/C".
  QString path = item->text(0);
  for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
    path = p->text(0) + QLatin1Char('/') + path;
  return path;
}

QString makeParentPath(QTreeWidgetItem *item) {
  return item ? makePath(item->parent()) : QString();
}

void removeItem(QTreeWidget *tree, QTreeWidgetItem *item) {
  if (!item)
    return;
  if (tree && tree->indexOfTopLevelItem(item) >= 0)
    tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
  delete item;
}

void traverseDirTree(const QString &path, QTreeWidget *tree, QTreeWidgetItem *parent) {
  QSet<QString> ancestors;
  walk(path, tree, parent, ancestors);
}

void readDir(const QString &directory, const QString &filter, QList<QString> *names) {
  if (!names)
    return;
  QDir dir(directory);
  dir.setNameFilters({filter, filter.toUpper()});
  const QFileInfoList entries = dir.entryInfoList();
  for (const QFileInfo &entry : entries) {
    const QString name = entry.fileName();
    // isFile follows links, so a link to a file is listed, while a directory whose name matches
    // the filter is not.
    if (name == QLatin1String(".") || name == QLatin1String("..") || !entry.isFile())
      continue;
    names->append(name);
  }
}

bool isPlainEntryName(const QString &name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.startsWith(QLatin1Char('.'));
}

QString folderNameProblem(const QString &name) {
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return QStringLiteral("A folder name may not contain \"/\" or \"\\\".");
  // Tested before the general leading dot, which would also match, so that these two names get
  // their own message.
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return QStringLiteral("A folder name may not be \".\" or \"..\".");
  if (name.startsWith(QLatin1Char('.')))
    return QStringLiteral("A folder name may not begin with \".\": the folder would be hidden.");
  return QString();
}

namespace {

// What stands against a folder called `name` in `parent`, before the
// system is asked.
QString newFolderProblem(const QString &parent, const QString &name) {
  QString problem = folderNameProblem(name);
  // The disk is asked only about a name that passed, so "../x" is never looked up outside the
  // parent.
  if (problem.isEmpty() && QFileInfo(parent + QLatin1Char('/') + name).exists())
    problem = QStringLiteral("Something called \"%1\" exists there already.").arg(name);
  return problem;
}

} // namespace

QString makeFolder(const QString &parent, const QString &name) {
  const QString problem = newFolderProblem(parent, name);
  if (!problem.isEmpty())
    return problem;
  const QByteArray path = QFile::encodeName(parent + QLatin1Char('/') + name);
  // Makes one level only, so the parent must exist. This can still fail after the checks, for
  // instance on missing permission; errno is read at once, before another call can change it.
  if (::mkdir(path.constData(), 0777) != 0)
    return qt_error_string(errno) + QLatin1Char('.');
  return QString();
}

QString renameFolder(const QString &parent, const QString &oldName, const QString &name) {
  // An unchanged name is refused too, since the folder itself is found under it. The check matters
  // because a POSIX rename may replace an empty directory.
  const QString problem = newFolderProblem(parent, name);
  if (!problem.isEmpty())
    return problem;
  const QByteArray from = QFile::encodeName(parent + QLatin1Char('/') + oldName);
  const QByteArray to = QFile::encodeName(parent + QLatin1Char('/') + name);
  if (std::rename(from.constData(), to.constData()) != 0)
    return qt_error_string(errno) + QLatin1Char('.');
  return QString();
}

QTreeWidgetItem *newFolderItem(const QString &name) {
  auto *item = new QTreeWidgetItem(QStringList{name});
  // Added to the default flags, so the item stays selectable and accepts drops.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setSizeHint(0, QSize(0, 20));
  item->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
  return item;
}

bool moveFileNoReplace(const QString &source, const QString &target) {
  const QFileInfo targetInfo(target);
  // exists() follows links and is false for a dangling one; isSymLink catches that case.
  if (targetInfo.exists() || targetInfo.isSymLink())
    return false;
  struct stat from {};
  struct stat to {};
  const QByteArray sourceName = QFile::encodeName(source);
  // The target does not exist yet, so its directory tells which file system it will be on.
  const QByteArray targetDir = QFile::encodeName(targetInfo.absolutePath());
  if (::stat(sourceName.constData(), &from) != 0 || ::stat(targetDir.constData(), &to) != 0)
    return false;
  // One file system: Qt renames without replacing a file that appeared
  // meanwhile.
  if (from.st_dev == to.st_dev)
    return QFile::rename(source, target);
  // Across file systems the rename would copy in place and could leave a
  // partial file behind: the copy is made whole under a temporary name and
  // named only then.
  if (!QFile::copy(source, target))
    return false;
  // The source goes only after the copy is complete, so a failure here costs no data.
  if (!QFile::remove(source)) {
    QFile::remove(target);
    return false;
  }
  return true;
}
