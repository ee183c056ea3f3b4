#include "platform/file_names.h"

#include <QApplication>
#include <gtest/gtest.h>

// The window tests run without a display: Qt draws into memory.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName("Quillon AVR");
  ::testing::InitGoogleTest(&argc, argv);
  SetExeDir(QUILLON_BIN_DIR);
  return RUN_ALL_TESTS();
}
