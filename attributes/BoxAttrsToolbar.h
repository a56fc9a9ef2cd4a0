#pragma once
// Attribute page; its controls come with the attribute toolbars.

#include <QString>
#include <QWidget>

class AttrsToolbarHandler;

class BoxAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  BoxAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());

private:
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub
};
