// Fidelity against fig2dev: every object of the kitchen-sink figure, alone
// in a figure of its own, is painted by the figrender tool (the program's
// full redraw) and by "fig2dev -L png" at 80 dpi. The two images are aligned
// on their ink bounds and each object's ink must lie on the other's.
//
// Tolerance: an ink pixel is one that differs from white by more than 60 in
// some channel. With the images aligned, at least 90 % of either image's ink
// pixels must lie within 2 pixels of ink in the other, and the ink boxes may
// differ by at most 3 pixels in width and height. Two kinds get a looser
// bound, for reasons of the reference rather than of the painting:
//  - dash-dot line styles (3 to 5): 80 %. Our dots are antialiased at their
//    sub-pixel positions and partly fall below the ink level, fig2dev's are
//    whole pixels.
//  - open arcs with arrowheads: 75 % and 8 pixels. Our heads point along the
//    arc's tangent at its end; fig2dev aims them along a chord one head
//    length back, which tilts them inwards.
// Texts are compared by their ink boxes only (the fonts' metrics and
// hinting differ): width and height within 20 % plus 2 pixels.
#include "InkMask.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr double MIN_OVERLAP = 0.90;
constexpr int BOX_SLACK = 3;
constexpr double TEXT_SLACK = 0.20;

QString figrenderPath() {
  return QStringLiteral(TRAZEL_BINARY_DIR "/figrender");
}

using Mask = testsupport::InkMask;

struct Record {
  QString text;
  bool isText = false;

  // The share of ink and the box slack this record is held to.
  double minOverlap() const {
    const QStringList f = text.split(u' ');
    if (f.size() > 2 && f[0] == QLatin1String("2") && f[2].toInt() >= 3)
      return 0.80;
    if (isArcWithHeads(f))
      return 0.75;
    return MIN_OVERLAP;
  }
  int boxSlack() const { return isArcWithHeads(text.split(u' ')) ? 8 : BOX_SLACK; }
  static bool isArcWithHeads(const QStringList &f) {
    return f.size() > 14 && f[0] == QLatin1String("5") &&
           (f[13].toInt() != 0 || f[14].toInt() != 0);
  }
};

// The top-level object records of a FIG file, and its header.
bool splitFigure(const QString &path, QString *header, std::vector<Record> *records) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  // The "#FIG" line and the eight lines of orientation to resolution.
  int i = 0;
  int headerLines = 0;
  for (; i < lines.size() && headerLines < 8; ++i) {
    header->append(lines[i] + u'\n');
    if (!lines[i].startsWith(u'#'))
      ++headerLines;
  }
  int nesting = 0;
  for (; i < lines.size(); ++i) {
    const QString &line = lines[i];
    if (line.isEmpty())
      continue;
    if (nesting == 0 && !line.startsWith(u'\t'))
      records->push_back({QString(), line.startsWith(QLatin1String("4 "))});
    if (records->empty())
      return false;
    records->back().text += line + u'\n';
    if (line.startsWith(QLatin1String("6 ")))
      ++nesting;
    else if (line.startsWith(QLatin1String("-6")))
      --nesting;
  }
  return true;
}

bool run(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000))
    return false;
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void writePicture(const QString &path) {
  QImage pic(60, 45, QImage::Format_RGB32);
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 60; ++x)
      pic.setPixel(x, y, qRgb(x * 4, y * 5, 128));
  pic.save(path);
}

} // namespace

TEST(Fig2devCompare, KitchenSinkObjectsMatch) {
  if (QStandardPaths::findExecutable(QStringLiteral("fig2dev")).isEmpty())
    GTEST_SKIP() << "fig2dev missing";
  ASSERT_TRUE(QFile::exists(figrenderPath()));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  writePicture(dir.filePath(QStringLiteral("kitchen_pic.png")));
  QString header;
  std::vector<Record> records;
  ASSERT_TRUE(splitFigure(QStringLiteral(TRAZEL_SOURCE_DIR "/tests/data/kitchen_sink.fig"), &header,
                          &records));
  ASSERT_GE(records.size(), 40u);

  for (size_t n = 0; n < records.size(); ++n) {
    const Record &r = records[n];
    const QString fig = dir.filePath(QStringLiteral("object%1.fig").arg(n));
    QFile out(fig);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write((header + r.text).toUtf8());
    out.close();
    const QString ours = dir.filePath(QStringLiteral("ours%1.png").arg(n));
    const QString theirs = dir.filePath(QStringLiteral("theirs%1.png").arg(n));
    ASSERT_TRUE(run(figrenderPath(), {fig, ours})) << r.text.toStdString();
    ASSERT_TRUE(
        run(QStringLiteral("fig2dev"), {QStringLiteral("-L"), QStringLiteral("png"), fig, theirs}))
        << r.text.toStdString();
    const Mask a(QImage(ours).convertToFormat(QImage::Format_ARGB32));
    const Mask b(QImage(theirs).convertToFormat(QImage::Format_ARGB32));
    ASSERT_FALSE(a.box.isNull()) << "no ink of ours for\n" << r.text.toStdString();
    ASSERT_FALSE(b.box.isNull()) << "no ink of fig2dev for\n" << r.text.toStdString();
    if (r.isText) {
      EXPECT_LE(std::abs(a.box.width() - b.box.width()), TEXT_SLACK * b.box.width() + 2)
          << r.text.toStdString();
      EXPECT_LE(std::abs(a.box.height() - b.box.height()), TEXT_SLACK * b.box.height() + 2)
          << r.text.toStdString();
      continue;
    }
    EXPECT_LE(std::abs(a.box.width() - b.box.width()), r.boxSlack()) << r.text.toStdString();
    EXPECT_LE(std::abs(a.box.height() - b.box.height()), r.boxSlack()) << r.text.toStdString();
    const double ab = a.coveredBy(b), ba = b.coveredBy(a);
    EXPECT_GE(ab, r.minOverlap()) << "our ink near fig2dev's, object " << n << "\n"
                                  << r.text.toStdString();
    EXPECT_GE(ba, r.minOverlap()) << "fig2dev's ink near ours, object " << n << "\n"
                                  << r.text.toStdString();
  }
}

} // namespace TRAZEL_UNITY_ID
