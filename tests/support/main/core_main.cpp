// Test entry for the core: a GUI application object on the offscreen platform
// (pixmaps and fonts need one) and private settings folders.
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testsupport::prepareProcessEnvironment();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  testsupport::finishProcess();
  return result;
}
