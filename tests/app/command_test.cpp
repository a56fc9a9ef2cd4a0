// The command numbering and its key names, which the stored key bindings use.

#include "app/command.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

// Matching is exact in spelling and case: CirclyByRadius gives 1, while CircleByRadius, filenew
// and the empty string give -1, so respelling an enumerator changes its key.
TEST(CommandNumbering, KeyNamesConvertExactly) {
  const struct {
    const char *key;
    int value;
  } cases[] = {
      {"CirclyByRadius", 1},
      {"CirclyByRadiuz", -1},
      {"CircleByRadius", -1},
      {"FileNew", 100},
      {"filenew", -1},
      {"Normal", 74},
      {"", -1},
      {"OpenConsole", 122},
      {"SelectObjects", 67},
      {"ClipPaste", 71},
      {"MovePoint", 37},
      {"Polyline", 6},
  };
  for (const auto &c : cases)
    EXPECT_EQ(StringToQtEnum<Command::CommandEnumItem>(QString::fromUtf8(c.key)), c.value) << c.key;
}

TEST(CommandNumbering, EveryValueRoundTripsAndTheTablesAreComplete) {
  const QMetaEnum meta = QMetaEnum::fromType<Command::CommandEnumItem>();
  ASSERT_EQ(meta.keyCount(), 54);
  // Menu commands first, then the tools.
  EXPECT_EQ(meta.value(0), 100);
  // QMetaEnum indexes follow declaration order: 0 to 22 hold the 23 menu entries, 23 to 53 the
  // other 31, so reordering enumerators can fail these checks.
  EXPECT_EQ(meta.value(22), 122);
  EXPECT_EQ(meta.value(23), 1);
  EXPECT_EQ(meta.value(53), 74);
  for (int i = 0; i < meta.keyCount(); ++i) {
    const int value = meta.value(i);
    const QString name = commandKeyName(value);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(StringToQtEnum<Command::CommandEnumItem>(name), value);
  }
  int menu = 0;
  // Walks the numbers, not the table indexes, so a gap within 100 to 122 lowers the count below
  // 23.
  for (int v = 100; v <= 122; ++v)
    menu += commandKeyName(v).isEmpty() ? 0 : 1;
  EXPECT_EQ(menu, 23);
}

TEST(CommandNumbering, DragAndNoCommandHaveNoKeyName) {
  EXPECT_TRUE(commandKeyName(cmd::DragSelected).isEmpty());
  EXPECT_TRUE(commandKeyName(cmd::None).isEmpty());
  // Includes the neighbours of both ranges, 75, 99 and 123; a number given to a new command must
  // leave this list.
  for (int unassigned : {14, 17, 31, 33, 35, 40, 45, 48, 60, 69, 70, 72, 75, 99, 123})
    EXPECT_TRUE(commandKeyName(unassigned).isEmpty()) << unassigned;
}

} // namespace TRAZEL_UNITY_ID
