#include "export/texRoute.h"

#include "export/exportRun.h"
#include "fig/externalPrograms.h"
#include "fig/paper.h"
#include "model/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>

namespace {

// Names inside the run's private folder. They are fixed: the folder is the
// run's own, and names chosen by the user (blanks, "#", "%", several dots)
// would have to survive TeX's file-name parsing and GhostScript's "%d"
// output-name templates.
const QString graphicsBase = QStringLiteral("figure_temp");
const QString texBase = QStringLiteral("figure");

struct RouteLanguages {
  QString graphics; // fig2dev language of the graphics part
  QString overlay;  // fig2dev language of the text overlay
  QString graphicsSuffix;
};

RouteLanguages languagesFor(TexRouteOutput output) {
  if (output == TexRouteOutput::Pdf)
    return {QStringLiteral("pdftex"), QStringLiteral("pdftex_t"), QStringLiteral(".pdf")};
  return {QStringLiteral("pstex"), QStringLiteral("pstex_t"), QStringLiteral(".eps")};
}

// Geometry knows these papers by another name than paper_sizes gives (JIS B
// sizes; its own b0paper..b6paper are ISO B) or not at all (Tabloid, A7 to
// A9, B7 to B10): by index, the name to use, or empty for the dimensions.
QString geometryName(int paperIndex) {
  const QString latexName = QString::fromLatin1(paper_sizes[paperIndex].latexName);
  static const QStringList unknown = {QStringLiteral("tabloidpaper"), QStringLiteral("a9paper"),
                                      QStringLiteral("a8paper"),      QStringLiteral("a7paper"),
                                      QStringLiteral("b10paper"),     QStringLiteral("b9paper"),
                                      QStringLiteral("b8paper"),      QStringLiteral("b7paper")};
  if (unknown.contains(latexName))
    return QString();
  const QString shortName = QString::fromLatin1(paper_sizes[paperIndex].shortName).trimmed();
  if (shortName.size() == 2 && shortName.at(0) == QLatin1Char('B') && shortName.at(1).isDigit())
    return QStringLiteral("b%1j").arg(shortName.at(1));
  return latexName;
}

bool writeEnvelope(ExportRun &run, const QString &name, const QString &text) {
  QFile file(run.path(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    run.fail(QStringLiteral("The LaTeX file %1 cannot be written: %2")
                 .arg(file.fileName(), file.errorString()));
    return false;
  }
  QTextStream out(&file);
  out.setEncoding(QStringConverter::Utf8);
  out << text;
  out.flush();
  if (out.status() != QTextStream::Ok || !file.flush()) {
    run.fail(QStringLiteral("The LaTeX file %1 cannot be written: %2")
                 .arg(file.fileName(), file.errorString()));
    return false;
  }
  return true;
}

// A step that ended well but left no file behind has still failed: the next
// step would report a missing input instead of the real cause.
bool produced(ExportRun &run, const QString &name, const QString &message) {
  const QFileInfo info(run.path(name));
  if (info.isFile() && info.size() > 0)
    return true;
  run.fail(message);
  return false;
}

QStringList texArguments(const ExportRun &run, const QString &texFile) {
  // Special texts are TeX code from whoever wrote the figure: no shell
  // escapes, and an error ends the run instead of waiting for an answer.
  return {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
          QStringLiteral("-no-shell-escape"), QStringLiteral("-output-directory=") + run.folder(),
          texFile};
}

} // namespace

QString geometryPaperOption(int paperIndex) {
  if (paperIndex < 0 || paperIndex >= PAPER_SIZE_COUNT)
    paperIndex = PAPER_A4;
  const QString name = geometryName(paperIndex);
  if (!name.isEmpty())
    return name;
  const PaperSize &paper = paper_sizes[paperIndex];
  return QStringLiteral("paperwidth=%1in,paperheight=%2in")
      .arg(QString::number(paper.width / 1200.0, 'g', 6),
           QString::number(paper.height / 1200.0, 'g', 6));
}

QString fillTexEnvelope(const QString &envelope, int paperIndex, bool landscape,
                        const QString &overlayFile) {
  QString text = envelope;
  text.replace(QStringLiteral("PAPERSIZETOKEN"), geometryPaperOption(paperIndex));
  text.replace(QStringLiteral("PAGEORIENTATIONTOKEN"),
               landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
  text.replace(QStringLiteral("INPUTTEXFILETOKEN"), overlayFile);
  return text;
}

QStringList withoutBackground(const QStringList &generalArguments) {
  QStringList kept;
  for (int i = 0; i < generalArguments.size(); ++i) {
    if (generalArguments.at(i) == QLatin1String("-g")) {
      ++i; // and its colour
      continue;
    }
    kept << generalArguments.at(i);
  }
  return kept;
}

bool runTexRoute(const TexRouteRequest &request) {
  ExportRun run;
  if (request.output == TexRouteOutput::Bitmap &&
      (request.gsDevice.isEmpty() || request.resolution <= 0)) {
    run.fail(QStringLiteral("No GhostScript device or resolution for the bitmap."));
    return false;
  }
  if (!run.ready())
    return false;

  const RouteLanguages languages = languagesFor(request.output);
  const QString graphicsFile = graphicsBase + languages.graphicsSuffix;
  const QString overlayFile = graphicsBase + QLatin1Char('.') + languages.overlay;

  // Graphics part: the drawing without the special texts.
  const QString graphicsInput = run.fig2devInput(request.figFile, languages.graphics);
  if (graphicsInput.isEmpty())
    return false;
  QStringList graphics = {QStringLiteral("-L"), languages.graphics};
  graphics += request.general.arguments();
  if (request.fontBase72)
    graphics << QStringLiteral("-F");
  graphics << fileArgument(graphicsInput) << graphicsFile;
  if (!run.runFig2dev(graphics) ||
      !produced(run, graphicsFile, QStringLiteral("fig2dev wrote no graphics part.")))
    return false;

  // Text overlay: the special texts, placed over the graphics part.
  QStringList overlay = {QStringLiteral("-L"), languages.overlay};
  overlay += withoutBackground(request.general.arguments());
  overlay << QStringLiteral("-p") << graphicsFile;
  const QString overlayInput = run.fig2devInput(request.figFile, languages.overlay, overlay);
  if (overlayInput.isEmpty())
    return false;
  overlay << fileArgument(overlayInput) << overlayFile;
  if (!run.runFig2dev(overlay) ||
      !produced(run, overlayFile, QStringLiteral("fig2dev wrote no text overlay.")))
    return false;

  const QString texFile = texBase + QStringLiteral(".tex");
  if (!writeEnvelope(run, texFile,
                     fillTexEnvelope(exportPreferences.exportTexDocumentFrame, request.paperIndex,
                                     request.landscape, overlayFile)))
    return false;

  const QString noPage = QStringLiteral("%1 typeset no page. The TeX envelope must \\input the "
                                        "figure through INPUTTEXFILETOKEN.");
  if (request.output == TexRouteOutput::Pdf) {
    const QString pdfFile = texBase + QStringLiteral(".pdf");
    if (!run.runProgram(QStringLiteral("pdflatex"), texArguments(run, texFile)) ||
        !produced(run, pdfFile, noPage.arg(QStringLiteral("pdflatex"))))
      return false;
    return run.deliver(run.path(pdfFile), request.exportFile);
  }

  const QString dviFile = texBase + QStringLiteral(".dvi");
  if (!run.runProgram(QStringLiteral("latex"), texArguments(run, texFile)) ||
      !produced(run, dviFile, noPage.arg(QStringLiteral("latex"))))
    return false;

  const bool encapsulated = request.output != TexRouteOutput::PostScript;
  const QString psFile = texBase + (encapsulated ? QStringLiteral(".eps") : QStringLiteral(".ps"));
  QStringList dvips = {QStringLiteral("-q")};
  if (encapsulated)
    dvips << QStringLiteral("-E");
  dvips << QStringLiteral("-o") << psFile << dviFile;
  if (!run.runProgram(QStringLiteral("dvips"), dvips))
    return false;
  if (request.output != TexRouteOutput::Bitmap)
    return run.deliver(run.path(psFile), request.exportFile);

  if (!produced(run, psFile, QStringLiteral("dvips wrote no EPS file.")))
    return false;
  const QString bitmapFile = texBase + QStringLiteral(".bitmap");
  const QStringList gs = {QStringLiteral("-q"),
                          QStringLiteral("-dSAFER"),
                          QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"),
                          QStringLiteral("-sDEVICE=") + request.gsDevice,
                          QStringLiteral("-r%1").arg(request.resolution),
                          QStringLiteral("-dEPSCrop"),
                          QStringLiteral("-sOutputFile=") + bitmapFile,
                          psFile};
  if (!run.runProgram(externalProgramsPreferences.ghostScriptProgram, gs))
    return false;
  return run.deliver(run.path(bitmapFile), request.exportFile);
}
