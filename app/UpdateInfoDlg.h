#pragma once
// Describes a newer release: its version, date and changes, and where to get it.

#include "app/UpdateChecker.h"

#include <QDialog>
#include <memory>

namespace Ui {
class UpdateInfoDlg;
}

class UpdateInfoDlg : public QDialog {
  Q_OBJECT
public:
  explicit UpdateInfoDlg(QWidget *parent);
  ~UpdateInfoDlg() override;

  void setContent(UpdateInfo info);
  static void addParagraph(QString &html, QString text);

private:
  std::unique_ptr<Ui::UpdateInfoDlg> ui; // owns
};
