#pragma once
// The file-name questions of the document commands. Each asks through its
// stand-in in app/globals.h when one is set, else through QFileDialog; an
// empty result means the user cancelled.

#include <QString>

class QWidget;

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter);
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter = QString());
