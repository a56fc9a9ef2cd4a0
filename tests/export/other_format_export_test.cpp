// Exports through the option objects of the CGM, DXF and Custom rows with
// the real fig2dev: refusals and fig2dev's failures reach the user and leave
// the chosen file alone; the Custom text reaches fig2dev word by word; the
// figure fig2dev reads is encoded for the language the Custom text names.
#include "TestEnvironment.h"
#include "exportFixture.h"

#include "export/ExportOptions.h"
#include "export/formatRows.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "ui_ExportDlg.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class OtherFormatExportTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    form.setupUi(&dialog);
  }

  // The document of the shared figure, saved in UTF-8 or ISO 8859-1.
  void openFigure(bool latin1) {
    figFile = folder.filePath(QStringLiteral("plan.fig"));
    ExportFixtureOptions figure;
    figure.landscape = true;
    figure.latin1 = latin1;
    ASSERT_TRUE(writeExportFixture(figFile, figure));
    ctx = std::make_unique<CFigContext>();
    ASSERT_TRUE(load_file(ctx.get(), figFile));
  }

  std::unique_ptr<ExportOptions> optionsFor(int row) {
    std::unique_ptr<ExportOptions> options(createExportOptions(row, &form));
    options->initializeValues(ctx.get());
    options->setWidgetState();
    return options;
  }

  QString messages() const { return hooks.messageTexts.join(QLatin1Char('\n')); }

  // The folder holds the figure and what the test names, nothing else.
  QStringList folderEntries() const {
    return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir folder;
  QDialog dialog;
  Ui_ExportDlgForm form;
  std::unique_ptr<CFigContext> ctx;
  QString figFile;
};

// fig2dev aborts on binary CGM without ralcgm (and leaves an empty file):
// the export refuses before any program runs.
TEST_F(OtherFormatExportTest, BinaryCgmWithoutRalcgmIsRefusedAndRunsNothing) {
  if (!QStandardPaths::findExecutable(QStringLiteral("ralcgm")).isEmpty())
    GTEST_SKIP() << "ralcgm is installed";
  openFigure(false);
  // A fig2dev in front of the real one that leaves a mark when run.
  QTemporaryDir fakeBin;
  const QString mark = fakeBin.filePath(QStringLiteral("ran"));
  const QString fake = fakeBin.filePath(QStringLiteral("fig2dev"));
  ASSERT_TRUE(writeFile(fake, "#!/bin/sh\ntouch '" + mark.toUtf8() + "'\nexit 1\n"));
  QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray savedPath = qgetenv("PATH");
  qputenv("PATH", fakeBin.path().toUtf8() + ':' + savedPath);

  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_CGM);
  form.binaryOutput->setChecked(true);
  const QString out = folder.filePath(QStringLiteral("plan.cgm"));
  const bool exported = options->doExport(figFile, out);
  qputenv("PATH", savedPath);

  EXPECT_FALSE(exported);
  EXPECT_TRUE(hooks.messageTexts.contains(
      QStringLiteral("Binary CGM output needs the program ralcgm, which is not installed.")))
      << messages().toStdString();
  EXPECT_FALSE(QFile::exists(mark));
  EXPECT_FALSE(QFile::exists(out));
}

// "restrict area" at its defaults: fig2dev says why it fails, and neither
// an empty file nor a replaced old one is left behind.
TEST_F(OtherFormatExportTest, DxfAreaAtDefaultsShowsFig2devsReason) {
  openFigure(false);
  const QString out = folder.filePath(QStringLiteral("plan.dxf"));
  ASSERT_TRUE(writeFile(out, "old drawing"));
  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_DXF);
  form.dxfRestrictArea->setChecked(true);
  EXPECT_EQ(options->getFig2devParameters().text(), QStringLiteral("-L dxf -d 0,0,0,0"));
  EXPECT_FALSE(options->doExport(figFile, out));
  EXPECT_TRUE(messages().contains(QStringLiteral("xur <= xll"))) << messages().toStdString();
  EXPECT_EQ(readFile(out), QByteArray("old drawing"));
  EXPECT_EQ(folderEntries(), (QStringList{"plan.dxf", "plan.fig"}));
}

TEST_F(OtherFormatExportTest, CustomUnknownLanguageShowsFig2devsText) {
  openFigure(false);
  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_CUSTOM);
  form.customParameters->setText(QStringLiteral("-L nosuch"));
  const QString out = folder.filePath(QStringLiteral("plan.nosuch"));
  EXPECT_FALSE(options->doExport(figFile, out));
  EXPECT_TRUE(messages().contains(QStringLiteral("Unknown graphics language nosuch")))
      << messages().toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

// A quoted value holding a blank is one argument of fig2dev: PostScript's
// title option takes it whole.
TEST_F(OtherFormatExportTest, CustomQuotedValueReachesFig2devWhole) {
  openFigure(false);
  std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_CUSTOM);
  form.customParameters->setText(QStringLiteral("-L ps -n \"a b\""));
  const QString out = folder.filePath(QStringLiteral("plan.ps"));
  ASSERT_TRUE(options->doExport(figFile, out)) << messages().toStdString();
  EXPECT_TRUE(readFile(out).contains("%%Title: a b\n"));
}

// The figure fig2dev reads is encoded for the language the text names, or,
// when the text names it in a way not looked into ("-Lsvg"), for the
// export file's suffix: SVG reads UTF-8, so "Grüße" of an ISO 8859-1
// document arrives whole.
TEST_F(OtherFormatExportTest, CustomInputEncodingFollowsLanguageOrSuffix) {
  const QByteArray gruesse = QStringLiteral("Gr\u00fc\u00dfe").toUtf8();
  struct Case {
    bool latin1;
    const char *typed;
  };
  for (const Case &c : {Case{false, "-L svg"}, Case{true, "-L svg"}, Case{true, "-Lsvg"}}) {
    openFigure(c.latin1);
    std::unique_ptr<ExportOptions> options = optionsFor(EXPORT_ROW_CUSTOM);
    form.customParameters->setText(QString::fromLatin1(c.typed));
    const QString out = folder.filePath(QStringLiteral("plan.svg"));
    ASSERT_TRUE(options->doExport(figFile, out)) << c.typed << ": " << messages().toStdString();
    const QByteArray svg = readFile(out);
    EXPECT_TRUE(svg.contains("<svg")) << c.typed;
    EXPECT_TRUE(svg.contains(gruesse)) << c.typed << (c.latin1 ? " latin1" : " utf-8");
    QFile::remove(out);
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
