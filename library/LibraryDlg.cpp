/*
 * Shows a tree of library folders beside the clips of the selected one, and keeps both in step
 * with the directories on disk. Choosing a folder leads, by click or selection change, to
 * onRefreshFolder, and listedDirectory records what is listed so that the two do not read it
 * twice. Folders are named in place: a delegate made for one edit reports its end to a slot, which
 * then changes the disk and puts the tree back if that fails. Before tree items or rows go, the
 * pointers and delegates that refer to them must be dropped.
 */
#include "library/LibraryDlg.h"
#include "ui_LibraryDlg.h"

#include "library/ItemEditingFinishedDelegate.h"
#include "library/folderFunctions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "modes/editorWindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

LibraryDlg::LibraryDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_LibraryDlg>()) {
  ui->setupUi(this);
  // Kept before the first edit replaces them, since dropDelegate puts these back.
  treeDelegate = ui->dirTree->itemDelegate();
  listDelegate = ui->thumbnails->itemDelegate();
  ui->renderTex->setChecked(librarySettings.renderLatexInLibraries);
  setSelectionButtons(false, false);
  ui->addClip->setEnabled(false);
  ui->saveComment->setEnabled(false);
  // Edits start only from the dialog's own buttons, each with its delegate.
  ui->dirTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui->thumbnails->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // Either branch loads the tree before the signals below are connected, so none of those slots
  // runs on the first fill.
  const QString stored = librarySettings.libraryRootDirectory.trimmed();
  if (!stored.isEmpty()) {
    ui->lbLocation->setText(librarySettings.libraryRootDirectory);
    QDir().mkpath(librarySettings.libraryRootDirectory);
    loadLibraries();
  } else {
    setLibraryRootDefault();
  }

  connect(ui->changeLibraryRoot, &QPushButton::clicked, this, &LibraryDlg::changeLibraryRoot);
  connect(ui->setLibraryRootDefault, &QPushButton::clicked, this,
          &LibraryDlg::setLibraryRootDefault);
  connect(ui->createFolder, &QPushButton::clicked, this, &LibraryDlg::onCreateFolder);
  connect(ui->deleteFolder, &QPushButton::clicked, this, &LibraryDlg::onDeleteFolder);
  connect(ui->renameFolder, &QPushButton::clicked, this, &LibraryDlg::onRenameFolder);
  connect(ui->dirTree, &QTreeWidget::itemClicked, this, &LibraryDlg::folderClicked);
  connect(ui->dirTree, &QTreeWidget::itemDoubleClicked, this, &LibraryDlg::folderDoubleClicked);
  connect(ui->addClip, &QPushButton::clicked, this, &LibraryDlg::onAddClipToLibrary);
  connect(ui->deleteClip, &QPushButton::clicked, this, &LibraryDlg::onDeleteClipFromLibrary);
  connect(ui->useClip, &QPushButton::clicked, this, &LibraryDlg::onUseClip);
  connect(ui->renameClip, &QPushButton::clicked, this, &LibraryDlg::onRenameClip);
  connect(ui->refreshFolders, &QPushButton::clicked, this, &LibraryDlg::onRefreshFolders);
  connect(ui->thumbnails, &QListWidget::itemClicked, this, &LibraryDlg::itemClicked);
  connect(ui->thumbnails, &QListWidget::itemDoubleClicked, this, &LibraryDlg::onSelect);
  connect(ui->dirTree, &LibraryTreeWidget::receivedThumbnail, this, &LibraryDlg::moveClip);
  connect(ui->comments, &QPlainTextEdit::textChanged, this, &LibraryDlg::commentChanged);
  connect(ui->saveComment, &QPushButton::clicked, this, &LibraryDlg::saveComment);
  connect(ui->renderTex, &QCheckBox::stateChanged, this, &LibraryDlg::onRenderTex);
  // A folder chosen from the keyboard is listed as if clicked, so the list
  // always shows the folder every operation acts on.
  connect(ui->dirTree, &QTreeWidget::itemSelectionChanged, this,
          &LibraryDlg::folderSelectionChanged);
  // Clips can only be dragged out of the list and dropped on the tree, where the drop ends in
  // moveClip.
  ui->dirTree->setAcceptDrops(true);
  ui->dirTree->setDragDropMode(QAbstractItemView::DropOnly);
  ui->thumbnails->setDragEnabled(true);
  ui->thumbnails->setDragDropMode(QAbstractItemView::DragOnly);
}

// The clip documents are plain pointers owned by the dialog; one still waiting for a name is not
// in clipContexts and is deleted on its own.
LibraryDlg::~LibraryDlg() {
  deleteLibraryObjects(&clipContexts);
  delete pendingClip;
}

QString LibraryDlg::defaultRootDirectory() {
  return QDir::toNativeSeparators(
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
      QStringLiteral("/Libraries"));
}

// A stored root of blanks alone counts as unset and gives the default.
QString LibraryDlg::rootDirectory() {
  const QString stored = librarySettings.libraryRootDirectory;
  return stored.trimmed().isEmpty() ? defaultRootDirectory() : stored;
}

QString LibraryDlg::folderDirectory(QTreeWidgetItem *folder) const {
  return directoryOf(makePath(folder));
}

// For the relative path "A/B" the result is the root followed by "/A/B"; the empty path stands for
// the root itself, without a trailing slash.
QString LibraryDlg::directoryOf(const QString &relative) {
  return relative.isEmpty() ? rootDirectory() : rootDirectory() + QLatin1Char('/') + relative;
}

// Null when the dialog's parent is no EditorWindow, so callers test the result.
CFigContext *LibraryDlg::activeDocument() {
  auto *window = dynamic_cast<EditorWindow *>(parentWidget());
  return window ? window->activeDocument() : nullptr;
}

// Saving a comment is off after each call; commentChanged turns it on again when the text differs.
void LibraryDlg::setSelectionButtons(bool folderButtons, bool clipButtons) {
  ui->deleteFolder->setEnabled(folderButtons);
  ui->renameFolder->setEnabled(folderButtons);
  ui->useClip->setEnabled(clipButtons);
  ui->deleteClip->setEnabled(clipButtons);
  ui->renameClip->setEnabled(clipButtons);
  ui->saveComment->setEnabled(false);
}

void LibraryDlg::clearClips() {
  // An edit still open on a row that goes ends unreported.
  dropDelegate(ui->thumbnails);
  deleteLibraryObjects(&clipContexts);
  ui->thumbnails->clear();
  listedDirectory.clear();
  // A new clip waiting for its name loses its row with the list.
  delete pendingClip;
  pendingClip = nullptr;
}

void LibraryDlg::setLibraryRootDefault() {
  librarySettings.libraryRootDirectory = defaultRootDirectory();
  ui->lbLocation->setText(librarySettings.libraryRootDirectory);
  QDir().mkpath(librarySettings.libraryRootDirectory);
  loadLibraries();
}

// A cancelled choice gives an empty string and leaves the root as it is. directoryQuestion, when
// set, stands in for the file dialog.
void LibraryDlg::changeLibraryRoot() {
  const QString caption = QStringLiteral("Select new location");
  const QString answer = directoryQuestion
                             ? directoryQuestion(this, caption, rootDirectory())
                             : QFileDialog::getExistingDirectory(this, caption, rootDirectory(),
                                                                 QFileDialog::ShowDirsOnly);
  if (answer.isEmpty())
    return;
  librarySettings.libraryRootDirectory = answer;
  ui->lbLocation->setText(answer);
  loadLibraries();
}

void LibraryDlg::loadLibraries() {
  clearClips();
  // Forgotten before the tree is cleared, which deletes the item it may point to.
  lastClickedFolder = nullptr;
  dropDelegate(ui->dirTree);
  {
    // Otherwise clearing a tree with a selection would call folderSelectionChanged in the middle
    // of the reload.
    const QSignalBlocker blocker(ui->dirTree);
    ui->dirTree->clear();
  }
  ui->addClip->setEnabled(false);
  setSelectionButtons(false, false);
  traverseDirTree(rootDirectory(), ui->dirTree, nullptr);
  setComment();
}

void LibraryDlg::onRefreshFolders() {
  loadLibraries();
  if (QTreeWidgetItem *first = ui->dirTree->topLevelItem(0))
    ui->dirTree->scrollToItem(first);
}

QTreeWidgetItem *LibraryDlg::getCurrentFolder() {
  const QList<QTreeWidgetItem *> selected = ui->dirTree->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

// A mouse press changes the selection before the click is reported, so this usually lists the
// folder and folderClicked then finds it done.
void LibraryDlg::folderSelectionChanged() {
  QTreeWidgetItem *folder = getCurrentFolder();
  // A folder reached otherwise than by the click just remembered: the next
  // click on it is a first one.
  if (folder != lastClickedFolder)
    lastClickedFolder = nullptr;
  if (!folder) {
    if (!listedDirectory.isEmpty()) {
      clearClips();
      setSelectionButtons(false, false);
      setComment();
    }
    return;
  }
  if (folderDirectory(folder) == listedDirectory)
    return;
  onRefreshFolder();
  setComment();
  setAddClipToLibraryButtonState();
  setSelectionButtons(true, false);
}

// A second click on the same folder closes it: list emptied, selection gone. A first click
// remembers the folder and lists it unless the selection change already did.
void LibraryDlg::folderClicked(QTreeWidgetItem *folderItem, int column) {
  if (folderItem && folderItem == lastClickedFolder) {
    // Cleared so that a third click opens the folder again.
    lastClickedFolder = nullptr;
    // The list is emptied before the selection, so folderSelectionChanged finds no listed
    // directory and has nothing more to do.
    clearClips();
    ui->addClip->setEnabled(false);
    setSelectionButtons(false, false);
    ui->dirTree->setCurrentItem(nullptr);
    ui->dirTree->clearSelection();
    setComment();
    return;
  }
  lastClickedFolder = folderItem;
  if (!folderItem || column != 0)
    return;
  if (folderDirectory(folderItem) != listedDirectory || getCurrentFolder() != folderItem)
    onRefreshFolder();
  setComment();
  setAddClipToLibraryButtonState();
  setSelectionButtons(true, false);
}

// Null is accepted because onRenameFolder passes on whatever is selected, which may be nothing.
void LibraryDlg::folderDoubleClicked(QTreeWidgetItem *folderItem, int) {
  if (!folderItem)
    return;
  installTreeDelegate(folderItem, folderItem->text(0), false);
  ui->dirTree->scrollToItem(folderItem, QAbstractItemView::PositionAtCenter);
  ui->dirTree->editItem(folderItem, 0);
}

void LibraryDlg::onRenameFolder() {
  folderDoubleClicked(getCurrentFolder(), 0);
}

// Adds only a tree item, under the selected folder or at the top; the directory is made in
// folderCreatingFinished once the name is known.
void LibraryDlg::onCreateFolder() {
  QTreeWidgetItem *parent = getCurrentFolder();
  QTreeWidgetItem *item = newFolderItem(QStringLiteral("<enter name>"));
  if (parent)
    parent->addChild(item);
  else
    ui->dirTree->addTopLevelItem(item);
  installTreeDelegate(item, QString(), true);
  ui->dirTree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
  ui->dirTree->editItem(item, 0);
  setComment();
}

void LibraryDlg::installTreeDelegate(QTreeWidgetItem *item, const QString &oldName, bool creating) {
  dropDelegate(ui->dirTree);
  auto *delegate = new ItemEditingFinishedDelegate(item, oldName, this);
  using Signal =
      void (ItemEditingFinishedDelegate::*)(const QModelIndex &, QTreeWidgetItem *, QString) const;
  connect(delegate, static_cast<Signal>(&ItemEditingFinishedDelegate::editingFinished), this,
          creating ? &LibraryDlg::folderCreatingFinished : &LibraryDlg::folderRenamingFinished);
  ui->dirTree->setItemDelegate(delegate);
}

void LibraryDlg::dropDelegate(QAbstractItemView *view) {
  // The delegate of the last edit goes with it: no later edit reaches its
  // ending slot with an item of the past.
  auto *old = qobject_cast<ItemEditingFinishedDelegate *>(view->itemDelegate());
  if (!old)
    return;
  // The view's own delegate comes back before the old one goes, as a view does not own its
  // delegate and would keep a dangling pointer.
  view->setItemDelegate(view == ui->dirTree ? treeDelegate : listDelegate);
  // With both null, an editor that the old delegate still closes reports nothing.
  old->treeItem = nullptr;
  old->listItem = nullptr;
  // This may run inside the delegate's own signal, after which destroyEditor still writes to the
  // delegate, so it cannot be deleted at once.
  old->deleteLater();
}

void LibraryDlg::folderCreatingFinished(const QModelIndex &, QTreeWidgetItem *item, QString) {
  dropDelegate(ui->dirTree);
  if (!item)
    return;
  const QString name = item->text(0);
  // The placeholder left as it was, by Escape or by confirming it, means no folder is wanted.
  if (name == QLatin1String("<enter name>") || name.isEmpty()) {
    removeItem(ui->dirTree, item);
    return;
  }
  const QString parentDir = directoryOf(makeParentPath(item));
  const QString problem = makeFolder(parentDir, name);
  if (!problem.isEmpty()) {
    hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Error"),
                      QStringLiteral("Could not create the folder!\n") + problem, hooks::Ok,
                      hooks::Ok);
    if (lastClickedFolder == item)
      lastClickedFolder = nullptr;
    removeItem(ui->dirTree, item);
    return;
  }
  clearClips();
  ui->dirTree->sortItems(0, Qt::AscendingOrder);
  ui->dirTree->setCurrentItem(item);
  setAddClipToLibraryButtonState();
  setSelectionButtons(true, false);
  // Set after setCurrentItem, whose selection change would reset it. A next click on the new
  // folder therefore counts as the second and closes it.
  lastClickedFolder = item;
  setComment();
}

void LibraryDlg::folderRenamingFinished(const QModelIndex &, QTreeWidgetItem *item,
                                        QString oldName) {
  dropDelegate(ui->dirTree);
  if (!item)
    return;
  const QString name = item->text(0);
  if (name.isEmpty() || name == oldName) {
    item->setText(0, oldName);
    return;
  }
  const QString parentDir = directoryOf(makeParentPath(item));
  // Built from oldName because the item already shows the new one. The slash in the test below
  // keeps neighbours apart: with "A" renamed, a listed "A/B" is read again, a listed "AB" is not.
  const QString oldDirectory = parentDir + QLatin1Char('/') + oldName;
  const QString problem = renameFolder(parentDir, oldName, name);
  if (!problem.isEmpty()) {
    hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Error"),
                      QStringLiteral("Could not rename the folder!\n") + problem, hooks::Ok,
                      hooks::Ok);
    item->setText(0, oldName);
    return;
  }
  ui->dirTree->sortItems(0, Qt::AscendingOrder);
  ui->dirTree->setCurrentItem(item);
  ui->dirTree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
  setSelectionButtons(true, false);
  // The listed clips lie in the renamed directory now: their rows follow.
  if (listedDirectory == oldDirectory ||
      listedDirectory.startsWith(oldDirectory + QLatin1Char('/')))
    onRefreshFolder();
  setComment();
}

void LibraryDlg::onDeleteFolder() {
  QTreeWidgetItem *folder = getCurrentFolder();
  const QString relative = makePath(folder);
  if (!folder || relative.isEmpty())
    return;
  const int answer =
      hooks::messageBox(hooks::MessageKind::Warning, QStringLiteral("Delete?"),
                        QStringLiteral("Are you sure you want to delete the folder?"),
                        hooks::Yes | hooks::Cancel, hooks::Yes);
  if (answer != hooks::Yes)
    return;
  const QString path = directoryOf(relative);
  const QFileInfo info(path);
  // A folder that is a link goes alone: what it points at lies outside the
  // library, or is listed there in its own right.
  const bool removed = info.isSymLink() ? QFile::remove(path) : QDir(path).removeRecursively();
  if (!removed) {
    hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Error"),
                      QStringLiteral("Could not delete the folder!"), hooks::Ok, hooks::Ok);
    return;
  }
  // The remembered folder may lie anywhere below the deleted one, and its item goes too, so its
  // ancestors are searched.
  for (QTreeWidgetItem *p = lastClickedFolder; p; p = p->parent())
    if (p == folder) {
      lastClickedFolder = nullptr;
      break;
    }
  {
    // Removing the selected item could select a neighbour; with the signals blocked that does not
    // list it.
    const QSignalBlocker blocker(ui->dirTree);
    removeItem(ui->dirTree, folder);
    ui->dirTree->setCurrentItem(nullptr);
    ui->dirTree->clearSelection();
  }
  clearClips();
  ui->addClip->setEnabled(false);
  setSelectionButtons(false, false);
  ui->comments->clear();
}

// Only stored here: fitAndPaint reads it for the next thumbnail it draws, and those already shown
// stay.
void LibraryDlg::onRenderTex(int state) {
  librarySettings.renderLatexInLibraries = state == Qt::Checked;
}

// The button needs tagged objects to copy. Without an active document it keeps its state.
void LibraryDlg::setAddClipToLibraryButtonState() {
  CFigContext *document = activeDocument();
  if (!document)
    return;
  ui->addClip->setEnabled(taggedInList(document->getWorkingRoot(), nullptr));
}
