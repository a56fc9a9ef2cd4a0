#pragma once
// One recorded change of one attribute of one object, and the functions that
// put the new or the old value of such a record on an object.
//
// The attribute page controls and the Update command compare the current
// settings with an object and record each difference as an AttributeChange;
// the undo history applies it (updateAttrs) and takes it back
// (updateAttrsUndo).

#include <QList>

class CFigContext;
class FigObject;
class FigEllipse;
class FigLine;
class FigSpline;
class FigText;
class FigArc;
class FigCompound;

// Which attribute a record changes. The integer codes are part of the
// contract with the attribute pages and the Update mask (entry k of the mask
// lets code k through; the PostScript-font flag goes with the font).
enum AttributeCode : int {
  ATTR_DEPTH = 0,
  ATTR_LINE_WIDTH = 1,
  ATTR_LINE_STYLE = 2,
  ATTR_STYLE_VALUE = 3, // dash length or dot gap relative to the line width
  ATTR_PEN_COLOR = 4,
  ATTR_FILL_COLOR = 5,
  ATTR_AREA_FILL = 6,
  ATTR_CAP_STYLE = 7,
  ATTR_JOIN_STYLE = 8,
  ATTR_BOX_TYPE = 9,
  ATTR_CORNER_RADIUS = 10,
  ATTR_ARC_TYPE = 11,
  ATTR_ELLIPSE_ANGLE = 12,
  ATTR_FONT = 13,
  ATTR_TEXT_JUST = 14,
  ATTR_TEXT_RIGID = 15,
  ATTR_TEXT_SPECIAL = 16,
  ATTR_FONT_SIZE = 17,
  ATTR_TEXT_ANGLE = 18,
  ATTR_PS_FONT_FLAG = 19,
  ATTR_CODE_COUNT = 20,
};

// The integer codes carry their values in oldValue/newValue, the style value
// and the two angles (codes 3, 12, 18) in oldReal/newReal, the PostScript-font
// flag (code 19) in oldFlag/newFlag. Fields a code does not use stay as they
// are. Codes 15 and 16 carry the whole font-flag word.
struct AttributeChange {
  int code = ATTR_DEPTH;
  int oldValue = 0;
  int newValue = 0;
  float oldReal = 0.0f;
  float newReal = 0.0f;
  bool oldFlag = false;
  bool newFlag = false;
};

// The style value as the pages show it: the stored dash length or dot gap
// relative to the line width, styleVal * 2 / (thickness + 1).
double relativeStyleValue(const FigObject *obj);

// Sets the attribute the record names to its new value (updateAttrs) or its
// old value (updateAttrsUndo). A code the kind does not have is ignored and
// the result is false; otherwise the result is true. A depth change moves
// the object in the document's depth counts; a font or size change of a text
// measures it again at the document's zoom; a width change keeps the
// relative style value. The compound versions reach every member at any
// depth (true when any member has the code); the list versions every object
// of the list by its kind. The FigObject versions go by the object's kind.
bool updateAttrs(CFigContext *ctx, FigObject *obj, const AttributeChange *change);
bool updateAttrs(CFigContext *ctx, FigEllipse *e, const AttributeChange *change);
bool updateAttrs(CFigContext *ctx, FigLine *l, const AttributeChange *change);
bool updateAttrs(CFigContext *ctx, FigSpline *s, const AttributeChange *change);
bool updateAttrs(CFigContext *ctx, FigText *t, const AttributeChange *change);
bool updateAttrs(CFigContext *ctx, FigArc *a, const AttributeChange *change);
bool updateAttrs(CFigContext *ctx, FigCompound *c, const AttributeChange *change);
bool updateAttrs(CFigContext *ctx, QList<FigObject *> *list, const AttributeChange *change);

bool updateAttrsUndo(CFigContext *ctx, FigObject *obj, const AttributeChange *change);
bool updateAttrsUndo(CFigContext *ctx, FigEllipse *e, const AttributeChange *change);
bool updateAttrsUndo(CFigContext *ctx, FigLine *l, const AttributeChange *change);
bool updateAttrsUndo(CFigContext *ctx, FigSpline *s, const AttributeChange *change);
bool updateAttrsUndo(CFigContext *ctx, FigText *t, const AttributeChange *change);
bool updateAttrsUndo(CFigContext *ctx, FigArc *a, const AttributeChange *change);
bool updateAttrsUndo(CFigContext *ctx, FigCompound *c, const AttributeChange *change);
bool updateAttrsUndo(CFigContext *ctx, QList<FigObject *> *list, const AttributeChange *change);

// Reads the object's present value of the attribute change->code into the
// old-value fields of change (the real for codes 3, 12, 18, the flag for
// code 19, else the integer). False, with change untouched, when the
// object's kind does not have the code (compounds have none of their own).
bool readAttribute(const FigObject *obj, AttributeChange *change);
