// Accented texts exported as the canvas shows them, straight after opening
// the figure (no save in between): a figure as graph tools write it, every
// byte of a non-ASCII character an octal escape, and a UTF-8 figure. The
// page formats hold the characters for gs to find; the LaTeX picture rows at
// their "None" encoding give texts that a UTF-8 LaTeX document takes.

#include "ExportSession.h"
#include "Processes.h"

#include "fig/externalPrograms.h"
#include "model/FigObjects.h"
#include "model/settings.h"

#include <QFile>

namespace TRAZEL_UNITY_ID {

namespace {

const QString CAFE = QStringLiteral("Caf\u00e9");

// A plain text and a LaTeX text, both "Café" with the bytes as given.
QByteArray figureWith(const QByteArray &cafe) {
  return "#FIG 3.2  Produced by a graph tool\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n"
         "-2\n1200 2\n"
         "4 0 0 50 -1 0 24 0.0000 4 300 900 1200 1200 " +
         cafe +
         "\\001\n"
         "4 0 0 50 -1 0 24 0.0000 2 300 900 1200 2400 " +
         cafe +
         "\\001\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 600 600 3000 3000\n";
}

struct Figure {
  const char *name;
  QByteArray cafe;
};

const Figure figures[] = {
    {"escaped", "Caf\\303\\251"},
    {"utf8", "Caf\xc3\xa9"},
};

class ExportAccentsTest : public ExportSessionTest {
protected:
  void SetUp() override {
    ExportSessionTest::SetUp();
    savedEncoding = environmentPreferencesData.fileEncoding;
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
  }
  void TearDown() override {
    environmentPreferencesData.fileEncoding = savedEncoding;
    ExportSessionTest::TearDown();
  }

  // Opens the figure and checks that the canvas holds "Café" twice.
  void open(const QString &fig) {
    QTChildFrm *child = openFigure(fig);
    ASSERT_NE(child, nullptr);
    CFigContext *doc = child->figContext;
    ASSERT_EQ(doc->drawing.objects.size(), 3);
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(static_cast<FigText *>(doc->drawing.objects.at(i))->text, CAFE);
    ASSERT_FALSE(doc->modified);
  }

  ExportOutcome exportAs(int row, const QString &file) {
    ExportRequest request;
    request.row = row;
    request.exportFile = file;
    return runExport(request);
  }

  QString savedEncoding;
};

// The text gs finds on the pages of a PostScript, EPS or PDF file.
QString pageText(const QString &file) {
  const ProgramOutcome o =
      runProgram(QStringLiteral("gs"),
                 {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                  QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=txtwrite"),
                  QStringLiteral("-sOutputFile=-"), file});
  return QString::fromUtf8(o.standardOutput);
}

bool haveLatexPackage(const char *package) {
  const ProgramOutcome o =
      runProgram(QStringLiteral("kpsewhich"), {QLatin1String(package) + QStringLiteral(".sty")});
  return o.succeeded() && !o.standardOutput.trimmed().isEmpty();
}

TEST_F(ExportAccentsTest, PageFormatsHoldTheTextsTheCanvasShows) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev", "gs"}));
  const struct {
    int row;
    const char *ext;
  } rows[] = {{EXPORT_ROW_POSTSCRIPT, "ps"}, {EXPORT_ROW_PDF, "pdf"}, {EXPORT_ROW_EPS, "eps"}};
  for (const Figure &figure : figures) {
    SCOPED_TRACE(figure.name);
    const QString dir = folder(QStringLiteral("pages-") + QLatin1String(figure.name));
    const QString fig = dir + QStringLiteral("/cafe.fig");
    ASSERT_TRUE(testsupport::writeFile(fig, figureWith(figure.cafe)));
    ASSERT_NO_FATAL_FAILURE(open(fig));
    for (const auto &row : rows) {
      SCOPED_TRACE(row.ext);
      const QString out = dir + QStringLiteral("/cafe.") + QLatin1String(row.ext);
      const ExportOutcome outcome = exportAs(row.row, out);
      ASSERT_TRUE(outcome.exported);
      EXPECT_TRUE(outcome.boxes.isEmpty());
      const QString text = pageText(out);
      EXPECT_EQ(text.count(CAFE), 2) << text.toStdString();
      EXPECT_FALSE(text.contains(QStringLiteral("\u00c3"))) << text.toStdString();
    }
    // Nothing was saved on the way.
    EXPECT_EQ(testsupport::readFile(fig), figureWith(figure.cafe));
  }
}

TEST_F(ExportAccentsTest, LatexPictureRowsGiveUtf8ThatAUtf8DocumentInputs) {
  ASSERT_TRUE(testsupport::haveTools({"fig2dev", "latex", "kpsewhich"}));
  const struct {
    int row;
    const char *name;
    const char *ext;
    QList<const char *> packages; // what the document loads for the picture
  } rows[] = {
      {EXPORT_ROW_LATEX, "latex", "tex", {"color"}},
      {EXPORT_ROW_EPIC, "epic", "tex", {"color", "epic"}},
      {EXPORT_ROW_PICT2E, "pict2e", "tex", {"color", "pict2e"}},
      {EXPORT_ROW_PICTEX, "pictex", "tex", {"color", "pictex"}},
      {EXPORT_ROW_TIKZ, "tikz", "tikz", {"tikz"}},
  };
  int compiled = 0;
  for (const Figure &figure : figures) {
    SCOPED_TRACE(figure.name);
    const QString dir = folder(QStringLiteral("tex-") + QLatin1String(figure.name));
    const QString fig = dir + QStringLiteral("/cafe.fig");
    ASSERT_TRUE(testsupport::writeFile(fig, figureWith(figure.cafe)));
    ASSERT_NO_FATAL_FAILURE(open(fig));
    for (const auto &row : rows) {
      SCOPED_TRACE(row.name);
      const QString name = QStringLiteral("pic-") + QLatin1String(row.name);
      const QString out = dir + QLatin1Char('/') + name + QLatin1Char('.') + QLatin1String(row.ext);
      ExportRequest request;
      request.row = row.row;
      request.exportFile = out;
      const ExportOutcome outcome = runExport(request);
      ASSERT_TRUE(outcome.exported);
      EXPECT_TRUE(outcome.boxes.isEmpty());
      EXPECT_TRUE(outcome.parameterLine.contains(QStringLiteral(" -E 0")))
          << outcome.parameterLine.toStdString();
      // Both texts, the plain one and the LaTeX one, as UTF-8.
      const QByteArray tex = testsupport::readFile(out);
      EXPECT_EQ(tex.count("Caf\xc3\xa9"), 2) << tex.toStdString();

      bool available = true;
      QByteArray preamble;
      for (const char *package : row.packages) {
        available = available && haveLatexPackage(package);
        preamble += QByteArray("\\usepackage{") + package + "}\n";
      }
      if (!available)
        continue;
      const QString document = dir + QStringLiteral("/doc-") + QLatin1String(row.name);
      ASSERT_TRUE(testsupport::writeFile(
          document + QStringLiteral(".tex"),
          "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n" + preamble +
              "\\begin{document}\n\\input{" + QFile::encodeName(QFileInfo(out).fileName()) +
              "}\n\\end{document}\n"));
      const ProgramOutcome latex =
          runProgram(QStringLiteral("latex"),
                     {QStringLiteral("-interaction=batchmode"), QStringLiteral("-halt-on-error"),
                      document + QStringLiteral(".tex")},
                     60000, dir);
      EXPECT_TRUE(latex.succeeded())
          << testsupport::readFile(document + QStringLiteral(".log")).right(1500).toStdString();
      ++compiled;
    }
  }
  EXPECT_GE(compiled, 2) << "the LaTeX row at least";
}

} // namespace

} // namespace TRAZEL_UNITY_ID
