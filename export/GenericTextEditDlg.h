#pragma once
// A modal dialog with one plain-text editor and OK and Cancel; the TeX
// envelope of the LaTeX routes is edited in it.

#include <QDialog>
#include <QString>

#include <memory>

class Ui_GenericTextEditDlg;

class GenericTextEditDlg : public QDialog {
  Q_OBJECT
public:
  explicit GenericTextEditDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
  ~GenericTextEditDlg() override;

  void setText(const QString &text);
  QString getText() const;

public slots:
  void accept() override;

private:
  std::unique_ptr<Ui_GenericTextEditDlg> ui; // owns
};
