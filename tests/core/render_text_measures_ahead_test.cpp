// Texts measured on the text thread ahead of a paint measure as the paint
// measures them itself, in every font, with ISO 8859-1 characters; only the
// texts the paint would measure are asked for.
#include "fig/fontMetrics.h"
#include "fig/longText.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "render/font.h"
#include "render/textSprites.h"
#include "render/workInParts.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

struct Measured {
  int width, ascent, descent, height, length;
  bool operator==(const Measured &o) const {
    return width == o.width && ascent == o.ascent && descent == o.descent && height == o.height &&
           length == o.length;
  }
};

Measured measuredOf(const FigText &t) {
  return {t.width, t.ascent, t.descent, t.height, t.length};
}

std::vector<std::unique_ptr<FigText>> texts() {
  std::vector<std::unique_ptr<FigText>> all;
  const QString chars[] = {QStringLiteral("Qy fj Wg"),
                           QString::fromLatin1("Gr\xf6\xdf"
                                               "e caf\xe9, \xbd \xff"),
                           QStringLiteral("x")};
  for (int font = 0; font < 35; ++font)
    for (int size : {5, 12, 30})
      for (const QString &c : chars) {
        auto t = std::make_unique<FigText>();
        t->fontFlags = 4;
        t->font = font;
        t->fontSize = size;
        t->text = c;
        all.push_back(std::move(t));
      }
  return all;
}

// Waits until the text thread has run everything asked of it so far: it
// runs what is asked in order.
void waitForTextThread() {
  struct Mark : WorkAhead {
    void work() override {}
  };
  auto mark = std::make_shared<Mark>();
  WorkAhead::ask(mark, WorkAhead::Threads::Text);
  // Without the event loop, which would run other work; a thread that never
  // gets there is ended by the test's time limit.
  while (!mark->hasRun())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<FigObject *> objectsOf(const std::vector<std::unique_ptr<FigText>> &texts) {
  std::vector<FigObject *> objects;
  for (const auto &t : texts)
    objects.push_back(t.get());
  return objects;
}

// 80 pixels per inch at zoom 1, with the program's fonts and nothing
// measured yet.
class TextMeasuresAheadTest : public ::testing::Test {
protected:
  void SetUp() override {
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 1.0f;
    installFontSubstitutions();
  }
  CFigContext ctx;
};

TEST_F(TextMeasuresAheadTest, TheThreadMeasuresAsThePaint) {
  // What the paint measures itself, with nothing kept.
  auto own = texts();
  for (auto &t : own)
    pf_textwidth(&ctx, t.get(), ctx.zoom);

  installFontSubstitutions();
  auto ahead = texts();
  std::vector<FigObject *> objects = objectsOf(ahead);
  // Neither LaTeX texts nor long ones nor texts measured at this zoom are
  // the thread's to measure.
  FigText latex, measured, longText;
  latex.fontFlags = 2;
  latex.text = QStringLiteral("LaTeX $x$");
  measured.text = QStringLiteral("measured");
  measured.cachedZoom = ctx.zoom;
  longText.text = QString(20000, QLatin1Char('w'));
  ASSERT_TRUE(isLongText(longText.text));
  for (FigText *t : {&latex, &measured, &longText}) {
    t->fontSize = 12;
    objects.push_back(t);
  }

  TextMeasuresAhead asked;
  asked.ask(&ctx, objects, 0, objects.size());
  waitForTextThread();
  asked.takeBefore(objects.size());
  for (FigText *t : {&latex, &measured, &longText})
    EXPECT_FALSE(textMeasuresKept(t->font, textPixelSize(&ctx, t->fontSize, ctx.zoom), t->text))
        << t->text.left(20).toStdString();
  for (std::size_t i = 0; i < ahead.size(); ++i) {
    FigText &t = *ahead[i];
    SCOPED_TRACE(testing::Message() << "font " << t.font << " size " << t.fontSize << " text "
                                    << t.text.toStdString());
    const int pixelSize = textPixelSize(&ctx, t.fontSize, ctx.zoom);
    ASSERT_TRUE(textMeasuresKept(t.font, pixelSize, t.text));
    EXPECT_TRUE(foundFontNameKept(t.font, pixelSize));
    pf_textwidth(&ctx, &t, ctx.zoom);
    EXPECT_TRUE(measuredOf(t) == measuredOf(*own[i]))
        << "width " << t.width << " / " << own[i]->width << ", ascent " << t.ascent << " / "
        << own[i]->ascent;
  }
}

// Measures asked for and not yet made when the paint comes to them are left
// to the paint; measures asked for before the fonts changed are not kept.
TEST_F(TextMeasuresAheadTest, LateOrStaleMeasuresAreNotKept) {
  auto all = texts();
  const std::vector<FigObject *> objects = objectsOf(all);
  const FigText &first = *all.front();
  const int pixelSize = textPixelSize(&ctx, first.fontSize, ctx.zoom);

  {
    // Held: no thread begins what is asked.
    TextMeasuresAhead asked;
    WorkAhead::holdStarts();
    asked.ask(&ctx, objects, 0, objects.size());
    asked.takeBefore(objects.size());
    WorkAhead::startHeld();
    EXPECT_FALSE(textMeasuresKept(first.font, pixelSize, first.text));
  }
  {
    TextMeasuresAhead asked;
    asked.ask(&ctx, objects, 0, objects.size());
    waitForTextThread();
    installFontSubstitutions();
    asked.takeBefore(objects.size());
    EXPECT_FALSE(textMeasuresKept(first.font, pixelSize, first.text));
  }
  {
    TextMeasuresAhead asked;
    asked.ask(&ctx, objects, 0, objects.size());
    waitForTextThread();
    asked.takeBefore(objects.size());
    EXPECT_TRUE(textMeasuresKept(first.font, pixelSize, first.text));
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
