// The operator emitters' code run on the simulated ATmega328P with the runtime library. Each
// case is compiled four times: both operands on the run-time stack, the left or the right one
// a literal, and both literals (folded at compile time), so the folding and the generated code
// must agree with the host's arithmetic and with each other.
#include "codegen/arithmetic_operators.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/relational_operators.h"
#include "codegen_fixture.h"
#include "runtime_harness.h"

#include <cstdio>
#include <functional>

namespace {

// This is the data address of the first four-byte result slot. Each run of an operator stores
// R16..R19 into the next slot.
constexpr uint32_t ResultBase = 0x100;

struct TOperatorCase {
  std::string Name;
  std::function<void()> Emit;
  TOperandClass LeftClass;
  TOperandClass RightClass;
  // Each pair holds the raw left and right values. A narrower class uses only the low bytes of a
  // value when it is on the stack.
  std::vector<std::pair<uint32_t, uint32_t>> Operands;
  // This is the host model of the operator. Its result is masked to ResultBytes before it is
  // compared.
  std::function<uint32_t(uint32_t, uint32_t)> Expected;
  // Only this many low bytes of the stored result are compared, so wider garbage in R17..R19 never
  // matters.
  int ResultBytes;
  bool Folds = true; // two literals are folded (false for rotations and comparisons)
};

std::string Hex(uint32_t value) {
  char buffer[16];
  // For example, 255 is written as "$000000FF". Nine characters plus the terminator fit in the
  // buffer.
  std::snprintf(buffer, sizeof buffer, "$%08X", value);
  return buffer;
}

// Enters one operand in either of two ways: as a literal entry carrying the whole value, or as
// code that loads WA and pushes 1, 2 or 4 bytes by class followed by a matching OnStack entry.
// This lets the same pair be tried in every placement.
void EnterOperand(uint32_t value, TOperandClass cls, bool literal) {
  if (literal) {
    // A literal holds the whole value: an INTEGER's 16-bit pattern is a negative number.
    if (cls == OperandClass::Integer)
      value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
    PushOperand(static_cast<int32_t>(value), 0, OperandClass::Number, OperandKind::Literal, 0);
    return;
  }
  // .LDLI loads the full 32-bit value. The tagged push then keeps only the class's width, with
  // Word and Integer both pushing a word.
  EmitLine(".LDLI WA," + Hex(value));
  if (cls == OperandClass::Byte)
    EmitTagged(LineTag::PushBA, ".PushBA");
  else if (cls == OperandClass::Long)
    EmitTagged(LineTag::PushLA, ".PushLA");
  else
    EmitTagged(LineTag::PushWA, ".PushWA");
  // The entry records only the class and the OnStack kind. The value itself lives on the run-time
  // stack.
  PushOperand(0, 0, cls, OperandKind::OnStack, 0);
}

// Mask(1) = $FF and Mask(2) = $FFFF. Four bytes are handled apart from the formula because
// shifting 1u by 32 is undefined.
uint32_t Mask(int bytes) { return bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1; }

class OperatorsRun : public CodeGenTest {
protected:
  // Outside a routine there is no register-usage block for the RegAdd lines to name.
  void SetUp() override {
    CodeGenTest::SetUp();
    Directives.RegTrack = false;
  }

  // Works in two passes over identical loops. The first pass writes all the code, storing each
  // result in consecutive slots. After a single simulator run, the second pass walks the loops in
  // the same order, so `address` meets each slot in turn. Bit 0 of placement makes the left
  // operand a literal, and bit 1 the right.
  void RunCases(const std::vector<TOperatorCase>& cases, bool rightLiteralOnly = false) {
    uint32_t address = ResultBase;
    for (const TOperatorCase& c : cases)
      for (const auto& operands : c.Operands)
        for (int placement = rightLiteralOnly ? 2 : 0; placement < 4; ++placement) {
          EnterOperand(operands.first, c.LeftClass, placement & 1);
          EnterOperand(operands.second, c.RightClass, placement & 2);
          const int linesBefore = static_cast<int>(CodeGen.AsmOutput.Count());
          c.Emit();
          // With both operands literal, a folding operator must write no line and leave a literal
          // on the operand stack.
          if (placement == 3 && c.Folds) {
            EXPECT_EQ(static_cast<int>(CodeGen.AsmOutput.Count()), linesBefore) << c.Name << ": folded";
            EXPECT_TRUE(IsLiteralOperand(1)) << c.Name;
          }
          ASSERT_EQ(OperandStack.Count, 1) << c.Name;
          // The result, whatever its class, is loaded as a long into R16..R19 and then dropped, so
          // each case starts with an empty operand stack.
          LoadOperandLong(1, TRegisterGroup::LA);
          DropOperands(1);
          char buffer[16];
          std::snprintf(buffer, sizeof buffer, "$%04X", address);
          for (int i = 0; i < 4; ++i)
            EmitLine("sts " + std::string(buffer) + "+" + std::to_string(i) + ",R" + std::to_string(16 + i));
          address += 4;
        }
    // All slots must lie below $8C0.
    ASSERT_LT(address, 0x8C0u);
    // The extern list becomes EXTERN lines ahead of the code, so the runtime library routines that
    // the emitters called can be linked.
    const TRuntimeRun run = RunOnSimulator(BuildNameListLines(" EXTERN ", CodeGen.ExternList), Lines());
    ASSERT_TRUE(run.Built) << run.Messages;
    ASSERT_TRUE(run.Finished);
    address = ResultBase;
    static const char* const placements[] = {"both on the stack", "left literal", "right literal", "both literal"};
    for (const TOperatorCase& c : cases)
      for (const auto& operands : c.Operands)
        for (int placement = rightLiteralOnly ? 2 : 0; placement < 4; ++placement) {
          // The four stored bytes are reassembled low byte first into one 32-bit value.
          const uint32_t got = static_cast<uint32_t>(run.Avr->Data(address)) | run.Avr->Data(address + 1) << 8 |
                               run.Avr->Data(address + 2) << 16 | static_cast<uint32_t>(run.Avr->Data(address + 3)) << 24;
          // For example, AddByte with 200 + 100 gives 300, which is masked to $2C = 44 on both
          // sides.
          const uint32_t want = c.Expected(operands.first, operands.second) & Mask(c.ResultBytes);
          EXPECT_EQ(got & Mask(c.ResultBytes), want)
              << c.Name << "(" << Hex(operands.first) << ", " << Hex(operands.second) << "), " << placements[placement];
          address += 4;
        }
  }
};

// These helpers reinterpret a raw pattern as a signed 32-, 16- or 8-bit value, so that S16($FFF9)
// = -7 and S8($FD) = -3.
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }
int16_t S16(uint32_t v) { return static_cast<int16_t>(v); }
int8_t S8(uint32_t v) { return static_cast<int8_t>(v); }

// C++ division truncates toward zero, as the folder does (-7 DIV 2 = -3). A zero divisor gives 1
// for a negative dividend and $FFFFFFFF otherwise. int64_t keeps MinInt / -1 from overflowing:
// 2147483648 truncates back to $80000000.
uint32_t TruncDiv(int64_t a, int64_t b) { return b == 0 ? (a < 0 ? 1u : 0xFFFFFFFFu) : static_cast<uint32_t>(a / b); }
// With int64_t the remainder takes the dividend's sign, so -7 MOD 3 = -1. A zero divisor gives
// back the dividend.
uint32_t TruncMod(int64_t a, int64_t b) { return b == 0 ? static_cast<uint32_t>(a) : static_cast<uint32_t>(a % b); }

} // namespace

TEST_F(OperatorsRun, ArithmeticAgreesFoldedAndComputedForEveryOperandClass) {
  using C = TOperatorCase;
  const TOperandClass B = OperandClass::Byte, W = OperandClass::Word, I = OperandClass::Integer, L = OperandClass::Long;
  // The pairs {255, 1} and {0, 0} probe byte wraparound. DivByte gets its own pairs, none of which
  // has a zero divisor.
  const std::vector<std::pair<uint32_t, uint32_t>> bytes = {{200, 100}, {5, 7}, {255, 1}, {0, 0}, {128, 3}};
  const std::vector<std::pair<uint32_t, uint32_t>> words = {{0xFFFF, 1}, {300, 0x0102}, {0x8000, 0xFFFF}, {1000, 7}};
  // As INTEGERs, $FFF9 is -7 and $FFFD is -3. So -7 DIV -3 = 2, and 7 MOD -3 = 1.
  const std::vector<std::pair<uint32_t, uint32_t>> ints = {{0xFFF9, 3}, {7, 0xFFFD}, {0xFFF9, 0xFFFD}, {100, 7}};
  // The pair {$80000000, $FFFFFFFF} is MinInt and -1. Both the product and the quotient wrap back
  // to MinInt.
  const std::vector<std::pair<uint32_t, uint32_t>> longs = {
      {0xFFFFFFF9, 3}, {100000, 0xFFFFFFF9}, {0x00FFFFFF, 1}, {0x80000000, 0xFFFFFFFF}, {123456789, 1000}};
  // MulByte is compared on one byte only, so the check holds whether the product is kept as a byte
  // or a word.
  RunCases({
      C{"AddByte", [] { EmitAddByte(); }, B, B, bytes, [](uint32_t a, uint32_t b) { return a + b; }, 1},
      C{"SubByte", [] { EmitSubByte(); }, B, B, bytes, [](uint32_t a, uint32_t b) { return a - b; }, 1},
      C{"MulByte", [] { EmitMulByte(); }, B, B, bytes, [](uint32_t a, uint32_t b) { return a * b; }, 1},
      C{"DivByte", [] { EmitDivByte(); }, B, B, {{200, 7}, {255, 16}, {3, 5}}, [](uint32_t a, uint32_t b) { return a / b; }, 1},
      C{"AddWord", [] { EmitAddWord(); }, W, W, words, [](uint32_t a, uint32_t b) { return a + b; }, 2},
      C{"SubWord", [] { EmitSubWord(); }, W, W, words, [](uint32_t a, uint32_t b) { return a - b; }, 2},
      C{"MulWord", [] { EmitMulWord(false, tyWord, tyWord); }, W, W, words, [](uint32_t a, uint32_t b) { return a * b; }, 2},
      C{"DivWord", [] { EmitDivWord(false, tyWord, tyWord); }, W, W, words,
        [](uint32_t a, uint32_t b) { return (a & 0xFFFF) / (b & 0xFFFF); }, 2},
      C{"ModWord", [] { EmitModWord(); }, W, W, words, [](uint32_t a, uint32_t b) { return (a & 0xFFFF) % (b & 0xFFFF); }, 2},
      C{"MulInteger", [] { EmitMulWord(true, tyInteger, tyInteger); }, I, I, ints,
        [](uint32_t a, uint32_t b) { return uint32_t(S16(a) * S16(b)); }, 2},
      C{"DivInteger", [] { EmitDivWord(true, tyInteger, tyInteger); }, I, I, ints,
        [](uint32_t a, uint32_t b) { return TruncDiv(S16(a), S16(b)); }, 2},
      C{"ModInteger", [] { EmitModWord(true, tyInteger, tyInteger); }, I, I, ints,
        [](uint32_t a, uint32_t b) { return TruncMod(S16(a), S16(b)); }, 2},
      C{"AddLongint", [] { EmitAddLongint(); }, L, L, longs, [](uint32_t a, uint32_t b) { return a + b; }, 4},
      C{"SubLongint", [] { EmitSubLongint(); }, L, L, longs, [](uint32_t a, uint32_t b) { return a - b; }, 4},
      C{"MulLongint", [] { EmitMulLongint(tyLongInt, tyLongInt); }, L, L, longs,
        [](uint32_t a, uint32_t b) { return uint32_t(int64_t(S(a)) * S(b)); }, 4},
      C{"DivLongint", [] { EmitDivLongint(tyLongInt, tyLongInt); }, L, L, longs,
        [](uint32_t a, uint32_t b) { return TruncDiv(S(a), S(b)); }, 4},
      C{"ModLongint", [] { EmitModLongint(tyLongInt, tyLongInt); }, L, L, longs,
        [](uint32_t a, uint32_t b) { return TruncMod(S(a), S(b)); }, 4},
  });
}

TEST_F(OperatorsRun, SignedOperandsAreWidenedBeforeTheWordAndLongRoutines) {
  // A SHORTINT on the stack is one byte and an INTEGER two; the code must see their signs.
  // Literals carry their full value already, so the stack placements exercise the widening.
  using C = TOperatorCase;
  const TOperandClass B = OperandClass::Byte, W = OperandClass::Word, I = OperandClass::Integer,
                      L = OperandClass::Long;
  // In the stack placements, $FFFFFFFD as a SHORTINT is pushed as the byte $FD, which is -3. The
  // emitter must sign-extend it to give -300, not 253 × 100. $FFFFFB2E as an INTEGER is $FB2E,
  // which is -1234.
  RunCases({
      C{"ShortintTimesInteger", [] { EmitMulWord(true, tyShortInt, tyInteger); }, B, I, {{0xFFFFFFFD, 100}},
        [](uint32_t a, uint32_t b) { return uint32_t(S8(a) * S16(b)); }, 2},
      C{"IntegerDivShortint", [] { EmitDivWord(true, tyInteger, tyShortInt); }, I, B, {{100, 0xFFFFFFFD}},
        [](uint32_t a, uint32_t b) { return TruncDiv(S16(a), S8(b)); }, 2},
      C{"ShortintModShortint", [] { EmitModWord(true, tyShortInt, tyShortInt); }, B, B, {{0xFFFFFFF9, 3}},
        [](uint32_t a, uint32_t b) { return TruncMod(S8(a), S8(b)); }, 2},
      C{"IntegerTimesLongint", [] { EmitMulLongint(tyInteger, tyLongInt); }, I, L, {{0xFFFFFFFE, 100000}},
        [](uint32_t a, uint32_t b) { return uint32_t(int64_t(S16(a)) * S(b)); }, 4},
      C{"LongintDivShortint", [] { EmitDivLongint(tyLongInt, tyShortInt); }, L, B, {{100000, 0xFFFFFFF9}},
        [](uint32_t a, uint32_t b) { return TruncDiv(S(a), S8(b)); }, 4},
      C{"LongintPlusInteger", [] { EmitAddLongint(tyLongInt, tyInteger); }, L, I, {{100000, 0xFFFFFB2E}},
        [](uint32_t a, uint32_t b) { return a + uint32_t(int32_t(S16(b))); }, 4},
      C{"IntegerMinusLongint", [] { EmitSubLongint(tyInteger, tyLongInt); }, I, L, {{0xFFFFFB2E, 5}},
        [](uint32_t a, uint32_t b) { return uint32_t(int32_t(S16(a))) - b; }, 4},
      C{"ShortintPlusInteger", [] { EmitAddWord(tyShortInt, tyInteger); }, B, I, {{0xFFFFFFFD, 10}},
        [](uint32_t a, uint32_t b) { return uint32_t(S8(a) + S16(b)); }, 2},
      C{"IntegerMinusShortint", [] { EmitSubWord(tyInteger, tyShortInt); }, I, B, {{10, 0xFFFFFFFD}},
        [](uint32_t a, uint32_t b) { return uint32_t(S16(a) - S8(b)); }, 2},
      C{"LongintAndInteger", [] { EmitLogicLongint(syAnd, tyLongInt, tyInteger); }, L, I, {{0x12345678, 0xFFFFFF00}},
        [](uint32_t a, uint32_t b) { return a & uint32_t(int32_t(S16(b))); }, 4},
      C{"ShortintOrWord", [] { EmitLogicWord(syOr, tyShortInt, tyWord); }, B, W, {{0xFFFFFF80, 1}},
        [](uint32_t a, uint32_t b) { return uint32_t(S8(a)) | b; }, 2},
  });
}

TEST_F(OperatorsRun, LogicShiftsAndRotations) {
  using C = TOperatorCase;
  const TOperandClass B = OperandClass::Byte, W = OperandClass::Word, L = OperandClass::Long;
  const std::vector<std::pair<uint32_t, uint32_t>> byteLogic = {{0xF0, 0x3C}, {0xFF, 0}, {0x81, 0x7E}};
  // A count of 0 must leave the value as it is. The byte masking of the expected value drops the
  // bits shifted out, so $81 shifted left by 1 becomes $02.
  const std::vector<std::pair<uint32_t, uint32_t>> counts = {{0x81, 1}, {0x81, 2}, {0x81, 3}, {0x81, 0}};
  const std::vector<std::pair<uint32_t, uint32_t>> wordCounts = {{0x8001, 1}, {0x80F1, 4}, {0x1234, 0}};
  // Counts of 12 and 31 push the long shifts past the byte and word boundaries.
  const std::vector<std::pair<uint32_t, uint32_t>> longCounts = {{0x80000001, 1}, {0x8000F001, 12}, {0x12345678, 31}};
  // This lambda models a rotation of a `bits`-wide value. A right rotation by n is a left rotation
  // by bits - n, so rot($81, 1, 8, true) = $03 and rot($81, 1, 8, false) = $C0. Taking (bits - n)
  // % bits keeps a count of 0 from shifting by the full width.
  auto rot = [](uint32_t v, uint32_t n, int bits, bool left) {
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    n %= uint32_t(bits);
    if (!left)
      n = (uint32_t(bits) - n) % uint32_t(bits);
    const uint64_t x = v & mask;
    return uint32_t(((x << n) | (x >> ((bits - n) % bits))) & mask);
  };
  RunCases({
      C{"AndByte", [] { EmitLogicByte(syAnd); }, B, B, byteLogic, [](uint32_t a, uint32_t b) { return a & b; }, 1},
      C{"OrByte", [] { EmitLogicByte(syOr); }, B, B, byteLogic, [](uint32_t a, uint32_t b) { return a | b; }, 1},
      C{"XorByte", [] { EmitLogicByte(syXor); }, B, B, byteLogic, [](uint32_t a, uint32_t b) { return a ^ b; }, 1},
      C{"ShlByte", [] { EmitLogicByte(syShl); }, B, B, counts, [](uint32_t a, uint32_t n) { return a << n; }, 1},
      C{"ShrByte", [] { EmitLogicByte(syShr); }, B, B, counts, [](uint32_t a, uint32_t n) { return a >> n; }, 1},
      C{"RlByte", [] { EmitLogicByte(syRl); }, B, B, counts, [rot](uint32_t a, uint32_t n) { return rot(a, n, 8, true); }, 1, false},
      C{"RrByte", [] { EmitLogicByte(syRr); }, B, B, counts, [rot](uint32_t a, uint32_t n) { return rot(a, n, 8, false); }, 1, false},
      C{"AndWord", [] { EmitLogicWord(syAnd); }, W, W, {{0xF0F0, 0x3C3C}}, [](uint32_t a, uint32_t b) { return a & b; }, 2},
      C{"XorWord", [] { EmitLogicWord(syXor); }, W, W, {{0xF0F0, 0x3C3C}}, [](uint32_t a, uint32_t b) { return a ^ b; }, 2},
      C{"ShlWord", [] { EmitLogicWord(syShl); }, W, B, wordCounts, [](uint32_t a, uint32_t n) { return a << n; }, 2},
      C{"ShrWord", [] { EmitLogicWord(syShr); }, W, B, wordCounts, [](uint32_t a, uint32_t n) { return (a & 0xFFFF) >> n; }, 2},
      C{"RlWord", [] { EmitLogicWord(syRl); }, W, B, wordCounts, [rot](uint32_t a, uint32_t n) { return rot(a, n, 16, true); }, 2, false},
      C{"OrLong", [] { EmitLogicLongint(syOr); }, L, L, {{0xF0F0F0F0, 0x0F00FF01}}, [](uint32_t a, uint32_t b) { return a | b; }, 4},
      C{"ShrLong", [] { EmitLogicLongint(syShr); }, L, B, longCounts, [](uint32_t a, uint32_t n) { return a >> n; }, 4},
      C{"ShlLong", [] { EmitLogicLongint(syShl); }, L, B, longCounts, [](uint32_t a, uint32_t n) { return a << n; }, 4},
      C{"RrLong", [] { EmitLogicLongint(syRr); }, L, B, longCounts, [rot](uint32_t a, uint32_t n) { return rot(a, n, 32, false); }, 4, false},
  });
}

TEST_F(OperatorsRun, ComparisonsOfEachFamilyOnEqualLessAndGreater) {
  using C = TOperatorCase;
  const TOperandClass B = OperandClass::Byte, W = OperandClass::Word, I = OperandClass::Integer, L = OperandClass::Long;
  const std::vector<std::pair<uint32_t, uint32_t>> bytePairs = {{5, 5}, {5, 200}, {200, 5}};
  // The pair $00FF against $8000 tells signed and unsigned apart: 255 < 32768 unsigned, but 255 >
  // -32768 as INTEGERs.
  const std::vector<std::pair<uint32_t, uint32_t>> wordPairs = {{0x1234, 0x1234}, {0x00FF, 0x8000}, {0x8000, 0x00FF}};
  const std::vector<std::pair<uint32_t, uint32_t>> longPairs = {{0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 1}, {1, 0xFFFFFFFF}};
  auto b = [](bool v) { return v ? 1u : 0u; };
  // Each comparison yields a byte, 0 or 1. Folds is false, so the both-literal placement is not
  // checked for folding.
  RunCases({
      C{"ByteLess", EmitCompareByteLess, B, B, bytePairs, [b](uint32_t x, uint32_t y) { return b(x < y); }, 1, false},
      C{"ByteGreaterOrEqual", EmitCompareByteGreaterOrEqual, B, B, bytePairs, [b](uint32_t x, uint32_t y) { return b(x >= y); }, 1, false},
      C{"WordLessOrEqual", [] { EmitCompareWordLessOrEqual(); }, W, W, wordPairs, [b](uint32_t x, uint32_t y) { return b(x <= y); }, 1, false},
      C{"WordEqual", [] { EmitCompareWordEqual(); }, W, W, wordPairs, [b](uint32_t x, uint32_t y) { return b(x == y); }, 1, false},
      C{"IntegerLess", [] { EmitCompareIntegerLess(tyInteger, tyInteger); }, I, I, wordPairs,
        [b](uint32_t x, uint32_t y) { return b(S16(x) < S16(y)); }, 1, false},
      C{"IntegerGreater", [] { EmitCompareIntegerGreater(tyInteger, tyInteger); }, I, I, wordPairs,
        [b](uint32_t x, uint32_t y) { return b(S16(x) > S16(y)); }, 1, false},
      C{"LongintLess", [] { EmitCompareLongintLess(tyLongInt, tyLongInt); }, L, L, longPairs,
        [b](uint32_t x, uint32_t y) { return b(S(x) < S(y)); }, 1, false},
      C{"LongintNotEqual", [] { EmitCompareLongintNotEqual(); }, L, L, longPairs, [b](uint32_t x, uint32_t y) { return b(x != y); }, 1, false},
  });
}

TEST_F(OperatorsRun, AShortintMeetsWiderSignedOperandsWithItsSign) {
  // -1 as a SHORTINT on the stack is the byte $FF.
  using C = TOperatorCase;
  const TOperandClass B = OperandClass::Byte, I = OperandClass::Integer, L = OperandClass::Long;
  auto b = [](bool v) { return v ? 1u : 0u; };
  // For the stack placements, the byte $FF must be read as -1. With {$FF, 1}, -1 < 1 is true,
  // whereas a zero-extended 255 < 1 would be false.
  RunCases({
      C{"ShortintLessInteger", [] { EmitCompareIntegerLess(tyShortInt, tyInteger); }, B, I, {{0xFF, 1}, {0xFF, 0xFFFE}},
        [b](uint32_t x, uint32_t y) { return b(S8(x) < S16(y)); }, 1, false},
      C{"ShortintGreaterOrEqualLongint", [] { EmitCompareLongintGreaterOrEqual(tyShortInt, tyLongInt); }, B, L,
        {{0xFF, 0}, {0xFF, 0xFFFFFFFE}}, [b](uint32_t x, uint32_t y) { return b(S8(x) >= S(y)); }, 1, false},
      C{"ShortintEqualInteger", [] { EmitCompareWordEqual(tyShortInt, tyInteger); }, B, I, {{0xFF, 0xFFFF}, {0xFF, 0x00FF}},
        [b](uint32_t x, uint32_t y) { return b(S8(x) == S16(y)); }, 1, false},
      C{"IntegerEqualLongint", [] { EmitCompareLongintEqual(tyInteger, tyLongInt); }, I, L, {{0xFFFF, 0xFFFFFFFF}},
        [b](uint32_t x, uint32_t y) { return b(S16(x) == S(y)); }, 1, false},
  });
}

TEST_F(OperatorsRun, NegationOfEachClass) {
  // Negation has one operand: the right operand of each case is a literal that the case drops
  // unused, and the "left literal" placements hold the value as the parser enters it.
  using C = TOperatorCase;
  const TOperandClass B = OperandClass::Byte, I = OperandClass::Integer, L = OperandClass::Long;
  // Placements 2 and 3 always make the right operand a literal, so the lambda drops it and negates
  // the left one. Byte, SHORTINT and INTEGER operands must come out as INTEGER, and a LONGINT
  // stays LONGINT.
  auto negate = [](TTypeCode typ) {
    return [typ] {
      if (!IsLiteralOperand(1))
        return;
      DropOperands(1);
      TTypeCode t = typ;
      EmitNegate(t);
      EXPECT_EQ(t, typ == tyLongInt ? tyLongInt : tyInteger);
    };
  };
  // NegateByte is compared on two bytes: 0 - 200 gives $FF38. NegateShortint reads the stack byte
  // $FB as -5 and expects 5.
  RunCases({
      C{"NegateShortint", negate(tyShortInt), B, B, {{0xFFFFFFFB, 0}}, [](uint32_t a, uint32_t) { return uint32_t(-S8(a)); }, 2, false},
      C{"NegateByte", negate(tyByte), B, B, {{200, 0}}, [](uint32_t a, uint32_t) { return 0u - a; }, 2, false},
      C{"NegateInteger", negate(tyInteger), I, B, {{0x8001, 0}}, [](uint32_t a, uint32_t) { return 0u - a; }, 2, false},
      C{"NegateLongint", negate(tyLongInt), L, B, {{0x00FFFFFF, 0}}, [](uint32_t a, uint32_t) { return 0u - a; }, 4, false},
  }, /*rightLiteralOnly=*/true);
}
