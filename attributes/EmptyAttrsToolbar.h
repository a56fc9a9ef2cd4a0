#pragma once
// The blank attribute page, for every command or object without a page of
// its own.

#include <QWidget>

class EmptyAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit EmptyAttrsToolbar(Qt::WindowFlags flags = Qt::WindowFlags());
  ~EmptyAttrsToolbar() override;
};
