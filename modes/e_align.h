#pragma once
// Aligning the tagged objects of the working root: their left edges, right
// edges, tops, bottoms or centres go to the matching edge or centre of a
// reference box, as one undo step. The reference box is that of the current
// object when there is one, else the box around all tagged objects.

class CFigContext;

// Aligns by cur_halign (0 none, 1 left, 2 centre, 3 right) and cur_valign
// (0 none, 1 top, 2 centre, 3 bottom). Objects on hidden depths (compounds
// with no member on a visible one) stay. The untagged objects linked to a
// moved object follow it as they follow a drag. Halves are whole units,
// truncated. Nothing is recorded, and the document is not marked modified,
// when no object moves. The caller holds the paint bracket open.
void align_tagged_objects(CFigContext *ctx);
