// The attribute page chosen by command and by selected object.

#include "MainWindowFixture.h"

#include "model/FigObjects.h"
#include "model/editorState.h"

namespace TRAZEL_UNITY_ID {

// Checks which attribute page number a drawing command or a selected object leads to, first
// through two lookup functions and then through the main window. The lookup tests run tables of
// codes through attrPageForCommand and attrPageForObject. The window tests call showContextDialog
// or showAttributesBar and read the outcome from currentAttrPage. Several steps build on the page
// or the current settings left by the call before, so their order within a test matters.
TEST(AttributePages, PageByCommand) {
  const struct {
    int command;
    int page;
  } cases[] = {{-1, 6},  {0, 6},   {1, 5},   {2, 5},   {3, 5},   {4, 5},   {5, 1},   {6, 8},
               {7, 3},   {8, 7},   {9, 13},  {10, 12}, {11, 11}, {12, 12}, {13, 11}, {14, 6},
               {15, 10}, {16, 9},  {32, 6},  {44, 2},  {47, 16}, {58, 14}, {59, 14}, {67, 6},
               {68, 6},  {73, 15}, {74, 15}, {75, 6},  {100, 6}};
  for (const auto &c : cases)
    EXPECT_EQ(attrPageForCommand(c.command), c.page) << c.command;
}

TEST(AttributePages, PageByObject) {
  EXPECT_EQ(attrPageForObject(nullptr), 6);
  // Subtypes of type 3 alternate: 0, 2 and 4 give page 12, while 1, 3 and 5 give 11. An unknown
  // subtype of a known type gives -1 (2/9, 3/7), but the unknown type 9 falls back to page 6.
  const struct {
    int type;
    int subType;
    int page;
  } cases[] = {{1, 1, 5},  {1, 4, 5},  {2, 1, 8},  {2, 2, 3},  {2, 3, 7},  {2, 4, 3},  {2, 5, 9},
               {2, 9, -1}, {3, 0, 12}, {3, 2, 12}, {3, 4, 12}, {3, 1, 11}, {3, 3, 11}, {3, 5, 11},
               {3, 7, -1}, {4, 0, 13}, {5, 1, 1},  {6, 0, 4},  {0, 0, 6},  {9, 0, 6}};
  for (const auto &c : cases) {
    // One class serves each row whatever its type code says, so attrPageForObject must not cast to
    // the class that the code suggests.
    FigEllipse obj; // only the codes are read
    obj.objectType = c.type;
    obj.subType = c.subType;
    EXPECT_EQ(attrPageForObject(&obj), c.page) << c.type << "/" << c.subType;
  }
}

TEST_F(MainWindowTest, ShowContextDialogFollowsTheCommand) {
  cur_command = -1;
  window->showContextDialog(-1);
  EXPECT_EQ(window->currentAttrPage(), 6);
  window->showContextDialog(9);
  EXPECT_EQ(window->currentAttrPage(), 13);
  cur_command = 44;
  // Passing -1 takes the command from cur_command, here 44, hence page 2. The explicit 75 below
  // wins over the 44 that is still set.
  window->showContextDialog(-1);
  EXPECT_EQ(window->currentAttrPage(), 2);
  window->showContextDialog(75);
  EXPECT_EQ(window->currentAttrPage(), 6);
}

TEST_F(MainWindowTest, ShowAttributesBarShowsTheObjectPageAndItsComment) {
  QList<bool> spy;
  QObject::connect(window.get(), &QTMainFrm::commentChanged, [&spy](bool c) { spy << c; });
  FigLine box;
  box.objectType = 2;
  box.subType = 4;
  box.comment = QStringLiteral("x");
  window->showAttributesBar(nullptr, &box);
  EXPECT_EQ(window->currentAttrPage(), 3);
  // An assertion that stops the test, because the next line indexes the list.
  ASSERT_EQ(spy.size(), 1);
  EXPECT_TRUE(spy.at(0));

  FigCompound compound;
  compound.objectType = 6;
  window->showAttributesBar(nullptr, &compound);
  EXPECT_EQ(window->currentAttrPage(), 4);
  EXPECT_FALSE(spy.at(1));

  // A polyline of an unknown kind leaves the page as it was.
  FigLine odd;
  odd.objectType = 2;
  odd.subType = 9;
  window->showAttributesBar(nullptr, &odd);
  // Subtype 9 maps to -1, so page 4 from the compound stays.
  EXPECT_EQ(window->currentAttrPage(), 4);

  window->showAttributesBar(nullptr, nullptr);
  EXPECT_EQ(window->currentAttrPage(), 6);
  EXPECT_FALSE(spy.last());
}

TEST_F(MainWindowTest, ShowAttributesBarWithoutDocumentChangesNothing) {
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  window->showContextDialog(9);
  QList<bool> spy;
  QObject::connect(window.get(), &QTMainFrm::commentChanged, [&spy](bool c) { spy << c; });
  FigText text;
  text.objectType = 4;
  window->showAttributesBar(nullptr, &text);
  EXPECT_EQ(window->currentAttrPage(), 13);
  // Without a document the signal must not be sent at all, not even with false.
  EXPECT_EQ(spy.size(), 0);
}

// Showing a selected object loads its attributes into the current settings
// through the loaders the window installs; a compound loads nothing.
TEST_F(MainWindowTest, ShowAttributesBarLoadsTheObjectsAttributes) {
  FigLine line;
  line.objectType = O_POLYLINE;
  line.subType = T_POLYLINE;
  line.thickness = 2;
  line.depth = 70;
  line.backwardArrow = new FigArrow;
  line.backwardArrow->type = 2;
  line.backwardArrow->style = 1;
  line.backwardArrow->thickness = 1.0f;
  line.backwardArrow->width = 50.0f;
  line.backwardArrow->height = 100.0f;
  // Starts out true so that the false expected below shows the load cleared it.
  autoforwardarrow_mode = true;
  window->showAttributesBar(nullptr, &line);
  EXPECT_EQ(cur_depth, 70);
  EXPECT_EQ(cur_linewidth, 2);
  EXPECT_EQ(cur_barrowtype, 4);
  EXPECT_TRUE(autobackwardarrow_mode);
  EXPECT_FALSE(autoforwardarrow_mode);
  // The width is expected as a multiple of the line's thickness: 50 / 2 = 25. The arrow's own
  // thickness of 1 would give 50.
  EXPECT_FLOAT_EQ(cur_arrow_multwidth, 25.0f);

  FigCompound compound;
  compound.objectType = O_COMPOUND;
  compound.depth = 3;
  window->showAttributesBar(nullptr, &compound);
  EXPECT_EQ(cur_depth, 70);
}

} // namespace TRAZEL_UNITY_ID
