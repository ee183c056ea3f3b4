// Conditional blocks and macro definitions built whole: a false block acts as if its lines were
// not there, a line's code depends on no line after it, and a macro left open stops the build.
// Images are read back with srec_cat; instruction words come from the GNU assembler.
#include "asm_build_fixture.h"
#include "gnu_avr_tools.h"

#include "base/string_conversion.h"
#include "support/headless_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

TLines Joined(std::initializer_list<TLines> parts) {
  TLines lines;
  for (const TLines& part : parts)
    lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

class TFalseBlocks : public TAsmBuildFixture {
protected:
  struct TOutcome {
    bool Failed = true;
    std::vector<uint8_t> Image;   // the HEX image as srec_cat reads it
    std::string Eeprom;           // the raw EEPROM image, "" when none
    std::vector<std::string> Messages;
    size_t MessageBoxes = 0;
  };

  // Builds MAIN.ASM of these lines alone, with the macro store as a fresh compile leaves it.
  TOutcome Build(const TLines& lines) {
    MacroStore.clear();
    Recorder.Messages.clear();
    Recorder.MessageBoxes.clear();
    for (const char* output : {"OUT.hex", "PROJ.E2R"})
      std::remove((Dir / output).c_str());
    SetProject({"MAIN.ASM"});
    WriteLines("MAIN.ASM", lines);
    LinkProject();
    TOutcome outcome;
    outcome.Failed = AssemblerPass.AsmErrorRaised;
    outcome.Messages = Recorder.Messages;
    outcome.MessageBoxes = Recorder.MessageBoxes.size();
    if (!outcome.Failed) {
      std::string bytes;
      EXPECT_EQ(RunCommand("srec_cat " + ShellQuoted(Dir / "OUT.hex") + " -intel -o - -binary", bytes), 0);
      outcome.Image.assign(bytes.begin(), bytes.end());
      if (FileExists(Dir / "PROJ.E2R"))
        outcome.Eeprom = Dir.Read("PROJ.E2R");
    }
    return outcome;
  }

  static std::string Text(const TOutcome& outcome) {
    std::string text;
    for (const std::string& line : outcome.Messages)
      text += line + "\n";
    return text;
  }

  static std::vector<uint8_t> GnuBytes(const TLines& lines) {
    std::vector<uint16_t> words;
    std::string diagnostics;
    EXPECT_TRUE(AssembleWithGnu(lines, 0, words, diagnostics)) << diagnostics;
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
      bytes.push_back(static_cast<uint8_t>(w & 0xFF));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
  }
};

// Each directive inside a false IFTRUE or IFFALSE block, and (where the directive acts in every
// pass) inside an IFREF block that nothing uses, builds the image, the EEPROM image and the
// messages of the same program without the block.
TEST_F(TFalseBlocks, ADirectiveInsideAFalseBlockActsOnNothing) {
  WriteLines("EXTRA.ASM", {"\tDW $2222"});
  const struct {
    const char* Directive;
    TLines Before, Block, After;
    bool EveryPass;  // acts in every pass, so a dropped IFREF block must leave it out too
  } cases[] = {
      {"ORG", {"\tNOP"}, {"\tORG $20"}, {"\tDW $1111"}, true},
      {"LINK code", {"\tNOP"}, {"\tLINK $100"}, {"\tDW $1111"}, true},
      {"LINK place", {"\tNOP"}, {"\tLINK CODEADD,DATAADD,$40"}, {"\tDW $1111"}, true},
      {"ABS", {"\tNOP"}, {"\tABS $20"}, {"\tDW $1111"}, true},
      {"CONST", {"\tNOP"}, {"\tCONST $40"}, {"\tDW $1111"}, true},
      {"DATA", {"\tNOP"}, {"\tDATA"}, {"\tDW $1111"}, true},
      {"E2DATA", {"\tNOP"}, {"\tE2DATA"}, {"\tDW $1111"}, true},
      {"E2DATA data", {"\tNOP", "\tE2DATA"}, {"\tDW $3333"}, {"\tDW $1111"}, true},
      {"CODE", {"\tE2DATA"}, {"\tCODE"}, {"\tDW $1111", "\tCODE", "\tNOP"}, true},
      {"CODESP", {"\tCODESP", "\tNOP"}, {"\tCODESP"}, {"\tDW $1111"}, true},
      {"TRIM", {"\tNOP"}, {"\tTRIM 2"}, {"\tDW $1111"}, true},
      {"EXLPM", {}, {"\tEXLPM +"}, {"\t.LPM R17,Z+"}, true},
      {"END", {"\tNOP"}, {"\tEND"}, {"\tDW $1111"}, false},
      {"MEMERR", {"\tNOP", "\tNOP"}, {"\tMEMERR 0,'FULL'"}, {"\tDW $1111"}, true},
      {"REPORT", {"\tNOP"}, {"\tREPORT 5,'HERE'"}, {}, true},
      {"LOAD", {"\tNOP"}, {"\tLOAD 0,NOFILE.BIN"}, {}, false},
      {"DEFREG", {"CNT\tEQU 21"}, {"\tDEFREG R20,CNT"}, {"\tLDI CNT,1"}, true},
      {"LIBRARY", {"\tNOP"}, {"\tLIBRARY EXTRA"}, {"\tDW $1111"}, false},
      {"MACRO", {}, {"FBM1\tMACRO", "\tDW $2222", "\tENDMACRO"}, {"FBM1\tMACRO", "\tDW $1111", "\tENDMACRO", "\tFBM1"}, false},
      {"a call of a macro defined in the block", {"\tNOP"}, {"FBM2\tMACRO", "\tDW $2222", "\tENDMACRO", "\tFBM2 1"}, {"\tDW $1111"}, false},
      {"REGUSE", {"\tREGUSE ISR", "\tREGEND"}, {"\tREGUSE ISR"}, {"\tLDI R20,1", "\t.PUSH ISR"}, false},
      {"REGEND", {"\tREGUSE ISR"}, {"\tREGEND"}, {"\tLDI R20,1", "\tREGEND", "\t.PUSH ISR"}, false},
      {"REGNOT", {"\tREGUSE ISR", "\tLDI R20,1", "\tLDI R21,1"}, {"\tREGNOT ISR,R20", "\tREGNOT ##,R21"}, {"\tREGEND", "\t.PUSH ISR"}, false},
      {"REGADD", {"\tREGUSE A", "\tLDI R22,1", "\tREGEND", "\tREGUSE ISR", "\tREGEND"}, {"\tREGADD ISR,A"}, {"\t.PUSH ISR"}, false},
      {"an instruction's register", {"\tREGUSE ISR"}, {"\tLDI R22,1"}, {"\tREGEND", "\t.PUSH ISR"}, false},
      {".PUSH", {"\tREGUSE ISR", "\tLDI R22,1", "\tREGEND"}, {"\t.PUSH ISR"}, {"\t.POP ISR"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Directive);
    const TOutcome without = Build(Joined({c.Before, c.After}));
    EXPECT_FALSE(without.Failed) << Text(without);
    if (without.Failed)
      continue;
    for (const char* opening : {"\tIFTRUE 0", "\tIFFALSE 1", "\tIFREF SUBR"}) {
      const bool ifref = std::string(opening) == "\tIFREF SUBR";
      if (ifref && !c.EveryPass)
        continue;
      SCOPED_TRACE(opening);
      const TLines block = ifref ? Joined({{"SUBR:"}, c.Block}) : c.Block;
      const TOutcome with = Build(Joined({c.Before, {opening}, block, {"\tENDIF"}, c.After}));
      EXPECT_FALSE(with.Failed) << Text(with);
      if (with.Failed)
        continue;
      EXPECT_EQ(with.Image, without.Image);
      EXPECT_EQ(with.Eeprom, without.Eeprom);
      EXPECT_EQ(with.MessageBoxes, without.MessageBoxes);
      // A dropped IFREF block takes part in pass 1 and moves labels there: more fitting.
      if (!ifref) {
        EXPECT_EQ(with.Messages, without.Messages);
      }
    }
  }
}

// The word after a false block with an ORG goes right after the code before it, as GNU as
// places it without the block.
TEST_F(TFalseBlocks, AnOrgInsideAFalseBlockMovesNoCode) {
  if (!GnuAvrToolsAvailable())
    GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  const TOutcome built = Build({"\tNOP", "\tIFTRUE 0", "\tORG $20", "\tENDIF", "\tDW $1111"});
  ASSERT_FALSE(built.Failed) << Text(built);
  EXPECT_EQ(built.Image, GnuBytes({"nop", ".word 0x1111"}));
}

// Every pass starts with the state a build starts with: a .LPM written before EXLPM + reads
// with LPM in every pass, the final one too; one after it with ELPM.
TEST_F(TFalseBlocks, ALpmBeforeExlpmStaysLpm) {
  if (!GnuAvrToolsAvailable())
    GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  const TOutcome built = Build({"\t.LPM R17,Z+", "\t.LPM R18,Z", "\tEXLPM +", "\t.LPM R19,Z+"});
  ASSERT_FALSE(built.Failed) << Text(built);
  EXPECT_EQ(built.Image, GnuBytes({"lpm r17,Z+", "lpm r18,Z", "elpm r19,Z+"}));
}

// A MACRO whose body has no ENDMACRO line would take in every line after it: the build stops at
// the MACRO line, whether the block is assembled or not, in the module or in an include file.
TEST_F(TFalseBlocks, AMacroLeftOpenStopsTheBuildAtItsLine) {
  const struct {
    const char* Behaviour;
    TLines Lines;
    int MacroLine;  // as the editor counts
  } cases[] = {
      {"no closing line", {"\tNOP", "OPEN1\tMACRO", "\tNOP", "\tCONST", "\tDW 1,2,3"}, 2},
      {"closed with ENDM", {"OPEN2\tMACRO", "\tNOP", "\tENDM", "\tCONST", "\tDW 1,2,3"}, 1},
      {"in a false block", {"\tIFTRUE 0", "OPEN3\tMACRO", "\tNOP", "\tENDIF", "\tDW 1"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    Recorder.ErrorMarks.clear();
    Recorder.OpenPages = {Dir / "MAIN.ASM"};
    const TOutcome built = Build(c.Lines);
    EXPECT_TRUE(built.Failed);
    const std::string name = UpperCase(c.Lines[static_cast<size_t>(c.MacroLine - 1)].substr(0, 5));
    EXPECT_EQ(built.Messages.at(1), "Macro " + name + " has no ENDMACRO") << Text(built);
    EXPECT_EQ(built.Messages.at(2), UpperCase(c.Lines[static_cast<size_t>(c.MacroLine - 1)]).replace(5, 1, "   "));
    ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
    EXPECT_EQ(Recorder.ErrorMarks[0].Line, c.MacroLine);
  }
  // In an include file, the mark is on the include file's MACRO line.
  WriteLines("OPEN.INC", {"\tNOP", "OPEN4\tMACRO", "\tNOP"});
  Recorder.OpenPages = {Dir / "OPEN.INC"};
  Recorder.ErrorMarks.clear();
  const TOutcome included = Build({"\tINCLUDE OPEN.INC", "\tDW 1"});
  EXPECT_TRUE(included.Failed);
  EXPECT_EQ(included.Messages.at(1), Dir / "OPEN.INC" + ": Macro OPEN4 has no ENDMACRO") << Text(included);
  ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
  EXPECT_EQ(Recorder.ErrorMarks[0].Line, 2);
}

// LIBRARY and MACRO act in pass 1 alone, which cannot yet tell whether an IFREF block stays: inside
// one they stop the build at their line rather than link a module or keep a macro that a dropped
// block would not have.
TEST_F(TFalseBlocks, LibraryAndMacroInsideAnIfrefBlockStopTheBuildAtTheirLine) {
  WriteLines("EXTRA.ASM", {"\tDW $2222"});
  const struct {
    const char* Directive;
    TLines Lines;
    int Line;  // as the editor counts
    const char* Message;
  } cases[] = {
      {"LIBRARY", {"\tNOP", "\tIFREF SUBR", "SUBR:", "\tLIBRARY EXTRA", "\tENDIF", "\tDW $1111"}, 4,
       "LIBRARY inside an IFREF block would link EXTRA even where the block is dropped: write it outside the block"},
      {"MACRO", {"\tIFREF SUBR", "SUBR:", "IRM1\tMACRO", "\tDW $2222", "\tENDMACRO", "\tENDIF", "\tIRM1"}, 3,
       "MACRO IRM1 inside an IFREF block would stay defined where the block is dropped: define it outside the block"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Directive);
    Recorder.ErrorMarks.clear();
    Recorder.OpenPages = {Dir / "MAIN.ASM"};
    const TOutcome built = Build(c.Lines);
    EXPECT_TRUE(built.Failed);
    EXPECT_NE(std::find(built.Messages.begin(), built.Messages.end(), c.Message), built.Messages.end()) << Text(built);
    ASSERT_EQ(Recorder.ErrorMarks.size(), 1u);
    EXPECT_EQ(Recorder.ErrorMarks[0].Line, c.Line);
  }
  // Inside a false IFTRUE block within an IFREF block they are inert, as in any false block.
  const TOutcome inert = Build({"\tIFREF SUBR", "SUBR:", "\tIFTRUE 0", "\tLIBRARY EXTRA", "\tENDIF", "\tENDIF", "\tDW $1111"});
  EXPECT_FALSE(inert.Failed) << Text(inert);
}

}  // namespace
