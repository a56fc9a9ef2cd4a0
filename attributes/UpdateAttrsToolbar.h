#pragma once
// The page of the Update tool: which attributes a click copies onto an
// object. It keeps the Update mask (updatelist) and nothing else; it has no
// hub, no comment indicator and no colour button.

#include "ui_UpdateAttrsForm.h"

#include <QWidget>

class QCheckBox;

class UpdateAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit UpdateAttrsToolbar(Qt::WindowFlags flags = Qt::WindowFlags());
  ~UpdateAttrsToolbar() override;

public slots:
  // Rewrites every entry of the mask from the boxes.
  void flagChanged();
  void onAll(bool checked = false);
  void onNone(bool checked = false);
  // A checked box becomes unchecked, any other checked.
  void onToggle(bool checked = false);

private:
  // The 19 boxes in form order.
  QList<QCheckBox *> boxes() const;

  Ui_UpdateAttrsForm ui;
};
