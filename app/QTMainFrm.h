#pragma once
// The one main window: the document area with a document window per open
// figure, the menus and actions, the toolbars (file, object manipulation, the
// tool palette, the coordinates panel, the attribute pages, the layers
// panel), the console dock and the long-lived tool dialogs.

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "attributes/ObjectCommentDlg.h"
#include "modes/editorWindow.h"
#include "ui_MainFrm.h"

class AttrsToolbarHandler;
class CFigContext;
class CoordsToolbar;
class FigColorDlg;
class FigObject;
class FontsDlg;
class LayersToolbar;
class LibraryDlg;
class MetricsDlg;
class PreferencesDlg;
class QAction;
class QComboBox;
class QMdiSubWindow;
class QPlainTextEdit;
class QSignalMapper;
class QStackedWidget;
class QTChildFrm;
class ShapesToolbar;
class UpdateChecker;

constexpr int ATTR_PAGE_COUNT = 17;
// Attribute pages by stack index.
enum AttrPage : int {
  PAGE_EMPTY_START = 0,
  PAGE_ARC = 1,
  PAGE_ARROW = 2,
  PAGE_BOX = 3,
  PAGE_COMPOUND = 4,
  PAGE_ELLIPSE = 5,
  PAGE_EMPTY = 6,
  PAGE_POLYGON = 7,
  PAGE_POLYLINE = 8,
  PAGE_PICTURE = 9,
  PAGE_REGPOLY = 10,
  PAGE_CLOSED_SPLINE = 11,
  PAGE_OPEN_SPLINE = 12,
  PAGE_TEXT = 13,
  PAGE_ROTATE = 14,
  PAGE_TANGNORM = 15,
  PAGE_UPDATE = 16,
};

// The page of a command number (page 6 for every number without one).
int attrPageForCommand(int command);
// The page of a selected object; -1 when the page stays as it is. Null
// gives page 6.
int attrPageForObject(const FigObject *object);

class QTMainFrm : public QMainWindow, public EditorWindow {
  Q_OBJECT
public:
  explicit QTMainFrm(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~QTMainFrm() override;

  QTChildFrm *activeMdiChild() const;
  QWidget *findSubWindow(QTChildFrm *child);
  // Every document window in creation order.
  QList<QTChildFrm *> documentWindows() const;

  void deselectAll() override;
  void redisplayCanvas();
  void setCurrentFile(const QString &fileName);
  QString currentFile() const;
  static QString strippedName(const QString &fullFileName);
  QPlainTextEdit *getLogWidget() const;
  void fireCommentChanged(bool hasComment);

  void showContextDialog(int command);
  void showAttributesBar(CFigContext *ctx, FigObject *object);
  int currentAttrPage() const;

  // A new, not yet shown document window in a new sub-window.
  QTChildFrm *createMdiChild();
  // Gives this window's title the modified mark of the document it shows (a
  // maximised, active one), or none. The document area clears the mark
  // whenever any document window closes, also one that was not shown.
  void showActiveDocumentModified();
  // Opens a FIG file named on the command line in a new document window; a
  // relative name is taken from the folder the program was started in.
  void openFile(const char *fileName);
  // The sub-window showing that file (by canonical path), or null.
  QMdiSubWindow *findMdiChild(const QString &fileName) const;
  // The document window of every sub-window in that order (null for a
  // sub-window holding anything else).
  QList<QTChildFrm *> getChilds(QMdiArea::WindowOrder order) const;
  // Puts fileName at the top of the recent-file list (at most six entries,
  // no repeats) and refreshes the File menu entries.
  void updateRecentFiles(const QString &fileName);
  void updateRecentFileActions();
  // Applies grid definition `grid` to the document (the active one when fgc
  // is null) and makes it the grid of new documents; an unknown grid or no
  // document changes nothing.
  void setGrid(int grid, CFigContext *fgc) override;

  // Builds the key binding groups, activates them and applies the stored
  // changes.
  void bindKeys();
  void readSettings();
  void writeSettings();

  // --- Members other parts of the program use ---------------------------------
  ShapesToolbar *toolPalette = nullptr;        // owns
  CoordsToolbar *coordsPanel = nullptr;        // owns
  QWidget *attrPages[ATTR_PAGE_COUNT] = {};    // owns, stack order
  QStackedWidget *attrsStack = nullptr;        // borrows: owned by attrsToolbar
  AttrsToolbarHandler *attrsHandler = nullptr; // owns
  QTimer commentTipTimer;                      // comment tool tip
  FigObject *tipObject = nullptr;              // borrows: object under the cursor
  QPoint tipPos;                               // where the tip shows
  QString tipText;                             // the tip's comment
  ObjectCommentDlg objectCommentDlg;           // no parent
  FigColorDlg *colorDlg = nullptr;             // owns
  LayersToolbar *layersPanel = nullptr;        // owns
  MetricsDlg *metricsDlg = nullptr;            // owns
  PreferencesDlg *preferencesDlg = nullptr;    // owns
  LibraryDlg *libraryDlg = nullptr;            // owns
  FontsDlg *fontsDlg = nullptr;                // owns
  QComboBox *zoomCombo = nullptr;              // borrows: toolbar child
  QToolButton gridButton;                      // main toolbar
  QMenu gridMenu;                              // grid choices
  QMdiArea *documentArea = nullptr;            // owns
  QSignalMapper *windowActivator = nullptr;    // owns
  QMenu *windowMenu = nullptr;                 // borrows: owned by the menu bar
  QMenu *helpMenu = nullptr;                   // borrows: owned by the menu bar
  Ui_MainFrmClass ui;                          // the form
  QAction *tileAction = nullptr;               // owns
  QAction *cascadeAction = nullptr;            // owns
  QAction *nextAction = nullptr;               // owns
  QAction *previousAction = nullptr;           // owns
  QAction *windowSeparator = nullptr;          // owns
  QAction *aboutAction = nullptr;              // owns
  QAction *aboutQtAction = nullptr;            // owns
  QAction *checkUpdatesAction = nullptr;       // owns
  QMenu constraintMenu;                        // line constraint modes
  QToolButton constraintButton;                // main toolbar
  QAction *constraintActions[6] = {};          // borrows: owned by constraintMenu
  QMenu snapMenu;                              // snap modes
  QAction *snapGridAction = nullptr;           // borrows: owned by snapMenu
  QAction *snapVertexAction = nullptr;         // borrows: owned by snapMenu
  QToolButton snapButton;                      // main toolbar
  QString lastOpenDir;                         // offered by File > Open
  QAction *recentFileActions[6] = {};          // owns
  QList<QAction *> scriptActions;              // owns (parent: this window)
  UpdateChecker *updateChecker = nullptr;      // owns

  // EditorWindow: what pages, panels and dialogs ask of the window.
  CFigContext *activeDocument() override;
  void showColorDialog() override;
  QWidget *dialogParent() override;
  QWidget *documentWidget(CFigContext *ctx) override;
  void editComment(FigObject *obj) override;
  void refreshUserColorBoxes() override;
  void releaseHiddenObjects(CFigContext *ctx) override;
  QObject *attributeHub() override;
  QObject *fontsPanel() override;
  bool saveDocumentAs(CFigContext *ctx, const QString &path) override;
  QString documentFile(CFigContext *ctx) override;
  QList<DocumentView *> documentViews() override;
  DocumentView *activeView() override;
  QToolButton *gridChoiceButton() override { return &gridButton; }
  QMenu *gridChoiceMenu() override { return &gridMenu; }
  QComboBox *toolbarZoomCombo() override { return zoomCombo; }

signals:
  void commentChanged(bool hasComment);

public slots:
  QTChildFrm *newFile();
  void open();
  // Opens the file of the recent-file entry that sent the signal.
  void openRecentFile();
  void save();
  void saveAs();
  // File > Export... (again false) and Export Again on the active document.
  void exportFigure(bool again);
  void updateMenus();
  void updateWindowMenu();
  void setActiveSubWindow(QObject *window);
  void closeActiveChild();
  void closeAllChilds();
  void refreshScriptActions();
  void loadScriptActions(const QString &rootdir, QMenu *menu);
  void runScript();
  void about();
  void setCompoundButtonsState(bool btCreate, bool btBreak, bool btOpen, bool btClose);
  void setConvertLineSplineButtonState(bool enabled);
  void setAlignButtonsState(bool enabled);
  // Enables the commands on the active document exactly while they can act:
  // the file and view commands with a document, Undo and Redo with a step
  // to take, Cut, Copy and Zoom to selection with a tagged object, Paste
  // with a clipboard, Select All where it would tag something, the zoom's
  // revert after a zoom to the selection. The manipulation actions are set
  // by the document's signals, and all go off without a document.
  void updateCommandStates();
  // Undo and Redo follow the history of ctx when it is the active document.
  void updateHistoryCommands(CFigContext *ctx);
  // Every command state from the active document, the manipulation actions
  // included.
  void followActiveDocument();
  void subWindowActivated(QMdiSubWindow *window);
  void showCommentTip();

  // Commands on the active document; nothing without one, and the edits are
  // refused while a gesture is in progress.
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void selectAll();
  void onCreateCompound();
  void onBreakCompound();
  void onOpenCompound();
  void onCloseCompound();
  void onConvertLineSpline();
  void createSmartLinks();
  void openFigureProperties();
  // The align commands choose the alignment (cur_halign, cur_valign), also
  // without a document, and align the tagged objects of the active document
  // as one undo step (not while a gesture is in progress).
  void alignLeft();
  void alignTop();
  void alignRight();
  void alignBottom();
  void alignCenterH();
  void alignCenterV();
  void alignCenterHV();
  void zoomIn();
  void zoomOut();
  void zoomToSelection();
  void zoomToSelectionRevert();
  void onOpenMetricsDlg();
  void onOpenLibraryDlg();
  void onOpenPreferencesDlg();
  void onOpenConsoleView();
  void onClearLog();
  void onExecuteScript();
  void onClearScript();

  // Main toolbar controls.
  void setUnconstraint();
  void setMounthattan();
  void setManhattan();
  void setMountain();
  void setLatexarrow();
  void setLatexline();
  void setSnapModeMagnet(bool state);
  void setSnapModeVertex(bool state);
  void onEditZoom();

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  // A close came while a document's export ran: the program closes once the
  // export has returned.
  bool closeAfterExport = false;
  // The document that was active last, where a gesture may be running;
  // borrows (cleared by Qt when the window goes).
  QPointer<QTChildFrm> gestureDocument;
  // Reads the file into a new document window and records it as recent;
  // an unreadable file leaves no window behind and the list as it was.
  bool openInNewWindow(const QString &fileName);
  // Activates the window already showing the file, else opens it.
  void openOrActivate(const QString &fileName);
  // Runs one of the document window's zoom commands on the active document
  // and shows the zoom it leaves.
  void zoomActive(void (QTChildFrm::*zoom)());
  void createDialogs();
  void createToolbars();
  void createMainToolbarControls();
  void setConstraint(int index);
  void createAttributePages();
  // Comment indicators and the pen colour preview of every page that has
  // them; the tool palette and the colour dialog exist by then.
  void connectPageIndicators();
  void createActions();
  void createMenus();
  void installHooks();
  void removeHooks();
  // Loads scripts below rootdir; visited holds the canonical folders on the
  // way down, so a symbolic link back up is not followed again.
  void loadScriptActions(const QString &rootdir, QMenu *menu, QStringList &visited);
};

// The window of the program; null until run has created it.
extern QTMainFrm *mainWnd; // borrows: the window lives in run's scope

// The active document, or null without a main window or document window.
CFigContext *getFigContext();
// Removes the Close shortcut from the sub-window's system menu.
void turnKeysOff(QMdiSubWindow *window);
// The folder the program was started in; command-line names are relative to it.
QString launchDirectory();
// Calls fn on each window of the list, in list order.
void applyFuncion(const QList<QTChildFrm *> &children, void (*fn)(QTChildFrm *));
// Puts the window's menu-independent resources into the program (icons).
void initResources();
