#pragma once
// An option object that records what the export dialog asks of it: put in
// a row of a dialog, it shows the general part behind "-L probe" and
// "exports" by copying the FIG file it is given to the export file, so a test
// sees which file was exported, in which current folder, and when.

#include "export/ExportOptions.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QWidget>

class ExportProbe : public ExportOptions {
public:
  struct Call {
    QString figFile;
    QString exportFile;
    QString currentDir;
  };

  // fixedExtension empty: the stored one, as Custom has it.
  ExportProbe(Ui_ExportDlgForm *form, const QString &fixedExtension)
      : ExportOptions(form), fixed(fixedExtension) {}

  void setWidgetState() override {
    ExportOptions::setWidgetState();
    ++widgetStates;
    for (QWidget *w : disabled)
      w->setEnabled(false);
  }
  Fig2devParameters getFig2devParameters() override {
    ++parameterBuilds;
    Fig2devParameters p;
    if (!figContext)
      return p;
    p.append(ExportOptions::getFig2devParameters());
    p.setLanguage(QStringLiteral("probe"));
    return p;
  }
  QString getExtension() override { return fixed.isEmpty() ? extension : fixed; }
  bool doExport(const QString &figFile, const QString &exportFile) override {
    calls.append({figFile, exportFile, QDir::currentPath()});
    QFile::remove(exportFile);
    return succeed && QFile::copy(figFile, exportFile);
  }

  QString storedBaseName() const { return baseName; }
  QString storedExtension() const { return extension; }

  QString fixed;
  QList<QWidget *> disabled; // general widgets this format rejects
  bool succeed = true;
  int widgetStates = 0;
  int parameterBuilds = 0;
  QList<Call> calls;
};
