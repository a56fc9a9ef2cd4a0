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

namespace {

const QString BEGIN_DOCUMENT = QStringLiteral("\\begin{document}");
const QString END_DOCUMENT = QStringLiteral("\\end{document}");

// The longest stretch the batch works on the window's thread at a time.
constexpr qint64 SLICE_NS = 20'000'000;

// Pixels of one sheet of rendered pages, 1 MB as read in: few enough to
// read in a few milliseconds, many enough that GhostScript's cost per output
// page (a PNG file each) is spread over dozens of texts.
constexpr int SHEET_PIXELS = 1 << 18;
// How often the typesetting of other colours looks again whether the
// window has finished painting.
constexpr int SIBLINGS_WAIT_MS = 100;

// Each text is set in a box of its own at the top left of its page, with a
// margin for ink beyond the box; the paper is as large as the largest box of
// the set (dvips takes the last paper size given), and the image is cropped
// to its ink afterwards. Page geometry is cleared so nothing moves a box off
// its page.
//
// latex runs on past errors, so one run typesets every text of a set however
// many of them fail. Each page is framed by \trazelbegin and \trazelend,
// which write a line to the log with the text's number, the pages shipped so
// far and the group level: an error in the log belongs to the text whose
// frame it lies in, and a text that shipped other than one page failed too.
// Each text is also named on the terminal as it starts (a \message reaches
// it at once, where the log is written in blocks): a run that gets no
// further names the text it is stuck in. The frame keeps a bad text from
// spoiling the next ones: a \par after the
// text stops an argument left open by a stray brace or comment, groups the
// text left open are closed, the error count (latex gives up after a hundred
// errors in one paragraph) starts again with an empty paragraph, and ending
// the document is disarmed. A text that still stops latex or leaves the
// groups out of order is the last of its run: the texts after it are
// typeset again without it.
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
\newcount\trazel@shipped \newcount\trazel@tries
\ifdefined\ReadonlyShipoutCounter \def\trazel@pages{\the\ReadonlyShipoutCounter}%
\else \let\trazel@shipout\shipout
\def\shipout{\global\advance\trazel@shipped\@ne\trazel@shipout}%
\def\trazel@pages{\the\trazel@shipped}\fi
\let\trazel@par\@@par
\def\trazel@mark#1#2{\immediate\write\m@ne{trazel-#1 #2 \trazel@pages\space
\the\currentgrouplevel}}
\def\trazelbegin#1{\nonstopmode\message{trazel-at #1}\trazel@mark{begin}{#1}%
\xdef\trazel@level{\the\numexpr\currentgrouplevel+1\relax}\global\trazel@tries\z@
\begingroup\let\enddocument\relax\let\stop\relax}
\def\trazel@close{\ifnum\currentgrouplevel>\trazel@level\relax
\ifnum\trazel@tries<64 \global\advance\trazel@tries\@ne
\trazel@closeone\expandafter\expandafter\expandafter\trazel@close\fi\fi}
\def\trazel@closeone{\ifcase\currentgrouptype\or\egroup\or\egroup\or\egroup\or\egroup
\or\egroup\or\crcr\egroup\or\egroup\or\egroup\or\egroup\or\egroup\or\egroup\or\egroup
\or\egroup\or\endgroup\or\ifinner$\else$$\fi\or\right.\fi}
\def\trazelend#1{\trazel@close\ifnum\currentgrouplevel=\trazel@level\relax\endgroup\fi
\clearpage\setbox\z@\vbox{\noindent\trazel@par}\trazel@mark{end}{#1}}
\makeatother
)";

// GhostScript writes the pages of a set tiled on sheets rather than one
// file per page: a PNG file of its own per text cost it more than rendering
// the text. Run before the PostScript of the set, this code uses the hooks
// dvips leaves around each page: the pages wanted (trazel@want, a bit per
// page, first page in the high bit) go in rows of trazel@cols cells on a
// sheet of at most trazel@budget pixels, and the others go to the null
// device. Each cell is the page's own pixel size and is clipped to it, and
// each page is placed after dvips has rounded its origin to a whole pixel,
// shifted by whole pixels, so that a cell's pixels are those of its page
// rendered alone. The cell size and layout are printed for the reader, and
// each page's number as it starts: a run that gets no further names the
// page it is stuck in.
const char *const SHEET_SETUP = R"(userdict begin
/trazel@page 0 def /trazel@cell 0 def /trazel@cells 0 def /trazel@cols 1 def
/trazel@w 0 def /trazel@h 0 def /trazel@dx 0 def /trazel@dy 0 def
/trazel@skip false def /trazel@wrapped false def
/trazel@show /showpage load def
/trazel@wanted { 1 sub dup -3 bitshift dup trazel@want length lt {
trazel@want exch get exch 7 and 7 sub bitshift 1 and 1 eq } { pop pop false } ifelse
} bind def
/trazel@layout { currentdevice getdeviceprops >> /HWSize get aload pop
/trazel@h exch store /trazel@w exch store
/trazel@cols trazel@budget sqrt trazel@w div round cvi 1 max store
/trazel@cells trazel@budget trazel@cols trazel@w mul trazel@h mul div floor cvi 1 max
trazel@cols mul store
currentpagedevice /HWResolution get aload pop
trazel@cells trazel@cols idiv trazel@h mul 72 mul exch div exch
trazel@cols trazel@w mul 72 mul exch div exch
2 array astore << /PageSize 3 -1 roll >> setpagedevice
(trazel-cells ) print [trazel@w trazel@h trazel@cols trazel@cells trazel@cols idiv] == flush
} bind def
/trazel@shift { matrix currentmatrix dup 4 2 copy get trazel@dx add put
dup 5 2 copy get trazel@dy add put setmatrix } bind def
/bop-hook { /trazel@page trazel@page 1 add store (trazel-page ) print trazel@page = flush
trazel@wrapped not { TeXDict /trazel@rigin TeXDict /@rigin get put
TeXDict /@rigin { trazel@rigin trazel@shift } put /trazel@wrapped true store } if
trazel@page trazel@wanted {
trazel@cells 0 eq { trazel@layout } if
/trazel@dx trazel@cell trazel@cols mod trazel@w mul store
/trazel@dy trazel@cell trazel@cols idiv trazel@h mul store
initgraphics matrix defaultmatrix dup 5 trazel@h put setmatrix
matrix currentmatrix [1 0 0 1 0 0] setmatrix
trazel@dx trazel@dy trazel@w trazel@h rectclip setmatrix
} { /trazel@skip true store gsave nulldevice } ifelse
} bind def
/eop-hook { trazel@skip { grestore } if } bind def
/showpage { trazel@skip { /trazel@skip false store } {
/trazel@cell trazel@cell 1 add store
trazel@cell trazel@cells ge { trazel@show /trazel@cell 0 store } if } ifelse
} bind def
/end-hook { trazel@cell 0 gt { trazel@show /trazel@cell 0 store } if } bind def
end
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

// What the log of a run says about one text: the frame lines written before
// and after it, and the first error between them.
struct TextReport {
  bool begun = false;
  bool ended = false;
  int pagesBefore = 0;
  int pagesAfter = 0;
  int levelBefore = 0;
  int levelAfter = 0;
  QString error;
};

struct BatchLog {
  QString frameError; // the first error before the first text
  QList<TextReport> texts;
  int pagesWritten = 0; // pages of the DVI file
};

BatchLog readBatchLog(const QString &log, int texts) {
  BatchLog result;
  result.texts.resize(texts);
  static const QRegularExpression frame(
      QStringLiteral("^trazel-(begin|end) (\\d+) (\\d+) (-?\\d+)\\s*$"));
  // "! message", or "file:line: message" when latex is set to name files.
  static const QRegularExpression error(QStringLiteral("^(?:! |\\S[^:]*:\\d+: )(.*)$"));
  int current = -1;
  for (const QStringView line : QStringView(log).split(u'\n')) {
    if (line.startsWith(u't')) {
      const QRegularExpressionMatch m = frame.match(line);
      if (!m.hasMatch())
        continue;
      const int i = m.capturedView(2).toInt();
      if (i < 0 || i >= texts)
        continue;
      TextReport &text = result.texts[i];
      const int pages = m.capturedView(3).toInt(), level = m.capturedView(4).toInt();
      if (m.capturedView(1) == u"begin") {
        text.begun = true;
        text.pagesBefore = pages;
        text.levelBefore = level;
      } else {
        text.ended = true;
        text.pagesAfter = pages;
        text.levelAfter = level;
      }
      current = i;
      continue;
    }
    if (!line.startsWith(u'!') && !line.contains(u':'))
      continue;
    const QRegularExpressionMatch m = error.match(line);
    if (!m.hasMatch())
      continue;
    QString &first = current < 0 ? result.frameError : result.texts[current].error;
    if (first.isEmpty())
      first = m.captured(1).trimmed();
  }
  // TeX breaks its log lines at 79 characters, a long folder name too.
  static const QRegularExpression written(QStringLiteral("Output written on .*? \\((\\d+) page"));
  const QRegularExpressionMatch m = written.match(QString(log).remove(u'\n'));
  if (m.hasMatch())
    result.pagesWritten = m.captured(1).toInt();
  return result;
}

void logOnce(bool *done, const QString &text) {
  if (*done)
    return;
  *done = true;
  QLOG_ERROR().noquote() << text;
}

// The ink of a rendered page (`page` of `sheet`), widened outwards to whole
// PostScript points from the page's lower left corner, as an encapsulated
// bounding box would have it; in the sheet's pixels. Null when the page
// holds no ink.
QRect pointAlignedInk(const QImage &sheet, const QRect &page, int resolution) {
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y) {
    const auto *row =
        reinterpret_cast<const QRgb *>(sheet.constScanLine(page.top() + y)) + page.left();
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
  return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1))
      .intersected(QRect(QPoint(0, 0), page.size()))
      .translated(page.topLeft());
}

// Paint modes whose colours a text may need; the first is the normal one.
const int PREVIEW_MODES[] = {PaintNormal, PaintDimmed, PaintGrayed, PaintBlackWhite};

QColor previewColour(CFigContext *ctx, FigText *text, int mode) {
  return getQColor(&ctx->drawing.shades, text->color == -1 ? 0 : text->color, mode, true);
}

// The page area (FIG units) that changes when a text's preview `image`
// replaces its plain text: what the plain text covered, as painted at the
// view's zoom, and where the image goes. Neither depends on what the text
// holds yet: an area repainted for another text may already have given it
// the image, which makes its own bounds the image's, and a right-justified
// or centred plain text reaches further than its preview.
// The image is placed as it is painted, with two pixels around it for the
// smoothed edges of a turned image: a square around the anchor that would
// hold it at any angle covers many times its area, and the repaints of
// many arrived previews would cover most of the view.
QRect previewArrivalArea(CFigContext *ctx, FigText *text, const QPixmap &image) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  plainTextBounds(ctx, text, true, &x1, &y1, &x2, &y2);
  const QRect placed = texPreviewScreenBox(ctx, text, image).adjusted(-2, -2, 2, 2);
  return QRect(QPoint(x1, y1), QPoint(x2, y2)).united(figAreaOfScreen(ctx, placed));
}

// How far from its anchor the image reaches at most, whatever the
// justification and angle: its diagonal, with the drop below the base line
// of texts with descenders; unit is FIG units per pixel. It tells the texts
// far from the view by their anchors alone.
qint64 previewReach(const QPixmap &image, float unit) {
  return static_cast<qint64>(std::ceil(std::hypot(image.width(), image.height() * 1.31) * unit)) +
         1;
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

namespace {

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
    QFile said(saidFile());
    const QString text =
        said.open(QIODevice::ReadOnly) ? QString::fromLatin1(said.readAll()) : QString();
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
    const QDir dir(folder->path());
    for (const QString &name : dir.entryList({QStringLiteral("render-*.png")}, QDir::Files))
      QFile::remove(dir.filePath(name));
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
  QFile layoutFile(saidFile());
  const QString printed =
      layoutFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(layoutFile.readAll()) : QString();
  layoutFile.close();
  QFile::remove(folder->path() + QStringLiteral("/render.ps"));
  static const QRegularExpression layout(
      QStringLiteral("trazel-cells \\[(\\d+) (\\d+) (\\d+) (\\d+)\\]"));
  const QRegularExpressionMatch m = layout.match(printed);
  sheetCell = m.hasMatch() ? QSize(m.capturedView(1).toInt(), m.capturedView(2).toInt()) : QSize();
  sheetColumns = m.hasMatch() ? m.capturedView(3).toInt() : 0;
  sheetRows = m.hasMatch() ? m.capturedView(4).toInt() : 0;
  renderOk = ok && !sheetCell.isEmpty() && sheetColumns > 0 && sheetRows > 0;
  // A run that failed may have left sheets; none is read.
  if (!renderOk) {
    const QDir dir(folder->path());
    for (const QString &name : dir.entryList({QStringLiteral("render-*.png")}, QDir::Files))
      QFile::remove(dir.filePath(name));
  }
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

void TexPreviewBatch::arrived(const QSet<QString> &sources, int resolution) {
  if (sources.isEmpty() || !texViewPreferencesData.renderSpecialTextUsingTex)
    return;
  // Images of another view than the one still waiting are for a view gone.
  if (resolution != arrivalResolution)
    arrivals.clear();
  arrivalResolution = resolution;
  arrivals.unite(sources);
  // The areas are shown once every page of the run is read: a walk per
  // slice of pages would walk the whole drawing dozens of times.
  if (walkNext < 0 && stage != Stage::Load)
    startArrivalWalk();
}

void TexPreviewBatch::startArrivalWalk() {
  walkSources = std::exchange(arrivals, {});
  walkResolution = arrivalResolution;
  const float unit = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  walkImageReach = 0;
  walkTexts.clear();
  walkAnyText = false;
  for (const QString &source : std::as_const(walkSources)) {
    if (const QPixmap *pix = image(source, walkResolution))
      walkImageReach = std::max(walkImageReach, previewReach(*pix, unit));
    const auto label = labelOf.constFind(source);
    if (label == labelOf.constEnd())
      walkAnyText = true;
    else
      walkTexts.insert(label.value());
  }
  walkNext = 0;
  ++walkCount;
  QTimer::singleShot(0, this, [this] { walkArrivals(); });
}

void TexPreviewBatch::walkArrivals() {
  if (walkNext < 0)
    return;
  const qint64 budget = turnshare::left(SLICE_NS);
  if (budget == 0) {
    QTimer::singleShot(0, this, [this] { walkArrivals(); });
    return;
  }
  const turnshare::Slice slice;
  const QList<FigObject *> &top = ctx->drawing.objects;
  // A view at another zoom is painted whole, with the images it has.
  if (walkResolution != round2(static_cast<double>(ctx->pixPerInchX * ctx->zoom)))
    walkNext = top.size();
  // Only the texts in the view are repainted now: the others show their
  // images when a paint of the view reaches them. A text far from the view
  // is told by its anchor alone, before its LaTeX source is put together,
  // so that a batch costs little per text off the view.
  QRect view;
  const bool viewKnown = hooks::viewArea(ctx, &view);
  const float unit = 1200.0f / ctx->pixPerInchX / ctx->zoom;
  const qint64 edge = static_cast<qint64>(std::ceil(8.0f * unit));
  QList<QRect> areas;
  auto look = [&](FigText *text) {
    if (!(text->fontFlags & 2))
      return;
    if (viewKnown) {
      // No glyph of the plain text is wider than 1.2 em (20 units per point
      // of font size), whatever the angle.
      const qint64 plainReach =
          (static_cast<qint64>(text->text.size()) + 2) * std::max(std::abs(text->fontSize), 1) * 20;
      const qint64 reach = std::max(plainReach, walkImageReach) + edge;
      if (text->x + reach < view.left() || text->x - reach > view.right() ||
          text->y + reach < view.top() || text->y - reach > view.bottom())
        return;
    }
    // Putting a source together costs far more than the rest of the look:
    // a text whose string no arrived source holds is passed over first.
    if (!walkAnyText && !walkTexts.contains(text->text))
      return;
    const int mode = isOutsideOpenedCurrentCompound(ctx, text, getPaintMode(ctx, text));
    if (mode == PaintHidden)
      return;
    const QString source = texPreviewSource(text, previewColour(ctx, text, mode));
    ++walkSourceCount;
    if (!walkSources.contains(source))
      return;
    const QPixmap *pix = image(source, walkResolution);
    if (!pix)
      return;
    // The paint under way shows the image when it reaches the text.
    if (wholePaintWillPaint(ctx, text))
      return;
    QRect area = previewArrivalArea(ctx, text, *pix);
    if (viewKnown)
      area &= view;
    if (!area.isEmpty())
      areas.append(area);
  };
  // A slice of the walk: the texts of the view each take their source and
  // bounds, thousands of them a tenth of a second.
  QElapsedTimer clock;
  clock.start();
  constexpr qsizetype OBJECTS_BETWEEN_CHECKS = 64;
  while (walkNext < top.size() && clock.nsecsElapsed() < budget) {
    const qsizetype end = std::min(top.size(), walkNext + OBJECTS_BETWEEN_CHECKS);
    for (; walkNext < end; ++walkNext) {
      FigObject *obj = top.at(walkNext);
      if (!obj)
        continue;
      if (obj->objectType == O_TEXT)
        look(static_cast<FigText *>(obj));
      else if (obj->objectType == O_COMPOUND)
        forEachText(static_cast<FigCompound *>(obj)->members, look);
    }
  }
  arrivedAreas.append(areas);
  if (walkNext < top.size()) {
    QTimer::singleShot(0, this, [this] { walkArrivals(); });
    return;
  }
  walkNext = -1;
  walkSources.clear();
  walkTexts.clear();
  if (!arrivals.isEmpty())
    startArrivalWalk();
  else
    showArrivedAreas();
}

void TexPreviewBatch::showArrivedAreas() {
  // The images one GhostScript run wrote are read in over many slices: were
  // the areas of each slice repainted at once, each repaint would paint
  // most objects of the view again, the previews of a dense view lying all
  // over it. They are repainted together once all are read and looked for.
  if (stage == Stage::Load || walkNext >= 0 || !arrivals.isEmpty() || arrivedAreas.isEmpty())
    return;
  hooks::repaintAreasLater(ctx, std::exchange(arrivedAreas, {}));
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
