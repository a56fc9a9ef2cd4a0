#pragma once
// Carries one in-place edit of a folder or clip name: when the editor
// closes, committed or cancelled, it reports the edited item and the text it
// had before.

#include <QStyledItemDelegate>

class QListWidgetItem;
class QTreeWidgetItem;

class ItemEditingFinishedDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  ItemEditingFinishedDelegate(QTreeWidgetItem *item, const QString &oldName, QObject *parent);
  ItemEditingFinishedDelegate(QListWidgetItem *item, const QString &oldName, QObject *parent);
  ~ItemEditingFinishedDelegate() override;

  void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;

  // Whether the edit now ending wrote its text to the item: false when it
  // was cancelled (Escape), which leaves the item's text as it was.
  bool committed() const { return committed_; }

  QTreeWidgetItem *treeItem = nullptr; // borrows: the folder item edited, or null
  QListWidgetItem *listItem = nullptr; // borrows: the clip row named, or null
  QString oldName;

private:
  mutable bool committed_ = false; // set by the current editor's commit

signals:
  void editingFinished(const QModelIndex &index, QTreeWidgetItem *item, QString oldName) const;
  void editingFinished(const QModelIndex &index, QListWidgetItem *item, QString oldName) const;
};
