// Data lines built whole: every item of a DB, DW, DL or DCA line lands in the image, however long
// the line and whatever the size of its numbers, or the build stops at the line. The placed
// bytes are read back from the HEX image with srec_cat; the values of numbers come from the
// GNU assembler.
#include "asm_build_harness.h"
#include "gnu_avr_tools.h"
#include "support/headless_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using encoding_tests::BuildLines;
using encoding_tests::MessagesText;
using encoding_tests::ReportedError;
using encoding_tests::TBuildResult;

// The bytes of the build's HEX image as srec_cat reads them.
std::vector<uint8_t> HexImageBytes(const TBuildResult& result) {
  TTempDir dir;
  dir.Write("image.hex", result.HexFile);
  std::string bytes;
  EXPECT_EQ(RunCommand("srec_cat " + ShellQuoted(dir / "image.hex") + " -intel -o - -binary", bytes), 0);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool HasLineWith(const TBuildResult& result, const std::string& text) {
  return std::any_of(result.Messages.begin(), result.Messages.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// An item that does not evaluate, or text after a string, would leave bytes out and move every
// later byte and label back: the build stops at its line, as it does for a line of that item
// alone. Names defined further down are still read as 0 in the first pass, and a line in a
// false block emits nothing.
TEST(DataLinesBuild, AnItemThatCannotBePlacedStopsTheBuildAtItsLine) {
  const char* const failing[] = {
      "DW 1,3*-2,4", "DB 1,(2,3", "DL 1,2+,3", "DW 1,2+3)", "DCA 2,4+,6",
      "DB 1,2 + 3",  // items end at a blank: "+" is an item of its own
      "DB 1,2,3,4,5,6,7,8,9,10,11,12,3*-2,14",
      "DB 'AB'+1,2",
  };
  for (const char* line : failing) {
    SCOPED_TRACE(line);
    const TBuildResult result = BuildLines({"\tCODE", std::string("\t") + line, "\tDB 5"});
    EXPECT_TRUE(result.Failed) << MessagesText(result);
    EXPECT_TRUE(ReportedError(result, AsmErr::SyntaxError)) << MessagesText(result);
    EXPECT_TRUE(HasLineWith(result, line)) << MessagesText(result);
    EXPECT_FALSE(HasLineWith(result, "No Errors")) << MessagesText(result);
  }

  const struct {
    const char* Behaviour;
    std::vector<std::string> Lines;
    std::vector<uint16_t> Words;
  } building[] = {
      {"a forward reference", {"\tCODE", "\tDW 1,LATER*2,4", "LATER:\tNOP"}, {1, 12, 4, 0}},
      {"a false block", {"\tCODE", "\tIFTRUE 0", "\tDW 3*-2,1", "\tENDIF", "\tDW 7"}, {7}},
  };
  for (const auto& c : building) {
    SCOPED_TRACE(c.Behaviour);
    const TBuildResult result = BuildLines(c.Lines);
    ASSERT_FALSE(result.Failed) << MessagesText(result);
    EXPECT_EQ(result.Words, c.Words);
  }
}

// Quoted text whose closing quote is missing would be placed as if it were there, the rest of
// the line taken into it: the build stops at the line, wherever the text is read. Closed text
// with a doubled quote, a comma or a semicolon in it is placed as written.
TEST(DataLinesBuild, TextWithoutItsClosingQuoteStopsTheBuildAtItsLine) {
  const char* const unterminated[] = {
      "DB 'xy", "DB 1,'xy,2", "DW 'xy", "DL 'ab ; a comment", "DCA 'ab", "LDI R16,'A", "DB 'it''s",
  };
  for (const char* line : unterminated) {
    SCOPED_TRACE(line);
    const TBuildResult result = BuildLines({"\tCODE", std::string("\t") + line, "\tDB 5"});
    EXPECT_TRUE(result.Failed) << MessagesText(result);
    EXPECT_TRUE(ReportedError(result, AsmErr::UnterminatedString)) << MessagesText(result);
    EXPECT_FALSE(HasLineWith(result, "No Errors")) << MessagesText(result);
  }
  const TBuildResult closed = BuildLines({"\tCODE", "\tDB 'it''s',';,'", "\tLDI R16,'A'"});
  ASSERT_FALSE(closed.Failed) << MessagesText(closed);
  std::vector<uint8_t> image = HexImageBytes(closed);
  const std::vector<uint8_t> expected = {'i', 't', '\'', 's', ';', ',', 0x01, 0xE4};
  EXPECT_EQ(image, expected);
}

// A module saved as UTF-8 with its byte-order mark is read as the editor reads it: a character of
// the code page is placed as its byte, and one the code page cannot hold (or a byte that is no
// UTF-8) stops the build at its line unless it stands in a comment.
TEST(DataLinesBuild, CharactersAModuleCannotHoldStopTheBuildOutsideComments) {
  const std::string mark = "\xEF\xBB\xBF";
  const TBuildResult held = BuildLines({mark + "\tCODE ; \xCE\xA9 in a comment", "\tDB '\xC3\xA9" "b;\xC3\xBC' ; \xE2\x9C\x93"});
  ASSERT_FALSE(held.Failed) << MessagesText(held);
  const std::vector<uint8_t> expected = {0xE9, 'b', ';', 0xFC}; // é and ü in Windows-1252
  EXPECT_EQ(HexImageBytes(held), expected);

  const struct {
    const char* Behaviour;
    std::string Line;
    const char* Named;
  } refused[] = {
      {"a character in a string", "\tDB '\xCE\xA9" "b'", "U+03A9, which Windows-1252 cannot hold"},
      {"a character after a quoted semicolon", "\tDB ';\xCE\xA9'", "U+03A9, which Windows-1252 cannot hold"},
      {"a byte that is no UTF-8", "\tDB '\xFF" "b'", "the byte $FF, which is not UTF-8 text"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Behaviour);
    const TBuildResult result = BuildLines({mark + "\tCODE", "\tNOP", c.Line, "\tDB 5"});
    EXPECT_TRUE(result.Failed) << MessagesText(result);
    EXPECT_TRUE(HasLineWith(result, std::string("This line holds ") + c.Named)) << MessagesText(result);
  }
}

// Columns and item counts go beyond 16 bits: no operand is left out of the image.
TEST(DataLinesBuild, EveryItemOfALongLineIsPlaced) {
  std::string manyItems = "\tDB ";
  std::vector<uint8_t> manyBytes;
  for (int i = 0; i < 40000; ++i) {
    manyBytes.push_back(static_cast<uint8_t>(i * 7));
    manyItems += (i > 0 ? "," : "") + std::to_string(manyBytes.back());
  }
  const std::string longText(70000, 'A');
  std::vector<uint8_t> textBytes(longText.size() + 2, 'A');
  textBytes[longText.size()] = 1;
  textBytes[longText.size() + 1] = 2;

  const struct {
    const char* Behaviour;
    std::vector<std::string> Lines;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"operands past column 65535", {"\tCODE", std::string(65530, ' ') + "DB 1,2,3", "\tDB 9"}, {1, 2, 3, 9}},
      {"40000 operands", {"\tCODE", manyItems}, manyBytes},
      {"items after a string of 70000 characters", {"\tCODE", "\tDB '" + longText + "',1,2"}, textBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    const TBuildResult result = BuildLines(c.Lines);
    ASSERT_FALSE(result.Failed) << MessagesText(result).substr(0, 2000);
    std::vector<uint8_t> image = HexImageBytes(result);
    // A last odd byte is paired with a zero byte in program memory.
    ASSERT_GE(image.size(), c.Bytes.size());
    image.resize(c.Bytes.size());
    EXPECT_TRUE(image == c.Bytes);
  }
}

// Decimal numbers take the 32 bits that hexadecimal ones do, the binary and suffixed forms too.
TEST(DataLinesBuild, DecimalNumbersTakeAll32Bits) {
  if (!GnuAvrToolsAvailable())
    GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  const TBuildResult result = BuildLines(
      {"\tCODE", "\tDL -2147483648,4294967295,3000000000,2147483648D,11111111111111111111111111111111B",
       "\tDW 65535,40000D"});
  ASSERT_FALSE(result.Failed) << MessagesText(result);
  std::vector<uint16_t> gnu;
  std::string diagnostics;
  ASSERT_TRUE(AssembleWithGnu({".long -2147483648, 4294967295, 3000000000, 2147483648, 0xFFFFFFFF",
                               ".word 65535, 40000"},
                              0, gnu, diagnostics))
      << diagnostics;
  EXPECT_EQ(result.Words, gnu);

  const TBuildResult tooLarge = BuildLines({"\tCODE", "\tDL 4294967296"});
  EXPECT_TRUE(tooLarge.Failed);
  EXPECT_TRUE(HasLineWith(tooLarge, "Identifier not defined: 4294967296")) << MessagesText(tooLarge);
}

}  // namespace
