#pragma once
// What the page, zoom and grid setup asks of one document window. The
// window (app/) implements it, so the dialogs need not know its class.

class CFigContext;

class DocumentView {
public:
  // The window's document; null for a window without one.
  virtual CFigContext *viewDocument() = 0;
  // Recomputes both scroll ranges from page size, resolution and zoom.
  virtual void viewUpdateSliders() = 0;
  // Sets both rulers' unit and scale from the document, and their origin
  // from its scroll offsets.
  virtual void viewUpdateRulers() = 0;
  // Redraws the whole drawing once, at the size the canvas keeps after the
  // scroll ranges last set, and shows it.
  virtual void viewRedisplay() = 0;
  // Rebuilds the canvas with or without each ruler.
  virtual void viewAddRulers(bool horizontal, bool vertical) = 0;
  // Width and height in pixels less the scroll-bar widgets.
  virtual int viewWidth() const = 0;
  virtual int viewHeight() const = 0;
  // Shows the document's scroll offsets on the scroll bars without
  // scrolling (the canvas is redrawn by the caller).
  virtual void viewShowOffsets() = 0;

protected:
  ~DocumentView() = default;
};
