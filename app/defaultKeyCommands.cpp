// The built-in key bindings.

#include "app/KeyCommand.h"
#include "app/MenuKeyCommand.h"
#include "app/ToolbarKeyCommand.h"

#include <QCoreApplication>
#include <QWidget>

namespace {
// One row of the tables below, which makeGroup turns into a key command. Rows hold only literals
// and enumerators; translating and parsing wait until a group is built.
struct DefaultBinding {
  // Source text for translation. QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it
  // for Qt's lupdate tool, so its "KeyCommand" context must match the one makeGroup passes to
  // translate.
  const char *label;
  Command::CommandEnumItem command;
  // "Ctrl+N" is one stroke, while "c,o" means c and then o. A QKeySequence holds at most four
  // strokes.
  const char *sequence; // portable text; a comma separates strokes
};

// The row order becomes the order of the commands in the group. A menu command without a row, such
// as FileSaveAs, gets no built-in binding here.
const DefaultBinding kMenuBindings[] = {
    {QT_TRANSLATE_NOOP("KeyCommand", "New file"), Command::FileNew, "Ctrl+N"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Open file"), Command::FileOpen, "Ctrl+O"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Save file"), Command::FileSave, "Ctrl+S"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Export again"), Command::FileExportAgain, "Ctrl+E"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Undo"), Command::EditUndo, "Ctrl+Z"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Redo"), Command::EditRedo, "Ctrl+Y"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Cut"), Command::EditCut, "Ctrl+X"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Copy"), Command::EditCopy, "Ctrl+C"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Paste"), Command::EditPaste, "Ctrl+V"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Select All"), Command::EditSelectAll, "Ctrl+A"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Zoom in"), Command::ViewZoomIn, "Ctrl++"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Zoom out"), Command::ViewZoomOut, "Ctrl+-"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Zoom to selection"), Command::ViewZoomToSelection, "."},
    {QT_TRANSLATE_NOOP("KeyCommand", "Zoom out selection (revert)"),
     Command::ViewZoomToSelectionRevert, "Shift+."},
};

// Nearly all tools use two plain letters. "s" can stand alone because no other row starts with s;
// a longer sequence beginning with it would compete with the single stroke. New rows should also
// avoid repeating a sequence, since Qt treats equal shortcuts active in one window as ambiguous.
const DefaultBinding kToolBindings[] = {
    {QT_TRANSLATE_NOOP("KeyCommand", "Select objects"), Command::SelectObjects, "s"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Copy"), Command::Copy, "c,o"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Circle by Radius"), Command::CirclyByRadius, "c,r"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Circle by Diameter"), Command::CircleByDiameter, "c,d"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Ellipse by Radius"), Command::EllipseByRadius, "e,r"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Ellipse by Radius"), Command::EllipseByDiameter, "e,d"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Closed Spline"), Command::ClosedApproxSpline, "c,s"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Open Spline"), Command::ApproxSpline, "o,s"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Closed Interpolated Spline"), Command::ClosedInterpSpline,
     "c,i"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Open Interpolated Spline"), Command::InterpSpline, "o,i"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Box"), Command::Box, "b,o"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Regular Polygon"), Command::RegPoly, "r,p"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Polygon"), Command::Polygon, "p,g"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Polyline"), Command::Polyline, "p,l"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Text"), Command::Text, "t,e"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Arc"), Command::CircularArc, "c,a"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Add/Delete arrow head"), Command::Arrow, "a,a"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Picture object"), Command::PicObj, "p,o"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Tangent"), Command::Tangent, "t,a"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Normal"), Command::Normal, "n,o"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Flip up/down"), Command::FlipXaxis, "f,x"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Rotate left"), Command::Rotate90, "r,l"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Flip left/right"), Command::FlipYaxis, "f,y"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Rotate right"), Command::Rotate270, "r,r"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Add point"), Command::AddPoint, "a,p"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Delete point"), Command::DeletePoint, "d,p"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Update objects"), Command::Update, "u,o"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Scale compound"), Command::Scale, "c,c"},
    {QT_TRANSLATE_NOOP("KeyCommand", "Delete object"), Command::Delete, "d,e"},
};

// Builds a group from a table. Taking the table by array reference lets the compiler deduce N, so
// a new row needs no count changed elsewhere. T must offer the constructor used below, with its
// parameters in that order.
template <typename T, size_t N>
KeyCommandGroup *makeGroup(const char *title, const DefaultBinding (&table)[N], QWidget *parent,
                           QObject *target) {
  // Handed to the caller as a raw pointer; nothing here keeps or frees it.
  auto *group = new KeyCommandGroup;
  // The title is translated at this moment, so a translator has to be installed before the call,
  // and a later language change does not alter this group's title.
  group->title = QCoreApplication::translate("KeyCommand", title);
  for (const DefaultBinding &row : table) {
    const QString text = QString::fromLatin1(row.sequence);
    // The same text is parsed into two separate QKeySequence objects, so changing one leaves the
    // other as it was. PortableText makes names such as "Ctrl" parse the same way whatever the
    // user's language.
    group->commands.append(
        new T(parent, QCoreApplication::translate("KeyCommand", row.label),
              new QKeySequence(QKeySequence::fromString(text, QKeySequence::PortableText)),
              new QKeySequence(QKeySequence::fromString(text, QKeySequence::PortableText)), target,
              row.command));
  }
  return group;
}
} // namespace

// Each call builds a new group with new commands. The title is marked for translation here because
// lupdate needs to see the literal, while makeGroup only receives a variable.
KeyCommandGroup *getDefaultMenuKeyCommands(QWidget *parent, QObject *target) {
  return makeGroup<MenuKeyCommand>(QT_TRANSLATE_NOOP("KeyCommand", "Menu and toolbar items"),
                                   kMenuBindings, parent, target);
}

// The target should be the ShapesToolbar: ToolbarKeyCommand::execute casts it and does nothing for
// another type.
KeyCommandGroup *getDefaultToolbarKeyCommands(QWidget *parent, QObject *target) {
  return makeGroup<ToolbarKeyCommand>(QT_TRANSLATE_NOOP("KeyCommand", "Drawing tools"),
                                      kToolBindings, parent, target);
}
