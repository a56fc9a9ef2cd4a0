#include "modes/mode.h"

#include <QList>

CanvasProc canvas_leftbut_proc = nullptr;
CanvasProc canvas_leftbutUp_proc = nullptr;
CanvasProc canvas_locmove_proc = nullptr;
CanvasListProc canvas_locmove_proc2 = nullptr;
CanvasProc canvas_middlebut_proc = nullptr;
CanvasProc canvas_kbd_proc = nullptr;
CanvasProc canvas_qualifier_proc = nullptr;

int previous_command = -1;

int cur_halign = 0;
int cur_valign = 0;

QList<FigObject *> *clipObjects = nullptr;
QList<FigObject *> oldElasticObjectList;

int horizGrip = 0, vertGrip = 0;
FigPoint *moved_pos = nullptr;
FigPoint *left_point = nullptr;
FigPoint *right_point = nullptr;

bool shift_down = false;
bool ctrl_down = false;

namespace {
QList<CanvasProc> &cancelCreateObjFunctions() {
  static QList<CanvasProc> handlers;
  return handlers;
}
} // namespace

void set_action_on() {
  action_on = 1;
}

void reset_action_on() {
  action_on = 0;
  elastic_proc = nullptr;
}

bool gestureInProgress() {
  return action_on != 0;
}

void clearCanvasHandlers() {
  canvas_leftbut_proc = nullptr;
  canvas_leftbutUp_proc = nullptr;
  canvas_locmove_proc = nullptr;
  canvas_locmove_proc2 = nullptr;
  canvas_middlebut_proc = nullptr;
  canvas_kbd_proc = nullptr;
  canvas_qualifier_proc = nullptr;
}

bool isDrawingFunction(int command) {
  return (command >= 1 && command <= 13) || command == 15 || command == 16;
}

bool isObjectDrawingCommand() {
  return isDrawingFunction(cur_command);
}

bool isSnapObjectsCommand() {
  return cur_command == 34 || cur_command == 68;
}

bool useAntialiasing(int command) {
  return command != 67 && !isDrawingFunction(command);
}

bool useCrossCursor(int command) {
  switch (command) {
  case 32:
  case 34:
  case 36:
  case 37:
  case 38:
  case 39:
  case 44:
  case 47:
  case 56:
  case 57:
  case 58:
  case 59:
  case 67:
  case 68:
    return true;
  default:
    return false;
  }
}

bool isSmartLinkCreateAction(int command) {
  return command == 37;
}

void registerCancelCreateObjFunction(CanvasProc handler) {
  if (handler && !cancelCreateObjFunctions().contains(handler))
    cancelCreateObjFunctions().append(handler);
}

bool isCancelCreateObjFunction(CanvasProc handler) {
  return handler && cancelCreateObjFunctions().contains(handler);
}

bool isLinkableSourceObject(FigObject *object) {
  if (!object)
    return false;
  if (object->objectType == O_POLYLINE)
    return object->subType == 1;
  if (object->objectType == O_SPLINE)
    return object->subType == 0 || object->subType == 2;
  return false;
}

bool isLinkableTargetObject(FigObject *object) {
  if (!object)
    return false;
  switch (object->objectType) {
  case O_ELLIPSE:
    return true;
  case O_POLYLINE:
    return object->subType != 1;
  case O_SPLINE:
    return object->subType != 0 && object->subType != 2;
  default:
    return false;
  }
}
