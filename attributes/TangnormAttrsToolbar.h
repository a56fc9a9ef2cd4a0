#pragma once
// Attribute page; its controls come with the attribute toolbars.

#include <QString>
#include <QWidget>

class AttrsToolbarHandler;

class TangnormAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  TangnormAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags = Qt::WindowFlags());

private:
  AttrsToolbarHandler *hub_; // borrows: the main window's attribute hub

public slots:
  // Shows the unit of the tangent length: "in" for a non-zero index, "cm" for 0.
  void onUnit(int unit);

public:
  QString unitText() const { return unitText_; }

private:
  QString unitText_ = QStringLiteral("cm");
};
