#pragma once
// Grouping the tagged objects of the working root into a compound and
// dissolving tagged compounds, each as one undo step. Opening and closing a
// compound for editing live with the drawing model (model/u_compound.h).

#include <QList>

class CFigContext;
class FigObject;

// Groups the tagged objects of the working root, in their order, into a new
// compound appended to the working root; the compound becomes the current,
// tagged object and its page is shown. With nothing tagged: the status
// message "Empty compound, ignored" and no change. A compound that would nest
// deeper than MAX_COMPOUND_NESTING levels (open compounds around it counted)
// is not made either, with the message of nestingFits. The two ints are not
// used.
void create_compoundobject(CFigContext *ctx, int, int);
// Dissolves every tagged compound of the working root into its members, all
// in one undo step; the current object is cleared. Without a tagged
// compound nothing changes and nothing is recorded. The two ints are not
// used.
void break_compoundobject(CFigContext *ctx, int, int);
// Appends the tagged objects of list (that level only) to out, in order.
void get_tagged_objects(QList<FigObject *> *list, QList<FigObject *> *out);
