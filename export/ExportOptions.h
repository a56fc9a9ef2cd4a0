#pragma once
// The base of the 25 per-format option objects of the export dialog. All
// of them work on the dialog's one shared form: each reads its own page and
// the general and grid groups that every format shares. The base turns the
// general widgets into the general part of the fig2dev parameters and runs
// the plain export (one fig2dev run); a format adds "-L" and its language in
// front, its own options behind, its file extension, and a route of several
// programs where it needs one.

#include "export/fig2devParameters.h"

#include <QObject>
#include <QString>

class CFigContext;
class Ui_ExportDlgForm;

class ExportOptions : public QObject {
  Q_OBJECT
public:
  explicit ExportOptions(Ui_ExportDlgForm *form);
  ~ExportOptions() override;

  // Binds doc (null allowed) and loads its values into the widgets.
  virtual void initializeValues(CFigContext *doc);
  // Enables the general widgets; a format then disables those it rejects.
  virtual void setWidgetState();
  // The base gives the general part; a format the whole parameter set.
  virtual Fig2devParameters getFig2devParameters();
  virtual void setFig2devParameters(const QString &) {}
  virtual QString getExtension();
  virtual void setExtension(const QString &ext);
  virtual void setBaseName(const QString &name);
  // The export of figFile into exportFile. Reports its own failures; true
  // only when exportFile was written. The base runs fig2dev once.
  virtual bool doExport(const QString &figFile, const QString &exportFile);

  // Writes the figure's size at the current magnification into the
  // figure-size label; nothing while no document is bound.
  void setExportFigureSize();

  CFigContext *boundDocument() const { return figContext; }

public slots:
  // Edits the TeX envelope of the LaTeX routes.
  void openTexEnvelope(bool checked = false);

protected:
  CFigContext *figContext = nullptr; // borrows: the bound document
  bool bgColourAllowed = true;
  bool magnificationAllowed = true;
  QString extension;
  Ui_ExportDlgForm *form; // borrows: the export dialog's shared form
  QString baseName;
};

// The colour names " -g" writes are the first column of colorNames
// (render/colorFunctions.h).
