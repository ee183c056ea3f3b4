/*
 * Exercises the data and control directives through the fixture's Line helper. Line runs a
 * directive handler on operand text, optionally with a line label, and reports whether the line
 * was accepted. Before each test the project list points at a temporary directory and is copied
 * into the link list, so INCLUDE and LOAD resolve names against files the test writes there. Tests
 * that check stored bytes first start the final pass with storing on; others compare counters,
 * labels, module state and the messages the recorder gathers. Several cases assemble the same
 * lines in successive passes to show which work each pass does.
 */
#include "assembler/code_emission.h"
#include "assembler/control_directives.h"
#include "assembler/data_directives.h"
#include "assembler/line_assembler.h"
#include "assembler/pseudo_instructions.h"
#include "assembler/register_tracking.h"
#include "directive_fixture.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class DataDirectivesTest : public TDirectiveFixture {
protected:
  // The link list starts as a copy of these five entries, the base for the count of seven in
  // LibraryAddsAModuleOnce. The module file sits in the temporary directory, so relative names
  // resolve there.
  void SetUp() override {
    TDirectiveFixture::SetUp();
    Globals.ProjectList = {"P", Dir.Path(), "Standard Targets", "DEV.INC", "MAIN.ASM"};
    AssemblerPass.LinkList = Globals.ProjectList;
    AssemblerPass.CurrentModuleFile = Dir / "MAIN.ASM";
  }
  // Globals outlive the fixture, so the list naming this test's temporary directory is cleared.
  void TearDown() override { Globals.ProjectList.clear(); }

  // There is no bounds check: from + count must stay within CodeImage.
  std::vector<uint8_t> Code(size_t from, size_t count) const {
    return std::vector<uint8_t>(CodeImage.begin() + from, CodeImage.begin() + from + count);
  }

  // INCLUDE and LOAD look up the files written here.
  TTempDir Dir;
};

} // namespace

TEST_F(DataDirectivesTest, DataItemsGiveTheirBytes) {
  struct TCase {
    void (*Handler)();
    const char* Operands;
    std::vector<uint8_t> Bytes; // the program-memory words, the pad byte included
  };
  // Odd byte counts end in a zero pad. Numbers keep their low bytes: 'a'+1 is 0x62, 300 gives
  // 0x2C, and -1 gives 0xFF. A doubled quote is one quote, and a quoted comma or plus is a
  // character, not a separator or operator. DW and DL store low byte first and widen each
  // character of a string to a whole item. DCA halves numbers, $0120 giving 0x90 and -3 giving -1
  // as FF FF, while 'B' keeps its code 0x42.
  const TCase cases[] = {
      {AsmDirectiveDB, "'AB',0", {0x41, 0x42, 0x00, 0x00}},
      {AsmDirectiveDB, "'Hi there'", {'H', 'i', ' ', 't', 'h', 'e', 'r', 'e'}},
      {AsmDirectiveDB, "'It''s'", {'I', 't', '\'', 's'}},
      {AsmDirectiveDB, "'a'+1,300,-1", {0x62, 0x2C, 0xFF, 0x00}},
      {AsmDirectiveDB, "'+','''',','", {'+', '\'', ',', 0x00}},
      {AsmDirectiveDW, "'A'", {0x41, 0x00}},
      {AsmDirectiveDW, "'AB',$1234,-2", {0x41, 0x00, 0x42, 0x00, 0x34, 0x12, 0xFE, 0xFF}},
      {AsmDirectiveDL, "1", {0x01, 0x00, 0x00, 0x00}},
      {AsmDirectiveDL, "$12345678,'A'", {0x78, 0x56, 0x34, 0x12, 0x41, 0x00, 0x00, 0x00}},
      {AsmDirectiveDCA, "$0120,-3,'B'", {0x90, 0x00, 0xFF, 0xFF, 0x42, 0x00}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Operands);
    // The 0xEE fill tells a written zero pad from untouched bytes and clears the previous case's
    // output.
    std::fill(CodeImage.begin(), CodeImage.begin() + 16, 0xEE);
    StartPass(BuildFinalPass, true);
    ASSERT_TRUE(Line(c.Handler, c.Operands));
    // Flushing writes the pad for an odd count, so the counter compared next includes it.
    FlushPendingDataByte();
    EXPECT_EQ(AsmSegments.LocationCounter, static_cast<int32_t>(c.Bytes.size()));
    EXPECT_EQ(Code(0, c.Bytes.size()), c.Bytes);
  }
}

TEST_F(DataDirectivesTest, UnterminatedStringInARecord) {
  // In pass 2 operands come from a record, and an unclosed string there still gives the message.
  StartPass(2);
  RecordOperands({{"'ABC", false}});
  AsmDirectiveDB();
  EXPECT_EQ(FirstMessage(), "Unterminated string");
}

TEST_F(DataDirectivesTest, DsReservesInEachSegment) {
  StartPass(BuildFinalPass, true);
  AsmSegments.DataCounter = 0x100;
  ASSERT_TRUE(Line(AsmDirectiveDATA, ""));
  ASSERT_TRUE(Line(AsmDirectiveDS, "3"));
  EXPECT_EQ(AsmSegments.LocationCounter, 0x103);
  EXPECT_EQ(AsmSegments.DataCounter, 0x103);
  // Two reservations of $7FFFFFFF add 0xFFFFFFFE, so 0x103 wraps to 0x101.
  ASSERT_TRUE(Line(AsmDirectiveDS, "$7FFFFFFF"));
  ASSERT_TRUE(Line(AsmDirectiveDS, "$7FFFFFFF"));
  EXPECT_EQ(AsmSegments.DataCounter, 0x101) << "the counter wraps around in 32 bits";

  ASSERT_TRUE(Line(AsmDirectiveCODE, ""));
  // In CODE, DS writes zero bytes: 3 reserved plus the flushed pad give four zeros, and byte 4
  // keeps the 0xEE marker.
  std::fill(CodeImage.begin(), CodeImage.begin() + 8, 0xEE);
  ASSERT_TRUE(Line(AsmDirectiveDS, "3"));
  FlushPendingDataByte();
  EXPECT_EQ(Code(0, 5), (std::vector<uint8_t>{0, 0, 0, 0, 0xEE}));
  // DS 0 reserves nothing, leaving the counter at 4.
  ASSERT_TRUE(Line(AsmDirectiveDS, "0"));
  EXPECT_EQ(AsmSegments.LocationCounter, 4);

  // Reserved EEPROM bytes advance the counter but are no initialised EEPROM data.
  ASSERT_TRUE(Line(AsmDirectiveE2DATA, ""));
  ASSERT_TRUE(Line(AsmDirectiveDB, "7"));
  ASSERT_TRUE(Line(AsmDirectiveDS, "10"));
  // DB 7 at 0 and then 10 reserved bytes give 11, but E2RomSize stays 1 because only the DB byte
  // counts.
  EXPECT_EQ(AsmSegments.LocationCounter, 11);
  EXPECT_EQ(AsmSegments.E2RomSize, 1);
}

TEST_F(DataDirectivesTest, EquatesOverrideTheLineLabel) {
  // DB 1,2,3 plus the pad ends at 4, the address the following line labels take before their
  // equates replace it.
  ASSERT_TRUE(Line(AsmDirectiveDB, "1,2,3"));
  FlushPendingDataByte();
  ASSERT_TRUE(Line(AsmDirectiveEQU, "5", "X"));
  // DVAR evaluates X+1 with X = 5, giving 6, and marks V as a variable.
  ASSERT_TRUE(Line(AsmDirectiveDVAR, "X+1", "V"));
  ASSERT_TRUE(Line(AsmDirectiveDEF, "7", "D"));
  ASSERT_TRUE(Line(AsmDirectiveDEF, "8", "D")) << "DEF may define a name again";
  EXPECT_EQ(AsmLabels.LabelTable[FindModuleLabel(1, "X")].Value, 5);
  EXPECT_EQ(AsmLabels.LabelTable[FindModuleLabel(1, "D")].Value, 8);
  const TAsmLabel& v = AsmLabels.LabelTable[FindModuleLabel(1, "V")];
  EXPECT_TRUE(v.IsVariable);
  EXPECT_EQ(v.Value, 6);

  // Assembled again with the same values: no change is counted, although each line label is
  // first defined with its line's address.
  StartPass(2);
  ASSERT_TRUE(Line(AsmDirectiveDB, "1,2,3"));
  FlushPendingDataByte();
  ASSERT_TRUE(Line(AsmDirectiveEQU, "5", "X"));
  ASSERT_TRUE(Line(AsmDirectiveDVAR, "X+1", "V"));
  ASSERT_TRUE(Line(AsmDirectiveDEF, "7", "D"));
  ASSERT_TRUE(Line(AsmDirectiveDEF, "8", "D"));
  EXPECT_FALSE(AsmLabels.LabelsChanged);
  EXPECT_EQ(AsmLabels.LabelChangeCount, 0);
  // Each definition of a name is compared with the same definition in the last pass.
  StartPass(3);
  // Pass 2 defined D as 7 and then 8. Here the first DEF compares 8 with 7 and counts one change;
  // the second compares 8 with 8 and counts none.
  ASSERT_TRUE(Line(AsmDirectiveDEF, "8", "D"));
  ASSERT_TRUE(Line(AsmDirectiveDEF, "8", "D"));
  EXPECT_TRUE(AsmLabels.LabelsChanged);
  EXPECT_EQ(AsmLabels.LabelChangeCount, 1);

  EXPECT_FALSE(Line(AsmDirectiveEQU, "5"));
  EXPECT_EQ(FirstMessage(), "Equate has no identifier");

  StartPass(1);
  // The line's result is not checked; only the redefinition flag matters here.
  Line(AsmDirectiveEQU, "9", "X");
  EXPECT_TRUE(AsmLabels.LabelRedefined) << "a second EQU is left to MultipleLabel";
}

TEST_F(DataDirectivesTest, ConditionalBlocks) {
  // IFTRUE 0 opens a false block; the nested IFTRUE 1 inside it is counted but stays skipped.
  ASSERT_TRUE(Line(AsmDirectiveIFTRUE, "0"));
  ASSERT_TRUE(Line(AsmDirectiveIFTRUE, "1"));
  EXPECT_TRUE(AsmModule.SkippingLines);
  ASSERT_TRUE(Line(AsmDirectiveENDIF, ""));
  EXPECT_TRUE(AsmModule.SkippingLines) << "skipping lasts to the outer ENDIF";
  ASSERT_TRUE(Line(AsmDirectiveDB, "1,2"));
  EXPECT_EQ(AsmSegments.LocationCounter, 0) << "a false block occupies no space";
  ASSERT_TRUE(Line(AsmDirectiveENDIF, ""));
  EXPECT_FALSE(AsmModule.SkippingLines);
  // The depth returns to 0 after two ENDIFs, one per IF.
  EXPECT_EQ(AsmModule.IfDepth, 0);

  // IFFALSE skips on a nonzero value: 0 keeps lines and 2 skips them.
  ASSERT_TRUE(Line(AsmDirectiveIFFALSE, "0"));
  EXPECT_FALSE(AsmModule.SkippingLines);
  ASSERT_TRUE(Line(AsmDirectiveIFFALSE, "2"));
  EXPECT_TRUE(AsmModule.SkippingLines);
  EXPECT_FALSE(Line(AsmDirectiveIFREF, "X"));
  EXPECT_EQ(FirstMessage(), "\"Ifref\" may not be nested inside another \"If\"");

  // Module state is reset so that ENDIF meets no open IF.
  AsmModule = TAsmModuleState{};
  AssemblerPass.AsmErrorRaised = false;
  Recorder.Messages.clear();
  EXPECT_FALSE(Line(AsmDirectiveENDIF, ""));
  EXPECT_EQ(FirstMessage(), "\"Endif\" without matching \"if\"");
}

TEST_F(DataDirectivesTest, IfRefKeepsBlocksWhoseNamesAreUsed) {
  DefineLabel("USED", 10, false);
  DefineLabel("UNUSED", 20, false);
  AsmLabels.LabelTable[FindModuleLabel(1, "USED")].Referenced = true;
  struct TCase {
    const char* Names;
    uint16_t Pass;
    bool SingleFile;
    bool Skipped;
    const char* Message;
  };
  // In pass 1 nothing is skipped, even for a name not yet defined. From pass 2 on, a block is
  // skipped when none of its names is referenced. One referenced name in the list keeps it, and
  // single-file mode keeps it too. An undefined name is reported and the block skipped.
  const TCase cases[] = {
      {"UNUSED", 1, false, false, ""},
      {"LATER", 1, false, false, ""},
      {"UNUSED", 2, false, true, ""},
      {"UNUSED,USED", 2, false, false, ""},
      {"UNUSED", 2, true, false, ""},
      {"NOWHERE", 2, false, true, "Identifier not defined: NOWHERE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Names);
    StartPass(c.Pass);
    // Each case gets fresh module state so no IF is left open by the one before.
    AsmModule = TAsmModuleState{};
    AssemblerPass.SingleFileMode = c.SingleFile;
    Recorder.Messages.clear();
    Line(AsmDirectiveIFREF, c.Names);
    EXPECT_EQ(AsmModule.SkippingLines, c.Skipped);
    // IFREF sets IfRefActive, and the matching ENDIF clears it.
    EXPECT_TRUE(AsmModule.IfRefActive);
    EXPECT_EQ(FirstMessage(), c.Message);
    Line(AsmDirectiveENDIF, "");
    EXPECT_FALSE(AsmModule.IfRefActive);
  }
  // No pass before the final one adds to the reference list.
  EXPECT_TRUE(AssemblerPass.ReferenceList.empty());
  // In the final pass, USED ends up in the list once after two IFREF lines that name it. UNUSED,
  // never referenced, is absent.
  StartPass(BuildFinalPass, true);
  AssemblerPass.SingleFileMode = false;
  ASSERT_TRUE(Line(AsmDirectiveIFREF, "USED"));
  ASSERT_TRUE(Line(AsmDirectiveENDIF, ""));
  ASSERT_TRUE(Line(AsmDirectiveIFREF, "UNUSED,USED"));
  EXPECT_EQ(AssemblerPass.ReferenceList, TTextLines{"USED"});
}

TEST_F(DataDirectivesTest, IncludeOpensOneFileAtATime) {
  Dir.Write("PART.INC", "\tNOP\r\n\tNOP\r\n");
  Dir.Write("EMPTY.INC", "");
  AssemblerPass.SourceFileList = {Dir / "MAIN.ASM"};
  AssemblerPass.SourceFileNumber = 1;
  // The path part and case of sub/part.inc are dropped, so it resolves to PART.INC in the project
  // directory. The file's two lines are loaded with the read index at -1, and the file is appended
  // as source file 2. The previous number, 1, is saved.
  ASSERT_TRUE(Line(AsmDirectiveINCLUDE, "sub/part.inc"));
  EXPECT_TRUE(AsmModule.IncludeActive);
  EXPECT_EQ(AsmModule.IncludeLineIndex, -1);
  EXPECT_EQ(AsmModule.IncludeLines.size(), 2u);
  EXPECT_EQ(AsmModule.AsmIncludeFileName, Dir / "PART.INC");
  EXPECT_EQ(AssemblerPass.SourceFileList, (TTextLines{Dir / "MAIN.ASM", Dir / "PART.INC"}));
  EXPECT_EQ(AssemblerPass.SourceFileNumber, 2);
  EXPECT_EQ(AsmModule.IncludeSavedFileNumber, 1);

  // A second INCLUDE while one is open is refused.
  EXPECT_FALSE(Line(AsmDirectiveINCLUDE, "PART.INC"));
  EXPECT_EQ(FirstMessage(), Dir / "PART.INC: Nested include files not supported");

  AsmModule = TAsmModuleState{};
  AssemblerPass.AsmErrorRaised = false;
  Recorder.Messages.clear();
  // A missing file gives two messages, the first saying it was not found.
  EXPECT_FALSE(Line(AsmDirectiveINCLUDE, "MISSING.INC"));
  EXPECT_EQ(Recorder.Messages.size(), 2u);
  EXPECT_NE(FirstMessage().find("IncludeFile not found"), std::string::npos);

  AssemblerPass.AsmErrorRaised = false;
  AsmModule = TAsmModuleState{};
  EXPECT_FALSE(Line(AsmDirectiveINCLUDE, "EMPTY.INC")) << "a file without lines leaves the line unaccepted";

  StartPass(2);
  AsmModule = TAsmModuleState{};
  ASSERT_TRUE(Line(AsmDirectiveINCLUDE, "MISSING.INC")) << "later passes only read the operand";
  EXPECT_FALSE(AsmModule.IncludeActive);
}

TEST_F(DataDirectivesTest, LoadCopiesAFileIntoTheCodeImage) {
  Dir.Write("BLOB.BIN", "\x01\x02\x03");
  // Every pass but the final one only reads the operands.
  ASSERT_TRUE(Line(AsmDirectiveLOAD, "$100,BLOB.BIN"));
  // Outside the final pass the image at 0x100 stays erased.
  EXPECT_EQ(CodeImage[0x100], 0xFF);
  StartPass(BuildFinalPass, true);
  // The module offset 0x10 moves the load to 0x110, so three bytes raise RomSize to 0x113.
  AsmSegments.ModuleCodeOffset = 0x10;
  ASSERT_TRUE(Line(AsmDirectiveLOAD, "$100,blob.bin"));
  EXPECT_EQ(Code(0x110, 4), (std::vector<uint8_t>{1, 2, 3, 0xFF}));
  EXPECT_EQ(AsmSegments.RomSize, 0x113);
  EXPECT_EQ(Recorder.Messages, TTextLines{Dir / "MAIN.ASM Loading " + Dir / "BLOB.BIN at 000100H"});

  Recorder.Messages.clear();
  ASSERT_TRUE(Line(AsmDirectiveLOAD, "0,NONE.BIN")) << "a missing file is a warning only";
  EXPECT_EQ(Recorder.Messages, TTextLines{Dir / "MAIN.ASM Warning: Load file not found: " + Dir / "NONE.BIN"});

  Recorder.Messages.clear();
  // At 255990 plus the offset 16, the three bytes would end past 255999. Nothing is loaded and the
  // last byte stays erased.
  EXPECT_FALSE(Line(AsmDirectiveLOAD, "255990,BLOB.BIN"));
  EXPECT_EQ(FirstMessage(), "Load file does not fit the code image: " + Dir / "BLOB.BIN");
  EXPECT_EQ(CodeImage[255999], 0xFF);

  AssemblerPass.AsmErrorRaised = false;
  Recorder.Messages.clear();
  // $1000000 is 16 MB, and this address is refused with the message below.
  EXPECT_FALSE(Line(AsmDirectiveLOAD, "$1000000,BLOB.BIN"));
  EXPECT_EQ(FirstMessage(), "Load address greater than 16MB");
}

TEST_F(DataDirectivesTest, LibraryAddsAModuleOnce) {
  // LIB/UNIT1.RSL in the link list keeps LIBRARY UNIT1 from adding anything, and main matches
  // MAIN.ASM regardless of case.
  AssemblerPass.LinkList.push_back("LIB/UNIT1.RSL");
  ASSERT_TRUE(Line(AsmDirectiveLIBRARY, "UNIT1"));
  ASSERT_TRUE(Line(AsmDirectiveLIBRARY, "main"));
  ASSERT_TRUE(Line(AsmDirectiveLIBRARY, "UNIT2"));
  // UNIT2 is added once, as UNIT2.ASM, and an empty operand is accepted without adding anything.
  ASSERT_TRUE(Line(AsmDirectiveLIBRARY, "UNIT2"));
  ASSERT_TRUE(Line(AsmDirectiveLIBRARY, ""));
  EXPECT_EQ(AssemblerPass.LibraryModulesAdded, 1);
  EXPECT_EQ(AssemblerPass.LinkList.back(), "UNIT2.ASM");
  AssemblerPass.SingleFileMode = true;
  ASSERT_TRUE(Line(AsmDirectiveLIBRARY, "UNIT3"));
  AssemblerPass.SingleFileMode = false;
  StartPass(2);
  ASSERT_TRUE(Line(AsmDirectiveLIBRARY, "UNIT4"));
  // Single-file mode and pass 2 add nothing. The list holds the five project entries,
  // LIB/UNIT1.RSL and UNIT2.ASM.
  EXPECT_EQ(AssemblerPass.LinkList.size(), 7u);
}

TEST_F(DataDirectivesTest, SmallDirectivesAcceptOrRefuse) {
  struct TCase {
    void (*Handler)();
    const char* Operands;
    bool Accepted;
  };
  // LLCHAR takes one character and refuses '.' and two characters. TRIM accepts 131071 but not
  // 131072 or -1. EXLPM takes + or - but not *. RUNEND takes one operand. DEFREG needs a register
  // or bare number plus a name.
  const TCase cases[] = {
      {AsmDirectiveLLCHAR, "@", true},   {AsmDirectiveLLCHAR, ".", false},  {AsmDirectiveLLCHAR, "__", false},
      {AsmDirectiveTRIM, "131071", true}, {AsmDirectiveTRIM, "131072", false}, {AsmDirectiveTRIM, "-1", false},
      {AsmDirectiveEXLPM, "+", true},     {AsmDirectiveEXLPM, "*", false},    {AsmDirectiveEXLPM, "-", true},
      {AsmDirectiveRUNEND, "'TOOL.EXE'", true}, {AsmDirectiveRUNEND, "A,B", false},
      {AsmDirectiveDEFREG, "R5,COUNT", true}, {AsmDirectiveDEFREG, "7,SEVEN", true}, {AsmDirectiveDEFREG, "R5", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Operands);
    EXPECT_EQ(Line(c.Handler, c.Operands), c.Accepted);
  }
  EXPECT_EQ(AsmModule.LocalLabelChar, '@');
  EXPECT_EQ(AssemblerPass.TrimBytes, 131071);
  // The last EXLPM was -, so extended loading is off.
  EXPECT_FALSE(AssemblerPass.ExtendedLpm);
  EXPECT_TRUE(AssemblerPass.RunEndList.empty()) << "programs are queued in the final pass";
  EXPECT_EQ(AsmModule.RegisterAliases[5], "COUNT");
  EXPECT_EQ(AsmModule.RegisterAliases[7], "SEVEN");

  // An alias reads as its register.
  SourceOperands("COUNT");
  ASSERT_TRUE(GetOperand());
  EXPECT_EQ(AsmOperands.OperandKind, okRegister);
  EXPECT_EQ(AsmOperands.OperandRegister, 5);
  // Given to another register, the name leaves the first one: it reads as the new register.
  ASSERT_TRUE(Line(AsmDirectiveDEFREG, "R9,COUNT"));
  SourceOperands("COUNT");
  ASSERT_TRUE(GetOperand());
  EXPECT_EQ(AsmOperands.OperandRegister, 9);
  // Moving COUNT to R9 empties R5's alias slot.
  EXPECT_EQ(AsmModule.RegisterAliases[5], "");
  EXPECT_FALSE(Line(AsmDirectiveDEFREG, "R6,AB"));
  EXPECT_EQ(FirstMessage(), "Register name too short (3 chars minimum)");
}

TEST_F(DataDirectivesTest, FinalPassDirectives) {
  StartPass(BuildFinalPass, true);
  // RUNEND keeps its operand with the quotes; the one inside the false block is not queued.
  ASSERT_TRUE(Line(AsmDirectiveRUNEND, "'TOOL.EXE'"));
  ASSERT_TRUE(Line(AsmDirectiveIFTRUE, "0"));
  ASSERT_TRUE(Line(AsmDirectiveRUNEND, "DEBUG.EXE"));
  ASSERT_TRUE(Line(AsmDirectiveENDIF, ""));
  EXPECT_EQ(AssemblerPass.RunEndList, TTextLines{"'TOOL.EXE'"});
  // REPORT upper-cases the name and gives the value in decimal and in hex with an H suffix: 300
  // becomes 012CH.
  ASSERT_TRUE(Line(AsmDirectiveREPORT, "300,Size"));
  EXPECT_EQ(Recorder.Messages, TTextLines{"SIZE:300/012CH"});
  // MEMERR passes with the location at $2000 and fails with its text at $2001.
  AsmSegments.LocationCounter = 0x2000;
  ASSERT_TRUE(Line(AsmDirectiveMEMERR, "$2000,'Code too big'"));
  AsmSegments.LocationCounter = 0x2001;
  Recorder.Messages.clear();
  EXPECT_FALSE(Line(AsmDirectiveMEMERR, "$2000,'Code too big'"));
  EXPECT_EQ(FirstMessage(), "MemErr: 'Code too big'");
  AssemblerPass.AsmErrorRaised = false;
  Recorder.Messages.clear();
  // In the final pass DEFREG checks the register number, and 32 is past 31.
  EXPECT_FALSE(Line(AsmDirectiveDEFREG, "32,TOOHIGH"));
  EXPECT_EQ(FirstMessage(), "Value not in range for register (0-31)");
}

TEST_F(DataDirectivesTest, LinkPlacesTheModule) {
  // A single address sets the code counter, location and module code base.
  ASSERT_TRUE(Line(AsmDirectiveLINK, "$400"));
  EXPECT_EQ(AsmSegments.CodeCounter, 0x400);
  EXPECT_EQ(AsmSegments.LocationCounter, 0x400);
  EXPECT_EQ(AsmModule.ModuleCodeBase, 0x400);
  // CODEADD in the first slot leaves the code counter as it was, while $180 sets the data counter
  // and base.
  ASSERT_TRUE(Line(AsmDirectiveLINK, "CODEADD,$180"));
  EXPECT_EQ(AsmSegments.CodeCounter, 0x400);
  EXPECT_EQ(AsmSegments.DataCounter, 0x180);
  EXPECT_EQ(AsmModule.ModuleDataBase, 0x180);
  // With a third value the code is stored there. The offset becomes 0x1000 - 0x400 = 0xC00, while
  // the counters stay.
  ASSERT_TRUE(Line(AsmDirectiveLINK, "CODEADD,DATAADD,$1000"));
  EXPECT_EQ(AsmSegments.ModuleCodeOffset, 0x1000 - 0x400);
  EXPECT_EQ(AsmSegments.DataCounter, 0x180);

  // Code after it is addressed at the code counter but stored at the place.
  StartPass(BuildFinalPass, true);
  // The word is stored at 0x400 + 0xC00 = 0x1000, while the location counter moves from 0x400 to
  // 0x402.
  ASSERT_TRUE(Line(AsmDirectiveLINK, "$400,DATAADD,$1000"));
  ASSERT_TRUE(Line(AsmDirectiveDW, "$1234"));
  EXPECT_EQ(WordAt(0x1000), 0x1234);
  EXPECT_EQ(AsmSegments.LocationCounter, 0x402);
}

TEST_F(DataDirectivesTest, ExlpmSwitchesTheProgramMemoryLoad) {
  StartPass(BuildFinalPass, true);
  // EXLPM + makes the LPM pseudo-instruction give the extended form; EXLPM - returns to the plain
  // one.
  ASSERT_TRUE(Line(AsmDirectiveEXLPM, "+"));
  ASSERT_TRUE(Line(AsmPseudoLPM, ""));
  ASSERT_TRUE(Line(AsmDirectiveEXLPM, "-"));
  ASSERT_TRUE(Line(AsmPseudoLPM, ""));
  EXPECT_EQ(WordAt(0), 0x95D8); // ELPM
  EXPECT_EQ(WordAt(2), 0x95C8); // LPM
}

// An assembly line is Windows-1252 text; a name outside ASCII in it names the file that the
// file system holds under the name's UTF-8 bytes.
TEST_F(DataDirectivesTest, IncludeAndLoadFindNamesOutsideAscii) {
  Dir.Write("\xC3\x9C" "bung.inc", "\tNOP\r\n");     // "Übung.inc" as the file system holds it
  Dir.Write("Gr\xC3\xB6\xC3\x9F" "e.bin", "\x07\x08"); // "Größe.bin"
  AssemblerPass.SourceFileList = {Dir / "MAIN.ASM"};
  AssemblerPass.SourceFileNumber = 1;
  // The operand names the file in single Windows-1252 bytes, yet the file written under its UTF-8
  // name is found and its one line is read.
  ASSERT_TRUE(Line(AsmDirectiveINCLUDE, "\xDC" "bung.inc")) << FirstMessage();
  EXPECT_EQ(AsmModule.IncludeLines.size(), 1u);

  StartPass(BuildFinalPass, true);
  // The same holds for LOAD: the two bytes land at 0x100 and 0x101, and 0x102 stays erased.
  ASSERT_TRUE(Line(AsmDirectiveLOAD, "$100,Gr\xF6\xDF" "e.bin"));
  EXPECT_EQ(Code(0x100, 3), (std::vector<uint8_t>{7, 8, 0xFF}));
}
