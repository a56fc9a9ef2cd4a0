#pragma once
// What the PostScript and the PDF rows share: a page of paper, orientation,
// justification, pages, title, offsets and anonymity options turned into the
// fig2dev parameters of their language, "Fit to page", and two routes: the
// plain fig2dev run or the LaTeX route, which lets LaTeX typeset the special
// texts. The two rows differ only in their widgets, their language, the
// preview box the PDF page lacks and their viewer.

#include "export/ExportOptions.h"
#include "export/texRoute.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// The widgets of one page, all borrowed from the export form.
struct PaperPageWidgets {
  QWidget *page = nullptr;
  QComboBox *paper = nullptr;
  QComboBox *orientation = nullptr;
  QComboBox *justification = nullptr;
  QComboBox *multiplePages = nullptr;
  QCheckBox *overlapMargins = nullptr;
  QComboBox *preview = nullptr; // null on the PDF page
  QCheckBox *grayscale = nullptr;
  QLineEdit *title = nullptr;
  QSpinBox *xOffset = nullptr;
  QSpinBox *yOffset = nullptr;
  QCheckBox *openInViewer = nullptr;
  QCheckBox *useLatex = nullptr;
  QPushButton *openTexEnvelope = nullptr;
  QCheckBox *anonymous = nullptr;
};

class PaperPageOptions : public ExportOptions {
  Q_OBJECT
public:
  void initializeValues(CFigContext *doc) override;
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
  bool doExport(const QString &figFile, const QString &exportFile) override;

protected:
  PaperPageOptions(Ui_ExportDlgForm *form, const PaperPageWidgets &widgets, const QString &language,
                   TexRouteOutput routeOutput);

  // The LaTeX route into exportFile; true when it was written.
  bool exportThroughLatex(const QString &figFile, const QString &exportFile);
  // Sets the magnification that fits the drawing on the page's paper.
  void fitToPage();
  // Opens the row's viewer on an exported file.
  virtual void showExport(const QString &file) = 0;
  // The page widgets the LaTeX route leaves without effect.
  virtual QList<QWidget *> plainRouteWidgets() const = 0;

  PaperPageWidgets w; // borrows each widget from the form
  const QString language;
  const TexRouteOutput routeOutput;

private:
  void setOverlapState();
};
