// The scripting object's state and attributes: coordinates, colours, pen,
// depth, arrowheads, compounds and saving.
#include "scripting/TrazelScript.h"

#include "fig/f_read.h"
#include "fig/f_util.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"
#include "model/colorMath.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "modes/editorWindow.h"
#include "render/markers.h"
#include "scripting/nameTables.h"

#include <QColor>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {
// What the attribute pages hold; the hub holds or refuses other values.
constexpr int MAX_DEPTH = 999;
constexpr int MAX_LINE_WIDTH = 100000;
constexpr double MAX_STYLE_VALUE = 99.99;
constexpr int LAST_AREA_FILL = 62;
constexpr int FIRST_PATTERN_FILL = 41;
// Has to agree with the area fills: 41 + 21 = 62, the last of them.
constexpr int LAST_PATTERN = 21;
// The arrowheads the pages offer: the stick arrow and types 1 to 14 in two
// styles.
constexpr int LAST_ARROW_NUMBER = 28;
// Sizes in 1/80 inch become FIG units.
constexpr double FIG_PER_LINE_UNIT = 15.0;
// Keeps a size multiplied by 15 within 2e9, which still fits an int (at most 2147483647).
constexpr double ARROW_SIZE_BOUND = 2e9 / FIG_PER_LINE_UNIT;

// The arrowhead values given that do not reach the arrowhead as given: a
// number that names none becomes the stick arrow, and new_arrow puts the
// current size in place of one an arrowhead cannot have (sizes as built, in
// FIG units but the thickness; the lines show them in 1/80 inch).
void reportArrowChanges(const QVariantMap &arrow, const ValuePlace &place, int number,
                        int thickness, double width, double height, float ppi) {
  // Only reports; the arrowhead itself is left to new_arrow. The ranges tested below restate those
  // new_arrow applies, so the two have to be changed together. Values the script did not give are
  // passed over, even when the current setting is out of range.
  const QString type = QStringLiteral("type");
  if (isGiven(arrow, type) && (number < 0 || number > LAST_ARROW_NUMBER))
    reportChanged(place / type, arrow.value(type), QStringLiteral("0"),
                  QStringLiteral("no arrowhead of that number (0 to %1)").arg(LAST_ARROW_NUMBER));
  const QString thick = QStringLiteral("thickness");
  // The limit follows the resolution: at 80 pixels per inch a thickness of up to 800 is accepted.
  const double mostThickness = 10.0 * double(ppi);
  if (isGiven(arrow, thick) && (thickness <= 0 || thickness > mostThickness))
    reportChanged(
        place / thick, arrow.value(thick), QString::number(double(cur_arrowthick)),
        QStringLiteral("an arrowhead's thickness lies above 0 and at most %1").arg(mostThickness));
  const QString wide = QStringLiteral("width");
  // A width of 0 is out of range, while a height of 0 further down is accepted.
  if (isGiven(arrow, wide) && (width <= 0.0 || width > double(FIG_COORD_LIMIT)))
    reportChanged(place / wide, arrow.value(wide),
                  QString::number(double(cur_arrowwidth) / FIG_PER_LINE_UNIT),
                  QStringLiteral("an arrowhead's width lies above 0 and at most %1")
                      .arg(double(FIG_COORD_LIMIT) / FIG_PER_LINE_UNIT));
  const QString high = QStringLiteral("height");
  // In FIG units, and divided by 15 for the message: at 80 pixels per inch the limit is 4000,
  // reported as about 266.67.
  const double mostHeight = 50.0 * double(ppi);
  if (isGiven(arrow, high) && (height < 0.0 || height > mostHeight))
    reportChanged(place / high, arrow.value(high),
                  QString::number(double(cur_arrowheight) / FIG_PER_LINE_UNIT),
                  QStringLiteral("an arrowhead's height lies from 0 to %1")
                      .arg(mostHeight / FIG_PER_LINE_UNIT));
}

// Drops the members of compound that list does not hold.
void keepMembersIn(FigCompound *compound, const QList<FigObject *> &list) {
  // Starts with every member as absent and crosses off those found in the list, stopping once none
  // is left. With members A, B, C and a list holding A and C, only B remains and is removed. The
  // order of the others is kept, and removed members are not deleted, as something else may hold
  // them.
  QSet<FigObject *> absent(compound->members->cbegin(), compound->members->cend());
  for (FigObject *obj : list)
    if (absent.remove(obj) && absent.isEmpty())
      return;
  compound->members->removeIf([&absent](FigObject *obj) { return absent.contains(obj); });
}

// Connects a signal of the scripting object to a slot of the same argument
// types on target, by name.
void link(QObject *source, const char *signal, QObject *target, const char *slot) {
  // The names are resolved when the program runs, so a signature that matches no slot is not
  // caught by the compiler. A null target is passed over, which lets the object work without a
  // window.
  if (target)
    QObject::connect(source, signal, target, slot);
}
} // namespace

// The attribute setters below change no pen, fill or depth themselves: they emit signals, and the
// links made here carry these to the attribute hub and the fonts panel. Without an editor window
// both targets are null and nothing is linked.
TrazelScript::TrazelScript(CFigContext *context) : figContext(context) {
  EditorWindow *window = editorWindow();
  QObject *hub = window ? window->attributeHub() : nullptr;
  QObject *fonts = window ? window->fontsPanel() : nullptr;
  link(this, SIGNAL(colorsChanged(int, int, int)), hub, SLOT(onColors(int, int, int)));
  link(this, SIGNAL(depthChanged(int)), hub, SLOT(onDepth(int)));
  link(this, SIGNAL(lineWidthChanged(int)), hub, SLOT(onLineWidth(int)));
  link(this, SIGNAL(lineStyleChanged(int)), hub, SLOT(onLineStyle(int)));
  link(this, SIGNAL(styleValChanged(double)), hub, SLOT(onStyleVal(double)));
  link(this, SIGNAL(capStyleChanged(int)), hub, SLOT(onCapStyle(int)));
  link(this, SIGNAL(joinStyleChanged(int)), hub, SLOT(onJoinStyle(int)));
  link(this, SIGNAL(arcTypeChanged(int)), hub, SLOT(onArcType(int)));
  link(this, SIGNAL(backArrowChanged(int)), hub, SLOT(onBackArrow(int)));
  link(this, SIGNAL(forwArrowChanged(int)), hub, SLOT(onForwArrow(int)));
  link(this, SIGNAL(boxTypeChanged(int)), hub, SLOT(onBoxType(int)));
  link(this, SIGNAL(boxCornerRadiusChanged(int)), hub, SLOT(onBoxCornerRadius(int)));
  link(this, SIGNAL(numSidesChanged(int)), hub, SLOT(onNumSides(int)));
  link(this, SIGNAL(ellipseAngleChanged(int)), hub, SLOT(onEllipseAngle(int)));
  link(this, SIGNAL(textAngleChanged(int)), hub, SLOT(onTextAngle(int)));
  link(this, SIGNAL(fontSizeChanged(int)), hub, SLOT(onFontSize(int)));
  link(this, SIGNAL(textAlignChanged(int)), hub, SLOT(onTextAlign(int)));
  link(this, SIGNAL(textRigidChanged(bool)), hub, SLOT(onTextRigid(bool)));
  link(this, SIGNAL(textSpecialChanged(bool)), hub, SLOT(onTextSpecial(bool)));
  link(this, SIGNAL(psFontChanged(int)), fonts, SLOT(onPsFont(int)));
  link(this, SIGNAL(latexFontChanged(int)), fonts, SLOT(onLatexFont(int)));
}

TrazelScript::~TrazelScript() {
  // A compound never finished never entered the figure; its members did,
  // each on its own, and stay there.
  for (FigCompound *compound : std::as_const(openCompounds)) {
    // Emptied first, so that deleting the compound cannot take the members with it.
    compound->members->clear();
    delete compound;
  }
}

// Only shifts by the centre, which is kept in FIG units; x has to be in FIG units already, and
// neither unit nor direction is applied.
int TrazelScript::translateX(int x) const {
  return x + centerX;
}

int TrazelScript::translateY(int y) const {
  return y + centerY;
}

// Built afresh at each call, so that every point is read with the unit, direction and centre in
// force at that moment.
ScriptFrame TrazelScript::frame() const {
  return ScriptFrame{unit, direction, centerX, centerY};
}

PointRead TrazelScript::getPoint(const QVariant &value, const char *operation, const QString &key,
                                 QPoint *out) const {
  // A refusal is logged here, so the caller need not report it again. Results other than Ok and
  // Refused are handed back without a message, and out is read only after Ok.
  const PointRead read = scriptPoint(value, frame(), out);
  if (read == PointRead::Refused) {
    QLOG_ERROR() << operation << "refused: bad coordinate in" << key;
  } else if (read == PointRead::Ok) {
    QLOG_DEBUG() << "point" << out->x() << out->y();
  }
  return read;
}

bool TrazelScript::finiteKey(const QVariantMap &obj, const QString &key, const char *operation,
                             double *out) const {
  // The failure is logged with the operation's name, so that the caller only has to stop.
  if (realOf(obj.value(key), out))
    return true;
  QLOG_ERROR() << operation << "refused: not a finite number in" << key;
  return false;
}

// ---- Coordinate state -------------------------------------------------------

void TrazelScript::setBaseDPI(int dpi) {
  QLOG_DEBUG() << "baseDPI" << dpi;
  QLOG_WARN() << "Changing the base DPI is not supported in this version.";
}

void TrazelScript::setUnit(const QString &name) {
  QLOG_DEBUG() << "unit" << name;
  // Affects coordinates read from now on. A centre set earlier stays where it is, since it was
  // converted to FIG units when it was set.
  unit = namedCode(unitMap, name, ValuePlace{"setUnit", {}}, "unit");
}

void TrazelScript::setDirection(const QString &name) {
  direction = namedCode(coordDirectionMap, name, ValuePlace{"setDirection", {}}, "direction");
}

// The centre is scaled by the current unit but not turned by the direction, so setUnit has to come
// first when both are called.
void TrazelScript::setCenter(int x, int y) {
  double cx = 0.0, cy = 0.0;
  // Both coordinates are converted before either is stored: a refused call leaves the old centre
  // whole instead of mixing a new x with an old y.
  if (!scaledToFig(x, unit, &cx) || !scaledToFig(y, unit, &cy)) {
    QLOG_ERROR() << "setCenter refused: the centre lies beyond the figure's coordinates";
    return;
  }
  centerX = int(cx);
  centerY = int(cy);
}

// ---- Colours and pen --------------------------------------------------------

int TrazelScript::getColor(const QVariantMap &colour, const ValuePlace &place) {
  // Gives a colour number, or -1 after reporting why there is none. An index takes precedence:
  // when one is given, "rgb" is not looked at, even if the index is refused.
  if (isGiven(colour, QStringLiteral("index"))) {
    const QVariant given = colour.value(QStringLiteral("index"));
    int index = -1;
    if (!intOf(given, &index)) {
      reportRefused(place / QStringLiteral("index"), QStringLiteral("not a finite number"));
      return -1;
    }
    // What the colour boxes offer: a standard colour or one of the figure's.
    if (index < 0 ||
        (index >= FIRST_USER_COLOR && !figContext->isValidUserColorIndex(unsigned(index)))) {
      reportRefused(place / QStringLiteral("index"),
                    QStringLiteral("the figure has no colour %1").arg(shownValue(given)));
      return -1;
    }
    return index;
  }
  if (!isGiven(colour, QStringLiteral("rgb"))) {
    reportRefused(place, QStringLiteral("neither \"index\" nor \"rgb\""));
    return -1;
  }
  const QVariantMap rgb = colour.value(QStringLiteral("rgb")).toMap();
  int c[3] = {0, 0, 0};
  const QString names[3] = {QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b")};
  // Stops at the first bad component, so one call reports at most one of them.
  for (int i = 0; i < 3; ++i) {
    const QVariant given = rgb.value(names[i]);
    if (!intOf(given, &c[i]) || c[i] < 0 || c[i] > 255) {
      reportRefused(place / QStringLiteral("rgb") / names[i],
                    QStringLiteral("%1 is no value from 0 to 255").arg(shownValue(given)));
      return -1;
    }
  }
  const QColor wanted(c[0], c[1], c[2]);
  // An equal colour serves again: a script that names one colour in every
  // call would otherwise fill the figure's table.
  const int equal = figContext->userColorKeyOf(wanted);
  // The table works with keys counted from 0, while objects use colour numbers: key 3 is colour
  // FIRST_USER_COLOR + 3.
  if (equal >= 0)
    return FIRST_USER_COLOR + equal;
  const int key = figContext->addUserColor(wanted);
  if (key < 0) {
    QLOG_ERROR() << "rgb refused: a figure holds at most" << USER_COLOR_KEY_COUNT << "user colours";
    return -1;
  }
  // Set only when the table really grew; a colour found there already leaves the flag alone.
  userColorsAdded = true;
  return FIRST_USER_COLOR + key;
}

void TrazelScript::setColors(const QVariantMap &colors) {
  applyColors(colors, ValuePlace{"setColors", {}});
}

void TrazelScript::applyColors(const QVariantMap &colors, const ValuePlace &place) {
  QLOG_DEBUG() << "setColors";
  // The signal carries pen, fill and area fill together, so each starts from the context's current
  // value and only those given are replaced. A refused pen or fill colour travels as -1.
  int pen = figContext->penColor;
  int fill = figContext->fillColor;
  int area = figContext->areaFill;
  bool given = false;
  if (isGiven(colors, QStringLiteral("penColor"))) {
    pen = getColor(colors.value(QStringLiteral("penColor")).toMap(),
                   place / QStringLiteral("penColor"));
    QLOG_DEBUG() << "penColor" << pen;
    given = true;
  }
  if (isGiven(colors, QStringLiteral("fillColor"))) {
    fill = getColor(colors.value(QStringLiteral("fillColor")).toMap(),
                    place / QStringLiteral("fillColor"));
    QLOG_DEBUG() << "fillColor" << fill;
    given = true;
  }
  // The area fills are -1 (none), the shades and tints 0 to 40 and the
  // patterns 41 to 62; the hub keeps the fill as it is for any other.
  int value = 0;
  // A shade takes precedence: when one is given, the pattern is not read, even if the shade is
  // refused.
  if (isGiven(colors, QStringLiteral("fillShade"))) {
    const QVariant shade = colors.value(QStringLiteral("fillShade"));
    const bool ok = intOf(shade, &value);
    QLOG_DEBUG() << "fillShade" << value;
    // -1 is a valid fill here, so a refused one needs another value: 63 becomes -2, while -1
    // passes through.
    area = ok && value >= -1 && value <= LAST_AREA_FILL ? value : -2;
    if (area == -2)
      reportRefused(place / QStringLiteral("fillShade"),
                    QStringLiteral("%1 is no area fill from -1 to %2")
                        .arg(shownValue(shade))
                        .arg(LAST_AREA_FILL));
    given = true;
  } else if (isGiven(colors, QStringLiteral("fillPattern"))) {
    // Patterns 0 to 21 are the area fills 41 to 62.
    const QVariant pattern = colors.value(QStringLiteral("fillPattern"));
    const bool ok = intOf(pattern, &value);
    QLOG_DEBUG() << "fillPattern" << value;
    // Pattern 5 becomes area fill 46 and pattern 21 becomes 62; 22 is refused as -2.
    area = ok && value >= 0 && value <= LAST_PATTERN ? value + FIRST_PATTERN_FILL : -2;
    if (area == -2)
      reportRefused(place / QStringLiteral("fillPattern"),
                    QStringLiteral("%1 is no pattern from 0 to %2")
                        .arg(shownValue(pattern))
                        .arg(LAST_PATTERN));
    given = true;
  }
  // A map naming none of these keys sends no signal.
  if (given)
    emit colorsChanged(pen, fill, area);
}

void TrazelScript::setPen(const QVariantMap &pen) {
  applyPen(pen, ValuePlace{"setPen", {}});
}

// Each key is handled on its own and sends its own signal: a refused width does not keep the line
// style from being applied, and a key that is not given leaves its attribute alone. The place
// grows with each nested key, so that a report names the full path to the value.
void TrazelScript::applyPen(const QVariantMap &pen, const ValuePlace &place) {
  QLOG_DEBUG() << "setPen";
  int value = 0;
  if (isGiven(pen, QStringLiteral("width"))) {
    const QVariant given = pen.value(QStringLiteral("width"));
    if (intOf(given, &value)) {
      QLOG_DEBUG() << "width" << value;
      emit lineWidthChanged(
          heldWithin(value, 0, MAX_LINE_WIDTH, place / QStringLiteral("width"), given));
    } else {
      reportRefused(place / QStringLiteral("width"), QStringLiteral("not a finite number"));
    }
  }
  if (isGiven(pen, QStringLiteral("lineStyle"))) {
    const QString name = pen.value(QStringLiteral("lineStyle")).toString();
    QLOG_DEBUG() << "lineStyle" << name;
    emit lineStyleChanged(
        namedCode(lineStyleMap, name, place / QStringLiteral("lineStyle"), "line style"));
  }
  if (isGiven(pen, QStringLiteral("dashValue"))) {
    const QVariant given = pen.value(QStringLiteral("dashValue"));
    double dash = 0.0;
    if (realOf(given, &dash)) {
      QLOG_DEBUG() << "dashValue" << dash;
      emit styleValChanged(
          heldWithin(dash, 0.0, MAX_STYLE_VALUE, place / QStringLiteral("dashValue"), given));
    } else {
      reportRefused(place / QStringLiteral("dashValue"), QStringLiteral("not a finite number"));
    }
  }
  if (isGiven(pen, QStringLiteral("capStyle"))) {
    const QString name = pen.value(QStringLiteral("capStyle")).toString();
    QLOG_DEBUG() << "capStyle" << name;
    emit capStyleChanged(
        namedCode(capStyleMap, name, place / QStringLiteral("capStyle"), "cap style"));
  }
  if (isGiven(pen, QStringLiteral("joinStyle"))) {
    const QString name = pen.value(QStringLiteral("joinStyle")).toString();
    QLOG_DEBUG() << "joinStyle" << name;
    emit joinStyleChanged(
        namedCode(joinStyleMap, name, place / QStringLiteral("joinStyle"), "join style"));
  }
  // Colours nested in a pen take the same way as those of setColors, with the longer path in their
  // reports.
  if (isGiven(pen, QStringLiteral("colors")))
    applyColors(pen.value(QStringLiteral("colors")).toMap(), place / QStringLiteral("colors"));
}

// Goes through the same signals as setPen, so an object's pen changes the current attributes;
// nothing here puts the former ones back. The operation given is the one named in reports.
void TrazelScript::createPen(const QVariantMap &obj, const char *operation) {
  if (isGiven(obj, QStringLiteral("pen")))
    applyPen(obj.value(QStringLiteral("pen")).toMap(),
             ValuePlace{operation, {QStringLiteral("pen")}});
}

// Without a "depth" key, or with one that is not a finite number, no signal is sent and the
// current depth stays.
void TrazelScript::setDepth(const QVariantMap &obj, const char *operation) {
  if (!isGiven(obj, QStringLiteral("depth")))
    return;
  const QVariant given = obj.value(QStringLiteral("depth"));
  const ValuePlace place{operation, {QStringLiteral("depth")}};
  int depth = 0;
  if (!intOf(given, &depth)) {
    reportRefused(place, QStringLiteral("not a finite number"));
    return;
  }
  QLOG_DEBUG() << "depth" << depth;
  emit depthChanged(heldWithin(depth, 0, MAX_DEPTH, place, given));
}

// Builds an arrowhead from the script's map, with the current arrow settings standing in for keys
// that are not given. A type or size that is not a finite number gives null, already logged; a
// number merely out of range is reported and the arrowhead is still built. The caller owns the
// result.
std::unique_ptr<FigArrow> TrazelScript::createArrow(const QVariantMap &arrow, const char *operation,
                                                    const QString &key) {
  QLOG_DEBUG() << "createArrow";
  int number = cur_arrowtype;
  if (isGiven(arrow, QStringLiteral("type")) &&
      !intOf(arrow.value(QStringLiteral("type")), &number)) {
    QLOG_ERROR() << operation << "refused: not a finite number in" << key;
    return nullptr;
  }
  // Numbers run through the types in pairs of styles: 1 is type 1 style 0, 2 is type 1 style 1, 27
  // is type 14 style 0 and 28 is type 14 style 1. Number 0 is the stick arrow and is treated
  // apart, as the formula would give it style 1. A number out of range keeps type 0, style 0.
  int type = 0, style = 0;
  if (number >= 0 && number <= LAST_ARROW_NUMBER) {
    type = (number + 1) / 2;
    style = number == 0 ? 0 : (number + 1) % 2;
  }
  if (isGiven(arrow, QStringLiteral("type"))) {
    QLOG_DEBUG() << "type" << type << "style" << style;
  }
  // The current sizes have their fractions cut off before they serve as defaults; width and height
  // are in FIG units already and are not scaled again.
  int thickness = truncatedInt(cur_arrowthick);
  double width = std::trunc(double(cur_arrowwidth));
  double height = std::trunc(double(cur_arrowheight));
  double value = 0.0;
  for (const char *name : {"thickness", "width", "height"}) {
    const QString k = QLatin1String(name);
    if (!isGiven(arrow, k))
      continue;
    if (!realOf(arrow.value(k), &value)) {
      QLOG_ERROR() << operation << "refused: not a finite number in" << key << k;
      return nullptr;
    }
    // Beyond the bound every size is out of range anyway and new_arrow puts
    // the current one in its place.
    value = std::clamp(value, -ARROW_SIZE_BOUND, ARROW_SIZE_BOUND);
    if (k == QLatin1String("thickness")) {
      // Read again from the script's value as an int, not from the bounded one: a thickness is not
      // in 1/80 inch and is not multiplied by 15.
      intOf(arrow.value(k), &thickness);
      QLOG_DEBUG() << "thickness" << thickness;
    } else if (k == QLatin1String("width")) {
      // The fraction is cut off after scaling, so parts of a unit count: 2.5 gives 37.5 and then
      // 37.
      width = std::trunc(value * FIG_PER_LINE_UNIT);
      QLOG_DEBUG() << "width" << width;
    } else {
      // Unlike the width, the height is made whole before scaling, so that within the bound it
      // comes out as a multiple of 15.
      int whole = 0;
      intOf(arrow.value(k), &whole);
      height = std::clamp(double(whole), -ARROW_SIZE_BOUND, ARROW_SIZE_BOUND) * FIG_PER_LINE_UNIT;
      QLOG_DEBUG() << "height" << height;
    }
  }
  // Gets the very values passed to new_arrow below, so that the report and the arrowhead rest on
  // the same numbers.
  reportArrowChanges(arrow, ValuePlace{operation, {key}}, number, thickness, width, height,
                     figContext->pixPerInchX);
  return std::unique_ptr<FigArrow>(
      new_arrow(figContext, type, style, float(thickness), float(width), float(height), 0));
}

// ---- Compounds --------------------------------------------------------------

void TrazelScript::beginCompound() {
  // Open compounds form a stack with the innermost last. Until it is finished a compound belongs
  // to this object alone and is not part of the figure.
  auto *compound = new FigCompound;
  compound->id = figContext->getNextId();
  openCompounds.append(compound);
}

void TrazelScript::addToCompound(FigObject *object) {
  // Only the innermost open compound takes the object; with none open the call does nothing.
  if (!openCompounds.isEmpty())
    openCompounds.last()->members->append(object);
}

void TrazelScript::finishCompound() {
  if (openCompounds.isEmpty()) {
    QLOG_WARN() << "trying to finish a compound, while none is open!";
    return;
  }
  // Taken off the stack first, so that addToCompound at the end reaches the enclosing compound and
  // not this one.
  FigCompound *compound = openCompounds.takeLast();
  // The window answers while a script runs: the user may have undone or
  // deleted a member meanwhile, or begun editing inside another compound.
  // Only members still in the list the compound goes into are taken; the
  // others belong to whatever holds them now.
  keepMembersIn(compound, *figContext->getWorkingRoot());
  if (compound->members->isEmpty()) {
    delete compound;
    QLOG_WARN() << "Empty compound, ignored!";
    return;
  }
  // Has to follow the removal above, so that the corners enclose only the members really kept.
  compound->getBounds(figContext, &compound->upperLeft.x, &compound->upperLeft.y,
                      &compound->lowerRight.x, &compound->lowerRight.y, true, true);
  compound->marked = getCurrentDefaultMarker();
  auto *action = new CreateCompoundAction(compound, figContext->getWorkingRoot());
  // The action runs before it is queued for undo. It has to have put the compound into the working
  // root by the time an enclosing compound is finished, since keepMembersIn drops members not
  // found there.
  action->execute(figContext);
  figContext->undoQueue.addAction(action);
  // With another compound still open, the finished one becomes its member, which is how compounds
  // nest.
  addToCompound(compound);
}

// ---- Saving and placeholders ------------------------------------------------

void TrazelScript::save(const QString &name) {
  QLOG_DEBUG() << "saving file" << name;
  EditorWindow *window = editorWindow();
  // Nothing is returned to the script: a refusal or failure shows only in the log.
  if (name.trimmed().isEmpty()) {
    QLOG_ERROR() << "save refused: no file name given";
    return;
  }
  if (!window) {
    QLOG_ERROR() << "save refused: no window holds the document";
    return;
  }
  const QFileInfo target(name);
  // A relative name is resolved against the current directory here, so that the question, the
  // saving and the messages all use the same full path.
  const QString path = target.absoluteFilePath();
  const QString own = window->documentFile(figContext);
  // Canonical paths follow symbolic links, so the document's own file is recognised under another
  // name too. Both files must exist first: the canonical path of a missing file is empty, and two
  // missing files would compare equal.
  const bool ownFile = !own.isEmpty() && QFileInfo(own).exists() && target.exists() &&
                       QFileInfo(own).canonicalFilePath() == target.canonicalFilePath();
  // Writing over the document's own file needs no question, nor does a new name; any other
  // existing file does.
  if (target.exists() && !ownFile) {
    const int answer = hooks::messageBox(
        hooks::MessageKind::Question, QStringLiteral("Overwrite file?"),
        QStringLiteral("The script wants to save the figure as\n%1\nwhich exists already. "
                       "Overwrite it?")
            .arg(path),
        hooks::Yes | hooks::No, hooks::No);
    // Every answer but Yes refuses, and No is the default button.
    if (answer != hooks::Yes) {
      QLOG_ERROR() << "save refused: not allowed to overwrite" << path;
      return;
    }
  }
  if (!window->saveDocumentAs(figContext, path)) {
    QLOG_ERROR() << "save failed: could not write" << path;
    return;
  }
  QLOG_DEBUG() << "file written to" << window->documentFile(figContext);
}

void TrazelScript::drawPoint(int x, int y) {
  QLOG_DEBUG() << QStringLiteral("drawPoint %1 %2").arg(x).arg(y);
}

void TrazelScript::rotate(const QVariantMap &) {}

qint64 TrazelScript::test(qint64 value) {
  // Wraps instead of overflowing at the top of the range.
  return qint64(quint64(value) + 1U);
}

QVariantMap TrazelScript::test2(const QVariantMap &obj) {
  // Works on a copy, so the caller's map stays as it was; a "value" entry already there is
  // replaced.
  QVariantMap result = obj;
  result.insert(QStringLiteral("value"), QStringLiteral("foo"));
  return result;
}

void TrazelScript::test3(const QVariantMap &) {}

void TrazelScript::newFile() {}

void TrazelScript::quit() {}
