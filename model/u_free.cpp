/*
 * Deletes linked chains node by node, reading the next pointer before its node is gone.
 */
#include "model/u_free.h"

void free_points(FigPoint *first) {
  while (first) {
    FigPoint *next = first->next;
    delete first;
    first = next;
  }
}

void free_sfactors(FigShapeFactor *first) {
  while (first) {
    FigShapeFactor *next = first->next;
    delete first;
    first = next;
  }
}
