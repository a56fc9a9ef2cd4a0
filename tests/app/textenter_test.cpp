// The text line question of the text mode and of text editing, answered with
// real key presses and clicks in the dialog over a document window.

#include "ChildFrameFixture.h"
#include "attributes/TextEnterDlg.h"
#include "modes/modeHooks.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

struct Answer {
  bool accepted = false;
  QString text;
  bool dialogSeen = false;
  bool active = false;
  bool leftOpen = false; // the script's last step did not close the dialog
};

// Asks through the hook the modes call, starting from preset, and plays the
// script on the dialog once it runs.
Answer ask(CFigContext *ctx, const QString &preset,
           const std::function<void(TextEnterDlg *, QLineEdit *)> &script) {
  Answer answer;
  QTimer::singleShot(0, [&]() {
    // Looked up among all windows: a dialog that failed to be modal still
    // gets closed below instead of hanging the test.
    TextEnterDlg *dialog = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
      if (auto *candidate = qobject_cast<TextEnterDlg *>(window);
          candidate && candidate->isVisible())
        dialog = candidate;
    if (!dialog)
      return;
    answer.dialogSeen = true;
    // Typing starts once the dialog is the active window, as for a user.
    answer.active = QTest::qWaitForWindowActive(dialog);
    script(dialog, dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")));
    // A fault must fail the test, not hang it.
    if (dialog->isVisible()) {
      answer.leftOpen = true;
      dialog->reject();
    }
  });
  answer.text = preset;
  answer.accepted = modehooks::enterText(ctx, &answer.text);
  return answer;
}

QPushButton *button(TextEnterDlg *dialog, QDialogButtonBox::StandardButton which) {
  auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
  return box ? box->button(which) : nullptr;
}

// Key presses as a keyboard with these letters delivers them; the test
// library's own typing covers ASCII only.
void typeKeys(QWidget *widget, const QString &text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                        Qt::NoModifier);
}

void clickButton(TextEnterDlg *dialog, QDialogButtonBox::StandardButton which) {
  if (QPushButton *b = button(dialog, which))
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST_F(ChildFrameTest, TextQuestionShowsTheOneLineFormOverTheDocumentWindow) {
  QString title, groupTitle;
  QWidget *parent = nullptr;
  bool modal = false, sizeGrip = false, okDefault = false, lineHasFocus = false;
  Qt::WindowModality modality = Qt::NonModal;
  QSize size;
  int maxHeight = 0;
  QDialogButtonBox::StandardButtons buttons;
  const Answer answer = ask(ctx, QString(), [&](TextEnterDlg *dialog, QLineEdit *line) {
    title = dialog->windowTitle();
    if (auto *group = dialog->findChild<QGroupBox *>(QStringLiteral("groupBox")))
      groupTitle = group->title();
    parent = dialog->parentWidget();
    modal = dialog->isModal();
    modality = dialog->windowModality();
    sizeGrip = dialog->isSizeGripEnabled();
    size = dialog->size();
    maxHeight = dialog->maximumHeight();
    if (auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
      buttons = box->standardButtons();
    if (QPushButton *ok = button(dialog, QDialogButtonBox::Ok))
      okDefault = ok->isDefault();
    lineHasFocus = line && dialog->focusWidget() == line;
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  ASSERT_TRUE(answer.dialogSeen);
  EXPECT_TRUE(answer.active);
  EXPECT_FALSE(answer.leftOpen);
  EXPECT_EQ(title, QStringLiteral("Enter text"));
  EXPECT_EQ(groupTitle, QStringLiteral("Enter text"));
  EXPECT_EQ(parent, frame.get());
  EXPECT_TRUE(modal);
  EXPECT_EQ(modality, Qt::ApplicationModal);
  EXPECT_TRUE(sizeGrip);
  EXPECT_EQ(size, QSize(406, 105));
  EXPECT_EQ(maxHeight, 105);
  EXPECT_EQ(buttons, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_TRUE(okDefault);
  // The user types at once, without clicking into the line first.
  EXPECT_TRUE(lineHasFocus);
}

namespace {

struct AnswerCase {
  const char *name;
  QString preset;
  std::function<void(TextEnterDlg *, QLineEdit *)> script;
  bool accepted;
  QString text;
};

} // namespace

TEST_F(ChildFrameTest, TextQuestionAnswersAsTheLineIsLeft) {
  const QString grusse = QString::fromLatin1("Gr\xFC\xDF"
                                             "e");
  const AnswerCase cases[] = {
      {"typed, Return", QString(),
       [](TextEnterDlg *, QLineEdit *line) {
         QTest::keyClicks(line, QStringLiteral("abc"));
         QTest::keyClick(line, Qt::Key_Return);
       },
       true, QStringLiteral("abc")},
      {"typed, keypad Enter", QString(),
       [](TextEnterDlg *, QLineEdit *line) {
         QTest::keyClicks(line, QStringLiteral("abc"));
         QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
       },
       true, QStringLiteral("abc")},
      {"typed, OK", QString(),
       [](TextEnterDlg *dialog, QLineEdit *line) {
         QTest::keyClicks(line, QStringLiteral("abc"));
         clickButton(dialog, QDialogButtonBox::Ok);
       },
       true, QStringLiteral("abc")},
      {"typed, Escape", QString(),
       [](TextEnterDlg *, QLineEdit *line) {
         QTest::keyClicks(line, QStringLiteral("abc"));
         QTest::keyClick(line, Qt::Key_Escape);
       },
       false, QString()},
      {"typed, Cancel", QString(),
       [](TextEnterDlg *dialog, QLineEdit *line) {
         QTest::keyClicks(line, QStringLiteral("abc"));
         clickButton(dialog, QDialogButtonBox::Cancel);
       },
       false, QString()},
      {"typed, window closed", QString(),
       [](TextEnterDlg *dialog, QLineEdit *line) {
         QTest::keyClicks(line, QStringLiteral("abc"));
         dialog->close();
       },
       false, QString()},
      // An accepted empty line is still an acceptance: the caller tells it
      // from a cancel (a new text is not made, an edit empties the string).
      {"empty, Return", QString(),
       [](TextEnterDlg *, QLineEdit *line) { QTest::keyClick(line, Qt::Key_Return); }, true,
       QString()},
      {"empty, OK", QString(),
       [](TextEnterDlg *dialog, QLineEdit *) { clickButton(dialog, QDialogButtonBox::Ok); }, true,
       QString()},
      {"Latin-1 typed", QString(),
       [grusse](TextEnterDlg *, QLineEdit *line) {
         typeKeys(line, grusse);
         QTest::keyClick(line, Qt::Key_Return);
       },
       true, grusse},
      {"Latin-1 preset kept", grusse,
       [](TextEnterDlg *, QLineEdit *line) { QTest::keyClick(line, Qt::Key_Return); }, true,
       grusse},
      {"lines pasted", QString(),
       [](TextEnterDlg *, QLineEdit *line) {
         QTest::keyClicks(line, QStringLiteral("xy"));
         QTest::keyClick(line, Qt::Key_Left);
         QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc"));
         QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClicks(line, QStringLiteral("!"));
         QTest::keyClick(line, Qt::Key_Return);
       },
       true, QStringLiteral("xa b c!y")},
      {"preset of two lines", QStringLiteral("x\ny"),
       [](TextEnterDlg *, QLineEdit *line) { QTest::keyClick(line, Qt::Key_Return); }, true,
       QStringLiteral("x y")},
      {"preset extended", QStringLiteral("old"),
       [](TextEnterDlg *, QLineEdit *line) {
         QTest::keyClick(line, Qt::Key_End);
         QTest::keyClicks(line, QStringLiteral("er"));
         QTest::keyClick(line, Qt::Key_Return);
       },
       true, QStringLiteral("older")},
      {"preset cleared, OK", QStringLiteral("old"),
       [](TextEnterDlg *dialog, QLineEdit *line) {
         QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(line, Qt::Key_Delete);
         clickButton(dialog, QDialogButtonBox::Ok);
       },
       true, QString()},
      {"preset changed, Cancel", QStringLiteral("old"),
       [](TextEnterDlg *dialog, QLineEdit *line) {
         QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(line, QStringLiteral("new"));
         clickButton(dialog, QDialogButtonBox::Cancel);
       },
       false, QStringLiteral("old")},
      {"preset changed, Escape", QStringLiteral("old"),
       [](TextEnterDlg *, QLineEdit *line) {
         QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(line, QStringLiteral("new"));
         QTest::keyClick(line, Qt::Key_Escape);
       },
       false, QStringLiteral("old")},
  };
  for (const AnswerCase &c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = ask(ctx, c.preset, c.script);
    ASSERT_TRUE(answer.dialogSeen);
    EXPECT_TRUE(answer.active);
    EXPECT_FALSE(answer.leftOpen);
    EXPECT_EQ(answer.accepted, c.accepted);
    // A cancelled question leaves the caller's string as it was.
    EXPECT_EQ(answer.text, c.accepted ? c.text : c.preset);
  }
}

TEST_F(ChildFrameTest, TextQuestionsFollowOneAnother) {
  // The text mode asks again at every press: each question starts afresh.
  const Answer first = ask(ctx, QString(), [](TextEnterDlg *, QLineEdit *line) {
    QTest::keyClicks(line, QStringLiteral("first"));
    QTest::keyClick(line, Qt::Key_Return);
  });
  QString startLine = QStringLiteral("unset");
  const Answer second = ask(ctx, QString(), [&](TextEnterDlg *, QLineEdit *line) {
    startLine = line->text();
    QTest::keyClicks(line, QStringLiteral("second"));
    QTest::keyClick(line, Qt::Key_Return);
  });
  EXPECT_EQ(first.text, QStringLiteral("first"));
  EXPECT_TRUE(startLine.isEmpty());
  EXPECT_TRUE(second.accepted);
  EXPECT_EQ(second.text, QStringLiteral("second"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace TRAZEL_UNITY_ID
