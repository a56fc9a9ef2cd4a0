#pragma once
// The one line of a text object: typed for a new text, or edited for an
// existing one. The caller decides what an accepted line does.

#include <QDialog>
#include <QString>
#include <memory>

class Ui_TextEnterDlgForm;

class TextEnterDlg : public QDialog {
  Q_OBJECT
public:
  explicit TextEnterDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TextEnterDlg() override;

  // Fills the line before the dialog runs.
  void setText(const QString &text);
  QString getText() const;

private:
  std::unique_ptr<Ui_TextEnterDlgForm> ui; // owns
};
