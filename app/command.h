#pragma once
// The key names of the command numbers (model/editorState.h) as a Qt
// meta-enumeration. The key names are stored in the settings for user key bindings, so
// they must never change.

#include <QMetaEnum>
#include <QObject>
#include <QString>

#include "model/editorState.h"

class Command : public QObject {
  Q_OBJECT
public:
  // Menu commands first, then the tools: the meta-data lists them in this order.
  enum CommandEnumItem {
    FileNew = cmd::FileNew,
    FileOpen = cmd::FileOpen,
    FileClose = cmd::FileClose,
    FileSave = cmd::FileSave,
    FileSaveAs = cmd::FileSaveAs,
    FileExport = cmd::FileExport,
    FileExportAgain = cmd::FileExportAgain,
    FileProperties = cmd::FileProperties,
    EditUndo = cmd::EditUndo,
    EditRedo = cmd::EditRedo,
    EditCut = cmd::EditCut,
    EditCopy = cmd::EditCopy,
    EditPaste = cmd::EditPaste,
    EditSelectAll = cmd::EditSelectAll,
    EditCreateSmartLinks = cmd::EditCreateSmartLinks,
    ViewZoomIn = cmd::ViewZoomIn,
    ViewZoomOut = cmd::ViewZoomOut,
    ViewZoomToSelection = cmd::ViewZoomToSelection,
    ViewZoomToSelectionRevert = cmd::ViewZoomToSelectionRevert,
    OpenPalette = cmd::OpenPalette,
    OpenPageSetup = cmd::OpenPageSetup,
    OpenLibrary = cmd::OpenLibrary,
    OpenConsole = cmd::OpenConsole,

    CirclyByRadius = cmd::CirclyByRadius,
    CircleByDiameter = cmd::CircleByDiameter,
    EllipseByRadius = cmd::EllipseByRadius,
    EllipseByDiameter = cmd::EllipseByDiameter,
    CircularArc = cmd::CircularArc,
    Polyline = cmd::Polyline,
    Box = cmd::Box,
    Polygon = cmd::Polygon,
    Text = cmd::Text,
    ApproxSpline = cmd::ApproxSpline,
    ClosedApproxSpline = cmd::ClosedApproxSpline,
    InterpSpline = cmd::InterpSpline,
    ClosedInterpSpline = cmd::ClosedInterpSpline,
    RegPoly = cmd::RegPoly,
    PicObj = cmd::PicObj,
    Scale = cmd::Scale,
    Copy = cmd::Copy,
    Delete = cmd::Delete,
    MovePoint = cmd::MovePoint,
    DeletePoint = cmd::DeletePoint,
    AddPoint = cmd::AddPoint,
    Arrow = cmd::Arrow,
    Update = cmd::Update,
    FlipXaxis = cmd::FlipXaxis,
    FlipYaxis = cmd::FlipYaxis,
    Rotate90 = cmd::Rotate90,
    Rotate270 = cmd::Rotate270,
    SelectObjects = cmd::SelectObjects,
    ClipPaste = cmd::ClipPaste,
    Tangent = cmd::Tangent,
    Normal = cmd::Normal,
  };
  Q_ENUM(CommandEnumItem)
};

// cmd::DragSelected and cmd::None have no key name.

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
