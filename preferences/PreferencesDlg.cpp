/*
 * Edits the program-wide preference records and key bindings. fillValues copies the records into
 * the fields and saveValues writes them back on OK, while a key edit goes at once into its command
 * as a pending sequence that onOk activates and onCancel drops. typingStart remembers the binding
 * from before the first typed character, so that unusable text can be undone; choosing a row,
 * capturing a key or resetting starts it afresh. Conflicting keys are coloured and reported but do
 * not stop saving. Changed LaTeX settings discard the rendered images of the open documents.
 */
#include "preferences/PreferencesDlg.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "modes/documentView.h"
#include "modes/editorWindow.h"
#include "modes/keyCommand.h"

#include <QFileDialog>
#include <QFont>
#include <QTreeWidgetItem>

namespace {

// Qt keeps item types below QTreeWidgetItem::UserType, 1000, for itself, so the row types start
// above it.
constexpr int GROUP_ROW = 1001;
constexpr int COMMAND_ROW = 1002;

// Returns null for no row and for a group row, so callers can pass the tree's current item without
// checking it first.
KeyCommand *commandOf(QTreeWidgetItem *row) {
  if (!row || row->type() != COMMAND_ROW)
    return nullptr;
  return row->data(0, Qt::UserRole).value<KeyCommand *>();
}

// Native text depends on the platform. shortcutEdited parses with the same format, so what is
// shown can be read back.
QString nativeText(const QKeySequence &sequence) {
  return sequence.toString(QKeySequence::NativeText);
}

} // namespace

bool keySequenceIsReserved(const QKeySequence &sequence) {
  // The two sequences are parsed once, on the first call. A match means equality of the whole
  // sequence.
  static const QKeySequence closeWindow =
      QKeySequence::fromString(QStringLiteral("Ctrl+F4"), QKeySequence::NativeText);
  static const QKeySequence closeProgram =
      QKeySequence::fromString(QStringLiteral("Alt+F4"), QKeySequence::NativeText);
  return sequence == closeWindow || sequence == closeProgram;
}

// The key tree is not filled here; fillKeyBindings has to be called for that.
PreferencesDlg::PreferencesDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), mainFrame(dynamic_cast<EditorWindow *>(parent)) {
  ui.setupUi(this);
  ui.pathLabel->setText(
      tr("The following line will be added to your PATH variable. Add any entries separated by "
         "colon that are necessary for finding external tools such as latex or ghostscript. "
         "Requires restart."));
  ui.cbWidgetStyle->addItem(QStringLiteral("Fusion"), 0);
  // The item data is the mode that saveValues stores. fillValues selects by row, so the order
  // dimmed, grayed, hidden, normal has to agree with its switch.
  ui.cbCompoundEditinViewMode->addItem(tr("dimmed"), 10);
  ui.cbCompoundEditinViewMode->addItem(tr("grayed"), 11);
  ui.cbCompoundEditinViewMode->addItem(tr("hidden"), 12);
  ui.cbCompoundEditinViewMode->addItem(tr("normal"), 3);
  // Runs before the connections are made, so no handler reacts to it. This is why fillValues sets
  // the enabled states that depend on check boxes itself.
  fillValues();

  connect(ui.btOpenPdfFileDlg, &QPushButton::clicked, this, &PreferencesDlg::getPdfViewerPath);
  connect(ui.btOpenPsFileDlg, &QPushButton::clicked, this, &PreferencesDlg::getPsViewerPath);
  connect(ui.useDefaultTempDir, &QCheckBox::stateChanged, this,
          &PreferencesDlg::useDefaultTempDirChanged);
  connect(ui.resetAdditionalPath, &QPushButton::clicked, this,
          &PreferencesDlg::resetAdditionalPath);
  connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &PreferencesDlg::onOk);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &PreferencesDlg::onCancel);
  connect(ui.previewEps, &QCheckBox::stateChanged, this,
          &PreferencesDlg::onChangeGenerateEpsPreview);
  connect(ui.flushLatexImages, &QPushButton::clicked, this, &PreferencesDlg::onFlushLatexImages);

  connect(ui.shortcutButton, &ShortcutButton::keySequenceChanged, this,
          &PreferencesDlg::setKeySequence);
  connect(ui.resetShortcut, &QPushButton::clicked, this,
          &PreferencesDlg::resetToDefaultKeySequence);
  connect(ui.keyCommandsTree, &QTreeWidget::currentItemChanged, this,
          &PreferencesDlg::selectShortcutDefition);
  // textEdited reports the user's typing and not setText, so the methods that fill the field do
  // not trigger shortcutEdited.
  connect(ui.shortcutEdit, &QLineEdit::textEdited, this, &PreferencesDlg::shortcutEdited);
  // No command is selected yet; selectShortcutDefition enables the buttons as needed.
  ui.shortcutButton->setEnabled(false);
  ui.resetShortcut->setEnabled(false);
}

PreferencesDlg::~PreferencesDlg() = default;

// --- Records and fields ------------------------------------------------------

void PreferencesDlg::fillValues() {
  ui.previewEps->setChecked(epsViewPreferencesData.generateEpsPreview);
  // Called directly because setChecked sends no signal when the state stays the same, and none is
  // connected on the first run.
  onChangeGenerateEpsPreview(ui.previewEps->checkState());
  // Any file type other than "jpeg" selects row 1, which saveValues stores as "png256".
  ui.cbPreviewFiletype->setCurrentIndex(
      epsViewPreferencesData.epsPreviewFileType == QLatin1String("jpeg") ? 0 : 1);
  ui.previewResolution->setValue(epsViewPreferencesData.epsPreviewResolution);

  ui.additionalPath->setText(environmentPreferencesData.additionalPath);
  // An encoding that the list does not have leaves the list's row alone.
  const int encoding = ui.fileEncoding->findText(environmentPreferencesData.fileEncoding);
  if (encoding >= 0)
    ui.fileEncoding->setCurrentIndex(encoding);

  ui.previewTex->setChecked(texViewPreferencesData.renderSpecialTextUsingTex);
  ui.texCommand->setText(texViewPreferencesData.latexCommand);
  ui.dvipsCommand->setText(texViewPreferencesData.dvipsCommand);
  ui.useDefaultTempDir->setChecked(texViewPreferencesData.useDefaultTempDir);
  ui.tempDir->setEnabled(!texViewPreferencesData.useDefaultTempDir);
  ui.tempDir->setText(texViewPreferencesData.tempDir);
  ui.latexEnvelope->setPlainText(texViewPreferencesData.texDocumentFrame);

  ui.showCommentTips->setChecked(otherPreferencesData.showCommentsAsTooltips);
  ui.commentTipDelay->setValue(otherPreferencesData.commentToolTipDelay);
  ui.cbWidgetStyle->setCurrentIndex(otherPreferencesData.widgetStyle);
  int viewMode = 0;
  // Turns the stored mode into a row: 11 gives row 1, 12 row 2 and 3 row 3, while 10 and unknown
  // values give row 0.
  switch (otherPreferencesData.compoundEditViewMode) {
  case 3:
    viewMode = 3;
    break;
  case 11:
    viewMode = 1;
    break;
  case 12:
    viewMode = 2;
    break;
  default:
    viewMode = 0;
  }
  ui.cbCompoundEditinViewMode->setCurrentIndex(viewMode);
  ui.uiScaleFactor->setValue(otherPreferencesData.uiScaleFactor);
  ui.antialiasing->setChecked(otherPreferencesData.antialiasing);

  ui.pdfViewerPath->setText(externalProgramsPreferences.pdfViewerPath);
  ui.psViewerPath->setText(externalProgramsPreferences.psViewerPath);
  ui.ghostscriptLocation->setText(externalProgramsPreferences.ghostScriptProgram);
  // The Ghostscript location is for display: its controls are disabled and saveValues does not
  // write it back.
  ui.useDefaultGSLocation->setEnabled(false);
  ui.ghostscriptLocation->setEnabled(false);
  ui.btOpenGsPathDlg->setEnabled(false);
}

void PreferencesDlg::saveValues() {
  bool texChanged = false;
  epsViewPreferencesData.generateEpsPreview = ui.previewEps->isChecked();
  epsViewPreferencesData.epsPreviewFileType =
      ui.cbPreviewFiletype->currentIndex() == 0 ? QStringLiteral("jpeg") : QStringLiteral("png256");
  epsViewPreferencesData.epsPreviewResolution = ui.previewResolution->value();

  // Turning the LaTeX rendering on or off alone keeps the images: they are
  // what the same settings make.
  texViewPreferencesData.renderSpecialTextUsingTex = ui.previewTex->isChecked();
  // Writes a record only if the field differs and notes that in texChanged. Several changed fields
  // thus lead to one flush at the end.
  auto takeText = [&texChanged](QString &record, const QString &field) {
    if (record != field) {
      record = field;
      texChanged = true;
    }
  };
  takeText(texViewPreferencesData.latexCommand, ui.texCommand->text());
  takeText(texViewPreferencesData.dvipsCommand, ui.dvipsCommand->text());
  if (texViewPreferencesData.useDefaultTempDir != ui.useDefaultTempDir->isChecked()) {
    texViewPreferencesData.useDefaultTempDir = ui.useDefaultTempDir->isChecked();
    texChanged = true;
  }
  takeText(texViewPreferencesData.tempDir, ui.tempDir->text());
  // The editor gives its lines back ended by a line feed alone; an envelope
  // that differs only in its carriage returns is the same envelope.
  const QString envelope = ui.latexEnvelope->toPlainText();
  // Compares without carriage returns: a stored "a\r\nb" equals the editor's "a\nb", so the record
  // keeps its line ends and the images stay.
  if (QString(texViewPreferencesData.texDocumentFrame)
          .replace(QLatin1String("\r\n"), QLatin1String("\n")) != envelope)
    takeText(texViewPreferencesData.texDocumentFrame, envelope);

  environmentPreferencesData.additionalPath = ui.additionalPath->text();
  environmentPreferencesData.fileEncoding = ui.fileEncoding->currentText();

  otherPreferencesData.showCommentsAsTooltips = ui.showCommentTips->isChecked();
  otherPreferencesData.commentToolTipDelay = ui.commentTipDelay->value();
  otherPreferencesData.widgetStyle = ui.cbWidgetStyle->currentData().toInt();
  // Stores the item data and not the row, so "hidden" in row 2 is saved as 12.
  otherPreferencesData.compoundEditViewMode = ui.cbCompoundEditinViewMode->currentData().toInt();
  otherPreferencesData.uiScaleFactor = ui.uiScaleFactor->value();
  otherPreferencesData.antialiasing = ui.antialiasing->isChecked();

  externalProgramsPreferences.pdfViewerPath = ui.pdfViewerPath->text();
  externalProgramsPreferences.psViewerPath = ui.psViewerPath->text();

  // Comes last, when all the records are written, so that images made afterwards find the new
  // settings.
  if (texChanged)
    flushLatexImages();
}

// Without a main window there are no documents to visit. Views that have no document are skipped.
void PreferencesDlg::flushLatexImages() {
  if (!mainFrame)
    return;
  for (DocumentView *view : mainFrame->documentViews()) {
    CFigContext *ctx = view->viewDocument();
    if (!ctx)
      continue;
    applyFunction(&ctx->drawing.objects, disposeImages);
    // The failure mark is reset along with the images, so that no object keeps one from a run with
    // the old settings.
    applyFunction(&ctx->drawing.objects, setTexCallFailedFlag, false);
  }
}

void PreferencesDlg::onOk() {
  // A null newKeySequence means the command has no pending edit and its binding is left alone.
  for (KeyCommandGroup *group : keyCommandGroups)
    for (KeyCommand *command : group->commands)
      if (command->newKeySequence)
        command->activateNewKeySequence();
  // Brings the colours and the warning up to date after activation. A conflict does not hold back
  // the saving that follows.
  checkForConflicts();
  saveValues();
  if (DocumentView *view = mainFrame ? mainFrame->activeView() : nullptr)
    view->viewRedisplay();
}

void PreferencesDlg::onCancel() {
  // Pending keys are dropped before the tree is rebuilt, because the conflict check in
  // fillKeyBindings looks at effective sequences, which take pending ones into account.
  for (KeyCommandGroup *group : keyCommandGroups)
    for (KeyCommand *command : group->commands)
      if (command->newKeySequence)
        command->resetNewKeySequence();
  fillKeyBindings();
  // The dialog object may be shown again, so the fields go back to the stored records as well.
  fillValues();
}

void PreferencesDlg::onChangeGenerateEpsPreview(int state) {
  const bool enabled = state == Qt::Checked;
  ui.cbPreviewFiletype->setEnabled(enabled);
  ui.previewResolution->setEnabled(enabled);
}

void PreferencesDlg::useDefaultTempDirChanged(int state) {
  // The user's own directory can be edited just while the default one is switched off.
  ui.tempDir->setEnabled(state == Qt::Unchecked);
}

void PreferencesDlg::resetAdditionalPath(bool) {
  // Changes the field alone; the record follows when saveValues runs.
  ui.additionalPath->setText(environmentPreferencesData.additionalPathReset);
}

void PreferencesDlg::onFlushLatexImages(bool) {
  // Runs whether or not a setting changed, and does not save the fields first.
  flushLatexImages();
  hooks::messageBox(hooks::MessageKind::Information, tr("Done"),
                    tr("LaTeX images flushed from memory.\nThey will be created again with "
                       "current settings."),
                    hooks::Ok, hooks::Ok);
}

// A set fileQuestion replaces the file dialog and gets the same caption. An empty answer means
// that no file was chosen.
QString PreferencesDlg::askViewer(const QString &caption) {
  if (fileQuestion)
    return fileQuestion(this, caption);
  return QFileDialog::getOpenFileName(this, caption);
}

// The literal word FILENAME is added in quotes after the chosen path: /usr/bin/viewer becomes
// /usr/bin/viewer "FILENAME". An empty answer leaves the field as it was.
void PreferencesDlg::getPdfViewerPath(bool) {
  const QString file = askViewer(tr("Select PDF viewer"));
  if (!file.isEmpty())
    ui.pdfViewerPath->setText(file + QStringLiteral(" \"FILENAME\""));
}

void PreferencesDlg::getPsViewerPath(bool) {
  const QString file = askViewer(tr("Select PS viewer"));
  if (!file.isEmpty())
    ui.psViewerPath->setText(file + QStringLiteral(" \"FILENAME\""));
}

// --- Keyboard tab ------------------------------------------------------------

void PreferencesDlg::fillKeyBindings() {
  // The rows are built anew, so an undo point from earlier typing no longer applies.
  typingStart = TypingStart();
  QTreeWidget *tree = ui.keyCommandsTree;
  // Deletes the rows that keyItems still points to. The loop below replaces the entries command by
  // command, and no lookup may happen before that.
  tree->clear();
  tree->setHeaderLabels({tr("Command"), tr("Shortcut")});
  for (KeyCommandGroup *group : keyCommandGroups) {
    auto *groupRow = new QTreeWidgetItem(GROUP_ROW);
    groupRow->setText(0, group->title);
    QFont bold = groupRow->font(0);
    bold.setWeight(QFont::Bold);
    groupRow->setFont(0, bold);
    tree->addTopLevelItem(groupRow);
    for (KeyCommand *command : group->commands) {
      auto *row = new QTreeWidgetItem(COMMAND_ROW);
      row->setText(0, command->label);
      if (command->keySequence)
        row->setText(1, nativeText(*command->keySequence));
      // The emphasis marks a binding that differs from the default, so it also shows for keys
      // changed in an earlier session.
      if (*command->keySequence != *command->defaultKeySequence)
        highlightKeySetting(row);
      groupRow->addChild(row);
      row->setData(0, Qt::UserRole, QVariant::fromValue(command));
      keyItems.insert(command->command, row);
    }
  }
  tree->expandAll();
  // Needs all rows in place, as it finds them through keyItems and compares across groups.
  checkForConflicts();
}

// Compares each command with all the others, across groups. Both rows of a clash turn red because
// each command has its turn as a.
void PreferencesDlg::checkForConflicts() {
  bool conflict = false;
  for (KeyCommandGroup *groupA : keyCommandGroups) {
    for (KeyCommand *a : groupA->commands) {
      QTreeWidgetItem *row = keyItems.value(a->command);
      // Every row starts black again, so a conflict that has been solved loses its red.
      if (row)
        row->setForeground(1, QBrush(Qt::black));
      const QKeySequence sequenceA = a->effectiveKeySequence();
      // Commands without a key do not clash with each other.
      if (sequenceA.isEmpty())
        continue;
      for (KeyCommandGroup *groupB : keyCommandGroups) {
        for (KeyCommand *b : groupB->commands) {
          // Only equal sequences count: one that merely begins with another is not reported.
          if (b == a || b->effectiveKeySequence() != sequenceA)
            continue;
          if (row)
            row->setForeground(1, QBrush(Qt::red));
          conflict = true;
        }
      }
    }
  }
  // Overwrites whatever message stood there. Callers with a warning of their own have to set it
  // after this method has run.
  ui.warning->setText(conflict ? tr("There is a potential conflict.") : QString());
}

namespace {

// A key row being edited shows its command in italics and its sequence in
// bold italics.
void setKeyRowEmphasis(QTreeWidgetItem *row, bool emphasised) {
  // font() returns a copy, so each changed font has to be set on the row again.
  QFont name = row->font(0);
  name.setItalic(emphasised);
  row->setFont(0, name);
  QFont sequence = row->font(1);
  sequence.setItalic(emphasised);
  sequence.setWeight(emphasised ? QFont::Bold : QFont::Normal);
  row->setFont(1, sequence);
}

} // namespace

void PreferencesDlg::highlightKeySetting(QTreeWidgetItem *row) {
  if (row)
    setKeyRowEmphasis(row, true);
}

void PreferencesDlg::unhighlightKeySetting(QTreeWidgetItem *row) {
  if (!row)
    return;
  setKeyRowEmphasis(row, false);
  // This also wipes the red of a conflict, so callers run checkForConflicts afterwards.
  row->setForeground(1, QBrush(Qt::black));
}

void PreferencesDlg::selectShortcutDefition(QTreeWidgetItem *current, QTreeWidgetItem *) {
  // Another row means another undo point; the next typed character records it.
  typingStart = TypingStart();
  if (!current) {
    ui.shortcutEdit->clear();
    ui.shortcutButton->setEnabled(false);
    ui.resetShortcut->setEnabled(false);
    return;
  }
  ui.shortcutEdit->setText(current->text(1));
  // Group rows have no command to bind, so keys can be captured for command rows alone.
  ui.shortcutButton->setEnabled(current->type() == COMMAND_ROW);
  if (KeyCommand *command = commandOf(current))
    ui.resetShortcut->setEnabled(command->effectiveKeySequence() != *command->defaultKeySequence);
}

void PreferencesDlg::setKeySequence(const QKeySequence &sequence) {
  typingStart = TypingStart();
  ui.shortcutEdit->setText(nativeText(sequence));
  // A reserved sequence stays visible in the field but does not reach the command, which keeps its
  // binding.
  if (keySequenceIsReserved(sequence)) {
    ui.warning->setText(tr("Key is reserved."));
    return;
  }
  setKeySequenceEdit(sequence);
}

void PreferencesDlg::shortcutEdited(const QString &text) {
  // Each typed character comes here: the binding before the first one is
  // what an unusable text goes back to.
  KeyCommand *command = commandOf(ui.keyCommandsTree->currentItem());
  // Recorded once per row, at the first typed character. With Ctrl+D pending, typing on until the
  // text reads Alt+F4 brings back Ctrl+D and not a sequence read from half-typed text.
  if (command && typingStart.command != command) {
    typingStart.command = command;
    // Having no pending sequence differs from having an empty one, which means the key was
    // removed, so a flag is kept beside the value.
    typingStart.hadPending = command->newKeySequence != nullptr;
    typingStart.pending = typingStart.hadPending ? *command->newKeySequence : QKeySequence();
  }
  const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::NativeText);
  // Unreadable parts of the text come back as Key_unknown. Empty text gives no keys at all, passes
  // this loop and so clears the shortcut.
  for (int i = 0; i < sequence.count(); ++i) {
    if (sequence[i].key() == Qt::Key_unknown) {
      // The binding is restored before the message is set, because the conflict check inside
      // rewrites the warning.
      restoreTypedBinding();
      ui.warning->setText(tr("Invalid key sequence."));
      return;
    }
  }
  if (keySequenceIsReserved(sequence)) {
    restoreTypedBinding();
    ui.warning->setText(tr("Key is reserved."));
    return;
  }
  setKeySequenceEdit(sequence);
}

// Undoes the command's binding but leaves the typed text in the field, so that the user can go on
// typing. Nothing happens if no undo point was recorded for this row.
void PreferencesDlg::restoreTypedBinding() {
  QTreeWidgetItem *row = ui.keyCommandsTree->currentItem();
  KeyCommand *command = commandOf(row);
  if (!command || command != typingStart.command)
    return;
  if (typingStart.hadPending)
    command->setNewKeySequence(typingStart.pending);
  else
    command->resetNewKeySequence();
  showBinding(row, command);
  checkForConflicts();
}

void PreferencesDlg::showBinding(QTreeWidgetItem *row, KeyCommand *command) {
  const QKeySequence effective = command->effectiveKeySequence();
  row->setText(1, nativeText(effective));
  // The row's emphasis and the reset button follow one test: whether the effective sequence
  // differs from the default.
  const bool changed = effective != *command->defaultKeySequence;
  if (changed)
    highlightKeySetting(row);
  else
    unhighlightKeySetting(row);
  ui.resetShortcut->setEnabled(changed);
}

void PreferencesDlg::setKeySequenceEdit(const QKeySequence &sequence) {
  QTreeWidgetItem *row = ui.keyCommandsTree->currentItem();
  KeyCommand *command = commandOf(row);
  if (!command)
    return;
  row->setText(1, nativeText(sequence));
  // Has to come before the comparison, which reads the pending sequence through its pointer.
  command->setNewKeySequence(sequence);
  // Typing the default key again counts as unchanged: the emphasis goes and there is nothing to
  // reset, though the sequence stays pending.
  if (*command->newKeySequence == *command->defaultKeySequence) {
    unhighlightKeySetting(row);
    ui.resetShortcut->setEnabled(false);
  } else {
    highlightKeySetting(row);
    ui.resetShortcut->setEnabled(true);
  }
  // Runs after the emphasis is set, since removing it paints the row black and would hide a
  // conflict.
  checkForConflicts();
}

void PreferencesDlg::resetToDefaultKeySequence() {
  // Otherwise unusable text typed after the reset would bring back the binding from before it.
  typingStart = TypingStart();
  QTreeWidgetItem *row = ui.keyCommandsTree->currentItem();
  if (!row)
    return;
  // A group row has no command, so the conflict check alone runs for it.
  if (KeyCommand *command = commandOf(row)) {
    row->setText(1, nativeText(*command->defaultKeySequence));
    command->setDefaultKeySequence();
    ui.shortcutEdit->setText(nativeText(*command->defaultKeySequence));
    unhighlightKeySetting(row);
  }
  checkForConflicts();
}
