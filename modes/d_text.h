#pragma once
// The text mode: a left press asks for one line of text and places it at
// the press with the current text settings. Also the edit of an existing
// text's string, and the registration of the text, arrowhead, tangent and
// normal modes.

#include <QString>

class CFigContext;
class FigObject;
class FigText;

// Registers the entries of the text, arrow, tangent and normal commands.
void registerTextArrowModes();

// Mode entry: a left press asks for a text. Leaves the gesture state alone.
void text_drawing_selected(CFigContext *ctx);
// Left press: no current object, then createNewText at the press.
void init_text_input(CFigContext *ctx, int x, int y);
// Asks for a line over the document window; a non-empty accepted line
// becomes a new text at (x, y) as one undo step, tagged and current, whose
// attributes become the current ones. Returns the new text, or null when the
// question was cancelled or answered with an empty line (nothing changes).
// The mode stays as it is, so the next press asks again.
FigObject *createNewText(CFigContext *ctx, int x, int y);
// A new text (owned by the caller, not in the document) with the string
// `text` anchored at (x, y) from the current text settings: justification,
// font (PostScript or LaTeX as the font flags say), size, angle, flags,
// depth and the document's pen colour, measured at the document's zoom.
FigText *createTextFromCurrentAttrs(CFigContext *ctx, const QString &text, int x, int y);
// Asks for a new string for `text`, starting from its own. A changed string
// (an empty one included) replaces it as one undo step, which also clears the
// text's LaTeX failure mark; a cancel or the same string changes nothing.
void editText(CFigContext *ctx, FigText *text);
