/*
 * Tests EvaluateExpression, which parses a text expression, writes an int32_t through its
 * reference argument and returns whether the text parsed, putting syntax error details in the
 * global LineText.AsmErrorText. Every test is table driven: each case sets the output value and
 * the error text to sentinels, calls once, then checks the value and whether the error text was
 * left alone or replaced. The cases cover operator precedence, dotted operators, the byte and word
 * field functions, number forms and blank handling. Arithmetic faults give zero with success,
 * syntax errors give zero, false and a detail, and the 99-token limit is probed from both sides.
 */
#include "base/expression_evaluator.h"
#include "base/line_text.h"
#include "platform/globals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Concatenates count copies of text, so a count of zero or less gives an empty string; used to
// build deep nestings such as 98 ".LO(" openings matched by 98 ")".
std::string Repeat(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i)
    result += text;
  return result;
}

// count ones joined by "+": 2 * count - 1 tokens.
std::string SumOfOnes(int count) {
  // Count 1 gives "1" and each later pass adds two tokens, so count 3 gives "1+1+1", which is 5
  // tokens.
  std::string result = "1";
  for (int i = 1; i < count; ++i)
    result += "+1";
  return result;
}

} // namespace

TEST(EvaluateExpression, ComputesValues) {
  struct Case {
    std::string text;
    int32_t expected;
  };
  // Expected values follow real arithmetic that is truncated only at the end: "7/2*2" is 3.5 * 2 =
  // 7 rather than 3 * 2 = 6. "2*3.MOD.4" is (2*3) mod 4 = 2, so MOD groups like "*". "1.SHL.4+1"
  // is 16 + 1 = 17, so SHL binds tighter than "+". "7.MOD.(0-3)" = 1 shows the sign follows the
  // left operand. "4294967301" is 2^32 + 5, whose low 32 bits give 5.
  const Case cases[] = {
      // precedence and left association
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"10-2-3", 5},
      {"2*3-4*5", -14},
      {"100/8/2", 6},
      {"2*3*4", 24},
      // division is real; only the final value is truncated toward zero
      {"7/2*2", 7},
      {"7/2", 3},
      {"-7/2", -3},
      {"1.5*2", 3},
      {"0.1*30", 3},
      // unary minus at the start and after "("
      {"-5", -5},
      {"3-(-2)", 5},
      {"(-2)*3", -6},
      {"-(2+3)", -5},
      // dotted operators
      {"2.SHL.3", 16},
      {"256.SHR.4", 16},
      {"7.MOD.3", 1},
      {"(7.MOD.3)+1", 2},
      {"1.SHL.4+1", 17},
      {"-7.MOD.3", -1},
      {"(0-7).MOD.3", -1},
      {"7.MOD.(0-3)", 1},
      {"12.AND.10", 8},
      {"12.OR.3", 15},
      {"12.XOR.10", 6},
      {"1+2.AND.3", 3},
      {"(0-1).AND.255", 255},
      {"2*3.MOD.4", 2},
      // shifts are logical on 64 bits, counts taken modulo 64
      {"(0-1).SHR.60", 15},
      {"1.SHL.64", 1},
      {"(1.SHL.63).SHR.63", 1},
      {"3.SHL.(0-1)", 0},
      // functions take unsigned fields of the 64-bit truncation
      {".HI(1234)", 4},
      {".LO(1234)", 210},
      {".LO(-1)", 255},
      {".W1(65536*3)", 3},
      {".B3(-1)", 255},
      {".B2(16777215)", 255},
      {".B2(65536*5+1)", 5},
      {".W0(-1)", 65535},
      {".W0(70000)", 4464},
      {".LO(.HI(65535))", 255},
      {".HI(1234)+.LO(1234)", 214},
      {".LO(2.7)", 2},
      // parentheses
      {"((1)+(2))", 3},
      {"((((7))))", 7},
      {"(((1+2)*3))", 9},
      // numbers: fraction, exponent, "0.", and the low 32 bits of big values
      {"4294967301", 5},
      {"2147483648", -2147483647 - 1},
      {"1E3", 1000},
      {"2.5E1", 25},
      {"0.", 0},
      {".5*4", 2},
      {"007", 7},
      {"5+0." + Repeat("0", 400) + "1", 5}, // too small for a real: zero
      // blanks are dropped and letters upper-cased
      {" .lo( 1234 ) ", 210},
      {"12 .and. 10", 8},
      {"1 0 + 2", 12},
  };
  for (const Case& c : cases) {
    // 12345 matches no expected value, so a call that fails to write value is caught. Success must
    // also leave the error text exactly as set.
    int32_t value = 12345;
    LineText.AsmErrorText = "untouched";
    EXPECT_TRUE(EvaluateExpression(value, c.text)) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
    EXPECT_EQ(LineText.AsmErrorText, "untouched") << c.text;
  }
}

// Division or MOD by zero, reals out of range, and values too large for the 64-bit step all return
// true with value 0, not a syntax error.
TEST(EvaluateExpression, ArithmeticFaultsGiveZeroWithoutError) {
  // The last case takes the most negative 64-bit value MOD -1, whose quotient does not fit in 64
  // bits.
  const char* const cases[] = {
      "5/0",
      "5.MOD.0",
      "0/0",
      "1+5/0*2",
      ".LO(1/0)",
      "1E400",                           // does not fit a real
      "1E300*1E300",                     // result does not fit a real
      "1E19.AND.1",                      // does not fit a 64-bit integer
      ".LO(1E19)",
      "1E19",                            // the final truncation overflows
      "(0-9223372036854775808).MOD.(0-1)",
  };
  for (const char* text : cases) {
    // 99 as the start value proves the 0 is written by the call, not left over.
    int32_t value = 99;
    LineText.AsmErrorText = "untouched";
    EXPECT_TRUE(EvaluateExpression(value, text)) << text;
    EXPECT_EQ(value, 0) << text;
    EXPECT_EQ(LineText.AsmErrorText, "untouched") << text;
  }
}

// A syntax error sets value to 0, returns false and writes "Error at " plus a detail. The detail
// is the parenthesis message, or the upper-cased text read up to the fault ("12x" gives "12X"), or
// for two operators in a row a two-character code. That code is the same for "1-+2" as for "1++2".
TEST(EvaluateExpression, SyntaxErrorsReportTheirDetail) {
  const std::string unbalanced = "Unbalanced number of open/closed paranthesis";
  struct Case {
    std::string text;
    std::string detail;
  };
  const Case cases[] = {
      {"(1+2", unbalanced},
      {"1+2)", unbalanced},
      {")1+2(", unbalanced},
      {"(1))+((2)", unbalanced},
      {".LO(1", unbalanced},
      {"1++2", "++"},
      {"1-+2", "++"},
      {"*5", "**"},
      {"2*/3", "//"},
      {"1.SHL..SHL.2", "\x02\x02"},
      {"1.AND..AND.2", "\x04\x04"},
      {"7.MOD..MOD.2", "\x07\x07"},
      {".XOR.1", "\x06\x06"},
      {"5*-3", "5*"},
      {"1+", "1+"},
      {".FOO(1)", "Wrong function name : "},
      {"(1)(2)", "Wrong function name : "},
      {"12X", "12X"},
      {"12x", "12X"},
      {"1\t+2", "1\t"},
      {"1E", "1E"},
      {"1.2.3", "1.2.3"},
      {"INF", "INF"},
      {"NAN", "NAN"},
      {"0X10", "0X10"},
      {"1,5", "1,5"},
      {"(-)", "0.-"},
      {"()", ""},
      {".LO()", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    int32_t value = 77;
    // The text is cleared first so the comparison sees only what the failing call wrote.
    LineText.AsmErrorText.clear();
    EXPECT_FALSE(EvaluateExpression(value, c.text)) << c.text;
    EXPECT_EQ(value, 0) << c.text;
    EXPECT_EQ(LineText.AsmErrorText, "Error at " + c.detail) << c.text;
  }
}

// Empty text is the one input whose result depends on value on entry: 0 gives false, nonzero gives
// true. Either way value ends as 0 and no error text is written.
TEST(EvaluateExpression, EmptyTextDependsOnTheValueOnEntry) {
  LineText.AsmErrorText = "untouched";
  int32_t value = 0;
  EXPECT_FALSE(EvaluateExpression(value, ""));
  EXPECT_EQ(value, 0);
  value = 42;
  EXPECT_TRUE(EvaluateExpression(value, ""));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(LineText.AsmErrorText, "untouched");
}

// SumOfOnes(50) is 99 tokens and passes, while SumOfOnes(51) is 101 and fails. A .LO( ) wrapper
// leaves room for 49 ones but not 50. 98 nested .LO pass and 99 fail; 300's low byte gives the 44.
// Plain parentheses, even 5000 deep, pass, yet 200 nested "(1+" fail.
TEST(EvaluateExpression, TokenListHoldsAtMost99Tokens) {
  const std::string tooLong = "Error at expression: more than 99 tokens";
  struct Case {
    std::string name;
    std::string text;
    bool ok;
    int32_t expected;
  };
  const Case cases[] = {
      {"99 tokens of sums", SumOfOnes(50), true, 50},
      {"101 tokens of sums", SumOfOnes(51), false, 0},
      {"98 tokens in a function", ".LO(" + SumOfOnes(49) + ")", true, 49},
      {"100 tokens in a function", ".LO(" + SumOfOnes(50) + ")", false, 0},
      {"98 nested functions", Repeat(".LO(", 98) + "300" + Repeat(")", 98), true, 44},
      {"99 nested functions", Repeat(".LO(", 99) + "300" + Repeat(")", 99), false, 0},
      {"98 functions each in parentheses", Repeat(".W0((", 98) + "7" + Repeat("))", 98), true, 7},
      {"deeply nested sums", Repeat("(1+", 200) + "1" + Repeat(")", 200), false, 0},
      {"thousands of functions", Repeat(".HI(", 5000) + "1" + Repeat(")", 5000), false, 0},
      {"thousands of parentheses", Repeat("(", 5000) + "6" + Repeat(")", 5000), true, 6},
  };
  for (const Case& c : cases) {
    // A start value of 1 differs from every failing case's 0, so the zero written on failure is
    // checked.
    int32_t value = 1;
    LineText.AsmErrorText.clear();
    EXPECT_EQ(EvaluateExpression(value, c.text), c.ok) << c.name;
    EXPECT_EQ(value, c.expected) << c.name;
    // Only failures check the message; a passing call leaves the cleared text as it was.
    if (!c.ok) {
      EXPECT_EQ(LineText.AsmErrorText, tooLong) << c.name;
    }
  }
}
