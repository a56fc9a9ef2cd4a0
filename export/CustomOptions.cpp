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
    storedText = store.value(QLatin1String(CUSTOM_PARAMETERS_KEY), QString()).toString();
    form->customParameters->setText(storedText);
  }
  ExportOptions::initializeValues(doc);
}

Fig2devParameters CustomOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  const QString typed = form->customParameters->text();
  if (typed != storedText) {
    QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
    store.setValue(QLatin1String(CUSTOM_PARAMETERS_KEY), typed);
    storedText = typed;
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
  // The typed text may hold a driver's "-E", which decides the encoding of
  // the copy of a TeX text driver.
  const QString input =
      run.fig2devInput(QFileInfo(figFile).absoluteFilePath(), language, parameters.arguments());
  if (input.isEmpty())
    return false;
  // The result keeps the chosen file's name, which some drivers write into
  // their output (a LaTeX part naming its graphics part), unless that is
  // the name of the input copy beside it.
  QString resultName = QFileInfo(exportFile).fileName();
  if (resultName == QFileInfo(input).fileName())
    resultName.prepend(QStringLiteral("export-"));
  const QString result = run.path(resultName);
  if (!run.runFig2dev(parameters.arguments() + QStringList{fileArgument(input), result}))
    return false;
  return run.deliver(result, exportFile);
}
