#include "render/texBatch.h"

#include "fig/externalPrograms.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"
#include "render/TexView.h"
#include "render/colorFunctions.h"
#include "render/gfx_paint.h"
#include "render/paintMode.h"

#include <QCoreApplication>
#include <QDir>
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

namespace {

const QString BEGIN_DOCUMENT = QStringLiteral("\\begin{document}");
const QString END_DOCUMENT = QStringLiteral("\\end{document}");

// Above this many texts arriving at once the whole canvas is repainted
// instead of one area per text.
constexpr int AREA_REPAINT_LIMIT = 64;

// Characters of GhostScript's page list per run (it refuses long options).
constexpr int MAX_PAGE_LIST = 1000;

// Each text is set in a box of its own at the top left of its page, with a
// margin for ink beyond the box; the paper is as large as the largest box of
// the set (dvips takes the last paper size given), and the image is cropped
// to its ink afterwards. Page geometry is cleared so nothing moves a box off
// its page.
const char *const BATCH_SETUP = R"(\makeatletter
\newdimen\trazelW \newdimen\trazelH \newdimen\trazelD \newbox\trazelBox
\setlength{\hoffset}{-1in}\setlength{\voffset}{-1in}%
\setlength{\oddsidemargin}{0pt}\setlength{\evensidemargin}{0pt}%
\setlength{\topmargin}{0pt}\setlength{\headheight}{0pt}\setlength{\headsep}{0pt}%
\setlength{\topskip}{0pt}\setlength{\parindent}{0pt}%
\setlength{\textheight}{10000pt}\setlength{\textwidth}{10000pt}%
\def\trazelpreview#1{\setbox\trazelBox\hbox{\kern10pt#1\kern10pt}%
\ifdim\wd\trazelBox>\trazelW\global\trazelW=\wd\trazelBox\fi
\trazelD=\ht\trazelBox\advance\trazelD by\dp\trazelBox\advance\trazelD by 20pt%
\ifdim\trazelD>\trazelH\global\trazelH=\trazelD\fi
\vbox{\kern10pt\box\trazelBox}\special{papersize=\the\trazelW,\the\trazelH}}
\makeatother
)";

QSet<TexPreviewBatch *> &liveBatches() {
  static QSet<TexPreviewBatch *> batches;
  return batches;
}

QString preambleOf(const QString &source) {
  return source.left(source.indexOf(BEGIN_DOCUMENT));
}

QString bodyOf(const QString &source) {
  const int b = source.indexOf(BEGIN_DOCUMENT) + BEGIN_DOCUMENT.size();
  return source.mid(b, source.lastIndexOf(END_DOCUMENT) - b);
}

void logOnce(bool *done, const QString &text) {
  if (*done)
    return;
  *done = true;
  QLOG_ERROR().noquote() << text;
}

// The ink of a rendered page, widened outwards to whole PostScript points
// from the page's lower left corner, as an encapsulated bounding box would
// have it. Null when the page holds no ink.
QRect pointAlignedInk(const QImage &page, int resolution) {
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      if (qAlpha(row[x]) == 0)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0)
    return QRect();
  const double perPoint = resolution / 72.0;
  const int h = page.height();
  auto outward = [&](double px, bool up) {
    const double pt = px / perPoint;
    return static_cast<int>(std::lround((up ? std::ceil(pt) : std::floor(pt)) * perPoint));
  };
  const int x1 = outward(left, false), x2 = outward(right + 1, true);
  const int y1 = h - outward(h - top, true), y2 = h - outward(h - bottom - 1, false);
  return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).intersected(page.rect());
}

// Paint modes whose colours a text may need; the first is the normal one.
const int PREVIEW_MODES[] = {PaintNormal, PaintDimmed, PaintGrayed, PaintBlackWhite};

QColor previewColour(CFigContext *ctx, FigText *text, int mode) {
  return getQColor(&ctx->drawing.shades, text->color == -1 ? 0 : text->color, mode, true);
}

template <typename Fn> void forEachText(QList<FigObject *> *list, Fn fn) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND)
      forEachText(static_cast<FigCompound *>(obj)->members, fn);
    else if (obj->objectType == O_TEXT)
      fn(static_cast<FigText *>(obj));
  }
}

} // namespace

QString texPreviewSource(FigText *text, QColor colour) {
  if (!text)
    return QString();
  QString doc = texDocumentTemplate();
  const int b = doc.indexOf(BEGIN_DOCUMENT), e = doc.lastIndexOf(END_DOCUMENT);
  if (b < 0 || e < b)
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
  if (process) {
    process->disconnect();
    if (process->state() != QProcess::NotRunning) {
      process->kill();
      process->waitForFinished(5000);
    }
    delete process;
    process = nullptr;
  }
  // The folder (and the PostScript kept in it) goes with `folder`.
}

const QPixmap *TexPreviewBatch::image(const QString &source, int resolution) const {
  auto found = images.constFind(qMakePair(source, resolution));
  return found == images.constEnd() ? nullptr : &found.value();
}

bool TexPreviewBatch::failed(const QString &source) const {
  return failedSources.contains(source);
}

void TexPreviewBatch::request(const QString &source, int resolution, const QStringList &siblings) {
  if (source.isEmpty() || failed(source) || image(source, resolution))
    return;
  wanted[source].insert(resolution);
  if (!siblingsOf.contains(source))
    siblingsOf.insert(source, siblings);
  schedule();
}

qint64 TexPreviewBatch::processId() const {
  return process ? process->processId() : 0;
}

bool TexPreviewBatch::idle() const {
  // Typesetting the other colours ahead is nothing anyone waits for.
  return (stage == Stage::Idle || siblingJob) && !scheduled && wanted.isEmpty();
}

void TexPreviewBatch::waitUntilIdle() {
  if (scheduled) {
    scheduled = false;
    kick();
  }
  while (!idle())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 100);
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

void TexPreviewBatch::kick() {
  if (stage != Stage::Idle)
    return;
  // Forget what can no longer be had.
  for (auto it = wanted.begin(); it != wanted.end();) {
    if (failedSources.contains(it.key()) || it.value().isEmpty())
      it = wanted.erase(it);
    else
      ++it;
  }
  if (wanted.isEmpty()) {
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
      out << "\\typeout{trazel-text " << i << "}" << bodyOf(jobSources.at(i)) << "\\clearpage\r\n";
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
  // The programs' own logs tell what went wrong; their chatter is not kept.
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  connect(process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    processEnded(true, code, status != QProcess::NormalExit);
  });
  connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      processEnded(false, -1, false);
  });
  process->start(program, args);
}

void TexPreviewBatch::processEnded(bool started, int exitCode, bool crashed) {
  if (!process)
    return;
  process->disconnect();
  process->deleteLater();
  process = nullptr;
  const bool ok = started && !crashed && exitCode == 0;
  const Stage was = stage;
  stage = Stage::Idle;
  switch (was) {
  case Stage::Latex:
    latexDone(started, ok);
    break;
  case Stage::Dvips:
    dvipsDone(ok);
    break;
  case Stage::Gs:
    renderDone(ok);
    break;
  case Stage::Idle:
    break;
  }
}

void TexPreviewBatch::latexDone(bool started, bool ok) {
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
  if (ok) {
    // TeX breaks its log lines at 79 characters, a long folder name too.
    static const QRegularExpression written(QStringLiteral("Output written on .*? \\((\\d+) page"));
    const QRegularExpressionMatch m = written.match(QString(log).remove(u'\n'));
    if (m.hasMatch() && m.captured(1).toInt() == jobSources.size()) {
      stage = Stage::Dvips;
      runDvips();
      return;
    }
    failJob(jobSources, QStringLiteral("LaTeX previews: a text did not make exactly one page"));
    kick();
    return;
  }
  // The text being typeset when the first error came is taken out, with its
  // other colours, and the others are typeset again.
  const int error = log.indexOf(QStringLiteral("\n! "));
  static const QRegularExpression marker(QStringLiteral("trazel-text (\\d+)"));
  int culprit = -1;
  if (error >= 0) {
    auto it = marker.globalMatch(log.left(error));
    while (it.hasNext())
      culprit = it.next().captured(1).toInt();
  }
  if (culprit < 0 || culprit >= jobSources.size()) {
    failJob(jobSources, QStringLiteral("LaTeX previews: latex failed"));
    kick();
    return;
  }
  const QString bad = jobSources.at(culprit);
  QSet<QString> group{bad};
  for (const QString &s : siblingsOf.value(bad))
    group.insert(s);
  for (auto it = siblingsOf.constBegin(); it != siblingsOf.constEnd(); ++it)
    if (it.value().contains(bad)) {
      group.insert(it.key());
      for (const QString &s : it.value())
        group.insert(s);
    }
  for (const QString &s : std::as_const(group))
    markFailed(s);
  QStringList rest;
  for (const QString &s : std::as_const(jobSources))
    if (!group.contains(s))
      rest.append(s);
  jobSources = rest;
  if (jobSources.isEmpty()) {
    kick();
    return;
  }
  runLatex();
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
    pageOf.insert(jobSources.at(i), qMakePair(set, i + 1));
  // Only the PostScript is needed from now on.
  for (const char *ext : {".tex", ".dvi", ".aux"})
    QFile::remove(folder->path() + u'/' + jobBase + QLatin1String(ext));
  jobSources.clear();
  siblingJob = false;
  kick();
}

void TexPreviewBatch::startRender(int set, int resolution) {
  siblingJob = false;
  renderSet = set;
  renderResolution = resolution;
  renderSources.clear();
  QList<int> pages;
  for (const QString &source : sets.at(set).sources) {
    auto found = wanted.constFind(source);
    if (found != wanted.constEnd() && found.value().contains(resolution)) {
      renderSources.append(source);
      pages.append(pageOf.value(source).second);
    }
  }
  // GhostScript takes a page list of limited length: consecutive pages go
  // as ranges, and what does not fit waits for the next run.
  QStringList pageList;
  int listLength = 0;
  int taken = 0;
  for (int i = 0; i < pages.size();) {
    int j = i;
    while (j + 1 < pages.size() && pages.at(j + 1) == pages.at(j) + 1)
      ++j;
    const QString item = j == i ? QString::number(pages.at(i))
                                : QStringLiteral("%1-%2").arg(pages.at(i)).arg(pages.at(j));
    if (!pageList.isEmpty() && listLength + item.size() + 1 > MAX_PAGE_LIST)
      break;
    pageList.append(item);
    listLength += item.size() + 1;
    taken = j + 1;
    i = j + 1;
  }
  renderSources = renderSources.mid(0, taken);
  QString gs = externalProgramsPreferences.ghostScriptProgram;
  if (gs.isEmpty())
    gs = QStringLiteral("gs");
  const QStringList args{QStringLiteral("-q"),
                         QStringLiteral("-dSAFER"),
                         QStringLiteral("-dBATCH"),
                         QStringLiteral("-dNOPAUSE"),
                         QStringLiteral("-sDEVICE=pngalpha"),
                         QStringLiteral("-r%1").arg(resolution),
                         QStringLiteral("-sPageList=") + pageList.join(u','),
                         QStringLiteral("-sOutputFile=") + folder->path() +
                             QStringLiteral("/render-%05d.png"),
                         QStringLiteral("-f"),
                         sets.at(set).psFile};
  stage = Stage::Gs;
  startProcess(gs, args);
}

void TexPreviewBatch::renderDone(bool ok) {
  QSet<QString> done;
  for (int k = 0; k < renderSources.size(); ++k) {
    const QString &source = renderSources.at(k);
    const QString file =
        folder->path() + QStringLiteral("/render-%1.png").arg(k + 1, 5, 10, QLatin1Char('0'));
    QImage page;
    if (ok)
      page.load(file);
    QFile::remove(file);
    auto found = wanted.find(source);
    if (found != wanted.end()) {
      found.value().remove(renderResolution);
      if (found.value().isEmpty())
        wanted.erase(found);
    }
    if (page.isNull()) {
      markFailed(source);
      continue;
    }
    page = page.convertToFormat(QImage::Format_ARGB32);
    const QRect ink = pointAlignedInk(page, renderResolution);
    if (ink.isEmpty()) {
      markFailed(source);
      continue;
    }
    images.insert(qMakePair(source, renderResolution), QPixmap::fromImage(page.copy(ink)));
    done.insert(source);
  }
  if (!ok) {
    logOnce(&loggedRender,
            QStringLiteral("LaTeX previews: GhostScript failed at %1 dpi").arg(renderResolution));
  }
  const int resolution = renderResolution;
  renderSources.clear();
  kick();
  arrived(done, resolution);
}

void TexPreviewBatch::markFailed(const QString &source) {
  failedSources.insert(source);
  wanted.remove(source);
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

void TexPreviewBatch::arrived(const QSet<QString> &sources, int resolution) {
  if (sources.isEmpty() || !texViewPreferencesData.renderSpecialTextUsingTex)
    return;
  if (resolution != round2(static_cast<double>(ctx->pixPerInchX * ctx->zoom)))
    return;
  QList<FigText *> shown;
  forEachText(&ctx->drawing.objects, [&](FigText *text) {
    if (!(text->fontFlags & 2))
      return;
    const int mode = isOutsideOpenedCurrentCompound(ctx, text, getPaintMode(ctx, text));
    if (mode == PaintHidden)
      return;
    if (sources.contains(texPreviewSource(text, previewColour(ctx, text, mode))))
      shown.append(text);
  });
  if (shown.isEmpty())
    return;
  if (shown.size() > AREA_REPAINT_LIMIT) {
    hooks::redisplayCanvas(ctx);
    return;
  }
  for (FigText *text : std::as_const(shown)) {
    const QString source = texPreviewSource(
        text, previewColour(ctx, text,
                            isOutsideOpenedCurrentCompound(ctx, text, getPaintMode(ctx, text))));
    const QPixmap *pix = image(source, resolution);
    if (!pix)
      continue;
    // The image reaches at most its diagonal from the anchor, whatever the
    // justification and angle.
    const float unit = 1200.0f / ctx->pixPerInchX / ctx->zoom;
    const int reach =
        static_cast<int>(std::ceil(std::hypot(pix->width(), pix->height() * 1.31) * unit)) + 1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    text->getBounds(ctx, &x1, &y1, &x2, &y2, true, true);
    x1 = std::min(x1, text->x - reach);
    y1 = std::min(y1, text->y - reach);
    x2 = std::max(x2, text->x + reach);
    y2 = std::max(y2, text->y + reach);
    hooks::refreshArea(ctx, x1, y1, x2, y2);
  }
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
