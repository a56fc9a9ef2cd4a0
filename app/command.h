#pragma once
// One numbering for every tool (1 to 74) and every bindable menu command (100
// to 122). The key names are stored in the settings for user key bindings, so
// they must never change.

#include <QMetaEnum>
#include <QObject>
#include <QString>

class Command : public QObject {
  Q_OBJECT
public:
  // Menu commands first, then the tools: the meta-data lists them in this order.
  enum CommandEnumItem {
    FileNew = 100,
    FileOpen = 101,
    FileClose = 102,
    FileSave = 103,
    FileSaveAs = 104,
    FileExport = 105,
    FileExportAgain = 106,
    FileProperties = 107,
    EditUndo = 108,
    EditRedo = 109,
    EditCut = 110,
    EditCopy = 111,
    EditPaste = 112,
    EditSelectAll = 113,
    EditCreateSmartLinks = 114,
    ViewZoomIn = 115,
    ViewZoomOut = 116,
    ViewZoomToSelection = 117,
    ViewZoomToSelectionRevert = 118,
    OpenPalette = 119,
    OpenPageSetup = 120,
    OpenLibrary = 121,
    OpenConsole = 122,

    CirclyByRadius = 1,
    CircleByDiameter = 2,
    EllipseByRadius = 3,
    EllipseByDiameter = 4,
    CircularArc = 5,
    Polyline = 6,
    Box = 7,
    Polygon = 8,
    Text = 9,
    ApproxSpline = 10,
    ClosedApproxSpline = 11,
    InterpSpline = 12,
    ClosedInterpSpline = 13,
    RegPoly = 15,
    PicObj = 16,
    Scale = 32,
    Copy = 34,
    Delete = 36,
    MovePoint = 37,
    DeletePoint = 38,
    AddPoint = 39,
    Arrow = 44,
    Update = 47,
    FlipXaxis = 56,
    FlipYaxis = 57,
    Rotate90 = 58,
    Rotate270 = 59,
    SelectObjects = 67,
    ClipPaste = 71,
    Tangent = 73,
    Normal = 74,
  };
  Q_ENUM(CommandEnumItem)
};

// Dragging the selected objects: a value of cur_command with no key name.
constexpr int DRAG_SELECTED_COMMAND = 68;
// No command chosen yet.
constexpr int NO_COMMAND = -1;

// The value of a key name of the enumeration E (exact, case-sensitive); -1
// when E has no such key, an empty name included.
template <typename E> int StringToQtEnum(const QString &key) {
  if (key.isEmpty())
    return -1;
  const QMetaEnum meta = QMetaEnum::fromType<E>();
  bool ok = false;
  const int value = meta.keyToValue(key.toUtf8().constData(), &ok);
  return ok ? value : -1;
}

// The key name of a command, or an empty string for a number without one.
QString commandKeyName(int command);
