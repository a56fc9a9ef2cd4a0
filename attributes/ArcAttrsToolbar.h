#pragma once
// Attribute page; its controls come with the attribute toolbars.

#include <QString>
#include <QWidget>

class AttrsToolbarHandler;

class ArcAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  ArcAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());

private:
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
