// The controls of the main toolbar: line constraint modes, the zoom combo,
// the grid button with the grid choice of a document, and the snap modes.

#include "app/QTMainFrm.h"

#include "app/QTChildFrm.h"
#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/settings.h"
#include "model/u_msg.h"
#include "preferences/MetricsDlg.h"
#include "render/grid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {
// One row of the constraint menu: text is translated for the action, icon serves both the action
// and the toolbar button, and status goes to the message line when the mode is chosen.
struct ConstraintMode {
  const char *text;
  const char *icon;
  const char *status;
  // The flags the mode sets once all four are cleared.
  int manhattan, mountain, latexarrow, latexline;
};

// The row number is the key that ties the parts together: handlers[i] belongs to row i, and the
// slots pass the same number to setConstraint. Moving a row means moving its handler and changing
// its number too. Row 1 combines two modes: it sets both manhattan and mountain, while rows 2 and
// 3 set one of them each.
const ConstraintMode CONSTRAINTS[6] = {
    {"unconstraint", ":/constraints/images/constraints/unconstraint.png",
     "UNCONSTRAINT geometry (for POLYLINE and SPLINE)", 0, 0, 0, 0},
    {"mounthattan", ":/constraints/images/constraints/mounthattan.png",
     "MOUNT-HATTAN geometry (for POLYLINE and SPLINE)", 1, 1, 0, 0},
    {"manhattan", ":/constraints/images/constraints/manhattan.png",
     "MANHATTAN geometry (for POLYLINE and SPLINE)", 1, 0, 0, 0},
    {"mountain", ":/constraints/images/constraints/mountain.png",
     "MOUNTAIN geometry (for POLYLINE and SPLINE)", 0, 1, 0, 0},
    {"latex arrow", ":/constraints/images/constraints/latexarrow.png",
     "LATEX ARROW geometry: allow only LaTeX arrow slopes", 0, 0, 1, 0},
    {"latex line", ":/constraints/images/constraints/latexline.png",
     "LATEX LINE geometry: allow only LaTeX line slopes", 0, 0, 0, 1},
};
} // namespace

void QTMainFrm::createMainToolbarControls() {
  using Slot = void (QTMainFrm::*)();
  // Must stay in the row order of CONSTRAINTS, since the loop pairs both by index. The slots take
  // no argument, so the checked state that triggered carries is dropped.
  const Slot handlers[6] = {&QTMainFrm::setUnconstraint, &QTMainFrm::setMounthattan,
                            &QTMainFrm::setManhattan,    &QTMainFrm::setMountain,
                            &QTMainFrm::setLatexarrow,   &QTMainFrm::setLatexline};
  for (int i = 0; i < 6; ++i) {
    constraintActions[i] = new QAction(QIcon(QString::fromLatin1(CONSTRAINTS[i].icon)),
                                       tr(CONSTRAINTS[i].text), &constraintButton);
    constraintMenu.addAction(constraintActions[i]);
    connect(constraintActions[i], &QAction::triggered, this, handlers[i]);
  }

  zoomCombo = new QComboBox;
  zoomCombo->setObjectName(QStringLiteral("zoom"));
  zoomCombo->setMaximumWidth(80);
  zoomCombo->setEditable(true);
  // Typed values stay out of the list. An added item would shift the indexes, which have to match
  // those of the page dialog's combo.
  zoomCombo->setInsertPolicy(QComboBox::NoInsert);
  for (const char *item : {"500%", "200%", "150%", "100%", "75%", "50%", "25%", "10%"})
    zoomCombo->addItem(QString::fromLatin1(item));
  zoomCombo->addItem(QCoreApplication::translate("MetricsDlgForm", "zoom to fit"));
  // Index 3 is "100%". It is set before the connections exist, so this first choice does not reach
  // the page dialog.
  zoomCombo->setCurrentIndex(3);
  ui.mainToolbar->insertWidget(ui.actionOpenPageSetup, zoomCombo);
  QComboBox *pageZoom = metricsDlg->getZoomControl();
  // The two combos follow each other by index, so both need the same items in the same order. The
  // echo ends by itself, because the signal fires only on a change: picking "200%" sends 1 to the
  // page combo, which sends 1 back to a combo already at 1.
  connect(zoomCombo, &QComboBox::currentIndexChanged, pageZoom, &QComboBox::setCurrentIndex);
  connect(pageZoom, &QComboBox::currentIndexChanged, zoomCombo, &QComboBox::setCurrentIndex);
  connect(zoomCombo->lineEdit(), &QLineEdit::editingFinished, this, &QTMainFrm::onEditZoom);

  constraintButton.setMenu(&constraintMenu);
  constraintButton.setPopupMode(QToolButton::InstantPopup);
  constraintButton.setToolTip(tr("Constraint mode for line angles"));
  constraintButton.setIcon(QIcon(QString::fromLatin1(CONSTRAINTS[0].icon)));
  ui.mainToolbar->addWidget(&constraintButton);

  gridButton.setMenu(&gridMenu);
  gridButton.setPopupMode(QToolButton::InstantPopup);
  gridButton.setToolTip(tr("Select grid size"));
  gridButton.setIcon(QIcon(QStringLiteral(":/grid/images/grid/grid_none.png")));
  ui.mainToolbar->addWidget(&gridButton);

  snapGridAction = new QAction(QIcon(QStringLiteral(":/snap/images/snap/snap_grid.png")),
                               tr("Snap to grid"), &snapButton);
  snapGridAction->setCheckable(true);
  snapVertexAction = new QAction(QIcon(QStringLiteral(":/snap/images/snap/snap_vertex.png")),
                                 tr("Snap to vertex"), &snapButton);
  snapVertexAction->setCheckable(true);
  snapMenu.addAction(snapGridAction);
  snapMenu.addAction(snapVertexAction);
  snapButton.setMenu(&snapMenu);
  snapButton.setPopupMode(QToolButton::InstantPopup);
  snapButton.setIcon(QIcon(QStringLiteral(":/grid/images/grid/magnet.png")));
  snapButton.setCheckable(true);
  snapButton.setToolTip(tr("Set snap mode"));
  ui.mainToolbar->addWidget(&snapButton);

  const int flags = gridPreferences.snapFlags;
  // setChecked does not emit triggered, so showing the stored flags here cannot run the snap slots
  // or write a message.
  snapGridAction->setChecked(flags & SNAP_TO_GRID);
  snapVertexAction->setChecked(flags & SNAP_TO_VERTEX);
  snapButton.setChecked(flags & (SNAP_TO_GRID | SNAP_TO_VERTEX));
  connect(snapGridAction, &QAction::triggered, this, &QTMainFrm::setSnapModeMagnet);
  connect(snapVertexAction, &QAction::triggered, this, &QTMainFrm::setSnapModeVertex);
}

// The choice holds for every document until the next one.
void QTMainFrm::setConstraint(int index) {
  // A number outside 0 to 5 leaves the icon, the message and the current mode as they were.
  if (index < 0 || index >= 6)
    return;
  const ConstraintMode &mode = CONSTRAINTS[index];
  constraintButton.setIcon(QIcon(QString::fromLatin1(mode.icon)));
  put_msg(mode.status);
  // The reset comes before the row's flags are stored; run afterwards, it would wipe the mode just
  // chosen.
  resetConstraints();
  manhattan_mode = mode.manhattan;
  mountain_mode = mode.mountain;
  latexarrow_mode = mode.latexarrow;
  latexline_mode = mode.latexline;
}

// The row numbers in these slots are indexes into CONSTRAINTS.
void QTMainFrm::setUnconstraint() {
  setConstraint(0);
}
void QTMainFrm::setMounthattan() {
  setConstraint(1);
}
void QTMainFrm::setManhattan() {
  setConstraint(2);
}
void QTMainFrm::setMountain() {
  setConstraint(3);
}
void QTMainFrm::setLatexarrow() {
  setConstraint(4);
}
void QTMainFrm::setLatexline() {
  setConstraint(5);
}

namespace {
// Sets or clears one bit of the shared snap flags and leaves the other alone. Without a current
// document nothing is stored.
void setSnapFlag(QToolButton *button, int flag, bool state, const char *message) {
  if (!getFigContext())
    return;
  put_msg(message);
  if (state)
    gridPreferences.snapFlags |= flag;
  else
    gridPreferences.snapFlags &= ~flag;
  // The button stands for both modes together: with grid and vertex snapping on, switching vertex
  // off leaves the grid bit, and the button stays checked.
  button->setChecked(gridPreferences.snapFlags & (SNAP_TO_GRID | SNAP_TO_VERTEX));
}
} // namespace

void QTMainFrm::setSnapModeMagnet(bool state) {
  setSnapFlag(&snapButton, SNAP_TO_GRID, state, "Snap points to grid");
}

void QTMainFrm::setSnapModeVertex(bool state) {
  setSnapFlag(&snapButton, SNAP_TO_VERTEX, state, "Snap points to vertex");
}

// A null fgc means the current document. The context and the definition are both checked before
// anything changes, so an unknown grid number has no effect. Number 0 stands for no grid: 0 stores
// index 0 with the grid off, 2 stores index 2 with it on. The preferences get the same values as
// the document.
void QTMainFrm::setGrid(int grid, CFigContext *fgc) {
  CFigContext *ctx = fgc ? fgc : getFigContext();
  GridDefinition *definition = gridDefinitionAt(grid);
  if (!ctx || !definition)
    return;
  gridButton.setIcon(QIcon(definition->iconPath));
  ctx->gridIndex = grid;
  ctx->gridOn = grid != 0;
  gridPreferences.gridIndex = grid;
  gridPreferences.gridOn = grid != 0;
  // A context without a frame has no canvas to redraw, so it only receives the values.
  if (ctx->frame) {
    ctx->frame->redisplayCanvas();
    metricsDlg->showGridSettings(ctx);
    showGridInfo(ctx);
  }
}

// Typed text has no list index, so the index connections do not carry it. It is copied into the
// page combo first, so that the dialog's own handler finds it there.
void QTMainFrm::onEditZoom() {
  metricsDlg->getZoomControl()->setEditText(zoomCombo->currentText());
  metricsDlg->onEditZoom();
}
