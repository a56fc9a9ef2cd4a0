#pragma once
// Which user colours a document still needs. A colour that is deleted while
// something can still bring it back (Undo, Redo, Paste) would leave that
// object with a colour number the saved file does not define, which fig2dev
// and other readers refuse.

#include <QList>

class CFigContext;
class FigObject;

// Whether an object of the list, compounds searched inside, has colour
// number n as its pen or fill colour, or is a text of colour n.
bool color_used(int n, QList<FigObject *> *objects);

// Whether colour number n is still needed by ctx: an object of its drawing,
// an object or colour value a step of its undo or redo history can bring
// back, or an object on the clipboard (clipObjects), which any document can
// paste.
bool userColorNeeded(CFigContext *ctx, int n);
