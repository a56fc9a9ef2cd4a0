#pragma once
// The base of the 25 per-format option objects of the export dialog. All
// of them work on the dialog's one shared form: each reads its own page and
// the general and grid groups that every format shares. The base turns the
// general widgets into the general part of the fig2dev parameters and runs
// the plain export (one fig2dev run); a format adds "-L" and its language in
// front, its own options behind, its file extension, and a route of several
// programs where it needs one.

#include "export/fig2devParameters.h"
#include "export/fitToPage.h"
#include "export/texRoute.h"

#include <QObject>
#include <QString>

class CFigContext;
class Ui_ExportDlgForm;

// The bounds of one document's drawing, measured once for all option
// objects of a dialog while it is bound to that document: the modal dialog
// keeps the drawing as it is, and a large drawing takes long to measure.
struct FigureBoundsCache {
  CFigContext *doc = nullptr; // borrows: the document measured
  bool measured = false;
  FigureBox box;
};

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

  // The magnification the FIG file to be exported states in its header
  // (100 until the dialog tells). Without " -m" fig2dev takes that one, so
  // " -m" is given whenever the export magnification differs from it.
  void setFileMagnification(double percent) { fileMagnification = percent; }
  // The magnification the export uses, in percent: the document's own while
  // the spin box shows it (a stored 62.5 stays 62.5), else the spin box's.
  double exportMagnification() const;
  // Whether fig2dev needs " -m" for magnification m (percent): without it
  // fig2dev takes the file's own, and 100 when the file states none.
  bool needsMagnificationOption(double m) const { return m != 100.0 || m != fileMagnification; }

  // The bounds of the bound drawing (all objects, line widths and
  // arrowheads included), measured once per binding.
  const FigureBox &figureBounds();
  // "Fit to page" for paper_sizes[paperIndex]; a paperIndex outside the
  // table (a paper list's "None" row) stands for the document's own paper.
  // -1 without a bound document or a figure without width or height.
  int fitMagnification(int paperIndex);

  // While one lives, every option object bound to cache->doc takes its
  // figure bounds from cache, measuring them there on first need.
  class SharedBounds {
  public:
    explicit SharedBounds(FigureBoundsCache *cache);
    ~SharedBounds();
    SharedBounds(const SharedBounds &) = delete;
    SharedBounds &operator=(const SharedBounds &) = delete;

  private:
    FigureBoundsCache *previous_; // borrows
  };

public slots:
  // Edits the TeX envelope of the LaTeX routes.
  void openTexEnvelope(bool checked = false);

protected:
  // The LaTeX route of figFile into exportFile with the general options and
  // the bound document's paper and orientation: the envelope sets the page
  // from the document, a page's own paper boxes belong to the plain route.
  TexRouteRequest texRouteBase(TexRouteOutput output, const QString &figFile,
                               const QString &exportFile);
  // fig2dev's EPS preview switch for a preview box row: none, ASCII (-A),
  // TIFF (-T) or colour TIFF (-C, which wants a dummy argument).
  static void addPreviewOption(Fig2devParameters &p, int previewRow);

  CFigContext *figContext = nullptr; // borrows: the bound document
  bool bgColourAllowed = true;
  bool magnificationAllowed = true;
  QString extension;
  Ui_ExportDlgForm *form; // borrows: the export dialog's shared form
  QString baseName;

private:
  double fileMagnification = 100.0;
  bool boundsMeasured = false;
  FigureBox bounds;
  static inline FigureBoundsCache *sharedBounds = nullptr; // borrows: the dialog's, while shared
};

// What the magnification spin box (whole percent, 0 to 10000) shows for a
// document magnification.
int magnificationBoxValue(double percent);

// The magnification stated in the header of a FIG 3.2 file; 100 for a file
// that cannot be read, an older format and a header without one.
double figFileMagnification(const QString &path);
