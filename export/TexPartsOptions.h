#pragma once
// What the PsTeX and PdfTeX rows share: fig2dev splits the figure into a
// graphics part (PostScript or PDF without the special texts) and a LaTeX
// text part that places those texts over it and names the graphics file in
// its "-p" option. A mode box chooses both parts, the graphics only or the
// text only.

#include "export/ExportOptions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The widgets of one page, all borrowed from the export form.
struct TexPartsWidgets {
  QComboBox *mode = nullptr;
  QLineEdit *title = nullptr;
  QCheckBox *useDefaultOverlay = nullptr;
  QLineEdit *overlay = nullptr;
  QCheckBox *noFontspec = nullptr;
  QComboBox *encoding = nullptr;
  QCheckBox *anonymous = nullptr; // null on the PdfTeX page
};

// The names that differ between the two rows.
struct TexPartsNames {
  QString graphicsLanguage; // "pstex"
  QString textLanguage;     // "pstex_t"
  QString graphicsSuffix;   // "ps": offered for the graphics part
};

// Modes of the mode box.
enum TexPartsMode : int { TEX_PARTS_BOTH = 0, TEX_PARTS_GRAPHICS = 1, TEX_PARTS_TEXT = 2 };

class TexPartsOptions : public ExportOptions {
  Q_OBJECT
public:
  void initializeValues(CFigContext *doc) override;
  void setWidgetState() override;
  // The parameters of the current mode; in mode 0 both parts one after the
  // other, for the parameter line only (each part runs on its own).
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
  void setBaseName(const QString &name) override;
  bool doExport(const QString &figFile, const QString &exportFile) override;

  // The parameters of the graphics part (true) or the text part (false);
  // a non-empty overlay replaces the overlay field in the text part.
  Fig2devParameters getFig2devParameters(bool graphicsPart, const QString &overlay);

protected:
  TexPartsOptions(Ui_ExportDlgForm *form, const TexPartsWidgets &widgets,
                  const TexPartsNames &names, const QString &initialExtension);
  void useDefaultOverlayClicked(bool checked);

  TexPartsWidgets w; // borrows each widget from the form
  const TexPartsNames names;

private:
  Fig2devParameters graphicsPart();
  // The text part's options behind its "-L".
  Fig2devParameters textPartOptions(const QString &overlay);
  bool exportBoth(const QString &figFile, const QString &exportFile);
  bool exportOnePart(bool graphics, const QString &figFile, const QString &exportFile);
};
