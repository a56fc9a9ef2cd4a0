// The tool palette: every button sets the command, the page and the status
// text; one button stays checked; a tool change ends a gesture in progress.

#include "MainWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"
#include "model/u_msg.h"
#include "modes/modeEntries.h"

#include <QAbstractButton>
#include <QStatusBar>

namespace TRAZEL_UNITY_ID {

namespace {
// Drives the tool palette of the real main window by clicks and by direct calls, then compares the
// globals behind it, such as cur_command, message_line and action_on, with what the window shows.
// The PALETTE table feeds the test that walks through the buttons; the other tests take single
// commands. To observe mode entry and cancelling, tests plug in recordEntry and recordingCancel,
// which note their calls in variables of this file. Mode entries are shared state, so a test that
// replaces one saves it first and puts it back at the end.
struct PaletteCase {
  int command;
  int page;
  const char *status;
};

// One row for each button. The test that walks the table also expects 29 buttons in all, so a new
// button needs a row here and a higher count there.
const PaletteCase PALETTE[] = {
    {67, PAGE_EMPTY, "Select objects object with bounding box or via SHIFT SELECT"},
    {34, PAGE_EMPTY, "COPY objects"},
    {1, PAGE_ELLIPSE, "CIRCLE drawing: specify RADIUS"},
    {2, PAGE_ELLIPSE, "CIRCLE drawing: specify DIAMETER"},
    {3, PAGE_ELLIPSE, "ELLIPSE drawing: specify RADIUSES"},
    {4, PAGE_ELLIPSE, "ELLIPSE drawing: specify DIAMETERS"},
    {11, PAGE_CLOSED_SPLINE, "CLOSED SPLINE drawing: specify control points"},
    {10, PAGE_OPEN_SPLINE, "SPLINE drawing: specify control points"},
    {13, PAGE_CLOSED_SPLINE, "CLOSED INTERPOLATED SPLINE drawing"},
    {12, PAGE_OPEN_SPLINE, "INTERPOLATED SPLINE drawing"},
    {7, PAGE_BOX, "Rectangular BOX drawing"},
    {15, PAGE_REGPOLY, "Regular Polygon"},
    {8, PAGE_POLYGON, "POLYGON drawing"},
    {6, PAGE_POLYLINE, "POLYLINE drawing"},
    {9, PAGE_TEXT, "TEXT input (from keyboard)"},
    {5, PAGE_ARC, "ARC drawing: specify three points on the arc"},
    {44, PAGE_ARROW, "ADD/DELETE arrow head (left button)"},
    {16, PAGE_PICTURE, "PICTURE: add a picture"},
    {73, PAGE_TANGNORM, "TANGENT: add a tangent to a shape"},
    {74, PAGE_TANGNORM, "NORMAL: add a normal to a shape"},
    {56, PAGE_EMPTY,
     "FLIP objects (left button) or COPY & FLIP (right button) up or down. Set center using "
     "SHIFT+LEFT button"},
    {57, PAGE_EMPTY,
     "FLIP objects (left button) or COPY & FLIP (right button) left or right. Set center using "
     "SHIFT+LEFT button"},
    {58, PAGE_ROTATE,
     "ROTATE objects (left button) or COPY & ROTATE (right button) 90 degree. Set center using "
     "SHIFT+LEFT button"},
    {59, PAGE_ROTATE,
     "ROTATE objects (left button) or COPY & ROTATE (right button) -90 degree. Set center using "
     "SHIFT+LEFT button"},
    {39, PAGE_EMPTY, "ADD POINTs (to POLYLINE, POLYGON, CLOSED-SPLINE and SPLINE)"},
    {38, PAGE_EMPTY, "DELETE POINTs (from POLYLINE, POLYGON, CLOSED-SPLINE and SPLINE)"},
    {47, PAGE_UPDATE, "UPDATE objects to current settings"},
    {32, PAGE_EMPTY, "SCALE COMPOUND object"},
    {36, PAGE_EMPTY, "DELETE objects"},
};

// Looks at the buttons themselves instead of asking the palette, so two checked at once, or none,
// would show up.
QList<QAbstractButton *> checkedButtons(ShapesToolbar *palette) {
  QList<QAbstractButton *> result;
  for (QAbstractButton *b : palette->findChildren<QAbstractButton *>())
    if (b->isChecked())
      result << b;
  return result;
}

int enteredCommand = 0;
CFigContext *enteredContext = nullptr;
// Copies cur_command at the moment of entry, which shows that the command is already set when the
// mode starts.
void recordEntry(CFigContext *ctx) {
  enteredCommand = cur_command;
  enteredContext = ctx;
}

int cancelCalls = 0;
// Resets the gesture flag itself, as the end of a gesture requires, and counts the calls so that a
// test can tell one cancel from none.
void recordingCancel(CFigContext *, int, int) {
  ++cancelCalls;
  reset_action_on();
}
} // namespace

TEST_F(MainWindowTest, EveryPaletteButtonSetsCommandPageAndStatus) {
  ShapesToolbar *palette = window->toolPalette;
  for (const PaletteCase &c : PALETTE) {
    SCOPED_TRACE(c.command);
    QAbstractButton *button = palette->buttonFor(c.command);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(cur_command, c.command);
    EXPECT_EQ(window->currentAttrPage(), c.page);
    EXPECT_EQ(message_line, QString::fromUtf8(c.status));
    EXPECT_EQ(window->statusBar()->currentMessage(), QString::fromUtf8(c.status));
    // The list built from the buttons and the palette's own answer must agree; the list also
    // proves that the button of the previous row was released.
    EXPECT_EQ(checkedButtons(palette), QList<QAbstractButton *>{button});
    EXPECT_EQ(palette->checkedButton(), button);
  }
  // Catches a button that has no row in the table, which the loop alone would miss.
  EXPECT_EQ(palette->findChildren<QAbstractButton *>().size(), 29);
}

TEST_F(MainWindowTest, PaletteButtonsCarryTheirTips) {
  ShapesToolbar *palette = window->toolPalette;
  EXPECT_EQ(palette->ui.toolButtonText->toolTip(), QStringLiteral("TEXT input"));
  EXPECT_EQ(palette->ui.toolButtonArrow->toolTip(), QStringLiteral("ADD/DELETE arrow head"));
  EXPECT_EQ(palette->ui.toolButtonUpdate->toolTip(),
            QStringLiteral("UPDATE objects attribute to current settings"));
  EXPECT_EQ(palette->ui.toolButtonDelete->toolTip(), QStringLiteral("DELETE object"));
  // The flip and rotate tools show their tip as status text.
  for (int command : {56, 57, 58, 59})
    EXPECT_EQ(palette->buttonFor(command)->toolTip(), ShapesToolbar::statusTextFor(command));
  for (QAbstractButton *b : palette->findChildren<QAbstractButton *>()) {
    EXPECT_TRUE(b->isCheckable());
    // An icon whose image cannot be loaded gives a null pixmap, so this finds a missing picture.
    EXPECT_FALSE(b->icon().pixmap(24, 24).isNull()) << b->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, ClickingTheCheckedButtonKeepsItChecked) {
  QAbstractButton *box = window->toolPalette->buttonFor(7);
  box->click();
  // A checkable button standing alone would be switched off by a second click; here it has to stay
  // on.
  box->click();
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(cur_command, 7);
}

TEST_F(MainWindowTest, CommandsWithoutButtonUncheckOnly) {
  window->toolPalette->buttonFor(6)->click();
  for (int command : {37, 71, 68, 100, 14}) {
    // The palette's own switchCommand changes only which button is checked, so cur_command stays 6
    // from the click above. The free function of the same name, called below, changes both.
    window->toolPalette->switchCommand(command);
    EXPECT_TRUE(checkedButtons(window->toolPalette).isEmpty());
    EXPECT_EQ(cur_command, 6);
  }
  switchCommand(8);
  EXPECT_EQ(cur_command, 8);
  EXPECT_TRUE(window->toolPalette->buttonFor(8)->isChecked());
}

TEST_F(MainWindowTest, SelectCommandEntersTheModeOnly) {
  const ModeEntry polyline = modeEntryFor(6);
  setModeEntry(6, recordEntry);
  // Cleared first, because another test may have left a 6 here that would satisfy the check
  // without any call.
  enteredCommand = 0;
  selectCommand(6);
  EXPECT_EQ(cur_command, 6);
  EXPECT_EQ(enteredCommand, 6);
  EXPECT_EQ(enteredContext, getFigContext());
  // The palette still shows the select tool and its status text.
  EXPECT_TRUE(window->toolPalette->buttonFor(67)->isChecked());
  EXPECT_EQ(window->currentAttrPage(), PAGE_EMPTY);
  selectCommand(71);
  // Command 71 has no button in the palette, yet selectCommand still makes it current.
  EXPECT_EQ(cur_command, 71);
  setModeEntry(6, polyline);
}

TEST_F(MainWindowTest, PolygonAndPolylineEnterTheirEntryWithTheirCommand) {
  const ModeEntry polyline = modeEntryFor(6);
  const ModeEntry polygon = modeEntryFor(8);
  setModeEntry(6, recordEntry);
  setModeEntry(8, recordEntry);
  // Both commands now share one entry function, so only cur_command, read on entry, can tell
  // polygon from polyline: 8 is expected first, then 6.
  window->toolPalette->buttonFor(8)->click();
  EXPECT_EQ(enteredCommand, 8);
  window->toolPalette->buttonFor(6)->click();
  EXPECT_EQ(enteredCommand, 6);
  // The registered entries come back for the tests after this one.
  setModeEntry(6, polyline);
  setModeEntry(8, polygon);
}

TEST_F(MainWindowTest, ToolChangeClearsSelectionAndCentre) {
  CFigContext *ctx = getFigContext();
  auto *a = new FigEllipse;
  auto *b = new FigEllipse;
  a->tagged = true;
  b->tagged = true;
  // A mark of 2 together with the tag and curObject gives the tool change a full selection to
  // clear.
  b->marked = 2;
  ctx->drawing.objects << a << b;
  ctx->curObject = b;
  setcenter = true;
  window->toolPalette->buttonFor(58)->click();
  EXPECT_FALSE(a->tagged);
  EXPECT_FALSE(b->tagged);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_FALSE(setcenter);
  // Rotation marks every object of the working root.
  EXPECT_EQ(a->marked, 1);
  window->toolPalette->buttonFor(7)->click();
  // Leaving the rotate tool for the box tool has to take the mark off again.
  EXPECT_EQ(a->marked, 0);
}

TEST_F(MainWindowTest, ToolChangeCancelsTheGestureInProgress) {
  // A gesture is under way: a band is shown and its cancel handler waits.
  set_action_on();
  // The handler is set by hand along with the flag, so no real drawing gesture is needed.
  canvas_middlebut_proc = recordingCancel;
  cancelCalls = 0;
  switchCommand(7);
  EXPECT_EQ(cancelCalls, 1);
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(cur_command, 7);

  // A mode without a cancel handler still loses its gesture flag.
  clearCanvasHandlers();
  set_action_on();
  window->toolPalette->buttonFor(6)->click();
  EXPECT_EQ(action_on, 0);

  // No gesture: no cancel.
  canvas_middlebut_proc = recordingCancel;
  cancelCalls = 0;
  switchCommand(67);
  // The handler is still in place but action_on is 0, so it is the flag that decides whether a
  // cancel is sent.
  EXPECT_EQ(cancelCalls, 0);
}

TEST_F(MainWindowTest, UndoAndRedoWaitForTheGestureToEnd) {
  CFigContext *ctx = getFigContext();
  auto *obj = new FigEllipse;
  ctx->drawing.objects.append(obj);
  // The object is appended first and the step recorded by hand afterwards, so undo has an addition
  // to take back.
  ctx->undoQueue.addAction(new AddAction(obj, &ctx->drawing.objects));
  set_action_on();
  window->ui.actionUndo->trigger();
  // With the flag set the trigger must change neither the undo list nor the drawing; the same
  // action works once the flag is reset.
  EXPECT_EQ(ctx->undoQueue.undoList.size(), 1);
  EXPECT_TRUE(ctx->drawing.objects.contains(obj));
  reset_action_on();
  window->ui.actionUndo->trigger();
  EXPECT_EQ(ctx->undoQueue.undoList.size(), 0);
  EXPECT_FALSE(ctx->drawing.objects.contains(obj));
  set_action_on();
  window->ui.actionRedo->trigger();
  // The undone step has to stay in the redo list while the gesture lasts, so that the next trigger
  // can still bring the object back.
  EXPECT_EQ(ctx->undoQueue.redoList.size(), 1);
  reset_action_on();
  window->ui.actionRedo->trigger();
  EXPECT_TRUE(ctx->drawing.objects.contains(obj));
}

TEST_F(MainWindowTest, PaletteWithoutDocumentStillSwitches) {
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  // Makes sure the clicks below really run with no current document, since the rest of the test
  // would prove nothing otherwise.
  ASSERT_EQ(getFigContext(), nullptr);
  window->toolPalette->buttonFor(5)->click();
  EXPECT_EQ(cur_command, 5);
  EXPECT_TRUE(window->toolPalette->buttonFor(5)->isChecked());
  EXPECT_EQ(message_line, QStringLiteral("ARC drawing: specify three points on the arc"));
}

} // namespace TRAZEL_UNITY_ID
