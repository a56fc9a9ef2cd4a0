#pragma once
// The LaTeX route shared by the PostScript, PDF, EPS and bitmap exports:
// fig2dev writes the graphics part and the text overlay, the overlay is put
// into the TeX envelope, latex (or pdflatex) typesets it, dvips (dvips -E for
// EPS) makes PostScript and, for a bitmap, GhostScript rasterises it. Every
// step runs in the run's private folder; only the chosen file leaves it.

#include "export/fig2devParameters.h"

#include <QString>

enum class TexRouteOutput { PostScript, Pdf, Eps, Bitmap };

struct TexRouteRequest {
  TexRouteOutput output = TexRouteOutput::PostScript;
  QString figFile;           // the document's FIG file
  QString exportFile;        // the file the user chose
  Fig2devParameters general; // the general options of the export
  bool fontBase72 = false;   // " -F" on the graphics part
  int paperIndex = 0;        // the document's paper, an index of paper_sizes
  bool landscape = false;    // the document's orientation
  QString gsDevice;          // bitmap: the GhostScript device ("png16m")
  int resolution = 72;       // bitmap: dots per inch
};

// Runs the route. True when exportFile was written; failures are reported.
bool runTexRoute(const TexRouteRequest &request);

// The paper option of the geometry package for a paper_sizes index: its
// own name where geometry knows the paper ("a4paper", "b5j" for JIS B5),
// otherwise the paper's width and height ("paperwidth=11in,paperheight=17in").
QString geometryPaperOption(int paperIndex);

// The TeX envelope with its three tokens filled in, each wherever it occurs.
QString fillTexEnvelope(const QString &envelope, int paperIndex, bool landscape,
                        const QString &overlayFile);

// The general options without the background colour, which the text
// overlay languages (pstex_t, pdftex_t) reject.
QStringList withoutBackground(const QStringList &generalArguments);
