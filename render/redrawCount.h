#pragma once
// How many objects the redraws and repaints of u_redraw.h have painted since
// the program started: what a step repainted shows in the difference.

#include <QtGlobal>

quint64 redrawnObjectCount();
