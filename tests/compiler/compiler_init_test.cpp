/*
 * Tests the compiler's start-up tables: the character classes and one-character symbols set by
 * InitCompiler, the predeclared identifiers entered before the device's names, and the table dump
 * written from those tables. TDeviceFolder points the program folder at a temporary one whose Lib/
 * holds one device file, names that file in the project list, and restores the old folder when it
 * is destroyed. EnterPredeclared repeats the steps a compile takes, in order: initialise, clear
 * the block table, forget the source name, enter the identifiers, then close block 1 at the last
 * one entered.
 */
#include "compiler/compiler_init.h"

#include <gtest/gtest.h>

#include "compiler/device_definition.h"
#include "front/compile_errors.h"
#include "front/source_reader.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

namespace {

// A program folder whose Lib/ holds one device file with the given text, for the life of a test.
class TDeviceFolder {
public:
  // The old folder is saved at construction so the destructor can restore it. The fourth
  // ProjectList entry names the device file; replacing it with a file that does not exist makes
  // EnterStandardIdentifiers throw.
  explicit TDeviceFolder(const std::string& deviceText) : savedExeDir_(ExeDir()) {
    dir_.Write("Lib/dev.inc", deviceText);
    SetExeDir(dir_.Path());
    Globals.ProjectList = {"p", dir_.Path(), "Standard Targets", "dev.inc"};
  }
  ~TDeviceFolder() { SetExeDir(savedExeDir_); }
  const TTempDir& Dir() const { return dir_; }

private:
  TTempDir dir_;
  std::string savedExeDir_;
};

// What CompileProgram does around the predeclared identifiers.
void EnterPredeclared() {
  InitCompiler();
  ClearBlockTable();
  Reader.SourceFileName.clear();
  EnterStandardIdentifiers();
  // The first field of block 1 is set to the last identifier entered, so block 1 ends after the
  // predeclared names and the device's names.
  CompilerTables.BlockTable[1] = {static_cast<uint16_t>(CompilerTables.LastIdentifier), 1, 0, 0};
}

} // namespace

// Class 0 holds '@' and the upper-case letters, 1 the lower-case letters and 2 the digits. The
// cases put space and several punctuation marks in 3, and the others, including tab, NUL, 127 and
// 0xC4, in 4.
TEST(InitCompiler, CharacterClassesAndOneCharacterSymbols) {
  InitCompiler();
  struct TCase {
    unsigned char c;
    uint8_t charClass;
  } cases[] = {{'@', 0}, {'A', 0}, {'Z', 0}, {'a', 1}, {'z', 1}, {'0', 2}, {'9', 2},
               {' ', 3}, {'!', 3}, {'#', 3}, {'$', 3}, {'%', 3}, {'\'', 3}, {'_', 3},
               {'{', 3}, {'}', 3}, {'^', 3}, {'"', 4}, {'&', 4}, {'?', 4}, {'\\', 4},
               {'`', 4}, {'|', 4}, {'~', 4}, {9, 4},  {0, 4},  {127, 4}, {0xC4, 4}};
  for (const TCase& c : cases)
    EXPECT_EQ(Scanner.CharClass[c.c], c.charClass) << int(c.c);

  // SpecialSymbols is indexed from the space character, so '+' (43) reads entry 11 and ';' (59)
  // reads entry 27.
  const auto symbol = [](char c) { return Scanner.SpecialSymbols[static_cast<size_t>(c - 32)]; };
  EXPECT_EQ(symbol('+'), syPlus);
  EXPECT_EQ(symbol('/'), sySlash);
  EXPECT_EQ(symbol(';'), sySemicolon);
  EXPECT_EQ(symbol(']'), syRBrack);
  EXPECT_EQ(symbol(':'), syNone); // read by the symbol reader itself
  EXPECT_TRUE(StandardTypes.Contains(tyStringConst));
  EXPECT_FALSE(StandardTypes.Contains(tyShortInt));
  EXPECT_FALSE(StandardTypes.Contains(tyArray));
}

// With an empty device, the list ends with an unnamed procedure entry at 79, and HEAPPTR at 78 is
// also the DeviceDefBase. A device's names come before that closing entry: in the next test,
// _PORTB takes 79 and the last index moves to 80.
TEST(PredeclaredIdentifiers, OrderKindsTypesAndNumbers) {
  TDeviceFolder device(".DEVICE EMPTY\r\n");
  EnterPredeclared();
  EXPECT_EQ(CompilerTables.LastIdentifier, 79);
  EXPECT_EQ(IdentifierName(78), "HEAPPTR");
  EXPECT_EQ(DeviceDefinition.DeviceDefBase, 78);

  struct TCase {
    int32_t index;
    const char* name;
    TIdentifierKind kind;
    TTypeCode typ;
    int32_t number;
    uint16_t ref;
  } cases[] = {{0, "", ikVariable, tyNone, 0, 0},
               {1, "FALSE", ikConstant, tyBoolean, 0, 0},
               {3, "NIL", ikConstant, tyWord, 0, 0},
               {13, "TRIPLET", ikType, tyTriplet, 3, 0},
               {15, "TSHARE", ikType, tyTShare, 0, 0},
               {18, "CHR", ikFunction, tyChar, 5, 0},
               {24, "NEW", ikProcedure, tyNone, 13, 0},
               {27, "@", ikFunction, tyWord, 24, 0},
               {28, "INC", ikProcedure, tyNone, 5, 0},
               {36, "COPY", ikFunction, tyArray, 26, 1},
               {38, "INTTOHEX", ikFunction, tyArray, 28, 1},
               {63, "SWAP_WORD", ikFunction, tyWord, 43, 0},
               {77, "BREAKER", ikProcedure, tyNone, 47, 0},
               {78, "HEAPPTR", ikVariable, tyWord, 2, 0},
               {79, "", ikProcedure, tyNone, 0, 0}};
  // A predeclared entry holds one number in Value, Adr and Size alike, sits at level 0, and links
  // to the entry before it; entry 0 links to 0.
  for (const TCase& c : cases) {
    const TIdentifierEntry& e = CompilerTables.IdentifierTable[static_cast<size_t>(c.index)];
    EXPECT_EQ(IdentifierName(c.index), c.name) << c.index;
    EXPECT_EQ(e.Obj, c.kind) << c.name;
    EXPECT_EQ(e.Typ, c.typ) << c.name;
    EXPECT_EQ(e.Value, c.number) << c.name;
    EXPECT_EQ(e.Adr, c.number) << c.name;
    EXPECT_EQ(e.Size, c.number) << c.name;
    EXPECT_EQ(e.Ref, c.ref) << c.name;
    EXPECT_TRUE(e.HoldsValue) << c.name;
    EXPECT_EQ(e.Lev, 0) << c.name;
    EXPECT_EQ(e.Link, c.index == 0 ? 0 : c.index - 1) << c.name;
  }
  EXPECT_TRUE(CompilerTables.IdentifierTable[78].IsExternal);
  EXPECT_FALSE(CompilerTables.IdentifierTable[77].IsExternal);

  // Array entry 1 is the only one: indices 0..255 of CHAR, with size 0. COPY and INTTOHEX carry 1
  // as their Ref.
  const TArrayEntry& text = CompilerTables.ArrayTable[1];
  EXPECT_EQ(CompilerTables.LastArray, 1);
  EXPECT_EQ(text.InxTyp, tyInteger);
  EXPECT_EQ(text.ElTyp, tyChar);
  EXPECT_EQ(text.Low, 0);
  EXPECT_EQ(text.High, 255);
  EXPECT_EQ(text.Size, 0);
}

// Once a level-1 block is open, a program may declare WORD as a variable, and FindIdentifier then
// finds the new entry. LookupIdentifier with these arguments still returns 11, the predeclared
// WORD type.
TEST(PredeclaredIdentifiers, ProgramsSeeAndMayHideThem) {
  TDeviceFolder device(".DEVICE D\r\n.IODEF\r\n.EQU PORTB = $18\r\n");
  EnterPredeclared();
  EXPECT_EQ(IdentifierName(79), "_PORTB");
  EXPECT_EQ(CompilerTables.LastIdentifier, 80);
  CompilerTables.CurrentLevel = 1;
  SetDisplay(1, EnterBlock());
  EXPECT_EQ(FindIdentifier("@"), 27);
  EXPECT_EQ(FindIdentifier("_PORTB"), 79);
  const int32_t word = EnterIdentifier("WORD", ikVariable, 1);
  EXPECT_EQ(FindIdentifier("WORD"), word);
  EXPECT_EQ(LookupIdentifier("WORD", true, false, 0), 11);
}

// Fills in by hand what the block parser would enter for one WORD variable. It then compares the
// dump written next to the source as p.TBL, byte for byte, with a stored file. Ptr 11 is the index
// of the predeclared WORD type.
TEST(TableDump, OneVariableModuleMatchesTheGoldenFile) {
  TDeviceFolder device(".DEVICE EMPTY\r\n");
  EnterPredeclared();
  // What the block parser makes of "program P; var V: WORD; begin end.": the main block at
  // level 1 with one variable.
  const int32_t block = EnterBlock();
  SetDisplay(1, block);
  const int32_t v = EnterIdentifier("V", ikVariable, 1);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(v)];
  entry.Typ = tyWord;
  entry.Size = 2;
  entry.HoldsValue = true;
  entry.Ptr = 11;
  CompilerTables.BlockTable[static_cast<size_t>(block)].VSize = 2;

  Reader.SourceFileName = device.Dir() / "p.pas";
  DumpTables();
  const std::string expected =
      ReadFileBytes(std::string(QUILLON_FIXTURES) + "/tables/one_variable.TBL");
  EXPECT_EQ(ReadFileBytes(device.Dir() / "p.TBL"), expected);
}

// The device file named in the project list does not exist, so entering the identifiers throws
// after the standard names are in. The dump is still written to p.TBL: two lines come before the
// rows, so lines[2] is entry 1 (FALSE) and lines[79] is entry 78 (HEAPPTR).
TEST(TableDump, ErrorBeforeThePredeclaredIdentifiersListsFromEntryOne) {
  TDeviceFolder device("");
  TScopedRecorder scope;
  InitCompiler();
  ClearBlockTable();
  Reader.SourceFileName = device.Dir() / "p.pas";
  Globals.ProjectList[3] = "missing.inc";
  EXPECT_THROW(EnterStandardIdentifiers(), ECompileError);
  const auto lines = TableDumpLines();
  ASSERT_GT(lines.size(), 80u);
  EXPECT_EQ(lines[2], "1           FALSE    0    0    7    0    1    0    0    0    0    0    0    0    0    0");
  EXPECT_EQ(lines[79], "78         HEAPPTR   77    1    3    0    1    0    2    2    0    0    0    1    0    0");
  EXPECT_TRUE(FileExists(device.Dir() / "p.TBL"));
}
