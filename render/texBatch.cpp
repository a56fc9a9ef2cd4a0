#include "render/texBatch.h"

#include "fig/externalPrograms.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"
#include "model/turnShare.h"
#include "render/TexView.h"
#include "render/colorFunctions.h"
#include "render/figAreas.h"
#include "render/gfx_paint.h"
#include "render/paintMode.h"
#include "render/slicedRedraw.h"
#include "render/texBatchParts.h"
#include "render/u_bound.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace texparts;

namespace {

// Pixels of one sheet of rendered pages, 1 MB as read in: few enough to
// read in a few milliseconds, many enough that GhostScript's cost per output
// page (a PNG file each) is spread over dozens of texts.
constexpr int SHEET_PIXELS = 1 << 18;
// How often the typesetting of other colours looks again whether the
// window has finished painting.
constexpr int SIBLINGS_WAIT_MS = 100;

QSet<TexPreviewBatch *> &liveBatches() {
  static QSet<TexPreviewBatch *> batches;
  return batches;
}

void logOnce(bool *done, const QString &text) {
  if (*done)
    return;
  *done = true;
  QLOG_ERROR().noquote() << text;
}

// Paint modes whose colours a text may need; the first is the normal one.
const int PREVIEW_MODES[] = {PaintNormal, PaintDimmed, PaintGrayed, PaintBlackWhite};

// The document template as texDocumentTemplate makes it, made again only
// when the document frame changes: a paint of a dense view puts the sources
// of thousands of texts together, and each would run its expression again.
// Empty when it has no document body.
const QString &previewTemplate() {
  thread_local QString frame;
  thread_local QString doc;
  thread_local bool known = false;
  if (!known || frame != texViewPreferencesData.texDocumentFrame) {
    frame = texViewPreferencesData.texDocumentFrame;
    doc = texDocumentTemplate();
    const int b = doc.indexOf(BEGIN_DOCUMENT), e = doc.lastIndexOf(END_DOCUMENT);
    if (b < 0 || e < b)
      doc.clear();
    known = true;
  }
  return doc;
}

} // namespace

QColor texparts::previewColour(CFigContext *ctx, FigText *text, int mode) {
  return getQColor(&ctx->drawing.shades, text->color == -1 ? 0 : text->color, mode, true);
}

QString texPreviewSource(FigText *text, QColor colour) {
  if (!text)
    return QString();
  QString doc = previewTemplate();
  if (doc.isEmpty())
    return QString();
  doc.replace(QStringLiteral("COLORTOKEN"), getTexColorCommand(colour));
  doc.replace(QStringLiteral("TEXTTOKEN"),
              QStringLiteral("\\trazelpreview{") + getTexFontCommand(text) + u'}');
  return doc;
}

TexPreviewBatch::TexPreviewBatch(CFigContext *context) : ctx(context) {
  liveBatches().insert(this);
}

TexPreviewBatch::~TexPreviewBatch() {
  liveBatches().remove(this);
  endProcess();
  // The folder (and the PostScript kept in it) goes with `folder`.
}

const QPixmap *TexPreviewBatch::image(const QString &source, int resolution) const {
  auto found = images.constFind(qMakePair(source, resolution));
  return found == images.constEnd() ? nullptr : &found.value();
}

bool TexPreviewBatch::failed(const QString &source) const {
  return failedSources.contains(source);
}

void TexPreviewBatch::request(const QString &source, int resolution, const QStringList &siblings,
                              const QString &label) {
  if (source.isEmpty() || failed(source) || image(source, resolution))
    return;
  wanted[source].insert(resolution);
  if (!siblingsOf.contains(source)) {
    siblingsOf.insert(source, siblings);
    labelOf.insert(source, label);
    for (const QString &s : siblings) {
      labelOf.insert(s, label);
      ownersOf.insert(s, source);
    }
  }
  // Typesetting other colours ahead of need can take many seconds: a text
  // the view shows goes first, and the other colours are typeset again
  // afterwards.
  if (siblingJob && process && (stage == Stage::Latex || stage == Stage::Dvips))
    dropSiblingJob();
  schedule();
}

void TexPreviewBatch::endProcess() {
  stallWatch.stop();
  if (!process)
    return;
  process->disconnect();
  if (process->state() != QProcess::NotRunning) {
    process->kill();
    process->waitForFinished(5000);
  }
  delete process;
  process = nullptr;
}

void TexPreviewBatch::dropSiblingJob() {
  endProcess();
  for (const QString &source : std::as_const(jobSources))
    pendingSiblings.insert(source);
  removeJobFiles();
  jobSources.clear();
  jobPages.clear();
  siblingJob = false;
  stage = Stage::Idle;
}

qint64 TexPreviewBatch::processId() const {
  return process ? process->processId() : 0;
}

bool TexPreviewBatch::idle() const {
  // Typesetting the other colours ahead is nothing anyone waits for.
  return (stage == Stage::Idle || siblingJob) && !scheduled && wanted.isEmpty() && walkNext < 0 &&
         arrivals.isEmpty() && arrivedAreas.isEmpty();
}

void TexPreviewBatch::waitUntilIdle() {
  if (scheduled) {
    scheduled = false;
    kick();
  }
  // Sleeps until something happens: the programs need the processor. (With
  // a time limit processEvents does not wait for events but spins.) The
  // timer wakes the loop now and then all the same.
  QTimer wake;
  wake.start(100);
  while (!idle())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void TexPreviewBatch::schedule() {
  if (scheduled || stage != Stage::Idle)
    return;
  scheduled = true;
  // After the paint that asked: every text of that paint joins the batch.
  QTimer::singleShot(0, this, [this] {
    if (!scheduled)
      return;
    scheduled = false;
    kick();
  });
}

bool TexPreviewBatch::ensureFolder() {
  if (folder && folder->isValid())
    return true;
  folder =
      std::make_unique<QTemporaryDir>(previewBaseFolder() + QStringLiteral("/trazel-tex-XXXXXX"));
  if (folder->isValid())
    return true;
  logOnce(&loggedFolder,
          QStringLiteral("LaTeX previews: cannot make a folder in %1").arg(previewBaseFolder()));
  return false;
}

void TexPreviewBatch::paintAsked() {
  if (!heldForPaint)
    return;
  heldForPaint = false;
  schedule();
}

void TexPreviewBatch::kick() {
  if (stage != Stage::Idle)
    return;
  if (wholePaintAsking(ctx)) {
    heldForPaint = true;
    return;
  }
  // Forget what can no longer be had.
  for (auto it = wanted.begin(); it != wanted.end();) {
    if (failedSources.contains(it.key()) || it.value().isEmpty())
      it = wanted.erase(it);
    else
      ++it;
  }
  if (wanted.isEmpty()) {
    // The other colours are typeset for no one waiting: while the window
    // shows arrived previews or paints, latex would take half of a
    // processor they share from it.
    if (!pendingSiblings.isEmpty() &&
        (walkNext >= 0 || !arrivedAreas.isEmpty() || hooks::paintPending(ctx))) {
      if (!siblingsWaiting) {
        siblingsWaiting = true;
        QTimer::singleShot(SIBLINGS_WAIT_MS, this, [this] {
          siblingsWaiting = false;
          kick();
        });
      }
      return;
    }
    startSiblingTypeset();
    return;
  }
  for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
    if (!pageOf.contains(it.key())) {
      startTypeset();
      return;
    }
  const auto first = wanted.constBegin();
  startRender(pageOf.value(first.key()).first, *first.value().constBegin());
}

void TexPreviewBatch::startTypeset() {
  QStringList keys = wanted.keys();
  std::sort(keys.begin(), keys.end());
  QStringList job;
  for (const QString &source : std::as_const(keys))
    if (!pageOf.contains(source)) {
      job.append(source);
      // The same text in the other paint modes' colours is typeset once the
      // images asked for are shown.
      if (typesetAhead)
        for (const QString &sibling : siblingsOf.value(source))
          pendingSiblings.insert(sibling);
    }
  startJob(job, false);
}

void TexPreviewBatch::startSiblingTypeset() {
  QStringList job;
  for (const QString &source : std::as_const(pendingSiblings))
    if (!pageOf.contains(source) && !failedSources.contains(source))
      job.append(source);
  pendingSiblings.clear();
  std::sort(job.begin(), job.end());
  if (!job.isEmpty())
    startJob(job, true);
}

void TexPreviewBatch::startJob(const QStringList &sources, bool siblings) {
  // One preamble per LaTeX run; sources of another wait for the next job.
  QStringList job;
  const QString preamble = sources.isEmpty() ? QString() : preambleOf(sources.first());
  for (const QString &source : sources) {
    if (failedSources.contains(source))
      continue;
    if (preambleOf(source) == preamble)
      job.append(source);
    else if (siblings)
      pendingSiblings.insert(source);
  }
  if (job.isEmpty() || !ensureFolder()) {
    failJob(job, QString());
    if (!siblings)
      kick();
    return;
  }
  siblingJob = siblings;
  typesetCount += siblings ? 0 : 1;
  jobSources = job;
  jobPreamble = preamble;
  jobBase = QStringLiteral("set%1").arg(++jobCounter);
  runLatex();
}

void TexPreviewBatch::runLatex() {
  const QString dir = folder->path();
  QFile file(dir + u'/' + jobBase + QStringLiteral(".tex"));
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  if (written) {
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << jobPreamble << BATCH_SETUP << BEGIN_DOCUMENT << "\r\n";
    for (int i = 0; i < jobSources.size(); ++i)
      out << "\\trazelbegin{" << i << '}' << bodyOf(jobSources.at(i)) << "\\par\\trazelend{" << i
          << "}\r\n";
    out << END_DOCUMENT << "\r\n";
    out.flush();
    written = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
  }
  file.close();
  if (!written) {
    failJob(jobSources, QStringLiteral("LaTeX previews: cannot write %1").arg(file.fileName()));
    kick();
    return;
  }
  const QStringList words = latexCommandWords(jobBase + QStringLiteral(".tex"), jobBase, dir);
  if (words.isEmpty() || words.first().isEmpty()) {
    failJob(jobSources, QStringLiteral("LaTeX previews: no latex command"));
    kick();
    return;
  }
  stage = Stage::Latex;
  startProcess(words.first(), words.mid(1));
}

void TexPreviewBatch::startProcess(const QString &program, const QStringList &args) {
  process = new QProcess(this);
  process->setWorkingDirectory(folder->path());
  process->setStandardInputFile(QProcess::nullDevice());
  // The programs' own logs tell what went wrong; what they say on the
  // terminal tells how far they got (and GhostScript's, how it laid out the
  // sheets).
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->setStandardOutputFile(saidFile());
  connect(process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    processEnded(true, code, status != QProcess::NormalExit);
  });
  connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      processEnded(false, -1, false);
  });
  process->start(program, args);
  stallWatch.start([this] { return progressSoFar(); }, [this] { programStalled(); });
}

QString TexPreviewBatch::saidFile() const {
  return folder->path() + QStringLiteral("/said.txt");
}

QString TexPreviewBatch::said() const {
  QFile file(saidFile());
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

void TexPreviewBatch::removeSheets() {
  const QDir dir(folder->path());
  for (const QString &name : dir.entryList({QStringLiteral("render-*.png")}, QDir::Files))
    QFile::remove(dir.filePath(name));
}

qint64 TexPreviewBatch::progressSoFar() {
  if (!process || !folder)
    return 0;
  qint64 progress = QFileInfo(saidFile()).size();
  if (stage == Stage::Dvips)
    progress += QFileInfo(folder->path() + u'/' + jobBase + QStringLiteral(".ps")).size();
  return progress;
}

void TexPreviewBatch::programStalled() {
  if (!process)
    return;
  const QString program = process->program();
  const Stage was = stage;
  endProcess();
  stage = Stage::Idle;
  const QString why = QStringLiteral("%1 did not finish in time").arg(program);
  // The last text or page the program named as it started it.
  const auto lastNamed = [this](const QString &pattern) {
    const QRegularExpression named(pattern);
    const QString text = said();
    int last = -1;
    for (QRegularExpressionMatchIterator it = named.globalMatch(text); it.hasNext();)
      last = it.next().capturedView(1).toInt();
    return last;
  };
  switch (was) {
  case Stage::Latex: {
    const int stuck = lastNamed(QStringLiteral("trazel-at (\\d+)"));
    if (stuck < 0 || stuck >= jobSources.size()) {
      // Stuck before the first text: nothing of the document can be trusted.
      failJob(jobSources, QStringLiteral("LaTeX previews: ") + why);
    } else {
      failText(jobSources.at(stuck), why);
      // The others are typeset again without it; texts wanted now wait in
      // `wanted` as they did.
      if (siblingJob)
        for (const QString &source : std::as_const(jobSources))
          if (!failedSources.contains(source))
            pendingSiblings.insert(source);
      jobSources.clear();
      siblingJob = false;
    }
    removeJobFiles();
    kick();
    break;
  }
  case Stage::Dvips:
    failJob(jobSources, QStringLiteral("LaTeX previews: ") + why);
    removeJobFiles();
    kick();
    break;
  case Stage::Gs: {
    const int stuckPage = lastNamed(QStringLiteral("trazel-page (\\d+)"));
    QString stuck;
    TypesetSet &set = sets[renderSet];
    for (const QString &source : std::as_const(set.sources))
      if (pageOf.value(source).second == stuckPage)
        stuck = source;
    if (stuck.isEmpty()) {
      // Stuck before the first page: no page of the set can be had.
      for (const QString &source : std::as_const(renderSources))
        markFailed(source);
      logOnce(&loggedRender, QStringLiteral("LaTeX previews: ") + why);
    } else {
      failText(stuck, why);
    }
    // GhostScript runs the pages it does not lay out as well: no page of
    // this PostScript can be had again. Its texts are typeset anew (without
    // the stuck one) when they are wanted.
    for (const QString &source : std::as_const(set.sources))
      pageOf.remove(source);
    set.sources.clear();
    QFile::remove(set.psFile);
    removeSheets();
    renderSources.clear();
    kick();
    break;
  }
  case Stage::Idle:
  case Stage::Load:
    break;
  }
}

void TexPreviewBatch::processEnded(bool started, int exitCode, bool crashed) {
  if (!process)
    return;
  stallWatch.stop();
  process->disconnect();
  process->deleteLater();
  process = nullptr;
  const bool ok = started && !crashed && exitCode == 0;
  const Stage was = stage;
  stage = Stage::Idle;
  switch (was) {
  case Stage::Latex:
    latexDone(started, crashed);
    break;
  case Stage::Dvips:
    dvipsDone(ok);
    break;
  case Stage::Gs:
    renderDone(ok);
    break;
  case Stage::Idle:
  case Stage::Load:
    break;
  }
}

void TexPreviewBatch::latexDone(bool started, bool crashed) {
  if (!started) {
    const QStringList words = latexCommandWords(QString(), QString(), QString());
    logOnce(&loggedMissing,
            QStringLiteral("LaTeX previews: could not start %1; LaTeX texts are shown "
                           "as plain text")
                .arg(words.isEmpty() ? QString() : words.first()));
    failJob(jobSources, QString());
    kick();
    return;
  }
  QFile logFile(folder->path() + u'/' + jobBase + QStringLiteral(".log"));
  const QString log =
      logFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(logFile.readAll()) : QString();
  const BatchLog report = readBatchLog(log, jobSources.size());
  if (crashed || !report.texts.value(0).begun || !report.frameError.isEmpty()) {
    // Nothing of the document around the texts can be trusted.
    if (!crashed && !report.frameError.isEmpty())
      logOnce(&loggedFrame, QStringLiteral("LaTeX previews: the LaTeX document frame has an "
                                           "error (%1); LaTeX texts are shown as plain text")
                                .arg(report.frameError));
    else
      logOnce(&loggedLatex, QStringLiteral("LaTeX previews: latex failed"));
    failJob(jobSources, QString());
    removeJobFiles();
    kick();
    return;
  }
  const int baseLevel = report.texts.at(0).levelBefore;
  QStringList typeset, again;
  QList<int> pages;
  bool spoilt = false; // a text left latex stopped or its groups out of order
  for (int i = 0; i < jobSources.size(); ++i) {
    const TextReport &text = report.texts.at(i);
    const QString &source = jobSources.at(i);
    if (spoilt || !text.begun) {
      again.append(source);
      continue;
    }
    QString why = text.error;
    if (!text.ended) {
      spoilt = true;
      if (why.isEmpty())
        why = QStringLiteral("latex stopped");
    } else if (text.levelAfter != baseLevel) {
      spoilt = true;
      if (why.isEmpty())
        why = QStringLiteral("its groups do not match");
    } else if (why.isEmpty() && text.pagesAfter - text.pagesBefore != 1) {
      why = QStringLiteral("it did not make exactly one page");
    } else if (why.isEmpty() && text.pagesAfter > report.pagesWritten) {
      why = QStringLiteral("its page is missing");
    }
    if (why.isEmpty()) {
      typeset.append(source);
      pages.append(text.pagesAfter);
    } else {
      failText(source, why);
    }
  }
  // The texts after one that spoilt the run go again without it. A run that
  // settled none (its log ends between two texts) is not repeated.
  if (!spoilt && !again.isEmpty()) {
    for (const QString &source : std::as_const(again))
      failText(source, QStringLiteral("latex stopped"));
    again.clear();
  }
  if (siblingJob)
    for (const QString &source : std::as_const(again))
      pendingSiblings.insert(source);
  if (typeset.isEmpty()) {
    jobSources.clear();
    siblingJob = false;
    removeJobFiles();
    kick();
    return;
  }
  jobSources = typeset;
  jobPages = pages;
  stage = Stage::Dvips;
  runDvips();
}

void TexPreviewBatch::runDvips() {
  const QString dir = folder->path();
  const QStringList expanded = expandCommandTemplate(
      texViewPreferencesData.dvipsCommand,
      texCommandTokens(jobBase + QStringLiteral(".dvi"), jobBase + QStringLiteral(".ps"), dir));
  // One PostScript file for all pages: no encapsulation of a single page.
  QStringList words;
  for (const QString &w : expanded)
    if (!w.startsWith(QLatin1String("-E")))
      words.append(w);
  if (words.isEmpty() || words.first().isEmpty()) {
    stage = Stage::Idle;
    failJob(jobSources, QStringLiteral("LaTeX previews: no dvips command"));
    kick();
    return;
  }
  startProcess(words.first(), words.mid(1));
}

void TexPreviewBatch::dvipsDone(bool ok) {
  const QString ps = folder->path() + u'/' + jobBase + QStringLiteral(".ps");
  if (!ok || !QFileInfo::exists(ps)) {
    failJob(jobSources, QStringLiteral("LaTeX previews: dvips failed"));
    kick();
    return;
  }
  const int set = sets.size();
  sets.append({ps, jobSources});
  for (int i = 0; i < jobSources.size(); ++i)
    pageOf.insert(jobSources.at(i), qMakePair(set, jobPages.at(i)));
  // Only the PostScript is needed from now on.
  removeJobFiles();
  jobSources.clear();
  jobPages.clear();
  siblingJob = false;
  kick();
}

void TexPreviewBatch::startRender(int set, int resolution) {
  siblingJob = false;
  renderSet = set;
  renderResolution = resolution;
  renderSources.clear();
  // A bit per page of the set: whether GhostScript puts it on a sheet. The
  // sources of a set are in page order, so the cells hold renderSources in
  // order.
  QByteArray pages;
  for (const QString &source : sets.at(set).sources) {
    auto found = wanted.constFind(source);
    if (found != wanted.constEnd() && found.value().contains(resolution)) {
      renderSources.append(source);
      const int page = pageOf.value(source).second - 1;
      if (pages.size() <= page / 8)
        pages.resize(page / 8 + 1, '\0');
      pages[page / 8] = char(pages.at(page / 8) | (0x80 >> (page % 8)));
    }
  }
  const QString setup = folder->path() + QStringLiteral("/render.ps");
  QFile file(setup);
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  if (written) {
    const QByteArray text = "userdict begin /trazel@want <" + pages.toHex() +
                            "> def /trazel@budget " + QByteArray::number(SHEET_PIXELS) +
                            " def end\n" + SHEET_SETUP;
    written = file.write(text) == text.size();
  }
  file.close();
  if (!written) {
    logOnce(&loggedRender, QStringLiteral("LaTeX previews: cannot write %1").arg(file.fileName()));
    renderDone(false);
    return;
  }
  const QString &gs = externalProgramsPreferences.ghostScriptProgram;
  const QStringList args{QStringLiteral("-q"),
                         QStringLiteral("-dSAFER"),
                         QStringLiteral("-dBATCH"),
                         QStringLiteral("-dNOPAUSE"),
                         QStringLiteral("-sDEVICE=pngalpha"),
                         QStringLiteral("-r%1").arg(resolution),
                         QStringLiteral("-sOutputFile=") + folder->path() +
                             QStringLiteral("/render-%05d.png"),
                         QStringLiteral("-f"),
                         setup,
                         QStringLiteral("-f"),
                         sets.at(set).psFile};
  stage = Stage::Gs;
  ++renderCount;
  startProcess(gs, args);
}

void TexPreviewBatch::renderDone(bool ok) {
  // The sheets' layout, as the setup printed it: the cell size in pixels,
  // then the columns and rows of a sheet.
  const QString printed = said();
  QFile::remove(folder->path() + QStringLiteral("/render.ps"));
  static const QRegularExpression layout(
      QStringLiteral("trazel-cells \\[(\\d+) (\\d+) (\\d+) (\\d+)\\]"));
  const QRegularExpressionMatch m = layout.match(printed);
  sheetCell = m.hasMatch() ? QSize(m.capturedView(1).toInt(), m.capturedView(2).toInt()) : QSize();
  sheetColumns = m.hasMatch() ? m.capturedView(3).toInt() : 0;
  sheetRows = m.hasMatch() ? m.capturedView(4).toInt() : 0;
  renderOk = ok && !sheetCell.isEmpty() && sheetColumns > 0 && sheetRows > 0;
  // A run that failed may have left sheets; none is read.
  if (!renderOk)
    removeSheets();
  renderLoaded = 0;
  sheet = QImage();
  sheetNumber = -1;
  stage = Stage::Load;
  loadRendered();
}

void TexPreviewBatch::loadRendered() {
  // Reading a thousand pages takes about half a second: they are read a
  // slice at a time, and those read are shown before the next slice. Where
  // other slices of these turns (a paint) used up the time the window may go
  // without answering, the pages wait for a later turn.
  const qint64 budget = turnshare::left(SLICE_NS);
  if (budget == 0) {
    QTimer::singleShot(0, this, [this] {
      if (stage == Stage::Load)
        loadRendered();
    });
    return;
  }
  const turnshare::Slice slice;
  QElapsedTimer clock;
  clock.start();
  QSet<QString> done;
  const bool ok = renderOk;
  const qsizetype cells = qsizetype(sheetColumns) * sheetRows;
  const qsizetype sliceStart = renderLoaded;
  while (renderLoaded < renderSources.size() && clock.nsecsElapsed() < budget) {
    const qsizetype k = renderLoaded;
    // Reading a sheet takes a few milliseconds: one that would not fit in
    // what is left of the slice waits for the next.
    if (ok && k / cells != sheetNumber && k > sliceStart &&
        clock.nsecsElapsed() + sheetReadNs > budget)
      break;
    ++renderLoaded;
    const QString &source = renderSources.at(k);
    auto found = wanted.find(source);
    if (found != wanted.end()) {
      found.value().remove(renderResolution);
      if (found.value().isEmpty())
        wanted.erase(found);
    }
    QRect page;
    if (ok) {
      const int number = int(k / cells);
      if (number != sheetNumber) {
        const qint64 readStart = clock.nsecsElapsed();
        const QString file =
            folder->path() +
            QStringLiteral("/render-%1.png").arg(number + 1, 5, 10, QLatin1Char('0'));
        sheet.load(file);
        QFile::remove(file);
        sheetNumber = number;
        if (sheet.width() != sheetCell.width() * sheetColumns ||
            sheet.height() != sheetCell.height() * sheetRows)
          sheet = QImage();
        else
          sheet = std::move(sheet).convertToFormat(QImage::Format_ARGB32);
        sheetReadNs = clock.nsecsElapsed() - readStart;
      }
      const int cell = int(k % cells);
      if (!sheet.isNull())
        page = QRect(QPoint((cell % sheetColumns) * sheetCell.width(),
                            (cell / sheetColumns) * sheetCell.height()),
                     sheetCell);
    }
    const QRect ink = page.isEmpty() ? QRect() : pointAlignedInk(sheet, page, renderResolution);
    if (ink.isEmpty()) {
      markFailed(source);
      continue;
    }
    images.insert(qMakePair(source, renderResolution), QPixmap::fromImage(sheet.copy(ink)));
    done.insert(source);
  }
  if (renderLoaded < renderSources.size()) {
    arrived(done, renderResolution);
    QTimer::singleShot(0, this, [this] {
      if (stage == Stage::Load)
        loadRendered();
    });
    return;
  }
  stage = Stage::Idle;
  sheet = QImage();
  sheetNumber = -1;
  if (!ok) {
    logOnce(&loggedRender,
            QStringLiteral("LaTeX previews: GhostScript failed at %1 dpi").arg(renderResolution));
  }
  const int resolution = renderResolution;
  renderSources.clear();
  // Starting the next program (writing its input, starting a process of a
  // large program) takes a turn of its own.
  QTimer::singleShot(0, this, [this] { kick(); });
  arrived(done, resolution);
  // Pages read in earlier slices wait for this end, whatever this slice read.
  if (walkNext < 0 && !arrivals.isEmpty())
    startArrivalWalk();
  showArrivedAreas();
}

void TexPreviewBatch::markFailed(const QString &source) {
  failedSources.insert(source);
  wanted.remove(source);
}

void TexPreviewBatch::failText(const QString &source, const QString &why) {
  // The text fails in every colour; its other colours are not tried.
  QSet<QString> group{source};
  for (const QString &s : siblingsOf.value(source))
    group.insert(s);
  for (auto it = ownersOf.constFind(source); it != ownersOf.constEnd() && it.key() == source;
       ++it) {
    group.insert(it.value());
    for (const QString &s : siblingsOf.value(it.value()))
      group.insert(s);
  }
  bool logged = false;
  for (const QString &s : std::as_const(group)) {
    logged = logged || failedSources.contains(s);
    markFailed(s);
    pendingSiblings.remove(s);
  }
  if (!logged) {
    QLOG_ERROR().noquote() << QStringLiteral("LaTeX previews: \"%1\" cannot be typeset (%2); it "
                                             "is shown as plain text")
                                  .arg(labelOf.value(source), why);
  }
}

void TexPreviewBatch::removeJobFiles() {
  for (const char *ext : {".tex", ".dvi", ".aux"})
    QFile::remove(folder->path() + u'/' + jobBase + QLatin1String(ext));
}

void TexPreviewBatch::failJob(const QStringList &sources, const QString &why) {
  for (const QString &s : sources)
    markFailed(s);
  siblingJob = false;
  if (!why.isEmpty()) {
    QLOG_ERROR().noquote() << why;
  }
  jobSources.clear();
}

TexPreviewBatch *texPreviewBatch(CFigContext *ctx, bool create) {
  if (!ctx)
    return nullptr;
  auto *batch = dynamic_cast<TexPreviewBatch *>(ctx->texPreviews.get());
  if (!batch && create) {
    batch = new TexPreviewBatch(ctx);
    ctx->texPreviews.reset(batch);
  }
  return batch;
}

void waitForTexPreviews(CFigContext *ctx) {
  if (TexPreviewBatch *batch = texPreviewBatch(ctx, false))
    batch->waitUntilIdle();
}

void texPreviewsAsked(CFigContext *ctx) {
  if (TexPreviewBatch *batch = texPreviewBatch(ctx, false))
    batch->paintAsked();
}

void stopTexPreviews(CFigContext *ctx) {
  if (ctx)
    ctx->texPreviews.reset();
}

void stopAllTexPreviews() {
  const QSet<TexPreviewBatch *> batches = liveBatches();
  for (TexPreviewBatch *batch : batches)
    batch->owner()->texPreviews.reset();
}

// Colours of the other paint modes, for typesetting along with the one asked.
QStringList texPreviewSiblings(CFigContext *ctx, FigText *text, const QString &source) {
  QStringList out;
  for (int mode : PREVIEW_MODES) {
    const QString s = texPreviewSource(text, previewColour(ctx, text, mode));
    if (!s.isEmpty() && s != source && !out.contains(s))
      out.append(s);
  }
  return out;
}
