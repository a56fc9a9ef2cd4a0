// The clips of a folder: listing with thumbnails, fitting, comments,
// creating clips from the selection of the active document, renaming,
// deleting and moving them by real drag data.

#include "LibraryFixture.h"

#include "Builders.h"
#include "SmallFileSystem.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/w_layers.h"
#include "render/u_bound.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSet>

namespace TRAZEL_UNITY_ID {

using librarytest::box;
using librarytest::figFile;
using librarytest::put;
using testsupport::linkTo;
using testsupport::makeBox;
using testsupport::makeLine;

namespace {

// Exports a clip file with fig2dev to EPS; its exit code, or -1.
int exportEps(const QString &path) {
  // Standard input is the null device, so fig2dev gets an immediate end of file and cannot wait on
  // the terminal of the test run.
  QProcess fig2dev;
  fig2dev.setStandardInputFile(QProcess::nullDevice());
  fig2dev.start("fig2dev", {"-L", "eps", path, path + ".eps"});
  // A program that cannot be started also makes waitForFinished return false, so a machine without
  // fig2dev gives -1, as a crash or a run longer than 30 seconds does. Tests that expect 0
  // therefore need fig2dev installed.
  if (!fig2dev.waitForFinished(30000) || fig2dev.exitStatus() != QProcess::NormalExit)
    return -1;
  return fig2dev.exitCode();
}

// Reads a clip file back as a document of its own.
std::unique_ptr<CFigContext> readBack(const QString &path) {
  auto ctx = std::make_unique<CFigContext>();
  // read_fig answers 0 on success. A failure is recorded with the path but does not stop the test,
  // because ASSERT cannot be used in a function that returns a value; the caller then gets
  // whatever was read.
  EXPECT_EQ(read_fig(ctx.get(), path, &ctx->drawing, true, 0, 0), 0) << path.toStdString();
  return ctx;
}

// Appends ids depth first: a compound's own id, then those of its members, down through nested
// compounds. Ids are not filtered, so a duplicate shows up as two equal entries.
void collectIds(QList<FigObject *> *list, QList<long> *ids) {
  for (FigObject *obj : *list) {
    ids->append(obj->id);
    if (auto *c = dynamic_cast<FigCompound *>(obj))
      collectIds(c->members, ids);
  }
}

} // namespace

// Six entries go in and two rows come out. The text file and the directory named d.fig are not
// listed, while x.fig and y.fig are dropped with a status line each. The order ignores case:
// sorting by character code would put B.FIG before a.fig.
TEST_F(LibraryTest, ListingKeepsFigFilesInOrderAndReportsBadOnes) {
  const QString a = root + "/A";
  put(a + "/a.fig", figFile(box(0, 0, 1200, 600)));
  put(a + "/B.FIG", figFile(box(0, 0, 600, 600)));
  put(a + "/c.txt", "text");
  QDir().mkpath(a + "/d.fig");
  put(a + "/x.fig", "#FIG 3.2\nthis is no figure at all\n");
  put(a + "/y.fig", figFile(QByteArray()));
  open();
  clickFolder(folder("A"));
  EXPECT_EQ(rows(), (QStringList{"a.fig", "B.FIG"}));
  EXPECT_TRUE(status.contains("Error reading " + a + "/x.fig")) << status.join("\n").toStdString();
  EXPECT_TRUE(status.contains("Empty library file: " + a + "/y.fig, ignoring"))
      << status.join("\n").toStdString();
  EXPECT_EQ(list()->item(1)->toolTip(), "B.FIG");
  EXPECT_FALSE(list()->item(0)->icon().isNull());
}

// Expected zooms follow from 1200 FIG units to the inch at 96 pixels to the inch. A box 1200 units
// wide is 96 pixels at zoom 1 and has to fit in 59, one less than the pixmap's 60, which gives
// 59/96; 100 units are 8 pixels and give 59/8.
TEST_F(LibraryTest, ThumbnailZoomFitsTheLongerSide) {
  struct Case {
    QByteArray objects;
    float zoom;
  } cases[] = {
      {box(0, 0, 1200, 600), 59.0f / 96.0f},
      {box(0, 0, 100, 50), 59.0f / 8.0f},
      {box(0, 0, 600, 600), 59.0f / 48.0f},
      // Five units or less round to no pixel: one pixel is taken.
      {box(100, 100, 103, 102), 59.0f},
      {"2 1 0 0 0 7 50 -1 -1 0.000 0 0 -1 0 0 1\n\t 300 300\n", 59.0f},
  };
  QPixmap probe(60, 60);
  // The divisors 96, 8 and 48 in the table hold at 96 dpi only, so another resolution skips the
  // test rather than failing it.
  if (probe.logicalDpiX() != 96 || probe.logicalDpiY() != 96)
    GTEST_SKIP() << "the platform's pixmaps are not 96 dpi";
  int i = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(i);
    // The trace above has already taken i, so the number in a failure message is also the number
    // in the file name.
    const QString path = root + QStringLiteral("/zoom%1.fig").arg(i++);
    put(path, figFile(c.objects));
    QPixmap pixmap(60, 60);
    pixmap.fill(Qt::white);
    // The caller owns the context that createFIGclip returns, hence the unique_ptr. The call needs
    // no dialog, so none is opened in this test.
    std::unique_ptr<CFigContext> clip(LibraryDlg::createFIGclip(path, &pixmap));
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->zoom, c.zoom);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The clip is expected at the origin wherever its file puts it: the box starting at (100, 100)
    // and the single point at (300, 300) must both report 0, 0.
    clip->drawing.getBounds(clip.get(), &x1, &y1, &x2, &y2, true, true);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
  }
}

TEST_F(LibraryTest, SaveCommentChangesOnlyTheComment) {
  const QString path = root + "/A/three.fig";
  // Three separate boxes away from the origin, so that grouping them or shifting them to (0, 0),
  // as happens when a clip is created from a selection, would show in the file.
  const QByteArray objects =
      box(2400, 2400, 3600, 3000) + box(4800, 2400, 6000, 3000) + box(2400, 4800, 3600, 6000);
  put(path, figFile(objects, {}, "old words"));
  open();
  clickFolder(folder("A"));
  ASSERT_EQ(rows(), QStringList{"three.fig"});
  clickRow(0);
  auto *comments = dialog->findChild<QPlainTextEdit *>("comments");
  EXPECT_EQ(comments->toPlainText(), "old words");
  // Loading a clip's comment into the text field must not count as an edit. The button becomes
  // usable only after the text is changed below, and press fails on a disabled button.
  EXPECT_FALSE(button("saveComment")->isEnabled());
  comments->setPlainText("new words");
  press("saveComment");
  auto back = readBack(path);
  EXPECT_EQ(back->drawing.comment, "new words");
  ASSERT_EQ(back->drawing.objects.size(), 3) << "not grouped";
  auto *first = static_cast<FigLine *>(back->drawing.objects.first());
  EXPECT_EQ(first->points->x, 2400) << "not moved";
  EXPECT_EQ(first->points->y, 2400);
  EXPECT_TRUE(QFile(path).open(QIODevice::ReadOnly));
  // The raw text is searched here, because the document from readBack does not show how the header
  // was written.
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  EXPECT_TRUE(file.readAll().contains("\nLandscape\n")) << "the header stays";
}

// Base for tests that make clips out of the active document. Folder A exists on disk before a test
// calls open, so the dialog finds it on its first load.
class CreateClipTest : public LibraryTest {
protected:
  void SetUp() override {
    LibraryTest::SetUp();
    QDir().mkpath(root + "/A");
    // The base SetUp has to run first, since active() relies on the main window it starts.
    ctx = active()->figContext;
  }
  // Puts an object into the document's top level list and hands the same pointer back, so that an
  // object can be made, added and tagged in one expression.
  template <class T> T *add(T *obj) {
    list_add(ctx, &ctx->drawing.objects, obj);
    return obj;
  }
  // Borrowed from the active window and not deleted here.
  CFigContext *ctx = nullptr;
};

// A single tagged object is written as itself, without a compound around it, and moved so that its
// bounds start at 0, 0. The second box is not tagged and must stay out of the file.
TEST_F(CreateClipTest, OneTaggedObjectIsTheClipAtTheOrigin) {
  FigLine *b = add(makeBox(ctx->getNextId(), 2400, 1200, 3600, 2400));
  b->tagged = true;
  add(makeBox(ctx->getNextId(), 100, 100, 200, 200));
  open();
  clickFolder(folder("A"));
  // The tag was set directly on the object, so the button state is brought up to date by hand.
  // Without it, press could meet a disabled button and fail.
  dialog->setAddClipToLibraryButtonState();
  press("addClip");
  // The new clip first appears as a row with placeholder text and an open editor. The typed name
  // "arrow" then becomes the file arrow.fig and the text of the row.
  EXPECT_EQ(rows(), QStringList{"<enter name>"});
  type(list(), "arrow");
  ASSERT_TRUE(QFileInfo::exists(root + "/A/arrow.fig"));
  EXPECT_EQ(rows(), QStringList{"arrow.fig"});
  // Once named, the row is closed to in-place editing; a later rename goes through the renameClip
  // button.
  EXPECT_FALSE(list()->item(0)->flags() & Qt::ItemIsEditable);
  auto back = readBack(root + "/A/arrow.fig");
  ASSERT_EQ(back->drawing.objects.size(), 1);
  ASSERT_EQ(back->drawing.objects.first()->objectType, O_POLYLINE);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The tagged box lay at (2400, 1200) in the document, so zeros here prove that the clip was
  // moved before it was written.
  back->drawing.getBounds(back.get(), &x1, &y1, &x2, &y2, false, true);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_TRUE(b->tagged) << "the document keeps its selection";

  // The comment of the new clip goes into its file.
  clickRow(0);
  dialog->findChild<QPlainTextEdit *>("comments")->setPlainText("an arrow");
  press("saveComment");
  EXPECT_EQ(readBack(root + "/A/arrow.fig")->drawing.comment, "an arrow");

  // A second reader, independent of read_fig, has to accept the file too.
  EXPECT_EQ(exportEps(root + "/A/arrow.fig"), 0);
}

// Several tagged objects become one compound. The line is linked to b1 at its first point and to
// the untagged box at its second, so one link has its partner inside the set and the other does
// not.
TEST_F(CreateClipTest, SeveralObjectsMakeOneCompoundWithFreshIdsAndNoOutsideLinks) {
  FigLine *b1 = add(makeBox(ctx->getNextId(), 1200, 1200, 2400, 2400));
  FigLine *b2 = add(makeBox(ctx->getNextId(), 3600, 1200, 4800, 2400));
  FigLine *outside = add(makeBox(ctx->getNextId(), 6000, 1200, 7200, 2400));
  FigLine *line = add(makeLine(ctx->getNextId(), 1, {{2400, 1800}, {3600, 1800}}));
  linkTo(line->points, b1, b1, 1, 2);
  linkTo(line->points->next, outside, outside, 0, 1);
  // The box called outside is left untagged on purpose: it is the target that the copied line
  // loses.
  b1->tagged = b2->tagged = line->tagged = true;
  open();
  clickFolder(folder("A"));
  dialog->setAddClipToLibraryButtonState();
  press("addClip");
  type(list(), "group");
  clickRow(0);
  FigDrawing *drawing = dialog->getSelectedDrawing();
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(drawing->objects.size(), 1);
  auto *compound = dynamic_cast<FigCompound *>(drawing->objects.first());
  ASSERT_NE(compound, nullptr);
  ASSERT_EQ(compound->members->size(), 3);
  QList<long> ids;
  // Four ids are gathered, the compound's and those of its three members. A set drops repeats, so
  // equal sizes mean that all four differ.
  collectIds(&drawing->objects, &ids);
  EXPECT_EQ(QSet<long>(ids.begin(), ids.end()).size(), ids.size()) << "no id twice";
  // Members keep the order of the document, b1, b2, line, with the untagged box skipped. That puts
  // the line at index 2, and the static_cast depends on it.
  auto *clipLine = static_cast<FigLine *>(compound->members->at(2));
  ASSERT_NE(clipLine->points->link, nullptr) << "the link inside the set stays";
  EXPECT_EQ(clipLine->points->next->link, nullptr) << "the link to the box left out goes";
  auto back = readBack(root + "/A/group.fig");
  ASSERT_EQ(back->drawing.objects.size(), 1);
  EXPECT_EQ(back->drawing.objects.first()->objectType, O_COMPOUND);
  EXPECT_EQ(exportEps(root + "/A/group.fig"), 0);
  // The link was cut in the clip's copy; the line in the document must not be touched.
  EXPECT_NE(line->points->next->link, nullptr) << "the document keeps its link";
}

// Each case types its names in turn into the editor opened by one press of addClip. A refused name
// shows a box and leaves an editor open for the next one, while a good name, Escape or the
// unchanged placeholder ends the naming.
TEST_F(CreateClipTest, NamingCases) {
  struct Case {
    // Escape is marked by a null QString, tested with isNull. An empty string that is not null
    // would be typed and committed with Return.
    QStringList typed; // the names typed one after the other; "" ends with Escape
    // The suffix test minds case: "ok.fig" stays as typed, but "arrow.FIG" turns into
    // arrow.FIG.fig. The name "taken" is refused because it stands for the existing taken.fig.
    const char *file;  // written, or null
    QStringList boxes;
  } cases[] = {
      {{"arrow"}, "arrow.fig", {}},
      {{"arrow.FIG"}, "arrow.FIG.fig", {}},
      {{"taken", "fresh"}, "fresh.fig", {"Name exists!"}},
      {{"../escape", "safe"}, "safe.fig", {"Invalid name!"}},
      {{"sub/name", ".hidden", "ok.fig"}, "ok.fig", {"Invalid name!", "Invalid name!"}},
      {{QString()}, nullptr, {}},
      {{"<enter name>"}, nullptr, {}},
      // Escape after a refused name gives the naming up.
      {{"taken", QString()}, nullptr, {"Name exists!"}},
      {{"a/b", QString()}, nullptr, {"Invalid name!"}},
  };
  // Tagged once for all cases, since making a clip leaves the selection of the document as it was.
  add(makeBox(ctx->getNextId(), 1200, 1200, 2400, 2400))->tagged = true;
  open();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.join(",").toStdString());
    // Every round starts from a folder holding taken.fig alone; a file left by an earlier case
    // would spoil the file list and the row count.
    QDir(root + "/A").removeRecursively();
    QDir(root).mkdir("A");
    put(root + "/A/taken.fig", figFile(box(0, 0, 100, 100)));
    // This is where "../escape" typed in folder A would land, so the place is cleared before the
    // check that nothing was written there.
    QFile::remove(root + "/escape.fig");
    // The disk was changed behind the dialog's back, so the tree is loaded again before the folder
    // is clicked.
    dialog->loadLibraries();
    boxes->shown.clear();
    clickFolder(folder("A"));
    dialog->setAddClipToLibraryButtonState();
    press("addClip");
    for (const QString &name : c.typed) {
      if (name.isNull())
        type(list(), QString(), Qt::Key_Escape);
      else
        type(list(), name);
    }
    EXPECT_EQ(boxTitles(), c.boxes);
    QStringList files = QDir(root + "/A").entryList(QDir::Files);
    files.removeAll("taken.fig");
    EXPECT_EQ(files, c.file ? QStringList{c.file} : QStringList());
    EXPECT_FALSE(QFileInfo::exists(root + "/escape.fig"));
    // The editor helper first runs the pending deletions, so an editor that was merely closed is
    // not mistaken for an open one.
    EXPECT_EQ(editor(list()), nullptr) << "naming is over";
    // Two rows are taken.fig and the new clip. When the naming is given up the placeholder row
    // goes as well, which leaves one.
    EXPECT_EQ(rows().size(), c.file ? 2 : 1);
  }
}

// Giving up the name of a new clip, by Escape or by an empty name, leaves
// the clip the list then highlights ready for use.
TEST_F(CreateClipTest, GivingUpANameLeavesTheHighlightedClipUsable) {
  add(makeBox(ctx->getNextId(), 1200, 1200, 2400, 2400))->tagged = true;
  put(root + "/A/taken.fig", figFile(box(0, 0, 100, 100)));
  open();
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "empty name");
    dialog->loadLibraries();
    boxes->shown.clear();
    clickFolder(folder("A"));
    dialog->setAddClipToLibraryButtonState();
    press("addClip");
    // The first name is refused, so the giving up below happens in the editor that follows an
    // error box and not in the first one.
    type(list(), "taken");
    if (escape)
      type(list(), QString(), Qt::Key_Escape);
    else
      type(list(), "");
    EXPECT_EQ(boxTitles(), QStringList{"Name exists!"});
    EXPECT_EQ(editor(list()), nullptr) << "naming is over";
    EXPECT_EQ(rows(), QStringList{"taken.fig"});
    // With the placeholder row gone, taken.fig is the only row and must be the current one; the
    // buttons checked next have to agree with that highlight.
    ASSERT_EQ(list()->currentRow(), 0);
    for (const char *name : {"useClip", "renameClip", "deleteClip"})
      EXPECT_TRUE(button(name)->isEnabled()) << name;
    // Return and Escape also accept or reject a QDialog, so the keys typed into the name must not
    // get through to it.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QDir(root + "/A").entryList(QDir::Files), QStringList{"taken.fig"});
  }
}

TEST_F(CreateClipTest, CreateWithoutFolderAsksForOne) {
  add(makeBox(ctx->getNextId(), 1200, 1200, 2400, 2400))->tagged = true;
  open();
  // The slot is called directly because press demands an enabled button. With no folder selected
  // it must show the box and add no placeholder row.
  dialog->onAddClipToLibrary();
  EXPECT_EQ(boxTitles(), QStringList{"No folder selected!"});
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(LibraryTest, DeleteClipRemovesTheFileAndShowsTheNextComment) {
  put(root + "/A/a.fig", figFile(box(0, 0, 100, 100), {}, "first"));
  put(root + "/A/b.fig", figFile(box(0, 0, 200, 100), {}, "second"));
  put(root + "/A/c.fig", figFile(box(0, 0, 300, 100), {}, "third"));
  open();
  clickFolder(folder("A"));
  // The middle row is deleted, so there is a neighbour on both sides that could become current.
  clickRow(1);
  press("deleteClip");
  EXPECT_FALSE(QFileInfo::exists(root + "/A/b.fig"));
  EXPECT_EQ(rows(), (QStringList{"a.fig", "c.fig"}));
  // Either neighbour is accepted: row 0 is a.fig with "first", row 1 is now c.fig with "third".
  // What matters is that the comment field and the selected drawing both belong to that row.
  const int current = list()->currentRow();
  ASSERT_GE(current, 0);
  const QString expected = current == 0 ? "first" : "third";
  EXPECT_EQ(dialog->findChild<QPlainTextEdit *>("comments")->toPlainText(), expected);
  EXPECT_EQ(dialog->getSelectedDrawing()->comment, expected);
  EXPECT_TRUE(button("useClip")->isEnabled());
  EXPECT_TRUE(button("deleteClip")->isEnabled());
}

// One press of renameClip serves three names, because each refusal leaves an editor open. "b"
// collides with b.fig once the suffix is added, and "../up" would have ended as up.fig in the
// root.
TEST_F(LibraryTest, RenameClipRenamesTheFileInPlace) {
  put(root + "/A/a.fig", figFile(box(0, 0, 100, 100), {}, "mine"));
  put(root + "/A/b.fig", figFile(box(0, 0, 200, 100)));
  open();
  clickFolder(folder("A"));
  clickRow(0);
  press("renameClip");
  type(list(), "b");
  EXPECT_EQ(boxTitles(), QStringList{"Name exists!"});
  type(list(), "../up");
  EXPECT_EQ(boxTitles(), (QStringList{"Name exists!", "Invalid name!"}));
  type(list(), "renamed");
  EXPECT_FALSE(QFileInfo::exists(root + "/A/a.fig"));
  EXPECT_FALSE(QFileInfo::exists(root + "/up.fig"));
  EXPECT_TRUE(QFileInfo::exists(root + "/A/b.fig"));
  ASSERT_TRUE(QFileInfo::exists(root + "/A/renamed.fig"));
  // The comment shows that the renamed file still has the contents of a.fig.
  EXPECT_EQ(readBack(root + "/A/renamed.fig")->drawing.comment, "mine");
  EXPECT_TRUE(rows().contains("renamed.fig"));
  // The row acts on its new file.
  clickRow(rows().indexOf("renamed.fig"));
  press("deleteClip");
  EXPECT_FALSE(QFileInfo::exists(root + "/A/renamed.fig"));
  EXPECT_TRUE(QFileInfo::exists(root + "/A/b.fig"));
}

class MoveClipTest : public LibraryTest {
protected:
  // Drops the drag data of a row onto a point of the tree as the view gets
  // it from a drag.
  void drop(int row, QPoint at) {
    // mimeData hands over a new object. The drag events below only point at it, so it is deleted
    // at the end, after the last of them has been handled.
    QMimeData *data = list()->model()->mimeData({list()->model()->index(row, 0)});
    ASSERT_NE(data, nullptr);
    // The enter and move events come first, as in a real drag, so that the view can accept the
    // data and work out the target before the drop. Positions are in viewport coordinates, and so
    // the events go to the viewport.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &move);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &dropped);
    QApplication::processEvents();
    delete data;
  }
  // The item must be showing for its rectangle to be of use; the tests here drop on top level
  // folders.
  QPoint on(QTreeWidgetItem *item) { return tree()->visualItemRect(item).center(); }
};

// Fixes the exact bytes that a dragged row carries, under a single format name. A change to what
// the list writes as drag data fails here, even if the drop code was changed along with it.
TEST_F(MoveClipTest, DragDataOfRowZero) {
  put(root + "/A/a.fig", figFile(box(0, 0, 100, 100)));
  open();
  clickFolder(folder("A"));
  std::unique_ptr<QMimeData> data(list()->model()->mimeData({list()->model()->index(0, 0)}));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->formats(), QStringList{"application/clipitem"});
  EXPECT_EQ(data->data("application/clipitem").toHex(' '),
            QByteArray("00 00 00 01 00 00 00 08 00 72 00 6f 00 77 00 73 00 00 00 09 00 00 00 00 "
                       "01 00 00 00 02 00 00 00 00 00"));
}

TEST_F(MoveClipTest, DropOnAnotherFolderMovesTheFile) {
  put(root + "/A/a.fig", figFile(box(0, 0, 100, 100), {}, "a"));
  put(root + "/A/b.fig", figFile(box(0, 0, 200, 100), {}, "b"));
  put(root + "/A/c.fig", figFile(box(0, 0, 300, 100), {}, "c"));
  QDir().mkpath(root + "/B");
  open();
  clickFolder(folder("A"));
  // Row 1 is b.fig. The events carry a copy action, yet the file has to leave A and its row has to
  // go.
  drop(1, on(folder("B")));
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(root + "/A/b.fig"));
  EXPECT_TRUE(QFileInfo::exists(root + "/B/b.fig"));
  EXPECT_EQ(rows(), (QStringList{"a.fig", "c.fig"}));
  // The rows left keep their own clips.
  clickRow(1);
  // c.fig slid from row 2 to row 1 when b.fig left. The clip data must shift with the rows, or
  // this row would still show the comment of "b".
  EXPECT_EQ(dialog->getSelectedDrawing()->comment, "c");
  clickRow(0);
  EXPECT_EQ(dialog->getSelectedDrawing()->comment, "a");
  clickFolder(folder("B"));
  EXPECT_EQ(rows(), QStringList{"b.fig"});
}

// Three drops that must change nothing. A name already taken in the target gives an error box,
// while the clip's own folder and the empty space below the tree are passed over silently.
TEST_F(MoveClipTest, TakenNameOwnFolderAndEmptySpaceMoveNothing) {
  put(root + "/A/a.fig", figFile(box(0, 0, 100, 100), {}, "from A"));
  put(root + "/B/a.fig", figFile(box(0, 0, 100, 100), {}, "from B"));
  open();
  clickFolder(folder("A"));
  drop(0, on(folder("B")));
  ASSERT_EQ(boxTitles(), QStringList{"Error"});
  EXPECT_EQ(boxes->shown.first().text, "Could not move clip to new path!\n" +
                                           QDir::toNativeSeparators(root + "/B/a.fig") +
                                           "\nFile may already exists or folder is not writable.");
  // The differing comments tell the two files apart, so an overwrite in either direction would be
  // noticed.
  EXPECT_EQ(readBack(root + "/A/a.fig")->drawing.comment, "from A");
  EXPECT_EQ(readBack(root + "/B/a.fig")->drawing.comment, "from B");
  EXPECT_EQ(rows(), QStringList{"a.fig"});

  boxes->shown.clear();
  drop(0, on(folder("A")));
  const QRect last = tree()->visualItemRect(folder("B"));
  // Two pixels above the lower edge of the viewport, which is below the last folder when the tree
  // holds only A and B.
  drop(0, QPoint(last.center().x(), tree()->viewport()->height() - 2));
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(root + "/A/a.fig"));
  EXPECT_EQ(rows(), QStringList{"a.fig"});
}

TEST_F(MoveClipTest, ReadOnlyTargetKeepsTheFile) {
  put(root + "/A/a.fig", figFile(box(0, 0, 100, 100)));
  // The size is 1 << 20 bytes, one MiB. Where such a file system cannot be set up the test is
  // skipped, with the reason given.
  testsupport::SmallFileSystem small("library-ro", 1 << 20);
  if (!small.available())
    GTEST_SKIP() << small.reason().toStdString();
  // Folder B is a link to the other file system, so the dialog sees an ordinary folder of the
  // library.
  ASSERT_TRUE(QFile::link(small.path(), root + "/B"));
  ASSERT_TRUE(small.makeReadOnly()) << small.reason().toStdString();
  open();
  clickFolder(folder("A"));
  drop(0, on(folder("B")));
  EXPECT_EQ(boxTitles(), QStringList{"Error"});
  EXPECT_TRUE(QFileInfo::exists(root + "/A/a.fig"));
  EXPECT_EQ(rows(), QStringList{"a.fig"});
}

// The library's own LaTeX switch rules the thumbnails; the preview setting
// keeps its value.
TEST_F(LibraryTest, LatexSwitchIsTheLibrarysOwn) {
  put(root + "/A/t.fig", figFile("4 0 0 50 -1 0 12 0.0000 2 135 405 0 135 $x^2$\\001\n"));
  // The preview setting is switched on so that two things can be seen: the library's check box
  // stays off in spite of it, and listing a folder with a LaTeX text leaves it on.
  texViewPreferencesData.renderSpecialTextUsingTex = true;
  open();
  auto *box = dialog->findChild<QCheckBox *>("renderTex");
  EXPECT_FALSE(box->isChecked());
  clickFolder(folder("A"));
  EXPECT_EQ(rows(), QStringList{"t.fig"});
  EXPECT_TRUE(texViewPreferencesData.renderSpecialTextUsingTex);
  box->click();
  EXPECT_TRUE(librarySettings.renderLatexInLibraries);
  box->click();
  EXPECT_FALSE(librarySettings.renderLatexInLibraries);
}

// A move to another file system copies: a copy that fails half-way leaves
// the clip where it was and nothing in the target.
TEST_F(MoveClipTest, FailedCopyAcrossFileSystemsKeepsTheFile) {
  QByteArray big;
  // Boxes are added until the text holds at least 65536 bytes, each shifted by one unit from the
  // one before.
  for (int i = 0; big.size() < 64 * 1024; ++i)
    big += box(i, i, i + 1200, i + 600);
  put(root + "/A/big.fig", figFile(big));
  testsupport::SmallFileSystem small("library-full", 1 << 20);
  if (!small.available())
    GTEST_SKIP() << small.reason().toStdString();
  ASSERT_TRUE(QFile::link(small.path(), root + "/B"));
  // The clip of 64 KiB or more must not fit in the room the filler leaves, or the first drop would
  // succeed.
  ASSERT_TRUE(small.fill("filler", 4096));
  open();
  clickFolder(folder("A"));
  drop(0, on(folder("B")));
  EXPECT_EQ(boxTitles(), QStringList{"Error"});
  // The source is compared byte for byte, and no partial big.fig may be left in the target, where
  // it would block the next try as a name already taken.
  EXPECT_EQ(testsupport::readFile(root + "/A/big.fig"), figFile(big));
  EXPECT_FALSE(QFileInfo::exists(root + "/B/big.fig"));
  EXPECT_EQ(rows(), QStringList{"big.fig"});

  // With room, the move across succeeds.
  QFile::remove(small.path() + "/filler");
  boxes->shown.clear();
  // The same row is dropped again without reloading, so the failed move must have left the row and
  // its clip in working order.
  drop(0, on(folder("B")));
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(root + "/A/big.fig"));
  EXPECT_EQ(testsupport::readFile(root + "/B/big.fig"), figFile(big));
  EXPECT_TRUE(rows().isEmpty());
}

} // namespace TRAZEL_UNITY_ID
