#pragma once
// A push button that records a key sequence of up to four combinations while
// it is checked, swallowing what would trigger shortcuts meanwhile.

#include <QKeySequence>
#include <QPushButton>
#include <QString>

class ShortcutButton : public QPushButton {
  Q_OBJECT
public:
  explicit ShortcutButton(QWidget *parent = nullptr);
  ~ShortcutButton() override;

  QSize sizeHint() const override;
  bool eventFilter(QObject *watched, QEvent *event) override;

signals:
  void keySequenceChanged(QKeySequence sequence);

private slots:
  void handleToggleChange(bool checked);

private:
  void updateText();

  QString stopText;
  QString recordText;
  mutable int cachedWidth = -1;
  int keys[4] = {0, 0, 0, 0};
  int keyCount = 0;
};
