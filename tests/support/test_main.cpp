#include "platform/file_names.h"

#include <gtest/gtest.h>

// Tests find Lib/ and Default/ where the build lays them out beside the programs.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  SetExeDir(QUILLON_BIN_DIR);
  return RUN_ALL_TESTS();
}
