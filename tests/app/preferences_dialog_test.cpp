// The preferences dialog in the real main window: the records shown and
// taken back by OK, normalised where the widgets cannot hold them; the LaTeX
// images flushed exactly when a setting they are made with changed; Cancel
// and Escape; the shortcut editor with its reserved, invalid and conflicting
// sequences, recording real key presses, and the new binding at work after
// OK and after a restart; the About box.

#include "MainWindowFixture.h"
#include "ModalDialogs.h"

#include "app/KeyCommand.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "modes/mode.h"
#include "preferences/AboutDlg.h"
#include "preferences/PreferencesDlg.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace TRAZEL_UNITY_ID {

namespace {

// Parses the native text format, the same one the tests use to build the text they expect in the
// rows and the field, so both directions of the conversion agree.
QKeySequence native(const char *text) {
  return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::NativeText);
}

// QSettings can be neither copied nor moved, so the value is built right in the return statement;
// returning a named local would not compile.
QSettings store() {
  return QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
}

// A text marked as one whose LaTeX run failed: a flush makes it try again.
// It is a plain text, so that the redraw after OK runs no LaTeX.
FigText *failedLatexText(CFigContext *ctx) {
  auto *text = new FigText;
  text->text = QStringLiteral("x");
  text->fontFlags = 4;
  // This flag is the probe: still true after OK means that the text's document was not flushed.
  text->texCallFailed = true;
  ctx->drawing.objects.append(text);
  return text;
}

} // namespace

// Every test starts with default records, no stored key bindings and the dialog already open. OK
// and Cancel hide the dialog, so a test that goes on working in it opens it again through the
// window.
class PreferencesDialogTest : public MainWindowTest {
protected:
  void SetUp() override {
    // The records are globals that OK changes, so what one test stored would otherwise be the
    // starting point of the next.
    otherPreferencesData = OtherPreferencesData();
    epsViewPreferencesData = EpsViewPreferencesData();
    texViewPreferencesData = TexViewPreferencesData();
    environmentPreferencesData = EnvironmentPreferencesData();
    externalProgramsPreferences = ExternalProgramsPreferences();
    QSettings s = store();
    // The removal has to come before the base SetUp: the window built there takes its bindings
    // from the store, as the restart test shows.
    s.remove(QStringLiteral("custom key bindings"));
    s.remove(QStringLiteral("comment tool tip delay"));
    s.sync();
    MainWindowTest::SetUp();
    dlg = window->preferencesDlg;
    window->onOpenPreferencesDlg();
  }

  // Presses the real button, so the dialog's own accept path runs, including the hiding.
  void ok() { dlg->ui.buttonBox->button(QDialogButtonBox::Ok)->click(); }
  void cancel() { dlg->ui.buttonBox->button(QDialogButtonBox::Cancel)->click(); }

  // Group 0 holds the menu and toolbar items, group 1 the drawing tools. An index past the last
  // child gives null, which commandOf() would dereference.
  QTreeWidgetItem *rowOf(int group, int index) {
    return dlg->ui.keyCommandsTree->topLevelItem(group)->child(index);
  }
  // Column 0 carries the pointer to the command itself, so a test can compare what a row shows
  // with the binding behind it.
  KeyCommand *commandOf(QTreeWidgetItem *row) {
    return row->data(0, Qt::UserRole).value<KeyCommand *>();
  }
  // Searches the groups in order and returns null for an unknown id. It does not need the dialog,
  // so it also works right after a restart.
  KeyCommand *command(int id) {
    for (KeyCommandGroup *group : keyCommandGroups)
      for (KeyCommand *key : group->commands)
        if (key->command == id)
          return key;
    return nullptr;
  }
  // Typing into the sequence field: one edit that leaves the text given.
  void type(const QString &text) {
    // setText() does not emit textEdited, the signal that real typing sends, so it is emitted by
    // hand. The field's handler thus sees one finished text; QTest::keyClicks() would bring one
    // edit for each character.
    dlg->ui.shortcutEdit->setText(text);
    emit dlg->ui.shortcutEdit->textEdited(text);
  }

  PreferencesDlg *dlg = nullptr; // borrows: the main window's
};

TEST_F(PreferencesDialogTest, StoredValuesTheWidgetsCannotHoldAreNormalisedByOk) {
  struct Case {
    const char *what;
    std::function<void()> store;
    std::function<bool()> normalised;
  };
  // The three numbers end at the nearest limit (0 at 1, 50 at 100, 500 at 300); the unknown file
  // type and the unknown mode are replaced by values the lists do offer.
  const Case cases[] = {
      {"comment delay 0 -> 1", [] { otherPreferencesData.commentToolTipDelay = 0; },
       [] { return otherPreferencesData.commentToolTipDelay == 1; }},
      {"ui size 50 -> 100", [] { otherPreferencesData.uiScaleFactor = 50; },
       [] { return otherPreferencesData.uiScaleFactor == 100; }},
      {"ui size 500 -> 300", [] { otherPreferencesData.uiScaleFactor = 500; },
       [] { return otherPreferencesData.uiScaleFactor == 300; }},
      {"preview gif -> png256",
       [] { epsViewPreferencesData.epsPreviewFileType = QStringLiteral("gif"); },
       [] { return epsViewPreferencesData.epsPreviewFileType == QLatin1String("png256"); }},
      {"compound mode 7 -> 10", [] { otherPreferencesData.compoundEditViewMode = 7; },
       [] { return otherPreferencesData.compoundEditViewMode == 10; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.store();
    // The dialog is already open with the values from before, and opening does not reload them.
    // Without this call OK would write those old values over the record and no normalising would
    // be seen.
    dlg->fillValues();
    ok();
    EXPECT_TRUE(c.normalised());
    EXPECT_FALSE(dlg->isVisible());
    window->onOpenPreferencesDlg();
  }
  // The modes are shown by their names, stored by their paint modes.
  dlg->ui.cbCompoundEditinViewMode->setCurrentText(QStringLiteral("hidden"));
  ok();
  EXPECT_EQ(otherPreferencesData.compoundEditViewMode, 12);
}

TEST_F(PreferencesDialogTest, OkFlushesTheLatexImagesOfEveryDocumentOnlyWhenTheirSettingsChanged) {
  // With a second document, a flush that reached just one of them would fail the check.
  QTChildFrm *second = window->newFile();
  ASSERT_NE(second, nullptr);
  const QList<QTChildFrm *> documents = window->documentWindows();
  ASSERT_EQ(documents.size(), 2);

  struct Case {
    const char *what;
    std::function<void(Ui_PreferencesDlg &)> edit;
    bool flushed;
  };
  // The edits add up: each OK stores its change, and the next case starts from there. A case must
  // therefore change its setting relative to the cases before it, not only relative to the
  // defaults.
  const Case cases[] = {
      {"render switch alone", [](Ui_PreferencesDlg &ui) { ui.previewTex->toggle(); }, false},
      {"latex command typed back",
       [](Ui_PreferencesDlg &ui) {
         // The field is edited twice but ends where it began, so the decision has to rest on the
         // values at OK and not on whether something was typed.
         const QString old = ui.texCommand->text();
         ui.texCommand->setText(QStringLiteral("pdflatex"));
         ui.texCommand->setText(old);
       },
       false},
      {"latex command case",
       [](Ui_PreferencesDlg &ui) {
         // Only the first character is replaced, so a comparison that ignored case could take the
         // command for unchanged.
         ui.texCommand->setText(ui.texCommand->text().replace(0, 1, QLatin1Char('L')));
       },
       true},
      {"dvips command",
       [](Ui_PreferencesDlg &ui) { ui.dvipsCommand->setText(QStringLiteral("dvips -E")); }, true},
      {"temp dir switch", [](Ui_PreferencesDlg &ui) { ui.useDefaultTempDir->toggle(); }, true},
      {"temp dir", [](Ui_PreferencesDlg &ui) { ui.tempDir->setText(QStringLiteral("/tmp/x")); },
       true},
      {"envelope",
       [](Ui_PreferencesDlg &ui) { ui.latexEnvelope->setPlainText(QStringLiteral("TEXTTOKEN")); },
       true},
  };
  // OK without a change flushes nothing, and the envelope keeps its line
  // ends although its editor shows them as plain line feeds.
  const QString envelope = texViewPreferencesData.texDocumentFrame;
  // Without carriage returns in the default, the comparison after OK would prove nothing about
  // line ends.
  ASSERT_TRUE(envelope.contains(QLatin1String("\r\n")));
  FigText *untouched = failedLatexText(documents[0]->figContext);
  ok();
  EXPECT_TRUE(untouched->texCallFailed);
  EXPECT_EQ(texViewPreferencesData.texDocumentFrame, envelope);
  window->onOpenPreferencesDlg();

  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A flush clears the mark, so each case needs freshly marked texts, one in each document.
    // Those of earlier cases stay in the drawings but are not looked at again.
    QList<FigText *> texts;
    for (QTChildFrm *child : documents)
      texts.append(failedLatexText(child->figContext));
    c.edit(dlg->ui);
    ok();
    for (FigText *text : texts)
      EXPECT_EQ(text->texCallFailed, !c.flushed);
    window->onOpenPreferencesDlg();
  }
  // Read after the whole loop, these also show that the later OKs kept the earlier edits.
  EXPECT_EQ(texViewPreferencesData.dvipsCommand, QStringLiteral("dvips -E"));
  EXPECT_EQ(texViewPreferencesData.tempDir, QStringLiteral("/tmp/x"));
  EXPECT_TRUE(texViewPreferencesData.latexCommand.startsWith(QLatin1Char('L')));
}

TEST_F(PreferencesDialogTest, CancelRestoresEscapeKeepsAndOnlyTheExitWritesTheStore) {
  dlg->ui.commentTipDelay->setValue(250);
  dlg->ui.additionalPath->setText(QStringLiteral("/opt/tex/bin"));
  ok();
  EXPECT_EQ(otherPreferencesData.commentToolTipDelay, 250);
  EXPECT_EQ(environmentPreferencesData.additionalPath, QStringLiteral("/opt/tex/bin"));
  // OK changes the records in memory only.
  EXPECT_FALSE(store().contains(QStringLiteral("comment tool tip delay")));

  window->onOpenPreferencesDlg();
  dlg->ui.resetAdditionalPath->click();
  EXPECT_TRUE(dlg->ui.additionalPath->text().isEmpty());
  dlg->ui.commentTipDelay->setValue(999);
  dlg->ui.keyCommandsTree->setCurrentItem(rowOf(1, 0));
  type(QStringLiteral("Ctrl+Shift+F9"));
  KeyCommand *first = commandOf(rowOf(1, 0));
  // A typed sequence waits in newKeySequence, apart from keySequence, until the dialog is closed
  // by a button; null means that nothing is pending.
  ASSERT_NE(first->newKeySequence, nullptr);
  cancel();
  // Read while the dialog is still closed: Cancel itself puts 250 back in place of 999. Opening
  // would not do it, as the Escape part below shows.
  EXPECT_EQ(dlg->ui.commentTipDelay->value(), 250);
  EXPECT_EQ(dlg->ui.additionalPath->text(), QStringLiteral("/opt/tex/bin"));
  EXPECT_EQ(first->newKeySequence, nullptr);
  EXPECT_EQ(rowOf(1, 0)->text(1), first->keySequence->toString(QKeySequence::NativeText));
  EXPECT_EQ(dlg->ui.keyCommandsTree->currentItem(), nullptr);

  // Escape hides the dialog and keeps what was typed, without storing it.
  window->onOpenPreferencesDlg();
  dlg->ui.commentTipDelay->setValue(777);
  QTest::keyClick(dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  window->onOpenPreferencesDlg();
  // The 777 survives the reopening, so opening does not fill the widgets from the records.
  EXPECT_EQ(dlg->ui.commentTipDelay->value(), 777);
  EXPECT_EQ(otherPreferencesData.commentToolTipDelay, 250);

  writeSettings(); // what the program does when it ends
  // The 250 comes from the record that the last OK set; the 777 left in the widget never reached
  // it.
  EXPECT_EQ(store().value(QStringLiteral("comment tool tip delay")).toInt(), 250);
}

TEST_F(PreferencesDialogTest, ShortcutTreeShowsBothGroupsAndRefusesReservedAndInvalidSequences) {
  QTreeWidget *tree = dlg->ui.keyCommandsTree;
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  // The 29 drawing tools are also the bound of the row searches in later tests; when a tool is
  // added or removed, those loops have to change with this number.
  const int sizes[2] = {14, 29};
  for (int g = 0; g < 2; ++g) {
    QTreeWidgetItem *group = tree->topLevelItem(g);
    EXPECT_EQ(group->type(), 1001);
    EXPECT_EQ(group->font(0).weight(), QFont::Bold);
    EXPECT_EQ(group->childCount(), sizes[g]);
    EXPECT_TRUE(group->isExpanded());
  }
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Menu and toolbar items"));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Drawing tools"));
  // No row is current yet, so there is no command to record a key for.
  EXPECT_FALSE(dlg->ui.shortcutButton->isEnabled());

  QTreeWidgetItem *row = rowOf(1, 3);
  KeyCommand *key = commandOf(row);
  const QString before = row->text(1);
  tree->setCurrentItem(row);
  EXPECT_TRUE(dlg->ui.shortcutButton->isEnabled());
  EXPECT_EQ(dlg->ui.shortcutEdit->text(), before);

  struct Case {
    const char *typed;
    const char *warning; // null: accepted
  };
  // The refused sequences come first because their checks need a row without a pending change; the
  // accepted one leaves such a change behind. Ctrl+F4 is reserved only as the whole sequence:
  // followed by X it is accepted.
  const Case cases[] = {{"Ctrl+F4", "Key is reserved."},
                        {"Alt+F4", "Key is reserved."},
                        {"Ctrl+Foo", "Invalid key sequence."},
                        {"Ctrl+F4, X", nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    type(QString::fromLatin1(c.typed));
    if (c.warning) {
      EXPECT_EQ(dlg->ui.warning->text(), QString::fromLatin1(c.warning));
      EXPECT_EQ(row->text(1), before);
      EXPECT_EQ(key->newKeySequence, nullptr);
    } else {
      // The typed text is parsed and formatted again, so the row is expected to show the normal
      // spelling and not the raw input.
      EXPECT_EQ(row->text(1), native(c.typed).toString(QKeySequence::NativeText));
      ASSERT_NE(key->newKeySequence, nullptr);
      EXPECT_EQ(*key->newKeySequence, native(c.typed));
      // Italics mark a row whose binding was changed, and only then is there something to reset.
      EXPECT_TRUE(row->font(0).italic());
      EXPECT_TRUE(dlg->ui.resetShortcut->isEnabled());
    }
  }
  // Back to the default: upright again, Reset disabled.
  dlg->ui.resetShortcut->click();
  EXPECT_EQ(row->text(1), before);
  EXPECT_FALSE(row->font(0).italic());
  // Reset does not drop the pending change but replaces it with the default, so a following OK
  // stores the default.
  EXPECT_EQ(*key->newKeySequence, *key->defaultKeySequence);
}

TEST_F(PreferencesDialogTest, OneSequenceOnCommandsOfBothGroupsMarksBothRows) {
  QTreeWidgetItem *menuRow = rowOf(0, 2);
  QTreeWidgetItem *toolRow = rowOf(1, 5);
  dlg->ui.keyCommandsTree->setCurrentItem(menuRow);
  type(QStringLiteral("Ctrl+Shift+F7"));
  // The first use of the sequence is no conflict; the warning has to come from the second row.
  EXPECT_TRUE(dlg->ui.warning->text().isEmpty());
  dlg->ui.keyCommandsTree->setCurrentItem(toolRow);
  type(QStringLiteral("Ctrl+Shift+F7"));
  EXPECT_EQ(dlg->ui.warning->text(), QStringLiteral("There is a potential conflict."));
  // The menu row is no longer the current one, yet it is marked as well: a conflict colours every
  // row involved.
  EXPECT_EQ(menuRow->foreground(1).color(), QColor(Qt::red));
  EXPECT_EQ(toolRow->foreground(1).color(), QColor(Qt::red));
  // A sequence that only begins with the other is no conflict.
  type(QStringLiteral("Ctrl+Shift+F7, Y"));
  EXPECT_TRUE(dlg->ui.warning->text().isEmpty());
  // Ending the conflict from the tool row must also clear the mark of the row that was not edited.
  EXPECT_EQ(menuRow->foreground(1).color(), QColor(Qt::black));
  EXPECT_EQ(toolRow->foreground(1).color(), QColor(Qt::black));
}

TEST_F(PreferencesDialogTest, RecordingRealKeysStopsAfterFourCombinations) {
  QTreeWidgetItem *row = rowOf(1, 1);
  KeyCommand *key = commandOf(row);
  dlg->ui.keyCommandsTree->setCurrentItem(row);
  dlg->activateWindow();
  dlg->ui.shortcutButton->click();
  ASSERT_TRUE(dlg->ui.shortcutButton->isChecked());
  QSignalSpy reports(dlg->ui.shortcutButton, &ShortcutButton::keySequenceChanged);
  // A QKeySequence holds at most four combinations. The fourth, Ctrl+F8, ends the recording by
  // itself, so the fifth, Ctrl+F9, is neither reported nor added.
  const Qt::Key keys[5] = {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9};
  for (Qt::Key k : keys)
    QTest::keyClick(dlg->ui.keyCommandsTree, k, Qt::ControlModifier);
  EXPECT_EQ(reports.count(), 4);
  EXPECT_FALSE(dlg->ui.shortcutButton->isChecked());
  const QKeySequence recorded = native("Ctrl+F5, Ctrl+F6, Ctrl+F7, Ctrl+F8");
  ASSERT_NE(key->newKeySequence, nullptr);
  EXPECT_EQ(*key->newKeySequence, recorded);
  EXPECT_EQ(row->text(1), recorded.toString(QKeySequence::NativeText));
  EXPECT_EQ(dlg->ui.shortcutEdit->text(), recorded.toString(QKeySequence::NativeText));

  // A reserved recording changes nothing but the field and the warning.
  dlg->ui.shortcutButton->click();
  QTest::keyClick(dlg->ui.keyCommandsTree, Qt::Key_F4, Qt::AltModifier);
  dlg->ui.shortcutButton->click();
  EXPECT_EQ(dlg->ui.warning->text(), QStringLiteral("Key is reserved."));
  EXPECT_EQ(*key->newKeySequence, recorded);
}

TEST_F(PreferencesDialogTest, AfterOkTheNewKeyRunsTheCommandAndARestartKeepsIt) {
  KeyCommand *box = command(cmd::Box);
  ASSERT_NE(box, nullptr);
  QTreeWidgetItem *row = nullptr;
  for (int i = 0; i < 29 && !row; ++i)
    if (commandOf(rowOf(1, i)) == box)
      row = rowOf(1, i);
  ASSERT_NE(row, nullptr);
  // A copy, because OK changes the sequence that box points to, and the old keys are pressed
  // further down.
  const QKeySequence oldKeys = *box->keySequence;
  dlg->ui.keyCommandsTree->setCurrentItem(row);
  type(QStringLiteral("Ctrl+Shift+F9"));
  ok();
  EXPECT_EQ(*box->keySequence, native("Ctrl+Shift+F9"));
  // OK does not rebuild the tree: the row keeps its marks.
  EXPECT_TRUE(row->font(0).italic());

  window->activateWindow();
  // Key presses are matched against the shortcuts of the active window, so the dialog's window
  // must have given way first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget *target = active() ? static_cast<QWidget *>(active()) : window.get();
  QTest::keyClick(target, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(cur_command, cmd::Box);
  // The old keys no longer pick the tool.
  QTest::keyClick(target, Qt::Key_S);
  // Box is still the current command from the check above. Without switching away first, old keys
  // that wrongly picked the tool again would go unnoticed.
  ASSERT_EQ(cur_command, cmd::SelectObjects);
  // The old binding may have several combinations, so they are sent one after the other, each with
  // its own modifiers.
  for (int i = 0; i < oldKeys.count(); ++i)
    QTest::keyClick(target, oldKeys[i].key(), oldKeys[i].keyboardModifiers());
  EXPECT_EQ(cur_command, cmd::SelectObjects);
  // "O" begins other bindings: a further key ends the waiting for them.
  QTest::keyClick(target, Qt::Key_Escape);

  ASSERT_TRUE(window->close());
  TearDown();
  // The base SetUp is called on purpose: the one of this class would remove the stored key
  // bindings, the very thing the restart has to find.
  MainWindowTest::SetUp();
  EXPECT_EQ(*command(cmd::Box)->keySequence, native("Ctrl+Shift+F9"));
  // The new window's tree shows it too.
  dlg = window->preferencesDlg;
  // Starting from false, a tree that lacks the command fails as well as one showing another key.
  bool shown = false;
  for (int i = 0; i < 29; ++i)
    if (commandOf(rowOf(1, i)) == command(cmd::Box))
      shown = rowOf(1, i)->text(1) == native("Ctrl+Shift+F9").toString(QKeySequence::NativeText);
  EXPECT_TRUE(shown);
}

TEST_F(PreferencesDialogTest, AboutBoxShowsVersionAndDateAndClosesWithCloseOrEscape) {
  QString text;
  EXPECT_TRUE(closeModalAfter<AboutDlg>([this] { window->about(); },
                                        [&text](AboutDlg *about) {
                                          EXPECT_EQ(about->windowTitle(),
                                                    QStringLiteral("About Trazel"));
                                          text = about->ui.version->text();
                                        }));
  const QStringList lines = text.split(QLatin1Char('\n'));
  // Guards the access to the second line, which would be out of range in a shorter text.
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("Trazel, Version 2024.2"));
  EXPECT_EQ(lines[1], QStringLiteral("2024-03-10"));

  bool escaped = false;
  // about() returns only when the box is closed, so the key has to come from a timer started
  // beforehand. It fires every 5 ms until the box is the active modal widget.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&escaped, &poll] {
    auto *about = qobject_cast<AboutDlg *>(QApplication::activeModalWidget());
    if (!about)
      return;
    poll.stop();
    QTest::keyClick(about, Qt::Key_Escape);
    // If Escape leaves the box open, it is rejected below, so that the test fails instead of
    // hanging in about().
    escaped = !about->isVisible();
    if (!escaped)
      about->reject();
  });
  poll.start();
  window->about();
  // Needed when about() returned without the timer ever finding a box; escaped is then still false
  // and the test fails.
  poll.stop();
  EXPECT_TRUE(escaped);
}

// Typing into the field passes through every beginning of the text: a text
// that ends reserved or invalid leaves the command bound as it was before
// the typing, not to the beginning that was valid on the way ("Ctrl+F" of
// "Ctrl+F4"), and OK stores that binding.
TEST_F(PreferencesDialogTest, TypedSequenceThatEndsUnusableLeavesTheBindingAsItWas) {
  KeyCommand *box = command(cmd::Box);
  ASSERT_NE(box, nullptr);
  QTreeWidgetItem *row = nullptr;
  for (int i = 0; i < 29 && !row; ++i)
    if (commandOf(rowOf(1, i)) == box)
      row = rowOf(1, i);
  ASSERT_NE(row, nullptr);
  const QKeySequence before = *box->keySequence;
  const QString shown = row->text(1);
  QLineEdit *field = dlg->ui.shortcutEdit;

  const struct {
    const char *typed;
    const char *warning;
  } cases[] = {{"Ctrl+F4", "Key is reserved."}, {"Alt+Fx", "Invalid key sequence."}};
  // In both cases a valid sequence is passed on the way, Ctrl+F and Alt+F, before the last
  // character makes the text unusable.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    dlg->ui.keyCommandsTree->setCurrentItem(row);
    field->setFocus();
    // With everything selected the first character replaces the old text; otherwise the keys would
    // be added to it.
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(c.typed));
    EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
    EXPECT_EQ(dlg->ui.warning->text(), QString::fromLatin1(c.warning));
    // Null and not merely equal to the old binding: the change made on the way has to be withdrawn
    // entirely, or the row would stay italic and Reset enabled.
    EXPECT_EQ(box->newKeySequence, nullptr);
    EXPECT_EQ(row->text(1), shown);
    EXPECT_FALSE(row->font(0).italic());
    EXPECT_FALSE(dlg->ui.resetShortcut->isEnabled());
  }

  // A pending change made earlier is what an unusable text goes back to.
  dlg->ui.keyCommandsTree->setCurrentItem(row);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("Ctrl+Shift+F9"));
  ASSERT_NE(box->newKeySequence, nullptr);
  // Leaving the row and coming back ends the first edit, so the next typing starts from the
  // pending Ctrl+Shift+F9 and not from the original binding.
  dlg->ui.keyCommandsTree->setCurrentItem(rowOf(1, 0));
  dlg->ui.keyCommandsTree->setCurrentItem(row);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("Alt+F4"));
  ASSERT_NE(box->newKeySequence, nullptr);
  EXPECT_EQ(*box->newKeySequence, native("Ctrl+Shift+F9"));
  EXPECT_EQ(row->text(1), native("Ctrl+Shift+F9").toString(QKeySequence::NativeText));
  EXPECT_TRUE(row->font(0).italic());

  // After Reset the default is pending: an unusable text keeps it, and OK
  // stores it.
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("Ctrl+F4"));
  EXPECT_EQ(*box->newKeySequence, native("Ctrl+Shift+F9"));
  dlg->ui.resetShortcut->click();
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("Ctrl+F4"));
  ok();
  // The binding from the start equals the default here because SetUp removed the stored ones, so
  // this compares with what Reset made pending.
  EXPECT_EQ(*box->keySequence, before);
  EXPECT_NE(*box->keySequence, native("Ctrl+F"));
}

} // namespace TRAZEL_UNITY_ID
