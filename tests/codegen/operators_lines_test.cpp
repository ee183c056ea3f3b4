// The lines the operator emitters write for the forms that matter to the reader of the assembly
// text and to the code that rewrites it later: the tagged boolean calls, the immediate forms of
// byte operators, the sign extensions, and what folding leaves behind.
#include "codegen/arithmetic_operators.h"
#include "codegen/operand_stack.h"
#include "codegen/relational_operators.h"
#include "codegen_fixture.h"

namespace {

using Lines_t = std::vector<std::string>;

// SetUp names "@P" as the register-usage block, so the RegAdd lines that the emitters append have
// a block to name, as in "RegAdd @P,#__bless".
class OperatorLines : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    CodeGen.RegUseBlock = "@P";
  }
  // A global variable entered as the parser enters it (kind 1).
  void Variable(const std::string& name, TTypeCode typ, TOperandClass cls) {
    Add(name, ikVariable, typ);
    // The operand's value is the index of the symbol just added. The load lines print it as "M|"
    // followed by the variable's name.
    PushOperand(Last(), 0, cls, OperandKind::Variable, 0);
  }
  static void Literal(int32_t value) { PushOperand(value, 0, OperandClass::Number, OperandKind::Literal, 0); }
  // The lines written since `from`.
  static Lines_t LinesFrom(size_t from) {
    const Lines_t all = Lines();
    // Lines written before `from` are skipped, so a test can check only the tail that an emitter
    // produced.
    return Lines_t(all.begin() + static_cast<long>(from), all.end());
  }
};

TEST_F(OperatorLines, AByteComparisonCallsItsRoutineWithTheBooleanTagAndPushesAByte) {
  Variable("A", tyByte, OperandClass::Byte);
  Variable("B", tyByte, OperandClass::Byte);
  const int32_t countBefore = CodeGen.InstrCount;
  EmitCompareByteLess();
  // The right operand B is loaded into R20 before the left operand A goes into R16. The boolean
  // routine's result is then pushed as one byte.
  EXPECT_EQ(Lines(), (Lines_t{"\t.ldb R20,M|B", "\t.ldb R16,M|A", "\t.call __bless", "\tRegAdd @P,#__bless", "\t.PushBA"}));
  EXPECT_EQ(CodeGen.AsmOutput.Tag(2), LineTag::BooleanCall);
  EXPECT_EQ(CodeGen.AsmOutput.Tag(4), LineTag::PushBA);
  EXPECT_EQ(CodeGen.InstrCount - countBefore, 2) << "the two loads; the call is tagged and not counted";
  ASSERT_EQ(OperandStack.Count, 1);
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Byte);
  EXPECT_EQ(OperandAt(1).Kind, OperandKind::OnStack);
  // The called routine is entered once in the extern list, so the assembler can be told to import
  // it.
  EXPECT_EQ(CodeGen.ExternList.Names(), (std::vector<std::string>{"__bless"}));
}

TEST_F(OperatorLines, SignedComparisonsWidenOnlyTheNarrowerOperands) {
  Directives.RegTrack = false;
  Variable("S", tyShortInt, OperandClass::Byte);
  Variable("I", tyInteger, OperandClass::Integer);
  EmitCompareIntegerLess(tyShortInt, tyInteger);
  // Only the SHORTINT is widened: R17 is cleared, then set to $FF when bit 7 of R16 is set. The
  // INTEGER operand is already two bytes and gets no extension. LinesFrom(3) skips the three lines
  // written before the extension.
  EXPECT_EQ(LinesFrom(3), (Lines_t{"\tldi R17,0 ;sign extend", "\tsbrc R16,7", "\tldi R17,0FFH", "\t.call __Iless", "\t.PushBA"}));

  // ResetCodeGen clears the lines and the operand stack between the two halves of the test.
  ResetCodeGen();
  Variable("S2", tyShortInt, OperandClass::Byte);
  Variable("L", tyLongInt, OperandClass::Long);
  EmitCompareLongintGreaterOrEqual(tyShortInt, tyLongInt);
  const Lines_t lines = Lines();
  // To widen to a long, the sign byte is built once in R24 and copied into R17, R18 and R19. This
  // turns the byte in R16 into a 32-bit value.
  const Lines_t extension = {"\tldi R24,0 ;sign extend", "\tsbrc R16,7", "\tldi R24,0FFH",
                             "\tmov R17,R24",            "\tmov R18,R24", "\tmov R19,R24"};
  ASSERT_GE(lines.size(), extension.size() + 2);
  // The extension sits just before the last two lines, the call and the push of its byte result.
  EXPECT_EQ(Lines_t(lines.end() - 8, lines.end() - 2), extension);
  EXPECT_EQ(lines[lines.size() - 2], "\t.call __lgreaterorequ");
}

TEST_F(OperatorLines, SingleOrderingsTakeTheRightOperandInLa) {
  Directives.RegTrack = false;
  Literal(1);
  Literal(2);
  EmitCompareSingleLess();
  // Two literals are not folded for a comparison. The right literal 2 is loaded into R16..R19 and
  // the left literal 1 into R20..R23, one byte per ldi, low byte first.
  EXPECT_EQ(Lines(), (Lines_t{"\tldi R16,002H", "\tldi R17,000H", "\tldi R18,000H", "\tldi R19,000H", "\tldi R20,001H",
                              "\tldi R21,000H", "\tldi R22,000H", "\tldi R23,000H", "\t.call __Singleless", "\t.PushBA"}));
  ResetCodeGen();
  Literal(1);
  Literal(2);
  EmitCompareLongintEqual();
  EXPECT_EQ(Lines()[8], "\t.call __lequ");
  EXPECT_EQ(Lines()[0], "\tldi R20,002H") << "the long equality loads the right operand into LB";
}

TEST_F(OperatorLines, StringComparisonsFindBothStringsOnTheStack) {
  Directives.RegTrack = false;
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
  EmitCompareStringNotEqual();
  // Both strings are already on the run-time stack, so no load lines are written, only the call
  // and the push of its byte. The two entries become one.
  EXPECT_EQ(Lines(), (Lines_t{"\t.call __snotequ", "\t.PushBA"}));
  EXPECT_EQ(OperandStack.Count, 1);
}

TEST_F(OperatorLines, TwoLiteralsFoldIntoTheLeftOneAndWriteNothing) {
  struct TCase {
    const char* Name;
    std::function<void()> Emit;
    int32_t Left, Right, Result;
  } cases[] = {
      {"7 - 5", [] { EmitSubWord(); }, 7, 5, 2},
      {"-7 DIV 2", [] { EmitDivWord(true, tyInteger, tyInteger); }, -7, 2, -3},
      {"-7 MOD 2", [] { EmitModLongint(tyLongInt, tyLongInt); }, -7, 2, -1},
      // Every bit is shifted out by 32 or more, as in a constant declaration and Free Pascal's.
      {"1 SHL 33", [] { EmitLogicLongint(syShl); }, 1, 33, 0},
      {"-1 SHR 28", [] { EmitLogicWord(syShr); }, -1, 28, 15},
      {"$7FFFFFFF + 1", [] { EmitAddLongint(); }, 0x7FFFFFFF, 1, INT32_MIN},
      {"MinInt DIV -1", [] { EmitDivLongint(tyLongInt, tyLongInt); }, INT32_MIN, -1, INT32_MIN},
      {"5 DIV 0", [] { EmitDivByte(); }, 5, 0, -1},
      {"5 MOD 0", [] { EmitModWord(); }, 5, 0, 5},
      {"12 XOR 10", [] { EmitLogicByte(syXor); }, 12, 10, 6},
  };
  // Expected folds: division rounds toward zero (-7 DIV 2 = -3, -7 MOD 2 = -1). Overflow wraps
  // ($7FFFFFFF + 1 = MinInt, MinInt DIV -1 = MinInt). A zero divisor gives -1 for DIV and the
  // dividend for MOD. SHR is a 32-bit logical shift: -1 is $FFFFFFFF, and shifting it right by 28
  // leaves $F = 15.
  for (const TCase& c : cases) {
    ResetCodeGen();
    Literal(c.Left);
    // The left literal is marked Integer, so the test can show that the folded result keeps the
    // left entry's class and not the right's.
    OperandAt(1).Class = OperandClass::Integer;
    Literal(c.Right);
    c.Emit();
    EXPECT_TRUE(Lines().empty()) << c.Name;
    ASSERT_EQ(OperandStack.Count, 1) << c.Name;
    EXPECT_EQ(OperandAt(1).Value, c.Result) << c.Name;
    EXPECT_EQ(OperandAt(1).Class, OperandClass::Integer) << c.Name << ": the left literal's class stays";
  }
}

TEST_F(OperatorLines, RealLiteralsFoldInTheTargetFormat) {
  // The lambda converts a host float to the bit pattern that the folder works in, so expected and
  // folded values are compared in the same format.
  auto real = [](float v) {
    int32_t bits = 0;
    SingleToTargetFloat(bits, v);
    return bits;
  };
  Literal(real(1.5f));
  Literal(real(2.25f));
  EmitMulSingle();
  EXPECT_TRUE(Lines().empty());
  // The product 1.5 × 2.25 = 3.375 is exact in single precision, so the check does not depend on
  // rounding.
  EXPECT_EQ(OperandAt(1).Value, real(3.375f));
}

TEST_F(OperatorLines, RotationsOfLiteralsAreComputedAtRunTime) {
  Directives.RegTrack = false;
  Literal(1);
  Literal(3);
  EmitLogicLongint(syRl);
  const Lines_t lines = Lines();
  ASSERT_FALSE(lines.empty());
  // A rotation of two literals is not folded: the operands are loaded, __rl32 is called, and a
  // long is pushed.
  EXPECT_EQ(lines[lines.size() - 2], "\t.call __rl32");
  EXPECT_EQ(lines.back(), "\t.PushLA");
}

TEST_F(OperatorLines, ByteOperatorsWithALiteralUseImmediates) {
  Directives.RegTrack = false;
  struct TCase {
    const char* Name;
    std::function<void()> Emit;
    int32_t Literal;
    bool LiteralLeft;
    // Expected code: b + n is written as subi with -n mod 256, so +1 becomes subi 255 and -1
    // becomes subi 1. Adding 0 writes nothing, yet subtracting 0 still writes subi 0. XOR gets no
    // immediate form here, so its literal goes through R20. Shifts by 1 or 2 become repeated
    // single-bit shifts.
    Lines_t Code; // after the load of the variable into R16
  } cases[] = {
      {"b + 1", [] { EmitAddByte(); }, 1, false, {"\tsubi R16,255"}},
      {"b + 0", [] { EmitAddByte(); }, 0, false, {}},
      {"1 + b", [] { EmitAddByte(); }, 1, true, {"\tsubi R16,255"}},
      {"b + -1", [] { EmitAddByte(); }, -1, false, {"\tsubi R16,1"}},
      {"b - 0", [] { EmitSubByte(); }, 0, false, {"\tsubi R16,0"}},
      {"b - -1", [] { EmitSubByte(); }, -1, false, {"\tsubi R16,255"}},
      {"b AND 15", [] { EmitLogicByte(syAnd); }, 15, false, {"\tandi R16,00FH"}},
      {"b OR 200", [] { EmitLogicByte(syOr); }, 200, false, {"\tori R16,0C8H"}},
      {"b XOR 1", [] { EmitLogicByte(syXor); }, 1, false, {"\tldi R20,001H", "\teor R16,R20"}},
      {"b SHL 2", [] { EmitLogicByte(syShl); }, 2, false, {"\tlsl R16", "\tlsl R16"}},
      {"b SHR 1", [] { EmitLogicByte(syShr); }, 1, false, {"\tlsr R16"}},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    // For the "1 + b" case, a literal on the left must give the same immediate as one on the
    // right.
    if (c.LiteralLeft)
      Literal(c.Literal);
    Variable("B", tyByte, OperandClass::Byte);
    if (!c.LiteralLeft)
      Literal(c.Literal);
    c.Emit();
    Lines_t want = {"\t.ldb R16,M|B"};
    want.insert(want.end(), c.Code.begin(), c.Code.end());
    want.push_back("\t.PushBA");
    EXPECT_EQ(Lines(), want) << c.Name;
  }
  ResetCodeGen();
  Variable("B", tyByte, OperandClass::Byte);
  Literal(3);
  EmitLogicByte(syShl);
  // A shift count of 3 is not expanded inline. It is loaded into R20, and __shl8 is called.
  EXPECT_EQ(Lines(), (Lines_t{"\tldi R20,003H", "\t.ldb R16,M|B", "\t.call __shl8", "\t.PushBA"}));
}

TEST_F(OperatorLines, AByteProductIsAWordWithTheHardwareMultiplier) {
  Directives.RegTrack = false;
  for (const bool hasMult : {true, false}) {
    ResetCodeGen();
    Globals.Options.HasMult = hasMult;
    Variable("A", tyByte, OperandClass::Byte);
    Variable("B", tyByte, OperandClass::Byte);
    EmitMulByte();
    const Lines_t lines = Lines();
    if (hasMult) {
      // With the hardware multiplier the full 16-bit product in R1:R0 is copied to R17:R16 and
      // pushed as a word. Without it, __Mult8 leaves a byte and the class stays Byte.
      EXPECT_EQ(Lines_t(lines.end() - 4, lines.end()), (Lines_t{"\tmul R16,R20", "\tmov R16,R0", "\tmov R17,R1", "\t.PushWA"}));
      EXPECT_EQ(OperandAt(1).Class, OperandClass::Word);
    } else {
      EXPECT_EQ(Lines_t(lines.end() - 2, lines.end()), (Lines_t{"\t.call __Mult8", "\t.PushBA"}));
      EXPECT_EQ(OperandAt(1).Class, OperandClass::Byte);
    }
  }
}

TEST_F(OperatorLines, UnaryMinusOfALiteralNegatesItInPlace) {
  struct TCase {
    TTypeCode Typ;
    int32_t Value, Result;
    TTypeCode ResultTyp;
    TOperandClass ResultClass;
  } cases[] = {
      {tyByte, 5, -5, tyInteger, OperandClass::Integer},
      {tyWord, 40000, -40000, tyInteger, OperandClass::Integer},
      {tyLongInt, 7, -7, tyLongInt, OperandClass::Number},
      {tyReal, 0x41800000, static_cast<int32_t>(0xC1800000u), tyReal, OperandClass::Number},
      {tyBoolean, 1, 1, tyBoolean, OperandClass::Number},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    Literal(c.Value);
    TTypeCode typ = c.Typ;
    // EmitNegate takes the type by reference and may change it, so each case passes a copy and
    // checks it afterwards. The expected results are: byte and word literals become INTEGER,
    // LONGINT keeps its type, the REAL only has its sign bit flipped ($41800000 to $C1800000), and
    // BOOLEAN is left unchanged.
    EmitNegate(typ);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(OperandAt(1).Value, c.Result);
    EXPECT_EQ(typ, c.ResultTyp);
    EXPECT_EQ(OperandAt(1).Class, c.ResultClass);
  }
}

} // namespace
