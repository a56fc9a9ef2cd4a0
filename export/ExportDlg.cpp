/*
 * Runs the export dialog around one option object per format row, all working on the same form. A
 * change of row or of a parameter widget goes to the current row's object, which rebuilds the
 * parameter line. An export settles saving, the file name and the current folder in that order,
 * and only then hands over to that object. The document has to be bound and its path set
 * beforehand. One bounds cache, lent out for the length of a call, keeps the objects from
 * measuring the drawing again.
 */
#include "export/ExportDlg.h"

#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/u_msg.h"
#include "modes/mode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>

namespace {

// Widgets whose changes are no fig2dev parameters, or which their option
// object handles itself.
const QSet<QString> &unconnectedWidgets() {
  // Matched against each widget's objectName, so renaming a widget in the form means renaming it
  // here too.
  static const QSet<QString> names = {
      QStringLiteral("btFitToPage"),
      QStringLiteral("tabBitmapRendering"),
      QStringLiteral("bitmapOpenTexEnvelope"),
      QStringLiteral("cbGsDpi"),
      QStringLiteral("pdfUseLatex"),
      QStringLiteral("pdfOpenInViewer"),
      QStringLiteral("pdfOpenTexEnvelope"),
      QStringLiteral("psUseLatex"),
      QStringLiteral("psOpenInViewer"),
      QStringLiteral("psOpenTexEnvelope"),
      QStringLiteral("epsUseLatex"),
      QStringLiteral("epsOpenInViewer"),
      QStringLiteral("epsOpenTexEnvelope"),
      QStringLiteral("useDefaultPdftexOverlayFile"),
      QStringLiteral("useDefaultPstexOverlayFile"),
      QStringLiteral("pdfAnonymous_2"),
  };
  return names;
}

const QString NOT_EXPORTED_TITLE = QStringLiteral("Not exported");

// Makes dir current for the life of the object, then the one before again.
class CurrentDirectory {
public:
  // Only remembers the folder; the holder changes it afterwards, and the destructor undoes that on
  // every way out of the scope.
  CurrentDirectory() : previous_(QDir::currentPath()) {}
  ~CurrentDirectory() { QDir::setCurrent(previous_); }
  CurrentDirectory(const CurrentDirectory &) = delete;
  CurrentDirectory &operator=(const CurrentDirectory &) = delete;

private:
  QString previous_;
};

} // namespace

ExportDlg::ExportDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  ui.setupUi(this);
  connect(ui.exportFormatList, &QListWidget::currentRowChanged, this, &ExportDlg::pageChanged);
  connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &ExportDlg::accept);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &ExportDlg::reject);
  // A signal raised while the option objects are being created does no harm: paramChanged returns
  // as long as the current row has no object.
  connectParameterWidgets();
  for (int row = 0; row < EXPORT_FORMAT_ROWS; ++row)
    ui.exportFormatList->insertItem(row, exportRowText(row));
  for (int row = 0; row < EXPORT_FORMAT_ROWS; ++row)
    formatOptions[row] = createExportOptions(row, &ui);
  for (int row = 0; row < EXPORT_FORMAT_ROWS; ++row)
    formatTitles[row] = exportRowTitle(row);
  ui.exportFormatList->setCurrentRow(defaultRow);
  // Called directly as well, because the list sends no signal when the row was already current.
  pageChanged(defaultRow);
}

// The option objects have no Qt parent, so they are deleted here, while the form's widgets they
// point to still exist.
ExportDlg::~ExportDlg() {
  for (ExportOptions *options : formatOptions)
    delete options;
}

void ExportDlg::connectParameterWidgets() {
  const QSet<QString> &skipped = unconnectedWidgets();
  for (QWidget *container :
       {static_cast<QWidget *>(ui.groupBoxGeneral), static_cast<QWidget *>(ui.groupBoxGrid),
        static_cast<QWidget *>(ui.stackedWidget)}) {
    for (QWidget *w : container->findChildren<QWidget *>()) {
      if (skipped.contains(w->objectName()))
        continue;
      // The editors inside spin boxes and editable combo boxes are parts of
      // those, which report their own changes.
      QObject *owner = w->parent();
      // Otherwise typing into a spin box would refresh the line twice, once for its text and once
      // for its value.
      if (qobject_cast<QAbstractSpinBox *>(owner) || qobject_cast<QComboBox *>(owner))
        continue;
      // Line edits report textEdited, which program changes do not raise. The other signals also
      // fire when an option object loads values, so paramChanged must cope with being called in
      // the middle of that.
      if (auto *check = qobject_cast<QCheckBox *>(w))
        connect(check, &QCheckBox::stateChanged, this, &ExportDlg::paramChanged);
      else if (auto *combo = qobject_cast<QComboBox *>(w))
        connect(combo, &QComboBox::currentIndexChanged, this, &ExportDlg::paramChanged);
      else if (auto *real = qobject_cast<QDoubleSpinBox *>(w))
        connect(real, &QDoubleSpinBox::valueChanged, this, &ExportDlg::paramChanged);
      else if (auto *whole = qobject_cast<QSpinBox *>(w))
        connect(whole, &QSpinBox::valueChanged, this, &ExportDlg::paramChanged);
      else if (auto *edit = qobject_cast<QLineEdit *>(w))
        connect(edit, &QLineEdit::textEdited, this, &ExportDlg::paramChanged);
      else if (auto *radio = qobject_cast<QRadioButton *>(w))
        connect(radio, &QRadioButton::toggled, this, &ExportDlg::paramChanged);
    }
  }
}

ExportOptions *ExportDlg::options(int row) const {
  // The range check also covers -1, the row a list reports when nothing is selected.
  return row >= 0 && row < EXPORT_FORMAT_ROWS ? formatOptions[row] : nullptr;
}

// For a row outside the table nothing is taken over and the caller keeps the object. The new
// object is not bound here; the next setFigContext or pageChanged does that.
void ExportDlg::replaceOptions(int row, ExportOptions *options) {
  if (row < 0 || row >= EXPORT_FORMAT_ROWS)
    return;
  delete formatOptions[row];
  formatOptions[row] = options;
}

void ExportDlg::setFigContext(CFigContext *doc) {
  // Must come before the values are loaded: loading sets the magnification box, and its signal
  // makes paramChanged compare the box with figContext. With the old document still here, that one
  // would receive the new magnification and be marked modified.
  figContext = doc;
  // A new binding: the drawing may have changed since the last one.
  figureBounds = FigureBoundsCache();
  // The option objects use the cache only if it names their own document. The first one to need
  // the bounds measures them, the rest copy the result.
  figureBounds.doc = doc;
  ExportOptions::SharedBounds shared(&figureBounds);
  for (ExportOptions *options : formatOptions)
    if (options)
      options->initializeValues(doc);
  paramChanged();
}

// Cuts at the last dot, if that lies behind the last slash: "/d/x.v2.fig" gives "x.v2", while
// "/a.b/fig" gives "fig" because its only dot belongs to the folder.
QString ExportDlg::baseNameOfPath(const QString &path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  if (slash < 0)
    return dot < 0 ? path : path.left(dot);
  if (dot > slash)
    return path.mid(slash + 1, dot - slash - 1);
  return path.mid(slash + 1);
}

void ExportDlg::setPathAndName(const QString &path) {
  docPath = path;
  // Once an export has set baseName, it is kept for later paths too.
  const QString name = baseName.isEmpty() ? baseNameOfPath(path) : baseName;
  // The file fig2dev will read is the saved one: its header's magnification
  // is what fig2dev takes without "-m".
  const double fileMagnification =
      window.untitled && window.untitled() ? 100.0 : figFileMagnification(path);
  for (ExportOptions *options : formatOptions) {
    if (!options)
      continue;
    options->setBaseName(name);
    options->setFileMagnification(fileMagnification);
  }
  paramChanged();
}

void ExportDlg::pageChanged(int index) {
  ExportOptions *options = this->options(index);
  if (!options)
    return;
  ui.stackedWidget->setCurrentIndex(index);
  // Loading the values makes the object forget its bounds, so without the cache each page change
  // would measure the drawing again.
  ExportOptions::SharedBounds shared(&figureBounds);
  options->initializeValues(figContext);
  // Has to precede the parameter line: disabled widgets contribute no option, and until this call
  // the states are those of the page shown before.
  options->setWidgetState();
  ui.fig2devParameters->setText(options->getFig2devParameters().text());
  ui.groupBoxSpecific->setTitle(formatTitles[index]);
}

void ExportDlg::paramChanged() {
  ExportOptions *options = this->options(ui.exportFormatList->currentRow());
  if (!options)
    return;
  if (figContext) {
    // The box shows whole percent: a document's 62.5 stays while the box
    // shows 62, and only a change in the box is a change of the document.
    const int box = ui.magnification->value();
    if (box != magnificationBoxValue(figContext->magnification)) {
      figContext->magnification = static_cast<float>(box);
      figContext->setModifiedflag();
    }
  }
  ExportOptions::SharedBounds shared(&figureBounds);
  ui.fig2devParameters->setText(options->getFig2devParameters().text());
}

// Needs window.save to be set, which doExport checks first.
bool ExportDlg::saveForExport() {
  if (window.save())
    return true;
  hooks::messageBox(
      hooks::MessageKind::Warning, NOT_EXPORTED_TITLE,
      tr("'%1' was not saved, so it was not exported.")
          .arg(window.userFriendlyCurrentFile ? window.userFriendlyCurrentFile() : QString()),
      hooks::Ok, hooks::Ok);
  return false;
}

void ExportDlg::doExport(bool again) {
  // Calling an empty std::function would throw.
  if (!window.save)
    return;
  // Saving makes the document's folder current; the run leaves the current
  // folder as it found it.
  CurrentDirectory restoreCurrentDirectory;
  const QString friendlyName =
      window.userFriendlyCurrentFile ? window.userFriendlyCurrentFile() : QString();
  // Records whether the document may have got a new path on the way.
  bool saved = false;
  if (figContext && figContext->modified) {
    if (!again) {
      const int answer = hooks::messageBox(
          hooks::MessageKind::Warning, tr("Save changes?"),
          tr("'%1' has been modified.\nDo you want to save your changes to include them in the "
             "exported file?")
              .arg(friendlyName),
          hooks::Yes | hooks::No | hooks::Cancel, hooks::Yes);
      if (answer == hooks::Yes) {
        if (!saveForExport())
          return;
        saved = true;
      } else if (answer != hooks::No) {
        // Cancel, or closing the question, ends the run. No goes on with the file as it is on
        // disk, without the changes.
        return;
      }
    } else {
      // A repeated export saves without asking.
      if (!saveForExport())
        return;
      saved = true;
    }
  }
  // A figure never saved has no file to export; a file of its made-up name
  // would be another figure.
  if (window.untitled && window.untitled()) {
    // Asked after the save, since that may just have given the figure its file.
    hooks::messageBox(hooks::MessageKind::Warning, NOT_EXPORTED_TITLE,
                      tr("'%1' has never been saved. Save it to export it.").arg(friendlyName),
                      hooks::Ok, hooks::Ok);
    return;
  }
  // A figure saved just now under a new name is exported from that file.
  if (saved && window.currentFilePath)
    docPath = QDir::toNativeSeparators(window.currentFilePath());

  ExportOptions *options = this->options(ui.exportFormatList->currentRow());
  if (!options)
    return;

  if (!again) {
    const QString ext = options->getExtension();
    QString name = baseName;
    if (name.isEmpty()) {
      // Without a remembered name the document's is cut at its first dot: "/d/a.b.fig" exported as
      // eps suggests "/d/a.eps".
      name = QFileInfo(docPath).fileName();
      const int dot = name.indexOf(QLatin1Char('.'));
      if (dot >= 0)
        name.truncate(dot);
    }
    const int slash = docPath.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash >= 0 ? docPath.left(slash) : QDir::currentPath();
    const QString suggested = dir + QLatin1Char('/') + name + QLatin1Char('.') + ext;
    exportFile =
        hooks::askSaveFileName(this, tr("Export to"), suggested, QStringLiteral("*.") + ext);
    // The current folder changes below: the chosen name must not depend on it.
    if (!exportFile.isEmpty())
      exportFile = QFileInfo(exportFile).absoluteFilePath();
  }
  // Empty after a cancelled file dialog, or when a repeat has no remembered file.
  if (exportFile.isEmpty())
    return;

  // The name and extension of the chosen file are offered next time; only a
  // dot in the file's own name counts, not one in a folder's.
  const QString chosen = QDir::toNativeSeparators(exportFile);
  const int slash = chosen.lastIndexOf(QLatin1Char('/'));
  const int dot = chosen.lastIndexOf(QLatin1Char('.'));
  // "/out/plot.v2.eps" gives the name "plot.v2" and the extension "eps". For "/a.b/plot" the dot
  // comes before the slash, and without a dot it is -1, so both old values stay.
  if (dot > slash) {
    baseName = chosen.mid(slash + 1, dot - slash - 1);
    options->setExtension(chosen.mid(dot + 1));
  }

  // Read again because a save may have changed the header since setPathAndName, and the choice
  // whether to pass "-m" depends on it.
  options->setFileMagnification(figFileMagnification(docPath));
  // Worked out before the folder changes, as a relative path is resolved against the current one.
  const QString documentFolder =
      QFileInfo(window.currentFilePath ? window.currentFilePath() : docPath).absolutePath();
  hide();
  bool exported = false;
  {
    // This inner guard returns the folder as soon as the run is over; the outer one undoes what
    // saving changed.
    CurrentDirectory restore;
    QDir::setCurrent(documentFolder);
    ExportOptions::SharedBounds shared(&figureBounds);
    exported = options->doExport(docPath, exportFile);
  }
  // Set even if the export failed: it records that a run got this far, not that it succeeded.
  exportedOnce = true;
  if (exported)
    put_timed_msg(tr("File exported"));
}

void ExportDlg::accept() {
  doExport(false);
  QDialog::accept();
}

void ExportDlg::reject() {
  // Going back to the row also runs pageChanged if the row differs, so the page and parameter line
  // match it again.
  ui.exportFormatList->setCurrentRow(rowAtShow);
  QDialog::reject();
}

void ExportDlg::showEvent(QShowEvent *event) {
  ctrl_down = false;
  // Taken before the user can pick another row, for reject to return to.
  rowAtShow = ui.exportFormatList->currentRow();
  QDialog::showEvent(event);
}
