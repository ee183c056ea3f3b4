// The exact lines of the string, conversion and memory code where the text matters: the call
// forms and the names the assembler and linker match, the sign extension of a SHORTINT, the
// two paths of STRTOINTDEF, program-memory reads, the removal of unused function results and
// the destination check of STRADD.
#include "codegen/operand_stack.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "codegen_fixture.h"
#include "support/recording_window_services.h"

namespace {

using Lines_t = std::vector<std::string>;

// Register tracking is switched off for every test here, so each expected list holds only the
// lines of the call under test.
class StandardRoutineLines : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    Directives.RegTrack = false;
  }
  // Returns the assembler lines from index mark to the end with one leading tab removed, so the
  // expected lists are written without it; lines that do not start with a tab pass unchanged.
  static Lines_t Since(size_t mark) {
    Lines_t lines;
    for (size_t i = mark; i < CodeGen.AsmOutput.Count(); ++i) {
      const std::string& text = CodeGen.AsmOutput.Text(i);
      lines.push_back(!text.empty() && text[0] == '\t' ? text.substr(1) : text);
    }
    return lines;
  }
  // Pushes an operand that stands for a value already on the run-time stack; only its class
  // matters, because value, address and last argument are all zero.
  static void PushOnStack(TOperandClass cls) { PushOperand(0, 0, cls, OperandKind::OnStack, 0); }
  // Adds a level-1 variable of the given type and returns its index in the identifier table.
  uint16_t Variable(const std::string& name, TTypeCode typ) {
    Add(name, ikVariable, typ).Lev = 1;
    return Last();
  }
};

// Each case starts from a fresh generator and pushes an operand as wide as its type: LONGINT is
// Long, CHAR and SHORTINT are Byte, the rest Word. For a SHORTINT of 0x80, R17 is cleared, then
// set to 0FFH because bit 7 of R16 is set, so __IntToStr receives the word 0xFF80 (-128).
TEST_F(StandardRoutineLines, ConversionsCallTheRoutineOfTheirType) {
  struct TCase {
    TTypeCode Typ;
    bool Hex;
    Lines_t Lines;
  };
  const TCase cases[] = {
      {tyShortInt, false, {".PopBA", "clr R17", "ldi R17,0 ;sign extend", "sbrc R16,7", "ldi R17,0FFH", ".call __IntToStr"}},
      {tyInteger, false, {".PopWA", ".call __IntToStr"}},
      {tyChar, false, {".PopBA", ".call __ByteToStr"}},
      {tyWord, true, {".PopWA", ".call __WordToHexStr"}},
      {tyLongInt, true, {".PopLA", ".call __LIntToHexStr"}},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    PushOnStack(c.Typ == tyLongInt ? OperandClass::Long : c.Typ == tyChar || c.Typ == tyShortInt ? OperandClass::Byte
                                                                                                   : OperandClass::Word);
    const TItem item{c.Typ, 0, 0};
    // The Hex flag selects the hexadecimal conversion; otherwise the decimal one is used.
    c.Hex ? EmitIntToHex(item) : EmitIntToStr(item);
    EXPECT_EQ(Since(0), c.Lines) << c.Typ;
    // The conversion replaces its argument with exactly one String operand.
    ASSERT_EQ(OperandStack.Count, 1);
    EXPECT_EQ(OperandAt(1).Class, OperandClass::String);
  }
  // The long hexadecimal routine is named in EXTERN with the library's other spelling.
  EXPECT_TRUE(CodeGen.ExternList.Contains("__LintToHexStr"));
  // The first name in the extern list must have this spelling, which differs in case from the
  // __LIntToHexStr named in the call line.
  EXPECT_EQ(CodeGen.ExternList.Names().front(), "__LintToHexStr");
}

// When the T flag is clear after __StrToInt, brtc jumps to @@1, which is directly followed by @@2,
// so the default is skipped and the routine's result is pushed. Otherwise D is loaded and widened
// with its sign: D = -2 (0xFFFE) leaves R17 = 0xFF, bit 7 sets R24 to 0xFF, and R18 and R19 become
// 0xFF, giving 0xFFFFFFFE.
TEST_F(StandardRoutineLines, StrToIntDefJumpsOverTheDefaultWhenTheTextIsANumber) {
  const uint16_t d = Variable("D", tyInteger);
  PushOnStack(OperandClass::String);
  PushOperand(d, 0, OperandClass::Integer, OperandKind::Variable, 0);
  EmitStrToIntDef(tyInteger);
  // The INTEGER default widens with its sign.
  EXPECT_EQ(Since(0), (Lines_t{".call __StrToInt", "brtc @@1", ".ldw WA,M|D", "clr R18", "clr R19",
                               "ldi R24,0 ;sign extend", "sbrc R17,7", "ldi R24,0FFH", "mov R18,R24", "mov R19,R24",
                               "rjmp @@2", "@@1:", "@@2:", ".PushLA"}));
  // The string and the default are replaced by a single Long result.
  ASSERT_EQ(OperandStack.Count, 1);
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Long);
}

// Without the advanced LPM form, the plain lpm loads R0 and an extra mov copies it into R16; with
// it, the byte goes straight into R16.
TEST_F(StandardRoutineLines, ByteAtAnAddressInProgramMemory) {
  const uint16_t c = Variable("C", tyArray);
  CompilerTables.IdentifierTable[c].InFlash = true;
  for (bool advanced : {false, true}) {
    ResetCodeGen();
    DeviceDefinition.AdvancedLpm = advanced;
    PushAddress(c);
    PushByteAt();
    const Lines_t expected = advanced ? Lines_t{".ldwi Z,M|C+0", ".lpm R16,Z", ".PushBA"}
                                      : Lines_t{".ldwi Z,M|C+0", ".lpm", "mov R16,R0", ".PushBA"};
    EXPECT_EQ(Since(0), expected);
  }
  // The device flag is global state, so it is put back to false for the tests that follow.
  DeviceDefinition.AdvancedLpm = false;
}

// The line that drops an unused result depends on its size: a byte is popped with PopBA, a triplet
// with the long pop, and a pointer or record result with the word pop. A string-typed array result
// goes to __dumpstring, and a string constant emits nothing.
TEST_F(StandardRoutineLines, UnusedResultsLeaveTheStackByTheirSize) {
  struct TCase {
    TTypeCode Typ;
    bool Pointer;
    uint16_t Ref;
    Lines_t Lines;
  };
  // Array entry 1 is given CHAR elements, so the array result with Ref 1 counts as a string.
  CompilerTables.ArrayTable[1].ElTyp = tyChar;
  const TCase cases[] = {
      {tyShortInt, false, 0, {".PopBA"}},   {tyTriplet, false, 0, {".PopLA"}},
      {tyWord, true, 0, {".PopWA"}},         {tyArray, false, 1, {".call __dumpstring"}},
      {tyRecord, false, 0, {".PopWA"}},      {tyStringConst, false, 0, {}},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    TIdentifierEntry& f = Add("F", ikFunction, c.Typ);
    f.IsPointer = c.Pointer;
    f.Ref = c.Ref;
    DiscardResult(Last());
    EXPECT_EQ(Since(0), c.Lines) << c.Typ;
  }
}

// With a destination in RAM and an argument of 1, the only line is __dumpstring, and both operands
// leave the operand stack. With the destination in program memory, a compile error is thrown and
// the recorded message names the cause.
TEST_F(StandardRoutineLines, StrAddChecksItsDestinationAndSkipsARoomOfNothing) {
  const uint16_t s = Variable("S", tyArray);
  PushAddress(s);
  PushOnStack(OperandClass::String);
  EmitStrAdd(1);
  EXPECT_EQ(Since(0), (Lines_t{".call __dumpstring"}));
  EXPECT_EQ(OperandStack.Count, 0);

  ResetCodeGen();
  CompilerTables.IdentifierTable[s].InFlash = true;
  PushAddress(s);
  PushOnStack(OperandClass::String);
  TScopedRecorder recorder;
  EXPECT_THROW(EmitStrAdd(10), ECompileError);
  ASSERT_FALSE(recorder.Recorder.Messages.empty());
  EXPECT_NE(recorder.Recorder.Messages.back().find("Destination cannot be code memory"), std::string::npos);
}

} // namespace
