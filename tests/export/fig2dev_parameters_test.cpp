/*
 * Checks that the two forms of a fig2dev command line, the quoted text and the argument list, stay
 * in step whether options are added singly, appended from another set or typed.
 */
#include "export/fig2devParameters.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

TEST(Fig2devParameters, TextAndArgumentsGrowTogether) {
  Fig2devParameters p;
  p.add(QStringLiteral("-m"), QStringLiteral("1.5"));
  p.add(QStringLiteral("-n"), QStringLiteral("a\"b c"));
  // Set after two options, the language still comes first in both forms.
  p.setLanguage(QStringLiteral("ps"));
  p.add(QStringLiteral("-P"));
  EXPECT_EQ(p.text(), QStringLiteral("-L ps -m 1.5 -n \"a\"\"\"b c\" -P"));
  EXPECT_EQ(p.arguments(), (QStringList{"-L", "ps", "-m", "1.5", "-n", "a\"b c", "-P"}));
  EXPECT_EQ(p.language(), QStringLiteral("ps"));
}

TEST(Fig2devParameters, TypedOptionsSplitLikeACommandLine) {
  Fig2devParameters general;
  general.add(QStringLiteral("-b"), QStringLiteral("5"));
  Fig2devParameters p;
  p.append(general);
  p.addTyped(QStringLiteral("-L svg -n \"a b\""));
  // Without setLanguage the text opens with a blank.
  EXPECT_EQ(p.text(), QStringLiteral(" -b 5 -L svg -n \"a b\""));
  EXPECT_EQ(p.arguments(), (QStringList{"-b", "5", "-L", "svg", "-n", "a b"}));
  EXPECT_EQ(p.language(), QStringLiteral("svg"));
}

} // namespace TRAZEL_UNITY_ID
