/*
 * Checks how the emission layer places output: bytes and words into the program and EEPROM images,
 * location counters per segment, branch reach, segment ranges and object records. The fixture
 * starts pass 3 with storing on before each test, so emitted bytes reach CodeImage; tests that
 * need another pass call StartPass again. Directive handlers take no arguments and read their
 * operands from shared state. The Directive helper therefore loads that state first, in the form
 * the current pass uses. Every check then reads the shared globals (AsmSegments, CodeImage,
 * E2RomImage, Recorder) directly.
 */
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler_pass_fixture.h"

#include <vector>

namespace {

class CodeEmissionTest : public TAssemblerPassFixture {
protected:
  void SetUp() override {
    // The base setup runs first so the pass starts from freshly reset fixture state.
    TAssemblerPassFixture::SetUp();
    StartPass(3, true);  // the final pass stores bytes
  }
  // There is no bounds check: from + count must stay within CodeImage, as it does in the read of
  // 255998..255999.
  std::vector<uint8_t> Image(size_t from, size_t count) const {
    return std::vector<uint8_t>(CodeImage.begin() + from, CodeImage.begin() + from + count);
  }
  // Bytes go one at a time through EmitDataByte, so an odd count leaves the last byte pending
  // until a partner or a segment switch completes it.
  void DataBytes(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes)
      EmitDataByte(b);
  }
  // A directive with its operand text, as a source line of pass 1 or a record later.
  void Directive(void (*handler)(), const std::string& operand) {
    // Pass 1 parses source text while later passes replay recorded operands; an empty operand
    // becomes an empty record rather than one empty token.
    if (AssemblerPass.PassNumber == 1)
      SourceOperands(operand);
    else if (operand.empty())
      RecordOperands({});
    else
      RecordOperands({{operand, false}});
    handler();
  }
};

TEST_F(CodeEmissionTest, DataBytesArePairedIntoWordsInProgramMemory) {
  DataBytes({1, 2, 3});
  EXPECT_EQ(AsmSegments.LocationCounter, 2) << "the third byte waits for its partner";
  // The segment is already CODE, yet the directive still completes the pending byte. Byte 3 gets a
  // zero partner at address 3, the counter reaches 4, and byte 4 keeps the erased value 0xFF.
  // RomSize stays 3, without the pad.
  AsmDirectiveCODE();
  EXPECT_EQ(Image(0, 5), (std::vector<uint8_t>{1, 2, 3, 0, 0xFF}));
  EXPECT_EQ(AsmSegments.CodeCounter, 4);
  EXPECT_EQ(AsmSegments.LocationCounter, 4);
  EXPECT_EQ(AsmSegments.RomSize, 3);

  // DATA counts bytes singly with no pairing, so three bytes move its counter to 3.
  AsmDirectiveDATA();
  DataBytes({1, 2, 3});
  EXPECT_EQ(AsmSegments.DataCounter, 3);
  EXPECT_EQ(CodeImage[4], 0xFF) << "DATA stores nothing";
}

TEST_F(CodeEmissionTest, APendingByteIsCompletedInTheSegmentBeingLeft) {
  DataBytes({7});
  // Switching to CONST flushes the pending 7 with a zero partner in CODE, leaving CodeCounter at
  // 2, where the constant section then begins.
  AsmDirectiveCONST();
  EXPECT_EQ(AsmSegments.CodeCounter, 2);
  EXPECT_EQ(Image(0, 2), (std::vector<uint8_t>{7, 0}));
  EXPECT_EQ(AsmSegments.LocationCounter, 2) << "the constant section starts after the code";
}

TEST_F(CodeEmissionTest, AnInstructionAfterAnOddAbsAddressIsAligned) {
  // ABS 5 is odd, so the word goes to 6. Byte 5 gets a zero pad, byte 4 keeps 0xFF, and the
  // counter ends at 8.
  Directive(AsmDirectiveABS, "5");
  EmitWord(0x1234);
  EXPECT_EQ(Image(4, 4), (std::vector<uint8_t>{0xFF, 0x00, 0x34, 0x12}));
  EXPECT_EQ(AsmSegments.AbsCounter, 8);
  EXPECT_EQ(AsmSegments.RomSize, 8) << "ABS raises the size to the address + 1";
  AsmDirectiveCODE();
  EXPECT_EQ(AsmSegments.LocationCounter, 0) << "CODE resumes at its own counter";
}

TEST_F(CodeEmissionTest, BranchReach) {
  struct TCase {
    bool Long;  // BranchOffset12
    bool Rom4K;
    int32_t From, To;
    bool Reachable;
    int32_t Offset;
  };
  // Offsets are in words from From to To. For the short form, 100->226 is +63, the largest; 228
  // would be +64. Backward, 228->100 is -64, stored in 7 bits as 0x40, and 102->100 is -1, stored
  // as 0x7F. For the long form, 0->4094 is +2047 and 4096->0 is -2048, stored as 0x800. With ROM4K
  // the 12-bit form wraps: 0->6000 gives 3000 masked to 12 bits and never fails. The 7-bit form is
  // unaffected by ROM4K.
  const TCase cases[] = {
      {false, false, 100, 226, true, 63},     {false, false, 100, 228, false, 0},
      {false, false, 228, 100, true, 0x40},   {false, false, 230, 100, false, 0},
      {false, false, 100, 100, true, 0},      {false, false, 102, 100, true, 0x7F},
      {true, false, 0, 4094, true, 2047},     {true, false, 0, 4096, false, 0},
      {true, false, 4096, 0, true, 0x800},    {true, false, 4098, 0, false, 0},
      {true, true, 0, 6000, true, 3000 & 0xFFF}, {true, true, 8000, 2, true, (-3999) & 0xFFF},
      {false, true, 100, 228, false, 0},
  };
  for (const auto& c : cases) {
    Globals.Options.ROM4K = c.Rom4K;
    // Reset to -1 so a refused branch is seen to leave the offset unwritten.
    AsmSegments.BranchOffset = -1;
    const bool ok = c.Long ? BranchOffset12(c.From, c.To) : BranchOffset7(c.From, c.To);
    EXPECT_EQ(ok, c.Reachable) << c.From << "->" << c.To;
    EXPECT_EQ(AsmSegments.BranchOffset, c.Reachable ? c.Offset : -1) << c.From << "->" << c.To;
  }
  // In pass 1 the check succeeds even far out of reach and writes no offset.
  StartPass(1);
  AsmSegments.BranchOffset = -1;
  EXPECT_TRUE(BranchOffset7(0, 5000)) << "pass 1 accepts any branch";
  EXPECT_EQ(AsmSegments.BranchOffset, -1);
}

TEST_F(CodeEmissionTest, CodespOncePerPass) {
  AsmSegments.CodespStart = 101;
  // CODESP rounds the start 101 up to 102 and sets both the location and code counters there.
  AsmDirectiveCODESP();
  EXPECT_EQ(AsmSegments.LocationCounter, 102) << "an odd start is made even";
  EXPECT_EQ(AsmSegments.CodeCounter, 102);
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised);
  // A second CODESP in the same pass is refused with an error.
  AsmDirectiveCODESP();
  EXPECT_EQ(FirstMessage(), "Multiple use of CODESP not valid");
  StartPass(4, true);
  AsmSegments.CodespAvailable = true;  // every pass allows it once again
  AsmDirectiveCODESP();
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised);
}

TEST_F(CodeEmissionTest, ConstSectionPlacement) {
  // Code and location both sit at 100, so the first CONST opens its section at that point.
  AsmSegments.LocationCounter = 100;
  AsmSegments.CodeCounter = 100;
  Directive(AsmDirectiveCONST, "");
  EXPECT_EQ(AsmSegments.LocationCounter, 100);
  // Two data bytes advance the constant section to 102, the value ConstMax holds at the second
  // CONST.
  DataBytes({1, 2});
  AsmDirectiveCODE();
  EmitWord(0);
  Directive(AsmDirectiveCONST, "");
  EXPECT_EQ(AsmSegments.LocationCounter, 102) << "a second CONST continues the section";
  EXPECT_EQ(AsmSegments.ConstMax, 102);
  // An explicit address moves the const counter and raises ConstMax with it.
  Directive(AsmDirectiveCONST, "$200");
  EXPECT_EQ(AsmSegments.ConstCounter, 0x200);
  EXPECT_EQ(AsmSegments.ConstMax, 0x200);
  Directive(AsmDirectiveCONST, "R5");
  EXPECT_TRUE(AsmLine.SyntaxPending) << "a register is no address";
}

TEST_F(CodeEmissionTest, BytesOutsideTheImagesAreErrorsAndNeverStored) {
  struct TCase {
    const char* Name;
    void (*Place)();
    const char* Message;
  };
  // Each case aims the next byte outside an image. ABS goes past the end or below 0. CODE is at
  // offset 255999 plus location 2, and CONST at offset -10. EEPROM is at 65536 and DATA at 256000.
  const TCase cases[] = {
      {"ABS 256000", [] { AsmSegments.CurrentSegment = segABS; AsmSegments.LocationCounter = 256000; },
       "Byte allocated ouside of memory range"},
      {"ABS -2", [] { AsmSegments.CurrentSegment = segABS; AsmSegments.LocationCounter = -2; },
       "Byte allocated ouside of memory range"},
      {"CODE behind a module offset past the image",
       [] { AsmSegments.ModuleCodeOffset = 255999; AsmSegments.LocationCounter = 2; },
       "Byte allocated ouside of memory range"},
      {"CONST before the image",
       [] { AsmSegments.CurrentSegment = segCONST; AsmSegments.ModuleCodeOffset = -10; },
       "Byte allocated ouside of memory range"},
      {"EEPROM 65536",
       [] { AsmSegments.CurrentSegment = segE2DATA; AsmSegments.LocationCounter = 65536; },
       "Byte allocated ouside of memory range"},
      {"DATA 256000",
       [] { AsmSegments.CurrentSegment = segDATA; AsmSegments.LocationCounter = 256000; },
       "Byte allocated ouside of memory range"},
  };
  for (const auto& c : cases) {
    StartPass(3, true);
    Recorder.Messages.clear();
    c.Place();
    EmitByte(0x55);
    EmitByte(0x66);
    EXPECT_EQ(FirstMessage(), c.Message) << c.Name;
    // E2RomSize must not grow past the EEPROM image, even in the failing EEPROM case.
    EXPECT_LE(AsmSegments.E2RomSize, 65536) << c.Name;
  }
  // 0x55 appears nowhere in the program image, so none of the refused bytes was written at any
  // address.
  EXPECT_EQ(std::count(CodeImage.begin(), CodeImage.end(), 0x55), 0);
}

TEST_F(CodeEmissionTest, TheLastBytesOfBothImagesAreUsable) {
  // The word at 255998 fills the last two program bytes. 65535 is the last EEPROM address, which
  // makes E2RomSize 65536.
  Directive(AsmDirectiveABS, "255998");
  EmitWord(0xBEEF);
  AsmDirectiveE2DATA();
  AsmSegments.LocationCounter = 65535;
  EmitDataByte(0x42);
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  EXPECT_EQ(Image(255998, 2), (std::vector<uint8_t>{0xEF, 0xBE}));
  EXPECT_EQ(E2RomImage[65535], 0x42);
  EXPECT_EQ(AsmSegments.E2RomSize, 65536);
}

TEST_F(CodeEmissionTest, EepromDataIsStoredDirectly) {
  // EEPROM bytes are not paired: each goes straight to E2RomImage and moves the counter and
  // E2RomSize by one.
  AsmDirectiveE2DATA();
  DataBytes({9, 8, 7});
  EXPECT_EQ(E2RomImage[0], 9);
  EXPECT_EQ(E2RomImage[2], 7);
  EXPECT_EQ(AsmSegments.E2RomSize, 3);
  EXPECT_EQ(AsmSegments.EepromCounter, 3);
}

TEST_F(CodeEmissionTest, NothingIsStoredBeforeTheFinalPass) {
  // In pass 2 without storing, the images stay erased at 0xFF while counters and sizes still
  // advance.
  StartPass(2);
  EmitWord(0x1111);
  AsmDirectiveE2DATA();
  EmitDataByte(1);
  EXPECT_EQ(CodeImage[0], 0xFF);
  EXPECT_EQ(E2RomImage[0], 0xFF);
  EXPECT_EQ(AsmSegments.RomSize, 1) << "the counters and sizes move all the same";
  EXPECT_EQ(AsmSegments.E2RomSize, 1);
}

TEST_F(CodeEmissionTest, OrgPlacesByModuleBaseAndWordAddress) {
  struct TCase {
    const char* Name;
    uint8_t Segment;
    int32_t Base;
    const char* Operand;
    int32_t Location;
  };
  // CODE and CONST take the operand as a word address: 8 gives byte 16 plus the module base, and
  // $10 gives 32 + 300 = 332. DATA and E2DATA add the operand to their base as bytes. ABS ignores
  // the base, so $20 gives 0x40.
  const TCase cases[] = {
      {"CODE, first module", segCODE, 0, "8", 16},
      {"CODE, module placed at byte 100", segCODE, 100, "8", 116},
      {"CONST, module placed at byte 300", segCONST, 300, "$10", 332},
      {"DATA", segDATA, 0x60, "4", 0x64},
      {"E2DATA", segE2DATA, 10, "4", 14},
      {"ABS", segABS, 999, "$20", 0x40},
  };
  for (const auto& c : cases) {
    StartPass(3, true);
    AsmSegments.CurrentSegment = static_cast<TAsmSegment>(c.Segment);
    AsmModule.ModuleCodeBase = AsmModule.ModuleConstBase = c.Base;
    AsmModule.ModuleDataBase = AsmModule.ModuleEepromBase = c.Base;
    Directive(AsmDirectiveORG, c.Operand);
    EXPECT_FALSE(AsmLine.SyntaxPending) << c.Name;
    EXPECT_EQ(AsmSegments.LocationCounter, c.Location) << c.Name;
  }
  // Code after ORG in a module at byte 100 lands where the ORG said.
  StartPass(3, true);
  // ORG 8 in a module at byte 100 puts the word at 116..117, low byte first, and leaves
  // CodeCounter at 118.
  AsmModule.ModuleCodeBase = 100;
  Directive(AsmDirectiveORG, "8");
  EmitWord(0xABCD);
  EXPECT_EQ(Image(116, 2), (std::vector<uint8_t>{0xCD, 0xAB}));
  EXPECT_EQ(AsmSegments.CodeCounter, 118);
}

TEST_F(CodeEmissionTest, OrgKeepsAPendingByteAndRefusesRegisters) {
  DataBytes({5});
  // ORG leaves a pending data byte pending rather than flushing it.
  Directive(AsmDirectiveORG, "4");
  EXPECT_TRUE(AsmSegments.DataBytePending);
  Directive(AsmDirectiveORG, "R5");
  EXPECT_EQ(FirstMessage(), "Unsupported argument for ORG directive");
  Recorder.Messages.clear();
  AssemblerPass.AsmErrorRaised = false;
  // Empty ORG and ABS operands mark a syntax error but add no message, unlike the register case.
  Directive(AsmDirectiveORG, "");
  EXPECT_TRUE(AsmLine.SyntaxPending);
  Directive(AsmDirectiveABS, "");
  EXPECT_TRUE(AsmLine.SyntaxPending);
  EXPECT_TRUE(Recorder.Messages.empty());
}

TEST_F(CodeEmissionTest, SegmentRangesFollowTheSwitches) {
  EmitWord(1);                       // CODE 0..2 (no directive opened its range yet)
  AsmDirectiveCODE();                // opens CODE at 2
  EmitWord(2);
  AsmDirectiveDATA();                // DATA 0..
  DataBytes({1, 2, 3});
  AsmDirectiveCODE();                // CODE continues where it was left
  EmitWord(3);
  Directive(AsmDirectiveABS, "$100");
  EmitWord(4);
  Directive(AsmDirectiveABS, "$200");
  AsmDirectiveDATA();                // DATA continues at 3
  // Closing gives CODE one range, 2..6: resuming at 4 extends the range left there instead of
  // opening another. The two ABS addresses give two ranges, the first 0x100..0x102. DATA gets one
  // range ending at 3.
  CloseAllSegmentRanges();
  const auto& code = AsmSegments.SegmentRanges[segCODE];
  EXPECT_EQ(code.Count, 1);
  EXPECT_EQ(code.Ranges[0].Start, 2);
  EXPECT_EQ(code.Ranges[0].End, 6);
  const auto& abs = AsmSegments.SegmentRanges[segABS];
  EXPECT_EQ(abs.Count, 2);
  EXPECT_EQ(abs.Ranges[0].Start, 0x100);
  EXPECT_EQ(abs.Ranges[0].End, 0x102);
  EXPECT_EQ(abs.Ranges[1].Start, 0x200);
  const auto& data = AsmSegments.SegmentRanges[segDATA];
  EXPECT_EQ(data.Count, 1);
  EXPECT_EQ(data.Ranges[0].End, 3);
}

TEST_F(CodeEmissionTest, TheRangeTableKeepsUsingItsLastEntryWhenFull) {
  for (int i = 0; i < 150; ++i) {
    Directive(AsmDirectiveABS, std::to_string(i * 4));
    EmitWord(0);
  }
  AsmDirectiveCODE();
  const auto& abs = AsmSegments.SegmentRanges[segABS];
  // The table holds 101 entries. Once it is full, entry 100 keeps its start 400 (from i = 100) and
  // its end follows the last word, 149 * 4 + 2 = 598.
  EXPECT_EQ(abs.Count, 101);
  EXPECT_EQ(abs.Current, 100);
  EXPECT_EQ(abs.Ranges[100].Start, 400);
  EXPECT_EQ(abs.Ranges[100].End, 149 * 4 + 2);
}

TEST_F(CodeEmissionTest, ObjectRecordsPrecedeEveryProgramWord) {
  // With object output on, each program word gets a record. The expected nine bytes hold the word
  // as A1 B2, high byte first, the reverse of its order in the image.
  AssemblerPass.ObjActive = true;
  AssemblerPass.SourceFileNumber = 2;
  AssemblerPass.SourceLineNumber = 0x1FF;
  AsmSegments.LocationCounter = 0x204;
  EmitWord(0xA1B2);
  EXPECT_EQ(AssemblerPass.ObjFileBytes,
            (std::vector<uint8_t>{0, 0x01, 0x02, 0xA1, 0xB2, 1, 0x02, 0x00, 0}));
  AsmDirectiveDATA();
  DataBytes({1, 2});
  EXPECT_EQ(AssemblerPass.ObjFileBytes.size(), 9u) << "no records for RAM";
}

TEST_F(CodeEmissionTest, SkippedLinesEmitNothing) {
  EmitDataByte(1);  // pending before the false block
  AsmModule.SkippingLines = true;
  // While skipping, words and bytes are dropped without moving the counter or raising a syntax
  // error.
  EmitWord(0x1234);
  EmitByte(2);
  EmitDataByte(3);
  EXPECT_EQ(AsmSegments.LocationCounter, 0);
  EXPECT_FALSE(AsmLine.SyntaxPending);
  AsmModule.SkippingLines = false;
  // After the block, 4 completes the word begun by 1, giving 1, 4 at address 0.
  EmitDataByte(4);
  EXPECT_EQ(Image(0, 3), (std::vector<uint8_t>{1, 4, 0xFF}));
}

TEST_F(CodeEmissionTest, EndStopsTheModuleInPassOneOnly) {
  StartPass(1);
  // END marks the module's end only in pass 1. In pass 2 it leaves EndOfModule false and is still
  // accepted without a syntax error.
  AsmDirectiveEND();
  EXPECT_TRUE(AsmModule.EndOfModule);
  AsmModule.EndOfModule = false;
  StartPass(2);
  AsmDirectiveEND();
  EXPECT_FALSE(AsmModule.EndOfModule);
  EXPECT_FALSE(AsmLine.SyntaxPending);
}

}  // namespace
