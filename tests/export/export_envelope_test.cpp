// The TeX envelope editor: Cancel, Escape and closing keep the envelope,
// OK stores the edited text (line feeds only), and a stored envelope comes
// back from the settings store after a restart.

#include "TestEnvironment.h"
#include "app/ModalDialogs.h"

#include "export/ExportOptions.h"
#include "export/GenericTextEditDlg.h"
#include "model/settings.h"
#include "ui_ExportDlg.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// Drives the TeX envelope editor against the global exportPreferences, whose
// exportTexDocumentFrame holds the envelope. SetUp and TearDown both put a default
// ExportPreferences back, so an envelope stored by one case never reaches the next. Most cases go
// through edit(), which opens the editor, lets a callback change it and press a button, and hands
// back the text shown at first. The Escape and close case runs its own timer, because edit() can
// only end with a dialog button.
class EnvelopeTest : public ::testing::Test {
protected:
  void SetUp() override {
    exportPreferences = ExportPreferences();
    form.setupUi(&dialog);
  }
  void TearDown() override { exportPreferences = ExportPreferences(); }

  // Opens the editor from the option base; steps acts on it and names the
  // button that ends it. Returns the text the editor showed first.
  QString edit(const std::function<QDialogButtonBox::StandardButton(GenericTextEditDlg *)> &steps) {
    // A new ExportOptions for every opening: text that a later opening shows has to come from
    // outside this object, not from a member left over from the last one.
    ExportOptions options(&form);
    QString shown;
    // The first callback opens the editor, the second gets the open editor and returns the button
    // that ends it.
    const bool ran = driveModal<GenericTextEditDlg>([&options] { options.openTexEnvelope(false); },
                                                    [&](GenericTextEditDlg *editor) {
                                                      // Read before steps runs, because steps may replace
                                                      // the text.
                                                      shown = editor->getText();
                                                      return steps(editor);
                                                    });
    // If the callback did not run, shown would still be empty and could be mistaken for an empty
    // envelope.
    EXPECT_TRUE(ran);
    return shown;
  }

  // Owns the widgets that setupUi creates; form only holds pointers to them, so dialog has to live
  // as long as form is used.
  QDialog dialog;
  Ui_ExportDlgForm form;
};

// Finds the text field by its object name and returns null if there is no such child. The looks
// test asserts that it exists; the other cases use the pointer directly.
QPlainTextEdit *editorOf(GenericTextEditDlg *editor) {
  return editor->findChild<QPlainTextEdit *>(QStringLiteral("text"));
}

TEST_F(EnvelopeTest, TheEditorLooksAsItShould) {
  GenericTextEditDlg editor;
  EXPECT_EQ(editor.objectName(), "GenericTextEditDlg");
  EXPECT_EQ(editor.windowTitle(), "Edit text");
  EXPECT_EQ(editor.windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(editor.isSizeGripEnabled());
  EXPECT_EQ(editor.size(), QSize(440, 320));
  ASSERT_TRUE(editorOf(&editor));
  editor.setText(QStringLiteral("a\nb"));
  EXPECT_EQ(editor.getText(), "a\nb");
}

TEST_F(EnvelopeTest, CancelKeepsTheEnvelopeHoweverMuchWasEdited) {
  const QString before = exportPreferences.exportTexDocumentFrame;
  const QString shown = edit([](GenericTextEditDlg *editor) {
    editorOf(editor)->setPlainText(QStringLiteral("\\documentclass{book}"));
    return QDialogButtonBox::Cancel;
  });
  // The editor shows line feeds only.
  EXPECT_EQ(shown, QString(before).remove(QLatin1Char('\r')));
  // Compared with the unstripped copy, so a Cancel that wrote back the text as shown would fail
  // here even without an edit.
  EXPECT_EQ(exportPreferences.exportTexDocumentFrame, before);
  // The carriage return of the default's fourth line is still there.
  EXPECT_TRUE(exportPreferences.exportTexDocumentFrame.contains("{inputenc}\r\n"));
}

TEST_F(EnvelopeTest, EscapeAndClosingTheWindowKeepTheEnvelope) {
  const QString before = exportPreferences.exportTexDocumentFrame;
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "closed");
    ExportOptions options(&form);
    bool ran = false;
    // Armed before the call that opens the editor, because that call returns only once the editor
    // is closed. The timer fires inside the editor's event loop, when it is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
      auto *editor = qobject_cast<GenericTextEditDlg *>(QApplication::activeModalWidget());
      if (!editor)
        return;
      ran = true;
      editorOf(editor)->setPlainText(QStringLiteral("changed"));
      // The key goes to the text field, which has the focus while typing, so Escape must get
      // through it to the dialog.
      if (escape)
        QTest::keyClick(editorOf(editor), Qt::Key_Escape);
      else
        editor->close();
    });
    options.openTexEnvelope(false);
    // If no editor opened, the timer is still pending. It has to fire now, while the locals it
    // captured by reference exist.
    QApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(exportPreferences.exportTexDocumentFrame, before);
  }
}

TEST_F(EnvelopeTest, OkStoresTheEditedTextAndEachOpeningShowsTheLastAccepted) {
  edit([](GenericTextEditDlg *editor) {
    // The first line ends in \r\n and the last in \n; both must be stored as \n.
    editorOf(editor)->setPlainText(QStringLiteral("\\documentclass{article}\r\n"
                                                  "\\begin{document}\\input{INPUTTEXFILETOKEN}"
                                                  "\\end{document}\n"));
    return QDialogButtonBox::Ok;
  });
  EXPECT_EQ(exportPreferences.exportTexDocumentFrame,
            "\\documentclass{article}\n\\begin{document}\\input{INPUTTEXFILETOKEN}"
            "\\end{document}\n");
  // Cancel makes this a pure look at the stored text.
  const QString shown = edit([](GenericTextEditDlg *) { return QDialogButtonBox::Cancel; });
  EXPECT_EQ(shown, exportPreferences.exportTexDocumentFrame);

  // An accepted default loses the carriage return of its fourth line.
  exportPreferences = ExportPreferences();
  // OK rewrites the envelope even when nothing was edited.
  edit([](GenericTextEditDlg *) { return QDialogButtonBox::Ok; });
  EXPECT_FALSE(exportPreferences.exportTexDocumentFrame.contains(QLatin1Char('\r')));
  // A fresh object supplies the untouched default, as the global one has just been overwritten.
  QString expected = ExportPreferences().exportTexDocumentFrame;
  expected.remove(QLatin1Char('\r'));
  EXPECT_EQ(exportPreferences.exportTexDocumentFrame, expected);

  // OK on an empty editor stores an empty envelope.
  edit([](GenericTextEditDlg *editor) {
    // Empty text is a valid envelope: it neither keeps the old one nor brings back the default.
    editorOf(editor)->clear();
    return QDialogButtonBox::Ok;
  });
  EXPECT_TRUE(exportPreferences.exportTexDocumentFrame.isEmpty());
}

TEST_F(EnvelopeTest, AnAcceptedEnvelopeSurvivesASettingsRoundTrip) {
  // The umlaut and the sharp s also check that non-ASCII text survives the settings store.
  const QString envelope = QStringLiteral("\\documentclass{article}\n% no tokens at all\n"
                                          "\\begin{document}Grüße\\end{document}\n");
  edit([&envelope](GenericTextEditDlg *editor) {
    editorOf(editor)->setPlainText(envelope);
    return QDialogButtonBox::Ok;
  });
  writeSettings();
  // Wiped between writing and reading, so the envelope compared below can only come from the
  // store.
  exportPreferences = ExportPreferences();
  readSettings();
  EXPECT_EQ(exportPreferences.exportTexDocumentFrame, envelope);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
