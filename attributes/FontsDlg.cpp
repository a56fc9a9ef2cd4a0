#include "attributes/FontsDlg.h"

#include "attributes/pageBinding.h"
#include "fig/fontMetrics.h"
#include "fig/u_attrChange.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "modes/editorWindow.h"
#include "modes/u_attrUpdate.h"

#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int COLUMNS = 3;
// Empty cells below the two LaTeX rows, so that those rows keep the height
// of the PostScript tab's rows instead of stretching over the whole tab.
constexpr int FIRST_FILLER = 3;
constexpr int LAST_FILLER = 31;

} // namespace

FontsDlg::FontsDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  ui.setupUi(this);
  for (int i = 0; i < FONTMAP_COUNT; ++i) {
    auto *button = new QPushButton(fontmapQt[i].psName, ui.psFonts);
    button->setObjectName(QStringLiteral("psFont%1").arg(i));
    pagebinding::whiteBackground(button);
    button->setFont(screenFont(i, 14));
    ui.gridLayoutPsFonts->addWidget(button, i / COLUMNS, i % COLUMNS);
    connect(button, &QPushButton::clicked, &psMapper_, qOverload<>(&QSignalMapper::map));
    psMapper_.setMapping(button, i);
  }
  // The LaTeX buttons stand as tall as the PostScript ones beside them.
  const int rowHeight = ui.psFonts->findChild<QPushButton *>()->sizeHint().height();
  for (int i = 0; i < LATEX_FONT_COUNT; ++i) {
    auto *button = new QPushButton(ui.latexFontsWidget);
    button->setMinimumHeight(rowHeight);
    button->setObjectName(QStringLiteral("latexFont%1").arg(i));
    pagebinding::whiteBackground(button);
    const QPixmap image = pagebinding::latexFontImage(i);
    button->setIcon(QIcon(image));
    button->setIconSize(image.size());
    ui.gridLayoutLaTeXFonts->addWidget(button, i / COLUMNS, i % COLUMNS);
    connect(button, &QPushButton::clicked, &latexMapper_, qOverload<>(&QSignalMapper::map));
    latexMapper_.setMapping(button, i);
  }
  for (int n = FIRST_FILLER; n <= LAST_FILLER; ++n) {
    auto *filler = new QWidget(ui.latexFontsWidget);
    filler->setMinimumHeight(rowHeight);
    ui.gridLayoutLaTeXFonts->addWidget(filler, (n + 3) / COLUMNS, n % COLUMNS);
  }
  connect(&psMapper_, &QSignalMapper::mappedInt, this, &FontsDlg::onPsFont);
  connect(&latexMapper_, &QSignalMapper::mappedInt, this, &FontsDlg::onLatexFont);
}

FontsDlg::~FontsDlg() = default;

void FontsDlg::onPsFont(int i) {
  cur_ps_font = i;
  cur_textflags |= TEXT_PS_FONT;
  emit psFontChanged(i);
  applyToCurrentText();
}

void FontsDlg::onLatexFont(int i) {
  cur_latex_font = i;
  cur_textflags &= ~TEXT_PS_FONT;
  emit latexFontChanged(i);
  applyToCurrentText();
}

void FontsDlg::applyToCurrentText() {
  auto *window = dynamic_cast<EditorWindow *>(parentWidget());
  CFigContext *ctx = window ? window->activeDocument() : nullptr;
  // The panel owns only the font: a current line or ellipse keeps everything,
  // and a text takes the font and nothing else of the current settings.
  if (ctx && ctx->curObject && ctx->curObject->objectType == O_TEXT) {
    hooks::Painting painting(ctx);
    update_object_to_current_attrs(ctx, ctx->curObject,
                                   attributesOf({ATTR_FONT, ATTR_PS_FONT_FLAG}));
  }
  close();
}
