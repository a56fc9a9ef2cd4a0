#pragma once
// The Update tool: a left click on an object gives it the current settings
// that the Update mask lets through, as one undo step (none when nothing
// differs). The right button and pointer moves do nothing.

class CFigContext;
class FigObject;

// Registers the entry of the tool.
void registerUpdateMode();
// Mode entry.
void update_selected(CFigContext *ctx);
// The object handler of the left click: false without an object; otherwise
// the update, the status message "Object(s) UPDATED" (also when nothing
// differed) and true.
bool update_object(CFigContext *ctx, FigObject *obj, int kind, int x, int y, int hitX, int hitY);
