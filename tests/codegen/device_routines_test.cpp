// The exact lines of the hardware routines, casts and ordinal functions where the text matters
// to the assembler or to the jump fusion that reads it, and the I/O range checks.
#include "codegen/device_routines.h"
#include "codegen/not_operators.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/ordinal_functions.h"
#include "codegen_fixture.h"
#include "support/recording_window_services.h"

namespace {

using Lines_t = std::vector<std::string>;

class DeviceRoutineLines : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    Directives.RegTrack = false;
  }
  // A byte variable of the program, entered as an operand.
  uint16_t ByteVariable(const std::string& name, TTypeCode typ) {
    Add(name, ikVariable, typ).Lev = 1;
    return Last();
  }
  // Lines written since the mark, without the TAB.
  static Lines_t Since(size_t mark) {
    Lines_t lines;
    for (size_t i = mark; i < CodeGen.AsmOutput.Count(); ++i)
      lines.push_back(CodeGen.AsmOutput.Text(i).substr(1));
    return lines;
  }
  static void PushByteOnStack() {
    EmitTagged(LineTag::PushBA, ".PushBA");
    PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
  }
};

TEST_F(DeviceRoutineLines, IoRegistersAndBitsAreWrittenWithTheirNumberForms) {
  struct TCase {
    const char* Name;
    int32_t Address;
    int32_t Bit;
    bool Mask;
    void (*Emit)();
    Lines_t Lines;
  };
  const TCase cases[] = {
      {"SETIOBIT", 0x38, 3, false, EmitSetIoBit, {"sbi $18,3"}},
      {"CLRIOBIT", 0x3F, 0, false, EmitClrIoBit, {"cbi $1F,0"}},
      // Above register 31 SBI and CBI do not reach: read, change and write back.
      {"SETIOBIT high", 0x60 - 1, 6, false, EmitSetIoBit, {"in R16,$3F", "ori R16,$40", "out $3F,R16"}},
      {"CLRIOBIT high", 0x40, 1, false, EmitClrIoBit, {"in R16,$20", "andi R16,$FD", "out $20,R16"}},
      {"IOBITHIGH", 0x23, 7, true, EmitIoBitHigh, {"in R16,$03", "andi R16,$80", ".call __MakeBool", ".PushBA"}},
      {"IOBITLOW", 0x56, 0, true, EmitIoBitLow, {"in R16,$36", "andi R16,$01", ".call __NotBool", ".PushBA"}},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    SetIoPort(c.Address);
    c.Mask ? SetIoBitMask(c.Bit) : SetIoBit(c.Bit);
    c.Emit();
    EXPECT_EQ(Since(0), c.Lines) << c.Name;
  }
  // The boolean calls carry the tag that lets a conditional jump use the "andi" flags, and do
  // not count as instructions.
  ResetCodeGen();
  SetIoPort(0x23);
  SetIoBitMask(2);
  EmitIoBitHigh();
  EXPECT_EQ(CodeGen.AsmOutput.Tag(2), LineTag::BooleanCall);
  EXPECT_EQ(CodeGen.InstrCount, 2);
  EXPECT_EQ(OperandStack.Count, 1);

  ResetCodeGen();
  EmitInp(0x3F);
  EXPECT_EQ(Since(0), (Lines_t{"in R16,31", ".PushBA"}));
  ByteVariable("V", tyByte);
  PushOperand(Last(), 0, OperandClass::Byte, OperandKind::Variable, 0);
  SetIoPort(0x5F);
  const size_t mark = CodeGen.AsmOutput.Count();
  EmitOut();
  EXPECT_EQ(Since(mark), (Lines_t{".ldb R16,M|V", "out 63,R16"}));
  EXPECT_EQ(OperandStack.Count, 1);
}

TEST_F(DeviceRoutineLines, OutOfRangeRegistersAndBitsStopTheCompile) {
  struct TCase {
    void (*Check)(int32_t);
    int32_t Value;
    const char* Message;
  };
  const TCase cases[] = {
      {SetIoPort, 0x60, "Invalid I/O address ($20-$5F expected)"},
      {SetIoPort, 0x1F, "Invalid I/O address ($20-$5F expected)"},
      {SetIoPort, 0x120, "Invalid I/O address ($20-$5F expected)"},
      {EmitInp, 0x60, "Invalid I/O address ($20-$5F expected)"},
      {SetIoBit, 8, "Expected bit address 0-7"},
      {SetIoBitMask, 8, "Expected bit address 0-7"},
      {SetIoBit, -1, "Expected bit address 0-7"},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    TScopedRecorder recorder;
    EXPECT_THROW(c.Check(c.Value), ECompileError) << c.Message << " " << c.Value;
    bool found = false;
    for (const std::string& m : recorder.Recorder.Messages)
      found = found || m.find(c.Message) != std::string::npos;
    EXPECT_TRUE(found) << c.Message << " " << c.Value;
    EXPECT_TRUE(CodeGen.AsmOutput.Empty());
  }
}

TEST_F(DeviceRoutineLines, EepromCallsHandTheSizeInR21R20) {
  Add("E", ikVariable, tyWord).Lev = 1;
  const uint16_t e2 = Last();
  Add("R", ikVariable, tyWord).Lev = 1;
  const uint16_t ram = Last();
  PushOperand(e2, 0, OperandClass::Address, OperandKind::Variable, 0);
  PushOperand(ram, 0, OperandClass::Address, OperandKind::Variable, 0);
  EmitE2Write(300);
  EXPECT_EQ(Since(0), (Lines_t{".ldwi X,M|E+0", ".ldwi Z,M|R+0", "ldi R20,44", "ldi R21,1", ".callz __E2Write"}));
  EXPECT_EQ(OperandStack.Count, 0);

  // A value read stays on the run-time stack as the routine left it: no push line, an operand
  // of the type's class.
  const std::pair<TTypeCode, TOperandClass> reads[] = {
      {tyShortInt, OperandClass::Byte}, {tyChar, OperandClass::Byte}, {tyWord, OperandClass::Word},
      {tyInteger, OperandClass::Integer}, {tyTriplet, OperandClass::Long}, {tyLongInt, OperandClass::Long}};
  for (const auto& [typ, cls] : reads) {
    ResetCodeGen();
    PushOperand(e2, 0, OperandClass::Address, OperandKind::Variable, 0);
    EmitE2Read(4, typ);
    EXPECT_EQ(Since(0), (Lines_t{".ldwi X,M|E+0", "ldi R20,4", "ldi R21,0", ".callz __E2Read"}));
    ASSERT_EQ(OperandStack.Count, 1);
    EXPECT_EQ(OperandAt(1).Class, cls);
    EXPECT_EQ(OperandAt(1).Kind, OperandKind::OnStack);
  }
  ResetCodeGen();
  PushOperand(e2, 0, OperandClass::Address, OperandKind::Variable, 0);
  EmitE2Read(12, tyRecord);
  EXPECT_EQ(OperandStack.Count, 0);
}

TEST_F(DeviceRoutineLines, CastsAndExtensionsWriteTheirCallsAndPushes) {
  struct TCase {
    const char* Name;
    void (*Emit)();
    Lines_t Lines;
    TOperandClass Class;
  };
  const TCase cases[] = {
      {"SWAP", EmitSwap, {"swap R16", ".PushBA"}, OperandClass::Byte},
      {"EXTENDTOINTEGER", EmitExtendToInteger, {".call __ExtendSint", ".pushWA"}, OperandClass::Integer},
      {"EXTENDTOLONGINT", [] { EmitExtendToLongint(1); }, {".call __ExtendSintToLint", ".pushLA"}, OperandClass::Long},
      {"ASBYTE", EmitAsByte, {".PushBA"}, OperandClass::Byte},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    PushByteOnStack();
    const size_t mark = CodeGen.AsmOutput.Count();
    c.Emit();
    EXPECT_EQ(Since(mark + 1), c.Lines) << c.Name; // after the pop of the argument
    ASSERT_EQ(OperandStack.Count, 1) << c.Name;
    EXPECT_EQ(OperandAt(1).Class, c.Class) << c.Name;
  }
}

TEST_F(DeviceRoutineLines, OrdinalFunctionsOfAVariable) {
  const uint16_t ch = ByteVariable("CH", tyChar);
  PushOperand(ch, 0, OperandClass::Byte, OperandKind::Variable, 0);
  Directives.RegTrack = true;
  CodeGen.RegUseBlock = "@M|P";
  EmitOrdinalFunction(tyChar, OrdinalFunction::Succ);
  EXPECT_EQ(Since(0), (Lines_t{".ldb R16,M|CH", ".call __succ8", "RegAdd @M|P,#__succ8", ".PushBA"}));
  EXPECT_TRUE(CodeGen.ExternList.Contains("__succ8"));

  // ABS of an unsigned value and ORD write nothing and leave the operand as it was.
  for (const auto& [typ, number] : {std::pair<TTypeCode, uint16_t>{tyWord, OrdinalFunction::Abs},
                                    {tyByte, OrdinalFunction::Abs},
                                    {tyInteger, OrdinalFunction::Ord}}) {
    ResetCodeGen();
    PushOperand(ch, 3, OperandClass::Word, OperandKind::Variable, 0);
    EmitOrdinalFunction(typ, number);
    EXPECT_TRUE(CodeGen.AsmOutput.Empty());
    ASSERT_EQ(OperandStack.Count, 1);
    EXPECT_EQ(OperandAt(1).Offset, 3);
    EXPECT_EQ(OperandAt(1).Kind, OperandKind::Variable);
  }

  // INC of a byte is written inline; wider types call the routine that changes the variable at Z.
  ResetCodeGen();
  Directives.RegTrack = false;
  EmitLine(".ldwi Z,M|CH");
  EmitTagged(LineTag::PushZ, ".PushZ");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
  EmitIncDec(tyByte, true, ch);
  EXPECT_EQ(Since(0), (Lines_t{".ldwi Z,M|CH", "ld R16,Z", "dec R16", "st Z,R16"}));
  EXPECT_EQ(OperandStack.Count, 0);
  ResetCodeGen();
  EmitLine("lds R30,CH");
  EmitTagged(LineTag::PushZ, ".PushZ");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
  EmitIncDec(tyLongInt, false, ch);
  EXPECT_EQ(Since(1).back(), ".callz __inc32Z");
  EXPECT_EQ(OperandStack.Count, 0);
}

} // namespace
