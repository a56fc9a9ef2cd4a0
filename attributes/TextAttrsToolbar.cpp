#include "attributes/TextAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/FontsDlg.h"
#include "attributes/TextCoordsDlg.h"
#include "attributes/pageBinding.h"
#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "modes/d_text.h"

#include <QIntValidator>
#include <QLineEdit>

namespace {

constexpr int LATEX_ICON_HEIGHT = 12;

const char *const FONT_SIZES[] = {"6",  "7",  "8",  "9",  "10", "11", "12", "14", "16",
                                  "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// Whole sizes from 1 to 9999. Text that is no size when editing finishes
// (an emptied field, "0") gives way to the size in force.
class FontSizeValidator : public QIntValidator {
public:
  using QIntValidator::QIntValidator;
  void fixup(QString &input) const override { input = QString::number(cur_fontsize); }
};

} // namespace

TextAttrsToolbar::TextAttrsToolbar(AttrsToolbarHandler *hub, FontsDlg *fonts, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags), fonts_(fonts) {
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, ui.selectPenColor, nullptr);
  ui.fontSize->setValidator(new FontSizeValidator(1, 9999, ui.fontSize));
  // A size is typed whole: completing "2" to "20" would change the text to
  // a size nobody asked for.
  ui.fontSize->setCompleter(nullptr);
  if (fonts_) {
    connect(fonts_, &FontsDlg::psFontChanged, this, &TextAttrsToolbar::onPsFontChanged);
    connect(fonts_, &FontsDlg::latexFontChanged, this, &TextAttrsToolbar::onLatexFontChanged);
  }
  pagebinding::whiteBackground(ui.openFontSel);
  if (cur_textflags & TEXT_PS_FONT)
    onPsFontChanged(cur_ps_font);
  else
    onLatexFontChanged(cur_latex_font);

  connect(ui.editText, &QPushButton::clicked, this, &TextAttrsToolbar::onEditText);
  pagebinding::bindDepth(ui.depth, hub);
  connect(ui.openFontSel, &QPushButton::clicked, this, &TextAttrsToolbar::onOpenFontSel);
  connect(ui.textAngle, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onTextAngle);
  connect(hub, &AttrsToolbarHandler::textAngleChanged, ui.textAngle, &QSpinBox::setValue);
  // Filled before it is bound, so the list sends nothing to the hub.
  for (const char *size : FONT_SIZES)
    ui.fontSize->addItem(QString::fromLatin1(size));
  // A typed size applies once, when editing ends (Enter or leaving the
  // field), not at every key: each step would be a change of its own.
  connect(ui.fontSize->lineEdit(), &QLineEdit::editingFinished, this,
          &TextAttrsToolbar::onFontSizeEdited);
  connect(ui.fontSize, &QComboBox::textActivated, this, &TextAttrsToolbar::onFontSizeEdited);
  connect(hub, &AttrsToolbarHandler::fontSizeChanged, ui.fontSize, &QComboBox::setEditText);
  connect(ui.textAlign, &QComboBox::currentIndexChanged, hub, &AttrsToolbarHandler::onTextAlign);
  connect(hub, &AttrsToolbarHandler::textAlignChanged, ui.textAlign, &QComboBox::setCurrentIndex);
  connect(ui.textRigid, &QPushButton::clicked, hub, &AttrsToolbarHandler::onTextRigid);
  connect(hub, &AttrsToolbarHandler::textRigidChanged, ui.textRigid, &QPushButton::setChecked);
  connect(ui.textSpecial, &QPushButton::clicked, hub, &AttrsToolbarHandler::onTextSpecial);
  connect(hub, &AttrsToolbarHandler::textSpecialChanged, ui.textSpecial, &QPushButton::setChecked);
  connect(hub, &AttrsToolbarHandler::psFontChanged, this, &TextAttrsToolbar::onPsFontChanged);
  connect(hub, &AttrsToolbarHandler::latexFontChanged, this, &TextAttrsToolbar::onLatexFontChanged);
  pagebinding::bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &TextAttrsToolbar::onOpenPointsDlg);
}

TextAttrsToolbar::~TextAttrsToolbar() = default;

void TextAttrsToolbar::onEditText() {
  CFigContext *ctx = hub_->activeDocument();
  if (ctx && ctx->curObject && ctx->curObject->objectType == O_TEXT)
    editText(ctx, static_cast<FigText *>(ctx->curObject));
}

void TextAttrsToolbar::onFontSizeEdited() {
  bool ok = false;
  const int size = ui.fontSize->currentText().toInt(&ok, 10);
  if (ok)
    hub_->onFontSize(size);
  // Whatever the hub took (or refused) is what the field shows.
  if (ui.fontSize->currentText() != QString::number(cur_fontsize))
    ui.fontSize->setEditText(QString::number(cur_fontsize));
}

void TextAttrsToolbar::onOpenFontSel() {
  if (!fonts_ || fonts_->isVisible())
    return;
  // Modal before it shows: exec() on a dialog already shown leaves it
  // modeless, and the window would take edits while it runs.
  fonts_->setModal(true);
  fonts_->show();
  fonts_->exec();
}

void TextAttrsToolbar::onPsFontChanged(int fontIdx) {
  if (fontIdx < 0 || fontIdx >= FONTMAP_COUNT)
    return;
  const CFontMapEntry &entry = fontmapQt[fontIdx];
  // The family and face of the entry; the size stays the button's own.
  QFont font = ui.openFontSel->font();
  font.setFamily(entry.family);
  font.setWeight(entry.weight);
  font.setStyle(entry.style);
  font.setStretch(entry.stretch);
  ui.openFontSel->setFont(font);
  ui.openFontSel->setText(entry.psName);
  ui.openFontSel->setToolTip(entry.psName);
  ui.openFontSel->setIcon(QIcon());
}

void TextAttrsToolbar::onLatexFontChanged(int fontIdx) {
  if (fontIdx < 0 || fontIdx >= LATEX_FONT_COUNT)
    return;
  const QPixmap image = pagebinding::latexFontImage(fontIdx);
  ui.openFontSel->setText(QString());
  ui.openFontSel->setIcon(QIcon(image));
  ui.openFontSel->setIconSize(QSize(image.width(), LATEX_ICON_HEIGHT));
}

void TextAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<TextCoordsDlg>(hub_);
}
