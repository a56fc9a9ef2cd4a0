/*
 * Stands between the attribute pages and the drawing settings. A page widget calls a slot, which
 * bounds or refuses the value, drops one equal to the setting, stores it in a shared cur_ variable
 * and emits a signal so that other pages follow; where an object can take the setting, apply then
 * writes it to the current one. updateToolbars runs the other way and announces the settings to
 * the pages, while enter turns away the calls their widgets send back. Pen colour, fill colour and
 * fill style are kept in the document instead.
 */
#include "attributes/AttrsToolbarHandler.h"

#include "edit/attrActions.h"
#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "modes/editorWindow.h"
#include "modes/u_attrUpdate.h"
#include "render/u_redraw.h"

#include <QComboBox>
#include <QIcon>

#include <algorithm>
#include <cmath>

namespace {
// Icon n lands on row n when the empty row is there. Without it, the first insert at 1 into an
// empty combo is appended as row 0, so icon n lands on row n - 1.
void addArrowRows(QComboBox *combo, bool withNone, const char *prefix) {
  if (withNone)
    combo->insertItem(0, QIcon(QStringLiteral(":/arrows/images/arrows/noarrow.png")), QString());
  for (int n = 1; n <= 29; ++n)
    combo->insertItem(
        n,
        QIcon(QStringLiteral(":/arrows/images/arrows/%1%2.png").arg(QLatin1String(prefix)).arg(n)),
        QString());
}

// What the page widgets can hold. Values from scripts or code are bounded to
// these, so that no table is indexed past its end and no FIG file gets a
// value its readers refuse.
constexpr int MAX_DEPTH = 999;
constexpr int MAX_WIDTH = 100000;
constexpr int LINE_STYLES = 6;
constexpr int CAP_STYLES = 3;
constexpr int JOIN_STYLES = 3;
constexpr int ARC_TYPES = 2;
// The 29 heads plus the empty row in front of them.
constexpr int ARROW_ROWS_WITH_NONE = 30;
constexpr int ARROW_INDICES = 29;
constexpr int BOX_ROWS = 2;
constexpr int MAX_RADIUS = 100000;
constexpr int MIN_SIDES = 3;
constexpr int MAX_SIDES = 200;
constexpr int MAX_DEGREES = 360;
constexpr int MIN_FONT_SIZE = 1;
constexpr int MAX_FONT_SIZE = 9999;
constexpr int TEXT_JUSTS = 3;
constexpr int MIN_COPIES = 1;
constexpr int MAX_COPIES = 10000;
// The two-decimal spin boxes of the style value and the tangent length.
constexpr double MAX_SMALL_REAL = 99.99;

// The kinds whose line the line style and style value draw.
bool hasLineStyle(const FigObject *obj) {
  switch (obj->objectType) {
  case O_ELLIPSE:
  case O_SPLINE:
  case O_ARC:
    return true;
  case O_POLYLINE:
    return obj->subType != T_PICTURE;
  default:
    return false;
  }
}

// Also refuses -1, which a combo box sends when it has no current row.
bool inItems(int index, int count) {
  return index >= 0 && index < count;
}

// std::clamp lets a NaN through, so callers have to test for it first.
double realBounded(double value, double high) {
  return std::clamp(value, 0.0, high);
}

int degreesOf(float radians) {
  return round2(double(radians) * 180.0 / M_PI);
}

float radiansOf(int degrees) {
  return float(double(degrees) * M_PI / 180.0);
}

// The row a backward or forward combo shows for the current settings.
int arrowRowOf(bool mode, int index) {
  // Row 0 means no head, so type 4 shows on row 5. With the mode off the row is 0 whatever type is
  // remembered.
  return mode ? index + 1 : 0;
}

// The font size a text stands for, 0 when it is none the pages allow.
int fontSizeOf(const QString &text) {
  // The whole text must be a number: "12" gives 12, while "12pt" and "10000" give 0.
  bool ok = false;
  const int n = text.toInt(&ok, 10);
  return ok && n >= MIN_FONT_SIZE && n <= MAX_FONT_SIZE ? n : 0;
}
} // namespace

void addBackArrowTypes(QComboBox *combo, bool withNone) {
  addArrowRows(combo, withNone, "back");
}

void addForwardArrowTypes(QComboBox *combo, bool withNone) {
  addArrowRows(combo, withNone, "forw");
}

AttrsToolbarHandler::AttrsToolbarHandler(EditorWindow *window) : window_(window) {}

CFigContext *AttrsToolbarHandler::activeDocument() const {
  return window_ ? window_->activeDocument() : nullptr;
}

// Returns false while updateToolbars is emitting, since a widget set by a signal fires its own
// slot. The entry is counted even when it is refused, so slots call this before their other tests.
bool AttrsToolbarHandler::enter() {
  ++slotEntries_;
  return announcing_ == 0;
}

// Without a current object nothing happens here, yet the caller has already stored the setting.
// The counter rises only when there is an object to update.
void AttrsToolbarHandler::apply(std::initializer_list<int> codes) {
  CFigContext *ctx = activeDocument();
  if (!ctx || !ctx->curObject)
    return;
  ++applyCount_;
  hooks::Painting painting(ctx);
  update_object_to_current_attrs(ctx, ctx->curObject, attributesOf(codes));
}

// Emits settings whether they changed or not, because a page may show something older. Angles go
// out in degrees and arrowheads as combo rows, the form the slots take back.
void AttrsToolbarHandler::updateToolbars() {
  ++updateCount_;
  // A counter rather than a flag, so a nested call does not lift the block before the outer one is
  // done.
  ++announcing_;
  emit depthChanged(cur_depth);
  emit lineWidthChanged(cur_linewidth);
  emit lineStyleChanged(cur_linestyle);
  emit styleValChanged(double(cur_styleval));
  emit capStyleChanged(cur_capstyle);
  emit joinStyleChanged(cur_joinstyle);
  emit arcTypeChanged(cur_arctype);
  emit backArrowChanged(arrowRowOf(autobackwardarrow_mode, cur_barrowtype));
  emit forwArrowChanged(arrowRowOf(autoforwardarrow_mode, cur_farrowtype));
  emit arrowTypeChanged(cur_arrowtype);
  // Any type other than T_BOX shows as row 1.
  emit boxTypeChanged(cur_boxtype == T_BOX ? 0 : 1);
  emit boxCornerRadiusChanged(cur_boxradius);
  emit numSidesChanged(cur_numsides);
  emit ellipseAngleChanged(degreesOf(cur_ellipseangle));
  emit textAngleChanged(degreesOf(cur_textangle));
  emit textRigidChanged((cur_textflags & TEXT_RIGID) != 0);
  emit textSpecialChanged((cur_textflags & TEXT_SPECIAL) != 0);
  emit fontSizeChanged(QString::number(cur_fontsize));
  emit textAlignChanged(cur_textjust);
  // The flag says which of the two font settings is in force, and only that one is announced.
  if (cur_textflags & TEXT_PS_FONT)
    emit psFontChanged(cur_ps_font);
  else
    emit latexFontChanged(cur_latex_font);
  emit colorsChanged();
  --announcing_;
}

// Each value is judged on its own: a refused one leaves its old setting while the others are still
// taken. The current object is not changed here.
void AttrsToolbarHandler::onColors(int pencolor, int fillcolor, int fillstyle) {
  if (!enter())
    return;
  CFigContext *ctx = activeDocument();
  if (!ctx)
    return;
  if (pencolor == ctx->penColor && fillcolor == ctx->fillColor && fillstyle == ctx->areaFill)
    return;
  auto validColor = [ctx](int c) {
    // Indices 0 to 31 are taken as they are; from 32 on the document must know the colour.
    // Negative ones are refused before the cast, which would turn them into huge numbers.
    return c >= 0 && (c < 32 || ctx->isValidUserColorIndex(unsigned(c)));
  };
  if (validColor(pencolor))
    ctx->penColor = pencolor;
  if (validColor(fillcolor))
    ctx->fillColor = fillcolor;
  if (fillstyle >= -1 && fillstyle <= 62)
    ctx->areaFill = fillstyle;
  emit colorsChanged();
}

void AttrsToolbarHandler::onDepth(int value) {
  if (!enter())
    return;
  // Bounded before the comparison, so 1200 sent while the depth is 999 counts as no change.
  value = std::clamp(value, 0, MAX_DEPTH);
  // This test also ends the loop between widget and hub: the signal below sets a spin box, which
  // calls back with the value just stored.
  if (value == cur_depth)
    return;
  cur_depth = value;
  emit depthChanged(value);
  apply({ATTR_DEPTH});
}

void AttrsToolbarHandler::onLineWidth(int width) {
  if (!enter())
    return;
  width = std::clamp(width, 0, MAX_WIDTH);
  if (width == cur_linewidth)
    return;
  cur_linewidth = width;
  // A new width sizes absolute arrowheads for it; the relative sizes stay.
  cur_arrowthick = float(width);
  // A width of 2 gives heads 120 wide and 240 long with a line thickness of 2.
  cur_arrowwidth = float(60.0 * width);
  cur_arrowheight = float(120.0 * width);
  emit lineWidthChanged(width);
  apply({ATTR_LINE_WIDTH, UPDATE_MASK_ARROWS});
}

void AttrsToolbarHandler::onLineStyle(int index) {
  if (!enter() || !inItems(index, LINE_STYLES) || index == cur_linestyle)
    return;
  cur_linestyle = index;
  emit lineStyleChanged(index);
  // A solid line mostly has no dash length (files write 0 for it): dashed
  // as it stands it would have no dash to repeat, so it takes the length the
  // pages show, or the one a session starts with when they show none (as
  // for such a line), in the same step.
  CFigContext *ctx = activeDocument();
  const FigObject *obj = ctx ? ctx->curObject : nullptr;
  // Only the step from solid to another style needs this. The negated comparison also treats a NaN
  // as having no length.
  if (index != SOLID_LINE && obj && hasLineStyle(obj) && obj->lineStyle == SOLID_LINE &&
      !(obj->styleVal > 0.0f)) {
    // A length already set on the pages is kept; the default fills in only when there is none, and
    // is announced so that the pages show what the object gets.
    if (!(cur_styleval > 0.0f)) {
      cur_styleval = DEFAULT_STYLE_VALUE;
      emit styleValChanged(double(cur_styleval));
    }
    apply({ATTR_LINE_STYLE, ATTR_STYLE_VALUE});
    return;
  }
  apply({ATTR_LINE_STYLE});
}

void AttrsToolbarHandler::onStyleVal(double value) {
  if (!enter() || std::isnan(value))
    return;
  // Narrowed to float before comparing: 0.1 as a double differs from 0.1 stored as a float, so
  // comparing doubles would see a change every time and the widget's echo would not be stopped.
  const float stored = float(realBounded(value, MAX_SMALL_REAL));
  if (stored == cur_styleval)
    return;
  cur_styleval = stored;
  emit styleValChanged(double(stored));
  apply({ATTR_STYLE_VALUE});
}

void AttrsToolbarHandler::onCapStyle(int index) {
  if (!enter() || !inItems(index, CAP_STYLES) || index == cur_capstyle)
    return;
  cur_capstyle = index;
  emit capStyleChanged(index);
  apply({ATTR_CAP_STYLE});
}

void AttrsToolbarHandler::onJoinStyle(int index) {
  if (!enter() || !inItems(index, JOIN_STYLES) || index == cur_joinstyle)
    return;
  cur_joinstyle = index;
  emit joinStyleChanged(index);
  apply({ATTR_JOIN_STYLE});
}

void AttrsToolbarHandler::onArcType(int index) {
  if (!enter() || !inItems(index, ARC_TYPES) || index == cur_arctype)
    return;
  cur_arctype = index;
  emit arcTypeChanged(index);
  apply({ATTR_ARC_TYPE});
}

// Serves both ends of a line; the references pick the settings of the chosen end. Row 5 stores
// type 4 and turns the mode on, while row 0 turns it off and leaves the type remembered.
void AttrsToolbarHandler::arrowRow(int k, bool forward) {
  bool &mode = forward ? autoforwardarrow_mode : autobackwardarrow_mode;
  int &index = forward ? cur_farrowtype : cur_barrowtype;
  if (!inItems(k, ARROW_ROWS_WITH_NONE) || k == arrowRowOf(mode, index))
    return;
  CFigContext *ctx = activeDocument();
  FigObject *obj = ctx ? ctx->curObject : nullptr;
  if (k > 0) {
    index = k - 1;
    mode = true;
  } else {
    // Turning the end off takes the head away; recorded only when there is
    // one to take, so a plain switch leaves the document unmodified.
    FigArrow *head = obj ? (forward ? obj->forwardArrow : obj->backwardArrow) : nullptr;
    if (head) {
      hooks::Painting painting(ctx);
      refresh_obj_area(ctx, obj, true);
      auto *removal =
          new ChangeArrowAction(obj, ctx->getWorkingRoot(), forward ? FORWARD : BACKWARD, nullptr);
      // The action joins the undo queue only if it took effect; one that fails is deleted here, so
      // undo gets no empty step.
      if (removal->execute(ctx))
        ctx->undoQueue.addAction(removal);
      else
        delete removal;
      refresh_obj_area(ctx, obj, false);
    }
    mode = false;
  }
  // Emitted after mode and type are stored, so the combo's echo matches arrowRowOf and is dropped
  // at the top.
  if (forward)
    emit forwArrowChanged(k);
  else
    emit backArrowChanged(k);
  if (obj)
    apply({UPDATE_MASK_ARROWS});
}

void AttrsToolbarHandler::onBackArrow(int index) {
  if (enter())
    arrowRow(index, false);
}

void AttrsToolbarHandler::onForwArrow(int index) {
  if (enter())
    arrowRow(index, true);
}

void AttrsToolbarHandler::onBoxType(int index) {
  if (!enter() || !inItems(index, BOX_ROWS))
    return;
  // Row 0 is the plain box and row 1 the one with rounded corners, the reverse of the mapping in
  // updateToolbars.
  const int type = index == 0 ? T_BOX : T_ARCBOX;
  if (type == cur_boxtype)
    return;
  cur_boxtype = type;
  emit boxTypeChanged(index);
  apply({ATTR_BOX_TYPE});
}

void AttrsToolbarHandler::onBoxCornerRadius(int index) {
  if (!enter())
    return;
  // Despite its name the argument is the radius, not a row, so it is bounded rather than refused.
  const int radius = std::clamp(index, 0, MAX_RADIUS);
  if (radius == cur_boxradius)
    return;
  cur_boxradius = radius;
  emit boxCornerRadiusChanged(radius);
  apply({ATTR_CORNER_RADIUS});
}

void AttrsToolbarHandler::onNumSides(int value) {
  if (!enter())
    return;
  // A request for 2 sides becomes 3, and one for 500 becomes 200.
  value = std::clamp(value, MIN_SIDES, MAX_SIDES);
  if (value == cur_numsides)
    return;
  // Only the regular polygons drawn next take it: no object has a number
  // of sides to change.
  cur_numsides = value;
  emit numSidesChanged(value);
}

void AttrsToolbarHandler::onEllipseAngle(int value) {
  if (!enter())
    return;
  value = std::clamp(value, 0, MAX_DEGREES);
  // Compared in whole degrees, as the page shows it. An angle of 0.5 radians shows as 29; getting
  // 29 back changes nothing, where storing it would turn the angle to about 0.506.
  if (value == degreesOf(cur_ellipseangle))
    return;
  cur_ellipseangle = radiansOf(value);
  emit ellipseAngleChanged(value);
  apply({ATTR_ELLIPSE_ANGLE});
}

void AttrsToolbarHandler::onTextAngle(int value) {
  if (!enter())
    return;
  // Values past the ends stick there instead of wrapping: 400 becomes 360 and -10 becomes 0.
  value = std::clamp(value, 0, MAX_DEGREES);
  if (value == degreesOf(cur_textangle))
    return;
  cur_textangle = radiansOf(value);
  emit textAngleChanged(value);
  apply({ATTR_TEXT_ANGLE});
}

void AttrsToolbarHandler::onFontSize(const QString &value) {
  if (!enter())
    return;
  // Text typed half-way ("", "0") or not a number is no size: taking it
  // would give a text of 0 points.
  const int n = fontSizeOf(value);
  if (n == 0 || n == cur_fontsize)
    return;
  cur_fontsize = n;
  // Passes on the text as typed, so "012" stores 12 without rewriting what the user has in the
  // field.
  emit fontSizeChanged(value);
  apply({ATTR_FONT_SIZE});
}

// A size outside the range is refused here, not moved to the nearest end, which matches how the
// text version treats it.
void AttrsToolbarHandler::onFontSize(int value) {
  if (!enter() || value < MIN_FONT_SIZE || value > MAX_FONT_SIZE || value == cur_fontsize)
    return;
  cur_fontsize = value;
  emit fontSizeChanged(QString::number(value));
  apply({ATTR_FONT_SIZE});
}

void AttrsToolbarHandler::onTextAlign(int index) {
  if (!enter() || !inItems(index, TEXT_JUSTS) || index == cur_textjust)
    return;
  cur_textjust = index;
  emit textAlignChanged(index);
  apply({ATTR_TEXT_JUST});
}

void AttrsToolbarHandler::onTextRigid(bool checked) {
  if (!enter() || checked == ((cur_textflags & TEXT_RIGID) != 0))
    return;
  // Changes this one bit; the same word also holds the special and PostScript font flags, which
  // must survive.
  cur_textflags = checked ? (cur_textflags | TEXT_RIGID) : (cur_textflags & ~TEXT_RIGID);
  emit textRigidChanged(checked);
  apply({ATTR_TEXT_RIGID});
}

void AttrsToolbarHandler::onTextSpecial(bool checked) {
  if (!enter() || checked == ((cur_textflags & TEXT_SPECIAL) != 0))
    return;
  // As with the rigid flag, the other bits of the word are kept.
  cur_textflags = checked ? (cur_textflags | TEXT_SPECIAL) : (cur_textflags & ~TEXT_SPECIAL);
  emit textSpecialChanged(checked);
  apply({ATTR_TEXT_SPECIAL});
}

void AttrsToolbarHandler::onArrowType(int index) {
  if (!enter() || !inItems(index, ARROW_INDICES) || index == cur_arrowtype)
    return;
  // Only the arrowhead command reads it; the current object keeps its heads.
  cur_arrowtype = index;
  emit arrowTypeChanged(index);
}

// Bounds and stores without a signal or an object update, so a widget that sent 400 is not told
// that 360 was kept.
void AttrsToolbarHandler::onRotnAngle(int value) {
  if (enter())
    cur_rotnangle = std::clamp(value, 0, MAX_DEGREES);
}

// At least one copy is kept, so 0 is stored as 1.
void AttrsToolbarHandler::onNumCopies(int value) {
  if (enter())
    cur_numcopies = std::clamp(value, MIN_COPIES, MAX_COPIES);
}

// NaN is refused first because realBounded would hand it back unchanged.
void AttrsToolbarHandler::onTangormLength(double value) {
  if (enter() && !std::isnan(value))
    cur_tangnormlen = float(realBounded(value, MAX_SMALL_REAL));
}

// Does not go through enter, so it is neither counted nor blocked during an update. A document can
// only come from a window, so window_ needs no test of its own.
void AttrsToolbarHandler::openCommentDlgClicked(bool) {
  CFigContext *ctx = activeDocument();
  if (ctx && ctx->curObject)
    window_->editComment(ctx->curObject);
}

// Needs a window but no document, unlike the comment dialog.
void AttrsToolbarHandler::openColorDlgClicked(bool) {
  if (window_)
    window_->showColorDialog();
}
