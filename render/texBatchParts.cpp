// What the LaTeX previews' batch gives its programs and reads back from
// them (see texBatchParts.h).
#include "render/texBatchParts.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <cmath>

namespace texparts {

const QString BEGIN_DOCUMENT = QStringLiteral("\\begin{document}");
const QString END_DOCUMENT = QStringLiteral("\\end{document}");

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

QString preambleOf(const QString &source) {
  return source.left(source.indexOf(BEGIN_DOCUMENT));
}

QString bodyOf(const QString &source) {
  const int b = source.indexOf(BEGIN_DOCUMENT) + BEGIN_DOCUMENT.size();
  return source.mid(b, source.lastIndexOf(END_DOCUMENT) - b);
}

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

} // namespace texparts
