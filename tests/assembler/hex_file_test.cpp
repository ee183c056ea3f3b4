/*
 * Checks how THexFile writes and reads Intel HEX and raw binary files. The tests cover record
 * layout for several buffer sizes, a hand-checked checksum, the empty buffer, round trips checked
 * by the external srec_cmp and srec_cat tools, and the message raised for each kind of bad record.
 * Every test sets FileName before each Save or Load call and reads the result back from a
 * TTempDir.
 */
#include "assembler/hex_file.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t count) {
  std::vector<uint8_t> bytes(count);
  // Adding the high byte of i keeps later rows from repeating earlier ones. For example, byte 256
  // is (1792 + 1) & 0xFF = 0x01, while byte 0 is 0x00.
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return bytes;
}

// srec_cmp exits 0 when both files hold the same bytes at the same addresses.
bool SrecSame(const std::string& hexFile, const std::string& binFile) {
  const std::string command = "srec_cmp '" + hexFile + "' -intel '" + binFile + "' -binary >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

} // namespace

TEST(HexFile, RecordsForTheTypicalSizes) {
  TTempDir dir;
  THexFile hex;
  hex.FileName = dir / "a.hex";

  // 32 bytes fill exactly two 16-byte rows, which are followed by the end-of-file record.
  hex.SaveHEX(Pattern(32));
  TTextLines lines = LoadTextFile(hex.FileName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 9), ":10000000");
  EXPECT_EQ(lines[1].substr(0, 9), ":10001000");
  EXPECT_EQ(lines[2], ":00000001FF");

  // 20 bytes give one full row and then a 4-byte row at 0x0010, which is why its length field is
  // 04.
  hex.SaveHEX(Pattern(20));
  lines = LoadTextFile(hex.FileName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 9), ":10000000");
  EXPECT_EQ(lines[1].substr(0, 9), ":04001000");

  // The segment record comes right before the row at 65536, whose address field restarts at 0.
  hex.SaveHEX(Pattern(70000));
  lines = LoadTextFile(hex.FileName);
  // The 4096 full rows cover 65536 bytes. After them come one segment record, then (70000 - 65536)
  // / 16 = 279 rows, then the end record, for 4377 lines.
  ASSERT_EQ(lines.size(), 4096u + 1 + (70000 - 65536 + 15) / 16 + 1);
  EXPECT_EQ(lines[4095].substr(0, 9), ":10FFF000");
  // The value 0x0001 is a segment, which sets a base of 0x10000. The checksum F9 is the two's
  // complement of 02+00+00+04+00+01 = 07.
  EXPECT_EQ(lines[4096], ":020000040001F9");
  EXPECT_EQ(lines[4097].substr(0, 9), ":10000000");

  // A single byte past 64 KB still needs the segment record and a 1-byte row after it.
  hex.SaveHEX(Pattern(65537));
  lines = LoadTextFile(hex.FileName);
  ASSERT_EQ(lines.size(), 4096u + 3);
  EXPECT_EQ(lines[4096], ":020000040001F9");
  EXPECT_EQ(lines[4097].substr(0, 9), ":01000000");
  EXPECT_EQ(lines[4098], ":00000001FF");
}

TEST(HexFile, KnownRecordsAndEmptyBuffer) {
  TTempDir dir;
  THexFile hex;
  hex.FileName = dir / "a.hex";
  const std::vector<uint8_t> bytes = {0x0C, 0x94, 0x34, 0x00};
  hex.SaveHEX(bytes);
  // Checksum worked out by hand: 04+00+00+00+0C+94+34+00 = D8, two's complement 28.
  EXPECT_EQ(ReadFileBytes(hex.FileName), ":040000000C94340028\r\n:00000001FF\r\n");
  hex.SaveHEX({});
  // An empty buffer still writes a zero-length data record ahead of the end record.
  EXPECT_EQ(LoadTextFile(hex.FileName), (TTextLines{":0000000000", ":00000001FF"}));
}

TEST(HexFile, SrecordReadsWhatWeWrite) {
  TTempDir dir;
  for (size_t count : {size_t{1}, size_t{20}, size_t{32}, size_t{65536}, size_t{65537}, size_t{70000}, size_t{200000}}) {
    SCOPED_TRACE(count);
    const std::vector<uint8_t> bytes = Pattern(count);
    THexFile hex;
    hex.FileName = dir / "x.bin";
    hex.SaveBIN(bytes);
    hex.FileName = dir / "x.hex";
    hex.SaveHEX(bytes);
    EXPECT_TRUE(SrecSame(dir / "x.hex", dir / "x.bin"));

    // And we read back both forms into a buffer with a fill byte beyond the data.
    std::vector<uint8_t> back(count + 10, 0);
    hex.FillByte = 0xFF;
    hex.LoadHEX(back);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), back.begin()));
    EXPECT_EQ(back[count], 0xFF);
    hex.FileName = dir / "x.bin";
    std::fill(back.begin(), back.end(), 0);
    hex.LoadBIN(back);
    EXPECT_EQ(hex.Databits, static_cast<int32_t>(count) - 1);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), back.begin()));
    // After the buffer is cleared to 0, LoadBIN still fills the spare tail with FillByte, checked
    // here at the last spare byte.
    EXPECT_EQ(back[count + 9], 0xFF);
  }
}

TEST(HexFile, LoadHexReadsSrecordOutputWithSegmentAddresses) {
  TTempDir dir;
  const std::vector<uint8_t> bytes = Pattern(70000);
  SaveBinaryFile(dir / "x.bin", bytes);
  // srec_cat writes extended segment address records with this option.
  const std::string command = "srec_cat '" + (dir / "x.bin") + "' -binary -o '" + (dir / "x.hex") +
                              "' -intel -address-length=3 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  THexFile hex;
  hex.FileName = dir / "x.hex";
  std::vector<uint8_t> back(70000);
  hex.LoadHEX(back);
  EXPECT_EQ(back, bytes);
}

TEST(HexFile, LoadErrors) {
  struct Case {
    const char* name;
    std::string contents;
    size_t bufferSize;
    std::string message;
  };
  // Each record trips a single check. In "length", the count 02 claims two data bytes but only 55
  // and a checksum follow. In "beyond buffer", two bytes at 0x0010 fall past a 16-byte buffer.
  const Case cases[] = {
      {"marker", "X00000001FF\r\n", 16, "[Invalid Record Marker] at line 1\nData was discarded."},
      {"checksum", ":0100000055AB\r\n", 16, "[Invalid Checksum] at line 1"},
      {"length", ":0200000055AA\r\n", 16, "[Invalid Record Length] at line 1"},
      {"digit", ":0100000055AA\r\n:01000000G5AA\r\n", 16, "[Invalid Data] at line 2 position 10\nData was discarded"},
      {"type", ":0100000655A4\r\n", 16, "[Invalid Record Type] at line 1"},
      {"beyond buffer", ":02001000555544\r\n", 16, "The file is too large. Data was discarded."},
      {"linear field", ":0100000401FA\r\n", 16, "Invalid field for the Extended Linear Address Record at line 1"},
      {"segment field", ":0100000201FC\r\n", 16, "Invalid field for the Extended Segment Address Record at line 1"},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("bad.hex", c.contents);
    THexFile hex;
    hex.FileName = dir / "bad.hex";
    std::vector<uint8_t> buffer(c.bufferSize);
    try {
      hex.LoadHEX(buffer);
      ADD_FAILURE() << "no exception";
    } catch (const EHexFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(HexFile, LoadBinRefusesAFileLargerThanTheBuffer) {
  TTempDir dir;
  SaveBinaryFile(dir / "x.bin", Pattern(17));
  THexFile hex;
  hex.FileName = dir / "x.bin";
  std::vector<uint8_t> buffer(17);
  hex.LoadBIN(buffer); // exactly fits
  EXPECT_EQ(hex.Databits, 16);
  std::vector<uint8_t> small(16);
  // A buffer one byte short makes LoadBIN throw EHexFileError, while a missing file gives
  // EFileError instead.
  EXPECT_THROW(hex.LoadBIN(small), EHexFileError);
  hex.FileName = dir / "missing.bin";
  EXPECT_THROW(hex.LoadBIN(buffer), EFileError);
}

TEST(HexFile, AppendFileCopiesAndCounts) {
  TTempDir dir;
  dir.Write("part", std::string(600, 'x'));
  std::ostringstream out;
  out << "head";
  // AppendFile returns the number of bytes it copied and writes them after whatever the stream
  // already held.
  EXPECT_EQ(AppendFile(out, dir / "part"), 600);
  EXPECT_EQ(out.str(), "head" + std::string(600, 'x'));
}
