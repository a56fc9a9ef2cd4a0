// The object comment dialog, opened by a page's comment button, and the
// figure properties dialog, opened by File > Properties..., on the real main
// window with a figure from another program (ISO 8859-1 comments) opened from
// disk: what they show, what OK and Cancel store, the comment indicators, the
// modified mark and the saved file. Neither dialog records an undo step.

#include "FigureWindowFixture.h"
#include "ModalDialogs.h"

#include "app/ShapesToolbar.h"
#include "attributes/FigurePropertiesDlg.h"
#include "attributes/ObjectCommentDlg.h"
#include "fig/f_read.h"
#include "model/FigObjects.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// A figure comment, a compound of three lines, a text and a polyline with
// no comment, all ISO 8859-1.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n"
                          "# Entw\xfcrfe\n"
                          "1200 2\n"
                          "6 300 1500 1500 2100\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 1500 1500 1500\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 1800 1500 1800\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 2100 1500 2100\n"
                          "-6\n"
                          "# Stra\xdf"
                          "e\n"
                          "4 0 0 50 -1 0 12 0.0000 4 150 450 2100 600 M\xfcnchen\\001\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 300 1500 300\n";
enum { COMPOUND, TEXT, LINE };
const QPoint ON_LINE(900, 300);

QImage iconImage(const QAbstractButton *button) {
  return button->icon().pixmap(QSize(16, 16)).toImage();
}

class CommentDialogsTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("comments.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), 3);
    ASSERT_FALSE(ctx->modified);
  }

  // Runs `open`, which should open a modal dialog of type D; `drive` works
  // it and returns which button to press (OK or Cancel). Whether the dialog
  // was still open after the press goes to *stayedOpen; it is closed then.
  template <class D>
  void runModal(const std::function<void()> &open,
                const std::function<QDialogButtonBox::StandardButton(D *)> &drive,
                bool *stayedOpen = nullptr) {
    bool leftOpen = false;
    ASSERT_TRUE(driveModal<D>(open, drive, &leftOpen)) << "no dialog opened";
    if (stayedOpen)
      *stayedOpen = leftOpen;
  }

  // Makes the line current and opens its comment dialog by the page button.
  void openLineComment() {
    click(ON_LINE);
    ASSERT_EQ(ctx->curObject, ctx->drawing.objects.at(LINE));
    ASSERT_EQ(window->currentAttrPage(), PAGE_POLYLINE);
    auto *button = window->attrPages[PAGE_POLYLINE]->findChild<QAbstractButton *>("openCommentDlg");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // File > Properties... on the active document.
  const std::function<void()> openProperties = [this] { window->ui.actionProperties->trigger(); };

  // The comment buttons of every page, all showing `image`.
  bool commentIconsShow(const QImage &image) const {
    int seen = 0;
    for (QWidget *page : window->attrPages)
      if (auto *button = page->findChild<QAbstractButton *>("openCommentDlg")) {
        ++seen;
        if (iconImage(button) != image)
          return false;
      }
    return seen >= 5;
  }

  static QImage icon(const char *name) {
    return QIcon(QStringLiteral(":/diverse/images/diverse/") + QLatin1String(name))
        .pixmap(QSize(16, 16))
        .toImage();
  }
  // The document read back from its saved form.
  std::unique_ptr<CFigContext> readBack(const QString &name) {
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    auto copy = std::make_unique<CFigContext>(nullptr);
    EXPECT_TRUE(load_file(copy.get(), out));
    return copy;
  }
};

} // namespace

TEST_F(CommentDialogsTest, TheCommentDialogStoresTextMarksModifiedAndFillsEveryIcon) {
  const QImage filled = icon("comment_filled.png");
  const QImage empty = icon("comment.png");
  ASSERT_NE(filled, empty);
  QString shownTitle;
  QString shownText;
  QString groupTitle;
  runModal<ObjectCommentDlg>([&] { openLineComment(); },
                             [&](ObjectCommentDlg *dialog) {
                               shownTitle = dialog->windowTitle();
                               groupTitle = dialog->findChild<QGroupBox *>("groupBox")->title();
                               auto *editor = dialog->findChild<QPlainTextEdit *>("objectComment");
                               shownText = editor->toPlainText();
                               QTest::keyClicks(editor, QStringLiteral("abc"));
                               return QDialogButtonBox::Ok;
                             });
  EXPECT_EQ(shownTitle, QStringLiteral("Object Comment"));
  EXPECT_EQ(groupTitle, QStringLiteral("Enter comment"));
  EXPECT_EQ(shownText, QString()) << "the line has no comment";
  FigObject *line = ctx->drawing.objects.at(LINE);
  EXPECT_EQ(line->comment, QStringLiteral("abc"));
  EXPECT_TRUE(commentIconsShow(filled));
  EXPECT_TRUE(ctx->modified) << "closing must ask to save the comment";
  EXPECT_TRUE(child->isWindowModified());
  EXPECT_EQ(steps(), 0);
  const QByteArray file = saved(QStringLiteral("comment-abc.fig"));
  EXPECT_TRUE(
      file.contains("# abc\n2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 300 300 1500 300\n"))
      << file.toStdString();

  // Opened again it shows the stored text; an emptied editor removes the
  // comment and the dialog closes.
  ctx->resetModifiedflag();
  bool stayedOpen = true;
  runModal<ObjectCommentDlg>([&] { openLineComment(); },
                             [&](ObjectCommentDlg *dialog) {
                               auto *editor = dialog->findChild<QPlainTextEdit *>("objectComment");
                               shownText = editor->toPlainText();
                               editor->clear();
                               return QDialogButtonBox::Ok;
                             },
                             &stayedOpen);
  EXPECT_EQ(shownText, QStringLiteral("abc"));
  EXPECT_FALSE(stayedOpen);
  EXPECT_EQ(line->comment, QString());
  EXPECT_TRUE(commentIconsShow(empty));
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(readBack(QStringLiteral("comment-cleared.fig"))->drawing.objects.at(LINE)->comment,
            QString());
}

TEST_F(CommentDialogsTest, CancelAndAnUnchangedTextChangeNothing) {
  FigObject *text = ctx->drawing.objects.at(TEXT);
  ASSERT_EQ(text->comment, QStringLiteral("Stra\u00dfe"));
  const QByteArray before = saved(QStringLiteral("comment-before.fig"));
  const struct {
    const char *name;
    const char *typed;
    QDialogButtonBox::StandardButton button;
  } rows[] = {
      {"cancel after typing", "xyz", QDialogButtonBox::Cancel},
      {"OK on the same text", "", QDialogButtonBox::Ok},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QString shown;
    runModal<ObjectCommentDlg>(
        [&] {
          window->toolPalette->buttonFor(cmd::SelectObjects)->click();
          click({2100, 600});
          ASSERT_EQ(ctx->curObject, text);
          ASSERT_EQ(window->currentAttrPage(), PAGE_TEXT);
          auto *button =
              window->attrPages[PAGE_TEXT]->findChild<QAbstractButton *>("openCommentDlg");
          ASSERT_NE(button, nullptr);
          QTest::mouseClick(button, Qt::LeftButton);
        },
        [&](ObjectCommentDlg *dialog) {
          auto *editor = dialog->findChild<QPlainTextEdit *>("objectComment");
          shown = editor->toPlainText();
          QTest::keyClicks(editor, QString::fromLatin1(row.typed));
          return row.button;
        });
    EXPECT_EQ(shown, QStringLiteral("Stra\u00dfe"));
    EXPECT_EQ(text->comment, QStringLiteral("Stra\u00dfe"));
    EXPECT_FALSE(ctx->modified);
    EXPECT_EQ(steps(), 0);
  }
  EXPECT_EQ(saved(QStringLiteral("comment-after.fig")), before);
}

TEST_F(CommentDialogsTest, ACommentOfSeveralLinesKeepsItsLineBreaks) {
  runModal<ObjectCommentDlg>([&] { openLineComment(); },
                             [&](ObjectCommentDlg *dialog) {
                               dialog->findChild<QPlainTextEdit *>("objectComment")
                                   ->setPlainText(
                                       QStringLiteral("erste Zeile\nzweite \u00c4nderung"));
                               return QDialogButtonBox::Ok;
                             });
  EXPECT_EQ(readBack(QStringLiteral("comment-lines.fig"))->drawing.objects.at(LINE)->comment,
            QStringLiteral("erste Zeile\nzweite \u00c4nderung"));
}

// The dialog never keeps an object it was not given: without one, OK does
// nothing and the dialog stays open.
TEST_F(CommentDialogsTest, WithoutAnObjectOkDoesNothing) {
  ObjectCommentDlg &dialog = window->objectCommentDlg;
  dialog.setObject(ctx->drawing.objects.at(LINE), ctx);
  dialog.setObject(nullptr);
  EXPECT_EQ(dialog.object(), nullptr);
  QList<bool> announced;
  QObject::connect(&dialog, &ObjectCommentDlg::commentChanged,
                   [&announced](bool has) { announced << has; });
  dialog.findChild<QPlainTextEdit *>("objectComment")->setPlainText(QStringLiteral("abc"));
  dialog.show();
  dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(announced.isEmpty());
  EXPECT_EQ(ctx->drawing.objects.at(LINE)->comment, QString());
  dialog.reject();
  EXPECT_FALSE(ctx->modified);
}

TEST_F(CommentDialogsTest, FigurePropertiesShowTheCountAndStoreTheComment) {
  const QByteArray before = saved(QStringLiteral("props-before.fig"));
  QString count;
  QString comment;
  QString title;
  // Cancel after typing: nothing changes, the document is not marked.
  runModal<FigurePropertiesDlg>(openProperties, [&](FigurePropertiesDlg *dialog) {
    title = dialog->windowTitle();
    count = dialog->findChild<QLabel *>("lbNumObjects")->text();
    auto *editor = dialog->findChild<QPlainTextEdit *>("objectComment");
    comment = editor->toPlainText();
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    return QDialogButtonBox::Cancel;
  });
  EXPECT_EQ(title, QStringLiteral("Figure properties"));
  EXPECT_EQ(count, QStringLiteral("5")) << "three members, a text and a line";
  EXPECT_EQ(comment, QStringLiteral("Entw\u00fcrfe"));
  EXPECT_EQ(ctx->drawing.comment, QStringLiteral("Entw\u00fcrfe"));
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("props-cancel.fig")), before);

  // OK with the comment as it was still marks the document modified.
  runModal<FigurePropertiesDlg>(openProperties,
                                [](FigurePropertiesDlg *) { return QDialogButtonBox::Ok; });
  EXPECT_TRUE(ctx->modified);
  EXPECT_TRUE(child->isWindowModified());
  EXPECT_EQ(ctx->drawing.comment, QStringLiteral("Entw\u00fcrfe"));

  // A new comment is stored and saved, without a step.
  ctx->resetModifiedflag();
  runModal<FigurePropertiesDlg>(openProperties, [](FigurePropertiesDlg *dialog) {
    dialog->findChild<QPlainTextEdit *>("objectComment")
        ->setPlainText(QStringLiteral("Plan\nzweite Zeile"));
    return QDialogButtonBox::Ok;
  });
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(readBack(QStringLiteral("props-new.fig"))->drawing.comment,
            QStringLiteral("Plan\nzweite Zeile"));

  // An emptied editor removes the figure comment.
  bool stayedOpen = true;
  runModal<FigurePropertiesDlg>(
      openProperties,
      [](FigurePropertiesDlg *dialog) {
        dialog->findChild<QPlainTextEdit *>("objectComment")->clear();
        return QDialogButtonBox::Ok;
      },
      &stayedOpen);
  EXPECT_FALSE(stayedOpen);
  EXPECT_EQ(ctx->drawing.comment, QString());
  EXPECT_EQ(readBack(QStringLiteral("props-cleared.fig"))->drawing.comment, QString());
  EXPECT_EQ(steps(), 0);
}

TEST_F(CommentDialogsTest, PropertiesCountCompoundMembersAndNeedADocument) {
  // A compound of three and a text: four objects.
  CFigContext *first = ctx;
  const QByteArray four = QByteArray(FIGURE).left(FIGURE.indexOf("2 1 0 1 0 7 50 -1 -1 0.000 0 0 "
                                                                 "-1 0 0 2\n\t 300 300"));
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("four.fig"), four));
  ASSERT_NE(ctx, first);
  QString count;
  runModal<FigurePropertiesDlg>(openProperties, [&](FigurePropertiesDlg *dialog) {
    count = dialog->findChild<QLabel *>("lbNumObjects")->text();
    return QDialogButtonBox::Cancel;
  });
  EXPECT_EQ(count, QStringLiteral("4"));

  // Without a document window the command opens nothing.
  for (QTChildFrm *frame : window->documentWindows()) {
    frame->figContext->resetModifiedflag();
    window->findSubWindow(frame)->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(window->documentWindows().isEmpty());
  bool opened = false;
  QTimer::singleShot(0, [&opened] {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      opened = true;
      modal->close();
    }
  });
  openProperties();
  QApplication::processEvents();
  EXPECT_FALSE(opened);
}

} // namespace TRAZEL_UNITY_ID
