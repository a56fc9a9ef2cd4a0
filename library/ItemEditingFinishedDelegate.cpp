/*
 * Notes during an in-place edit whether the text was written, then reports the end of the edit
 * with the item and its former name; the commit, if there is one, comes before the editor is
 * destroyed, so the slot can ask for it.
 */
#include "library/ItemEditingFinishedDelegate.h"

ItemEditingFinishedDelegate::ItemEditingFinishedDelegate(QTreeWidgetItem *item,
                                                         const QString &oldName, QObject *parent)
    : QStyledItemDelegate(parent), treeItem(item), oldName(oldName) {}

ItemEditingFinishedDelegate::ItemEditingFinishedDelegate(QListWidgetItem *item,
                                                         const QString &oldName, QObject *parent)
    : QStyledItemDelegate(parent), listItem(item), oldName(oldName) {}

ItemEditingFinishedDelegate::~ItemEditingFinishedDelegate() = default;

void ItemEditingFinishedDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                               const QModelIndex &index) const {
  committed_ = true;
  QStyledItemDelegate::setModelData(editor, model, index);
}

void ItemEditingFinishedDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const {
  QStyledItemDelegate::destroyEditor(editor, index);
  if (index.column() != 0)
    return;
  // With both pointers null, as after the dialog drops the delegate, a closing editor reports
  // nothing.
  if (treeItem)
    emit editingFinished(index, treeItem, oldName);
  else if (listItem)
    emit editingFinished(index, listItem, oldName);
  // A later editor of the same edit (naming resumed) starts uncommitted.
  committed_ = false;
}
