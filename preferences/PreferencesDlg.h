#pragma once
// Preferences dialog; its pages come with the preferences.

#include <QDialog>

class PreferencesDlg : public QDialog {
  Q_OBJECT
public:
  explicit PreferencesDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  // Reloads the widgets from the preference records.
  void fillValues();
  // Refills the shortcut tree from the key command groups.
  void fillKeyBindings();
  int fillValuesCount() const { return fillValuesCount_; }

private:
  int fillValuesCount_ = 0;
};
