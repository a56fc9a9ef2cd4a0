#pragma once
// The 25 format rows of the export dialog: list text, title of the options
// group, and the option object of each row.

#include <QString>

class ExportOptions;
class Ui_ExportDlgForm;

constexpr int EXPORT_FORMAT_ROWS = 25;
constexpr int EXPORT_DEFAULT_ROW = 12; // "Postscript"

// Row numbers the code refers to by name.
enum ExportRow : int {
  EXPORT_ROW_BITMAP = 0,
  EXPORT_ROW_CGM = 1,
  EXPORT_ROW_DXF = 2,
  EXPORT_ROW_EPIC = 3,
  EXPORT_ROW_GERBER = 4,
  EXPORT_ROW_IBMGL = 5,
  EXPORT_ROW_LATEX = 6,
  EXPORT_ROW_MAP = 7,
  EXPORT_ROW_METAFILE = 8,
  EXPORT_ROW_METAFONT = 9,
  EXPORT_ROW_METAPOST = 10,
  EXPORT_ROW_PDF = 11,
  EXPORT_ROW_POSTSCRIPT = 12,
  EXPORT_ROW_EPS = 13,
  EXPORT_ROW_PDFTEX = 14,
  EXPORT_ROW_PSTEX = 15,
  EXPORT_ROW_PIC = 16,
  EXPORT_ROW_PICT2E = 17,
  EXPORT_ROW_PICTEX = 18,
  EXPORT_ROW_PSTRICKS = 19,
  EXPORT_ROW_SVG = 20,
  EXPORT_ROW_TIKZ = 21,
  EXPORT_ROW_TK = 22,
  EXPORT_ROW_PTK = 23,
  EXPORT_ROW_CUSTOM = 24,
};

// The text of the row in the format list ("Postscript").
QString exportRowText(int row);
// The title of the options group while the row is shown ("PostScript Options").
QString exportRowTitle(int row);
// A new option object for row, working on form; null for a row that has
// none yet. The caller owns it.
ExportOptions *createExportOptions(int row, Ui_ExportDlgForm *form);
