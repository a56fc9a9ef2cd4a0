/*
 * Turns a row number of the export dialog into its list text, its group title and its option
 * object. The two strings come from a table indexed by the row, the object from a switch over the
 * ExportRow names, so a new or moved row has to be changed in the enum, the table and the switch
 * together. Row numbers outside the table give an empty string or null instead of an error.
 */
#include "export/formatRows.h"

#include "export/BitmapOptions.h"
#include "export/CustomOptions.h"
#include "export/EpsOptions.h"
#include "export/ExportOptions.h"
#include "export/LatexPictureOptions.h"
#include "export/MapTkSvgOptions.h"
#include "export/PdfOptions.h"
#include "export/PdftexOptions.h"
#include "export/PictureLanguageOptions.h"
#include "export/PlotterOptions.h"
#include "export/PostScriptOptions.h"
#include "export/PstexOptions.h"
#include "export/VectorFormatOptions.h"

namespace {
// The title is stored beside the text because it cannot be derived from it: "Metafont" goes with
// "MetaFont Options", "Custom" with "Any options".
struct RowText {
  const char *text;
  const char *title;
};
// The position is the row number, so the entries must stay in ExportRow order: entry 12 is
// "Postscript", as EXPORT_ROW_POSTSCRIPT is 12. An entry too many does not compile, but one too
// few does and leaves null pointers at the end.
constexpr RowText rowTexts[EXPORT_FORMAT_ROWS] = {
    {"Bitmap", "Bitmap Options"},
    {"CGM", "CGM Options"},
    {"DXF", "DXF Options"},
    {"Epic", "Epic Options"},
    {"Gerber", "Gerber Options"},
    {"IBM-GL", "IBM-GL Options"},
    {"LaTeX", "LaTeX Options"},
    {"Map", "Map Options"},
    {"Metafile", "Metafile Options"},
    {"Metafont", "MetaFont Options"},
    {"Metapost", "MetaPost Options"},
    {"PDF", "Pdf Options"},
    {"Postscript", "PostScript Options"},
    {"EPS", "Encapsulated PostScript Options"},
    {"PdfTeX", "PDFTeX Options"},
    {"PsTeX", "PSTeX Options"},
    {"Pic", "Pic Options"},
    {"Pict2e", "Pict2e Options"},
    {"PicTeX", "PicTeX Options"},
    {"PSTricks", "PSTricks Options"},
    {"SVG", "SVG Options"},
    {"TikZ", "TikZ Options"},
    {"TK", "TK Options"},
    {"PTK", "PTK Options"},
    {"Custom", "Any options"},
};
} // namespace

QString exportRowText(int row) {
  // The range check comes first, so a row of -1, as a list without a selection reports, never
  // reaches the array.
  return row >= 0 && row < EXPORT_FORMAT_ROWS ? QString::fromLatin1(rowTexts[row].text) : QString();
}

QString exportRowTitle(int row) {
  return row >= 0 && row < EXPORT_FORMAT_ROWS ? QString::fromLatin1(rowTexts[row].title)
                                              : QString();
}

// Each call makes a new object and keeps no record of it, so the caller has to delete the old one
// when the row changes.
ExportOptions *createExportOptions(int row, Ui_ExportDlgForm *form) {
  switch (row) {
  // Each format's case returns its option class built on form.
  case EXPORT_ROW_BITMAP:
    return new BitmapOptions(form);
  case EXPORT_ROW_CGM:
    return new CgmOptions(form);
  case EXPORT_ROW_DXF:
    return new DxfOptions(form);
  case EXPORT_ROW_EPIC:
    return new EpicOptions(form);
  case EXPORT_ROW_METAFILE:
    return new EmfOptions(form);
  case EXPORT_ROW_EPS:
    return new EpsOptions(form);
  case EXPORT_ROW_PICT2E:
    return new Pict2eOptions(form);
  case EXPORT_ROW_TIKZ:
    return new TikzOptions(form);
  case EXPORT_ROW_PTK:
    return new PtkOptions(form);
  case EXPORT_ROW_CUSTOM:
    return new CustomOptions(form);
  case EXPORT_ROW_PDF:
    return new PdfOptions(form);
  case EXPORT_ROW_POSTSCRIPT:
    return new PostScriptOptions(form);
  case EXPORT_ROW_PDFTEX:
    return new PdftexOptions(form);
  case EXPORT_ROW_PSTEX:
    return new PstexOptions(form);
  // The Gerber row's class is named after the driver's language, "gbx".
  case EXPORT_ROW_GERBER:
    return new GbxOptions(form);
  case EXPORT_ROW_IBMGL:
    return new IbmglOptions(form);
  case EXPORT_ROW_LATEX:
    return new LatexOptions(form);
  case EXPORT_ROW_MAP:
    return new MapOptions(form);
  case EXPORT_ROW_METAFONT:
    return new MetafontOptions(form);
  case EXPORT_ROW_METAPOST:
    return new MetapostOptions(form);
  case EXPORT_ROW_PIC:
    return new PicOptions(form);
  case EXPORT_ROW_PICTEX:
    return new PictexOptions(form);
  case EXPORT_ROW_PSTRICKS:
    return new PstricksOptions(form);
  // SvgOptions and TkOptions add the paper names to combo boxes of form while they are
  // constructed, so making either one again on the same form would append the names again.
  case EXPORT_ROW_SVG:
    return new SvgOptions(form);
  case EXPORT_ROW_TK:
    return new TkOptions(form);
  // Every ExportRow value has a case above, so only a number outside the enum gets here, and
  // callers must be ready for null.
  default:
    (void)form;
    return nullptr;
  }
}
