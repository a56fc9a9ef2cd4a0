// Key bindings: the defaults, their storage under "custom key bindings" and
// their return after a restart; the main window's geometry.

#include "MainWindowFixture.h"

#include "app/KeyCommand.h"
#include "app/MenuKeyCommand.h"
#include "app/ShapesToolbar.h"
#include "modes/mode.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QShortcut>

namespace TRAZEL_UNITY_ID {

namespace {
// Returned by value without a copy, which QSettings does not allow. It opens the same settings the
// window stores into when it closes, so a test reads here what a run left behind.
QSettings store() {
  return QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
}

// Group 0 holds the menu commands and group 1 the drawing tools. The result is null when the group
// lacks the command, and most callers dereference it unchecked. The tests look a command up again
// after restart() instead of keeping the pointer.
KeyCommand *findCommand(int group, int command) {
  for (KeyCommand *key : keyCommandGroups.at(group)->commands)
    if (key->command == command)
      return key;
  return nullptr;
}

// Portable text keeps the expected keys independent of the language. A comma separates key presses
// and the space after it is optional: "B, O" and "B,O" both mean B, then O.
QKeySequence portable(const char *text) {
  return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}
} // namespace

class KeyBindingsTest : public MainWindowTest {
protected:
  void SetUp() override {
    QSettings s(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
    // These keys go before the base SetUp makes the window, which takes its bindings and geometry
    // from the store. A value left by an earlier test would otherwise replace the defaults
    // expected here.
    for (const char *key :
         {"custom key bindings", "window maximized", "window position", "window size"})
      s.remove(QString::fromLatin1(key));
    s.sync();
    MainWindowTest::SetUp();
  }

  // Closes the window as the user does (storing its state) and starts a new
  // one as the next run of the program does.
  void restart() {
    // The store is written during close(), so this has to come before TearDown. A failed assertion
    // leaves restart() alone; the calling test runs on.
    ASSERT_TRUE(window->close());
    TearDown();
    // The base version is called by name because this class's own SetUp would remove the very keys
    // the new window has to find.
    MainWindowTest::SetUp();
  }
};

// Checks a tool binding from its key sequence, through the QShortcut owned by the window, to the
// tool it selects.
TEST_F(KeyBindingsTest, DefaultToolBindingsAreWindowShortcutsThatPickTheirTool) {
  ASSERT_EQ(keyCommandGroups.size(), 2);
  EXPECT_EQ(keyCommandGroups[0]->title, QStringLiteral("Menu and toolbar items"));
  EXPECT_EQ(keyCommandGroups[1]->title, QStringLiteral("Drawing tools"));
  EXPECT_EQ(keyCommandGroups[0]->commands.size(), 14);
  ASSERT_EQ(keyCommandGroups[1]->commands.size(), 29);

  struct Case {
    int command;
    const char *sequence;
  };
  const Case cases[] = {{Command::Copy, "C, O"},     {Command::Box, "B, O"},
                        {Command::Polyline, "P, L"}, {Command::EllipseByDiameter, "E, D"},
                        {Command::Delete, "D, E"},   {Command::SelectObjects, "S"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sequence);
    KeyCommand *key = findCommand(1, c.command);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->shortcut);
    EXPECT_EQ(key->shortcut->key(), portable(c.sequence));
    EXPECT_EQ(key->shortcut->parent(), window.get());
    EXPECT_EQ(key->shortcut->context(), Qt::WindowShortcut);
    // Emitting the signal tests the connection to the tool without depending on keyboard focus or
    // on the timing of a two-key sequence.
    emit key->shortcut->activated();
    EXPECT_EQ(cur_command, c.command);
  }
  // Rows 5 and 6 share a label but drive two tools.
  EXPECT_EQ(findCommand(1, Command::EllipseByRadius)->label,
            findCommand(1, Command::EllipseByDiameter)->label);
}

// A menu command has no QShortcut of its own: its sequence sits on the QAction, which is found
// from the command number.
TEST_F(KeyBindingsTest, DefaultMenuBindingsAreTheShortcutsOfTheActions) {
  struct Case {
    int command;
    QAction *action;
    const char *sequence;
  };
  const Case cases[] = {
      {Command::FileNew, window->ui.actionNew, "Ctrl+N"},
      {Command::EditCopy, window->ui.actionCopy, "Ctrl+C"},
      {Command::ViewZoomIn, window->ui.actionZoomIn, "Ctrl++"},
      {Command::ViewZoomToSelectionRevert, window->ui.actionZoomToSelectionRevert, "Shift+."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sequence);
    EXPECT_EQ(actionForCommand(window.get(), c.command), c.action);
    EXPECT_EQ(c.action->shortcut(), portable(c.sequence));
    EXPECT_FALSE(findCommand(0, c.command)->shortcut); // the action is the binding
  }
  // The menu Copy and the copy tool are separate bindings.
  EXPECT_EQ(*findCommand(1, Command::Copy)->keySequence, portable("C,O"));

  // Ctrl+N makes a new document through the action.
  const int before = window->documentWindows().size();
  window->ui.actionNew->trigger();
  EXPECT_EQ(window->documentWindows().size(), before + 1);
}

// A new sequence waits in newKeySequence until it is activated or reset, as with OK and Cancel in
// a dialog.
TEST_F(KeyBindingsTest, PendingSequencesApplyOnlyWhenActivated) {
  KeyCommand *box = findCommand(1, Command::Box);
  QShortcut *inForce = box->shortcut;
  box->activateNewKeySequence(); // nothing pending
  // Comparing pointers shows that activating with nothing pending keeps the same shortcut object,
  // not merely an equal key.
  EXPECT_EQ(box->shortcut, inForce);

  box->setNewKeySequence(portable("X"));
  // The second pending sequence replaces the first: X never comes into force, and B,O stays until
  // the activation.
  box->setNewKeySequence(portable("Ctrl+Shift+B"));
  EXPECT_EQ(box->shortcut->key(), portable("B,O"));
  box->activateNewKeySequence();
  EXPECT_EQ(box->shortcut->key(), portable("Ctrl+Shift+B"));
  EXPECT_EQ(box->newKeySequence, nullptr);

  // Going back to the default is itself a pending change, so the reset drops it and Ctrl+Shift+B
  // remains.
  box->setDefaultKeySequence();
  box->resetNewKeySequence(); // Cancel
  EXPECT_EQ(*box->keySequence, portable("Ctrl+Shift+B"));
  box->setDefaultKeySequence();
  box->activateNewKeySequence(); // OK
  EXPECT_EQ(box->shortcut->key(), portable("B,O"));

  KeyCommand *save = findCommand(0, Command::FileSave);
  save->setNewKeySequence(portable("F2"));
  save->activateNewKeySequence();
  // For a menu command, activation has to reach the action, since that is where its shortcut
  // lives.
  EXPECT_EQ(window->ui.actionSave->shortcut(), portable("F2"));
}

TEST_F(KeyBindingsTest, ChangedAndRemovedBindingsAreStoredAsJsonAndReturnAfterRestart) {
  KeyCommand *save = findCommand(0, Command::FileSave);
  save->setNewKeySequence(portable("Ctrl+Shift+K"));
  save->activateNewKeySequence();
  KeyCommand *polyline = findCommand(1, Command::Polyline);
  // An empty sequence means the binding is removed. It still needs a stored element, because a
  // command without one gets its default back.
  polyline->setNewKeySequence(QKeySequence());
  polyline->activateNewKeySequence();
  EXPECT_FALSE(polyline->shortcut);
  // Changed and set back: no element.
  KeyCommand *box = findCommand(1, Command::Box);
  box->setNewKeySequence(portable("X"));
  box->activateNewKeySequence();
  box->setDefaultKeySequence();
  box->activateNewKeySequence();

  restart();

  // This text was written by the close inside restart(), and the window now open has already been
  // built from it.
  const QString text = store().value(QStringLiteral("custom key bindings")).toString();
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  ASSERT_TRUE(doc.isArray()) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\n    {"))) << text.toStdString();
  const QJsonArray array = doc.array();
  // Three commands were changed but two elements remain: FileSave and Polyline. Box went to X and
  // back to B,O, which equals its default.
  ASSERT_EQ(array.size(), 2);
  // Group order: the menu command first.
  EXPECT_EQ(array[0].toObject().keys(),
            (QStringList{QStringLiteral("COMMAND"), QStringLiteral("SHORTCUT")}));
  EXPECT_EQ(array[0]["COMMAND"].toString(), QStringLiteral("FileSave"));
  EXPECT_EQ(array[0]["SHORTCUT"].toString(), QStringLiteral("Ctrl+Shift+K"));
  EXPECT_EQ(array[1]["COMMAND"].toString(), QStringLiteral("Polyline"));
  EXPECT_EQ(array[1]["SHORTCUT"].toString(), QString());

  EXPECT_EQ(window->ui.actionSave->shortcut(), portable("Ctrl+Shift+K"));
  EXPECT_FALSE(findCommand(1, Command::Polyline)->shortcut);
  EXPECT_TRUE(findCommand(1, Command::Polyline)->keySequence->isEmpty());
  EXPECT_EQ(findCommand(1, Command::Box)->shortcut->key(), portable("B,O"));

  // Still removed after a second restart.
  restart();
  // The second run changed nothing itself, so this shows that bindings read from the store are
  // written again at close and not lost.
  EXPECT_FALSE(findCommand(1, Command::Polyline)->shortcut);
  EXPECT_EQ(window->ui.actionSave->shortcut(), portable("Ctrl+Shift+K"));
}

// Unusable text gives an empty map, and so does a lone object outside an array. Inside an array, a
// bad element is skipped and the rest still count: the 7 is passed over and Box gets Alt+B, X.
// When a command appears twice, the later element wins, here F4 over F3.
TEST_F(KeyBindingsTest, StoredTextIsReadLeniently) {
  struct Case {
    const char *stored;
    int command; // -1: every command keeps its default
    const char *expected;
  };
  const Case cases[] = {
      {"not json", -1, ""},
      {"{\"COMMAND\": \"FileSave\", \"SHORTCUT\": \"F3\"}", -1, ""},
      {"[{\"COMMAND\": \"NoSuchCommand\", \"SHORTCUT\": \"F3\"}]", -1, ""},
      {"[{\"COMMAND\": \"FileSave\", \"SHORTCUT\": \"F3\"},"
       " {\"COMMAND\": \"FileSave\", \"SHORTCUT\": \"F4\"}]",
       Command::FileSave, "F4"},
      {"[7, {\"COMMAND\": \"Box\", \"SHORTCUT\": \"Alt+B, X\"}]", Command::Box, "Alt+B, X"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    {
      // The inner scope destroys this object, which writes its changes out, before another one
      // reads the value.
      QSettings s = store();
      s.setValue(QStringLiteral("custom key bindings"), QString::fromUtf8(c.stored));
    }
    QSettings s = store();
    const auto map = readCustomKeyBindings(s);
    if (c.command < 0) {
      EXPECT_TRUE(map.isEmpty());
      continue;
    }
    ASSERT_TRUE(map.contains(static_cast<Command::CommandEnumItem>(c.command)));
    EXPECT_EQ(map.value(static_cast<Command::CommandEnumItem>(c.command)), portable(c.expected));
  }
}

TEST_F(KeyBindingsTest, SequencesAreStoredAsPortableText) {
  // Portable text names keys in English whatever the language; a store
  // written in a translated native form still reads.
  EXPECT_EQ(keySequenceFromStored(QStringLiteral("Ctrl+Shift+K, Alt+F4")),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K, Qt::ALT | Qt::Key_F4));
  // The first plus joins the modifier to the key and the second is the key itself.
  EXPECT_EQ(keySequenceFromStored(QStringLiteral("Ctrl++")), QKeySequence(Qt::CTRL | Qt::Key_Plus));
  EXPECT_TRUE(keySequenceFromStored(QString()).isEmpty());

  KeyCommand *undo = findCommand(0, Command::EditUndo);
  undo->setNewKeySequence(QKeySequence(Qt::META | Qt::Key_Backspace));
  undo->activateNewKeySequence();
  QSettings s = store();
  // Called directly, so the stored form can be checked without closing the window.
  writeCustomKeyBindings(&s);
  const QJsonArray array =
      QJsonDocument::fromJson(s.value(QStringLiteral("custom key bindings")).toString().toUtf8())
          .array();
  // Undo is the one command away from its default, hence a single element.
  ASSERT_EQ(array.size(), 1);
  EXPECT_EQ(array[0]["SHORTCUT"].toString(), QStringLiteral("Meta+Backspace"));
}

TEST_F(KeyBindingsTest, GeometryOfAnEmptyStoreAndAfterANormalClose) {
  EXPECT_FALSE(window->isMaximized());
  EXPECT_EQ(window->pos(), QPoint(100, 50));
  EXPECT_EQ(window->size(), QSize(650, 700));

  window->move(120, 80);
  window->resize(700, 640);
  // The position is read back, as the window system may not place the window exactly where it was
  // asked to.
  const QPoint pos = window->pos();
  restart();
  EXPECT_FALSE(store().value(QStringLiteral("window maximized")).toBool());
  EXPECT_EQ(store().value(QStringLiteral("window position")).toPoint(), pos);
  EXPECT_EQ(store().value(QStringLiteral("window size")).toSize(), QSize(700, 640));
  EXPECT_EQ(window->pos(), pos);
  EXPECT_EQ(window->size(), QSize(700, 640));
}

TEST_F(KeyBindingsTest, AMaximisedCloseKeepsTheStoredNormalGeometry) {
  window->move(130, 90);
  window->resize(600, 500);
  const QPoint pos = window->pos();
  // This normal close puts the position and the 600 by 500 size in the store, giving the maximised
  // close that follows something to preserve.
  restart();
  window->showMaximized();
  // Closing while maximised sets the flag but leaves the stored position and size alone, so the
  // screen-filling size never replaces 600 by 500.
  restart();
  EXPECT_TRUE(store().value(QStringLiteral("window maximized")).toBool());
  EXPECT_EQ(store().value(QStringLiteral("window position")).toPoint(), pos);
  EXPECT_EQ(store().value(QStringLiteral("window size")).toSize(), QSize(600, 500));
  EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));

  // Back in the normal state, the next close clears the flag and stores the new geometry again.
  window->showNormal();
  window->move(140, 100);
  window->resize(610, 520);
  const QPoint normalPos = window->pos();
  restart();
  EXPECT_FALSE(store().value(QStringLiteral("window maximized")).toBool());
  EXPECT_EQ(store().value(QStringLiteral("window position")).toPoint(), normalPos);
  EXPECT_EQ(store().value(QStringLiteral("window size")).toSize(), QSize(610, 520));
}

} // namespace TRAZEL_UNITY_ID
