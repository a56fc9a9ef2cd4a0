#pragma once
// Aligning the tagged objects of the working root: their left edges, right
// edges, tops, bottoms or centres go to the matching edge or centre of a
// reference box, as one undo step. The reference box is that of the current
// object when there is one, else the box around all tagged objects.
//
// An alignment is taken in two parts: measuring the tagged objects, which
// changes nothing and may take long on a big selection, and moving them,
// which is recorded as one step. The window runs the measuring in slices
// while it goes on answering, and moves nothing when that is stopped.

#include <QList>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class CFigContext;
class FigObject;
class AlignLinks;

// What an alignment measured before it moves anything.
struct AlignMeasures {
  struct Box {
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  };
  int halign = 0, valign = 0;
  QList<FigObject *> tagged; // borrows the tagged objects of the working root
  std::vector<Box> boxes;    // the sides the choices read, one per tagged object
  Box reference;
  // The lines of the drawing that carry links, by the ids they name: found
  // in the measuring, which may take turns, rather than when moving.
  std::shared_ptr<const AlignLinks> links; // owns
  // The tagged objects on visible depths (borrows) and the move of each, in
  // the order of tagged, worked out in the measuring so that the step can
  // take the lists as they are: making them is most of what a whole big
  // figure's step costs.
  QList<FigObject *> moving;
  QList<QPoint> offsets;
  bool anyMove = false;
  // Where those objects lie before and after their moves, to be repainted.
  QRect before, after;
};

// Measures by cur_halign and cur_valign; changes nothing. Its loop takes
// pacing::step() once per object: false when the work was asked to stop, or
// when there is nothing to align (no choice, nothing tagged).
bool measure_alignment(CFigContext *ctx, AlignMeasures *out);

// Moves what measure_alignment measured, the drawing unchanged since, by the
// choices measured: horizontally 0 none, 1 left, 2 centre, 3 right;
// vertically 0 none, 1 top, 2 centre, 3 bottom. Objects on hidden depths
// (compounds with no member on a visible one) stay. The untagged objects
// linked to a moved object follow it as they follow a drag. Halves are whole
// units, truncated. Nothing is recorded, and the document is not marked
// modified, when no object moves. The caller holds the paint bracket open.
// The step may take the lists of measures.
void apply_alignment(CFigContext *ctx, AlignMeasures &measures);

// Both parts at once, by cur_halign and cur_valign.
void align_tagged_objects(CFigContext *ctx);
