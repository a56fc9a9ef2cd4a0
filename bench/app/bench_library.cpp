// Listing a folder of the clip library: 100 clips of 50 objects each (the
// drawing-like mix of bench/realFigure.h gathered on a page, 12 of each
// hundred texts, LaTeX previews off), each read, fitted and painted into its
// thumbnail, as a click on the folder does. The time is one listing; the
// counter gives the largest growth of the resident memory during a listing
// (the first one, before the allocator keeps memory freed by the earlier
// dialogs).
#include "bench/app/appBench.h"
#include "bench/processMemory.h"
#include "bench/realFigure.h"
#include "fig/f_save.h"
#include "library/LibraryDlg.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "model/u_translate.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr int CLIPS = 100;
constexpr int OBJECTS_PER_CLIP = 50;

bool writeClips(const QString &folder) {
  if (!QDir().mkpath(folder))
    return false;
  for (int c = 0; c < CLIPS; ++c) {
    CFigContext clip;
    for (int i = 0; i < OBJECTS_PER_CLIP; ++i) {
      FigObject *obj = realfigure::makeObject(&clip, c * OBJECTS_PER_CLIP + i, 0);
      int x1, y1, x2, y2;
      obj->getBounds(&clip, &x1, &y1, &x2, &y2, false, false);
      // From the figure's 240,000 x 180,000 units onto 12,000 x 9,000.
      translate_object(obj, (x1 + x2) / 40 - (x1 + x2) / 2, (y1 + y2) / 40 - (y1 + y2) / 2);
      obj->id = clip.getNextId();
      clip.drawing.objects.append(obj);
    }
    clip.drawing.comment = QStringLiteral("clip %1").arg(c);
    if (!write_file(&clip, folder + QStringLiteral("/clip%1.fig").arg(c, 3, 10, QLatin1Char('0'))))
      return false;
  }
  return true;
}

void BM_LibraryListFolder(benchmark::State &state) {
  const QString root = workDir() + QStringLiteral("/bench-library");
  static const bool written = writeClips(root + QStringLiteral("/A"));
  if (!written) {
    state.SkipWithError("the clips could not be written");
    return;
  }
  const LibrarySettings saved = librarySettings;
  librarySettings.libraryRootDirectory = root;
  librarySettings.renderLatexInLibraries = false;
  long peakGrowth = 0;
  int listed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A dialog of its own for each listing, the folder selected without
    // listing it yet: every listing starts alike.
    auto dialog = std::make_unique<LibraryDlg>();
    auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("dirTree"));
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("thumbnails"));
    if (!tree || tree->topLevelItemCount() != 1) {
      state.SkipWithError("the library folder is not listed");
      break;
    }
    {
      const QSignalBlocker blocker(tree);
      tree->setCurrentItem(tree->topLevelItem(0));
    }
    const long before = processmemory::statusKiB("VmRSS");
    const bool peakKnown = processmemory::resetPeak();
    state.ResumeTiming();
    dialog->onRefreshFolder();
    state.PauseTiming();
    if (peakKnown)
      peakGrowth = std::max(peakGrowth, processmemory::statusKiB("VmHWM") - before);
    listed = list->count();
    dialog.reset();
    state.ResumeTiming();
  }
  if (listed != CLIPS)
    state.SkipWithError("not every clip was listed");
  state.counters["clips"] = listed;
  state.counters["peak_growth_MB"] = double(peakGrowth) / 1024.0;
  librarySettings = saved;
}
BENCHMARK(BM_LibraryListFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

} // namespace TRAZEL_UNITY_ID
