/*
 * Turns one page of widgets into one or two fig2dev runs that split a figure into graphics and
 * LaTeX text. The mode box steers everything: which widgets are enabled, which parameters are
 * built, which suffix is offered and which parts doExport runs. Each part is written into the
 * private folder of an ExportRun and only then delivered to its target. The overlay field links
 * the two parts, since the text part passes it to fig2dev as the graphics file's name.
 */
#include "export/TexPartsOptions.h"

#include "export/exportOptionValues.h"
#include "export/exportRun.h"
#include "fig/externalPrograms.h"
#include "model/settings.h"
#include "ui_ExportDlg.h"

TexPartsOptions::TexPartsOptions(Ui_ExportDlgForm *form, const TexPartsWidgets &widgets,
                                 const TexPartsNames &names, const QString &initialExtension)
    : ExportOptions(form), w(widgets), names(names) {
  extension = initialExtension;
  connect(w.useDefaultOverlay, &QCheckBox::clicked, this,
          &TexPartsOptions::useDefaultOverlayClicked);
  connect(w.mode, &QComboBox::currentIndexChanged, this, &TexPartsOptions::setWidgetState);
}

void TexPartsOptions::initializeValues(CFigContext *doc) {
  ExportOptions::initializeValues(doc);
}

// Connected to clicked, so it follows the user's clicks but not a setChecked call; setWidgetState
// works the same state out again from the box.
void TexPartsOptions::useDefaultOverlayClicked(bool checked) {
  w.overlay->setEnabled(!checked);
}

void TexPartsOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // With no mode selected the index is -1, and the states the base has just set are kept.
  const int mode = w.mode->currentIndex();
  if (mode < TEX_PARTS_BOTH || mode > TEX_PARTS_TEXT)
    return;
  const bool graphics = mode != TEX_PARTS_TEXT;
  const bool text = mode != TEX_PARTS_GRAPHICS;
  // The text languages reject a background colour.
  form->cbBackground->setEnabled(graphics);
  w.title->setEnabled(graphics);
  if (w.anonymous)
    w.anonymous->setEnabled(graphics);
  w.noFontspec->setEnabled(text);
  w.encoding->setEnabled(text);
  w.useDefaultOverlay->setEnabled(text);
  // The name can be edited only if a text part is made and the default name is not in use.
  w.overlay->setEnabled(text && !w.useDefaultOverlay->isChecked());
}

// Here "-F" comes from the 72 dpi font preference; in the text part the same letter comes from the
// page's noFontspec box.
Fig2devParameters TexPartsOptions::graphicsPart() {
  Fig2devParameters p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(names.graphicsLanguage);
  if (gridPreferences.fontBase72dpi)
    p.add(QStringLiteral("-F"));
  if (w.title->isEnabled() && !w.title->text().isEmpty())
    p.add(QStringLiteral("-n"), w.title->text());
  if (w.anonymous && w.anonymous->isEnabled() && w.anonymous->isChecked())
    p.add(QStringLiteral("-a"));
  return p;
}

Fig2devParameters TexPartsOptions::textPartOptions(const QString &overlay) {
  // The text languages reject " -g", whatever the background box holds.
  const bool background = bgColourAllowed;
  // Cleared for this one base call and then put back, because a graphics part built later must
  // still be able to carry its background colour.
  bgColourAllowed = false;
  Fig2devParameters p = ExportOptions::getFig2devParameters();
  bgColourAllowed = background;
  // "None" is "-E 0", no translation: without "-E" fig2dev would take the
  // texts for ISO 8859-1.
  if (w.encoding->isEnabled())
    addTextEncoding(p, w.encoding);
  if (w.noFontspec->isEnabled() && w.noFontspec->isChecked())
    p.add(QStringLiteral("-F"));
  // With neither an argument nor a text in the field, "-p" is left out altogether.
  const QString name = overlay.isEmpty() ? w.overlay->text() : overlay;
  if (!name.isEmpty())
    p.add(QStringLiteral("-p"), name);
  return p;
}

Fig2devParameters TexPartsOptions::getFig2devParameters(bool graphics, const QString &overlay) {
  if (graphics)
    return graphicsPart();
  Fig2devParameters p = textPartOptions(overlay);
  p.setLanguage(names.textLanguage);
  return p;
}

// For PsTeX in mode 0 the list holds the graphics part's options, then "-L pstex_t", then the text
// part's options. The second language is added as an ordinary option so that the graphics language
// stays in the list too.
Fig2devParameters TexPartsOptions::getFig2devParameters() {
  switch (w.mode->currentIndex()) {
  case TEX_PARTS_BOTH: {
    Fig2devParameters p = graphicsPart();
    p.add(QStringLiteral("-L"), names.textLanguage);
    p.append(textPartOptions(QString()));
    return p;
  }
  case TEX_PARTS_GRAPHICS:
    return graphicsPart();
  default:
    return getFig2devParameters(false, QString());
  }
}

// Modes 0 and 1 offer the graphics suffix rather than the fig2dev language: for PsTeX "ps", not
// "pstex". Mode 2 gives "pstex_t".
QString TexPartsOptions::getExtension() {
  return w.mode->currentIndex() == TEX_PARTS_TEXT ? names.textLanguage : names.graphicsSuffix;
}

void TexPartsOptions::setBaseName(const QString &name) {
  ExportOptions::setBaseName(name);
  // A name the user typed survives a change of the base name unless the default box is ticked.
  // With name "fig" and extension "eps" the field becomes "fig.eps".
  if (w.useDefaultOverlay->isChecked() || w.overlay->text().isEmpty())
    w.overlay->setText(name + QLatin1Char('.') + extension);
}

bool TexPartsOptions::doExport(const QString &figFile, const QString &exportFile) {
  switch (w.mode->currentIndex()) {
  case TEX_PARTS_BOTH:
    return exportBoth(figFile, exportFile);
  case TEX_PARTS_GRAPHICS:
    return exportOnePart(true, figFile, exportFile);
  default:
    return exportOnePart(false, figFile, exportFile);
  }
}

bool TexPartsOptions::exportOnePart(bool graphics, const QString &figFile,
                                    const QString &exportFile) {
  // Owns the private folder, which goes away when this function returns, so the result must be
  // delivered before that.
  ExportRun run;
  if (!run.ready())
    return false;
  const Fig2devParameters p = getFig2devParameters(graphics, QString());
  // The options go along because the encoding of fig2dev's input is chosen from the language and
  // the options together. An empty result means the failure has already been reported.
  const QString input = run.fig2devInput(figFile, p.language(), p.arguments());
  if (input.isEmpty())
    return false;
  // A bare name such as "part.pstex" is enough for fig2dev, which works in the private folder;
  // deliver needs the full path.
  const QString result = QStringLiteral("part.") + p.language();
  if (!run.runFig2dev(p.arguments() + QStringList{fileArgument(input), result}))
    return false;
  return run.deliver(run.path(result), exportFile);
}

bool TexPartsOptions::exportBoth(const QString &figFile, const QString &exportFile) {
  // The text part goes beside the export file under the same name with the
  // text language as suffix; an export file of that very name would be
  // overwritten by it.
  const QString textFile = getPathWithoutSuffix(exportFile) + QLatin1Char('.') + names.textLanguage;
  ExportRun run;
  if (textFile == exportFile) {
    run.fail(QStringLiteral("%1 would receive both parts. \"Export both parts\" writes the "
                            "text part beside the graphics part with the suffix .%2: choose "
                            "a name ending in .%3 for the graphics part.")
                 .arg(exportFile, names.textLanguage, names.graphicsSuffix));
    return false;
  }
  if (!run.ready())
    return false;

  // Both parts share one run, and neither is delivered until both have been made, so a failing
  // text part leaves the user's existing files untouched.
  const Fig2devParameters graphics = getFig2devParameters(true, QString());
  const QString graphicsInput = run.fig2devInput(figFile, names.graphicsLanguage);
  if (graphicsInput.isEmpty())
    return false;
  const QString graphicsResult = QStringLiteral("graphics.") + names.graphicsLanguage;
  if (!run.runFig2dev(graphics.arguments() +
                      QStringList{fileArgument(graphicsInput), graphicsResult}))
    return false;

  // The text part names the graphics file as a document beside both files
  // includes it: by its bare name, unless the user gave another.
  if (w.useDefaultOverlay->isChecked())
    w.overlay->setText(getFileName(exportFile));
  // Built only now, since the text options read the overlay field set just above: exporting to
  // "/home/fig.ps" with the default name gives "-p fig.ps".
  const Fig2devParameters text = getFig2devParameters(false, QString());
  const QString textInput = run.fig2devInput(figFile, names.textLanguage, text.arguments());
  if (textInput.isEmpty())
    return false;
  const QString textResult = QStringLiteral("text.") + names.textLanguage;
  if (!run.runFig2dev(text.arguments() + QStringList{fileArgument(textInput), textResult}))
    return false;

  // The text part is delivered only if the graphics part it refers to has arrived.
  return run.deliver(run.path(graphicsResult), exportFile) &&
         run.deliver(run.path(textResult), textFile);
}
