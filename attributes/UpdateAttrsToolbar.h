#pragma once
// Attribute page without a hub.

#include <QWidget>

class UpdateAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit UpdateAttrsToolbar(Qt::WindowFlags flags = Qt::WindowFlags());
};
