// The runtime library's comparison and arithmetic routines run on the simulated ATmega328P: each
// case loads the operands into R19..R16 and R23..R20, calls the routine, and stores R19..R16 and
// SREG; the results are checked against the host's own arithmetic.
#include "runtime_harness.h"

#include "front/symbol_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each case gets an 8-byte slot from here: bytes 0-3 for the result, 4 for SREG, 5-6 for Y, and 7
// unused.
constexpr uint32_t ResultBase = 0x100;
// Z is bit 1 of the AVR status register.
constexpr uint8_t ZFlag = 0x02;

struct TOperands {
  uint32_t Left;
  uint32_t Right;
};

struct TRoutineCase {
  std::string Routine;
  std::vector<TOperands> Operands;
  // Gives the full host result. RunAndCheck masks it to Bytes before comparing.
  std::function<uint32_t(uint32_t, uint32_t)> Expected;
  int Bytes; // result width: 1, 2 or 4
  // When set, the stored SREG must have Z set exactly when the expected result is 0.
  bool Boolean = false;
  bool RightFirst = false; // the right operand goes to R19..R16 (the SINGLE comparisons)
};

// Eight hex digits behind '$', the assembler's hex literal form; for example, 0x100 gives
// $00000100.
std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "$%08X", value);
  return buffer;
}

// These reinterpret the low bits of a raw operand; for example, S16(0xFFFF) is -1 and U16(0xFFFF)
// is 65535.
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }
int16_t S16(uint32_t v) { return static_cast<int16_t>(v); }
uint16_t U16(uint32_t v) { return static_cast<uint16_t>(v); }
uint8_t U8(uint32_t v) { return static_cast<uint8_t>(v); }

// Runs every case of every routine in one program and checks each stored result.
void RunAndCheck(const std::vector<TRoutineCase>& routines) {
  std::vector<std::string> head;
  std::vector<std::string> body;
  uint32_t address = ResultBase;
  for (const TRoutineCase& r : routines) {
    const std::string externLine = "\tEXTERN\t" + r.Routine;
    // Each routine is declared EXTERN only once, because a routine such as __smult32 can appear in
    // several cases.
    if (std::find(head.begin(), head.end(), externLine) == head.end())
      head.push_back(externLine);
    for (const TOperands& o : r.Operands) {
      // With RightFirst, the operands are swapped so the right one reaches R19..R16.
      body.push_back("\t.LDLI\tWA," + Hex(r.RightFirst ? o.Right : o.Left));
      body.push_back("\t.LDLI\tWB," + Hex(r.RightFirst ? o.Left : o.Right));
      // Y is loaded with a known word before the call so the check can show whether the routine
      // preserved it.
      body.push_back("\tLDI\tR28,$5A");
      body.push_back("\tLDI\tR29,$A5");
      body.push_back("\t.CALL\t" + r.Routine);
      for (const std::string& line : StoreResultLines(address))
        body.push_back(line);
      body.push_back("\tSTS\t" + Hex(address + 5) + ",R28");
      body.push_back("\tSTS\t" + Hex(address + 6) + ",R29");
      address += 8;
    }
  }
  // Slots must stay below $08C0, which keeps the results clear of the stack that grows down from
  // $08FF.
  ASSERT_LT(address, 0x8C0u);
  const TRuntimeRun run = RunOnSimulator(head, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
  // A stack pointer back at the RAM end shows that every call returned with its pushes and pops
  // balanced.
  EXPECT_EQ(run.Avr->StackPointer(), 0x08FF);
  address = ResultBase;
  for (const TRoutineCase& r : routines) {
    for (const TOperands& o : r.Operands) {
      uint32_t got = 0;
      // Rebuilds the result from its highest byte down. For Bytes 2, this is Data(address+1) << 8
      // | Data(address).
      for (int i = r.Bytes - 1; i >= 0; --i)
        got = got << 8 | run.Avr->Data(address + static_cast<uint32_t>(i));
      uint32_t want = r.Expected(o.Left, o.Right);
      if (r.Bytes < 4)
        want &= (1u << (8 * r.Bytes)) - 1;
      const std::string what = r.Routine + "(" + Hex(o.Left) + ", " + Hex(o.Right) + ")";
      EXPECT_EQ(got, want) << what;
      if (r.Boolean) {
        EXPECT_EQ((run.Avr->Data(address + 4) & ZFlag) != 0, want == 0) << what << ": Z flag";
      }
      // R28 = $5A and R29 = $A5 were stored low byte first, so an unchanged Y reads back as
      // 0xA55A.
      EXPECT_EQ(run.Avr->DataWord(address + 5), 0xA55A) << what << ": Y changed";
      address += 8;
    }
  }
}

// Operand pairs around the boundaries of each width: equal, one apart, carries across bytes,
// and the signed extremes.
const std::vector<TOperands> BytePairs = {{0, 0}, {1, 2}, {2, 1}, {0x7F, 0x80}, {0x80, 0x7F}, {0xFF, 0xFF}, {0, 0xFF}, {0xFF, 0}};
// Word operand pairs: equal values, carries across the byte boundary, signed extremes, values one
// apart, and an operand with all bits set.
const std::vector<TOperands> WordPairs = {{0, 0},           {0x00FF, 0x0100}, {0x0100, 0x00FF}, {0x7FFF, 0x8000},
                                          {0x8000, 0x7FFF}, {0xFFFF, 0xFFFF}, {0xFFFF, 0},      {0x1234, 0x1235},
                                          {0xFFFE, 0xFFFF}, {0x0001, 0xFFFF}};
const std::vector<TOperands> LongPairs = {
    {0, 0},
    {0x00FFFFFF, 0x01000000},
    {0x01000000, 0x00FFFFFF},
    {0x7FFFFFFF, 0x80000000},
    {0x80000000, 0x7FFFFFFF},
    {0xFFFFFFFF, 0xFFFFFFFF},
    {0xFFFFFFFF, 0},
    {0x12345678, 0x12345679},
    {0xFFFF0000, 0x0000FFFF},
};

using TCompare = std::function<bool(int64_t, int64_t)>;

// Adds one case per comparison, named prefix plus suffix. value turns a raw operand into its host
// number as signed or unsigned. The expected result is 1 or 0 in one byte, with the Z flag
// checked. Without withEquality, only the four orderings are added.
void AddCompareFamily(std::vector<TRoutineCase>& out, const std::string& prefix, const std::vector<TOperands>& pairs,
                      std::function<int64_t(uint32_t)> value, bool withEquality) {
  struct TOp {
    const char* Suffix;
    TCompare Test;
  };
  static const TOp ops[] = {
      {"equ", [](int64_t a, int64_t b) { return a == b; }},        {"notequ", [](int64_t a, int64_t b) { return a != b; }},
      {"less", [](int64_t a, int64_t b) { return a < b; }},        {"lessorequ", [](int64_t a, int64_t b) { return a <= b; }},
      {"greater", [](int64_t a, int64_t b) { return a > b; }},     {"greaterorequ", [](int64_t a, int64_t b) { return a >= b; }},
  };
  for (const TOp& op : ops) {
    if (!withEquality && (std::string(op.Suffix) == "equ" || std::string(op.Suffix) == "notequ"))
      continue;
    // The comparison is copied into the lambda so each case keeps its own comparison.
    TCompare test = op.Test;
    out.push_back({prefix + op.Suffix, pairs,
                   [test, value](uint32_t a, uint32_t b) -> uint32_t { return test(value(a), value(b)) ? 1 : 0; }, 1,
                   true});
  }
}

// Converts a host float into the target's 32-bit real bits through the front end's
// SingleToTargetFloat.
int32_t TargetReal(float value) {
  int32_t bits = 0;
  SingleToTargetFloat(bits, value);
  return bits;
}

} // namespace

// The same word pair can differ by family. For {0x7FFF, 0x8000}, unsigned less gives 1, while
// signed __Iless compares 32767 with -32768 and gives 0.
TEST(RuntimeLibrary, ComparisonsGiveTheBooleanAndTheZeroFlagForEveryFamily) {
  std::vector<TRoutineCase> routines;
  AddCompareFamily(routines, "__b", BytePairs, [](uint32_t v) { return int64_t(U8(v)); }, true);
  AddCompareFamily(routines, "__", WordPairs, [](uint32_t v) { return int64_t(U16(v)); }, true);
  AddCompareFamily(routines, "__I", WordPairs, [](uint32_t v) { return int64_t(S16(v)); }, false);
  AddCompareFamily(routines, "__l", LongPairs, [](uint32_t v) { return int64_t(S(v)); }, true);
  RunAndCheck(routines);
}

TEST(RuntimeLibrary, SingleComparisonsOrderRealsAndTakeTheRightOperandFirst) {
  const float values[][2] = {{1.0f, 2.0f},   {2.0f, 1.0f},    {-1.0f, 1.0f},  {1.0f, -1.0f}, {-2.0f, -1.0f},
                             {-1.0f, -2.0f}, {0.0f, 0.0f},    {0.0f, 0.5f},   {-0.5f, 0.0f}, {3.25f, 3.25f},
                             {1e-10f, 1e10f}, {-1e10f, -1e-10f}};
  std::vector<TOperands> pairs;
  for (const auto& v : values)
    pairs.push_back({static_cast<uint32_t>(TargetReal(v[0])), static_cast<uint32_t>(TargetReal(v[1]))});
  // A negative zero meets zero as equal.
  pairs.push_back({0x80000000u, 0});
  // Decodes the target format: bit 31 is the sign, bits 30..24 are an exponent biased by 64, and
  // the low 24 bits are a fraction. For example, 0x41800000 has exponent 1 and fraction 0.5, so it
  // decodes to 1.0.
  auto real = [](uint32_t bits) -> double {
    if ((bits & 0x7FFFFFFF) == 0)
      return 0.0;
    const double mantissa = double(bits & 0xFFFFFF) / double(1 << 24);
    const int exponent = int(bits >> 24 & 0x7F) - 64;
    const double magnitude = mantissa * std::ldexp(1.0, exponent);
    return (bits & 0x80000000u) ? -magnitude : magnitude;
  };
  std::vector<TRoutineCase> routines;
  struct {
    const char* Name;
    std::function<bool(double, double)> Test;
  } ops[] = {{"__Singleless", [](double a, double b) { return a < b; }},
             {"__Singlelessorequ", [](double a, double b) { return a <= b; }},
             {"__Singlegreater", [](double a, double b) { return a > b; }},
             {"__Singlegreaterorequ", [](double a, double b) { return a >= b; }}};
  for (const auto& op : ops) {
    auto test = op.Test;
    // Each case is marked Boolean and RightFirst, so the right operand goes to WA.
    routines.push_back({op.Name, pairs, [test, real](uint32_t a, uint32_t b) -> uint32_t { return test(real(a), real(b)); },
                        1, true, true});
  }
  RunAndCheck(routines);
}

namespace {

// Truncating signed division as the routines define it, a zero divisor included: the unsigned
// quotient of the magnitudes is all ones, the remainder is the left operand.
uint32_t SignedDiv(int64_t a, int64_t b, int bits) {
  // Magnitudes are masked to the width, and the sign is applied after dividing. For -7 / 3 at 16
  // bits, 7 / 3 = 2 is negated to 0xFFFE. For 0xFED4 (-300) / 0, the quotient is the mask 0xFFFF,
  // and because the signs differ it is negated to 1.
  const uint64_t mask = (uint64_t(1) << bits) - 1;
  const uint64_t ua = uint64_t(a < 0 ? -a : a) & mask;
  const uint64_t ub = uint64_t(b < 0 ? -b : b) & mask;
  uint64_t q = ub == 0 ? mask : ua / ub;
  if ((a < 0) != (b < 0))
    q = (~q + 1) & mask;
  return static_cast<uint32_t>(q);
}

// The remainder takes the left operand's sign only; -7 mod 3 gives 1, negated to 0xFFFF. A zero
// divisor returns the left magnitude, so the signs restore the left operand itself.
uint32_t SignedMod(int64_t a, int64_t b, int bits) {
  const uint64_t mask = (uint64_t(1) << bits) - 1;
  const uint64_t ua = uint64_t(a < 0 ? -a : a) & mask;
  const uint64_t ub = uint64_t(b < 0 ? -b : b) & mask;
  uint64_t r = ub == 0 ? ua : ua % ub;
  if (a < 0)
    r = (~r + 1) & mask;
  return static_cast<uint32_t>(r);
}

uint32_t Rotl(uint32_t v, uint32_t n, int bits) {
  const uint64_t mask = (uint64_t(1) << bits) - 1;
  n %= static_cast<uint32_t>(bits);
  const uint64_t x = v & mask;
  // When n is 0, the right shift count becomes 0 rather than bits, and x | x leaves x. For
  // example, Rotl(0x81, 3, 8) is (0x408 | 0x04) & 0xFF = 0x0C.
  return static_cast<uint32_t>(((x << n) | (x >> ((bits - n) % bits))) & mask);
}

uint32_t Rotr(uint32_t v, uint32_t n, int bits) {
  // Rotating right by n is rotating left by bits - n % bits. A multiple of bits gives bits, which
  // Rotl reduces to 0.
  return Rotl(v, static_cast<uint32_t>(bits) - n % static_cast<uint32_t>(bits), bits);
}

// Byte pairs for division include zero divisors and operands with the top bit set.
const std::vector<TOperands> DivBytePairs = {{200, 7}, {255, 255}, {255, 0x81}, {0, 5}, {17, 0}, {254, 1}};
const std::vector<TOperands> DivWordPairs = {{1000, 7},       {0xFFFF, 0x8001}, {0xFFFF, 1}, {0x8000, 0xFFFF},
                                             {0xFFF9, 3},     {7, 0xFFFD},      {0xFFF9, 0xFFFD}, {1234, 0},
                                             {0xFED4, 0},     {0x7FFF, 0x00FF}};
const std::vector<TOperands> DivLongPairs = {{100000, 7},          {0xFFFFFFF9, 3},     {7, 0xFFFFFFFD},
                                             {0xFFFFFFF9, 0xFFFFFFFD}, {0x80000000, 0xFFFFFFFF}, {0x7FFFFFFF, 0x10000},
                                             {123456789, 0},       {0xFFFFFF85, 0},      {0x80000000, 2}};
// Counts run below, at and above the width, and include a large count such as 200. Shifts then
// clear to 0, while rotations use the count modulo the width.
const std::vector<TOperands> CountPairs8 = {{0x81, 0}, {0x81, 1}, {0x81, 3}, {0x81, 7}, {0x81, 8}, {0x81, 9}, {0xFF, 200}};
const std::vector<TOperands> CountPairs16 = {{0x8001, 0}, {0x8001, 1}, {0x80F1, 4},  {0x8001, 15},
                                             {0x8001, 16}, {0x8001, 17}, {0xFFFF, 250}};
const std::vector<TOperands> CountPairs32 = {{0x80000001, 0}, {0x80000001, 1}, {0x8000F001, 12}, {0x80000001, 31},
                                             {0x80000001, 32}, {0x80000001, 33}, {0x12345678, 255}};

} // namespace

// __NotInt and __NotLint are expected to negate in two's complement (0 - a). __NotSingle is
// expected to flip the sign bit of any value but zero, which stays 0.
TEST(RuntimeLibrary, AdditionSubtractionAndLogicOfLongs) {
  RunAndCheck({
      {"__Add32", LongPairs, [](uint32_t a, uint32_t b) { return a + b; }, 4},
      {"__sub32", LongPairs, [](uint32_t a, uint32_t b) { return a - b; }, 4},
      {"__and32", LongPairs, [](uint32_t a, uint32_t b) { return a & b; }, 4},
      {"__or32", LongPairs, [](uint32_t a, uint32_t b) { return a | b; }, 4},
      {"__xor32", LongPairs, [](uint32_t a, uint32_t b) { return a ^ b; }, 4},
      {"__NotInt", WordPairs, [](uint32_t a, uint32_t) { return 0u - a; }, 2},
      {"__NotLint", LongPairs, [](uint32_t a, uint32_t) { return 0u - a; }, 4},
      {"__NotSingle", {{0, 0}, {0x41800000, 0}, {0xC1800000, 0}}, [](uint32_t a, uint32_t) { return a == 0 ? 0 : a ^ 0x80000000u; }, 4},
  });
}

TEST(RuntimeLibrary, MultiplicationKeepsTheLowBitsOfTheProduct) {
  RunAndCheck({
      {"__Mult8", BytePairs, [](uint32_t a, uint32_t b) { return uint32_t(U8(a)) * U8(b); }, 2},
      {"__mult16", WordPairs, [](uint32_t a, uint32_t b) { return uint32_t(U16(a)) * U16(b); }, 2},
      {"__smult16", WordPairs, [](uint32_t a, uint32_t b) { return uint32_t(int32_t(S16(a)) * S16(b)); }, 2},
      {"__smult32", LongPairs, [](uint32_t a, uint32_t b) { return uint32_t(int64_t(S(a)) * S(b)); }, 4},
      {"__smult32", {{0xFFFFFFFD, 7}, {100000, 100000}, {0xFFFF, 0xFFFF}},
       [](uint32_t a, uint32_t b) { return uint32_t(int64_t(S(a)) * S(b)); }, 4},
  });
}

// An unsigned division by zero is expected to give all ones, and an unsigned remainder by zero
// gives the left operand. __mod32 is checked against the signed remainder.
TEST(RuntimeLibrary, DivisionTruncatesTowardZeroAndRemaindersFollowTheLeftSign) {
  RunAndCheck({
      {"__Div8", DivBytePairs, [](uint32_t a, uint32_t b) { return U8(b) ? U8(a) / U8(b) : 0xFFu; }, 1},
      {"__div16", DivWordPairs, [](uint32_t a, uint32_t b) { return U16(b) ? U16(a) / U16(b) : 0xFFFFu; }, 2},
      {"__mod16", DivWordPairs, [](uint32_t a, uint32_t b) { return U16(b) ? U16(a) % U16(b) : U16(a); }, 2},
      {"__sdiv16", DivWordPairs, [](uint32_t a, uint32_t b) { return SignedDiv(S16(a), S16(b), 16); }, 2},
      {"__smod16", DivWordPairs, [](uint32_t a, uint32_t b) { return SignedMod(S16(a), S16(b), 16); }, 2},
      {"__sdiv32", DivLongPairs, [](uint32_t a, uint32_t b) { return SignedDiv(S(a), S(b), 32); }, 4},
      {"__mod32", DivLongPairs, [](uint32_t a, uint32_t b) { return SignedMod(S(a), S(b), 32); }, 4},
  });
}

// The count is the right operand, whose low byte is R20. Shift results are masked to the width by
// RunAndCheck, so, for example, 0x81 << 1 becomes 0x02.
TEST(RuntimeLibrary, ShiftsAndRotationsByACountInR20) {
  RunAndCheck({
      {"__shl8", CountPairs8, [](uint32_t a, uint32_t n) { return n >= 8 ? 0u : a << n; }, 1},
      {"__shr8", CountPairs8, [](uint32_t a, uint32_t n) { return n >= 8 ? 0u : U8(a) >> n; }, 1},
      {"__rl8", CountPairs8, [](uint32_t a, uint32_t n) { return Rotl(a, n & 0xFF, 8); }, 1},
      {"__rr8", CountPairs8, [](uint32_t a, uint32_t n) { return Rotr(a, n & 0xFF, 8); }, 1},
      {"__shl16", CountPairs16, [](uint32_t a, uint32_t n) { return n >= 16 ? 0u : a << n; }, 2},
      {"__shr16", CountPairs16, [](uint32_t a, uint32_t n) { return n >= 16 ? 0u : U16(a) >> n; }, 2},
      {"__rl16", CountPairs16, [](uint32_t a, uint32_t n) { return Rotl(a, n & 0xFF, 16); }, 2},
      {"__rr16", CountPairs16, [](uint32_t a, uint32_t n) { return Rotr(a, n & 0xFF, 16); }, 2},
      {"__shl32", CountPairs32, [](uint32_t a, uint32_t n) { return n >= 32 ? 0u : a << n; }, 4},
      {"__shr32", CountPairs32, [](uint32_t a, uint32_t n) { return n >= 32 ? 0u : a >> n; }, 4},
      {"__rl32", CountPairs32, [](uint32_t a, uint32_t n) { return Rotl(a, n & 0xFF, 32); }, 4},
      {"__rr32", CountPairs32, [](uint32_t a, uint32_t n) { return Rotr(a, n & 0xFF, 32); }, 4},
  });
}

namespace {

// Decodes as the comparison test's real lambda does. It is used only to show the values in failure
// messages.
double TargetRealValue(uint32_t bits) {
  if ((bits & 0x7FFFFFFF) == 0)
    return 0.0;
  const double magnitude = double(bits & 0xFFFFFF) / double(1 << 24) * std::ldexp(1.0, int(bits >> 24 & 0x7F) - 64);
  return (bits & 0x80000000u) ? -magnitude : magnitude;
}

// The host's result in the target's format, with the routines' documented range: from 2^63 on
// (and for a division by zero, which Free Pascal and the host trap or make infinite) the
// largest magnitude, $7FFFFFFF with the result's sign; below 2^-65 zero.
uint32_t ExpectedTargetReal(float r) {
  // The negated test also catches NaN and infinity, since any comparison with NaN is false. The
  // sign then picks 0xFFFFFFFF or 0x7FFFFFFF.
  if (!(std::fabs(r) < 0x1p63f))
    return std::signbit(r) ? 0xFFFFFFFFu : 0x7FFFFFFFu;
  if (std::fabs(r) < 0x1p-65f)
    return 0;
  return static_cast<uint32_t>(TargetReal(r));
}

} // namespace

// The routines round as the host's IEEE single arithmetic does (to nearest, a tie to the even
// mantissa), so a product computed at run time has the bits the compiler's folding gives it.
// The pairs include ties and near ties of every operation: 1 + 2^-24 is a tie that stays 1,
// 1 - 2^-25 a tie that stays 1, 16777215 + 0.5 a tie that rounds up to 2^24; and results beyond
// the range: sums, products and quotients past 2^63, products below 2^-65, zero divisors.
TEST(RuntimeLibrary, SingleArithmeticRoundsAsHostSinglesDo) {
  // Some pairs fall outside the range. For example, 9e18 + 9e18 is about 1.8e19, past 2^63, and
  // 1e-18 * 1e-3 is below 2^-65.
  const float pairs[][2] = {{1.5f, 2.25f},        {3.0f, -1.0f},         {-2.5f, -0.125f},     {1000.0f, 0.001f},
                            {1.0f, -1.0f},        {0.0f, 7.0f},          {7.0f, 0.0f},         {1e10f, 1.0f},
                            {123.456f, 0.5f},     {-1e-5f, 3e-5f},       {0.75f, 0.75f},       {16777215.0f, 1.0f},
                            {1.1f, 3.3f},         {0.1f, 0.2f},          {1.0f, 3.0f},         {2.0f, 3.0f},
                            {10.0f, 3.0f},        {1.0f, 0x1p-24f},      {1.0f, 0x1.8p-24f},   {1.0f, -0x1p-25f},
                            {1.0f, -0x1.8p-25f},  {16777215.0f, 0.5f},   {1.0f, -1.0000001f},  {3.1415927f, -2.7182817f},
                            {0x1.fffffep0f, 0x1.fffffep0f},              {-7.25f, 0x1.000002p0f},
                            {-7.0f, 0.0f},        {0.0f, 0.0f},          {9e18f, 9e18f},       {-9e18f, 9e18f},
                            {1e18f, -1e2f},       {1e-18f, 1e-3f},       {0x1.fffffep62f, 0x1p-1f}};
  std::vector<TOperands> operands;
  for (const auto& p : pairs)
    operands.push_back({static_cast<uint32_t>(TargetReal(p[0])), static_cast<uint32_t>(TargetReal(p[1]))});
  struct TOp {
    const char* Name;
    std::function<float(float, float)> Host;
  } ops[] = {{"__AddSingle", [](float a, float b) { return a + b; }},
             {"__subSingle", [](float a, float b) { return a - b; }},
             {"__multSingle", [](float a, float b) { return a * b; }},
             {"__divSingle", [](float a, float b) { return b != 0 ? a / b : a == 0 ? 0.0f : std::copysign(INFINITY, a); }}};
  std::vector<std::string> head;
  std::vector<std::string> body;
  uint32_t address = ResultBase;
  for (const TOp& op : ops) {
    // Each operation name occurs once, so no duplicate check is needed here.
    head.push_back(std::string("\tEXTERN\t") + op.Name);
    for (const TOperands& o : operands) {
      body.push_back("\t.LDLI\tWA," + Hex(o.Left));
      body.push_back("\t.LDLI\tWB," + Hex(o.Right));
      body.push_back(std::string("\t.CALL\t") + op.Name);
      for (const std::string& line : StoreResultLines(address))
        body.push_back(line);
      // This test uses the same 8-byte slots as RunAndCheck, but it neither sets nor checks Y
      // here.
      address += 8;
    }
  }
  const TRuntimeRun run = RunOnSimulator(head, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished);
  address = ResultBase;
  for (const TOp& op : ops)
    for (size_t i = 0; i < operands.size(); ++i) {
      uint32_t got = 0;
      // Reads the four result bytes from the highest address down, the lowest byte being stored
      // first.
      for (int b = 3; b >= 0; --b)
        got = got << 8 | run.Avr->Data(address + static_cast<uint32_t>(b));
      const uint32_t want = ExpectedTargetReal(op.Host(pairs[i][0], pairs[i][1]));
      // Comparing hex strings shows the bits in a failure, and the decoded values are added for
      // reading.
      EXPECT_EQ(Hex(got), Hex(want)) << op.Name << "(" << pairs[i][0] << ", " << pairs[i][1] << ") = "
                                     << TargetRealValue(got) << ", not " << TargetRealValue(want);
      address += 8;
    }
}
