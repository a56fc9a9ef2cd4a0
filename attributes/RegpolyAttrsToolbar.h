#pragma once
// Attribute page; its controls come with the attribute toolbars.

#include <QString>
#include <QWidget>

class AttrsToolbarHandler;

class RegpolyAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  RegpolyAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());

private:
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
