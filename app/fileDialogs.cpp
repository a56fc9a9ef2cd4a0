#include "app/fileDialogs.h"

#include "app/globals.h"

#include <QFileDialog>

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter) {
  if (openFileNameQuestion)
    return openFileNameQuestion(parent, caption, dir, filter);
  return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter) {
  if (saveFileNameQuestion)
    return saveFileNameQuestion(parent, caption, dir, filter);
  return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}
