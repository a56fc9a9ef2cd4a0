// The clips of the listed folder: thumbnails, comments, creating, naming,
// renaming, deleting, moving and using clips.

#include "library/LibraryDlg.h"
#include "ui_LibraryDlg.h"

#include "fig/f_read.h"
#include "fig/f_save.h"
#include "library/ItemEditingFinishedDelegate.h"
#include "library/folderFunctions.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/colorMath.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/u_msg.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/e_compound.h"
#include "modes/e_library.h"
#include "modes/userColors.h"
#include "render/texBatch.h"
#include "render/u_redraw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

// Role of a clip row that holds the absolute path of its clip file.
constexpr int ClipPathRole = Qt::UserRole + 1;

QPixmap newThumbnail(const QSize &size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  return pixmap;
}

// fitAndPaint later converts figure units to pixels with the resolution taken here from the
// thumbnail. Layers and depths are reset while the document is still empty; add_depth follows once
// its objects are in. The caller owns the result.
CFigContext *newClipDocument(const QPixmap &pixmap) {
  auto *clip = new CFigContext;
  clip->pixPerInchX = static_cast<float>(pixmap.logicalDpiX());
  clip->pixPerInchY = static_cast<float>(pixmap.logicalDpiY());
  reset_layers(clip);
  reset_depths(clip);
  return clip;
}

// Several top-level objects become one compound of them with the clip's
// next id.
void wrap(CFigContext *clip, QList<FigObject *> *objects) {
  auto *compound = new FigCompound;
  // Both callers first raise lastId to the highest id among the objects, so the new id clashes
  // with none of them.
  compound->id = clip->getNextId();
  for (FigObject *obj : std::as_const(*objects))
    compound->members->append(obj);
  compound->getBounds(clip, &compound->upperLeft.x, &compound->upperLeft.y, &compound->lowerRight.x,
                      &compound->lowerRight.y, true, true);
  objects->clear();
  objects->append(compound);
}

// Fits the clip into the thumbnail (its longer side spans the icon less one
// pixel) and paints it there.
void fitAndPaint(CFigContext *clip, QPixmap *pixmap) {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  clip->drawing.getBounds(clip, &xmin, &ymin, &xmax, &ymax, true, true);
  // At 96 pixels per inch a figure unit is 96 / 1200 = 0.08 pixel. A drawing 2400 units wide and
  // 1200 high at zoom 1 gives w = 192 and h = 96; an icon 97 pixels wide then sets the zoom to 96
  // / 192 = 0.5.
  const float sx = 1.0f / (1200.0f / clip->pixPerInchX);
  const float sy = 1.0f / (1200.0f / clip->pixPerInchY);
  const float z = clip->zoom;
  // A clip of a few units rounds to no pixel at all: it counts as one.
  const int w = std::max(1, round2(sx * z * static_cast<float>(xmax - xmin + 1)));
  const int h = std::max(1, round2(sy * z * static_cast<float>(ymax - ymin + 1)));
  if (w > h)
    clip->zoom = static_cast<float>(pixmap->width() - 1) / static_cast<float>(w);
  else
    clip->zoom = static_cast<float>(pixmap->height() - 1) / static_cast<float>(h);

  // The switch is shared with the rest of the program, so it takes the library's own setting only
  // while the thumbnail is painted and is put back at the end.
  const bool savedTex = texViewPreferencesData.renderSpecialTextUsingTex;
  texViewPreferencesData.renderSpecialTextUsingTex = librarySettings.renderLatexInLibraries;
  {
    QPainter painter(pixmap);
    clip->setPainter(&painter);
    redisplay_objects(clip);
    // Typeset texts arrive from their previews: the thumbnail waits for
    // them and shows them.
    if (TexPreviewBatch *batch = texPreviewBatch(clip, false)) {
      clip->setPainter(nullptr);
      batch->waitUntilIdle();
      clip->setPainter(&painter);
      redisplay_objects(clip);
    }
    // The painter is a local of this block while the clip lives on, so the pointer must not stay
    // behind.
    clip->setPainter(nullptr);
  }
  texViewPreferencesData.renderSpecialTextUsingTex = savedTex;
}

// The user colours of from that the objects of to use, under their numbers:
// a clip file defines every colour it names, its thumbnail shows them, and
// placing the clip merges them into the figure it goes to.
void takeUsedUserColors(const FigDrawing &from, FigDrawing *to) {
  // Objects name a user colour by FIRST_USER_COLOR plus its key, so key 3 is looked for as
  // FIRST_USER_COLOR + 3.
  for (auto it = from.userColors.constBegin(); it != from.userColors.constEnd(); ++it) {
    if (!color_used(FIRST_USER_COLOR + it.key(), &to->objects))
      continue;
    const QColor colour = it.value();
    to->userColors.insert(it.key(), colour);
    // Inserting over a key would lose the old shade array, so it is freed first; for a key not yet
    // there the lookup gives null, which delete[] accepts.
    delete[] to->shades.value(it.key(), nullptr);
    to->shades.insert(it.key(), create_shades(colour.red(), colour.green(), colour.blue()));
  }
}

// Only a dot after the last slash counts: "lib/a.fig" gives "lib/a", while "lib.old/a" stays
// whole.
QString withoutSuffix(const QString &path) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > path.lastIndexOf(QLatin1Char('/')) ? path.left(dot) : path;
}

// Questions a re-read could ask (shifting a figure at negative coordinates)
// take their "no" without a box: the file is to keep what it holds.
class QuietQuestions {
public:
  QuietQuestions() : saved_(hooks::windowHooks().messageBox) {
    hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                         int) { return static_cast<int>(hooks::No); };
  }
  ~QuietQuestions() { hooks::windowHooks().messageBox = saved_; }
  QuietQuestions(const QuietQuestions &) = delete;
  QuietQuestions &operator=(const QuietQuestions &) = delete;

private:
  decltype(hooks::WindowHooks::messageBox) saved_;
};

} // namespace

void LibraryDlg::deleteLibraryObjects(QList<CFigContext *> *list) {
  if (!list)
    return;
  // qDeleteAll leaves the dangling pointers in the list, hence the clear that follows.
  qDeleteAll(*list);
  list->clear();
}

// Reads the file into a fresh document, groups its objects if there are several, moves them to the
// origin and paints them into the pixmap. A file that cannot be read or holds no object gives a
// message and null; otherwise the caller owns the document.
CFigContext *LibraryDlg::createFIGclip(const QString &path, QPixmap *pixmap) {
  CFigContext *clip = newClipDocument(*pixmap);
  const QByteArray shown = withoutSuffix(path).toUtf8();
  if (read_fig(clip, path, &clip->drawing, true, 0, 0) != 0) {
    put_msg("Error reading %s.fig", shown.constData());
    delete clip;
    return nullptr;
  }
  QList<FigObject *> *objects = &clip->drawing.objects;
  if (objects->isEmpty()) {
    put_msg("Empty library file: %s.fig, ignoring", shown.constData());
    delete clip;
    return nullptr;
  }
  // Ids above every id read, so the wrapping compound takes a fresh one.
  clip->lastId = std::max(clip->lastId, getMaxId(objects));
  if (objects->size() > 1)
    wrap(clip, objects);
  translate_object_list(objects, -clip->drawing.upperLeft.x, -clip->drawing.upperLeft.y);
  add_depth(clip, objects);
  fitAndPaint(clip, pixmap);
  return clip;
}

// Builds a clip from objects already in memory and takes them over; the caller keeps only the
// list, which may come back holding one compound in their place. Null, with nothing taken, for a
// null or empty list.
CFigContext *LibraryDlg::createFIGclip(QList<FigObject *> *objects, QPixmap *pixmap,
                                       const FigDrawing *colours) {
  if (!objects || objects->isEmpty())
    return nullptr;
  CFigContext *clip = newClipDocument(*pixmap);
  // The copies keep their ids: the clip's own ids start above them.
  clip->lastId = getMaxId(objects);
  if (objects->size() > 1)
    wrap(clip, objects);
  clip->drawing.objects.append(*objects);
  FigDrawing &drawing = clip->drawing;
  // Needs the objects in the drawing, because it searches them for the colours in use.
  if (colours)
    takeUsedUserColors(*colours, &drawing);
  drawing.getBounds(clip, &drawing.upperLeft.x, &drawing.upperLeft.y, &drawing.lowerRight.x,
                    &drawing.lowerRight.y, false, true);
  translate_object_list(&drawing.objects, -drawing.upperLeft.x, -drawing.upperLeft.y);
  add_depth(clip, &drawing.objects);
  fitAndPaint(clip, pixmap);
  return clip;
}

// Lists the selected folder afresh. Row i of the thumbnails and entry i of clipContexts belong
// together, which is how currentClip and removal find a clip, so an unreadable or empty file is
// left out of both. Without a selected folder the old list stays.
void LibraryDlg::onRefreshFolder() {
  QTreeWidgetItem *folder = getCurrentFolder();
  if (!folder)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  clearClips();
  const QString directory = folderDirectory(folder);
  // Set after clearClips, which empties it. folderSelectionChanged and folderClicked compare with
  // it to avoid reading the same folder twice.
  listedDirectory = directory;
  QList<QString> names;
  readDir(directory, QStringLiteral("*.fig"), &names);
  for (const QString &name : std::as_const(names)) {
    QPixmap pixmap = newThumbnail(ui->thumbnails->iconSize());
    const QString path = directory + QLatin1Char('/') + name;
    CFigContext *clip = createFIGclip(path, &pixmap);
    if (!clip)
      continue;
    clipContexts.append(clip);
    auto *row = new QListWidgetItem(QIcon(pixmap), name);
    row->setToolTip(name);
    row->setData(ClipPathRole, path);
    ui->thumbnails->addItem(row);
  }
  QApplication::restoreOverrideCursor();
}

// The row of a new clip awaiting its name has no entry in clipContexts yet: with three clips
// listed it is row 3, which fails the size test and gives null.
CFigContext *LibraryDlg::currentClip() {
  const int row = ui->thumbnails->currentRow();
  return row >= 0 && row < clipContexts.size() ? clipContexts.at(row) : nullptr;
}

FigDrawing *LibraryDlg::getSelectedDrawing() {
  CFigContext *clip = currentClip();
  return clip ? &clip->drawing : nullptr;
}

void LibraryDlg::setComment() {
  FigDrawing *drawing = getSelectedDrawing();
  ui->comments->setPlainText(drawing ? drawing->comment : QString());
  // Called directly as well, because the text signal is not yet connected when the constructor
  // loads the first library.
  commentChanged();
}

void LibraryDlg::commentChanged() {
  FigDrawing *drawing = getSelectedDrawing();
  ui->saveComment->setEnabled(drawing && ui->comments->toPlainText() != drawing->comment);
}

void LibraryDlg::saveComment() {
  CFigContext *clip = currentClip();
  if (!clip)
    return;
  const QString comment = ui->comments->toPlainText();
  const QString path = clip->fileName;
  // Only the comment changes: the file is read again as it is (the clip
  // document is moved and grouped for its thumbnail) and written back.
  CFigContext file;
  bool ok = false;
  {
    // The handler is exchanged for the read alone, so the original one is back before the failure
    // message below.
    QuietQuestions quiet;
    ok = read_fig(&file, path, &file.drawing, false, 0, 0) == 0;
  }
  if (ok) {
    file.drawing.comment = comment;
    ok = write_file(&file, path);
  }
  if (!ok) {
    hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Writing failed!"),
                      QStringLiteral("Could not write to file ") + QDir::toNativeSeparators(path),
                      hooks::Ok, hooks::Ok);
    clip->drawing.comment = comment;
    return;
  }
  clip->drawing.comment = comment;
  commentChanged();
}

void LibraryDlg::itemClicked(QListWidgetItem *) {
  if (!currentClip())
    return;
  ui->deleteFolder->setEnabled(false);
  ui->renameFolder->setEnabled(false);
  ui->useClip->setEnabled(true);
  ui->deleteClip->setEnabled(true);
  ui->renameClip->setEnabled(true);
  ui->saveComment->setEnabled(false);
  setComment();
}

void LibraryDlg::clipButtonsAfterRemoval() {
  const bool current = ui->thumbnails->currentItem() != nullptr;
  ui->useClip->setEnabled(current);
  ui->deleteClip->setEnabled(current);
  ui->renameClip->setEnabled(current);
  ui->saveComment->setEnabled(false);
  setComment();
}

// Starts adding the tagged objects of the active document as a clip: copies become pendingClip,
// and a row opens for its name. Nothing is written until clipAddingFinished accepts that name.
// Without a folder a message is shown; with nothing tagged, no document or a clip still waiting,
// nothing happens.
void LibraryDlg::onAddClipToLibrary() {
  QTreeWidgetItem *folder = getCurrentFolder();
  if (!folder) {
    hooks::messageBox(hooks::MessageKind::Information, QStringLiteral("No folder selected!"),
                      QStringLiteral("Please select a target folder.\nIf no folder exists, "
                                     "create a folder first using the \"create folder\" button"),
                      hooks::Ok, hooks::Ok);
    return;
  }
  CFigContext *document = activeDocument();
  if (!document || pendingClip)
    return;
  QList<FigObject *> tagged;
  get_tagged_objects(document->getWorkingRoot(), &tagged);
  if (tagged.isEmpty())
    return;
  QList<FigObject *> *copies = cloneObjects(&tagged);
  // A link to an object left behind would point into the document.
  deleteDanglingLinks(copies, copies, false);
  applyFunction(copies, clearTaggedFlag);
  QPixmap pixmap = newThumbnail(ui->thumbnails->iconSize());
  pendingClip = createFIGclip(copies, &pixmap, &document->drawing);
  // Only the list goes; its objects now belong to pendingClip.
  delete copies;
  if (!pendingClip)
    return;
  auto *row = new QListWidgetItem(QIcon(pixmap), QStringLiteral("<enter name>"));
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  // The row goes last, at the index that clipContexts will give the clip when it is appended.
  ui->thumbnails->addItem(row);
  // Installed before the editor opens, so that this editor reports its end to clipAddingFinished.
  installListDelegate(row, QString(), true);
  ui->thumbnails->setCurrentItem(row);
  ui->thumbnails->editItem(row);
}

// Gives the list a delegate made for one edit of one row, whose end goes to the adding or the
// renaming slot. The view does not own its delegate; the dialog is its parent.
void LibraryDlg::installListDelegate(QListWidgetItem *item, const QString &oldName, bool creating) {
  dropDelegate(ui->thumbnails);
  auto *delegate = new ItemEditingFinishedDelegate(item, oldName, this);
  using Signal =
      void (ItemEditingFinishedDelegate::*)(const QModelIndex &, QListWidgetItem *, QString) const;
  connect(delegate, static_cast<Signal>(&ItemEditingFinishedDelegate::editingFinished), this,
          creating ? &LibraryDlg::clipAddingFinished : &LibraryDlg::clipRenamingFinished);
  ui->thumbnails->setItemDelegate(delegate);
}

void LibraryDlg::reopenNaming(QListWidgetItem *item) {
  // The editor is still closing: the new one opens once it is gone.
  const int row = ui->thumbnails->row(item);
  // The timer is tied to the dialog, so it does not fire once the dialog is gone. The pointer is
  // only compared until the row proves it still exists.
  QTimer::singleShot(0, this, [this, item, row] {
    // The row may have gone meanwhile: only the very item at its place.
    if (ui->thumbnails->item(row) != item)
      return;
    ui->thumbnails->setCurrentItem(item);
    ui->thumbnails->editItem(item);
    activateWindow();
  });
}

// Gives the file name for a typed one, or an empty string after telling the user it is refused.
// "arrow" becomes "arrow.fig" and "arrow.fig" stays; the ending is matched by case, so "arrow.FIG"
// becomes "arrow.FIG.fig".
QString LibraryDlg::clipFileName(const QString &typed) {
  QString name = typed;
  if (!name.endsWith(QLatin1String(".fig")))
    name += QLatin1String(".fig");
  if (!isPlainEntryName(typed)) {
    hooks::messageBox(hooks::MessageKind::Warning, QStringLiteral("Invalid name!"),
                      QStringLiteral("A clip name may not contain \"/\" or \"\\\" nor begin "
                                     "with \".\".\nPlease choose a different name."),
                      hooks::Ok, hooks::Ok);
    return QString();
  }
  return name;
}

// Ends the naming of a new clip. Given up or not writable, the row and pendingClip are deleted;
// refused, both stay and the editor opens again; accepted, the file is written and the clip joins
// clipContexts.
void LibraryDlg::clipAddingFinished(const QModelIndex &, QListWidgetItem *clipItem, QString) {
  QTreeWidgetItem *folder = getCurrentFolder();
  const QString typed = clipItem ? clipItem->text() : QString();
  // Escape keeps the row's text, which after a refused name is that name
  // again: it gives up the naming rather than asking once more.
  auto *delegate = qobject_cast<ItemEditingFinishedDelegate *>(sender());
  const bool cancelled = delegate && !delegate->committed();
  if (!clipItem || cancelled || typed == QLatin1String("<enter name>") || typed.isEmpty() ||
      !pendingClip || !folder) {
    dropDelegate(ui->thumbnails);
    delete clipItem;
    delete pendingClip;
    pendingClip = nullptr;
    // The row the list makes current is a clip of the folder again.
    clipButtonsAfterRemoval();
    return;
  }
  const QString name = clipFileName(typed);
  if (name.isEmpty()) {
    reopenNaming(clipItem);
    setComment();
    return;
  }
  clipItem->setText(name);
  const QString path = folderDirectory(folder) + QLatin1Char('/') + name;
  if (QFileInfo::exists(path)) {
    hooks::messageBox(hooks::MessageKind::Warning, QStringLiteral("Name exists!"),
                      QStringLiteral("A clip with the name ") + name +
                          QStringLiteral(" exists!\nPlease choose a different name."),
                      hooks::Ok, hooks::Ok);
    reopenNaming(clipItem);
    setComment();
    return;
  }
  dropDelegate(ui->thumbnails);
  if (!write_file(pendingClip, path)) {
    hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Writing failed!"),
                      QStringLiteral("Could not write to file ") + QDir::toNativeSeparators(path),
                      hooks::Ok, hooks::Ok);
    delete clipItem;
    delete pendingClip;
    pendingClip = nullptr;
    setComment();
    return;
  }
  pendingClip->fileName = path;
  // clipContexts owns the clip from here; pendingClip is cleared so that clearClips and the
  // destructor do not delete it again.
  clipContexts.append(pendingClip);
  pendingClip = nullptr;
  clipItem->setFlags(clipItem->flags() & ~Qt::ItemIsEditable);
  clipItem->setToolTip(name);
  clipItem->setData(ClipPathRole, path);
  setComment();
  ui->saveComment->setEnabled(false);
}

void LibraryDlg::onRenameClip() {
  QListWidgetItem *row = ui->thumbnails->currentItem();
  if (!row || !currentClip())
    return;
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  installListDelegate(row, row->text(), false);
  ui->thumbnails->editItem(row);
}

void LibraryDlg::clipRenamingFinished(const QModelIndex &, QListWidgetItem *clipItem,
                                      QString oldName) {
  const int rowIndex = clipItem ? ui->thumbnails->row(clipItem) : -1;
  if (rowIndex < 0 || rowIndex >= clipContexts.size()) {
    dropDelegate(ui->thumbnails);
    return;
  }
  const QString typed = clipItem->text();
  // Escape leaves the old name in the row, so the test for an unchanged name covers a cancelled
  // edit as well.
  if (typed.isEmpty() || typed == oldName) {
    dropDelegate(ui->thumbnails);
    clipItem->setText(oldName);
    clipItem->setFlags(clipItem->flags() & ~Qt::ItemIsEditable);
    return;
  }
  const QString name = clipFileName(typed);
  if (name.isEmpty()) {
    // The old name goes back first, so that Escape in the next editor ends the rename with nothing
    // changed.
    clipItem->setText(oldName);
    reopenNaming(clipItem);
    return;
  }
  const QString oldPath = clipItem->data(ClipPathRole).toString();
  const QString path = QFileInfo(oldPath).absolutePath() + QLatin1Char('/') + name;
  // Typing "a" for "a.fig" gives the old name again; its own file exists but is no clash, and the
  // step below then only restores the text.
  if (name != oldName && QFileInfo::exists(path)) {
    hooks::messageBox(hooks::MessageKind::Warning, QStringLiteral("Name exists!"),
                      QStringLiteral("A clip with the name ") + name +
                          QStringLiteral(" exists!\nPlease choose a different name."),
                      hooks::Ok, hooks::Ok);
    clipItem->setText(oldName);
    reopenNaming(clipItem);
    return;
  }
  dropDelegate(ui->thumbnails);
  clipItem->setFlags(clipItem->flags() & ~Qt::ItemIsEditable);
  if (name == oldName || !QFile::rename(oldPath, path)) {
    if (name != oldName)
      hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Error"),
                        QStringLiteral("Could not rename the clip!"), hooks::Ok, hooks::Ok);
    clipItem->setText(oldName);
    return;
  }
  // Text, tool tip, stored path and the document's fileName change together: deleting and moving
  // use the stored path, saving a comment the fileName.
  clipItem->setText(name);
  clipItem->setToolTip(name);
  clipItem->setData(ClipPathRole, path);
  clipContexts.at(rowIndex)->fileName = path;
}

void LibraryDlg::onDeleteClipFromLibrary() {
  QListWidgetItem *row = ui->thumbnails->currentItem();
  const int index = ui->thumbnails->currentRow();
  if (!row || index >= clipContexts.size())
    return;
  // The file goes first; if it cannot be removed, row and clip stay.
  const QString path = row->data(ClipPathRole).toString();
  if (path.isEmpty() || !QFile::remove(path)) {
    hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Deleting failed!"),
                      QStringLiteral("Could not delete the file ") + QDir::toNativeSeparators(path),
                      hooks::Ok, hooks::Ok);
    return;
  }
  // Both lists lose the same index, which keeps the later rows in step with their clips. takeItem
  // hands the row over, hence the delete.
  delete clipContexts.takeAt(index);
  delete ui->thumbnails->takeItem(index);
  clipButtonsAfterRemoval();
}

void LibraryDlg::onUseClip() {
  CFigContext *document = activeDocument();
  if (!document) {
    reject();
    return;
  }
  CFigContext *clip = currentClip();
  if (!clip)
    return;
  reject();
  // The placement takes copies: the clip stays in the library.
  put_selected(document, clip);
}

void LibraryDlg::onSelect(QListWidgetItem *) {
  onUseClip();
}

// Runs when a thumbnail is dropped on a folder. The clip leaves the shown list because its file
// now lies elsewhere; it is read anew when that folder is listed.
void LibraryDlg::moveClip(QTreeWidgetItem *destFolderItem, int fromIndex) {
  QListWidgetItem *row = ui->thumbnails->item(fromIndex);
  if (!destFolderItem || !row || fromIndex >= clipContexts.size())
    return;
  const QString source = row->data(ClipPathRole).toString();
  const QString targetDir = folderDirectory(destFolderItem);
  const QFileInfo sourceInfo(source);
  const QFileInfo targetDirInfo(targetDir);
  // Canonical paths resolve links and "..", so a drop on the clip's own folder is recognised under
  // another spelling too and does nothing.
  if (source.isEmpty() ||
      sourceInfo.absoluteDir().canonicalPath() == targetDirInfo.canonicalFilePath())
    return;
  const QString target = targetDir + QLatin1Char('/') + row->text();
  // Never over another file: a taken name leaves both where they are.
  if (!moveFileNoReplace(source, target)) {
    hooks::messageBox(hooks::MessageKind::Critical, QStringLiteral("Error"),
                      QStringLiteral("Could not move clip to new path!\n") +
                          QDir::toNativeSeparators(target) + QStringLiteral("\n") +
                          QStringLiteral("File may already exists or folder is not writable."),
                      hooks::Ok, hooks::Ok);
    return;
  }
  delete clipContexts.takeAt(fromIndex);
  delete ui->thumbnails->takeItem(fromIndex);
  clipButtonsAfterRemoval();
}
