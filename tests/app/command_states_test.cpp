// Which menu and toolbar commands of the main window are enabled: each one
// exactly while it can act on the active document, followed through the
// events that change that (a document opened, closed or activated, the
// history, the clipboard, the selection, Escape, the tool).

#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "modes/mode.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTest>

namespace TRAZEL_UNITY_ID {

namespace {

// Two boxes: one on depth 50, one on depth 100, side by side.
const QByteArray TWO_BOXES = "#FIG 3.2\n"
                             "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                             "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                             "\t 300 300 900 300 900 900 300 900 300 300\n"
                             "2 2 0 1 0 7 100 -1 -1 0.000 0 0 -1 0 0 5\n"
                             "\t 1200 300 1800 300 1800 900 1200 900 1200 300\n";
// On the left edge of each box.
const QPoint EDGE_50(300, 600);
const QPoint EDGE_100(1200, 600);

using Action = QAction *Ui_MainFrmClass::*;

// The commands that act on the active document.
const struct {
  const char *name;
  Action action;
} DOCUMENT_COMMANDS[] = {
    {"Close", &Ui_MainFrmClass::actionFileClose},
    {"Save", &Ui_MainFrmClass::actionSave},
    {"Save As", &Ui_MainFrmClass::actionSaveAs},
    {"Export", &Ui_MainFrmClass::actionExport},
    {"Export Again", &Ui_MainFrmClass::actionExportAgain},
    {"Properties", &Ui_MainFrmClass::actionProperties},
    {"Undo", &Ui_MainFrmClass::actionUndo},
    {"Redo", &Ui_MainFrmClass::actionRedo},
    {"Cut", &Ui_MainFrmClass::actionCut},
    {"Copy", &Ui_MainFrmClass::actionCopy},
    {"Paste", &Ui_MainFrmClass::actionPaste},
    {"Select All", &Ui_MainFrmClass::actionSelectAll},
    {"Create Smart Links", &Ui_MainFrmClass::actionCreateSmartLinks},
    {"Zoom in", &Ui_MainFrmClass::actionZoomIn},
    {"Zoom out", &Ui_MainFrmClass::actionZoomOut},
    {"Zoom to selection", &Ui_MainFrmClass::actionZoomToSelection},
    {"Zoom to selection (revert)", &Ui_MainFrmClass::actionZoomToSelectionRevert},
    {"Create", &Ui_MainFrmClass::actionCreateCompound},
    {"Break", &Ui_MainFrmClass::actionBreakCompound},
    {"Open", &Ui_MainFrmClass::actionOpenCompound},
    {"Close compound", &Ui_MainFrmClass::actionCloseCompound},
    {"Convert", &Ui_MainFrmClass::actionConvertLineSpline},
    {"Align left", &Ui_MainFrmClass::actionAlignLeft},
    {"Align top", &Ui_MainFrmClass::actionAlignTop},
    {"Align right", &Ui_MainFrmClass::actionAlignRight},
    {"Align bottom", &Ui_MainFrmClass::actionAlignBottom},
    {"Align centered horizontal", &Ui_MainFrmClass::actionAlignCenterH},
    {"Align centered vertical", &Ui_MainFrmClass::actionAlignCenterV},
    {"Align centered", &Ui_MainFrmClass::actionAlignCenterHV},
};

// The commands that need no document.
const Action WINDOW_COMMANDS[] = {
    &Ui_MainFrmClass::actionNew,
    &Ui_MainFrmClass::actionOpen,
    &Ui_MainFrmClass::actionExit,
    &Ui_MainFrmClass::actionOpenPalette,
    &Ui_MainFrmClass::actionOpenPageSetup,
    &Ui_MainFrmClass::actionOpenLibrary,
    &Ui_MainFrmClass::actionOpenConsoleView,
    &Ui_MainFrmClass::actionPreferences,
};

// The commands whose state depends on more than an active document, in the
// order of the letters of a row's expectation.
const Action FOLLOWING[] = {
    &Ui_MainFrmClass::actionUndo,
    &Ui_MainFrmClass::actionRedo,
    &Ui_MainFrmClass::actionCut,
    &Ui_MainFrmClass::actionCopy,
    &Ui_MainFrmClass::actionPaste,
    &Ui_MainFrmClass::actionSelectAll,
    &Ui_MainFrmClass::actionZoomToSelection,
    &Ui_MainFrmClass::actionZoomToSelectionRevert,
    &Ui_MainFrmClass::actionCreateCompound,
    &Ui_MainFrmClass::actionAlignLeft,
};
const char FOLLOWING_NAMES[] = "URXCPAZVGL";

class CommandStatesTest : public FigureWindowTest {
protected:
  void TearDown() override {
    setClipboard(nullptr);
    FigureWindowTest::TearDown();
  }

  QAction *action(Action a) const { return window->ui.*a; }
  void trigger(Action a) { action(a)->trigger(); }

  // The enabled state of the FOLLOWING commands, one letter each when
  // enabled, '.' when not.
  QString following() const {
    QString shown;
    for (int i = 0; i < int(std::size(FOLLOWING)); ++i)
      shown +=
          action(FOLLOWING[i])->isEnabled() ? QLatin1Char(FOLLOWING_NAMES[i]) : QLatin1Char('.');
    return shown;
  }

  // The seven align commands enabled, or all disabled.
  void expectAligns(bool enabled) {
    for (const auto &c : DOCUMENT_COMMANDS)
      if (QString::fromLatin1(c.name).startsWith(QStringLiteral("Align"))) {
        EXPECT_EQ(action(c.action)->isEnabled(), enabled) << c.name;
      }
  }

  void closeAll() {
    for (QTChildFrm *frame : window->documentWindows()) {
      frame->figContext->resetModifiedflag();
      window->findSubWindow(frame)->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_TRUE(window->documentWindows().isEmpty());
    ASSERT_EQ(active(), nullptr);
  }

  void activate(QTChildFrm *frame) {
    window->documentArea->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(window->findSubWindow(frame)));
    ASSERT_EQ(active(), frame);
  }
};

} // namespace

// Without a document every command that works on one is disabled; the
// commands that need none stay enabled. A new document brings back those that
// can act on an empty drawing.
TEST_F(CommandStatesTest, WithoutADocumentOnlyTheWindowCommandsAreEnabled) {
  ASSERT_NO_FATAL_FAILURE(closeAll());
  for (const auto &c : DOCUMENT_COMMANDS)
    EXPECT_FALSE(action(c.action)->isEnabled()) << c.name;
  for (Action a : WINDOW_COMMANDS)
    EXPECT_TRUE(action(a)->isEnabled()) << action(a)->text().toStdString();

  // A new, empty document.
  trigger(&Ui_MainFrmClass::actionNew);
  QApplication::processEvents();
  ASSERT_NE(active(), nullptr);
  const QStringList enabled = {
      "Close",   "Save",    "Save As", "Export", "Export Again", "Properties", "Create Smart Links",
      "Zoom in", "Zoom out"};
  for (const auto &c : DOCUMENT_COMMANDS)
    EXPECT_EQ(action(c.action)->isEnabled(), enabled.contains(QString::fromLatin1(c.name)))
        << c.name;

  // Closing it again disables them all again.
  ASSERT_NO_FATAL_FAILURE(closeAll());
  for (const auto &c : DOCUMENT_COMMANDS)
    EXPECT_FALSE(action(c.action)->isEnabled()) << c.name;
}

// One figure taken through the events that change what the history, the
// clipboard and selection commands can act on; after each step the commands
// show exactly that. Letters: Undo, Redo, cut (X), Copy, Paste, select All,
// Zoom to selection, its reVert, create compound (G), align Left.
TEST_F(CommandStatesTest, EachCommandFollowsWhatItCanActOn) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("states.fig"), TWO_BOXES));
  FigObject *box50 = ctx->drawing.objects.at(0);
  const struct {
    const char *step;
    std::function<void()> run;
    const char *expected;
  } rows[] = {
      {"opened", [] {}, ".....A...."},
      {"click on a box", [&] { click(EDGE_50); }, "..XC.AZ.GL"},
      {"Escape", [&] { key(Qt::Key_Escape); }, ".....A...."},
      {"Select All", [&] { trigger(&Ui_MainFrmClass::actionSelectAll); }, "..XC.AZ.GL"},
      {"Escape again", [&] { key(Qt::Key_Escape); }, ".....A...."},
      {"click, then Escape on the box's page",
       [&] {
         click(EDGE_50);
         ASSERT_EQ(window->currentAttrPage(), PAGE_BOX);
         QTest::keyClick(window->attrPages[PAGE_BOX], Qt::Key_Escape);
       },
       ".....A...."},
      {"click, then Copy",
       [&] {
         click(EDGE_50);
         trigger(&Ui_MainFrmClass::actionCopy);
       },
       "..XCPAZ.GL"},
      {"zoom to the selection", [&] { trigger(&Ui_MainFrmClass::actionZoomToSelection); },
       "..XCPAZVGL"},
      {"its revert", [&] { trigger(&Ui_MainFrmClass::actionZoomToSelectionRevert); }, "..XCPAZVGL"},
      // The other box stays to be selected.
      {"Cut", [&] { trigger(&Ui_MainFrmClass::actionCut); }, "U...PA.V.."},
      // The box comes back tagged.
      {"Undo", [&] { trigger(&Ui_MainFrmClass::actionUndo); }, ".RXCPAZVGL"},
      {"Redo", [&] { trigger(&Ui_MainFrmClass::actionRedo); }, "U...PA.V.."},
      {"Undo, then a new step",
       [&] {
         trigger(&Ui_MainFrmClass::actionUndo);
         click(EDGE_50);
         QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
         QApplication::sendEvent(child, &right);
       },
       "U.XCPAZVGL"},
      {"the box tool", [&] { window->toolPalette->buttonFor(cmd::Box)->click(); }, "U...P..V.."},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.step);
    row.run();
    EXPECT_EQ(following(), QString::fromLatin1(row.expected));
  }
  EXPECT_FALSE(box50->tagged);
}

// After Select All and Escape the compound and align commands are disabled
// at once, not at the next mouse release, and choosing one does nothing.
TEST_F(CommandStatesTest, EscapeDisablesTheCompoundAndAlignCommands) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("states.fig"), TWO_BOXES));
  trigger(&Ui_MainFrmClass::actionSelectAll);
  EXPECT_TRUE(action(&Ui_MainFrmClass::actionCreateCompound)->isEnabled());
  expectAligns(true);
  key(Qt::Key_Escape);
  EXPECT_FALSE(action(&Ui_MainFrmClass::actionCreateCompound)->isEnabled());
  expectAligns(false);
  trigger(&Ui_MainFrmClass::actionCreateCompound);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(ctx->drawing.objects.size(), 2);
}

// The commands show the active document's state: its own history, and the
// clipboard every document shares.
TEST_F(CommandStatesTest, StatesFollowTheActiveDocument) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("states.fig"), TWO_BOXES));
  QTChildFrm *first = child;
  click(EDGE_100);
  trigger(&Ui_MainFrmClass::actionCopy);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(first, &right);
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(following(), QStringLiteral("U.XCPAZ.GL"));

  QTChildFrm *second = window->newFile();
  ASSERT_NO_FATAL_FAILURE(activate(second));
  EXPECT_EQ(following(), QStringLiteral("....P....."));

  ASSERT_NO_FATAL_FAILURE(activate(first));
  EXPECT_EQ(following(), QStringLiteral("U.XCPAZ.GL"));
}

} // namespace TRAZEL_UNITY_ID
