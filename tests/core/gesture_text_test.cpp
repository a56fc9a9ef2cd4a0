// The text mode driven without a window: a press asks the window for a line
// (answered here as the document window's dialog would answer) and places
// it with the current text settings as one undo step; editText replaces a
// text's string as one step.
#include "GestureDriver.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/d_text.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

class GestureTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    modehooks::Hooks &h = modehooks::hooks();
    // Each question takes the next answer: a line, or no value for a cancel.
    h.enterText = [this](CFigContext *, QString *text) {
      asked.append(*text);
      if (answers.empty())
        return false;
      const std::optional<QString> answer = answers.front();
      answers.pop_front();
      if (!answer)
        return false;
      *text = *answer;
      return true;
    };
    h.showAttributesBar = [this](CFigContext *, FigObject *object) { pages.append(object); };
  }

  void click(int x, int y) { driver.feed({{Kind::Press, x, y}, {Kind::Release, x, y}}); }
  int steps() { return int(driver.ctx().undoQueue.undoList.size()); }

  GestureDriver driver;
  std::deque<std::optional<QString>> answers;
  QStringList asked;
  QList<FigObject *> pages;
};

TEST_F(GestureTextTest, APressPlacesTheLineWithTheCurrentTextSettings) {
  const struct {
    const char *name;
    int flags;
    int expectedFont;
  } rows[] = {
      {"PostScript font", 4, 16},
      {"LaTeX font", 0, 3},
      {"rigid PostScript font", 5, 16},
      {"special LaTeX font", 2, 3},
  };
  driver.selectCommand(cmd::Text);
  cur_textjust = T_CENTER_JUSTIFIED;
  cur_ps_font = 16;
  cur_latex_font = 3;
  cur_fontsize = 18;
  cur_textangle = 0.5f;
  cur_depth = 30;
  driver.ctx().penColor = 4;
  int x = 600;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    cur_textflags = row.flags;
    answers.push_back(QStringLiteral("abc"));
    const int before = steps();
    click(x, 1500);
    EXPECT_EQ(steps(), before + 1);
    auto *text = static_cast<FigText *>(driver.objects().last());
    ASSERT_EQ(text->objectType, O_TEXT);
    EXPECT_EQ(text->text, QStringLiteral("abc"));
    EXPECT_EQ(QPoint(text->x, text->y), QPoint(x, 1500));
    EXPECT_EQ(text->subType, T_CENTER_JUSTIFIED);
    EXPECT_EQ(text->font, row.expectedFont);
    EXPECT_EQ(text->fontFlags, row.flags);
    EXPECT_EQ(text->fontSize, 18);
    EXPECT_FLOAT_EQ(text->angle, 0.5f);
    EXPECT_EQ(text->color, 4);
    EXPECT_EQ(text->depth, 30);
    EXPECT_EQ(text->penColor, 0);
    EXPECT_EQ(text->fillColor, -1);
    EXPECT_EQ(text->thickness, 0);
    EXPECT_GT(text->length, 0) << "measured";
    EXPECT_TRUE(text->tagged);
    EXPECT_EQ(text->marked, 2);
    EXPECT_EQ(driver.ctx().curObject, text);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.last(), text);
    x += 1200;
  }
  // Every press asked afresh, with an empty line, and the mode stayed.
  EXPECT_EQ(asked, QStringList(4, QString()));
  EXPECT_EQ(cur_command, cmd::Text);
  const QString file = driver.figText();
  EXPECT_TRUE(file.contains(QStringLiteral(" 600 1500 abc\\001\n"))) << file.toStdString();
  EXPECT_TRUE(file.contains(QStringLiteral("4 1 4 30 0 16 18 0.5000 4 "))) << file.toStdString();

  driver.ctx().undoQueue.undo();
  EXPECT_EQ(driver.objects().size(), 3);
  driver.ctx().undoQueue.redo();
  EXPECT_EQ(driver.objects().size(), 4);
}

TEST_F(GestureTextTest, ACancelOrAnEmptyLineLeavesTheDocumentAlone) {
  driver.selectCommand(cmd::Text);
  const QString before = driver.figText();
  answers = {std::nullopt, QString()};
  click(600, 600);
  click(600, 600);
  // No answer at all (no window to ask): the same.
  click(600, 600);
  EXPECT_EQ(asked.size(), 3);
  EXPECT_TRUE(driver.objects().isEmpty());
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(driver.ctx().modified);
  EXPECT_TRUE(pages.isEmpty());
  EXPECT_EQ(driver.figText(), before);
}

TEST_F(GestureTextTest, EditTextRecordsOnlyAChangedString) {
  FigText *text = testsupport::makeText(driver.ctx().getNextId(), QStringLiteral("old"), 600, 600);
  text->depth = 50;
  text->fontSize = 12;
  text->fontFlags = 4;
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), text);
  text->texCallFailed = true;

  answers = {QStringLiteral("old"), std::nullopt, QStringLiteral("Old")};
  editText(&driver.ctx(), text); // the same string
  editText(&driver.ctx(), text); // cancelled
  EXPECT_EQ(asked, QStringList(2, QStringLiteral("old"))) << "the question starts from the string";
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(driver.ctx().modified);
  EXPECT_TRUE(text->texCallFailed);

  editText(&driver.ctx(), text); // only the case differs: a change
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(text->text, QStringLiteral("Old"));
  EXPECT_FALSE(text->texCallFailed);
  EXPECT_EQ(text->marked, 1);
  EXPECT_TRUE(driver.ctx().modified);
  EXPECT_TRUE(driver.figText().contains(QStringLiteral(" 600 600 Old\\001\n")));

  driver.ctx().undoQueue.undo();
  EXPECT_EQ(text->text, QStringLiteral("old"));
  EXPECT_TRUE(text->texCallFailed);
  driver.ctx().undoQueue.redo();
  EXPECT_EQ(text->text, QStringLiteral("Old"));
  EXPECT_FALSE(text->texCallFailed);

  // An empty string is a change too: the text stays, empty.
  answers = {QString()};
  editText(&driver.ctx(), text);
  EXPECT_EQ(steps(), 2);
  EXPECT_TRUE(text->text.isEmpty());
  EXPECT_EQ(driver.objects().size(), 1);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
