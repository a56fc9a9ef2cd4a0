// The scripting object's state and attributes: coordinates, colours, pen,
// depth, arrowheads, compounds and saving.
#include "scripting/TrazelScript.h"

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

#include <algorithm>

namespace {
constexpr int MAX_DEPTH = 999;
// The arrowheads the pages offer: the stick arrow and types 1 to 14 in two
// styles.
constexpr int LAST_ARROW_NUMBER = 28;
// Sizes in 1/80 inch become FIG units.
constexpr double FIG_PER_LINE_UNIT = 15.0;
constexpr double ARROW_SIZE_BOUND = 2e9 / FIG_PER_LINE_UNIT;

// Connects a signal of the scripting object to a slot of the same argument
// types on target, by name.
void link(QObject *source, const char *signal, QObject *target, const char *slot) {
  if (target)
    QObject::connect(source, signal, target, slot);
}
} // namespace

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
    compound->members->clear();
    delete compound;
  }
}

int TrazelScript::translateX(int x) const {
  return x + centerX;
}

int TrazelScript::translateY(int y) const {
  return y + centerY;
}

ScriptFrame TrazelScript::frame() const {
  return ScriptFrame{unit, direction, centerX, centerY};
}

PointRead TrazelScript::getPoint(const QVariant &value, const char *operation, const QString &key,
                                 QPoint *out) const {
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
  unit = unitMap.value(name, SCRIPT_UNIT_FIG);
}

void TrazelScript::setDirection(const QString &name) {
  direction = coordDirectionMap.value(name, DIRECTION_GRAPHICS);
}

void TrazelScript::setCenter(int x, int y) {
  double cx = 0.0, cy = 0.0;
  if (!scaledToFig(x, unit, &cx) || !scaledToFig(y, unit, &cy)) {
    QLOG_ERROR() << "setCenter refused: the centre lies beyond the figure's coordinates";
    return;
  }
  centerX = int(cx);
  centerY = int(cy);
}

// ---- Colours and pen --------------------------------------------------------

int TrazelScript::getColor(const QVariantMap &colour) {
  if (isGiven(colour, QStringLiteral("index"))) {
    int index = -1;
    return intOf(colour.value(QStringLiteral("index")), &index) ? index : -1;
  }
  if (!isGiven(colour, QStringLiteral("rgb")))
    return -1;
  const QVariantMap rgb = colour.value(QStringLiteral("rgb")).toMap();
  int c[3] = {0, 0, 0};
  const QString names[3] = {QStringLiteral("r"), QStringLiteral("g"), QStringLiteral("b")};
  for (int i = 0; i < 3; ++i)
    if (!intOf(rgb.value(names[i]), &c[i]) || c[i] < 0 || c[i] > 255)
      return -1;
  const QColor wanted(c[0], c[1], c[2]);
  // An equal colour serves again: a script that names one colour in every
  // call would otherwise fill the figure's table.
  const int equal = figContext->userColorKeyOf(wanted);
  if (equal >= 0)
    return FIRST_USER_COLOR + equal;
  const int key = figContext->addUserColor(wanted);
  if (key < 0) {
    QLOG_ERROR() << "rgb refused: a figure holds at most" << USER_COLOR_KEY_COUNT << "user colours";
    return -1;
  }
  userColorsAdded = true;
  return FIRST_USER_COLOR + key;
}

void TrazelScript::setColors(const QVariantMap &colors) {
  QLOG_DEBUG() << "setColors";
  int pen = figContext->penColor;
  int fill = figContext->fillColor;
  int area = figContext->areaFill;
  bool given = false;
  if (isGiven(colors, QStringLiteral("penColor"))) {
    pen = getColor(colors.value(QStringLiteral("penColor")).toMap());
    QLOG_DEBUG() << "penColor" << pen;
    given = true;
  }
  if (isGiven(colors, QStringLiteral("fillColor"))) {
    fill = getColor(colors.value(QStringLiteral("fillColor")).toMap());
    QLOG_DEBUG() << "fillColor" << fill;
    given = true;
  }
  int value = 0;
  if (isGiven(colors, QStringLiteral("fillShade"))) {
    area = intOf(colors.value(QStringLiteral("fillShade")), &value) ? value : -2;
    QLOG_DEBUG() << "fillShade" << value;
    given = true;
  } else if (isGiven(colors, QStringLiteral("fillPattern"))) {
    // Patterns 0 to 21 are the area fills 41 to 62; anything else is refused
    // by the hub, whatever the sum.
    const bool ok = intOf(colors.value(QStringLiteral("fillPattern")), &value);
    QLOG_DEBUG() << "fillPattern" << value;
    area = ok && value >= 0 && value <= 21 ? value + 41 : -2;
    given = true;
  }
  if (given)
    emit colorsChanged(pen, fill, area);
}

void TrazelScript::setPen(const QVariantMap &pen) {
  QLOG_DEBUG() << "setPen";
  int value = 0;
  if (isGiven(pen, QStringLiteral("width"))) {
    if (intOf(pen.value(QStringLiteral("width")), &value)) {
      QLOG_DEBUG() << "width" << value;
      emit lineWidthChanged(value);
    } else {
      QLOG_ERROR() << "setPen: not a finite number in" << QStringLiteral("width");
    }
  }
  if (isGiven(pen, QStringLiteral("lineStyle"))) {
    const QString name = pen.value(QStringLiteral("lineStyle")).toString();
    QLOG_DEBUG() << "lineStyle" << name;
    emit lineStyleChanged(lineStyleMap.value(name, 0));
  }
  if (isGiven(pen, QStringLiteral("dashValue"))) {
    double dash = 0.0;
    if (realOf(pen.value(QStringLiteral("dashValue")), &dash)) {
      QLOG_DEBUG() << "dashValue" << dash;
      emit styleValChanged(dash);
    } else {
      QLOG_ERROR() << "setPen: not a finite number in" << QStringLiteral("dashValue");
    }
  }
  if (isGiven(pen, QStringLiteral("capStyle"))) {
    const QString name = pen.value(QStringLiteral("capStyle")).toString();
    QLOG_DEBUG() << "capStyle" << name;
    emit capStyleChanged(capStyleMap.value(name, 0));
  }
  if (isGiven(pen, QStringLiteral("joinStyle"))) {
    const QString name = pen.value(QStringLiteral("joinStyle")).toString();
    QLOG_DEBUG() << "joinStyle" << name;
    emit joinStyleChanged(joinStyleMap.value(name, 0));
  }
  if (isGiven(pen, QStringLiteral("colors")))
    setColors(pen.value(QStringLiteral("colors")).toMap());
}

void TrazelScript::createPen(const QVariantMap &obj) {
  if (isGiven(obj, QStringLiteral("pen")))
    setPen(obj.value(QStringLiteral("pen")).toMap());
}

void TrazelScript::setDepth(const QVariantMap &obj) {
  if (!isGiven(obj, QStringLiteral("depth")))
    return;
  int depth = 0;
  if (!intOf(obj.value(QStringLiteral("depth")), &depth)) {
    QLOG_ERROR() << "depth refused: not a finite number";
    return;
  }
  QLOG_DEBUG() << "depth" << depth;
  emit depthChanged(std::clamp(depth, 0, MAX_DEPTH));
}

std::unique_ptr<FigArrow> TrazelScript::createArrow(const QVariantMap &arrow, const char *operation,
                                                    const QString &key) {
  QLOG_DEBUG() << "createArrow";
  int number = cur_arrowtype;
  if (isGiven(arrow, QStringLiteral("type")) &&
      !intOf(arrow.value(QStringLiteral("type")), &number)) {
    QLOG_ERROR() << operation << "refused: not a finite number in" << key;
    return nullptr;
  }
  int type = 0, style = 0;
  if (number >= 0 && number <= LAST_ARROW_NUMBER) {
    type = (number + 1) / 2;
    style = number == 0 ? 0 : (number + 1) % 2;
  }
  if (isGiven(arrow, QStringLiteral("type"))) {
    QLOG_DEBUG() << "type" << type << "style" << style;
  }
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
      intOf(arrow.value(k), &thickness);
      QLOG_DEBUG() << "thickness" << thickness;
    } else if (k == QLatin1String("width")) {
      width = std::trunc(value * FIG_PER_LINE_UNIT);
      QLOG_DEBUG() << "width" << width;
    } else {
      int whole = 0;
      intOf(arrow.value(k), &whole);
      height = std::clamp(double(whole), -ARROW_SIZE_BOUND, ARROW_SIZE_BOUND) * FIG_PER_LINE_UNIT;
      QLOG_DEBUG() << "height" << height;
    }
  }
  return std::unique_ptr<FigArrow>(
      new_arrow(figContext, type, style, float(thickness), float(width), float(height), 0));
}

// ---- Compounds --------------------------------------------------------------

void TrazelScript::beginCompound() {
  auto *compound = new FigCompound;
  compound->id = figContext->getNextId();
  openCompounds.append(compound);
}

void TrazelScript::addToCompound(FigObject *object) {
  if (!openCompounds.isEmpty())
    openCompounds.last()->members->append(object);
}

void TrazelScript::finishCompound() {
  if (openCompounds.isEmpty()) {
    QLOG_WARN() << "trying to finish a compound, while none is open!";
    return;
  }
  FigCompound *compound = openCompounds.takeLast();
  if (compound->members->isEmpty()) {
    delete compound;
    QLOG_WARN() << "Empty compound, ignored!";
    return;
  }
  compound->getBounds(figContext, &compound->upperLeft.x, &compound->upperLeft.y,
                      &compound->lowerRight.x, &compound->lowerRight.y, true, true);
  compound->marked = getCurrentDefaultMarker();
  auto *action = new CreateCompoundAction(compound, figContext->getWorkingRoot());
  action->execute(figContext);
  figContext->undoQueue.addAction(action);
  addToCompound(compound);
}

// ---- Saving and placeholders ------------------------------------------------

void TrazelScript::save(const QString &name) {
  QLOG_DEBUG() << "saving file" << name;
  EditorWindow *window = editorWindow();
  if (name.trimmed().isEmpty()) {
    QLOG_ERROR() << "save refused: no file name given";
    return;
  }
  if (!window) {
    QLOG_ERROR() << "save refused: no window holds the document";
    return;
  }
  const QFileInfo target(name);
  const QString path = target.absoluteFilePath();
  const QString own = window->documentFile(figContext);
  const bool ownFile = !own.isEmpty() && QFileInfo(own).exists() && target.exists() &&
                       QFileInfo(own).canonicalFilePath() == target.canonicalFilePath();
  if (target.exists() && !ownFile) {
    const int answer = hooks::messageBox(
        hooks::MessageKind::Question, QStringLiteral("Overwrite file?"),
        QStringLiteral("The script wants to save the figure as\n%1\nwhich exists already. "
                       "Overwrite it?")
            .arg(path),
        hooks::Yes | hooks::No, hooks::No);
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
  QVariantMap result = obj;
  result.insert(QStringLiteral("value"), QStringLiteral("foo"));
  return result;
}

void TrazelScript::test3(const QVariantMap &) {}

void TrazelScript::newFile() {}

void TrazelScript::quit() {}
