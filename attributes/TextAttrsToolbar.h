#pragma once
// The attribute page of texts and of the text command: depth, font, angle,
// size, alignment, the rigid and LaTeX flags, the pen colour and the comment.
// The page only shows the font; the fonts panel chooses it.

#include "ui_TextAttrsForm.h"

#include "attributes/ObjectAttrPage.h"

class AttrsToolbarHandler;
class FontsDlg;

class TextAttrsToolbar : public ObjectAttrPage {
  Q_OBJECT
public:
  TextAttrsToolbar(AttrsToolbarHandler *hub, FontsDlg *fonts,
                   Qt::WindowFlags flags = Qt::WindowFlags());
  ~TextAttrsToolbar() override;

public slots:
  // Opens the text entry on the current text.
  void onEditText();
  // Opens the fonts panel modally, unless it is open already.
  void onOpenFontSel();
  // The font button shows PostScript font fontIdx (0 to 34) or LaTeX font
  // fontIdx (0 to 5); other indices leave it as it is.
  void onPsFontChanged(int fontIdx);
  void onLatexFontChanged(int fontIdx);
  void onOpenPointsDlg(bool checked = false);
  // Editing of the size field ended, or a size was chosen from its list:
  // a size from 1 to 9999 goes to the hub, any other text gives way to the
  // size in force.
  void onFontSizeEdited();

private:
  Ui_TextAttrsForm ui;
  FontsDlg *fonts_; // borrows: the main window's fonts panel
};
