#include "assembler/assembler_state.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

// A module's lines are read into one block; the platform's list loader is the yardstick for
// what a file holds, whatever its line ends and byte-order mark.
TEST(LineBuffer, LoadsFilesAsTheTextLoaderDoes) {
  const TTempDir dir;
  const std::string cases[] = {
      "",
      "\tNOP\r\n\tRET\r\n",
      "A\nB\rC\r\nD",
      "\r\n\r\n\n\r",
      "A\n\rB\r\r\nC\r",
      "\n",
      "\r",
      "last line without end",
      "\ttab\r\nlast line without end",
      "\xEF\xBB\xBFwith mark\r\n\xC3\xA9\r\n",
      std::string("\xFF\xFE" "A\0\r\0\n\0B\0", 10),
      std::string("\xFE\xFF" "\0A\0\n\0B", 8),
      std::string("zero\0byte\r\n\0", 12),
  };
  for (const std::string& contents : cases) {
    dir.Write("F.ASM", contents);
    const TLineBuffer lines = LoadLineBuffer(dir / "F.ASM");
    const TTextLines expected = LoadTextFile(dir / "F.ASM");
    EXPECT_EQ(lines.Lines(), expected) << contents;
    // The block holds each line followed by CR LF, the form in which it is saved.
    std::string text;
    for (const std::string& line : expected)
      text += line + "\r\n";
    EXPECT_EQ(lines.Text(), text) << contents;
  }
  EXPECT_THROW(LoadLineBuffer(dir / "MISSING.ASM"), EFileError);
}
