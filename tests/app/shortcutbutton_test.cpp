// The shortcut recording button: what it records, what it swallows, when it
// stops.

#include "preferences/ShortcutButton.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {
// One key press as a keyboard would deliver it: the text is UTF-8 and travels with the key, so
// Ctrl+S carries the control character "\x13" rather than a letter.
struct Press {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char *text;
};

// Gives each test a fresh, unchecked button and a log of the sequences it emits. A test starts
// recording with setChecked(true), then feeds keys through press() for real delivery or filtered()
// for the filter's verdict alone.
class ShortcutButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    button = new ShortcutButton(&host);
    // Each emission is appended, so tests can check both how often the signal fired and what the
    // sequence looked like at every step.
    QObject::connect(button, &ShortcutButton::keySequenceChanged,
                     [this](const QKeySequence &s) { emitted.push_back(s); });
  }

  // Sent to another widget: the button sees it through the application.
  bool press(const Press &p) {
    QKeyEvent event(QEvent::KeyPress, p.key, p.modifiers, QString::fromUtf8(p.text));
    QApplication::sendEvent(&other, &event);
    return event.isAccepted();
  }

  // The filter's own answer: true when the press goes no further.
  bool filtered(const Press &p) {
    // Calling the filter directly exposes its return value, which sendEvent would blend with the
    // receiver's own result.
    QKeyEvent event(QEvent::KeyPress, p.key, p.modifiers, QString::fromUtf8(p.text));
    return button->eventFilter(&other, &event);
  }

  QWidget host;
  QWidget other;
  ShortcutButton *button = nullptr; // borrows: owned by host
  std::vector<QKeySequence> emitted;
};
} // namespace

TEST_F(ShortcutButtonTest, RecordsOneCombinationPerKeyPressWithTheModifierRules) {
  struct Case {
    const char *name;
    Press press;
    QKeyCombination recorded; // Qt::Key_unknown: nothing recorded
  };
  // Shift is kept for letters, function keys, space and Return, but dropped for plus, where the
  // press with Shift records as plain Key_Plus. The keypad modifier is dropped too:
  // Ctrl+Alt+Meta+keypad 1 records as Ctrl+Alt+Meta+1.
  const Case cases[] = {
      {"bare Ctrl", {Qt::Key_Control, Qt::ControlModifier, ""}, Qt::Key_unknown},
      {"bare Shift", {Qt::Key_Shift, Qt::ShiftModifier, ""}, Qt::Key_unknown},
      {"Ctrl+S", {Qt::Key_S, Qt::ControlModifier, "\x13"}, Qt::CTRL | Qt::Key_S},
      {"Shift+A", {Qt::Key_A, Qt::ShiftModifier, "A"}, Qt::SHIFT | Qt::Key_A},
      {"plus with Shift", {Qt::Key_Plus, Qt::ShiftModifier, "+"}, Qt::Key_Plus},
      {"Shift+F1", {Qt::Key_F1, Qt::ShiftModifier, ""}, Qt::SHIFT | Qt::Key_F1},
      {"Shift+space", {Qt::Key_Space, Qt::ShiftModifier, " "}, Qt::SHIFT | Qt::Key_Space},
      {"Shift+Return", {Qt::Key_Return, Qt::ShiftModifier, "\r"}, Qt::SHIFT | Qt::Key_Return},
      {"Ctrl+Alt+Meta+keypad 1",
       {Qt::Key_1, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier,
        "1"},
       Qt::CTRL | Qt::ALT | Qt::META | Qt::Key_1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    button->setChecked(true);
    // Clearing after recording has started leaves only what this press emits, so emitted[0] is the
    // case's own result.
    emitted.clear();
    const bool swallowed = filtered(c.press);
    if (c.recorded.key() == Qt::Key_unknown) {
      // A modifier on its own is let through and emits nothing, because the combination is not
      // complete yet.
      EXPECT_FALSE(swallowed);
      EXPECT_TRUE(emitted.empty());
    } else {
      EXPECT_TRUE(swallowed);
      ASSERT_EQ(emitted.size(), 1u);
      EXPECT_EQ(emitted[0], QKeySequence(c.recorded));
    }
    // One combination does not end the recording, and neither does a bare modifier.
    EXPECT_TRUE(button->isChecked());
    // Unchecking lets the next setChecked(true) begin a new recording; otherwise combinations
    // would pile up across cases and emitted[0] would hold more than one.
    button->setChecked(false);
  }
}

TEST_F(ShortcutButtonTest, StopsAfterTheFourthCombinationAndStartsAfreshNextTime) {
  EXPECT_EQ(button->text(), QStringLiteral("Record"));
  button->setChecked(true);
  EXPECT_EQ(button->text(), QStringLiteral("Stop Recording"));
  // Five keys for a sequence that holds at most four: Z arrives after recording has ended.
  const Press keys[] = {{Qt::Key_C, Qt::NoModifier, "c"},
                        {Qt::Key_O, Qt::NoModifier, "o"},
                        {Qt::Key_X, Qt::NoModifier, "x"},
                        {Qt::Key_Y, Qt::NoModifier, "y"},
                        {Qt::Key_Z, Qt::NoModifier, "z"}};
  for (const Press &p : keys)
    press(p);
  // Every accepted key emits the whole sequence so far: C, then C,O, then C,O,X, then C,O,X,Y. Z
  // adds no fifth emission.
  ASSERT_EQ(emitted.size(), 4u);
  EXPECT_EQ(emitted[0], QKeySequence(Qt::Key_C));
  EXPECT_EQ(emitted[1], QKeySequence(Qt::Key_C, Qt::Key_O));
  EXPECT_EQ(emitted[3], QKeySequence(Qt::Key_C, Qt::Key_O, Qt::Key_X, Qt::Key_Y));
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(button->text(), QStringLiteral("Record"));

  button->setChecked(true);
  press(keys[4]);
  // Z stands alone, which shows that the earlier four combinations were discarded when recording
  // restarted.
  EXPECT_EQ(emitted.back(), QKeySequence(Qt::Key_Z));
}

TEST_F(ShortcutButtonTest, SwallowsShortcutsReleasesAndClosesOnlyWhileRecording) {
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
  // Key events start out accepted, so the flag is cleared first; a set flag afterwards then means
  // that something handled the event.
  override.ignore();
  EXPECT_FALSE(QApplication::sendEvent(&other, &override) && override.isAccepted());

  button->setChecked(true);
  for (QEvent::Type type : {QEvent::KeyRelease, QEvent::Close}) {
    // A plain QEvent carries a type but no key data, so the answer here rests on the type alone.
    QEvent event(type);
    EXPECT_TRUE(button->eventFilter(&other, &event));
  }
  QKeyEvent recorded(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
  recorded.ignore();
  EXPECT_TRUE(button->eventFilter(&other, &recorded));
  // Accepting the override tells Qt to deliver the key as an ordinary press instead of triggering
  // a shortcut, and that press is what gets recorded next.
  EXPECT_TRUE(recorded.isAccepted());
  EXPECT_TRUE(filtered({Qt::Key_N, Qt::ControlModifier, "\x0e"}));
  EXPECT_EQ(emitted.back(), QKeySequence(Qt::CTRL | Qt::Key_N));

  // A press anywhere stops recording and goes nowhere.
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(QApplication::sendEvent(button, &click));
  EXPECT_FALSE(button->isChecked());
  // Counted after the click, so the comparison covers only the Q press, which must add nothing
  // once recording has stopped.
  const size_t count = emitted.size();
  press({Qt::Key_Q, Qt::NoModifier, "q"});
  EXPECT_EQ(emitted.size(), count);
}

TEST_F(ShortcutButtonTest, IsAsWideAsTheWiderTextWhicheverIsShown) {
  const int unchecked = button->sizeHint().width();
  button->setChecked(true);
  // The width must not change with the text, or the layout around the button would shift when
  // recording starts.
  EXPECT_EQ(button->sizeHint().width(), unchecked);
  EXPECT_EQ(button->text(), QStringLiteral("Stop Recording"));
  // An ordinary push button with the recording text gives the minimum width; the unchecked button
  // must already reserve at least that much.
  QPushButton probe(QStringLiteral("Stop Recording"));
  EXPECT_GE(unchecked, probe.sizeHint().width());
  button->setChecked(false);
}

} // namespace TRAZEL_UNITY_ID
