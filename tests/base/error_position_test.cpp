/*
 * Checks that PositionErrorLine marks the line in an open page, or shows a message box and places
 * no mark when it cannot.
 */
#include "base/error_position.h"

#include <gtest/gtest.h>

#include "support/recording_window_services.h"
#include "support/temp_dir.h"

namespace {

TEST(PositionErrorLine, IntermediateModulesMapToTheirAssemblyText) {
  TTempDir dir;
  dir.Write("mod.asm", "\tnop\r\n");
  TScopedRecorder scope;
  auto& recorder = scope.Recorder;
  recorder.OpenPages = {dir / "MOD.ASM"};

  PositionErrorLine(dir / "mod.rsl", 4, 0);
  ASSERT_EQ(recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(recorder.ErrorMarks[0].Page, 0);
  EXPECT_EQ(recorder.ErrorMarks[0].Line, 5);

  // A source that does not exist and one that is not open each give a message box.
  PositionErrorLine(dir / "gone.rsl", 4, 0);
  PositionErrorLine(dir / "closed.asm", 4, 0);
  ASSERT_EQ(recorder.MessageBoxes.size(), 2u);
  EXPECT_EQ(recorder.MessageBoxes[0].Text,
            "Source file for \"" + dir / "gone.rsl" +
                "\" not available. Cannot position error line");
  EXPECT_EQ(recorder.MessageBoxes[1].Text, "Cannot position errir line in source file");
  EXPECT_EQ(recorder.ErrorMarks.size(), 1u);
}

} // namespace
