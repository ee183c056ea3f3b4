// The symbol, object and COFF files of whole builds of small hand-written projects (and one
// compiled program). No tool on this machine reads AVR COFF, so the COFF file is read here
// field by field from its published layout: little-endian header, three section headers, the
// image, 6-byte line entries, 18-byte symbol records and a length-prefixed string table.
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/coff_file.h"
#include "assembler/debug_directives.h"
#include "assembler/line_assembler.h"
#include "assembler_reset.h"
#include "base/string_conversion.h"
#include "compiler/compile_entry.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

// A reader of the COFF file (TCoffView), written apart from the writer, and what it finds: the
// symbols, their auxiliary records and the line numbers.
struct TCoffSymbol {
  // The name comes from the record's 8-byte field, cut at its first NUL, or from the string table
  // when the record's first four bytes are zero.
  std::string Name;
  // Bytes 8 to 11 of the record, read as signed; in these tests it holds a byte address for
  // functions and a data address for variables.
  int32_t Value = 0;
  // Signed so that the -2 of a ".file" record reads as -2 rather than 65534.
  int16_t Section = 0;
  uint16_t Type = 0;
  // Byte 16 of the record; the expected records here use 103 for ".file", 2 for functions, 101 for
  // ".bf"/".ef", 100 for ".bb"/".eb" and 3 for variables.
  uint8_t Class = 0;
  // Byte 17: how many 18-byte auxiliary records follow this one, which a walk over the table must
  // step over (see the loop in the unit test).
  uint8_t AuxCount = 0;
  // The defaulted comparison lets EXPECT_EQ compare a whole record, name included, and print which
  // record differs.
  bool operator==(const TCoffSymbol&) const = default;
};

// The fields read from an auxiliary record: the 32-bit words at bytes 4 and 8 and the 16-bit word
// at byte 12; for a function they hold its source line, the file position of its line-table entry
// and 12.
struct TCoffAux {
  uint32_t Line = 0;
  uint32_t FilePos = 0;
  uint16_t Number = 0;
  bool operator==(const TCoffAux&) const = default;
};

// One 6-byte line-table entry: when Line is 0 the first field is the index of a function symbol,
// otherwise a code address with a line counted from that function's first line.
struct TCoffLine {
  uint32_t AddressOrIndex = 0;
  uint16_t Line = 0;
  bool operator==(const TCoffLine&) const = default;
};

// Owns the whole file as bytes and reads every field little-endian at fixed offsets: a 20-byte
// file header, then 40-byte section headers from offset 20. Only Valid compares offsets with the
// file size; the other readers index the bytes directly.
class TCoffView {
public:
  // The bytes are taken by value and moved in, so the view owns its copy and outlives the file.
  explicit TCoffView(std::string bytes) : b_(std::move(bytes)) {}

  // Checks the magic value and a count of three sections, then that the line table and the string
  // table's 4-byte length lie inside the file and that this length ends exactly at the file's end.
  // Example from the long-name test: line table at 148 with 5 entries ends at 178, 23 symbols of
  // 18 bytes put the strings at 592, and a length of 16 gives a file of 608 bytes.
  bool Valid() const {
    if (b_.size() < CoffHeaderSize || U16(0) != 0x0A12 || U16(2) != 3)
      return false;
    // Summed in 64 bits so that a corrupt offset or count cannot wrap round and pass the size
    // checks.
    const uint64_t strings = uint64_t{SymbolTableOffset()} + uint64_t{SymbolCount()} * 18;
    return LineTableOffset() + uint64_t{LineCount()} * 6 <= b_.size() && strings + 4 <= b_.size() &&
           strings + U32(static_cast<size_t>(strings)) == b_.size();
  }
  // The symbol table's offset and count sit at bytes 8 and 12 of the file header.
  uint32_t SymbolTableOffset() const { return U32(8); }
  uint32_t SymbolCount() const { return U32(12); }
  // Fields of the first section header, which starts at 20: size of the section's data at +16, its
  // file position at +20, the line table's position at +28 and the line count at +34; only the
  // first section's line table is read.
  uint32_t TextSize() const { return U32(20 + 16); }
  uint32_t TextData() const { return U32(20 + 20); }
  uint32_t LineTableOffset() const { return U32(20 + 28); }
  uint16_t LineCount() const { return U16(20 + 34); }
  // std::string::substr throws if TextData lies past the end and shortens a length that runs over
  // it.
  std::string Text() const { return b_.substr(TextData(), TextSize()); }
  // A name of exactly 8 characters has no NUL, so find returns npos and all 8 characters are kept.
  std::string SectionName(int i) const {
    const std::string field = b_.substr(20 + 40 * static_cast<size_t>(i), 8);
    return field.substr(0, field.find('\0'));
  }
  // The flags word at +36 of section header i; the tests expect 0x20 for ".text" and 0x80 for
  // ".bss".
  uint32_t SectionFlags(int i) const { return U32(20 + 40 * static_cast<size_t>(i) + 36); }
  // The length counts its own 4 bytes, so 4 means an empty string table.
  uint32_t StringTableLength() const { return U32(StringTableOffset()); }

  // Reads LineCount entries of 6 bytes each: a 32-bit address or symbol index, then a 16-bit line.
  std::vector<TCoffLine> Lines() const {
    std::vector<TCoffLine> lines;
    for (size_t i = 0; i < LineCount(); ++i) {
      const size_t at = LineTableOffset() + 6 * i;
      lines.push_back({U32(at), U16(at + 4)});
    }
    return lines;
  }
  // Index counts auxiliary records too, so asking for the index of an auxiliary record reads its
  // bytes as if they were a symbol.
  TCoffSymbol Symbol(size_t index) const {
    const size_t at = SymbolTableOffset() + 18 * index;
    TCoffSymbol s;
    // Zero in the first four bytes marks a long name; bytes 4 to 7 give its offset from the start
    // of the string table, length field included, so the first long name is at 4.
    if (U32(at) == 0) {
      const size_t name = StringTableOffset() + U32(at + 4);
      // Names in the string table end at a NUL: EIGHTCHR takes 9 bytes and NINECHARS 10, giving
      // the 4 + 9 + 10 the long-name test expects.
      s.Name = b_.substr(name, b_.find('\0', name) - name);
    } else {
      const std::string field = b_.substr(at, 8);
      s.Name = field.substr(0, field.find('\0'));
    }
    s.Value = static_cast<int32_t>(U32(at + 8));
    s.Section = static_cast<int16_t>(U16(at + 12));
    s.Type = U16(at + 14);
    // Cast through uint8_t so a byte above 127 is not read as a negative char.
    s.Class = static_cast<uint8_t>(b_[at + 16]);
    s.AuxCount = static_cast<uint8_t>(b_[at + 17]);
    return s;
  }
  // Auxiliary records share the 18-byte stride, so index is a position in the same table as
  // Symbol's.
  TCoffAux Aux(size_t index) const {
    const size_t at = SymbolTableOffset() + 18 * index;
    return {U32(at + 4), U32(at + 8), U16(at + 12)};
  }
  // The raw bytes, for records whose content is no numeric fields, such as the file name after
  // ".file".
  std::string AuxBytes(size_t index) const { return b_.substr(SymbolTableOffset() + 18 * index, 18); }

private:
  // The string table follows the last symbol record directly.
  size_t StringTableOffset() const { return SymbolTableOffset() + 18 * size_t{SymbolCount()}; }
  // Each byte goes through uint8_t before the shift so a high bit is not sign-extended into the
  // other byte; bytes 0x12, 0x0A give 0x0A12.
  uint16_t U16(size_t at) const {
    return static_cast<uint16_t>(static_cast<uint8_t>(b_[at]) | static_cast<uint8_t>(b_[at + 1]) << 8);
  }
  // Two 16-bit halves, low half first, as the file is little-endian throughout.
  uint32_t U32(size_t at) const {
    return uint32_t{U16(at)} | uint32_t{U16(at + 2)} << 16;
  }
  std::string b_;
};

// A source module: its name is written into the project folder and added to the project list; its
// lines are joined with CR LF.
struct TModule {
  std::string Name;
  std::vector<std::string> Lines;
};

// Each test builds into its own temporary folder; TearDown empties the project list and restores
// the assembler's handler table, which the unit test replaces one entry of.
class DebugFiles : public ::testing::Test {
protected:
  void SetUp() override { ResetAssemblerForBuild(); }
  void TearDown() override {
    Globals.ProjectList.clear();
    ResetAsmHandlers();
  }

  // The three flags are globals and keep their values over later builds of the same test until set
  // again.
  void Options(bool writeSym, bool coff, bool obj) {
    Globals.Options.WriteSym = writeSym;
    Globals.Options.COFFEnabled = coff;
    Globals.Options.OBJEnabled = obj;
  }

  // Builds the modules as project PROJ (output OUT) for the device (the ATmega328P unless a
  // test names another); true without errors.
  bool Build(const std::vector<TModule>& modules) {
    // The project name, folder, target set and device come first; the module names are appended
    // below.
    Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", device};
    for (const TModule& m : modules) {
      std::string text;
      // Each line gets CR LF, the ending the device file written below uses too.
      for (const std::string& line : m.Lines) text += line + "\r\n";
      dir.Write(m.Name, text);
      Globals.ProjectList.push_back(m.Name);
    }
    // Cleared so HasMessage and Messages see only this build's messages.
    recorder.Recorder.Messages.clear();
    LinkProject();
    // Success is read from the assembler's error flag after LinkProject, not from a return value.
    return !AssemblerPass.AsmErrorRaised;
  }
  // One module, always named MAIN.ASM.
  bool BuildLines(const std::vector<std::string>& lines) { return Build({{"MAIN.ASM", lines}}); }

  // Drops the format line after checking it, so expectations list only the records; a missing or
  // empty file fails the test and yields no lines.
  TTextLines SymbolLines() const {
    TTextLines lines = LoadTextFile(dir / "PROJ.SYM");
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
      EXPECT_EQ(lines[0], "Quillon AVR, Format version 1");
      lines.erase(lines.begin());
    }
    return lines;
  }

  // Reads the whole COFF file of the last build into a view.
  TCoffView Coff() const { return TCoffView(ReadFileBytes(dir / "PROJ.COF")); }

  // Exact match of a whole message, unlike HasMessageContaining below.
  bool HasMessage(const std::string& text) const {
    const auto& m = recorder.Recorder.Messages;
    return std::find(m.begin(), m.end(), text) != m.end();
  }
  bool HasMessageContaining(const std::string& text) const {
    const auto& m = recorder.Recorder.Messages;
    return std::any_of(m.begin(), m.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  std::string Messages() const {
    std::string all;
    for (const std::string& m : recorder.Recorder.Messages) all += m + "\n";
    return all;
  }

  // Every build of a test writes into the same folder, so a later build overwrites the earlier
  // outputs.
  TTempDir dir;
  TScopedRecorder recorder;
  // The device file's name as the project list takes it; the 64K-word test swaps in its own.
  std::string device = "ATmega328P.inc";
};

// Records are "C:" or "D:" with an 8-digit hex address and a name, "F:" with a file and "L:" with
// address and line; addresses count bytes, so the line after one NOP is at 00000002. A label never
// referenced gets no record.
TEST_F(DebugFiles, SymbolFileListsFilesLinesAndTheLabelsThatAreUsedWithTheirKind) {
  struct TCase {
    const char* Behaviour;
    std::vector<std::string> Lines;
    TTextLines Expected;
  };
  const std::vector<TCase> cases = {
      {"code label", {"HERE: NOP", "\tRJMP HERE"}, {"C:00000000 HERE"}},
      {"data label", {"\tLDI R16,.LO(VAR)", "\tDATA", "\tDS 3", "VAR: DS 2"}, {"D:00000103 VAR"}},
      {"constant label", {"\tLDI R16,TAB", "\tCONST", "TAB: DW 1"}, {"D:00000002 TAB"}},
      {"absolute label", {"\tLDI R16,VEC", "\tABS 8", "VEC: NOP"}, {"D:00000008 VEC"}},
      {"equate in code", {"\tLDI R16,SIZE", "SIZE EQU 5"}, {"C:00000005 SIZE"}},
      {"equate in data", {"\tLDI R16,SIZE", "\tDATA", "SIZE EQU 5"}, {"D:00000005 SIZE"}},
      {"unused label", {"UNUSED: NOP", "\tNOP"}, {}},
      {"file and lines as the compiler writes them",
       {"\tFile 'Main.pas'", "\tline 7", "\tNOP", "\tline 8", "NEXT: RJMP NEXT"},
       {"F:'Main.pas'", "L:00000000:7", "L:00000002:8", "C:00000002 NEXT"}},
      {"false conditional block", {"\tIFTRUE 0", "\tFILE 'X.PAS'", "\tLINE 3", "\tENDIF", "\tNOP"}, {}},
  };
  // Only the symbol file is written; the case list runs through one build per case in the same
  // folder.
  Options(true, false, false);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    ASSERT_TRUE(BuildLines(c.Lines)) << Messages();
    EXPECT_EQ(SymbolLines(), c.Expected);
  }
}

TEST_F(DebugFiles, SymbolFileOfTwoModulesNamesAnExportedLabelOnceWhereItIsDefined) {
  Options(true, false, false);
  ASSERT_TRUE(Build({{"A.ASM", {"\tGLOBAL START", "\tline 3", "START: NOP", "\tRJMP START"}},
                     {"B.ASM", {"\tEXT START", "\tFile 'B.PAS'", "\tline 9", "\tRCALL START"}}}))
      << Messages();
  EXPECT_EQ(SymbolLines(), (TTextLines{"L:00000000:3", "C:00000000 START", "F:'B.PAS'", "L:00000004:9"}));
}

// Each combination of the three flags must create exactly the files it names and report each with
// a "Created" message.
TEST_F(DebugFiles, OptionFlagsSwitchEachFileOnAlone) {
  struct TCase {
    bool WriteSym, Coff, Obj;
  };
  // The FILE path lies in the project folder, as a COFF file requires (see the errors test).
  const std::vector<std::string> lines = {"\tFILE '" + dir.Path() + "MAIN.PAS'", "\tCOFF_FN 1,MAIN",
                                          "\tLINE 2",  "\tNOP", "\tCOFF_VR VAR,12", "\tCOFF_FE 3",
                                          "\tDATA", "VAR: DS 1"};
  // The cases run all off, each flag alone, then all on.
  for (const TCase c : {TCase{false, false, false}, TCase{true, false, false}, TCase{false, true, false},
                        TCase{false, false, true}, TCase{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "sym " << c.WriteSym << " coff " << c.Coff << " obj " << c.Obj);
    // Outputs of the previous case are deleted first, so FileExists reflects only this build.
    for (const char* f : {"PROJ.SYM", "PROJ.COF", "PROJ.obj"}) DeleteFileAnyCase(dir / f);
    Options(c.WriteSym, c.Coff, c.Obj);
    ASSERT_TRUE(BuildLines(lines)) << Messages();
    EXPECT_EQ(FileExists(dir / "PROJ.SYM"), c.WriteSym);
    EXPECT_EQ(FileExists(dir / "PROJ.COF"), c.Coff);
    EXPECT_EQ(FileExists(dir / "PROJ.obj"), c.Obj);
    EXPECT_EQ(HasMessage("Created " + dir.Path() + "PROJ.SYM"), c.WriteSym);
    EXPECT_EQ(HasMessage("Created " + dir.Path() + "PROJ.COF"), c.Coff);
    EXPECT_EQ(HasMessage("Created " + dir.Path() + "PROJ.obj"), c.Obj);
    // Only when the COFF file is written without the symbol option.
    if (c.Coff && !c.WriteSym) {
      // Without the symbol option the COFF file has the image and nothing else.
      const TCoffView coff = Coff();
      // No line entries, no symbols and an empty string table: the NOP's two zero bytes padded to
      // four with $FF.
      ASSERT_TRUE(coff.Valid());
      EXPECT_EQ(coff.LineCount(), 0);
      EXPECT_EQ(coff.SymbolCount(), 0u);
      EXPECT_EQ(coff.StringTableLength(), 4u);
      EXPECT_EQ(coff.Text(), std::string("\0\0\xFF\xFF", 4));
    }
  }
}

// The .PUSH and .POP lines (4 and 6) are reported with the register saved in the REGUSE block;
// only HELPER is listed as referenced, since SPARE is used by no instruction.
TEST_F(DebugFiles, ReportFileListsInterruptSavesAndTheConditionalCodeKept) {
  ASSERT_TRUE(BuildLines({"\tREGUSE SAVE", "\tLDI R16,1", "\tREGEND", "\t.PUSH SAVE", "\tRCALL HELPER",
                          "\t.POP SAVE", "HELPER: RET", "SPARE: RET", "\tIFREF HELPER", "\tNOP", "\tENDIF",
                          "\tIFREF SPARE", "\tNOP", "\tENDIF"}))
      << Messages();
  EXPECT_EQ(LoadTextFile(dir / "PROJ.REF"),
            (TTextLines{"Interrupt_Entry at line 4, File MAIN.ASM", "Saved R16 ",
                        "Interrupt_Exit at line 6, File MAIN.ASM", "Restored R16 ",
                        "Project has conditional code references", "Referenced label: HELPER"}));
}

TEST_F(DebugFiles, ObjectFileOfTwoModulesHoldsOneBigEndianRecordPerWordAndTheNameTable) {
  Options(false, false, true);
  ASSERT_TRUE(Build({{"A.ASM", {"\tNOP", "\tLDI R16,$12"}}, {"B.ASM", {"; the second module", "\tRET"}}}))
      << Messages();
  const std::string a = dir / "A.ASM";
  const std::string b = dir / "B.ASM";
  const std::string expected = std::string("\0\0\0\x35" "\0\0\0\x1A" "\x09\x02" "AVR Object File\0", 26) +
                               // word address, word, file index, line
                               std::string("\0\x00\x00" "\x00\x00" "\x00" "\x00\x01" "\0", 9) +
                               std::string("\0\x00\x01" "\xE1\x02" "\x00" "\x00\x02" "\0", 9) +
                               std::string("\0\x00\x02" "\x95\x08" "\x01" "\x00\x02" "\0", 9) + a + '\0' + b + '\0';
  // The expected header is built with explicit lengths, since it holds NUL bytes.
  EXPECT_EQ(ReadFileBytes(dir / "PROJ.obj"), expected);
}

// The device's flash reaches $3FFFF, so code placed by ABS at byte $20002 lies at word $10001,
// which needs the third address byte of a record.
TEST_F(DebugFiles, ObjectRecordsBeyond64KWordsKeepTheirAddress) {
  // No device file shipped has more than 128 KB of flash; a device file of the user's own may.
  struct TScopedExeDir {
    // Saved is set before the constructor body changes the folder, and the destructor puts it back
    // when the test ends.
    std::string Saved = ExeDir();
    explicit TScopedExeDir(const std::string& folder) { SetExeDir(folder); }
    ~TScopedExeDir() { SetExeDir(Saved); }
  } exe(dir / "exe/");
  // Written under the redirected program folder's Lib directory, where the build looks up the
  // device named below.
  dir.Write("exe/Lib/BIGFLASH.INC", ".DEVICE BIGFLASH\r\n.EQU FLASHEND = $3FFFF\r\n");
  device = "BIGFLASH.INC";
  Options(false, false, true);
  ASSERT_TRUE(BuildLines({"\tABS $20002", "\tNOP"})) << Messages();
  const std::string obj = ReadFileBytes(dir / "PROJ.obj");
  // 26 header bytes plus the first 9-byte record.
  ASSERT_GE(obj.size(), 35u);
  EXPECT_EQ(obj.substr(26, 9), std::string("\x01\x00\x01" "\x00\x00" "\x00" "\x00\x02" "\0", 9));
}

// The lines a compiled program carries (a routine inside the program block, as the compiler
// nests them), with a 12-character source name.
std::vector<std::string> ProgramWithDebugLines(const std::string& folder) {
  // The COFF_FN lines give each function's first source line (3 for MAIN, 10 for LONGROUTINE); the
  // two COFF_FE close LONGROUTINE first, then MAIN.
  return {"\tFile '" + folder + "COFFTEST.PAS'",
          "\tCOFF_FN 3,MAIN",
          "\tline 4",
          "\tNOP",
          "\tline 6",
          "\tLDI R16,.LO(COUNT)",
          "\tCOFF_VR COUNT,12",
          "\tCOFF_FN 10,LONGROUTINE",
          "\tline 11",
          "\tRET",
          "\tCOFF_FE 12",
          "\tCOFF_FE 13",
          "\tDATA",
          "\tDS 2",
          "COUNT: DS 1"};
}

// The file header (20 bytes) and three section headers (120) put the image at 140; 6 bytes of code
// round up to 8, so the line table starts at 148 and the symbol table after its five entries at
// 178.
TEST_F(DebugFiles, CoffFileHoldsTheImageLineNumbersSymbolsAndLongNames) {
  Options(true, true, false);
  ASSERT_TRUE(BuildLines(ProgramWithDebugLines(dir.Path()))) << Messages();
  const TCoffView coff = Coff();
  ASSERT_TRUE(coff.Valid());
  EXPECT_EQ(coff.SectionName(0), ".text");
  EXPECT_EQ(coff.SectionName(1), ".data");
  EXPECT_EQ(coff.SectionName(2), ".bss");
  EXPECT_EQ(coff.SectionFlags(0), 0x20u);
  EXPECT_EQ(coff.SectionFlags(2), 0x80u);
  // 6 bytes of code: the section takes the next multiple of 4 above, padded with $FF.
  EXPECT_EQ(coff.TextData(), 140u);
  // NOP, LDI R16,.LO(COUNT) and RET, low byte first, then the $FF padding.
  EXPECT_EQ(coff.Text(), std::string("\x00\x00\x02\xE0\x08\x95\xFF\xFF", 8));
  const uint32_t lineTable = 148;
  EXPECT_EQ(coff.LineTableOffset(), lineTable);
  EXPECT_EQ(coff.SymbolTableOffset(), lineTable + 5 * 6);

  // A function entry names the function's symbol; the lines after it count from its first line.
  EXPECT_EQ(coff.Lines(), (std::vector<TCoffLine>{{2, 0}, {0, 2}, {2, 4}, {8, 0}, {4, 2}}));

  ASSERT_EQ(coff.SymbolCount(), 23u);
  const std::vector<TCoffSymbol> symbols = {
      {".file", 0, -2, 0, 103, 1},     {},  // the name's auxiliary record
      {"MAIN", 0, 1, 0x24, 2, 1},      {},  {".bf", 0, 1, 0, 101, 1}, {}, {".bb", 0, 1, 0, 100, 1}, {},
      {"LONGROUTINE", 4, 1, 0x24, 2, 1}, {}, {".bf", 4, 1, 0, 101, 1}, {}, {".bb", 4, 1, 0, 100, 1}, {},
      {".eb", 6, 1, 0, 100, 1},        {},  {".ef", 0, 1, 0, 101, 1}, {},
      {".eb", 6, 1, 0, 100, 1},        {},  {".ef", 0, 1, 0, 101, 1}, {},
      {"COUNT", 0x102, 3, 12, 3, 0},
  };
  // Entries left empty stand for auxiliary records and are not compared as symbols.
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (!symbols[i].Name.empty()) {
      EXPECT_EQ(coff.Symbol(i), symbols[i]) << "record " << i;
    }
  }
  // The name's characters 9 to 12 lie where a function record keeps its line-table position,
  // and stay as they are.
  EXPECT_EQ(coff.AuxBytes(1), std::string("COFFTEST.PAS\0\0\0\0\0\0", 18));
  // A function's record points at its entry in the line table.
  EXPECT_EQ(coff.Aux(3), (TCoffAux{3, lineTable, 12}));
  // LONGROUTINE's entry is the fourth in the line table, three 6-byte entries after MAIN's.
  EXPECT_EQ(coff.Aux(9), (TCoffAux{10, lineTable + 3 * 6, 12}));
  for (size_t i : {5, 7}) EXPECT_EQ(coff.Aux(i), (TCoffAux{3, 0, 0}));
  for (size_t i : {15, 17}) EXPECT_EQ(coff.Aux(i), (TCoffAux{12, 0, 0}));
  for (size_t i : {19, 21}) EXPECT_EQ(coff.Aux(i), (TCoffAux{13, 0, 0}));
  // LONGROUTINE is the only name of 8 or more characters.
  EXPECT_EQ(coff.StringTableLength(), 4u + 12u);
  // The temporary records are gone once the file is written.
  EXPECT_FALSE(::AsmCoff.FilesOpen);
  // The writer's temporary symbol file name is cleared along with its open flag.
  EXPECT_TRUE(::AsmCoff.SymbolFile.empty());
}

// The host's GNU objdump reads COFF files of other machines; with the machine field set to one
// it knows (i386) it lists the sections, the symbols with their auxiliary records and each
// function's line numbers as it finds them through the function's record.
TEST_F(DebugFiles, GnuObjdumpReadsTheCoffFile) {
  // The bytes 0x4C 0x01 read little-endian as 0x014C, the i386 machine number, so objdump accepts
  // the file; 0x8c is the image offset 140 and lnnos 166 is 148 + 18.
  Options(true, true, false);
  ASSERT_TRUE(BuildLines(ProgramWithDebugLines(dir.Path()))) << Messages();
  std::string bytes = ReadFileBytes(dir / "PROJ.COF");
  ASSERT_GT(bytes.size(), 2u);
  bytes[0] = '\x4C';
  bytes[1] = '\x01';
  dir.Write("I386.OBJ", bytes);
  std::string listing;
  // stderr is sent into the listing so that a failure of objdump shows in the message of the
  // pclose check.
  FILE* pipe = popen(("objdump -x '" + (dir / "I386.OBJ") + "' 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) listing.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << listing;
  for (const char* expected : {
           "  0 .text         00000008  00000000  00000000  0000008c  2**2",
           "[  0](sec -2)(fl 0x00)(ty    0)(scl 103) (nx 1) 0x00000000 COFFTEST.PAS\n",
           "[  2](sec  1)(fl 0x00)(ty   24)(scl   2) (nx 1) 0x00000000 MAIN\n"
           "AUX tagndx 0 ttlsiz 0x3 lnnos 148 next 12\n"
           "MAIN :\n"
           "   2 : 00000000\n"
           "   4 : 00000002\n",
           "[  4](sec  1)(fl 0x00)(ty    0)(scl 101) (nx 1) 0x00000000 .bf\nAUX lnno 3 ",
           "[  8](sec  1)(fl 0x00)(ty   24)(scl   2) (nx 1) 0x00000004 LONGROUTINE\n"
           "AUX tagndx 0 ttlsiz 0xa lnnos 166 next 12\n"
           "LONGROUTINE :\n"
           "   2 : 00000004\n",
           "[ 14](sec  1)(fl 0x00)(ty    0)(scl 100) (nx 1) 0x00000006 .eb\nAUX lnno 12 ",
           "[ 22](sec  3)(fl 0x00)(ty    c)(scl   3) (nx 0) 0x00000102 COUNT\n",
       }) {
    // Each expected text is searched for as a substring, so the listing's other lines and the
    // order of the blocks do not matter.
    EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\nin\n" << listing;
  }
}

TEST_F(DebugFiles, LinesBeforeTheirFunctionsFirstLineGetNoCoffEntry) {
  Options(true, true, false);
  // An include file's lines inside a routine count from 1 again: below the routine's own first
  // line they cannot be given relative to it (0 would mark a function entry).
  ASSERT_TRUE(BuildLines({"\tCOFF_FN 10,MAIN", "\tline 3", "\tNOP", "\tline 10", "\tNOP", "\tCOFF_FE 12"}))
      << Messages();
  EXPECT_EQ(Coff().Lines(), (std::vector<TCoffLine>{{0, 0}, {2, 1}}));
  EXPECT_EQ(SymbolLines(), (TTextLines{"L:00000000:3", "L:00000002:10"}));
}

TEST_F(DebugFiles, CoffNamesOfEightCharactersGoToTheStringTable) {
  // Each COFF_SM opens a function of five symbols with auxiliary records, ten records in all, so
  // the second and third functions start at 10 and 20.
  Options(true, true, false);
  ASSERT_TRUE(BuildLines({"\tCOFF_SM SEVENCH", "\tNOP", "\tCOFF_SM EIGHTCHR", "\tNOP", "\tCOFF_SM NINECHARS"}))
      << Messages();
  const TCoffView coff = Coff();
  ASSERT_TRUE(coff.Valid());
  // Each COFF_SM writes the function symbol, ".bf", ".bb", ".eb" and ".ef", each with one
  // auxiliary record.
  ASSERT_EQ(coff.SymbolCount(), 30u);
  // Seven characters fit in the record's field with a NUL after them; eight or more go to the
  // string table.
  EXPECT_EQ(coff.Symbol(0).Name, "SEVENCH");
  EXPECT_EQ(coff.Symbol(10).Name, "EIGHTCHR");
  EXPECT_EQ(coff.Symbol(20).Name, "NINECHARS");
  // EIGHTCHR follows one NOP, at byte 2.
  EXPECT_EQ(coff.Symbol(10).Value, 2);
  EXPECT_EQ(coff.StringTableLength(), 4u + 9u + 10u);
  const std::string bytes = ReadFileBytes(dir / "PROJ.COF");
  const size_t record = coff.SymbolTableOffset() + 18 * 10;
  // Four zero bytes, then the string-table offset 4, just past the table's length field.
  EXPECT_EQ(bytes.substr(record, 8), std::string("\0\0\0\0\x04\0\0\0", 8));  // the first long name
  EXPECT_EQ(bytes.substr(coff.SymbolTableOffset(), 8), std::string("SEVENCH\0", 8));
}

// The text size is the ROM size rounded up to the next multiple of 4 above it, even when already a
// multiple: 100 bytes give 104, 104 give 108, 6 give 8.
TEST_F(DebugFiles, CoffTextIsTheUntrimmedRomImageRoundedUp) {
  struct TCase {
    int Words;
    bool Swap;
    uint32_t TextSize;
  };
  Options(false, true, false);
  for (const TCase c : {TCase{50, false, 104}, TCase{52, false, 108}, TCase{3, true, 8}}) {
    SCOPED_TRACE(c.Words);
    // The swap option stays set in Globals, so each case sets it.
    Globals.Options.SwapBytes = c.Swap;
    std::vector<std::string> lines(static_cast<size_t>(c.Words), "\tLDI R16,$12");
    ASSERT_TRUE(BuildLines(lines)) << Messages();
    const TCoffView coff = Coff();
    ASSERT_TRUE(coff.Valid());
    EXPECT_EQ(coff.TextSize(), c.TextSize);
    const std::string rom = ReadFileBytes(dir / "OUT.ROM");
    EXPECT_EQ(coff.Text().substr(0, rom.size()), rom);
    // LDI R16,$12 is $E102; the COFF text follows the ROM's byte order, low byte first unless
    // bytes are swapped.
    EXPECT_EQ(coff.Text().substr(0, 2), c.Swap ? "\xE1\x02" : "\x02\xE1");
  }
}

// Each error stops the build before any of the COFF, object, ROM or reference files is written.
TEST_F(DebugFiles, CoffErrorsStopTheBuild) {
  struct TCase {
    const char* Behaviour;
    std::string FileLine;
    std::string Message;
  };
  // A COFF_SM name of 255 characters gives the conversion error message expected below.
  const std::string longName(255, 'N');
  const std::vector<TCase> cases = {
      {"file name of 13 characters", "\tFILE '" + dir.Path() + "ABCDEFGHI.PAS'",
       "Filename too long for COFF file: ABCDEFGHI.PAS"},
      {"source in another folder", "\tFILE '/elsewhere/MAIN.PAS'",
       "Source path differs from project file - not permitted for COFF format"},
      {"symbol name of 255 characters", "\tCOFF_SM " + longName,
       "Strings longer than 255 characters cannot be converted"},
  };
  Options(true, true, true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    EXPECT_FALSE(BuildLines({c.FileLine, "\tNOP"}));
    EXPECT_TRUE(HasMessage(c.Message)) << Messages();
    EXPECT_TRUE(HasMessage("Code creation not completed"));
    for (const char* f : {"PROJ.COF", "PROJ.obj", "OUT.ROM", "PROJ.REF"}) EXPECT_FALSE(FileExists(dir / f)) << f;
  }
  // Twelve characters fit; a name without quotes keeps all of its characters.
  EXPECT_TRUE(BuildLines({"\tFILE '" + dir.Path() + "ABCDEFGH.PAS'", "\tNOP"})) << Messages();
  // The unquoted file name's auxiliary record starts with all of "MAIN.PAS" and a NUL.
  ASSERT_TRUE(BuildLines({"\tFILE " + dir.Path() + "MAIN.PAS", "\tNOP"})) << Messages();
  EXPECT_EQ(Coff().AuxBytes(1).substr(0, 9), std::string("MAIN.PAS\0", 9));
}

// A folder with the output's own name blocks writing that file; the build must report it, write
// none of the other outputs and not start the RUNEND program.
TEST_F(DebugFiles, AnOutputThatCannotBeWrittenFailsTheBuildWithoutPartialOutputs) {
  Options(true, true, true);
  for (const char* blocked : {"PROJ.COF", "PROJ.SYM", "PROJ.obj"}) {
    SCOPED_TRACE(blocked);
    TTempDir project;
    Globals.ProjectList = {"PROJ", project.Path(), "Standard Targets", "ATmega328P.inc", "MAIN.ASM"};
    project.Write("MAIN.ASM", "\tNOP\r\n\tRUNEND 'TOOL.SH'\r\n");
    project.Write("TOOL.SH", "#!/bin/sh\ntouch ran.txt\n");
    // The script must be executable, or it would not create ran.txt even when started.
    ASSERT_EQ(chmod((project / "TOOL.SH").c_str(), 0700), 0);
    // The directory takes the place of the output file so that writing it fails.
    ASSERT_EQ(mkdir((project / blocked).c_str(), 0700), 0);
    recorder.Recorder.Messages.clear();
    EXPECT_NO_THROW(LinkProject());
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
    EXPECT_TRUE(HasMessageContaining(blocked)) << Messages();
    EXPECT_TRUE(HasMessage("Code creation not completed"));
    for (const char* f : {"PROJ.COF", "PROJ.SYM", "PROJ.obj", "OUT.ROM", "OUT.hex", "PROJ.REF"})
      if (std::string(f) != blocked) {
        EXPECT_FALSE(FileExists(project / f)) << f;
      }
    // Gives a program started by mistake time to create ran.txt before the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(FileExists(project / "ran.txt")) << "no program starts after a failed build";
  }
}

TEST_F(DebugFiles, CompiledProgramDescribesItsSourceAndMainFunction) {
  Options(true, true, false);
  Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", "ATmega328P.inc", "Main.pas", "Runtime.Asm"};
  dir.Write("Main.pas", "program Main;\r\nbegin\r\n{#P nop}\r\nend.\r\n");
  int32_t codeSize = 0;
  int32_t dataSize = 0;
  // The sizes are written by CompileFile and not checked here.
  CompileFile(dir / "Main.pas", codeSize, dataSize);
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << Messages();
  EXPECT_EQ(SymbolLines().at(0), "F:'" + dir.Path() + "Main.pas'");
  const TCoffView coff = Coff();
  ASSERT_TRUE(coff.Valid());
  EXPECT_EQ(coff.Symbol(0), (TCoffSymbol{".file", 0, -2, 0, 103, 1}));
  EXPECT_EQ(coff.AuxBytes(1).substr(0, 9), std::string("Main.pas\0", 9));
  // The device's constant section lies right after its vector table, and the code after it.
  EXPECT_EQ(coff.Symbol(2), (TCoffSymbol{"MAIN", 0x68, 1, 0x24, 2, 1}));
  EXPECT_EQ(coff.Aux(3).Line, 1u);   // the program heading
  EXPECT_EQ(coff.Symbol(8).Name, ".eb");
  EXPECT_EQ(coff.Aux(9).Line, 4u);   // "end."
  EXPECT_EQ(coff.Lines(), (std::vector<TCoffLine>{{2, 0}}));
}

// The FILE handler, wrapped so that the final pass marks every label of a compiled module as
// used: the symbol file then lists them all with their values, for the COFF file to be
// checked against. Marking changes no code (compiled modules hold no IFREF blocks).
void FileMarkingEveryLabelUsed() {
  // Runs on each FILE directive; only in the final pass are all labels of the current module
  // marked, before the assembler's own FILE handler does its work.
  if (AssemblerPass.IsFinalPass)
    for (const auto& [name, index] : AsmLabels.ModuleLabelLists[AssemblerPass.ModuleNumber])
      AsmLabels.LabelTable[static_cast<size_t>(index)].Referenced = true;
  AsmDirectiveFILE();
}

// Checks the COFF file against the symbol file of the same build, with every label listed: each
// function once, at its "@" code label, none overlapping, and each line entry matching a line
// marker inside its function.
TEST_F(DebugFiles, CoffFileOfAProgramWithAUnitDescribesTheCodeThatWasWritten) {
  Options(true, true, false);
  // The unit, the program and the runtime module form the project; the unit is compiled before the
  // program that uses it.
  Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", "ATmega328P.inc",
                         "Main.pas", "Cells.pas", "Runtime.Asm"};
  dir.Write("Cells.pas", "unit Cells;\r\ninterface\r\nvar Total: byte;\r\nprocedure Bump;\r\n"
                         "implementation\r\nprocedure Bump;\r\nbegin\r\n  Total := Total + 1;\r\n"
                         "end;\r\nend.\r\n");
  dir.Write("Main.pas", "program Main;\r\nuses Cells;\r\nvar Count: byte;\r\n"
                        "procedure Twice; forward;\r\nprocedure Twice;\r\nbegin\r\n"
                        "  Count := Count + 2;\r\nend;\r\nbegin\r\n  Total := 5;\r\n  Twice;\r\n"
                        "  Bump;\r\nend.\r\n");
  int32_t codeSize = 0;
  int32_t dataSize = 0;
  CompileFile(dir / "Cells.pas", codeSize, dataSize);
  CompileFile(dir / "Main.pas", codeSize, dataSize);
  // TearDown restores the table, so the replacement holds only for this test.
  AsmHandlerTable[mnFILE] = FileMarkingEveryLabelUsed;
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << Messages();

  // The build's own labels and line markers, from the symbol file.
  std::map<std::string, int32_t> labels;
  // Pairs of byte address and source line from the "L:" records.
  std::set<std::pair<uint32_t, int32_t>> lineMarkers;
  // Names start at column 11 after "C:" and eight hex digits and a blank; line numbers at column
  // 11 after the second colon.
  for (const std::string& line : SymbolLines()) {
    // A line of more than 11 characters has a name, so substr(11) is not empty.
    if (line.size() > 11 && (line[0] == 'C' || line[0] == 'D') && line[1] == ':')
      labels[line.substr(11)] = static_cast<int32_t>(std::stoul(line.substr(2, 8), nullptr, 16));
    if (line.size() > 11 && line[0] == 'L' && line[1] == ':')
      lineMarkers.insert({static_cast<uint32_t>(std::stoul(line.substr(2, 8), nullptr, 16)),
                          std::stoi(line.substr(11))});
  }

  const TCoffView coff = Coff();
  ASSERT_TRUE(coff.Valid());
  EXPECT_EQ(coff.SectionName(0), ".text");
  EXPECT_EQ(coff.SectionName(1), ".data");
  EXPECT_EQ(coff.SectionName(2), ".bss");
  const std::string rom = ReadFileBytes(dir / "OUT.ROM");
  EXPECT_EQ(coff.TextData(), 140u);
  // Same rounding as in the image test: ROM size down to a multiple of 4, plus 4.
  EXPECT_EQ(coff.TextSize(), rom.size() / 4 * 4 + 4);
  EXPECT_EQ(coff.Text().substr(0, rom.size()), rom);
  // The line table follows the image directly.
  EXPECT_EQ(coff.LineTableOffset(), 140 + coff.TextSize());

  // Symbols with their auxiliary records: every function once, at its code label, its ".bf"
  // with it and its ".eb" at the end of its code; every variable at its data label.
  struct TFunction {
    // One function symbol: its record index, start and end addresses, first source line and the
    // line-table position its auxiliary record gives.
    std::string Name;
    size_t Index = 0;
    int32_t Start = 0;
    int32_t End = 0;
    uint32_t Line = 0;
    uint32_t LinePosition = 0;
  };
  std::vector<TFunction> functions;
  std::set<std::string> variables;
  // AuxCount moves i past the auxiliary records, so Symbol is only read at real records.
  for (size_t i = 0; i < coff.SymbolCount(); i += 1 + coff.Symbol(i).AuxCount) {
    const TCoffSymbol symbol = coff.Symbol(i);
    // Class 2 with type 0x24 marks a function symbol here, as in the expected records of the
    // long-name test.
    if (symbol.Class == 2 && symbol.Type == 0x24) {
      ASSERT_EQ(symbol.AuxCount, 1) << symbol.Name;
      functions.push_back({symbol.Name, i, symbol.Value, 0, coff.Aux(i + 1).Line, coff.Aux(i + 1).FilePos});
      EXPECT_EQ(coff.Aux(i + 1).Number, 12) << symbol.Name;
      EXPECT_EQ(coff.Symbol(i + 2), (TCoffSymbol{".bf", symbol.Value, 1, 0, 101, 1})) << symbol.Name;
      continue;
    }
    // The first ".eb" after a function symbol gives that function's end; a later one while End is
    // set is left aside.
    if (symbol.Name == ".eb" && !functions.empty() && functions.back().End == 0) {
      functions.back().End = symbol.Value;
      continue;
    }
    // Class 3 marks a variable: it must be a label of the build, described once, with the label's
    // value and type 12.
    if (symbol.Class == 3) {
      EXPECT_TRUE(variables.insert(symbol.Name).second) << symbol.Name << " described twice";
      ASSERT_EQ(labels.count(symbol.Name), 1u) << symbol.Name << " is no label of the build";
      EXPECT_EQ(symbol.Value, labels[symbol.Name]) << symbol.Name;
      EXPECT_EQ(symbol.Type, 12) << symbol.Name;
    }
  }
  // The unit's variable is global, the program's is scoped by the program name.
  EXPECT_EQ(variables, (std::set<std::string>{"TOTAL", "MAIN|COUNT"}));
  std::set<std::string> names;
  for (const TFunction& f : functions) {
    EXPECT_TRUE(names.insert(f.Name).second) << f.Name << " has two function symbols";
    // The routine's code label: "@" and its assembler name, scoped or not.
    const auto label = std::find_if(labels.begin(), labels.end(), [&](const auto& l) {
      // Either "@" and the name itself, or an "@" label ending in "|" and the name.
      return l.first == "@" + f.Name || (l.first[0] == '@' && l.first.size() > f.Name.size() &&
                                         l.first.substr(l.first.size() - f.Name.size() - 1) == "|" + f.Name);
    });
    ASSERT_NE(label, labels.end()) << f.Name;
    EXPECT_EQ(f.Start, label->second) << f.Name;
    EXPECT_GT(f.End, f.Start) << f.Name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"MAIN", "TWICE", "BUMP"}));
  for (const TFunction& f : functions)
    for (const TFunction& g : functions)
      if (&f != &g) {
        // Two functions overlap unless one ends at or before the other's start.
        EXPECT_TRUE(f.End <= g.Start || g.End <= f.Start) << f.Name << " overlaps " << g.Name;
      }

  // Line numbers: each function's entry where its auxiliary record points, then its lines, each
  // a line marker of the build inside the function's code, counted from the function's line.
  const std::vector<TCoffLine> lines = coff.Lines();
  // The function whose entry came last; relative lines belong to it.
  const TFunction* current = nullptr;
  std::set<std::pair<uint32_t, int32_t>> listed;
  for (size_t k = 0; k < lines.size(); ++k) {
    // A zero line marks a function entry whose first field is the function's symbol index; its
    // position must be the one the auxiliary record gave.
    if (lines[k].Line == 0) {
      const auto f = std::find_if(functions.begin(), functions.end(),
                                  [&](const TFunction& g) { return g.Index == lines[k].AddressOrIndex; });
      ASSERT_NE(f, functions.end()) << "line entry " << k << " names no function";
      EXPECT_EQ(f->LinePosition, coff.LineTableOffset() + 6 * k) << f->Name;
      current = &*f;
      continue;
    }
    ASSERT_NE(current, nullptr);
    const int32_t line = static_cast<int32_t>(current->Line + lines[k].Line - 1);
    EXPECT_GE(static_cast<int32_t>(lines[k].AddressOrIndex), current->Start) << current->Name << " line " << line;
    EXPECT_LT(static_cast<int32_t>(lines[k].AddressOrIndex), current->End) << current->Name << " line " << line;
    EXPECT_EQ(lineMarkers.count({lines[k].AddressOrIndex, line}), 1u) << current->Name << " line " << line;
    listed.insert({lines[k].AddressOrIndex, line});
  }
  // And every line marker inside a function's code is listed under it.
  for (const auto& marker : lineMarkers)
    for (const TFunction& f : functions)
      if (static_cast<int32_t>(marker.first) >= f.Start && static_cast<int32_t>(marker.first) < f.End) {
        // Every marker inside some function's range must have been listed under it, so none are
        // dropped.
        EXPECT_EQ(listed.count(marker), 1u) << f.Name << " line " << marker.second;
      }
  // Twice and Bump have one statement each, the program block three.
  EXPECT_EQ(listed.size(), 5u) << "one statement in each routine, three in the program";
}

// The result holds a length byte then the characters: 255 characters give 256 bytes with 255
// first, and 256 characters throw.
TEST(CoffRecords, StrToShortStringTakesAtMost255Characters) {
  std::string dest;
  StrToShortString(std::string(255, 'A'), dest);
  EXPECT_EQ(dest.size(), 256u);
  EXPECT_EQ(static_cast<uint8_t>(dest[0]), 255);
  EXPECT_THROW(StrToShortString(std::string(256, 'A'), dest), EShortStringConvertError);
}

// The stamp must be a whole number of days, and within two days of the current time to allow for
// the zone offset and a change of date during the test.
TEST(CoffRecords, TimeStampIsMidnightOfTheLocalDate) {
  const uint32_t stamp = CoffTimeStamp();
  EXPECT_EQ(stamp % 86400, 0u);
  const auto now = static_cast<int64_t>(std::time(nullptr));
  EXPECT_LT(std::abs(now - int64_t{stamp}), 2 * 86400);
}

} // namespace
