#pragma once
// The fonts panel: one button per PostScript font of the font map and per
// LaTeX font. A choice becomes the font of new texts, is announced to the
// text page and is applied to the current text as one undoable step; any
// other kind of current object keeps its attributes. The main window owns one
// panel and reuses it; it keeps the tab last used.

#include "ui_FontsDlgForm.h"

#include <QDialog>
#include <QSignalMapper>

class EditorWindow;

class FontsDlg : public QDialog {
  Q_OBJECT
public:
  // parent is the main window, which the panel asks for the active document.
  explicit FontsDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~FontsDlg() override;

public slots:
  // PostScript font i of the font map (0 to 34).
  void onPsFont(int i);
  // LaTeX font i (0 to 5).
  void onLatexFont(int i);

signals:
  void psFontChanged(int fontIdx);
  void latexFontChanged(int fontIdx);

private:
  // The font globals are set: apply them to the current text and close.
  void applyToCurrentText();

  QSignalMapper psMapper_;
  QSignalMapper latexMapper_;
  Ui_FontsDlgForm ui;
};
