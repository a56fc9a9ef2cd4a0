/*
 * Turns a drag of clips onto a folder into signals: the list packs the dragged row numbers into a
 * map under the key "rows" and streams it into the MIME data, and the tree reads the same map back
 * on a drop and emits receivedThumbnail once per number. The key, the MIME type and the stream
 * version must agree on both sides.
 */
#include "library/LibraryViews.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QVariantMap>

const QString clipItemMimeType = QStringLiteral("application/clipitem");

namespace {

// Writer and reader agree on one stream format.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

} // namespace

LibraryListWidget::LibraryListWidget(QWidget *parent) : QListWidget(parent) {}

LibraryListWidget::~LibraryListWidget() = default;

QMimeData *LibraryListWidget::mimeData(const QList<QListWidgetItem *> &items) const {
  QVariantList rows;
  for (QListWidgetItem *item : items)
    rows.append(QVariant(static_cast<int>(row(item))));
  QVariantMap map;
  map.insert(QStringLiteral("rows"), rows);
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(streamVersion);
  out << map;
  auto *data = new QMimeData;
  data->setData(clipItemMimeType, bytes);
  return data;
}

LibraryTreeWidget::LibraryTreeWidget(QWidget *parent) : QTreeWidget(parent) {}

LibraryTreeWidget::~LibraryTreeWidget() = default;

QStringList LibraryTreeWidget::mimeTypes() const {
  return {clipItemMimeType};
}

Qt::DropActions LibraryTreeWidget::supportedDropActions() const {
  return Qt::CopyAction;
}

bool LibraryTreeWidget::dropMimeData(QTreeWidgetItem *parent, int, const QMimeData *data,
                                     Qt::DropAction) {
  // Qt passes a null parent when the drop lands on no item, so there is no destination folder to
  // report.
  if (!parent) {
    qDebug("dropMimeData NULL\n");
    return false;
  }
  qDebug("dropMimeData %s\n", parent->text(0).toLocal8Bit().constData());
  if (!data)
    return true;
  QByteArray bytes = data->data(clipItemMimeType);
  QDataStream in(&bytes, QIODevice::ReadOnly);
  in.setVersion(streamVersion);
  QVariantMap map;
  in >> map;
  // A map without "rows" gives an empty list, and then no signal is sent.
  const QVariantList rows = map.value(QStringLiteral("rows")).toList();
  for (const QVariant &row : rows)
    emit receivedThumbnail(parent, row.toInt());
  return true;
}
