// The text attribute page, the fonts panel and the text entry on the real
// main window: texts made current by the select tool on a figure opened from
// disk, every change saved and read back, and undone with Edit > Undo.

#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/FontsDlg.h"
#include "attributes/TextAttrsToolbar.h"
#include "attributes/TextCoordsDlg.h"
#include "attributes/TextEnterDlg.h"
#include "attributes/pageBinding.h"
#include "fig/f_read.h"
#include "fig/fontMetrics.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "preferences/FigColorDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <cmath>
#include <functional>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// A line, a PostScript text (Times Roman, ISO 8859-1 string as older files
// have it), a text in the LaTeX bold font and a Helvetica text at depth 995.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 300 1500 300\n"
                          "4 0 0 50 -1 0 12 0.0000 4 135 420 2400 2100 Caf\xe9\\001\n"
                          "4 0 0 50 -1 2 12 0.0000 0 135 420 2400 3000 LaTeX\\001\n"
                          "4 0 0 995 -1 16 12 0.0000 4 135 420 2400 3900 deep\\001\n";

enum { LINE, PS_TEXT, LATEX_TEXT, DEEP_TEXT, OBJECT_COUNT };

// Where the select tool finds each object: a text at its anchor.
const QPoint ON[OBJECT_COUNT] = {{900, 300}, {2400, 2100}, {2400, 3000}, {2400, 3900}};

// What the page and the panel change of a text.
struct TextFields {
  int font = 0;
  int fontSize = 0;
  float angle = 0.0f;
  int fontFlags = 0;
  int subType = 0;
  int depth = 0;
  QString text;

  static TextFields of(const FigText &t) {
    return {t.font, t.fontSize, t.angle, t.fontFlags, t.subType, t.depth, t.text};
  }
};

QImage fontImage(const char *name) {
  return QImage(QStringLiteral(":/fonts/images/fonts/%1.png").arg(QLatin1String(name)))
      .convertToFormat(QImage::Format_ARGB32);
}

QImage iconImage(const QAbstractButton *button) {
  return button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
}

class TextPageTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("text-page.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), OBJECT_COUNT);
    page = window->attrPages[PAGE_TEXT];
    original = saved(QStringLiteral("text-page-original.fig"));
  }

  template <class W> W *widget(const char *name) const {
    W *w = page->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  FigText *text(int i) const { return static_cast<FigText *>(ctx->drawing.objects.at(i)); }

  // Makes object i current with a fresh click of the select tool.
  void select(int i) {
    window->deselectAll();
    window->toolPalette->buttonFor(cmd::SelectObjects)->click();
    click(ON[i]);
    ASSERT_EQ(ctx->curObject, ctx->drawing.objects.at(i)) << i;
  }
  void undo() {
    ASSERT_TRUE(window->ui.actionUndo->isEnabled());
    window->ui.actionUndo->trigger();
  }
  // Object i as the saved file holds it, read back by the program's reader.
  TextFields savedText(int i) {
    const QString out = testsupport::tempPath(QStringLiteral("text-page-copy.fig"));
    EXPECT_TRUE(write_file(ctx, out));
    CFigContext copy;
    EXPECT_TRUE(load_file(&copy, out));
    if (copy.drawing.objects.size() != OBJECT_COUNT) {
      ADD_FAILURE() << "the saved figure lost objects";
      return {};
    }
    return TextFields::of(*static_cast<FigText *>(copy.drawing.objects.at(i)));
  }
  TextFields current(int i) const { return TextFields::of(*text(i)); }

  // Runs `action`, which may open a modal dialog; `script` plays on that
  // dialog, which is closed afterwards if the script left it open. False
  // when no dialog opened.
  bool withModal(const std::function<void()> &action,
                 const std::function<void(QWidget *)> &script = {}) {
    bool opened = false;
    // Polled: a click may run the event loop before the dialog exists.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget *modal = QApplication::activeModalWidget();
      if (!modal || opened)
        return;
      opened = true;
      poll.stop();
      if (script)
        script(modal);
      if (modal->isVisible())
        if (auto *dialog = qobject_cast<QDialog *>(modal))
          dialog->reject();
    });
    poll.start();
    action();
    poll.stop();
    return opened;
  }

  QWidget *page = nullptr; // borrows: the window's text page
  QByteArray original;     // the figure as saved before any change
};

void selectAllAndType(QWidget *w, const QString &typed) {
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  if (typed.isEmpty())
    QTest::keyClick(w, Qt::Key_Backspace);
  else
    QTest::keyClicks(w, typed);
}

} // namespace

TEST_F(MainWindowTest, TextPageIsBuiltFromItsForm) {
  QWidget *page = window->attrPages[PAGE_TEXT];
  const struct {
    const char *name;
    const char *text; // null: not checked
    const char *tip;  // null: no tool tip
  } rows[] = {
      {"editText", "Edit...", nullptr},
      {"lbDepth", "Depth", nullptr},
      {"depth", nullptr, "Set value for ordering layers"},
      {"openFontSel", nullptr, "Open font selection window"},
      {"lbTextAngle", "Text angle", nullptr},
      {"textAngle", nullptr, "Rotate text by angle (0..360)"},
      {"lbFontSize", "Font size", nullptr},
      {"fontSize", nullptr, "Font size"},
      {"lbAlignment", "Alignment", nullptr},
      {"textAlign", nullptr, "Text alignment"},
      {"groupBox", "Flags", nullptr},
      {"textRigid", "Rigid", "Don't scale when the enclosing compound is scaled."},
      {"textSpecial", "LaTeX",
       "Don't excape special characters on export.\nSet this for LaTeX formula."},
      {"openPointsDlg", "Coords...", "Edit coordinates"},
      {"groupBox_2", "Colors", nullptr},
      {"selectPenColor", "", "Current pen. Click to open color window"},
      {"openCommentDlg", "", "Edit comment"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    QWidget *w = page->findChild<QWidget *>(QString::fromLatin1(r.name));
    ASSERT_NE(w, nullptr);
    if (r.name != QLatin1String("openFontSel")) {
      EXPECT_EQ(w->toolTip(), r.tip ? QString::fromLatin1(r.tip) : QString());
    }
    if (!r.text)
      continue;
    if (auto *label = qobject_cast<QLabel *>(w)) {
      EXPECT_EQ(label->text(), r.text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
      EXPECT_EQ(button->text(), r.text);
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
      EXPECT_EQ(group->title(), r.text);
    } else {
      ADD_FAILURE() << "no text to check";
    }
  }
  // The depth box ends at the deepest depth the layer tables hold.
  auto *depth = page->findChild<QSpinBox *>(QStringLiteral("depth"));
  EXPECT_EQ(depth->minimum(), 0);
  EXPECT_EQ(depth->maximum(), 999);
  auto *angle = page->findChild<QSpinBox *>(QStringLiteral("textAngle"));
  EXPECT_EQ(angle->minimum(), 0);
  EXPECT_EQ(angle->maximum(), 360);
  EXPECT_TRUE(depth->keyboardTracking());
  EXPECT_TRUE(angle->keyboardTracking());

  auto *size = page->findChild<QComboBox *>(QStringLiteral("fontSize"));
  ASSERT_TRUE(size->isEditable());
  QStringList items;
  for (int i = 0; i < size->count(); ++i)
    items << size->itemText(i);
  EXPECT_EQ(items.join(QLatin1Char(' ')),
            QStringLiteral("6 7 8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72"));
  const QValidator *validator = size->validator();
  ASSERT_NE(validator, nullptr);
  const struct {
    const char *typed;
    QValidator::State state;
  } sizes[] = {{"1", QValidator::Acceptable},
               {"9999", QValidator::Acceptable},
               {"10000", QValidator::Invalid},
               {"a", QValidator::Invalid},
               {"", QValidator::Intermediate}};
  for (const auto &s : sizes) {
    QString typed = QString::fromLatin1(s.typed);
    int pos = int(typed.size());
    EXPECT_EQ(validator->validate(typed, pos), s.state) << s.typed;
  }

  auto *align = page->findChild<QComboBox *>(QStringLiteral("textAlign"));
  ASSERT_EQ(align->count(), 3);
  EXPECT_EQ(align->itemText(0), QStringLiteral("Left"));
  EXPECT_EQ(align->itemText(1), QStringLiteral("Center"));
  EXPECT_EQ(align->itemText(2), QStringLiteral("Right"));
  EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("textRigid"))->isCheckable());
  EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("textSpecial"))->isCheckable());
  EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("openFontSel"))->styleSheet(),
            QStringLiteral("background-color: rgb(255, 255, 255);"));
}

// The six LaTeX font images exist, 12 pixels high, and the panel's buttons
// show them at their own size; the PostScript buttons write each font's name
// in its face.
TEST_F(MainWindowTest, FontsPanelIsBuiltFromItsForm) {
  FontsDlg *panel = window->fontsDlg;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parentWidget(), window.get());
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("Dialog"));
  // Its layout's height fits within its limits, so no window manager cuts it.
  EXPECT_GE(panel->maximumHeight(), panel->minimumSizeHint().height());
  auto *tabs = panel->findChild<QTabWidget *>(QStringLiteral("fontsTabWidget"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("psFonts"));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("PostScript Fonts"));
  EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("latexFonts"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("LaTeX Fonts"));
  EXPECT_EQ(tabs->currentIndex(), 0);
  auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Cancel);
  auto *note = panel->findChild<QLabel *>(QStringLiteral("label"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->wordWrap());
  EXPECT_TRUE(note->text().startsWith(QStringLiteral("Use LaTeX fonts if you plan")));

  auto *psGrid = panel->findChild<QGridLayout *>(QStringLiteral("gridLayoutPsFonts"));
  ASSERT_NE(psGrid, nullptr);
  EXPECT_EQ(psGrid->spacing(), 0);
  for (int i = 0; i < FONTMAP_COUNT; ++i) {
    SCOPED_TRACE(i);
    auto *button = qobject_cast<QPushButton *>(psGrid->itemAtPosition(i / 3, i % 3)->widget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), fontmapQt[i].psName);
    EXPECT_EQ(button->font().family(), QFont(fontmapQt[i].family).family());
    EXPECT_EQ(button->font().pixelSize(), 14);
    EXPECT_EQ(button->font().weight(), fontmapQt[i].weight);
    EXPECT_EQ(button->font().style(), fontmapQt[i].style);
  }
  auto *latexGrid = panel->findChild<QGridLayout *>(QStringLiteral("gridLayoutLaTeXFonts"));
  ASSERT_NE(latexGrid, nullptr);
  EXPECT_EQ(latexGrid->spacing(), 0);
  EXPECT_EQ(latexGrid->rowCount(), 12) << "the LaTeX rows are as high as the PostScript rows";
  for (int i = 0; i < LATEX_FONT_COUNT; ++i) {
    SCOPED_TRACE(latexFonts[i]);
    const QImage image = fontImage(latexFonts[i]);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.height(), 12);
    auto *button = qobject_cast<QPushButton *>(latexGrid->itemAtPosition(i / 3, i % 3)->widget());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->iconSize(), image.size());
    EXPECT_EQ(iconImage(button), image);
  }
}

// Must show: size from the list, angle, alignment and the two flags each
// change the current text; each hub change is one step, so typing "30"
// gives two (3 then 30) and "120" three. One Undo takes back the last step,
// the rest restore the file byte for byte.
TEST_F(TextPageTest, EachPageChangeReachesTheSavedText) {
  using Field = std::function<double(const TextFields &)>;
  const Field fontSize = [](const TextFields &t) { return t.fontSize; };
  const Field degrees = [](const TextFields &t) { return std::round(t.angle * 180.0 / M_PI); };
  const Field just = [](const TextFields &t) { return t.subType; };
  const Field flags = [](const TextFields &t) { return t.fontFlags; };
  const Field depth = [](const TextFields &t) { return t.depth; };
  struct Row {
    const char *name;
    std::function<void()> change;
    Field field;
    double after;
    int steps;
    double afterOneUndo;
  };
  const Row rows[] = {
      {"size 14 from the list",
       [this] {
         auto *combo = widget<QComboBox>("fontSize");
         combo->showPopup();
         QAbstractItemView *view = combo->view();
         const QModelIndex item = view->model()->index(combo->findText(QStringLiteral("14")), 0);
         view->scrollTo(item);
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
       },
       fontSize, 14, 1, 12},
      {"angle 30 typed",
       [this] { selectAllAndType(widget<QSpinBox>("textAngle"), QStringLiteral("30")); }, degrees,
       30, 2, 3},
      {"Center", [this] { QTest::keyClick(widget<QComboBox>("textAlign"), Qt::Key_Down); }, just, 1,
       1, 0},
      {"Rigid", [this] { QTest::mouseClick(widget<QPushButton>("textRigid"), Qt::LeftButton); },
       flags, TEXT_PS_FONT | 1, 1, TEXT_PS_FONT},
      {"LaTeX", [this] { QTest::mouseClick(widget<QPushButton>("textSpecial"), Qt::LeftButton); },
       flags, TEXT_PS_FONT | 2, 1, TEXT_PS_FONT},
      {"depth 120 typed",
       [this] { selectAllAndType(widget<QSpinBox>("depth"), QStringLiteral("120")); }, depth, 120,
       3, 12},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(select(PS_TEXT));
    ASSERT_EQ(window->currentAttrPage(), PAGE_TEXT);
    const qsizetype before = steps();
    r.change();
    EXPECT_EQ(r.field(current(PS_TEXT)), r.after);
    EXPECT_EQ(r.field(savedText(PS_TEXT)), r.after);
    EXPECT_EQ(steps() - before, r.steps);
    EXPECT_TRUE(ctx->modified);
    EXPECT_EQ(savedText(LATEX_TEXT).fontSize, 12) << "only the current text";
    undo();
    EXPECT_EQ(r.field(savedText(PS_TEXT)), r.afterOneUndo);
    for (int k = 1; k < r.steps; ++k)
      undo();
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(saved(QStringLiteral("text-page-undone.fig")), original);
  }
}

// Text in the size field that is no size (cleared, "0") changes neither the
// text nor the size of new texts.
TEST_F(TextPageTest, SizeFieldWithoutASizeChangesNothing) {
  for (const char *typed : {"", "0"}) {
    SCOPED_TRACE(typed);
    ASSERT_NO_FATAL_FAILURE(select(PS_TEXT));
    auto *combo = widget<QComboBox>("fontSize");
    selectAllAndType(combo->lineEdit(), QString::fromLatin1(typed));
    EXPECT_EQ(combo->currentText(), QString::fromLatin1(typed));
    EXPECT_EQ(cur_fontsize, 12);
    EXPECT_EQ(text(PS_TEXT)->fontSize, 12);
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(ctx->modified);
  }
  EXPECT_EQ(saved(QStringLiteral("text-page-nosize.fig")), original);
}

// A size typed into the field applies once, when editing ends with Enter or
// by leaving the field: one step, the size as typed (no completion of "2"
// to "20"). Text that is no size when editing ends changes nothing and the
// field shows the size in force again.
TEST_F(TextPageTest, TypedSizeAppliesOnceWhenEditingEnds) {
  const auto enter = [](QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_Return); };
  const auto leave = [](QLineEdit *edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  };
  const struct {
    const char *name;
    std::function<void(QLineEdit *)> keys; // into the emptied field
    std::function<void(QLineEdit *)> finish;
    int size;  // of the text and for new texts afterwards
    int steps; // recorded
  } rows[] = {
      {"24, Enter", [](QLineEdit *e) { QTest::keyClicks(e, QStringLiteral("24")); }, enter, 24, 1},
      {"2, Enter", [](QLineEdit *e) { QTest::keyClicks(e, QStringLiteral("2")); }, enter, 2, 1},
      {"13, leaving", [](QLineEdit *e) { QTest::keyClicks(e, QStringLiteral("13")); }, leave, 13,
       1},
      {"a letter, Enter", [](QLineEdit *e) { QTest::keyClicks(e, QStringLiteral("a")); }, enter, 12,
       0},
      {"a letter, leaving", [](QLineEdit *e) { QTest::keyClicks(e, QStringLiteral("x")); }, leave,
       12, 0},
      {"1 and Backspace, Enter",
       [](QLineEdit *e) {
         QTest::keyClicks(e, QStringLiteral("1"));
         QTest::keyClick(e, Qt::Key_Backspace);
       },
       enter, 12, 0},
      {"1 and Backspace, leaving",
       [](QLineEdit *e) {
         QTest::keyClicks(e, QStringLiteral("1"));
         QTest::keyClick(e, Qt::Key_Backspace);
       },
       leave, 12, 0},
      {"0, leaving", [](QLineEdit *e) { QTest::keyClicks(e, QStringLiteral("0")); }, leave, 12, 0},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(select(PS_TEXT));
    ctx->resetModifiedflag();
    auto *combo = widget<QComboBox>("fontSize");
    QLineEdit *edit = combo->lineEdit();
    ASSERT_EQ(combo->currentText(), QStringLiteral("12"));
    selectAllAndType(edit, QString());
    r.keys(edit);
    EXPECT_EQ(steps(), 0) << "nothing while typing";
    EXPECT_EQ(text(PS_TEXT)->fontSize, 12);
    r.finish(edit);
    EXPECT_EQ(text(PS_TEXT)->fontSize, r.size);
    EXPECT_EQ(savedText(PS_TEXT).fontSize, r.size);
    EXPECT_EQ(cur_fontsize, r.size);
    EXPECT_EQ(steps(), r.steps);
    EXPECT_EQ(combo->currentText(), QString::number(r.size));
    // Enter again, or leaving once more, changes nothing further.
    enter(edit);
    leave(edit);
    EXPECT_EQ(steps(), r.steps);
    if (r.steps > 0)
      undo();
    EXPECT_EQ(saved(QStringLiteral("text-page-size.fig")), original);
    EXPECT_FALSE(r.steps == 0 && ctx->modified);
  }
}

// The depth box stops at 999 as on every page: a page step from 995 gives
// 999, the next does nothing.
TEST_F(TextPageTest, DepthBoxStopsAt999) {
  ASSERT_NO_FATAL_FAILURE(select(DEEP_TEXT));
  auto *depth = widget<QSpinBox>("depth");
  ASSERT_EQ(depth->value(), 995);
  QTest::keyClick(depth, Qt::Key_PageUp);
  EXPECT_EQ(depth->value(), 999);
  EXPECT_EQ(savedText(DEEP_TEXT).depth, 999);
  EXPECT_EQ(steps(), 1);
  QTest::keyClick(depth, Qt::Key_PageUp);
  EXPECT_EQ(depth->value(), 999);
  EXPECT_EQ(cur_depth, 999);
  EXPECT_EQ(steps(), 1);
  undo();
  EXPECT_EQ(saved(QStringLiteral("text-page-depth.fig")), original);
}

// The font button shows the current text's font: the PostScript name in its
// face, or the LaTeX font's image without text.
TEST_F(TextPageTest, FontButtonShowsTheFontOfTheCurrentText) {
  auto *button = widget<QPushButton>("openFontSel");
  const struct {
    int object;
    const char *text;  // null: LaTeX display
    const char *image; // LaTeX font image
  } rows[] = {{PS_TEXT, "Times Roman", nullptr},
              {LATEX_TEXT, nullptr, "bold"},
              {DEEP_TEXT, "Helvetica", nullptr}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.object);
    ASSERT_NO_FATAL_FAILURE(select(r.object));
    if (r.text) {
      EXPECT_EQ(button->text(), QLatin1String(r.text));
      EXPECT_EQ(button->toolTip(), QLatin1String(r.text));
      EXPECT_TRUE(button->icon().isNull());
      const CFontMapEntry &entry = fontmapQt[text(r.object)->font];
      EXPECT_EQ(button->font().family(), QFont(entry.family).family());
      EXPECT_EQ(button->font().weight(), entry.weight);
    } else {
      EXPECT_TRUE(button->text().isEmpty());
      EXPECT_EQ(button->iconSize(), QSize(fontImage(r.image).width(), 12));
      EXPECT_EQ(iconImage(button), fontImage(r.image));
      // The LaTeX display leaves the tool tip of the font shown before.
      EXPECT_EQ(button->toolTip(), QStringLiteral("Times Roman"));
    }
  }
  // Indices outside the tables leave the button as it is.
  auto *textPage = static_cast<TextAttrsToolbar *>(page);
  textPage->onPsFontChanged(FONTMAP_COUNT);
  textPage->onPsFontChanged(-1);
  textPage->onLatexFontChanged(LATEX_FONT_COUNT);
  textPage->onLatexFontChanged(-1);
  EXPECT_EQ(button->text(), QStringLiteral("Helvetica"));

  // A page made while new texts take a LaTeX font starts with its image.
  cur_textflags &= ~TEXT_PS_FONT;
  cur_latex_font = 4;
  TextAttrsToolbar fresh(window->attrsHandler, window->fontsDlg);
  auto *freshButton = fresh.findChild<QPushButton *>(QStringLiteral("openFontSel"));
  EXPECT_TRUE(freshButton->text().isEmpty());
  EXPECT_EQ(iconImage(freshButton), fontImage("sansserif"));
}

// Must show: "Times Roman" on a LaTeX-font text gives PostScript font 0 with
// the PostScript bit in one step; the panel closes; Undo restores.
TEST_F(TextPageTest, TimesRomanOnALatexTextIsOneStep) {
  ASSERT_NO_FATAL_FAILURE(select(LATEX_TEXT));
  bool wasPanel = false;
  const bool opened =
      withModal([this] { QTest::mouseClick(widget<QPushButton>("openFontSel"), Qt::LeftButton); },
                [&](QWidget *modal) {
                  wasPanel = modal == window->fontsDlg;
                  if (auto *times = modal->findChild<QPushButton *>(QStringLiteral("psFont0")))
                    QTest::mouseClick(times, Qt::LeftButton);
                });
  ASSERT_TRUE(opened);
  EXPECT_TRUE(wasPanel);
  EXPECT_FALSE(window->fontsDlg->isVisible());
  const TextFields after = savedText(LATEX_TEXT);
  EXPECT_EQ(after.font, 0);
  EXPECT_EQ(after.fontFlags, TEXT_PS_FONT);
  EXPECT_EQ(after.fontSize, 12) << "the panel applies only the font";
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(widget<QPushButton>("openFontSel")->text(), QStringLiteral("Times Roman"));
  EXPECT_EQ(cur_ps_font, 0);
  EXPECT_NE(cur_textflags & TEXT_PS_FONT, 0);
  undo();
  EXPECT_EQ(text(LATEX_TEXT)->font, 2);
  EXPECT_EQ(text(LATEX_TEXT)->fontFlags & TEXT_PS_FONT, 0);
  EXPECT_EQ(saved(QStringLiteral("text-page-font-undone.fig")), original);
}

// Must show: a LaTeX font chosen with a line current changes the settings of
// new texts and the page, not the line; the panel keeps its tab; Cancel
// changes nothing.
TEST_F(TextPageTest, LatexFontWithALineCurrentLeavesTheLine) {
  ASSERT_NO_FATAL_FAILURE(select(LINE));
  auto *fontButton = widget<QPushButton>("openFontSel");
  // The text page shows while the line stays current, as with the text tool.
  window->showContextDialog(cmd::Text);
  const bool opened =
      withModal([&] { QTest::mouseClick(fontButton, Qt::LeftButton); },
                [](QWidget *modal) {
                  auto *tabs = modal->findChild<QTabWidget *>(QStringLiteral("fontsTabWidget"));
                  QTabBar *bar = tabs->tabBar();
                  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
                  if (auto *italic = modal->findChild<QPushButton *>(QStringLiteral("latexFont3")))
                    QTest::mouseClick(italic, Qt::LeftButton);
                });
  ASSERT_TRUE(opened);
  EXPECT_FALSE(window->fontsDlg->isVisible());
  EXPECT_EQ(cur_latex_font, 3);
  EXPECT_EQ(cur_textflags & TEXT_PS_FONT, 0);
  EXPECT_TRUE(fontButton->text().isEmpty());
  EXPECT_EQ(iconImage(fontButton), fontImage("italic"));
  EXPECT_EQ(ctx->curObject, ctx->drawing.objects.at(LINE));
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("text-page-latex-line.fig")), original);

  int tab = -1;
  ASSERT_TRUE(withModal(
      [&] { QTest::mouseClick(fontButton, Qt::LeftButton); },
      [&tab](QWidget *modal) {
        tab = modal->findChild<QTabWidget *>(QStringLiteral("fontsTabWidget"))->currentIndex();
        auto *box = modal->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      }));
  EXPECT_EQ(tab, 1) << "the LaTeX tab used last";
  EXPECT_FALSE(window->fontsDlg->isVisible());
  EXPECT_EQ(cur_latex_font, 3);
  EXPECT_EQ(cur_textflags & TEXT_PS_FONT, 0);
  EXPECT_EQ(steps(), 0);

  // A text made current shows its own font again.
  ASSERT_NO_FATAL_FAILURE(select(PS_TEXT));
  EXPECT_EQ(fontButton->text(), QStringLiteral("Times Roman"));
}

// Must show: "Edit..." opens the text entry on the current text; Enter
// accepts, Cancel and an unchanged line leave the text; an emptied line
// empties the string.
TEST_F(TextPageTest, EditTextRunsTheTextEntryOnTheCurrentText) {
  const QString cafe = QString::fromLatin1("Caf\xe9");
  const struct {
    const char *name;
    std::function<void(QLineEdit *, QDialogButtonBox *)> script;
    QString result;
    int steps;
  } rows[] = {
      {"retyped, Cancel",
       [](QLineEdit *line, QDialogButtonBox *box) {
         selectAllAndType(line, QStringLiteral("Tee"));
         QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
       },
       cafe, 0},
      {"unchanged, Enter",
       [](QLineEdit *line, QDialogButtonBox *) { QTest::keyClick(line, Qt::Key_Return); }, cafe, 0},
      {"retyped, Enter",
       [](QLineEdit *line, QDialogButtonBox *) {
         selectAllAndType(line, QStringLiteral("Tee"));
         QTest::keyClick(line, Qt::Key_Return);
       },
       QStringLiteral("Tee"), 1},
      {"emptied, OK",
       [](QLineEdit *line, QDialogButtonBox *box) {
         selectAllAndType(line, QString());
         QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
       },
       QString(), 1},
  };
  bool changed = false;
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(select(PS_TEXT));
    QString preset;
    const bool opened =
        withModal([this] { QTest::mouseClick(widget<QPushButton>("editText"), Qt::LeftButton); },
                  [&](QWidget *modal) {
                    auto *line = modal->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
                    auto *box = modal->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                    if (!qobject_cast<TextEnterDlg *>(modal) || !line || !box)
                      return;
                    preset = line->text();
                    r.script(line, box);
                  });
    ASSERT_TRUE(opened);
    EXPECT_EQ(preset, cafe);
    EXPECT_EQ(text(PS_TEXT)->text, r.result);
    EXPECT_EQ(steps(), r.steps);
    // The rows that change nothing come first, on the unmodified document.
    changed = changed || r.steps > 0;
    EXPECT_EQ(ctx->modified, changed);
    if (!r.result.isEmpty()) {
      EXPECT_EQ(savedText(PS_TEXT).text, r.result);
    }
    if (r.steps) {
      undo();
      EXPECT_EQ(text(PS_TEXT)->text, cafe);
      EXPECT_EQ(saved(QStringLiteral("text-page-edit-undone.fig")), original);
    }
  }
  // With a line current, "Edit..." asks nothing.
  ASSERT_NO_FATAL_FAILURE(select(LINE));
  window->showContextDialog(cmd::Text);
  EXPECT_FALSE(
      withModal([this] { QTest::mouseClick(widget<QPushButton>("editText"), Qt::LeftButton); }));
  EXPECT_EQ(steps(), 0);
}

// "Coords..." opens the coordinates dialog over the main window only when
// the document has a current object.
TEST_F(TextPageTest, CoordsOpensTheCoordinatesDialogOnACurrentObject) {
  auto *coords = widget<QPushButton>("openPointsDlg");
  window->deselectAll();
  window->showContextDialog(cmd::Text);
  EXPECT_FALSE(withModal([&] { QTest::mouseClick(coords, Qt::LeftButton); }));
  ASSERT_NO_FATAL_FAILURE(select(PS_TEXT));
  bool isCoords = false;
  QWidget *parent = nullptr;
  EXPECT_TRUE(withModal([&] { QTest::mouseClick(coords, Qt::LeftButton); },
                        [&](QWidget *modal) {
                          isCoords = qobject_cast<TextCoordsDlg *>(modal) != nullptr;
                          parent = modal->parentWidget();
                        }));
  EXPECT_TRUE(isCoords);
  EXPECT_EQ(parent, window.get());
  EXPECT_EQ(steps(), 0);
}

// The comment icon follows each of the three senders, the pen button the
// colour dialog's preview; Escape deselects and the icon empties.
TEST_F(TextPageTest, IndicatorsFollowTheWindowAndEscapeDeselects) {
  auto *comment = widget<QPushButton>("openCommentDlg");
  const QImage empty = iconImage(comment);
  const QImage filled = pagebinding::commentIcon(true).pixmap(comment->iconSize()).toImage();
  ASSERT_NE(empty, filled.convertToFormat(QImage::Format_ARGB32));
  const std::function<void(bool)> senders[] = {
      [this](bool c) { emit window->commentChanged(c); },
      [this](bool c) { emit window->objectCommentDlg.commentChanged(c); },
      [this](bool c) { emit window->toolPalette->commentChanged(c); },
  };
  for (const auto &send : senders) {
    send(true);
    EXPECT_EQ(iconImage(comment), filled.convertToFormat(QImage::Format_ARGB32));
    send(false);
    EXPECT_EQ(iconImage(comment), empty);
  }
  QPixmap swatch(34, 34);
  swatch.fill(Qt::red);
  emit window->colorDlg->colorChanged(swatch);
  auto *pen = widget<QPushButton>("selectPenColor");
  EXPECT_EQ(pen->icon().pixmap(34, 34).toImage().pixel(17, 17), QColor(Qt::red).rgb());

  ASSERT_NO_FATAL_FAILURE(select(PS_TEXT));
  emit window->commentChanged(true);
  QTest::keyClick(page, Qt::Key_Escape);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_FALSE(text(PS_TEXT)->tagged);
  EXPECT_EQ(iconImage(comment), empty);
  EXPECT_EQ(window->currentAttrPage(), PAGE_TEXT);
  EXPECT_EQ(steps(), 0);
}

} // namespace TRAZEL_UNITY_ID
