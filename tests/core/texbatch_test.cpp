// Background LaTeX previews of a document with the real latex, dvips, gs and
// gnuplot: painting never waits, images replace plain texts as they arrive,
// one bad text spoils nothing else, and a closed document leaves no process
// and no folder behind.
#include "Builders.h"
#include "LogCapture.h"
#include "Processes.h"
#include "TestEnvironment.h"
#include "Waiting.h"

#include "bench/graphvizFigure.h"

#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/w_layers.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/paintMode.h"
#include "render/patterns.h"
#include "render/texBatch.h"
#include "render/u_redraw.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

using testsupport::processAlive;

class TexBatch : public logtest::LoggedTest {
protected:
  void SetUp() override {
    LoggedTest::SetUp();
    saved = texViewPreferencesData;
    installFontSubstitutions();
    texViewPreferencesData.renderSpecialTextUsingTex = true;
    // Preview folders go below a folder of this test, so what is left behind
    // shows.
    base = tempPath(QStringLiteral("texbatch-%1")
                        .arg(QString::fromUtf8(
                            ::testing::UnitTest::GetInstance()->current_test_info()->name())));
    QDir(base).removeRecursively();
    QDir().mkpath(base);
    texViewPreferencesData.useDefaultTempDir = false;
    texViewPreferencesData.tempDir = base;
    set_colors();
    initializePatternBitmaps();
  }
  void TearDown() override {
    texViewPreferencesData = saved;
    QDir(base).removeRecursively();
    LoggedTest::TearDown();
  }
  QStringList previewFolders() const {
    return QDir(base).entryList({QStringLiteral("trazel-tex-*")}, QDir::Dirs);
  }

  // latex from now on runs through a script that counts its runs before it
  // hands over to the real latex.
  void countLatexRuns() {
    runCount = base + QStringLiteral("/latex-runs");
    const QString script = base + QStringLiteral("/counting-latex");
    ASSERT_TRUE(testsupport::writeFile(script, "#!/bin/sh\necho run >> '" +
                                                   QFile::encodeName(runCount) +
                                                   "'\nexec latex \"$@\"\n"));
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    texViewPreferencesData.latexCommand =
        script + QStringLiteral(" -interaction=batchmode -output-directory TEMPDIR "
                                "-jobname OUTFILE TEMPDIR/INFILE");
  }
  int latexRuns() const { return static_cast<int>(testsupport::readFile(runCount).count('\n')); }
  // Waits until the batch runs nothing more, the other colours included.
  static void settle(TexPreviewBatch *batch) {
    testsupport::waitUntil([batch] { return batch->processId() == 0; });
  }
  // The failure records of the log that name `text`.
  int failuresLogged(const QString &text) const {
    return records->errors.filter(QStringLiteral("\"%1\" cannot be typeset").arg(text)).size();
  }

  // A document of n LaTeX texts in a row, drawn into `image`.
  struct Document {
    QImage image;
    QPainter painter;
    std::unique_ptr<CFigContext> ctx = std::make_unique<CFigContext>();
    explicit Document(QSize size = QSize(800, 600)) : image(size, QImage::Format_RGB32) {
      image.fill(Qt::white);
      ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
      ctx->gridOn = false;
      ctx->showMargin = false;
      painter.begin(&image);
      ctx->setPainter(&painter);
    }
    ~Document() {
      if (ctx)
        ctx->setPainter(nullptr);
      painter.end();
    }
    FigText *add(const QString &s, int x, int y) {
      FigText *t = makeText(ctx->getNextId(), s, x, y);
      t->font = 1;
      t->fontSize = 12;
      t->fontFlags = 2;
      t->depth = 50;
      ctx->drawing.objects.append(t);
      return t;
    }
    void paint() {
      reset_depths(ctx.get());
      add_depth(ctx.get(), &ctx->drawing.objects);
      redisplay_canvas(ctx.get(), 0, 0, image.width() - 1, image.height() - 1);
    }
    int resolution() const { return qRound(ctx->pixPerInchX * ctx->zoom); }
  };

  TexViewPreferencesData saved;
  QString base;
  QString runCount;
};

// One bad text in a batch: it stays plain, every other text gets its image,
// and the errors are not logged once per text.
TEST_F(TexBatch, ErrorInOneTextLeavesTheOthersPreviewed) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  Document doc;
  const QStringList strings{QStringLiteral("$a^2$"), QStringLiteral("\\undefinedcommandhere"),
                            QStringLiteral("b{c"), QStringLiteral("plain words"),
                            QStringLiteral("$\\sum_i x_i$")};
  QList<FigText *> texts;
  for (int i = 0; i < strings.size(); ++i)
    texts.append(doc.add(strings.at(i), 300, 300 + 400 * i));
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  doc.paint();
  const int res = doc.resolution();
  for (int i = 0; i < texts.size(); ++i) {
    const bool bad = i == 1 || i == 2;
    SCOPED_TRACE(strings.at(i).toStdString());
    EXPECT_EQ(texts.at(i)->texCallFailed, bad);
    EXPECT_EQ(texts.at(i)->images[0].contains(res), !bad);
  }
}

// A text latex loops on for ever, and one whose PostScript GhostScript loops
// on: each program is ended once it gets no further, the text it was stuck
// in shows as plain text and is logged once, and every other text gets its
// image. The limit is short here; a stuck program uses no more of it.
TEST_F(TexBatch, AProgramThatGetsNoFurtherCostsOnlyItsText) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  constexpr int STALL_LIMIT_MS = 6000;
  Document doc;
  const QStringList strings{
      QStringLiteral("$a^2$"), QStringLiteral("\\def\\forever{\\forever}\\forever"),
      QStringLiteral("plain words"), QStringLiteral("\\special{ps: {} loop}stuck"),
      QStringLiteral("$\\sum_i x_i$")};
  QList<FigText *> texts;
  for (int i = 0; i < strings.size(); ++i)
    texts.append(doc.add(strings.at(i), 300, 300 + 400 * i));
  TexPreviewBatch *batch = texPreviewBatch(doc.ctx.get(), true);
  batch->setStallLimitMs(STALL_LIMIT_MS);
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  doc.paint();
  settle(batch);
  const int res = doc.resolution();
  for (int i = 0; i < texts.size(); ++i) {
    const bool stuck = i == 1 || i == 3;
    SCOPED_TRACE(strings.at(i).toStdString());
    EXPECT_EQ(texts.at(i)->texCallFailed, stuck);
    EXPECT_EQ(texts.at(i)->images[0].contains(res), !stuck);
    EXPECT_EQ(failuresLogged(strings.at(i)), stuck ? 1 : 0)
        << records->errors.join(u"\n").toStdString();
  }
}

// A thousand texts of which a hundred fail, with every kind of mistake that
// could spill into the next text (a stray brace either way, a comment sign,
// an environment left open, ending the document, an error in every text
// beyond latex's hundred-error limit): one latex run typesets the lot, one
// more the other colours. Every good text gets its image, every bad one is
// plain and logged once.
TEST_F(TexBatch, FailingTextsCostNoExtraRuns) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  countLatexRuns();
  Document doc;
  const QStringList mistakes{QStringLiteral("n_%1"),
                             QStringLiteral("\\undefinedcommand %1"),
                             QStringLiteral("b{c %1"),
                             QStringLiteral("50%1%"),
                             QStringLiteral("a}b %1"),
                             QStringLiteral("\\begin{itemize} %1"),
                             QStringLiteral("$x %1"),
                             QStringLiteral("%1 \\end{document}"),
                             QStringLiteral("%1\\end{titlepage}"),
                             QStringLiteral("\\par %1")};
  QList<FigText *> texts;
  QList<bool> bad;
  for (int i = 0; i < 1000; ++i) {
    const bool fails = i % 10 == 3;
    const QString s =
        fails ? mistakes.at((i / 10) % mistakes.size()).arg(i) : QStringLiteral("$x_{%1}$").arg(i);
    // Twenty columns of fifty rows fill the 800 x 600 pixels.
    texts.append(doc.add(s, 100 + (i % 20) * 600, 200 + (i / 20) * 180));
    bad.append(fails);
  }
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  doc.paint();
  settle(texPreviewBatch(doc.ctx.get(), false));
  EXPECT_LE(latexRuns(), 3);
  const int res = doc.resolution();
  int previewed = 0;
  for (int i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts.at(i)->text.toStdString());
    EXPECT_EQ(texts.at(i)->texCallFailed, bad.at(i));
    EXPECT_EQ(texts.at(i)->images[0].contains(res), !bad.at(i));
    EXPECT_EQ(failuresLogged(texts.at(i)->text), bad.at(i) ? 1 : 0);
    previewed += texts.at(i)->images[0].contains(res);
  }
  EXPECT_EQ(previewed, 900);
}

// The graph graphviz lays out with every label a LaTeX text, three in four
// of them names with an underscore: the labels in math mode show as images,
// the names as plain text, each logged once, in at most three latex runs.
TEST_F(TexBatch, GraphvizLabelsWithUnderscores) {
  if (!testsupport::haveLatexTools() || !graphvizfigure::haveDot())
    GTEST_SKIP() << "latex, dvips, gs or dot missing";
  countLatexRuns();
  const QString fig = base + QStringLiteral("/graph.fig");
  ASSERT_TRUE(graphvizfigure::write(fig));
  Document doc(QSize(3200, 1500));
  ASSERT_TRUE(load_file(doc.ctx.get(), fig));
  doc.ctx->pixPerInchX = doc.ctx->pixPerInchY = 80.0f;
  doc.ctx->zoom = 1.0f;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  doc.ctx->drawing.getBounds(doc.ctx.get(), &xmin, &ymin, &xmax, &ymax, true, true);
  ASSERT_LE(xmax * 80 / 1200, doc.image.width());
  ASSERT_LE(ymax * 80 / 1200, doc.image.height());
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  doc.paint();
  settle(texPreviewBatch(doc.ctx.get(), false));
  EXPECT_LE(latexRuns(), 3);
  int labels = 0, previewed = 0;
  for (FigObject *o : std::as_const(doc.ctx->drawing.objects)) {
    if (o->objectType != O_TEXT)
      continue;
    auto *t = static_cast<FigText *>(o);
    SCOPED_TRACE(t->text.toStdString());
    // dot marks its labels as LaTeX texts.
    ASSERT_TRUE(t->fontFlags & 2);
    ++labels;
    const bool good = graphvizfigure::typesets(t->text);
    EXPECT_EQ(t->texCallFailed, !good);
    EXPECT_EQ(t->images[0].contains(doc.resolution()), good);
    EXPECT_EQ(failuresLogged(t->text), good ? 0 : 1);
    previewed += good;
  }
  EXPECT_EQ(labels, graphvizfigure::NODES);
  EXPECT_EQ(previewed, graphvizfigure::NODES / 4);
}

// Waiting for the previews sleeps while the programs run instead of spinning
// the event loop: they need the processor, on a single core above all.
TEST_F(TexBatch, WaitingSleepsWhileTheProgramsRun) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  Document doc;
  for (int i = 0; i < 5; ++i)
    doc.add(QStringLiteral("$z_%1$").arg(i), 300, 300 + 300 * i);
  doc.paint();
  int rounds = 0;
  QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
  ASSERT_NE(dispatcher, nullptr);
  const auto count = [&] { ++rounds; };
  const QMetaObject::Connection woke =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, count);
  const QMetaObject::Connection sleeps =
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, count);
  QElapsedTimer clock;
  clock.start();
  waitForTexPreviews(doc.ctx.get());
  const qint64 ms = clock.elapsed();
  QObject::disconnect(woke);
  QObject::disconnect(sleeps);
  EXPECT_TRUE(texPreviewBatch(doc.ctx.get(), false)->idle());
  // The programs' ends and a timer now and then wake the loop; a spinning
  // one goes round thousands of times a second.
  EXPECT_LT(rounds, 100 + ms / 10) << rounds << " rounds in " << ms << " ms";
}

// Without latex every text is plain and the log says so once.
TEST_F(TexBatch, MissingLatexLogsOnce) {
  texViewPreferencesData.latexCommand =
      QStringLiteral("/nonexistent/latex -jobname OUTFILE TEMPDIR/INFILE");
  Document doc;
  QList<FigText *> texts;
  for (int i = 0; i < 6; ++i)
    texts.append(doc.add(QStringLiteral("t%1").arg(i), 300, 300 + 300 * i));
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  for (FigText *t : texts) {
    EXPECT_TRUE(t->texCallFailed);
    EXPECT_TRUE(t->images[0].isEmpty());
  }
  EXPECT_EQ(records->errors.filter(QStringLiteral("could not start")).size(), 1)
      << records->errors.join(u'\n').toStdString();
}

// The image of a text rendered among many equals the page of that text
// rendered alone, at every resolution: texts larger and smaller than the
// page, ink beyond the page's edges on every side (which must not reach a
// neighbour), and views that want only some of the pages.
TEST_F(TexBatch, ImageEqualsItsPageRenderedAlone) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  Document doc;
  texPreviewBatch(doc.ctx.get(), true)->setTypesetAhead(false);
  const QStringList strings{QStringLiteral("$x_{7}$"),
                            QStringLiteral("{\\Huge Ag}"),
                            QStringLiteral("\\makebox[0pt][l]{\\rule{400pt}{1pt}}w"),
                            QStringLiteral("\\smash{\\rule[-60pt]{2pt}{60pt}}v"),
                            QStringLiteral("\\raisebox{40pt}[0pt][0pt]{u}q"),
                            QStringLiteral("\\hspace*{-16pt}left"),
                            QStringLiteral("$\\sum_{i=1}^{n} i^2 = \\frac{n(n+1)(2n+1)}{6}$"),
                            QStringLiteral("$\\sqrt{y}$"),
                            QStringLiteral("."),
                            QStringLiteral("{\\tiny tiny} and {\\large large}")};
  QList<FigText *> texts;
  for (int i = 0; i < strings.size(); ++i)
    texts.append(doc.add(strings.at(i), 300, 300 + 800 * i));
  // The batch typesets the texts asked for in the order of their sources.
  QStringList sources;
  for (FigText *t : std::as_const(texts))
    sources.append(texPreviewSource(t, getQColor(&doc.ctx->drawing.shades, 0, PaintNormal, true)));
  QStringList pageOrder = sources;
  std::sort(pageOrder.begin(), pageOrder.end());

  // The tight box of the ink of an image: where the two must agree.
  auto ink = [](const QImage &image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect box;
    for (int y = 0; y < argb.height(); ++y)
      for (int x = 0; x < argb.width(); ++x)
        if (qAlpha(argb.pixel(x, y)) != 0)
          box |= QRect(x, y, 1, 1);
    return argb.copy(box);
  };
  // At the last zoom two in three texts are gone: GhostScript gets only
  // some of the pages, the first among those it passes over.
  std::vector<std::unique_ptr<FigText>> gone;
  for (const float zoom : {1.0f, 0.5f, 1.49f, 2.5f}) {
    doc.ctx->zoom = zoom;
    const int res = doc.resolution();
    SCOPED_TRACE(res);
    if (zoom == 2.5f)
      for (int i = 0; i < texts.size(); ++i)
        if (i % 3 != 1) {
          doc.ctx->drawing.objects.removeOne(texts.at(i));
          gone.emplace_back(texts.at(i));
        }
    doc.paint();
    waitForTexPreviews(doc.ctx.get());
    doc.paint();
    ASSERT_EQ(previewFolders().size(), 1);
    const QDir folder(base + u'/' + previewFolders().first());
    const QStringList ps = folder.entryList({QStringLiteral("*.ps")}, QDir::Files);
    ASSERT_EQ(ps.size(), 1);
    const QString alone = base + QStringLiteral("/alone-%1").arg(res);
    QDir().mkpath(alone);
    QProcess gs;
    gs.setStandardInputFile(QProcess::nullDevice());
    gs.start(externalProgramsPreferences.ghostScriptProgram,
             {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pngalpha"),
              QStringLiteral("-r%1").arg(res), QStringLiteral("-sOutputFile=%1/%d.png").arg(alone),
              QStringLiteral("-f"), folder.filePath(ps.first())});
    ASSERT_TRUE(gs.waitForFinished(60000));
    ASSERT_EQ(gs.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(gs.exitCode(), 0);
    int previewed = 0;
    for (int i = 0; i < texts.size(); ++i) {
      if (!doc.ctx->drawing.objects.contains(texts.at(i)))
        continue;
      SCOPED_TRACE(strings.at(i).toStdString());
      EXPECT_FALSE(texts.at(i)->texCallFailed);
      const QPixmap *image = texts.at(i)->images[0].value(res);
      ASSERT_NE(image, nullptr);
      ++previewed;
      const int page = pageOrder.indexOf(sources.at(i)) + 1;
      const QImage own(QStringLiteral("%1/%2.png").arg(alone).arg(page));
      ASSERT_FALSE(own.isNull());
      EXPECT_TRUE(ink(image->toImage()) == ink(own));
    }
    EXPECT_EQ(previewed, zoom == 2.5f ? 3 : int(texts.size()));
  }
}

// Painting at a new zoom returns before any program ran; the event loop runs
// while the batch works, and each arrival repaints its text's area.
TEST_F(TexBatch, ZoomStepNeverWaits) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  int repaints = 0;
  hooks::windowHooks().refreshArea = [&](CFigContext *, int, int, int, int) { ++repaints; };
  Document doc;
  QList<FigText *> texts;
  for (int i = 0; i < 8; ++i)
    texts.append(doc.add(QStringLiteral("$x_%1$").arg(i), 300, 300 + 250 * i));
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  EXPECT_GT(repaints, 0);
  // The other paint modes' colours are typeset after the images showed.
  TexPreviewBatch *batch = texPreviewBatch(doc.ctx.get(), false);
  ASSERT_NE(batch, nullptr);
  settle(batch);
  ASSERT_EQ(previewFolders().size(), 1);
  const QDir folder(base + u'/' + previewFolders().first());
  const int typeset = folder.entryList({QStringLiteral("*.ps")}, QDir::Files).size();
  EXPECT_GE(typeset, 1);

  doc.ctx->zoom = 2.0f;
  doc.paint();
  // The paint did not wait for a program: none runs, none ran (no image of
  // the new zoom arrived), and the work waits for the event loop.
  EXPECT_FALSE(batch->idle());
  for (FigText *t : texts)
    EXPECT_FALSE(t->images[0].contains(doc.resolution()));
  EXPECT_EQ(batch->processId(), 0);

  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(5);
  repaints = 0;
  waitForTexPreviews(doc.ctx.get());
  timer.stop();
  EXPECT_GT(ticks, 0);
  EXPECT_GT(repaints, 0);
  doc.paint();
  for (FigText *t : texts) {
    EXPECT_FALSE(t->texCallFailed);
    EXPECT_TRUE(t->images[0].contains(doc.resolution()));
  }
  // The new zoom needed GhostScript only: nothing was typeset again.
  EXPECT_EQ(folder.entryList({QStringLiteral("*.ps")}, QDir::Files).size(), typeset);
  EXPECT_TRUE(
      folder.entryList({QStringLiteral("*.dvi"), QStringLiteral("*.tex")}, QDir::Files).isEmpty());
}

// Closing a document while its batch runs ends the program and removes the
// folder; so does the end of the program.
TEST_F(TexBatch, ClosingMidBatchStopsAndCleansUp) {
  if (!testsupport::haveLatexTools())
    GTEST_SKIP() << "latex, dvips or gs missing";
  for (const bool programEnds : {false, true}) {
    SCOPED_TRACE(programEnds ? "program ends" : "document closes");
    Document doc;
    for (int i = 0; i < 200; ++i)
      doc.add(QStringLiteral("$y_{%1}$").arg(i), 300, 300 + 30 * i);
    doc.paint();
    TexPreviewBatch *batch = texPreviewBatch(doc.ctx.get(), false);
    ASSERT_NE(batch, nullptr);
    testsupport::waitUntil([batch] { return batch->processId() != 0; });
    const qint64 pid = batch->processId();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(previewFolders().size(), 1);
    if (programEnds) {
      stopAllTexPreviews();
      EXPECT_EQ(doc.ctx->texPreviews, nullptr);
    } else {
      doc.ctx->setPainter(nullptr);
      doc.ctx.reset();
    }
    EXPECT_FALSE(processAlive(pid));
    EXPECT_TRUE(previewFolders().isEmpty());
  }
}

// A figure made by gnuplot's FIG terminal with LaTeX texts: every text shows
// as its image once the previews are in, all from one batch.
TEST_F(TexBatch, GnuplotTexFigureShowsEveryImage) {
  if (!testsupport::haveLatexTools() ||
      QStandardPaths::findExecutable(QStringLiteral("gnuplot")).isEmpty())
    GTEST_SKIP() << "latex, dvips, gs or gnuplot missing";
  const QString fig = base + QStringLiteral("/plot.fig");
  QProcess gnuplot;
  gnuplot.setStandardInputFile(QProcess::nullDevice());
  gnuplot.start(QStringLiteral("gnuplot"),
                {QStringLiteral("-e"),
                 QStringLiteral("set terminal fig textspecial; set output '%1'; "
                                "set xlabel '$x$'; set ylabel '$y$'; "
                                "plot sin(x) title '$\\sin x$', x**2/50 title '$x^2/50$'")
                     .arg(fig)});
  ASSERT_TRUE(gnuplot.waitForFinished(30000));
  ASSERT_EQ(gnuplot.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(gnuplot.exitCode(), 0);

  Document doc;
  ASSERT_TRUE(load_file(doc.ctx.get(), fig));
  doc.ctx->pixPerInchX = doc.ctx->pixPerInchY = 80.0f;
  doc.ctx->zoom = 1.0f;
  int latexTexts = 0;
  for (FigObject *o : std::as_const(doc.ctx->drawing.objects))
    if (o->objectType == O_TEXT && (static_cast<FigText *>(o)->fontFlags & 2))
      ++latexTexts;
  ASSERT_GT(latexTexts, 10);
  doc.paint();
  waitForTexPreviews(doc.ctx.get());
  doc.paint();
  for (FigObject *o : std::as_const(doc.ctx->drawing.objects)) {
    if (o->objectType != O_TEXT || !(static_cast<FigText *>(o)->fontFlags & 2))
      continue;
    auto *t = static_cast<FigText *>(o);
    SCOPED_TRACE(t->text.toStdString());
    EXPECT_FALSE(t->texCallFailed);
    EXPECT_TRUE(t->images[0].contains(doc.resolution()));
  }
}

// figrender paints the gnuplot figure with every LaTeX text as its image:
// the area of each such text differs from the same figure made with plain
// texts, and no preview folder stays behind.
TEST_F(TexBatch, FigrenderShowsEveryGnuplotLatexText) {
  if (!testsupport::haveLatexTools() ||
      QStandardPaths::findExecutable(QStringLiteral("gnuplot")).isEmpty())
    GTEST_SKIP() << "latex, dvips, gs or gnuplot missing";
  const QString work = base + QStringLiteral("/figrender");
  QDir().mkpath(work);
  auto runTool = [&](const QString &program, const QStringList &args) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), work);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    const bool ok =
        p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
      ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return ok;
  };
  QImage images[2];
  for (const bool latex : {true, false}) {
    const QString fig = base + (latex ? QStringLiteral("/tex.fig") : QStringLiteral("/plain.fig"));
    const QString png = base + (latex ? QStringLiteral("/tex.png") : QStringLiteral("/plain.png"));
    ASSERT_TRUE(runTool(
        QStringLiteral("gnuplot"),
        {QStringLiteral("-e"),
         QStringLiteral("set terminal fig %1; set output '%2'; set xlabel '$x$'; "
                        "set ylabel '$f(x)$'; plot sin(x) title '$\\sin x$', "
                        "x**2/50 title '$x^2/50$'")
             .arg(latex ? QStringLiteral("textspecial") : QStringLiteral("textnormal"), fig)}));
    ASSERT_TRUE(runTool(QStringLiteral(TRAZEL_BINARY_DIR "/figrender"), {fig, png}));
    images[latex ? 0 : 1] = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(images[latex ? 0 : 1].isNull());
  }
  ASSERT_EQ(images[0].size(), images[1].size());
  EXPECT_TRUE(QDir(work).entryList({QStringLiteral("trazel-tex-*")}, QDir::Dirs).isEmpty());

  // Where figrender put the figure: its bounds two pixels in from the corner.
  Document doc;
  ASSERT_TRUE(load_file(doc.ctx.get(), base + QStringLiteral("/tex.fig")));
  doc.ctx->pixPerInchX = doc.ctx->pixPerInchY = 80.0f;
  doc.ctx->zoom = 1.0f;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  doc.ctx->drawing.getBounds(doc.ctx.get(), &xmin, &ymin, &xmax, &ymax, true, true);
  const double scale = 80.0 / 1200.0;
  const int shiftX = qRound(scale * xmin) - 2, shiftY = qRound(scale * ymin) - 2;
  int latexTexts = 0;
  for (FigObject *o : std::as_const(doc.ctx->drawing.objects)) {
    if (o->objectType != O_TEXT || !(static_cast<FigText *>(o)->fontFlags & 2))
      continue;
    auto *t = static_cast<FigText *>(o);
    ++latexTexts;
    SCOPED_TRACE(t->text.toStdString());
    // A little around the anchor, on the side the text lies.
    const int x = qRound(scale * t->x) - shiftX, y = qRound(scale * t->y) - shiftY;
    const int from = t->subType == 2 ? x - 30 : t->subType == 1 ? x - 15 : x;
    int differing = 0;
    for (int py = std::max(0, y - 12); py <= std::min(images[0].height() - 1, y + 2); ++py)
      for (int px = std::max(0, from); px <= std::min(images[0].width() - 1, from + 30); ++px)
        differing += images[0].pixel(px, py) != images[1].pixel(px, py);
    EXPECT_GT(differing, 4);
  }
  EXPECT_GT(latexTexts, 10);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
