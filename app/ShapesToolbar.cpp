/*
 * Turns the choice of a tool into a running mode with matching button, point markers, status text
 * and attribute page. A click slot or switchCommand finds the tool's row in one static table by
 * its command number and hands it to runTool. That ends an unfinished gesture, stores cur_command,
 * enters the mode and finally drops the active document's selection. The palette remembers the
 * checked button in currentButton and unchecks it when another tool takes over. The free functions
 * at the end serve callers without a palette pointer; selectCommand goes around the table
 * altogether.
 */
#include "app/ShapesToolbar.h"

#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/childFrameHooks.h"
#include "app/command.h"
#include "app/globals.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/globals.h"
#include "model/u_list.h"
#include "model/u_msg.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "render/markers.h"

namespace {
enum class MarkerStep { Show, Erase, UntagAndMark };

constexpr const char *FLIP_UD_TEXT =
    "FLIP objects (left button) or COPY & FLIP (right button) up or "
    "down. Set center using SHIFT+LEFT button";
constexpr const char *FLIP_LR_TEXT =
    "FLIP objects (left button) or COPY & FLIP (right button) left "
    "or right. Set center using SHIFT+LEFT button";
constexpr const char *ROTATE_CCW_TEXT = "ROTATE objects (left button) or COPY & ROTATE (right "
                                        "button) 90 degree. Set center using SHIFT+LEFT button";
constexpr const char *ROTATE_CW_TEXT = "ROTATE objects (left button) or COPY & ROTATE (right "
                                       "button) -90 degree. Set center using SHIFT+LEFT button";
} // namespace

// The point markers follow the tool: shown for the tools that pick points,
// taken away for drawing, and every object marked (none tagged) for the
// tools that act on single objects.
static void applyMarkerStep(QTChildFrm *child, MarkerStep step) {
  // The child must not be null; runTool calls this only with an active document. There is no
  // default branch, so a new step needs its own case or the markers stay unchanged.
  switch (step) {
  case MarkerStep::Show:
    child->showPointMarker();
    break;
  case MarkerStep::Erase:
    child->erasePointmarker();
    break;
  case MarkerStep::UntagAndMark:
    applyFunction(&child->figContext->drawing.objects, clearTaggedFlag);
    child->drawPointmarker();
    break;
  }
}

// The button is a pointer to a member of the form, not to a widget, so the table can be static and
// exist before a palette does. Each palette resolves it against its own form with
// ui.*(tool.button).
struct ShapesToolbar::Tool {
  int command;
  QToolButton *Ui::ShapesToolbarForm::*button;
  MarkerStep markers;
  const char *status;
};

namespace {
using Form = Ui::ShapesToolbarForm;
} // namespace

// In the order the buttons are created.
static const ShapesToolbar::Tool TOOLS[] = {
    {cmd::SelectObjects, &Form::toolButtonSelect, MarkerStep::Show,
     "Select objects object with bounding box or via SHIFT SELECT"},
    {cmd::Copy, &Form::toolButtonCopy, MarkerStep::UntagAndMark, "COPY objects"},
    {cmd::CirclyByRadius, &Form::toolButtonCbr, MarkerStep::Erase,
     "CIRCLE drawing: specify RADIUS"},
    {cmd::CircleByDiameter, &Form::toolButtonCbd, MarkerStep::Erase,
     "CIRCLE drawing: specify DIAMETER"},
    {cmd::EllipseByRadius, &Form::toolButtonEbr, MarkerStep::Erase,
     "ELLIPSE drawing: specify RADIUSES"},
    {cmd::EllipseByDiameter, &Form::toolButtonEbd, MarkerStep::Erase,
     "ELLIPSE drawing: specify DIAMETERS"},
    {cmd::ClosedApproxSpline, &Form::toolButtonClosedSpline, MarkerStep::Erase,
     "CLOSED SPLINE drawing: specify control points"},
    {cmd::ApproxSpline, &Form::toolButtonSpline, MarkerStep::Erase,
     "SPLINE drawing: specify control points"},
    {cmd::ClosedInterpSpline, &Form::toolButtonClosedIntSpline, MarkerStep::Erase,
     "CLOSED INTERPOLATED SPLINE drawing"},
    {cmd::InterpSpline, &Form::toolButtonIntSpline, MarkerStep::Erase,
     "INTERPOLATED SPLINE drawing"},
    {cmd::Box, &Form::toolButtonBox, MarkerStep::Erase, "Rectangular BOX drawing"},
    {cmd::RegPoly, &Form::toolButtonRegular, MarkerStep::Erase, "Regular Polygon"},
    {cmd::Polygon, &Form::toolButtonPolygon, MarkerStep::Erase, "POLYGON drawing"},
    {cmd::Polyline, &Form::toolButtonPolyline, MarkerStep::Erase, "POLYLINE drawing"},
    {cmd::Text, &Form::toolButtonText, MarkerStep::Erase, "TEXT input (from keyboard)"},
    {cmd::CircularArc, &Form::toolButtonArc, MarkerStep::Erase,
     "ARC drawing: specify three points on the arc"},
    {cmd::Arrow, &Form::toolButtonArrow, MarkerStep::Show, "ADD/DELETE arrow head (left button)"},
    {cmd::PicObj, &Form::toolButtonPicture, MarkerStep::Erase, "PICTURE: add a picture"},
    {cmd::FlipXaxis, &Form::toolButtonFlipVert, MarkerStep::UntagAndMark, FLIP_UD_TEXT},
    {cmd::Rotate90, &Form::toolButtonRotateLeft, MarkerStep::UntagAndMark, ROTATE_CCW_TEXT},
    {cmd::FlipYaxis, &Form::toolButtonFlipHoriz, MarkerStep::UntagAndMark, FLIP_LR_TEXT},
    {cmd::Rotate270, &Form::toolButtonRotateRight, MarkerStep::UntagAndMark, ROTATE_CW_TEXT},
    {cmd::AddPoint, &Form::toolButtonAddPoint, MarkerStep::UntagAndMark,
     "ADD POINTs (to POLYLINE, POLYGON, CLOSED-SPLINE and SPLINE)"},
    {cmd::DeletePoint, &Form::toolButtonDeletePoint, MarkerStep::UntagAndMark,
     "DELETE POINTs (from POLYLINE, POLYGON, CLOSED-SPLINE and SPLINE)"},
    {cmd::Update, &Form::toolButtonUpdate, MarkerStep::UntagAndMark,
     "UPDATE objects to current settings"},
    {cmd::Scale, &Form::toolButtonScaleComp, MarkerStep::UntagAndMark, "SCALE COMPOUND object"},
    {cmd::Delete, &Form::toolButtonDelete, MarkerStep::UntagAndMark, "DELETE objects"},
    {cmd::Tangent, &Form::toolButtonTangent, MarkerStep::Erase,
     "TANGENT: add a tangent to a shape"},
    {cmd::Normal, &Form::toolButtonNormal, MarkerStep::Erase, "NORMAL: add a normal to a shape"},
};

// setupUi has to run first, because it creates the buttons and the layoutWidget that are used
// below. QRect's bottomRight is the last pixel inside, hence the + 1: a child at x 0 with width 60
// ends at 59 and needs 60.
ShapesToolbar::ShapesToolbar(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  ui.setupUi(this);
  // The buttons sit in a fixed-size child, not in a layout of the palette;
  // the palette asks for the room they take.
  setMinimumSize(ui.layoutWidget->geometry().bottomRight().x() + 1,
                 ui.layoutWidget->geometry().bottomRight().y() + 1);
  using Slot = void (ShapesToolbar::*)(bool);
  // Order does not matter here, but a button listed here also needs a row in TOOLS, since its slot
  // looks the tool up there.
  const struct {
    QToolButton *Form::*button;
    Slot slot;
  } connections[] = {
      {&Form::toolButtonSelect, &ShapesToolbar::selectClicked},
      {&Form::toolButtonCopy, &ShapesToolbar::copyClicked},
      {&Form::toolButtonCbr, &ShapesToolbar::cbrClicked},
      {&Form::toolButtonCbd, &ShapesToolbar::cbdClicked},
      {&Form::toolButtonEbr, &ShapesToolbar::ebrClicked},
      {&Form::toolButtonEbd, &ShapesToolbar::ebdClicked},
      {&Form::toolButtonClosedSpline, &ShapesToolbar::closedSplineClicked},
      {&Form::toolButtonSpline, &ShapesToolbar::splineClicked},
      {&Form::toolButtonClosedIntSpline, &ShapesToolbar::closedIntSplineClicked},
      {&Form::toolButtonIntSpline, &ShapesToolbar::intSplineClicked},
      {&Form::toolButtonBox, &ShapesToolbar::boxClicked},
      {&Form::toolButtonRegular, &ShapesToolbar::regularClicked},
      {&Form::toolButtonPolygon, &ShapesToolbar::polygonClicked},
      {&Form::toolButtonPolyline, &ShapesToolbar::polylineClicked},
      {&Form::toolButtonText, &ShapesToolbar::textClicked},
      {&Form::toolButtonArc, &ShapesToolbar::arcClicked},
      {&Form::toolButtonArrow, &ShapesToolbar::arrowClicked},
      {&Form::toolButtonPicture, &ShapesToolbar::pictureClicked},
      {&Form::toolButtonFlipVert, &ShapesToolbar::flipVertClicked},
      {&Form::toolButtonRotateLeft, &ShapesToolbar::rotateLeftClicked},
      {&Form::toolButtonFlipHoriz, &ShapesToolbar::flipHorizClicked},
      {&Form::toolButtonRotateRight, &ShapesToolbar::rotateRightClicked},
      {&Form::toolButtonAddPoint, &ShapesToolbar::addPointClicked},
      {&Form::toolButtonDeletePoint, &ShapesToolbar::deletePointClicked},
      {&Form::toolButtonUpdate, &ShapesToolbar::updateClicked},
      {&Form::toolButtonScaleComp, &ShapesToolbar::scaleCompClicked},
      {&Form::toolButtonDelete, &ShapesToolbar::deleteClicked},
      {&Form::toolButtonTangent, &ShapesToolbar::tangentClicked},
      {&Form::toolButtonNormal, &ShapesToolbar::normalClicked},
  };
  for (const auto &c : connections)
    connect(ui.*(c.button), &QToolButton::clicked, this, c.slot);
}

// A linear search that returns the first match, so command numbers must be unique in TOOLS. The
// result points into the static table and stays valid; null means the command has no button.
const ShapesToolbar::Tool *ShapesToolbar::toolFor(int command) {
  for (const Tool &tool : TOOLS)
    if (tool.command == command)
      return &tool;
  return nullptr;
}

QAbstractButton *ShapesToolbar::buttonFor(int command) const {
  const Tool *tool = toolFor(command);
  return tool ? ui.*(tool->button) : nullptr;
}

QString ShapesToolbar::statusTextFor(int command) {
  const Tool *tool = toolFor(command);
  return tool ? QString::fromUtf8(tool->status) : QString();
}

// Call it after cur_command is set, because the page shown depends on it.
void ShapesToolbar::showContextDialog() {
  if (mainWnd)
    mainWnd->showContextDialog(-1);
}

void ShapesToolbar::switchCommand(int newCommand) {
  // Done before the lookup, so that a command without a button still leaves the previous one
  // unchecked.
  if (currentButton)
    currentButton->setChecked(false);
  const Tool *tool = toolFor(newCommand);
  if (!tool)
    return;
  QAbstractButton *button = ui.*(tool->button);
  // setChecked does not emit clicked, so the button's slot does not run the tool a second time.
  button->setChecked(true);
  // Stored before runTool, which then finds the button already current and just keeps it checked.
  currentButton = button;
  runTool(*tool);
}

// The common path of clicks and switchCommand. Without an active document the mode is still
// entered, with a null context, and the marker and selection steps are skipped.
void ShapesToolbar::runTool(const Tool &tool) {
  QTChildFrm *child = mainWnd ? mainWnd->activeMdiChild() : nullptr;
  // A gesture left half done would keep its rubber band, handlers and
  // half-made object; the old mode cancels it before the new one starts.
  cancelGestureInProgress(child);

  // Stored after the old gesture has been cancelled, so the cancel still runs under the old
  // command, and before the page is requested, which depends on the new one.
  cur_command = tool.command;
  // The select tool shows its page before its mode is entered; the other tools enter the mode and
  // set the markers first.
  const bool pageFirst = tool.command == Command::SelectObjects;
  if (pageFirst)
    showContextDialog();
  // A command may have no mode entry; then storing cur_command is all that happens at this step.
  if (ModeEntry entry = modeEntryFor(tool.command))
    entry(child ? child->figContext : nullptr);
  if (child)
    applyMarkerStep(child, tool.markers);
  if (!pageFirst)
    showContextDialog();
  put_msg("%s", tool.status);
  changeButtonSelection(ui.*(tool.button));
  changeSelection();
}

// A click on a checkable button has already toggled it by the time this runs. Clicking Box twice
// would therefore leave it unchecked, and the first branch checks it again. For a different button
// only the old one needs unchecking, as the click has checked the new one.
void ShapesToolbar::changeButtonSelection(QAbstractButton *button) {
  if (currentButton == button) {
    button->setChecked(true);
    return;
  }
  if (currentButton)
    currentButton->setChecked(false);
  currentButton = button;
}

// Leaves the active document with nothing selected. Without a document it returns early, and no
// signal is sent either.
void ShapesToolbar::changeSelection() {
  QTChildFrm *child = mainWnd ? mainWnd->activeMdiChild() : nullptr;
  if (!child)
    return;
  CFigContext *ctx = child->figContext;
  // The next two calls are not told which object is meant, so curObject is set to null only after
  // them.
  clear_current_object_tag(ctx);
  child->unmarkCurrentObject();
  ctx->curObject = nullptr;
  if (setcenter) {
    // The cross is drawn inverted: drawing it again takes it away.
    child->beginPaint();
    center_marker(ctx, setcenter_x, setcenter_y);
    child->endPaint();
    // Clearing the flag keeps the next tool change from drawing the cross once more, which would
    // bring it back.
    setcenter = false;
  }
  // Gives the keyboard to the document, so that keys pressed after choosing a tool go there and
  // not to the palette.
  child->setFocus(Qt::OtherFocusReason);
  // The states follow the selection the new tool starts with: none.
  set_tags(&ctx->drawing.objects, false);
  // The hook is optional and may be empty. It is called after the tags are cleared, so it sees the
  // empty selection.
  if (childframe::hooks().updateButtonStates)
    childframe::hooks().updateButtonStates(child);
  emit commentChanged(false);
  emit convertLineSplineButtonStateChanged(false);
  emit alignButtonsStateChanged(false);
}

// Defines one click slot. The checked state is ignored, since changeButtonSelection settles it.
// The lookup result is dereferenced without a test, so each command used below must have a row in
// TOOLS.
#define TOOL_SLOT(name, command)                                                                   \
  void ShapesToolbar::name(bool) {                                                                 \
    runTool(*toolFor(command));                                                                    \
  }
// The flip slots are named by direction, their commands by axis: flipVertClicked flips up or down
// and runs FlipXaxis. Likewise rotateRightClicked runs Rotate270, which its status text calls -90
// degree.
TOOL_SLOT(selectClicked, cmd::SelectObjects)
TOOL_SLOT(copyClicked, cmd::Copy)
TOOL_SLOT(cbrClicked, cmd::CirclyByRadius)
TOOL_SLOT(cbdClicked, cmd::CircleByDiameter)
TOOL_SLOT(ebrClicked, cmd::EllipseByRadius)
TOOL_SLOT(ebdClicked, cmd::EllipseByDiameter)
TOOL_SLOT(closedSplineClicked, cmd::ClosedApproxSpline)
TOOL_SLOT(splineClicked, cmd::ApproxSpline)
TOOL_SLOT(closedIntSplineClicked, cmd::ClosedInterpSpline)
TOOL_SLOT(intSplineClicked, cmd::InterpSpline)
TOOL_SLOT(boxClicked, cmd::Box)
TOOL_SLOT(regularClicked, cmd::RegPoly)
TOOL_SLOT(polygonClicked, cmd::Polygon)
TOOL_SLOT(polylineClicked, cmd::Polyline)
TOOL_SLOT(textClicked, cmd::Text)
TOOL_SLOT(arcClicked, cmd::CircularArc)
TOOL_SLOT(arrowClicked, cmd::Arrow)
TOOL_SLOT(pictureClicked, cmd::PicObj)
TOOL_SLOT(tangentClicked, cmd::Tangent)
TOOL_SLOT(normalClicked, cmd::Normal)
TOOL_SLOT(flipVertClicked, cmd::FlipXaxis)
TOOL_SLOT(flipHorizClicked, cmd::FlipYaxis)
TOOL_SLOT(rotateLeftClicked, cmd::Rotate90)
TOOL_SLOT(rotateRightClicked, cmd::Rotate270)
TOOL_SLOT(addPointClicked, cmd::AddPoint)
TOOL_SLOT(deletePointClicked, cmd::DeletePoint)
TOOL_SLOT(updateClicked, cmd::Update)
TOOL_SLOT(scaleCompClicked, cmd::Scale)
TOOL_SLOT(deleteClicked, cmd::Delete)
#undef TOOL_SLOT

void cancelGestureInProgress(QTChildFrm *child) {
  // With no gesture running, the document is not touched, so callers need not check first.
  if (!gestureInProgress())
    return;
  if (child)
    child->cancelGesture();
  // Still true when there is no document or its cancel left the flag set; the flag is then reset
  // directly.
  if (gestureInProgress())
    reset_action_on();
}

// Both the window and its palette are tested, so a call before either exists does nothing.
void switchCommand(int command) {
  if (mainWnd && mainWnd->toolPalette)
    mainWnd->toolPalette->switchCommand(command);
}

void selectCommand(int command) {
  // Comes before cur_command changes, in the same order as in runTool, so that the old tool's
  // gesture ends under its own command.
  cancelGestureInProgress(mainWnd ? mainWnd->activeMdiChild() : nullptr);
  cur_command = command;
  if (ModeEntry entry = modeEntryFor(command))
    entry(getFigContext());
}
