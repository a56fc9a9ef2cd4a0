#pragma once
// Attribute page without a hub.

#include <QWidget>

class EmptyAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit EmptyAttrsToolbar(Qt::WindowFlags flags = Qt::WindowFlags());
};
