// A figure with every object kind and sub-type is written byte for byte as the
// FIG format describes it, read back with ids, links, colours and comments,
// and written again identically; the real fig2dev accepts the file.
#include "fig_test_util.h"

#include "fig/globals.h"
#include "model/ObjectFunctions.h"
#include "model/settings.h"
#include "render/font.h"

#include <QImage>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::makeArrow;
using testsupport::makeChain;

// Gives the values shared by most objects of the figure and returns the object in its own type, so
// that it can wrap a new. Members not set here keep their defaults, which show in the expected
// lines as area fill -1 and style value 0.000. Texts are built apart, since they have one color in
// place of pen and fill.
template <class T> T *attrs(T *o, long id, int subType, int depth) {
  o->id = id;
  o->subType = subType;
  o->depth = depth;
  o->thickness = 1;
  o->penColor = 0;
  o->fillColor = 7;
  return o;
}

// The parameters follow the order of the fields in the file, so a call can be compared with its
// expected line from left to right. Direction 1 is the field before the angle.
FigEllipse *ellipse(long id, int sub, int depth, int cx, int cy, int rx, int ry, int sx, int sy,
                    int ex, int ey) {
  auto *e = attrs(new FigEllipse, id, sub, depth);
  e->direction = 1;
  e->center = FigPoint(cx, cy);
  e->radii = FigPoint(rx, ry);
  e->start = FigPoint(sx, sy);
  e->end = FigPoint(ex, ey);
  return e;
}

// The object keeps the head of the chain as it is given, so each call needs a chain of its own.
FigLine *line(long id, int sub, int depth, FigPoint *pts) {
  auto *l = attrs(new FigLine, id, sub, depth);
  l->points = pts;
  return l;
}

// Each point needs one factor in sf, because the file lists as many factors as points.
FigSpline *spline(long id, int sub, int depth, FigPoint *pts, std::initializer_list<double> sf) {
  auto *s = attrs(new FigSpline, id, sub, depth);
  s->points = pts;
  s->shapeFactors = testsupport::makeShapeFactors(sf);
  return s;
}

FigText *text(CFigContext *ctx, long id, int sub, int depth, int color, int font, int size,
              float angle, int flags, int x, int y, const QString &str) {
  auto *t = new FigText;
  t->id = id;
  t->subType = sub;
  t->depth = depth;
  t->color = color;
  t->font = font;
  t->fontSize = size;
  t->angle = angle;
  t->fontFlags = flags;
  t->x = x;
  t->y = y;
  t->text = str;
  // Must come last, as it measures the finished text. metrics() later reads the ascent, descent
  // and length that it leaves.
  pf_textwidth(ctx, t, ctx->zoom);
  return t;
}

// Ties p to the object with the id target. leftIdx is the index of the point at the left end of
// the segment that is touched, or -1 if no segment is named.
void link(FigPoint *p, long target, int leftIdx) {
  p->link = new FigLink(target, p);
  p->link->targetLeftPointIdx = leftIdx;
}

// Stores the bounds in the compound itself and returns them as the file gives them, upper left
// before lower right. The members must be in place before the call.
QString corners(CFigContext *ctx, FigCompound *c) {
  c->getBounds(ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, false,
               true);
  return QStringLiteral("%1 %2 %3 %4")
      .arg(c->upperLeft.x)
      .arg(c->upperLeft.y)
      .arg(c->lowerRight.x)
      .arg(c->lowerRight.y);
}

// Height and length depend on the fonts at hand, so they are taken from the measured text and not
// written down as fixed numbers.
QString metrics(FigText *t) {
  return QStringLiteral("%1 %2").arg(t->ascent + t->descent).arg(t->length);
}

// Fills ctx with the figure and returns the file it must give.
QByteArray buildFigure(CFigContext *ctx) {
  // These settings become the header lines in this order: Landscape, Center, Inches, Letter,
  // 100.00, Single and -2.
  ctx->landscape = true;
  ctx->flushLeft = false;
  ctx->metric = false;
  ctx->paperIndex = 0;
  ctx->magnification = 100.0f;
  ctx->multiplePages = false;
  ctx->transparentColor = -2;
  // Each line of the comment gets its own "# " in the file.
  ctx->drawing.comment = QStringLiteral("figure line a\nfigure line b");
  // User colors are numbered from 32 in the file, so index 0 is written as 32 and index 5 as 37.
  // The parts are written in hex: 255, 128, 0 gives #ff8000.
  ctx->drawing.userColors.insert(0, QColor(255, 128, 0));
  ctx->drawing.userColors.insert(5, QColor(1, 2, 3));
  QList<FigObject *> &objs = ctx->drawing.objects;

  // Nearly every field differs from the defaults, so a field that is left out or swapped shows in
  // the line. Fill color 32 is user color 0 from above.
  FigEllipse *e1 = ellipse(10, 1, 50, 1200, 1200, 600, 300, 1200, 1200, 1800, 1200);
  e1->comment = QStringLiteral("an ellipse");
  e1->lineStyle = 1;
  e1->thickness = 2;
  e1->penColor = 4;
  e1->fillColor = 32;
  e1->areaFill = 20;
  e1->styleVal = 4.0f;
  e1->angle = 0.5f;
  objs << e1;
  objs << ellipse(11, 2, 51, 3000, 1200, 400, 200, 2600, 1000, 3400, 1400);
  FigEllipse *e3 = ellipse(12, 3, 52, 4500, 1200, 300, 300, 4500, 1200, 4800, 1200);
  e3->fillColor = -1;
  objs << e3;
  FigEllipse *e4 = ellipse(13, 4, 53, 6000, 1200, 250, 250, 5750, 1200, 6250, 1200);
  e4->lineStyle = 2;
  e4->penColor = 1;
  e4->fillColor = 2;
  e4->areaFill = 41;
  e4->styleVal = 3.0f;
  objs << e4;

  // Thirteen points, because the writer puts six on a line: the expected text has two full lines
  // and a third with one point.
  FigLine *l1 = line(20, 1, 60,
                     makeChain({{600, 3000},
                                {700, 3100},
                                {800, 3000},
                                {900, 3100},
                                {1000, 3000},
                                {1100, 3100},
                                {1200, 3000},
                                {1300, 3100},
                                {1400, 3000},
                                {1500, 3100},
                                {1600, 3000},
                                {1700, 3100},
                                {1800, 3000}}));
  // The forward arrow is written first. The odd sizes of the backward one, 75.5 and 150.25, show
  // the two decimals of the format.
  l1->forwardArrow = makeArrow(1, 1, 1.0f, 60.0f, 120.0f);
  l1->backwardArrow = makeArrow(2, 0, 1.5f, 75.5f, 150.25f);
  link(l1->points, 10, -1);
  // Object 21 is made only further down. That works because a link holds the id of its target, not
  // a pointer to it.
  link(l1->getPoint(12), 21, 1);
  objs << l1;
  objs << line(21, 2, 61,
               makeChain({{2400, 2400}, {3600, 2400}, {3600, 3600}, {2400, 3600}, {2400, 2400}}));
  objs << line(22, 3, 62, makeChain({{4000, 2400}, {5000, 2400}, {4500, 3200}, {4000, 2400}}));
  FigLine *arcbox = line(
      23, 4, 63, makeChain({{5400, 2400}, {6600, 2400}, {6600, 3600}, {5400, 3600}, {5400, 2400}}));
  // Written in the radius field, which is -1 for the other lines of the figure.
  arcbox->radius = 7;
  objs << arcbox;
  FigLine *pic = line(
      24, 5, 64, makeChain({{7000, 2400}, {8200, 2400}, {8200, 3600}, {7000, 3600}, {7000, 2400}}));
  pic->fillColor = -1;
  // The picture adds a line before the points, with the flipped flag and the file name. The name
  // has no directory; SetUp puts the picture into the directory for temporary files, where the
  // figure is written too.
  pic->pic = new FigPic;
  pic->pic->fileName = QStringLiteral("pic.png");
  pic->pic->flipped = 1;
  objs << pic;
  FigLine *l2 = line(25, 1, 65, makeChain({{600, 6000}, {1500, 6000}}));
  l2->thickness = 2;
  l2->joinStyle = 1;
  l2->capStyle = 2;
  // The target is a closed spline, which is added later and checked separately after reading.
  link(l2->getPoint(1), 31, -1);
  objs << l2;

  // Nine points and nine factors, to pass both limits: points break after six on a line, factors
  // after eight.
  objs << spline(30, 0, 70,
                 makeChain({{600, 4200},
                            {900, 4500},
                            {1200, 4200},
                            {1500, 4500},
                            {1800, 4200},
                            {2100, 4500},
                            {2400, 4200},
                            {2700, 4500},
                            {3000, 4200}}),
                 {0, 1, 1, 1, 1, 1, 1, 1, 0});
  objs << spline(31, 1, 71, makeChain({{3600, 4200}, {4200, 4200}, {3900, 4800}}), {1, 1, 1});
  // The open splines, 30, 32 and 34, have the factor 0 at both ends; in the closed ones, 31, 33
  // and 35, no factor is 0.
  FigSpline *s2 =
      spline(32, 2, 72, makeChain({{4500, 4200}, {4800, 4800}, {5100, 4200}}), {0, -1, 0});
  s2->capStyle = 1;
  s2->forwardArrow = makeArrow(3, 1, 1.0f, 60.0f, 120.0f);
  objs << s2;
  objs << spline(33, 3, 73, makeChain({{5400, 4200}, {6000, 4200}, {5700, 4800}}), {-1, -1, -1});
  FigSpline *s4 =
      spline(34, 4, 74, makeChain({{6300, 4200}, {6600, 4800}, {6900, 4200}}), {0, 0.5, 0});
  s4->backwardArrow = makeArrow(14, 1, 2.0f, 90.0f, 180.0f);
  objs << s4;
  objs << spline(35, 5, 75, makeChain({{7200, 4200}, {7800, 4200}, {7800, 4800}, {7200, 4800}}),
                 {-0.5, -0.5, -0.5, -0.5});

  // Three ways to write a character: é stands as itself in UTF-8, the backslash is doubled, and
  // the tab of the next text becomes \011.
  FigText *t0 =
      text(ctx, 40, 0, 40, 0, 0, 12, 0.0f, 4, 600, 5400, QString::fromUtf8("Hello \xC3\xA9 a\\b"));
  FigText *t1 = text(ctx, 41, 1, 41, 4, 16, 14, 0.25f, 4, 3000, 5400, QStringLiteral("tab\there"));
  // The text holds a real backslash followed by 001. Written as it is, it would look like the
  // terminator and end the string after x; doubled, it stays part of the text.
  FigText *t2 = text(ctx, 42, 2, 42, 32, 2, 10, 0.0f, 2, 6000, 5400, QStringLiteral("x\\001y"));
  objs << t0 << t1 << t2;

  // The arc's sub-type is written one higher than it is stored: 0 becomes 1 here, and 1 becomes 2
  // for the next arc. The center is written with three decimals, so 1500.5 gives 1500.500.
  auto *a0 = attrs(new FigArc, 50, 0, 80);
  a0->direction = 1;
  a0->centerX = 1500.5f;
  a0->centerY = 6600.0f;
  a0->point[0] = FigPoint(1200, 6600);
  a0->point[1] = FigPoint(1500, 6300);
  a0->point[2] = FigPoint(1800, 6600);
  a0->forwardArrow = makeArrow(1, 0, 1.0f, 60.0f, 120.0f);
  a0->backwardArrow = makeArrow(1, 0, 1.0f, 60.0f, 120.0f);
  objs << a0;
  // Direction and arrows are left alone here, and the expected line has 0 in all three fields.
  auto *a1 = attrs(new FigArc, 51, 1, 81);
  a1->areaFill = 20;
  a1->centerX = 2700.0f;
  a1->centerY = 6600.0f;
  a1->point[0] = FigPoint(2400, 6600);
  a1->point[1] = FigPoint(2700, 6300);
  a1->point[2] = FigPoint(3000, 6600);
  objs << a1;

  // A compound inside a compound. In the file the outer one opens first, the inner one follows its
  // line, and two lines with -6 close them.
  auto *inner = new FigCompound;
  inner->id = 62;
  *inner->members << ellipse(63, 3, 91, 5400, 6300, 300, 300, 5400, 6300, 5700, 6300);
  auto *outer = new FigCompound;
  outer->id = 60;
  outer->comment = QStringLiteral("group");
  *outer->members << line(61, 1, 90, makeChain({{4200, 6000}, {4800, 6600}})) << inner;
  // Taken once both compounds have their members, since the bounds come from these. The strings
  // fill %6 and %5 of the expected text.
  const QString innerCorners = corners(ctx, inner);
  const QString outerCorners = corners(ctx, outer);
  objs << outer;

  // Ids and links stand in METADATA comments before the object, ahead of its own comment. The
  // values go in through a single arg() call, which replaces all places in one pass, so a percent
  // sign in a value would not be taken for a place. The outer corners come before the inner ones,
  // as in the file.
  const QString expected =
      QStringLiteral(
          "#FIG 3.2\n"
          "Landscape\n"
          "Center\n"
          "Inches\n"
          "Letter  \n"
          "100.00\n"
          "Single\n"
          "-2\n"
          "# Created by Trazel version %1\n"
          "# METADATA <version>1.0</version>\n"
          "# figure line a\n"
          "# figure line b\n"
          "1200 2\n"
          "0 32 #ff8000\n"
          "0 37 #010203\n"
          "# METADATA <id>10</id>\n"
          "# an ellipse\n"
          "1 1 1 2 4 32 50 -1 20 4.000 1 0.5000 1200 1200 600 300 1200 1200 1800 1200\n"
          "# METADATA <id>11</id>\n"
          "1 2 0 1 0 7 51 -1 -1 0.000 1 0.0000 3000 1200 400 200 2600 1000 3400 1400\n"
          "# METADATA <id>12</id>\n"
          "1 3 0 1 0 -1 52 -1 -1 0.000 1 0.0000 4500 1200 300 300 4500 1200 4800 1200\n"
          "# METADATA <id>13</id>\n"
          "1 4 2 1 1 2 53 -1 41 3.000 1 0.0000 6000 1200 250 250 5750 1200 6250 1200\n"
          "# METADATA <id>20</id>\n"
          "# METADATA <link srcPointIdx=0 targetObjId=10 targetLeftPointIdx=-1/>\n"
          "# METADATA <link srcPointIdx=12 targetObjId=21 targetLeftPointIdx=1/>\n"
          "2 1 0 1 0 7 60 -1 -1 0.000 0 0 -1 1 1 13\n"
          "\t1 1 1.00 60.00 120.00\n"
          "\t2 0 1.50 75.50 150.25\n"
          "\t 600 3000 700 3100 800 3000 900 3100 1000 3000 1100 3100\n"
          "\t 1200 3000 1300 3100 1400 3000 1500 3100 1600 3000 1700 3100\n"
          "\t 1800 3000\n"
          "# METADATA <id>21</id>\n"
          "2 2 0 1 0 7 61 -1 -1 0.000 0 0 -1 0 0 5\n"
          "\t 2400 2400 3600 2400 3600 3600 2400 3600 2400 2400\n"
          "# METADATA <id>22</id>\n"
          "2 3 0 1 0 7 62 -1 -1 0.000 0 0 -1 0 0 4\n"
          "\t 4000 2400 5000 2400 4500 3200 4000 2400\n"
          "# METADATA <id>23</id>\n"
          "2 4 0 1 0 7 63 -1 -1 0.000 0 0 7 0 0 5\n"
          "\t 5400 2400 6600 2400 6600 3600 5400 3600 5400 2400\n"
          "# METADATA <id>24</id>\n"
          "2 5 0 1 0 -1 64 -1 -1 0.000 0 0 -1 0 0 5\n"
          "\t1 pic.png\n"
          "\t 7000 2400 8200 2400 8200 3600 7000 3600 7000 2400\n"
          "# METADATA <id>25</id>\n"
          "# METADATA <link srcPointIdx=1 targetObjId=31 targetLeftPointIdx=-1/>\n"
          "2 1 0 2 0 7 65 -1 -1 0.000 1 2 -1 0 0 2\n"
          "\t 600 6000 1500 6000\n"
          "# METADATA <id>30</id>\n"
          "3 0 0 1 0 7 70 -1 -1 0.000 0 0 0 9\n"
          "\t 600 4200 900 4500 1200 4200 1500 4500 1800 4200 2100 4500\n"
          "\t 2400 4200 2700 4500 3000 4200\n"
          "\t 0.000 1.000 1.000 1.000 1.000 1.000 1.000 1.000\n"
          "\t 0.000\n"
          "# METADATA <id>31</id>\n"
          "3 1 0 1 0 7 71 -1 -1 0.000 0 0 0 3\n"
          "\t 3600 4200 4200 4200 3900 4800\n"
          "\t 1.000 1.000 1.000\n"
          "# METADATA <id>32</id>\n"
          "3 2 0 1 0 7 72 -1 -1 0.000 1 1 0 3\n"
          "\t3 1 1.00 60.00 120.00\n"
          "\t 4500 4200 4800 4800 5100 4200\n"
          "\t 0.000 -1.000 0.000\n"
          "# METADATA <id>33</id>\n"
          "3 3 0 1 0 7 73 -1 -1 0.000 0 0 0 3\n"
          "\t 5400 4200 6000 4200 5700 4800\n"
          "\t -1.000 -1.000 -1.000\n"
          "# METADATA <id>34</id>\n"
          "3 4 0 1 0 7 74 -1 -1 0.000 0 0 1 3\n"
          "\t14 1 2.00 90.00 180.00\n"
          "\t 6300 4200 6600 4800 6900 4200\n"
          "\t 0.000 0.500 0.000\n"
          "# METADATA <id>35</id>\n"
          "3 5 0 1 0 7 75 -1 -1 0.000 0 0 0 4\n"
          "\t 7200 4200 7800 4200 7800 4800 7200 4800\n"
          "\t -0.500 -0.500 -0.500 -0.500\n"
          "# METADATA <id>40</id>\n"
          "4 0 0 40 -1 0 12 0.0000 4 %2 600 5400 Hello \u00e9 a\\\\b\\001\n"
          "# METADATA <id>41</id>\n"
          "4 1 4 41 -1 16 14 0.2500 4 %3 3000 5400 tab\\011here\\001\n"
          "# METADATA <id>42</id>\n"
          "4 2 32 42 -1 2 10 0.0000 2 %4 6000 5400 x\\\\001y\\001\n"
          "# METADATA <id>50</id>\n"
          "5 1 0 1 0 7 80 -1 -1 0.000 0 1 1 1 1500.500 6600.000 1200 6600 1500 6300 1800 6600\n"
          "\t1 0 1.00 60.00 120.00\n"
          "\t1 0 1.00 60.00 120.00\n"
          "# METADATA <id>51</id>\n"
          "5 2 0 1 0 7 81 -1 20 0.000 0 0 0 0 2700.000 6600.000 2400 6600 2700 6300 3000 6600\n"
          "# METADATA <id>60</id>\n"
          "# group\n"
          "6 %5\n"
          "# METADATA <id>61</id>\n"
          "2 1 0 1 0 7 90 -1 -1 0.000 0 0 -1 0 0 2\n"
          "\t 4200 6000 4800 6600\n"
          "# METADATA <id>62</id>\n"
          "6 %6\n"
          "# METADATA <id>63</id>\n"
          "1 3 0 1 0 7 91 -1 -1 0.000 1 0.0000 5400 6300 300 300 5400 6300 5700 6300\n"
          "-6\n"
          "-6\n")
          .arg(getTrazelVersionString(true), metrics(t0), metrics(t1), metrics(t2), outerCorners,
               innerCorners);
  // Matches the encoding that SetUp of FigGolden prescribes; é is then written as two bytes.
  return expected.toUtf8();
}

// Fixes what the expected bytes depend on: the font substitutions and UTF-8 as encoding. It also
// makes a small real picture, so that the reader finds pic.png when it loads the figure.
class FigGolden : public testsupport::HookedTest {
protected:
  void SetUp() override {
    installFontSubstitutions();
    environmentPreferencesData.fileEncoding = QStringLiteral("UTF-8");
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(testsupport::tempPath(QStringLiteral("pic.png")));
  }
};

// Writes the figure, reads it into a second context and writes it from there. The first comparison
// checks the writer against the format, the second checks that reading loses nothing the writer
// puts out.
TEST_F(FigGolden, EveryKindIsWrittenAsTheFormatSaysAndReadsBackByteIdentical) {
  CFigContext ctx;
  const QByteArray expected = buildFigure(&ctx);
  const QByteArray first = figtest::writeBytes(&ctx, QStringLiteral("golden.fig"));
  EXPECT_EQ(QString::fromUtf8(first), QString::fromUtf8(expected));
  // The count is 4 ellipses, 6 lines, 6 splines, 3 texts and 2 arcs, plus the line and the ellipse
  // inside the compounds. The two compounds themselves are not counted.
  EXPECT_EQ(hooks.statusMessages.last(), QStringLiteral("%1 object(s) saved in \"%2\"")
                                             .arg(23)
                                             .arg(testsupport::tempPath("golden.fig")));

  CFigContext back;
  ASSERT_TRUE(load_file(&back, testsupport::tempPath(QStringLiteral("golden.fig"))));
  // The reader counts in the same way as the writer, 23 again.
  EXPECT_EQ(hooks.statusMessages.last(), QStringLiteral("Opened \"%1\" Figure contains 23 objects")
                                             .arg(testsupport::tempPath("golden.fig")));
  const QByteArray second = figtest::writeBytes(&back, QStringLiteral("golden2.fig"));
  EXPECT_EQ(second, first);

  // What the file carries besides the bytes: ids, links, colours, comments.
  QList<FigObject *> *all = &back.drawing.objects;
  // The highest id of the file, although object 63 lies two compounds deep.
  EXPECT_EQ(back.lastId, 63);
  EXPECT_EQ(back.drawing.comment, QStringLiteral("figure line a\nfigure line b"));
  EXPECT_EQ(back.drawing.userColors.value(0), QColor(255, 128, 0));
  // Shades are kept under the same index as the user color, here the second one, 5.
  EXPECT_TRUE(back.drawing.shades.contains(5));
  EXPECT_EQ(findObjectById(all, 10)->comment, QStringLiteral("an ellipse"));
  auto *l1 = static_cast<FigLine *>(findObjectById(all, 20));
  ASSERT_TRUE(l1->points->link);
  EXPECT_EQ(l1->points->link->targetObjId, 10);
  // The index -1 names no segment, so there is no point to refer to.
  EXPECT_EQ(l1->points->link->targetLeftPoint, nullptr);
  FigLink *toBox = l1->getPoint(12)->link;
  ASSERT_TRUE(toBox);
  auto *box = static_cast<FigLine *>(findObjectById(all, 21));
  // The file holds only the left index, 1. The pointers and the right index, 2, are worked out on
  // reading, and they refer to the points of the box that was read, not to those of the first
  // context.
  EXPECT_EQ(toBox->targetLeftPoint, box->getPoint(1));
  EXPECT_EQ(toBox->targetRightPoint, box->getPoint(2));
  EXPECT_EQ(toBox->targetRightPointIdx, 2);
  // A line attached to a closed spline keeps its link.
  auto *l2 = static_cast<FigLine *>(findObjectById(all, 25));
  ASSERT_TRUE(l2->getPoint(1)->link);
  EXPECT_EQ(l2->getPoint(1)->link->targetObjId, 31);
  auto *pic = static_cast<FigLine *>(findObjectById(all, 24));
  ASSERT_TRUE(pic->pic);
  EXPECT_EQ(pic->pic->fileName, QStringLiteral("pic.png"));
  EXPECT_EQ(pic->pic->flipped, 1);
  // The picture file itself was found and loaded, not just its name.
  EXPECT_TRUE(pic->pic->pixmap);
  EXPECT_EQ(static_cast<FigText *>(findObjectById(all, 41))->text, QStringLiteral("tab\there"));
  // The doubled backslash is read as one, and the digits after it stay digits.
  EXPECT_EQ(static_cast<FigText *>(findObjectById(all, 42))->text, QStringLiteral("x\\001y"));
  // Type 2 of the file is sub-type 1 again in memory.
  EXPECT_EQ(static_cast<FigArc *>(findObjectById(all, 51))->subType, 1);
  // The comment "group" stands before the compound's line and must not pass to the first member,
  // which comes right after it. The search by id also reaches members of compounds.
  EXPECT_EQ(findObjectById(all, 61)->comment, QString());
  EXPECT_EQ(findObjectById(all, 60)->comment, QStringLiteral("group"));
}

TEST_F(FigGolden, TheRealFig2devAcceptsTheFile) {
  if (!figtest::havePrograms({QStringLiteral("fig2dev")}))
    GTEST_SKIP() << "fig2dev is not installed";
  CFigContext ctx;
  // Only the filled context is needed; the expected bytes that are returned play no part here.
  buildFigure(&ctx);
  const QString path = testsupport::tempPath(QStringLiteral("forfig2dev.fig"));
  ASSERT_TRUE(write_file(&ctx, path));
  QByteArray err;
  // Success is exit status 0. The EPS is not looked at, and the error output is shown if the run
  // fails.
  EXPECT_EQ(figtest::run(QStringLiteral("fig2dev"),
                         {QStringLiteral("-L"), QStringLiteral("eps"), path,
                          testsupport::tempPath(QStringLiteral("forfig2dev.eps"))},
                         nullptr, &err),
            0)
      << err.constData();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
