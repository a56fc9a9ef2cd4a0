#pragma once
// The editor's shared state, below every part that reads or writes it: the
// command numbers, the gesture state of the drawing and editing modes (the
// redraws look at it to keep a rubber band on the canvas) and the current
// drawing attributes. resetEditorState() puts all of it back to the start
// values.

#include "model/FigObjects.h"

class CFigContext;

// One numbering for every tool (1 to 74) and every bindable menu command (100
// to 122); app/command.h gives them their stored key names.
namespace cmd {
enum Command : int {
  None = -1, // no command chosen yet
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
  DragSelected = 68, // dragging the selected objects; no key name
  ClipPaste = 71,
  Tangent = 73,
  Normal = 74,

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
};
} // namespace cmd

// --- Gesture state ---------------------------------------------------------
// The modes own and write these; the redraws and the canvas only look at them.

using ElasticProc = void (*)(CFigContext *ctx, int x1, int y1, int x2, int y2);
// Non-zero while a gesture is in progress.
extern int action_on;
// The current command number (cmd::Command), and the one a paste or a
// library placement returns to.
extern int cur_command;
extern int previous_command;
// Rubber-band drawer of the gesture in progress, or null.
extern ElasticProc elastic_proc;
// The rectangle band of the scale-compound gesture (cmd::Scale), or null.
extern ElasticProc elastic_box_proc;
// Anchor and current pointer position of the gesture (FIG units).
extern int fix_x, fix_y, cur_x, cur_y;
// A rotation or flip centre is set, and where (FIG units).
extern bool setcenter;
extern int setcenter_x, setcenter_y;
// Points the polyline, polygon, spline and arc gestures have fixed so far,
// and how many they need before their finishing handler is installed.
extern int num_point;
extern int min_num_points;
// The point the drawing modes fixed last (first corner, centre, last point);
// the coordinates panel measures the gesture in progress from it. Only x and
// y are used.
extern FigPoint last_edited_point;
// Angle of the ellipse being drawn (radians), taken from cur_ellipseangle at
// the gesture's first press.
extern float cur_angle;
// Alignment chosen by the last align command: cur_halign 0 none, 1 left,
// 2 centre, 3 right; cur_valign 0 none, 1 top, 2 centre, 3 bottom.
extern int cur_halign;
extern int cur_valign;

// --- Line constraints ----------------------------------------------------------
// Restrict the free end of a segment drawn or moved by a line gesture: 0 or 1
// each. Manhattan allows horizontal and vertical, mountain the two diagonals,
// both together all eight; the LaTeX flags allow only the slopes the LaTeX
// picture environment draws for lines or arrows. Only the main window's
// constraint menu writes them; the choice holds for every document.
extern int manhattan_mode;
extern int mountain_mode;
extern int latexline_mode;
extern int latexarrow_mode;
// All four flags to 0 (no constraint).
void resetConstraints();

// --- Current drawing attributes ----------------------------------------------
// New objects take them; the attribute hub changes them.

extern int cur_depth;
extern int cur_linewidth;  // 1/80 inch
extern int cur_linestyle;  // FIG line style 0..5
extern float cur_styleval; // dash length or dot gap as the pages show it
// The dash length of a fresh session, and what a line dashed without one takes.
constexpr float DEFAULT_STYLE_VALUE = 4.0f;
extern int cur_capstyle;       // 0 butt, 1 round, 2 projecting
extern int cur_joinstyle;      // 0 miter, 1 round, 2 bevel
extern int cur_arctype;        // arc sub-type
extern int cur_boxtype;        // polyline sub-type of boxes (box or rounded box)
extern int cur_boxradius;      // 1/80 inch
extern int cur_numsides;       // corners of regular polygons
extern float cur_ellipseangle; // radians
extern float cur_textangle;    // radians
extern int cur_fontsize;       // points
extern int cur_textjust;       // text sub-type
extern int cur_textflags;      // bit 0 rigid, bit 1 special, bit 2 PostScript font
extern int cur_ps_font;
extern int cur_latex_font;
extern int cur_farrowtype; // arrowhead index 0..28
extern int cur_barrowtype;
extern bool autoforwardarrow_mode;
extern bool autobackwardarrow_mode;
extern int cur_arrowtype;     // arrowhead index of the Arrow command
extern float cur_arrowthick;  // 1/80 inch
extern float cur_arrowwidth;  // FIG units
extern float cur_arrowheight; // FIG units
extern bool use_abs_arrowvals;
extern float cur_arrow_multthick;
extern float cur_arrow_multwidth;
extern float cur_arrow_multheight;
extern int cur_rotnangle; // degrees
extern int cur_numcopies;
extern float cur_tangnormlen; // cm in a metric document, else inches
// The tangent and normal commands share one mode: true draws tangents,
// false normals.
extern bool tangent;
// The Update mask: entry k lets attribute code k through when the Update
// tool applies the current settings to an object (the font entry 13 also
// lets the PostScript-font flag through; entry 19 is read by nothing), entry
// 20 the arrowheads. All true at start; only the Update tool reads it.
constexpr int UPDATE_MASK_SIZE = 21;
constexpr int UPDATE_MASK_ARROWS = 20;
extern bool updatelist[UPDATE_MASK_SIZE];

// Every value above back to its start value: no command, no gesture, no
// constraint, the documented current attributes. Runs at start-up; tests call it to reset.
void resetEditorState();
