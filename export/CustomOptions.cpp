#include "export/CustomOptions.h"

#include "export/exportRun.h"
#include "fig/externalPrograms.h"
#include "ui_ExportDlg.h"

#include <QFileInfo>
#include <QSettings>

const char *const CUSTOM_PARAMETERS_KEY = "fig2dev parameters";

CustomOptions::CustomOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void CustomOptions::initializeValues(CFigContext *doc) {
  {
    QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
    form->customParameters->setText(
        store.value(QLatin1String(CUSTOM_PARAMETERS_KEY), QString()).toString());
  }
  ExportOptions::initializeValues(doc);
}

Fig2devParameters CustomOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  const QString typed = form->customParameters->text();
  {
    QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
    store.setValue(QLatin1String(CUSTOM_PARAMETERS_KEY), typed);
  }
  p.addTyped(typed);
  return p;
}

bool CustomOptions::doExport(const QString &figFile, const QString &exportFile) {
  const Fig2devParameters parameters = getFig2devParameters();
  QString language = parameters.language();
  if (language.isEmpty())
    language = QFileInfo(exportFile).suffix();
  ExportRun run;
  if (!run.ready())
    return false;
  const QString input = run.fig2devInput(QFileInfo(figFile).absoluteFilePath(), language);
  if (input.isEmpty())
    return false;
  // The result keeps the chosen file's name: some drivers write it into the
  // output (a LaTeX part naming its graphics part).
  const QString result = run.path(QFileInfo(exportFile).fileName());
  if (!run.runFig2dev(parameters.arguments() + QStringList{fileArgument(input), result}))
    return false;
  return run.deliver(result, exportFile);
}
