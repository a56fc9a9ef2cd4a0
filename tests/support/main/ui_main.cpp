// Test entry for window code: a widget application on the offscreen platform
// with private settings folders.
#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testsupport::prepareProcessEnvironment();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  testsupport::finishProcess();
  return result;
}
