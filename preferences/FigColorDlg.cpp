/*
 * Lets the user choose pen colour, fill colour and area fill for the bound document and manage its
 * user colours. A click on a swatch passes through a signal mapper to a slot, which writes the
 * setting into the document, repaints the pictures that depend on it and then updates the current
 * object. User colours have two numbers: the key, used in the document's maps and the boxes' item
 * data, and the colour number FIRST_USER_COLOR + key, used by objects and the pen and fill
 * settings. The shade tables live in the document, so they must be current before the pictures are
 * painted.
 */
#include "preferences/FigColorDlg.h"

#include "ui_FigColorDlgForm.h"

#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/colorMath.h"
#include "model/hooks.h"
#include "modes/u_attrUpdate.h"
#include "modes/userColors.h"
#include "render/colorFunctions.h"
#include "render/globals.h"
#include "render/paintMode.h"
#include "render/patterns.h"

#include <QIcon>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QSignalMapper>

#include <algorithm>
#include <utility>

namespace {

constexpr int COLOR_BUTTONS = STANDARD_COLOR_COUNT;
constexpr int UNFILLED = -1;
constexpr int LAST_SHADE = SHADE_COUNT - 1;
// The pen colour after a user colour was deleted, and the fill colour.
constexpr int DEFAULT_PEN = 0;
constexpr int DEFAULT_FILL = 7;

const QString &dialogTitle() {
  static const QString title = QStringLiteral("Colors");
  return title;
}

// Black and white have grey ramps and no tints; the default colour paints
// as black.
bool hasTints(int colour) {
  return colour != COLOR_DEFAULT && colour != 0 && colour != DEFAULT_FILL;
}

// A text painted in the colour shows a LaTeX preview typeset in the former
// colour until its images are made again.
void dropImagesInColour(FigObject *obj, int colour, int) {
  if (obj && obj->objectType == O_TEXT && static_cast<FigText *>(obj)->color == colour)
    static_cast<FigText *>(obj)->disposeImages();
}

// Looks the buttons up by object name, so stem "shade" and i = 3 give "shade3". The position in
// the list is therefore the number the slots receive. A name absent from the form would put a null
// in the list, which the constructor dereferences.
QList<QPushButton *> buttonsNamed(QWidget *parent, const char *stem, int count) {
  QList<QPushButton *> buttons;
  for (int i = 0; i < count; ++i)
    buttons.append(parent->findChild<QPushButton *>(QStringLiteral("%1%2").arg(stem).arg(i)));
  return buttons;
}

// The pixmap's contents are undefined until it is filled or painted.
QPixmap pixmapFor(const QPushButton *button) {
  return QPixmap(button->iconSize());
}

} // namespace

FigColorDlg::FigColorDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), form(std::make_unique<Ui_FigColorDlgForm>()) {
  form->setupUi(this);
  // Enter in a colour list only takes the entry: an auto-default swatch
  // would be pressed by it too and change the colour.
  for (QPushButton *button : findChildren<QPushButton *>())
    button->setAutoDefault(false);
  penButtons = buttonsNamed(this, "pencol", COLOR_BUTTONS);
  fillButtons = buttonsNamed(this, "fillcol", COLOR_BUTTONS);
  shadeButtons = buttonsNamed(this, "shade", SHADE_COUNT);
  patternButtons = buttonsNamed(this, "pattern", PATTERN_COUNT);

  // Each mapper turns the clicks of a whole group of buttons into one signal carrying the button's
  // number, so one slot serves the group.
  penMapper = new QSignalMapper(this);
  fillMapper = new QSignalMapper(this);
  shadeMapper = new QSignalMapper(this);
  patternMapper = new QSignalMapper(this);

  // The standard colours never change: painted once.
  for (int i = 0; i < COLOR_BUTTONS; ++i) {
    // The table holds SHADE_COUNT entries per colour, one colour after another. With 41 shades and
    // the full shade at 20, colour 7 has its pure colour at 7 * 41 + 20 = 307.
    QPixmap swatch = pixmapFor(penButtons[i]);
    swatch.fill(colorrefToQColor(fill_colors[i * SHADE_COUNT + FULL_SHADE]));
    colorPixmaps.append(swatch);
    const std::pair<QPushButton *, QSignalMapper *> pairs[] = {{penButtons[i], penMapper},
                                                               {fillButtons[i], fillMapper}};
    for (const auto &[button, mapper] : pairs) {
      button->setIcon(QIcon(swatch));
      connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
      mapper->setMapping(button, i);
    }
  }
  connect(penMapper, &QSignalMapper::mappedInt, this, &FigColorDlg::onPencol);
  connect(fillMapper, &QSignalMapper::mappedInt, this, &FigColorDlg::onFillcol);

  // The unfilled button shares the shade mapper with the value -1, so onShade handles it like any
  // shade.
  connect(form->unfilled, &QPushButton::clicked, shadeMapper, qOverload<>(&QSignalMapper::map));
  shadeMapper->setMapping(form->unfilled, UNFILLED);
  for (int s = 0; s < SHADE_COUNT; ++s) {
    // These pixmaps get no picture yet: the shades depend on the fill colour, and showShades
    // paints them once a document is bound.
    shadePixmaps.append(pixmapFor(shadeButtons[s]));
    connect(shadeButtons[s], &QPushButton::clicked, shadeMapper, qOverload<>(&QSignalMapper::map));
    shadeMapper->setMapping(shadeButtons[s], s);
  }
  connect(shadeMapper, &QSignalMapper::mappedInt, this, &FigColorDlg::onShade);

  for (int p = 0; p < PATTERN_COUNT; ++p) {
    patternPixmaps.append(pixmapFor(patternButtons[p]));
    patternButtons[p]->setIcon(QIcon(patternPixmaps[p]));
    connect(patternButtons[p], &QPushButton::clicked, patternMapper,
            qOverload<>(&QSignalMapper::map));
    patternMapper->setMapping(patternButtons[p], p);
  }
  connect(patternMapper, &QSignalMapper::mappedInt, this, &FigColorDlg::onPattern);

  previewPixmap = pixmapFor(form->penSample);
  form->penSample->setIcon(QIcon(previewPixmap));

  connect(form->btAddUserPenColor, &QPushButton::clicked, this, &FigColorDlg::addUserPenColor);
  connect(form->btAddUserFillColor, &QPushButton::clicked, this, &FigColorDlg::addUserFillColor);
  connect(form->btEditUserPenColor, &QPushButton::clicked, this, &FigColorDlg::onEditUserPenColor);
  connect(form->btEditUserFillColor, &QPushButton::clicked, this,
          &FigColorDlg::onEditUserFillColor);
  connect(form->btDeleteUserPenColor, &QPushButton::clicked, this,
          &FigColorDlg::onDeleteUserPenColor);
  connect(form->btDeleteUserFillColor, &QPushButton::clicked, this,
          &FigColorDlg::onDeleteUserFillColor);
  connect(form->btDeleteUnusedUserPenColor, &QPushButton::clicked, this,
          &FigColorDlg::onDeleteUnusedUserColors);
  connect(form->btDeleteUnusedUserFillColor, &QPushButton::clicked, this,
          &FigColorDlg::onDeleteUnusedUserColors);
  connectUserBoxes(true);
}

FigColorDlg::~FigColorDlg() = default;

QColor FigColorDlg::colourOf(int colour, int shade) const {
  // Without a document there are no user shade tables, so null is passed in their place.
  return getQColor(boundContext_ ? &boundContext_->drawing.shades : nullptr, colour, shade,
                   PaintNormal, false);
}

void FigColorDlg::updateAll(CFigContext *ctx) {
  if (ctx == boundContext_)
    return;
  // Set before anything is painted, because the helpers below read the document through
  // boundContext_.
  boundContext_ = ctx;
  if (ctx) {
    showShades(ctx->fillColor);
    showPatterns(ctx->penColor, ctx->fillColor);
    showPenPreview();
    fillUserColorBoxes();
    return;
  }
  // The pictures keep their last look; the boxes list no foreign colours.
  connectUserBoxes(false);
  form->userPenColor->clear();
  form->userFillColor->clear();
  connectUserBoxes(true);
}

// Unlike updateAll, this repaints even for the document already bound, and it leaves the
// user-colour boxes and their chosen entries alone.
void FigColorDlg::onColors() {
  if (!boundContext_)
    return;
  showShades(boundContext_->fillColor);
  showPatterns(boundContext_->penColor, boundContext_->fillColor);
  showPenPreview();
}

void FigColorDlg::makeShades(int fillColour) {
  const unsigned int *table = nullptr;
  if (fillColour < STANDARD_COLOR_COUNT) {
    // Negative colours, such as a default colour below zero, take the row of colour 0.
    table = &fill_colors[std::max(fillColour, 0) * SHADE_COUNT];
  } else if (boundContext_) {
    // The map is indexed by key, so the colour number is converted back. A key with no table gives
    // null, and the pixmaps then keep their previous shades.
    table = boundContext_->drawing.shades.value(fillColour - FIRST_USER_COLOR, nullptr);
  }
  if (!table)
    return;
  for (int k = 0; k < SHADE_COUNT; ++k)
    shadePixmaps[k].fill(colorrefToQColor(table[k]));
}

void FigColorDlg::showShades(int fillColour) {
  makeShades(fillColour);
  const bool tints = hasTints(fillColour);
  // Buttons above the full shade get an empty icon when the colour has no tints. With fill colour
  // 7 and the full shade at 20, buttons 0 to 20 show greys and 21 to 40 are blank.
  for (int k = 0; k < SHADE_COUNT; ++k)
    shadeButtons[k]->setIcon(k <= FULL_SHADE || tints ? QIcon(shadePixmaps[k]) : QIcon());
}

void FigColorDlg::showPatterns(int penColour, int fillColour) {
  const QColor pen = colourOf(penColour, FULL_SHADE);
  const QColor fill = colourOf(fillColour, FULL_SHADE);
  for (int p = 0; p < PATTERN_COUNT; ++p) {
    QPixmap &pixmap = patternPixmaps[p];
    {
      // The inner block ends the painter before the pixmap is copied into the icon below; a pixmap
      // should not be copied while it is being painted on.
      QPainter painter(&pixmap);
      painter.fillRect(pixmap.rect(), fill);
      // A copy, so that setting the pen colour does not alter the shared brush.
      QBrush brush = patternBrushes[p];
      brush.setColor(pen);
      // The gaps of the pattern stay transparent, which lets the fill colour painted first show
      // through.
      painter.setBackgroundMode(Qt::TransparentMode);
      painter.fillRect(pixmap.rect(), brush);
    }
    patternButtons[p]->setIcon(QIcon(pixmap));
  }
}

void FigColorDlg::showPenPreview() {
  if (!boundContext_)
    return;
  const int areaFill = boundContext_->areaFill;
  const QColor pen = colourOf(boundContext_->penColor, FULL_SHADE);
  {
    QPainter painter(&previewPixmap);
    // Sorts the area fill into its two ranges. With patterns starting at 41, area fill 43 gives
    // pattern 2, while shade 20 gives -21 and unfilled gives -42, both negative and so drawn as a
    // plain square.
    const int pattern = areaFill - FIRST_PATTERN_FILL;
    if (pattern < 0) {
      previewPixmap.fill(Qt::white);
      painter.setPen(QPen(pen, 1));
      // An unfilled object sets no brush, so the painter's default of no brush draws the outline
      // alone.
      if (areaFill >= 0)
        painter.setBrush(colourOf(boundContext_->fillColor, std::min(areaFill, LAST_SHADE)));
      const QPolygon square({QPoint(4, 4), QPoint(29, 4), QPoint(29, 30), QPoint(4, 30)});
      painter.drawPolygon(square, Qt::OddEvenFill);
    } else {
      painter.fillRect(previewPixmap.rect(), colourOf(boundContext_->fillColor, FULL_SHADE));
      // An area fill beyond the last pattern shows just the fill colour; the test keeps the index
      // inside patternBrushes.
      if (pattern < PATTERN_COUNT) {
        QBrush brush = patternBrushes[pattern];
        brush.setColor(pen);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.fillRect(previewPixmap.rect(), brush);
      }
    }
  }
  // An icon holds its own copy of the picture, so it has to be replaced after each repaint.
  form->penSample->setIcon(QIcon(previewPixmap));
  emit colorChanged(previewPixmap);
}

// Callers write the new setting into the document first, because the update applies the document's
// current settings to the object. With no current object only the document's settings change.
void FigColorDlg::updateCurrentObject() {
  CFigContext *ctx = boundContext_;
  if (!ctx || !ctx->curObject)
    return;
  // Only the colours: the other current settings need not be the object's
  // (a compound or a picture loads none of them), and a colour choice must
  // not change its depth, widths or arrowheads.
  hooks::Painting painting(ctx);
  update_object_to_current_attrs(ctx, ctx->curObject,
                                 attributesOf({ATTR_PEN_COLOR, ATTR_FILL_COLOR, ATTR_AREA_FILL}));
}

void FigColorDlg::onPencol(int i) {
  if (!boundContext_)
    return;
  boundContext_->penColor = i;
  // The patterns are drawn in the pen colour and need repainting, while the shades depend on the
  // fill colour alone.
  showPatterns(boundContext_->penColor, boundContext_->fillColor);
  showPenPreview();
  updateCurrentObject();
}

void FigColorDlg::onFillcol(int i) {
  if (!boundContext_)
    return;
  boundContext_->fillColor = i;
  showShades(boundContext_->fillColor);
  showPatterns(boundContext_->penColor, boundContext_->fillColor);
  showPenPreview();
  updateCurrentObject();
}

void FigColorDlg::onShade(int i) {
  if (!boundContext_)
    return;
  boundContext_->areaFill = i;
  // Neither the shade nor the pattern buttons depend on the area fill, so only the preview is
  // redrawn.
  showPenPreview();
  updateCurrentObject();
}

void FigColorDlg::onPattern(int i) {
  if (!boundContext_)
    return;
  // Patterns follow the shades in the same number range: with the first at 41, button 2 stores 43,
  // which showPenPreview turns back into pattern 2.
  boundContext_->areaFill = FIRST_PATTERN_FILL + i;
  showPenPreview();
  updateCurrentObject();
}

// ---- User colours

void FigColorDlg::connectUserBoxes(bool connected) {
  if (connected) {
    // The unique connection makes a repeated call with true harmless: a second connection would
    // run the slot twice for one choice and apply the colour twice.
    connect(form->userPenColor, &QComboBox::activated, this, &FigColorDlg::onUserPenColor,
            Qt::UniqueConnection);
    connect(form->userFillColor, &QComboBox::activated, this, &FigColorDlg::onUserFillColor,
            Qt::UniqueConnection);
  } else {
    disconnect(form->userPenColor, &QComboBox::activated, this, &FigColorDlg::onUserPenColor);
    disconnect(form->userFillColor, &QComboBox::activated, this, &FigColorDlg::onUserFillColor);
  }
}

int FigColorDlg::currentKey(const QComboBox *box) const {
  const int index = box->currentIndex();
  // The row is not the key once colours have been deleted: with keys 0 and 2 left, row 1 holds key
  // 2. The item data gives the right one.
  return index < 0 ? -1 : box->itemData(index).toInt();
}

QPixmap FigColorDlg::userSwatch(const QColor &colour) const {
  QPixmap swatch(form->userPenColor->iconSize());
  swatch.fill(colour);
  return swatch;
}

void FigColorDlg::fillUserColorBoxes() {
  if (!boundContext_)
    return;
  // Disconnected while the entries are replaced, so that a half-filled box cannot reach the slots.
  connectUserBoxes(false);
  form->userPenColor->clear();
  form->userFillColor->clear();
  const QMap<int, QColor> &colours = boundContext_->drawing.userColors;
  for (auto it = colours.constBegin(); it != colours.constEnd(); ++it) {
    const QIcon icon(userSwatch(it.value()));
    form->userPenColor->addItem(icon, QString(), it.key());
    form->userFillColor->addItem(icon, QString(), it.key());
  }
  connectUserBoxes(true);
}

void FigColorDlg::onUserPenColor(int index) {
  if (!boundContext_ || index < 0)
    return;
  // The box stores the key, while the pen setting needs the colour number, hence the offset.
  boundContext_->penColor = FIRST_USER_COLOR + form->userPenColor->itemData(index).toInt();
  showPatterns(boundContext_->penColor, boundContext_->fillColor);
  showPenPreview();
  updateCurrentObject();
}

void FigColorDlg::onUserFillColor(int index) {
  if (!boundContext_ || index < 0)
    return;
  // Choosing a user fill colour means filling with it.
  if (boundContext_->areaFill == UNFILLED)
    boundContext_->areaFill = FULL_SHADE;
  boundContext_->fillColor = FIRST_USER_COLOR + form->userFillColor->itemData(index).toInt();
  showShades(boundContext_->fillColor);
  showPatterns(boundContext_->penColor, boundContext_->fillColor);
  showPenPreview();
  updateCurrentObject();
}

int FigColorDlg::addUserColor() {
  CFigContext *ctx = boundContext_;
  if (!ctx)
    return -1;
  // Asked before the chooser opens: a colour picked for nothing is lost work.
  if (ctx->freeUserColorKey() < 0) {
    hooks::messageBox(hooks::MessageKind::Warning, dialogTitle(),
                      QStringLiteral("All %1 user colors are in use: delete one to add another.")
                          .arg(USER_COLOR_KEY_COUNT),
                      hooks::Ok, hooks::Ok);
    return -1;
  }
  QColor initial;
  const int pen = ctx->penColor;
  // The chooser starts from the pen's full shade for a standard colour, or from the stored user
  // colour. A user colour missing from the map gives an invalid QColor.
  if (pen < STANDARD_COLOR_COUNT)
    initial = colorrefToQColor(fill_colors[std::max(pen, 0) * SHADE_COUNT + FULL_SHADE]);
  else
    initial = ctx->drawing.userColors.value(pen - FIRST_USER_COLOR, QColor());
  const QColor chosen = askColour(initial);
  // An invalid colour means that nothing was chosen. The document has not been touched up to here,
  // so returning leaves it as it was.
  if (!chosen.isValid())
    return -1;
  const int penIndex = form->userPenColor->currentIndex();
  const int fillIndex = form->userFillColor->currentIndex();
  const int key = ctx->addUserColor(chosen);
  if (key < 0)
    return -1;
  const QIcon icon(userSwatch(chosen));
  const std::pair<QComboBox *, int> boxes[] = {{form->userPenColor, penIndex},
                                               {form->userFillColor, fillIndex}};
  for (const auto &[box, index] : boxes) {
    box->insertItem(key, icon, QString(), key);
    if (index >= 0)
      box->setCurrentIndex(index);
  }
  return key;
}

void FigColorDlg::addUserPenColor(bool) {
  connectUserBoxes(false);
  const int key = addUserColor();
  // Only the box moves to the new entry; penColor is not assigned here. After a cancelled choice
  // the key is -1 and the box keeps its entry.
  if (key >= 0)
    form->userPenColor->setCurrentIndex(key);
  connectUserBoxes(true);
}

void FigColorDlg::addUserFillColor(bool) {
  connectUserBoxes(false);
  const int key = addUserColor();
  if (key >= 0)
    form->userFillColor->setCurrentIndex(key);
  connectUserBoxes(true);
}

void FigColorDlg::editUserColor(int key) {
  CFigContext *ctx = boundContext_;
  if (!ctx || key < 0 || !ctx->drawing.userColors.contains(key))
    return;
  // Rebuilding the boxes clears their choice, so the rows are remembered. They stay valid because
  // an edit replaces a colour under an existing key and so neither adds nor removes a row.
  const int penIndex = form->userPenColor->currentIndex();
  const int fillIndex = form->userFillColor->currentIndex();
  const QColor chosen = askColour(ctx->drawing.userColors.value(key));
  if (!chosen.isValid())
    return;
  ctx->drawing.userColors.insert(key, chosen);
  fillUserColorBoxes();
  // Needed again because fillUserColorBoxes reconnects the boxes when it ends.
  connectUserBoxes(false);
  if (penIndex >= 0)
    form->userPenColor->setCurrentIndex(penIndex);
  if (fillIndex >= 0)
    form->userFillColor->setCurrentIndex(fillIndex);
  connectUserBoxes(true);

  _RGB rgb;
  rgb.r = static_cast<unsigned short>(chosen.red());
  rgb.g = static_cast<unsigned short>(chosen.green());
  rgb.b = static_cast<unsigned short>(chosen.blue());
  // An existing table is overwritten in place, so pointers to it stay valid and nothing has to be
  // freed. Only a key without a table gets a new one.
  if (unsigned int *table = ctx->drawing.shades.value(key, nullptr))
    create_shades(table, rgb);
  else
    ctx->drawing.shades.insert(key, create_shades(chosen.red(), chosen.green(), chosen.blue()));

  // Follows the table update, since all three pictures read the document's shades and would
  // otherwise show the old colour.
  showShades(ctx->fillColor);
  showPatterns(ctx->penColor, ctx->fillColor);
  showPenPreview();
  updateCurrentObject();
  applyFunction(&ctx->drawing.objects, dropImagesInColour, FIRST_USER_COLOR + key, 0);
  // Saved objects now carry another colour: no undo step, but the change
  // must not be lost by closing without a question.
  ctx->setModifiedflag();
  hooks::redisplayCanvas(ctx);
}

void FigColorDlg::onEditUserPenColor(bool) {
  editUserColor(currentKey(form->userPenColor));
}

void FigColorDlg::onEditUserFillColor(bool) {
  editUserColor(currentKey(form->userFillColor));
}

// The caller must have checked that a document is bound. Both settings are reset because
// userColorNeeded does not look at the current pen and fill, so either may still name a deleted
// colour. The area fill is left as it is.
void FigColorDlg::resetColoursAfterDeletion() {
  boundContext_->penColor = DEFAULT_PEN;
  boundContext_->fillColor = DEFAULT_FILL;
  showShades(DEFAULT_FILL);
  showPatterns(DEFAULT_PEN, DEFAULT_FILL);
  showPenPreview();
  fillUserColorBoxes();
}

void FigColorDlg::onDeleteUserColor(int key) {
  CFigContext *ctx = boundContext_;
  if (!ctx || key < 0)
    return;
  // Checked before anything is removed, and it covers the undo and redo steps and the clipboard as
  // well as the drawing.
  if (userColorNeeded(ctx, FIRST_USER_COLOR + key)) {
    hooks::messageBox(hooks::MessageKind::Warning, dialogTitle(),
                      QStringLiteral("That color is in use by an object in the figure"), hooks::Ok,
                      hooks::Ok);
    return;
  }
  ctx->drawing.userColors.remove(key);
  // The map holds plain pointers, so the table is taken out and freed together. A key without a
  // table yields null, for which delete[] does nothing.
  delete[] ctx->drawing.shades.take(key);
  resetColoursAfterDeletion();
}

void FigColorDlg::onDeleteUserPenColor(bool) {
  onDeleteUserColor(currentKey(form->userPenColor));
}

void FigColorDlg::onDeleteUserFillColor(bool) {
  onDeleteUserColor(currentKey(form->userFillColor));
}

void FigColorDlg::onDeleteUnusedUserColors(bool) {
  CFigContext *ctx = boundContext_;
  if (!ctx)
    return;
  // A separate list of the keys, because the loop removes entries from the map.
  const QList<int> keys = ctx->drawing.userColors.keys();
  for (int key : keys) {
    // Colours still needed are passed over without a message, unlike in onDeleteUserColor.
    if (userColorNeeded(ctx, FIRST_USER_COLOR + key))
      continue;
    ctx->drawing.userColors.remove(key);
    delete[] ctx->drawing.shades.take(key);
  }
  resetColoursAfterDeletion();
}
