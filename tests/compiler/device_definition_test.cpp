/*
 * Tests that reading a device definition turns each .EQU line of the .IODEF, .BITDEF, .VECTORS and
 * .CPUDEF sections into an identifier entry, while .CODEDEF lines set switches and malformed or
 * out-of-range lines are dropped. Each test resets compiler state, either through ReadDevice or by
 * making the same calls itself. It then checks entries by scanning the identifier table above
 * DeviceDefinition.DeviceDefBase. The last tests load the device files from the build's Lib
 * directory, compare entry counts against a count of their lines, and check known values for one
 * part.
 */
#include "compiler/device_definition.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "compiler/compiler_init.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/source_reader.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

namespace {

// Reads device definition text as a compile would, after an empty block 1.
void ReadDevice(const std::string& text) {
  // Resetting the tables before entering one standard entry puts the device entries right after
  // it; the first test expects DeviceDefBase to be 0 after this.
  InitCompiler();
  ClearBlockTable();
  Reader.SourceFileName.clear();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  ReadDeviceDefinitionLines(SplitTextContents(text));
}

// The device entry of name, which must exist.
const TIdentifierEntry* DeviceEntry(const std::string& name) {
  // Scans from the newest entry down to, but not including, DeviceDefBase, so a name entered twice
  // yields the later entry; returns nullptr when nothing matches.
  for (int32_t i = CompilerTables.LastIdentifier; i > DeviceDefinition.DeviceDefBase; --i)
    if (IdentifierName(i) == name)
      return &CompilerTables.IdentifierTable[static_cast<size_t>(i)];
  return nullptr;
}

// Counts only the entries added by the device text, above DeviceDefBase.
int DeviceEntryCount() { return CompilerTables.LastIdentifier - DeviceDefinition.DeviceDefBase; }

} // namespace

TEST(DeviceDefinition, EachSectionMakesItsKindOfEntry) {
  ReadDevice(".DEVICE ATmega8\n"
             ".IODEF\n"
             ".EQU PORTB = $18\n"
             ".EQU UCSRA=$0B\n"
             ".EQU ADMUX = $9C\n"
             ".EQU WRONG = $45\n"
             ".EQU NEG = -1\n"
             ".BITDEF\n"
             ".EQU PB3 = 3\n"
             ".EQU TOOBIG = 8\n"
             ".VECTORS\n"
             ".EQU INT0 = 1\n"
             ".CPUDEF\n"
             ".EQU CONSTSECTIONADDR = $1000\n"
             ".EQU BIG = 0123456H\n"
             ".CODEDEF\n"
             ".EQU ADVANCEDLPM = 1\n");
  // The .DEVICE name is stored upper-cased.
  EXPECT_EQ(Globals.DeviceName, "ATMEGA8");
  EXPECT_EQ(DeviceDefinition.DeviceDefBase, 0);
  EXPECT_TRUE(DeviceDefinition.AdvancedLpm);

  struct TCase {
    const char* name;
    TIdentifierKind kind;
    TTypeCode typ;
    int32_t value;
    uint16_t absTarget;
  } cases[] = {{"_PORTB", ikVariable, tyByte, 1, 0x38},
               {"_UCSRA", ikVariable, tyByte, 1, 0x2B},
               {"_ADMUX", ikVariable, tyByte, 1, 0x9C},
               {"_PB3", ikConstant, tyByte, 3, 8},
               {"__PB3", ikConstant, tyByte, 8, 8},
               {"_INT0", ikVariable, tyByte, 1, 2},
               {"_CONSTSECTIONADDR", ikConstant, tyLongInt, 0x1000, 0x1000},
               {"_BIG", ikConstant, tyLongInt, 0x123456, 0x3456}};
  // Kept names get a leading underscore. I/O registers map $18 to $38 and $0B to $2B, while $9C is
  // kept as is. PB3 = 3 gives _PB3 with value 3 and __PB3 with mask 1<<3 = 8. Vector INT0 = 1
  // targets byte 2. $123456 keeps its low 16 bits, $3456, in AbsTarget.
  for (const TCase& c : cases) {
    const TIdentifierEntry* entry = DeviceEntry(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->Obj, c.kind) << c.name;
    EXPECT_EQ(entry->Typ, c.typ) << c.name;
    EXPECT_EQ(entry->Value, c.value) << c.name;
    EXPECT_EQ(entry->AbsKind, TAbsKind::Address) << c.name;
    EXPECT_EQ(entry->AbsTarget, c.absTarget) << c.name;
    EXPECT_EQ(entry->Lev, 0) << c.name;
    EXPECT_TRUE(entry->HoldsValue) << c.name;
  }
  EXPECT_EQ(DeviceEntry("_BIG")->Adr, 0x3456);
  EXPECT_EQ(DeviceEntry("_PORTB")->Adr, 1);
  // Dropped: register $45, a negative value, bit number 8, and the .CODEDEF switch, which sets
  // AdvancedLpm instead of making an entry.
  for (const char* dropped : {"_WRONG", "_NEG", "_TOOBIG", "__TOOBIG", "_ADVANCEDLPM"})
    EXPECT_EQ(DeviceEntry(dropped), nullptr) << dropped;
  // Three registers, two entries for PB3, one vector and two CPU values.
  EXPECT_EQ(DeviceEntryCount(), 8);
}

TEST(DeviceDefinition, TokensCommentsAndLinesOutsideSections) {
  ReadDevice(".EQU EARLY = 1\n"           // before any section head
             "; .IODEF\n"
             ".iodef  ; registers follow\n" // case does not matter; comment after the head
             ";.EQU COMMENTED = 1\n"
             "   \t.EQU TABBED\t=\t$05 ; trailing comment\n"
             ".EQU ONE = 1 + 2\n"          // the value is one token
             ".EQU NOVALUE =\n"
             ".EQU NOEQUALS $06\n"
             "words before .EQU LATE = $07\n"
             ".BITDEF .EQU SAMELINE = 2\n"
             ".EQU AGAIN = 2\n"
             ".EQU AGAIN = 3\n"
             ".EQU REF = SAMELINE\n"
             ".EQU UNKNOWN = NOSUCHNAME\n");
  // Without a .DEVICE line the name falls back to Unknown.
  EXPECT_EQ(Globals.DeviceName, "Unknown");
  // .EQU lines before any section head are ignored.
  EXPECT_EQ(DeviceEntry("_EARLY"), nullptr);
  EXPECT_EQ(DeviceEntry("_COMMENTED"), nullptr);
  ASSERT_NE(DeviceEntry("_TABBED"), nullptr);
  EXPECT_EQ(DeviceEntry("_TABBED")->AbsTarget, 0x25);
  // Only the first token after = is read, so 1 + 2 gives 1, mapped to $21.
  EXPECT_EQ(DeviceEntry("_ONE")->AbsTarget, 0x21);
  EXPECT_EQ(DeviceEntry("_NOVALUE"), nullptr);
  EXPECT_EQ(DeviceEntry("_NOEQUALS"), nullptr);
  // .EQU is found after other words on a line, and a section head can share its line with a
  // definition.
  EXPECT_EQ(DeviceEntry("_LATE")->AbsTarget, 0x27);
  EXPECT_EQ(DeviceEntry("_SAMELINE")->Value, 2);
  EXPECT_EQ(DeviceEntry("_AGAIN")->Value, 3); // both entered; the later one is found first
  // A value may name an earlier definition, as REF takes SAMELINE's 2; an unknown name drops the
  // line.
  EXPECT_EQ(DeviceEntry("_REF")->Value, 2);
  EXPECT_EQ(DeviceEntry("_UNKNOWN"), nullptr);
  EXPECT_FALSE(DeviceDefinition.AdvancedLpm);
}

TEST(DeviceDefinition, NumberFormsOfTheAssembler) {
  ReadDevice(".CPUDEF\n.EQU A = $FF\n.EQU B = 0FFH\n.EQU C = FFH\n.EQU D = 11111111B\n"
             ".EQU E = 255D\n.EQU F = 0XFF\n.EQU G = 255\n");
  // Hex is marked by $, 0X or a trailing H (even without a leading digit, as FFH), binary by B,
  // decimal by D or by no mark.
  for (const char* name : {"_A", "_B", "_C", "_D", "_E", "_F", "_G"}) {
    ASSERT_NE(DeviceEntry(name), nullptr) << name;
    EXPECT_EQ(DeviceEntry(name)->Value, 255) << name;
  }
}

TEST(DeviceDefinition, MissingFileIsAnInvalidDeviceFileAndKeepsTheDeviceName) {
  TTempDir dir;
  TScopedRecorder scope;
  // Done by hand rather than through ReadDevice because the file is read from disk through ExeDir
  // and ProjectList[3].
  InitCompiler();
  ClearBlockTable();
  Reader.SourceFileName.clear();
  const std::string savedExeDir = ExeDir();
  SetExeDir(dir.Path());
  Globals.ProjectList = {"p", dir.Path(), "Standard Targets", "nothere.inc"};
  Globals.DeviceName = "Before";
  // A file missing from Lib raises a compile error, records the message and leaves DeviceName
  // unchanged.
  EXPECT_THROW(ReadDeviceDefinition(), ECompileError);
  EXPECT_EQ(scope.Recorder.Messages.back(), "Invalid device definition file");
  EXPECT_EQ(Globals.DeviceName, "Before");

  // The file is looked up in Lib/ by its file name alone, ignoring case.
  dir.Write("Lib/Mine.inc", ".DEVICE mine\r\n");
  Globals.ProjectList[3] = "..\\elsewhere\\MINE.INC";
  ReadDeviceDefinition();
  EXPECT_EQ(Globals.DeviceName, "MINE");
  // ExeDir is global state, so it is put back for the tests that follow.
  SetExeDir(savedExeDir);
}

// The shipped device files: every definition they hold becomes an entry.
TEST(ShippedDeviceFiles, EveryDefinitionIsEntered) {
  const std::string lib = std::string(QUILLON_BIN_DIR) + "/Lib";
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(lib)) {
    if (item.path().extension() != ".inc")
      continue;
    ++files;
    const auto lines = LoadTextFile(item.path().string());
    int equates = 0, bits = 0, codeSwitches = 0;
    bool inBits = false, inCode = false;
    for (const std::string& line : lines) {
      // A line starting with a dot but not .EQU is taken as a section head; only an exact .BITDEF
      // or .CODEDEF sets a flag, and any other head clears both.
      if (line.rfind(".", 0) == 0 && line.rfind(".EQU", 0) != 0) {
        inBits = line == ".BITDEF";
        inCode = line == ".CODEDEF";
      }
      if (line.rfind(".EQU ", 0) == 0) {
        ++equates;
        bits += inBits;
        codeSwitches += inCode;
      }
    }
    // Resets state with empty text, then feeds the loaded lines in directly.
    ReadDevice(std::string());
    ReadDeviceDefinitionLines(lines);
    const std::string name = item.path().filename().string();
    EXPECT_EQ(DeviceDefinition.DroppedDefinitions, 0) << name;
    // Each bit definition yields two entries and each code switch none; 100 .EQU lines with 30
    // bits and 2 switches give 100 + 30 - 2 = 128.
    EXPECT_EQ(DeviceEntryCount(), equates + bits - codeSwitches) << name;
    // The file name, upper-cased, must equal the device name plus .INC.
    EXPECT_EQ(UpperCase(name), Globals.DeviceName + ".INC");
    EXPECT_TRUE(DeviceDefinition.AdvancedLpm) << name;
    for (const char* required : {"_RESET", "_RAMSTART", "_RAMEND", "_FLASHEND", "_E2END",
                                 "_VECTORS_SIZE", "_SREG", "_SPL"})
      EXPECT_NE(DeviceEntry(required), nullptr) << name << " " << required;
  }
  // Fails if the Lib directory holds too few device files for the loop to prove anything.
  EXPECT_GE(files, 17);
}

TEST(ShippedDeviceFiles, KnownValuesOfTheATmega328P) {
  const auto lines = LoadTextFile(std::string(QUILLON_BIN_DIR) + "/Lib/ATmega328P.inc");
  ReadDevice(std::string());
  ReadDeviceDefinitionLines(lines);
  EXPECT_EQ(Globals.DeviceName, "ATMEGA328P");
  struct TCase {
    const char* name;
    int32_t value;
    uint16_t absTarget;
  } cases[] = {
      {"_PORTB", 1, 0x25},        // I/O $05
      {"_UDR0", 1, 0xC6},         // extended register, data address
      {"_RESET", 1, 0},
      {"_INT0", 1, 4},            // vector word 2, byte 4
      {"_TIMER1_COMPA", 1, 44},   // vector 11 of two words
      {"_PB5", 5, 0x20},
      {"__PB5", 0x20, 0x20},
      {"_TOIE1", 0, 1},
      {"_RAMSTART", 0x100, 0x100},
      {"_RAMEND", 0x8FF, 0x8FF},
      {"_FLASHEND", 0x7FFF, 0x7FFF},
      {"_E2END", 0x3FF, 0x3FF},
      {"_VECTORS_SIZE", 104, 104},
  };
  // Bit entries carry the mask 1<<bit in AbsTarget (PB5 gives 0x20, TOIE1 at bit 0 gives 1), and
  // CPU constants carry their value in both fields.
  for (const TCase& c : cases) {
    const TIdentifierEntry* entry = DeviceEntry(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->Value, c.value) << c.name;
    EXPECT_EQ(entry->AbsTarget, c.absTarget) << c.name;
  }
}
