#pragma once
// The two views of the library dialog: the thumbnail list, whose drags carry
// the row numbers of the dragged clips as "application/clipitem", and the
// folder tree, which takes only such drops, only as a copy (so the list never
// removes a row by itself), and reports each dropped row with its folder.
// The dialog moves the file.

#include <QListWidget>
#include <QTreeWidget>

class QMimeData;

// The MIME type of a dragged clip.
extern const QString clipItemMimeType;

class LibraryListWidget : public QListWidget {
  Q_OBJECT
public:
  explicit LibraryListWidget(QWidget *parent = nullptr);
  ~LibraryListWidget() override;

protected:
  // The caller owns the result.
  QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
};

class LibraryTreeWidget : public QTreeWidget {
  Q_OBJECT
public:
  explicit LibraryTreeWidget(QWidget *parent = nullptr);
  ~LibraryTreeWidget() override;

signals:
  void receivedThumbnail(QTreeWidgetItem *destItem, int fromIndex);

protected:
  QStringList mimeTypes() const override;
  bool dropMimeData(QTreeWidgetItem *parent, int index, const QMimeData *data,
                    Qt::DropAction action) override;
  Qt::DropActions supportedDropActions() const override;
};
