// The text, arrow, tangent and normal tools through a real document window:
// presses to the canvas, the text dialog answered with real keys, the real
// save read back with the program's reader, and the window's undo and redo.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "ScriptedDialogs.h"
#include "attributes/TextEnterDlg.h"
#include "fig/f_read.h"
#include "model/w_layers.h"
#include "modes/d_text.h"
#include "modes/modeEntries.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

using DialogScript = std::function<void(TextEnterDlg *, QLineEdit *)>;

// Plays the tools on one document window. A script for the text dialog has to be armed with
// scriptDialog() before the press or edit that opens the dialog, since that call does not return
// until the dialog is closed; what the script met comes back through the three flags at the end of
// the class.
class DrawTextArrowTest : public ChildFrameTest {
protected:
  void SetUp() override {
    ChildFrameTest::SetUp();
    frame->newFile();
    // Presses land where they are sent.
    gridPreferences.snapFlags = 0;
  }

  // As the palette does: the command becomes current and its mode starts.
  void choose(int command) {
    cur_command = command;
    ModeEntry entry = modeEntryFor(command);
    // A command without a mode entry ends choose() here, before the null pointer would be called.
    // The assertion leaves this helper alone, so the test body goes on with the failure recorded.
    ASSERT_NE(entry, nullptr);
    entry(ctx);
  }

  // Plays the script on the text dialog once it runs; true when it ran.
  bool scriptDialog(const DialogScript &script) {
    // Cleared at each arming, so that a dialog seen by an earlier script cannot stand for this
    // one. The test reads the flag after the press to learn whether the script ran.
    dialogSeen = false;
    // The timer fires at the next turn of an event loop, which is the dialog's own loop once the
    // press has opened it. The lambda keeps a copy of the script, because the caller's function
    // object may be a temporary that is gone by then.
    QTimer::singleShot(0, [this, script]() {
      TextEnterDlg *dialog = nullptr;
      for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<TextEnterDlg *>(window);
            candidate && candidate->isVisible())
          dialog = candidate;
      // With no visible dialog nothing is played and dialogSeen stays false, which the tests
      // check.
      if (!dialog)
        return;
      dialogSeen = true;
      // Typing starts once the dialog is the active window, as for a user.
      dialogActive = QTest::qWaitForWindowActive(dialog);
      script(dialog, dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")));
      // A fault must fail the test, not hang it.
      if (dialog->isVisible()) {
        // Set for good: a later scriptDialog() does not clear it, so one dialog left open in a
        // loop of rows is still known at the end. The reject() then ends the dialog's loop and
        // lets the press return.
        dialogLeftOpen = true;
        dialog->reject();
      }
    });
    return true;
  }

  // Takes canvas pixels, not FIG units. At zoom 1 a pixel is 15 units, so click(40, 60) presses at
  // (600, 900).
  void click(int px, int py) {
    press(px, py);
    release(px, py);
  }

  // Puts the object in without an undo step and without marking the window modified, so that the
  // tests can count steps() from 0 afterwards.
  template <class T> T *add(T *object) {
    object->depth = 50;
    list_add(ctx, ctx->getWorkingRoot(), object);
    return object;
  }

  int steps() const { return int(ctx->undoQueue.undoList.size()); }

  // Saves through the window's Save (a new document asks for the name) and
  // reads the file back into a document of its own.
  std::unique_ptr<CFigContext> saveAndReadBack() {
    const QString path = testsupport::tempPath(QStringLiteral("drawn.fig"));
    ScriptedFileDialogs files;
    // The answer has to be queued before save(), which asks for the name while it runs.
    files.answers.push_back(path);
    EXPECT_TRUE(frame->save());
    EXPECT_FALSE(frame->isWindowModified());
    auto copy = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(copy.get(), path));
    return copy;
  }

  bool dialogSeen = false;
  bool dialogActive = false;
  bool dialogLeftOpen = false;
};

void typeLine(QLineEdit *line, const QString &text) {
  QTest::keyClicks(line, text);
}

// A button that is not found is not clicked; the dialog then stays open and scriptDialog() reports
// it through dialogLeftOpen.
void clickButton(TextEnterDlg *dialog, QDialogButtonBox::StandardButton which) {
  auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
  if (QPushButton *b = box ? box->button(which) : nullptr)
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST_F(DrawTextArrowTest, APressAsksForATextAndPlacesItAsOneStep) {
  choose(cmd::Text);
  // The dialog gives the string alone. Justification, font, size, angle and colour come from these
  // current settings, and each is looked for in the saved file below.
  cur_textjust = T_RIGHT_JUSTIFIED;
  cur_ps_font = 2;
  cur_fontsize = 14;
  cur_textangle = 0.25f;
  ctx->penColor = 1;
  frame->redisplayCanvas();
  frame->finishPaint();
  // The copy has pixels of its own, which later painting cannot change. It serves twice: the
  // placed text must differ from it, and the undo must bring it back exactly.
  const QImage empty = childframetest::paintedCanvas(frame.get()).copy();
  scriptDialog([](TextEnterDlg *, QLineEdit *line) {
    typeLine(line, QStringLiteral("abc"));
    QTest::keyClick(line, Qt::Key_Return);
  });
  click(40, 60); // (600, 900)
  ASSERT_TRUE(dialogSeen);
  EXPECT_TRUE(dialogActive);
  EXPECT_FALSE(dialogLeftOpen);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  auto *text = static_cast<FigText *>(ctx->drawing.objects.first());
  ASSERT_EQ(text->objectType, O_TEXT);
  EXPECT_EQ(text->text, QStringLiteral("abc"));
  EXPECT_EQ(QPoint(text->x, text->y), QPoint(600, 900));
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(frame->isWindowModified());
  EXPECT_EQ(ctx->curObject, text);
  EXPECT_FALSE(frame->painter.isActive()) << "the bracket is closed";
  EXPECT_NE(childframetest::paintedCanvas(frame.get()), empty) << "the text is painted";

  std::unique_ptr<CFigContext> copy = saveAndReadBack();
  ASSERT_EQ(copy->drawing.objects.size(), 1);
  auto *read = static_cast<FigText *>(copy->drawing.objects.first());
  ASSERT_EQ(read->objectType, O_TEXT);
  EXPECT_EQ(read->text, QStringLiteral("abc"));
  EXPECT_EQ(QPoint(read->x, read->y), QPoint(600, 900));
  EXPECT_EQ(read->subType, T_RIGHT_JUSTIFIED);
  EXPECT_EQ(read->font, 2);
  EXPECT_EQ(read->fontSize, 14);
  EXPECT_FLOAT_EQ(read->angle, 0.25f);
  EXPECT_EQ(read->color, 1);

  // The save before this leaves the undo queue in place: the step can still be taken back and done
  // again.
  frame->undo();
  EXPECT_TRUE(ctx->drawing.objects.isEmpty());
  EXPECT_EQ(childframetest::paintedCanvas(frame.get()), empty) << "no trace of the text";
  frame->redo();
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  EXPECT_EQ(static_cast<FigText *>(ctx->drawing.objects.first())->text, QStringLiteral("abc"));
}

// Two rows leave by rejecting the dialog with text typed, two accept it with an empty string. All
// run on the same document, so anything one row leaves behind fails the rows after it.
TEST_F(DrawTextArrowTest, EscapeCancelOrAnEmptyLinePlaceNothing) {
  const struct {
    const char *name;
    DialogScript script;
  } rows[] = {
      {"Escape",
       [](TextEnterDlg *, QLineEdit *line) {
         typeLine(line, QStringLiteral("abc"));
         QTest::keyClick(line, Qt::Key_Escape);
       }},
      {"Cancel",
       [](TextEnterDlg *dialog, QLineEdit *line) {
         typeLine(line, QStringLiteral("abc"));
         clickButton(dialog, QDialogButtonBox::Cancel);
       }},
      {"empty line, Enter",
       [](TextEnterDlg *, QLineEdit *line) { QTest::keyClick(line, Qt::Key_Return); }},
      {"empty line, OK",
       [](TextEnterDlg *dialog, QLineEdit *) { clickButton(dialog, QDialogButtonBox::Ok); }},
  };
  choose(cmd::Text);
  frame->redisplayCanvas();
  frame->finishPaint();
  const QImage before = childframetest::paintedCanvas(frame.get()).copy();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // Armed anew for each row, because the timer fires once.
    scriptDialog(row.script);
    click(40, 60);
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(dialogLeftOpen);
    EXPECT_TRUE(ctx->drawing.objects.isEmpty());
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_EQ(childframetest::paintedCanvas(frame.get()), before);
  }
  // The text tool is still chosen, so a next press would ask again.
  EXPECT_EQ(cur_command, cmd::Text);
}

TEST_F(DrawTextArrowTest, EditingATextRecordsOnlyAChange) {
  FigText *text = add(testsupport::makeText(ctx->getNextId(), QStringLiteral("old"), 600, 900));
  text->fontSize = 12;
  text->fontFlags = 4;
  // A witness for the whole object: an edit that changes the string clears this flag, an edit that
  // comes to nothing leaves it set, and undo sets it again.
  text->texCallFailed = true;

  // Enter on the string as it was: nothing to record.
  scriptDialog([](TextEnterDlg *, QLineEdit *line) { QTest::keyClick(line, Qt::Key_Return); });
  editText(ctx, text);
  EXPECT_TRUE(dialogSeen);
  // A change, then Cancel: nothing either.
  scriptDialog([](TextEnterDlg *dialog, QLineEdit *line) {
    typeLine(line, QStringLiteral("er"));
    clickButton(dialog, QDialogButtonBox::Cancel);
  });
  editText(ctx, text);
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_EQ(text->text, QStringLiteral("old"));
  EXPECT_TRUE(text->texCallFailed);

  scriptDialog([](TextEnterDlg *, QLineEdit *line) {
    // End puts the cursor behind the old string and drops a selection, so the letters are
    // appended: "old" and "er" give "older".
    QTest::keyClick(line, Qt::Key_End);
    typeLine(line, QStringLiteral("er"));
    QTest::keyClick(line, Qt::Key_Return);
  });
  editText(ctx, text);
  EXPECT_TRUE(dialogSeen);
  EXPECT_FALSE(dialogLeftOpen);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(text->text, QStringLiteral("older"));
  EXPECT_FALSE(text->texCallFailed);
  EXPECT_TRUE(frame->isWindowModified());

  frame->undo();
  // Read through the same pointer as before: undo and redo change the text object in place and do
  // not exchange it for another.
  EXPECT_EQ(text->text, QStringLiteral("old"));
  EXPECT_TRUE(text->texCallFailed);
  frame->redo();
  EXPECT_EQ(text->text, QStringLiteral("older"));
  std::unique_ptr<CFigContext> copy = saveAndReadBack();
  ASSERT_EQ(copy->drawing.objects.size(), 1);
  EXPECT_EQ(static_cast<FigText *>(copy->drawing.objects.first())->text, QStringLiteral("older"));
}

TEST_F(DrawTextArrowTest, ArrowClicksOnAnEndAndOnACorner) {
  // At zoom 1 a pixel is 15 FIG units.
  FigLine *line = add(
      testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{300, 300}, {1500, 300}, {1500, 1500}}));
  FigLine *box = add(testsupport::makeBox(ctx->getNextId(), 3000, 300, 4500, 1500));
  frame->redisplayCanvas();
  choose(cmd::Arrow);

  // Neither click may give an arrow: a box has no open end, and the point at (1500, 300) has a
  // neighbour on both sides.
  click(200, 20); // the box's first corner (3000, 300)
  click(100, 20); // the line's inner point (1500, 300)
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_EQ(box->backwardArrow, nullptr);

  click(100, 100); // the line's last point (1500, 1500)
  ASSERT_NE(line->forwardArrow, nullptr);
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(frame->isWindowModified());
  {
    std::unique_ptr<CFigContext> copy = saveAndReadBack();
    ASSERT_EQ(copy->drawing.objects.size(), 2);
    FigObject *read = copy->drawing.objects.first();
    ASSERT_NE(read->forwardArrow, nullptr);
    EXPECT_EQ(read->backwardArrow, nullptr);
    EXPECT_EQ(copy->drawing.objects.last()->backwardArrow, nullptr);
  }

  // A second click on the same end takes the arrow off, as a step of its own. The two undos
  // therefore first bring the arrow back and then remove it, and the redo sets it again.
  click(100, 100);
  EXPECT_EQ(line->forwardArrow, nullptr);
  EXPECT_EQ(steps(), 2);
  frame->undo();
  EXPECT_NE(line->forwardArrow, nullptr);
  frame->undo();
  EXPECT_EQ(line->forwardArrow, nullptr);
  frame->redo();
  EXPECT_NE(line->forwardArrow, nullptr);
}

TEST_F(DrawTextArrowTest, TangentAndNormalClicksOnASegment) {
  // At zoom 1.5 a pixel is 10 FIG units: pixel (100, 100) is (1000, 1000).
  ctx->zoom = 1.5f;
  add(testsupport::makeLine(ctx->getNextId(), T_POLYLINE, {{200, 1000}, {1800, 1000}}));
  frame->redisplayCanvas();
  choose(cmd::Tangent);
  click(100, 100);
  // Switches the length drawn from a centimetre to an inch. The tangent before it reaches 1200 /
  // 2.54 / 2 = 236 units to each side of the press, from 764 to 1236; the normal reaches 1200 / 2
  // = 600, from 400 to 1600.
  ctx->metric = false;
  choose(cmd::Normal);
  click(100, 100);
  EXPECT_EQ(steps(), 2);
  EXPECT_TRUE(frame->isWindowModified());

  std::unique_ptr<CFigContext> copy = saveAndReadBack();
  ASSERT_EQ(copy->drawing.objects.size(), 3);
  EXPECT_EQ(testsupport::pointsOf(static_cast<FigLine *>(copy->drawing.objects.at(1))),
            (QList<QPoint>{{764, 1000}, {1000, 1000}, {1236, 1000}}));
  EXPECT_EQ(testsupport::pointsOf(static_cast<FigLine *>(copy->drawing.objects.at(2))),
            (QList<QPoint>{{1000, 400}, {1000, 1000}, {1000, 1600}}));

  // Steps go back in reverse order, the normal first and then the tangent, so the single redo
  // brings the tangent.
  frame->undo();
  frame->undo();
  EXPECT_EQ(ctx->drawing.objects.size(), 1);
  frame->redo();
  ASSERT_EQ(ctx->drawing.objects.size(), 2);
  EXPECT_EQ(testsupport::pointsOf(static_cast<FigLine *>(ctx->drawing.objects.at(1))),
            (QList<QPoint>{{764, 1000}, {1000, 1000}, {1236, 1000}}));
}

} // namespace TRAZEL_UNITY_ID
