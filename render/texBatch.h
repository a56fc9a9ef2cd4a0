#pragma once
// Background LaTeX previews of one document. Texts that need an image are
// collected while the document paints; then one `latex` run typesets them
// all (one page per text), one `dvips` run turns the DVI into PostScript,
// and one GhostScript run per resolution lays the pages wanted out on sheets.
// Once those show, the same texts in the colours of the other paint modes
// are typeset the same way. The PostScript of a typeset set is kept, so a
// new zoom or paint mode needs only the GhostScript step. Everything runs as
// asynchronous processes in a private folder; the window never waits. A
// LaTeX error costs only the page of the text that made it: latex goes on
// past errors, its log tells which texts failed, and those are shown as
// plain text (each failure logged once) while the others get their images.
// A program that gets no further for 30 s (a text latex or GhostScript
// loops on) is ended: the text it was stuck in is shown as plain text and
// the others go on without it.
//
// The batch knows texts only by their LaTeX source (document, colour, font
// and string), never by pointer, so texts may be edited or deleted while it
// runs. Arrived images are read in, and the texts showing them looked for,
// a slice at a time; the areas of those in the view are handed to the
// window, which repaints them a slice at a time as well.

#include "model/FigContext.h"
#include "render/programStall.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class FigText;
class QProcess;
class QTemporaryDir;

class TexPreviewBatch : public QObject, public CFigContextAttachment {
public:
  explicit TexPreviewBatch(CFigContext *ctx);
  // Ends any running program and removes the private folder.
  ~TexPreviewBatch() override;

  // The image of a source at a resolution, or null.
  const QPixmap *image(const QString &source, int resolution) const;
  // The source could not be typeset or rendered.
  bool failed(const QString &source) const;
  // Asks for an image; `siblings` are the same text in the colours of the
  // other paint modes, typeset along with it so that switching modes needs
  // only the GhostScript step. `label` names the text when it fails.
  void request(const QString &source, int resolution, const QStringList &siblings,
               const QString &label = QString());
  // Whether an image of the source at the resolution is asked for and not
  // there yet.
  bool wants(const QString &source, int resolution) const {
    auto found = wanted.constFind(source);
    return found != wanted.constEnd() && found.value().contains(resolution);
  }
  // A whole paint of the view has asked for every preview it paints: the
  // texts it asked for are typeset in one run.
  void paintAsked();
  // Whether the other paint modes' colours of the texts asked for are
  // typeset once their images show (on by default): a window switches
  // modes, a painting made once does not.
  void setTypesetAhead(bool on) { typesetAhead = on; }
  // Nothing wanted and no program running.
  bool idle() const;
  // Runs the event loop until idle.
  void waitUntilIdle();
  CFigContext *owner() const { return ctx; }
  // The program running now (0 when none).
  qint64 processId() const;
  // The latex runs for texts asked for (not for other colours ahead), and
  // the GhostScript runs, since the batch began.
  unsigned typesetRuns() const { return typesetCount; }
  unsigned renderRuns() const { return renderCount; }
  // Whether latex or dvips runs for the other colours ahead of need.
  bool typesettingAhead() const { return siblingJob && process; }
  // The walks over the drawing for where arrived previews lie, and the
  // texts whose LaTeX source they put together, since the batch began.
  unsigned arrivalWalks() const { return walkCount; }
  quint64 arrivalSourcesMade() const { return walkSourceCount; }
  // How long a program may go without getting further before it is ended
  // and the text it was working on is shown as plain text.
  void setStallLimitMs(int ms) { stallWatch.setLimitMs(ms); }

private:
  struct TypesetSet {
    QString psFile;
    QStringList sources; // page order
  };
  // Load: the pages GhostScript wrote are read in, a few at a time.
  enum class Stage { Idle, Latex, Dvips, Gs, Load };

  void schedule();
  void kick();
  bool ensureFolder();
  void startTypeset();
  void startSiblingTypeset();
  // Ends the typesetting of other colours under way; they wait again.
  void dropSiblingJob();
  // Stops the program under way, if any, without a word of its end.
  void endProcess();
  void startJob(const QStringList &sources, bool siblings);
  void runLatex();
  void latexDone(bool started, bool crashed);
  void runDvips();
  void dvipsDone(bool ok);
  void startRender(int set, int resolution);
  void renderDone(bool ok);
  void loadRendered();
  void failJob(const QStringList &sources, const QString &why);
  // One text failed to typeset: it and its other colours, logged once.
  void failText(const QString &source, const QString &why);
  void markFailed(const QString &source);
  void removeJobFiles();
  void arrived(const QSet<QString> &sources, int resolution);
  void startArrivalWalk();
  void walkArrivals();
  void showArrivedAreas();
  void startProcess(const QString &program, const QStringList &args);
  void processEnded(bool started, int exitCode, bool crashed);
  // What the program under way has written so far, as one growing number.
  qint64 progressSoFar();
  // The program under way got no further: it is ended, the text it worked
  // on fails, and the others go on without it.
  void programStalled();
  // Where the program under way writes what it says, and what it has said.
  QString saidFile() const;
  QString said() const;
  // Removes the sheets GhostScript wrote.
  void removeSheets();

  CFigContext *ctx; // borrows: the document owning this batch
  std::unique_ptr<QTemporaryDir> folder;
  QProcess *process = nullptr; // owns: the program running now, or null
  ProgramStallWatch stallWatch;
  Stage stage = Stage::Idle;
  bool scheduled = false;
  bool typesetAhead = true;
  // Nothing starts while a whole paint of the view has yet to ask for all
  // its texts (see paintAsked): each run of latex costs about a second
  // however few texts it sets, and a paint asks for thousands.
  bool heldForPaint = false;
  int jobCounter = 0;
  unsigned typesetCount = 0;   // see typesetRuns
  unsigned renderCount = 0;    // see renderRuns
  unsigned walkCount = 0;      // see arrivalWalks
  quint64 walkSourceCount = 0; // see arrivalSourcesMade
  // Failures of a kind are logged once per document, not once per text.
  bool loggedMissing = false;
  bool loggedFolder = false;
  bool loggedRender = false;
  bool loggedFrame = false;
  bool loggedLatex = false;

  QHash<QString, QSet<int>> wanted;
  QHash<QString, QStringList> siblingsOf;
  // The other way round: a sibling -> the sources it was named a sibling of,
  // so that a failure finds its text's colours without a look through all.
  QMultiHash<QString, QString> ownersOf;
  QHash<QString, QString> labelOf; // source -> the text's string, for the log
  QSet<QString> failedSources;
  bool siblingsWaiting = false;           // a look again for the other colours is due
  QSet<QString> pendingSiblings;          // other colours of typeset texts, not yet typeset
  QHash<QString, QPair<int, int>> pageOf; // source -> (set, 1-based page)
  QList<TypesetSet> sets;
  QHash<QPair<QString, int>, QPixmap> images;

  // The job under way.
  QString jobBase;
  QString jobPreamble;
  QStringList jobSources;
  QList<int> jobPages;     // after latex: the DVI page of each typeset source
  bool siblingJob = false; // the job typesets other colours ahead of need
  int renderSet = -1;
  int renderResolution = 0;
  QStringList renderSources;
  bool renderOk = false;
  qsizetype renderLoaded = 0; // the pages of renderSources read in so far
  // GhostScript's sheets of the run: renderSources in rows of sheetColumns
  // cells of sheetCell pixels, sheetRows rows a sheet; the sheet read in now.
  QSize sheetCell;
  int sheetColumns = 0;
  int sheetRows = 0;
  QImage sheet;
  int sheetNumber = -1;
  qint64 sheetReadNs = 0; // how long the last sheet took to read in

  // The texts showing arrived images are looked for in the drawing a few
  // top-level objects at a time; images arriving meanwhile wait for the
  // next walk.
  QSet<QString> arrivals; // arrived at arrivalResolution, not yet looked for
  int arrivalResolution = 0;
  QSet<QString> walkSources; // what the walk under way looks for
  // The strings of the texts those sources set (a source holds its text's
  // string as it is): a text of another string is passed over before its
  // source is put together. Empty with walkAnyText when one is not known.
  QSet<QString> walkTexts;
  bool walkAnyText = false;
  int walkResolution = 0;
  qint64 walkImageReach = 0; // FIG units: how far the images reach from their texts
  qsizetype walkNext = -1;   // the next top-level object; -1 while no walk is under way
  QList<QRect> arrivedAreas; // FIG units: of the texts found so far, to repaint together
};

// The document's batch; created when `create` is set, else null when none.
TexPreviewBatch *texPreviewBatch(CFigContext *ctx, bool create);
// Waits for every preview the document asked for (figrender, tests).
void waitForTexPreviews(CFigContext *ctx);
// A whole paint of the document has asked for its previews, or has ended.
void texPreviewsAsked(CFigContext *ctx);
// Ends the document's previews now: running programs stop, the folder goes.
void stopTexPreviews(CFigContext *ctx);
// Ends the previews of every document (the program is ending).
void stopAllTexPreviews();

// The same text in the colours of the other paint modes than `source`'s.
QStringList texPreviewSiblings(CFigContext *ctx, FigText *text, const QString &source);

// The LaTeX page source of a text in a colour from the document template:
// the key of its preview. Empty when the template has no document body.
QString texPreviewSource(FigText *text, QColor colour);
