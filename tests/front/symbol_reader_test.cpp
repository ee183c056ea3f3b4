/*
 * Tests how the scanner splits source text into symbols, using the TScannerTest fixture. Each case
 * declares a few level-one names, feeds the source lines and compares the described symbols with
 * the expected strings. Check runs table cases with constant-expression mode off or on and
 * requires that no error is shown. The other tests check the message for each kind of bad input,
 * cancelling, identifier length, turning constant expansion off, and the bit layout the target
 * format gives real constants.
 */
#include "support/scanner_fixture.h"

#include <cmath>

namespace {

// One table case: name labels failures, source holds the lines, and the size of symbols sets how
// many symbols Check reads before comparing.
struct TSymbolCase {
  const char* name;
  std::vector<std::string> source;
  std::vector<std::string> symbols;
};

class TSymbolReaderTest : public TScannerTest {
protected:
  // SetUp runs again before each case, ahead of the declarations, so each case starts from the
  // fixture's set-up state rather than from where the last case stopped reading.
  void Check(const std::vector<TSymbolCase>& cases, bool constExprMode) {
    for (const TSymbolCase& c : cases) {
      SetUp();
      OpenLevelOne();
      // The expected symbols are built from these values: N+1 folds to byte:11, SIZEOF(V) to
      // byte:6, and 1E2 reads as 1 followed by the constant E2, giving byte:5.
      Declare("N", ikConstant, tyByte, 10);
      Declare("M", ikConstant, tyInteger, -5);
      Declare("FLAG", ikConstant, tyBoolean, 1);
      Declare("V", ikVariable, tyArray, 0, 6);
      Declare("E2", ikConstant, tyByte, 5);
      // Set after SetUp and the declarations, for every case, so the mode is the one the caller
      // passed.
      Scanner.ConstExprMode = constExprMode;
      Source(c.source);
      // ErrorShown returns the error text shown while the lambda runs, and "(no error)" when there
      // is none; reading exactly as many symbols as expected makes a wrong split show up in the
      // comparison.
      const std::string error = ErrorShown([&] {
        EXPECT_EQ(Symbols(c.symbols.size()), c.symbols) << c.name;
      });
      EXPECT_EQ(error, "(no error)") << c.name;
    }
  }
};

// After a number, a range gives the number a " dd" mark and the dots come back as ":", while after
// a name they stay "..". Numbers take the smallest fitting kind: $ffff0000 as a signed 32-bit
// value is long:-65536. Reals give target bits: 1.5 = 0.75*2^1, so the exponent is 64+1 = $41 and
// the mantissa 0.75*2^24 = $C00000, which makes 41C00000.
TEST_F(TSymbolReaderTest, SymbolSequences) {
  Check({
      {"becomes and colon", {"x:=y a: b"}, {"ident:X", ":=", "ident:Y", "ident:A", ":", "ident:B"}},
      {"range of numbers", {"1..5"}, {"byte:1 dd", ":", "byte:5"}},
      {"range of names", {"A..B"}, {"ident:A", "..", "ident:B"}},
      {"operators",
       {"<> <= < >= > = ^ [ ] ( ) , ; . * / + -"},
       {"<>", "<=", "<", ">=", ">", "=", "^", "[", "]", "(", ")", ",", ";", ".", "*", "/", "+", "-"}},
      {"number ranges",
       {"$FF $100 %101 70000 65535 0 $ffff0000"},
       {"byte:255", "word:256", "byte:5", "long:70000", "word:65535", "byte:0", "long:-65536"}},
      {"reserved words any case",
       {"begin End aT xor Shr implementation"},
       {"47:BEGIN", "48:END", "68:AT", "69:XOR", "19:SHR", "81:IMPLEMENTATION"}},
      {"identifier characters", {"@X A@B _a1 x2y"}, {"ident:@", "ident:X", "ident:A@B", "ident:_A1", "ident:X2Y"}},
      {"strings",
       {"'It''s' 'A' #65 #$41 '' 'AB'+#13+#10;"},
       {"string:It's", "char:65", "char:65", "char:65", "string:", "string:AB\r\n"}},
      {"parts join only with a plus", {"'AB'#13 'C' + x"}, {"string:AB", "char:13", "char:67", "+", "ident:X"}},
      {"string ends at the start of the next line", {"'ab", "' x"}, {"string:ab ", "ident:X"}},
      {"reals",
       {"1.5 1.5E3 2.0 0.5 1.5e-1 100.0"},
       {"real:41C00000", "real:4BBB8000", "real:42800000", "real:40800000", "real:3E99999A",
        "real:47C80000"}},
      {"1E3 is a number and a name", {"1E3 X"}, {"byte:1", "ident:E3", "ident:X"}},
      {"literals of up to 32 bits, all set standing for -1",
       {"4294967295 $FFFFFFFF $0000000FF %11111111111111111111111111111111 2147483648"},
       {"int:-1", "int:-1", "byte:255", "int:-1", "long:-2147483648"}},
      {"the whole part of a real may go beyond 32 bits", {"4294967296.0 99999999999.5E-11"},
       {"real:61800000", "real:41800000"}},
      {"1E2 with E2 a constant", {"1E2"}, {"byte:1", "byte:5"}},
      {"comments",
       {"(* } *) a { comment } b // rest x", "c (**) d"},
       {"ident:A", "ident:B", "ident:C", "ident:D"}},
      {"skipped region", {"{*} a } b {*} c"}, {"ident:C"}},
      {"compiler-only region", {"{*! a !*} b"}, {"ident:A", "ident:B"}},
      {"other star marker", {"{*xA"}, {"ident:A"}},
      {"stray braces", {"a }b }}c } d"},
       {"ident:A", "ident:B", "ident:B", "ident:C", "ident:C", "ident:D"}},
      {"folded constants", {"N+1 N + 1 M M+1 N..5"},
       {"byte:11", "byte:10", "+", "byte:1", "int:-5", "int:-4", "byte:10 dd", ":", "byte:5"}},
      {"a sign inside a product", {"X := N*-3;"}, {"ident:X", ":=", "int:-30", ";"}},
      {"folding stops at brackets and comments", {"A[N] F(N) N//c", "X"},
       {"ident:A", "[", "byte:10", "]", "ident:F", "(", "byte:10", ")", "byte:10", "ident:X"}},
      {"sizeof", {"SIZEOF(V) SIZEOF(V)+1;"}, {"byte:6", "byte:7"}},
      {"boolean constant stays a name", {"FLAG"}, {"ident:FLAG"}},
  }, false);
}

// With the mode on, blanks and word operators fold as well: N*2+1 = 21, $F0 AND $3C = 48, 1 SHL 4
// = 16 and 5 OR 2 = 7. A variable ends the fold, and FLAG counts as 1 inside an expression, while
// outside this mode it stays a name.
TEST_F(TSymbolReaderTest, ConstantExpressionMode) {
  Check({
      {"blanks and word operators", {"N * 2 + 1;"}, {"byte:21", ";"}},
      {"div", {"7 DIV 2;"}, {"byte:3", ";"}},
      {"mod and logic", {"7 MOD 4 + 1, $F0 AND $3C, 1 SHL 4, 5 or 2;"},
       {"byte:4", ",", "byte:48", ",", "byte:16", ",", "byte:7", ";"}},
      {"a variable ends the folded part", {"2*V;"}, {"byte:2", "*", "ident:V", ";"}},
      {"boolean constant inside an expression", {"1+FLAG;"}, {"byte:2", ";"}},
      {"chr and ord", {"CHR(65); ORD('A'); ORD(7);"},
       {"char:65", ";", "byte:65", ";", "byte:7", ";"}},
      {"case label range", {"1..N:"}, {"byte:1 dd", ":", "byte:10", ":"}},
  }, true);
}

// Only N, M and V are declared here, so any other name is undefined. Each case sets its own mode.
// Division by zero comes from M DIV (N-10), which is -5 DIV 0.
TEST_F(TSymbolReaderTest, ErrorsByNumber) {
  struct TCase {
    const char* name;
    std::vector<std::string> source;
    bool constExprMode;
    Err error;
  } cases[] = {
      {"double quote", {"a \"b"}, false, Err::IllegalCharacter},
      {"question mark", {"?"}, false, Err::IllegalCharacter},
      {"high character", {"\xE9"}, false, Err::IllegalCharacter},
      {"bang outside a region", {"a ! b"}, false, Err::IllegalCharacter},
      {"point without digit", {"1. "}, false, Err::IllegalReadParameters},
      {"exponent without digit", {"1.5E+"}, false, Err::IllegalReadParameters},
      {"real too large", {"1.0E64"}, false, Err::NumberTooLarge},
      {"real beyond the target format", {"9.3E18"}, false, Err::NumberTooLarge},
      {"real beyond a single", {"1.0E39"}, false, Err::NumberTooLarge},
      {"whole number beyond the target format", {"12345678901234567890.0"}, false, Err::NumberTooLarge},
      {"code above 255", {"#300"}, false, Err::NumberTooLarge},
      {"long code", {"#65601"}, false, Err::NumberTooLarge},
      {"code without digits", {"# "}, false, Err::IncorrectlyUsedSymbol},
      {"code with a letter", {"#1A"}, false, Err::IncorrectlyUsedSymbol},
      {"unknown directive", {"{#Z}"}, false, Err::InvalidDirective},
      {"directive without letter", {"{# }"}, false, Err::InvalidDirective},
      {"string into the next line", {"'abc", "d'"}, false, Err::StringExceedsLine},
      {"doubled quote on the next line", {"'abc", "''x'"}, false, Err::StringExceedsLine},
      {"chr without parenthesis", {"CHR 65;"}, true, Err::ExpectedOpeningParenthesis},
      {"chr of a name", {"CHR(X)"}, true, Err::IllegalConstantOrIdentifier},
      {"chr unclosed", {"CHR(65;"}, true, Err::ExpectedClosingParenthesis},
      {"ord unclosed", {"ORD(1;"}, true, Err::ExpectedClosingParenthesis},
      {"sizeof without argument", {"SIZEOF()"}, false, Err::ExpectedIdentifier},
      {"sizeof without parenthesis", {"SIZEOF V"}, false, Err::ExpectedOpeningParenthesis},
      {"sizeof of a constant", {"SIZEOF(N)"}, false, Err::CannotEvaluateDirective},
      {"sizeof of an unknown name", {"SIZEOF(Q)"}, false, Err::UndefinedIdentifier},
      {"division by zero", {"M DIV (N-10);"}, true, Err::CannotEvaluateDirective},
      {"decimal literal beyond 32 bits", {"4294967296;"}, false, Err::ConstantOutOfRange},
      {"eleven digits at the end of the line", {"99999999999"}, false, Err::ConstantOutOfRange},
      {"beyond 64 bits", {"18446744073709551617;"}, false, Err::ConstantOutOfRange},
      {"nine hexadecimal digits", {"$100000000;"}, false, Err::ConstantOutOfRange},
      {"33 binary digits", {"%100000000000000000000000000000000;"}, false, Err::ConstantOutOfRange},
      {"inside a folded expression", {"N*99999999999;"}, false, Err::ConstantOutOfRange},
      {"first of a folded expression", {"99999999999*N;"}, false, Err::ConstantOutOfRange},
      {"in a constant expression", {"N + 4294967296 - 1;"}, true, Err::ConstantOutOfRange},
      {"before a range", {"1..99999999999:"}, true, Err::ConstantOutOfRange},
      {"before a name", {"99999999999E3"}, false, Err::ConstantOutOfRange},
      {"remainder by zero", {"N MOD 0;"}, true, Err::CannotEvaluateDirective},
      {"end of source", {"a"}, false, Err::UnexpectedEndOfSource},
  };
  // SetUp runs per case, as in Check, so no error or symbol state carries into the next case.
  for (const TCase& c : cases) {
    SetUp();
    OpenLevelOne();
    Declare("N", ikConstant, tyByte, 10);
    Declare("M", ikConstant, tyInteger, -5);
    Declare("V", ikVariable, tyArray, 0, 6);
    Scanner.ConstExprMode = c.constExprMode;
    Source(c.source);
    // The text from ErrorReading is compared with the catalogue message for the expected error.
    EXPECT_EQ(ErrorReading(), Msg(c.error)) << c.name;
  }
}

// The request is set before any symbol is read, and reading then stops with the cancel message
// instead of giving "a".
TEST_F(TSymbolReaderTest, CancelStopsTheCompile) {
  Source({"a b"});
  Reader.CancelRequested = true;
  EXPECT_EQ(ErrorReading(), Msg(Err::CompileCanceled));
}

// The identifier is upper-cased and cut to 255 characters, and the other 45 are skipped without
// error, so the next symbol is B.
TEST_F(TSymbolReaderTest, IdentifiersKeepTheir255FirstCharacters) {
  Source({std::string(300, 'a') + " b"});
  EXPECT_EQ(Symbols(2), (std::vector<std::string>{"ident:" + std::string(255, 'A'), "ident:B"}));
}

// The flag is checked at each GetSymbol call: the same name N is left as an identifier while it is
// off and becomes byte:10 once it is on again.
TEST_F(TSymbolReaderTest, RoutineNamesAreNotExpanded) {
  OpenLevelOne();
  Declare("N", ikConstant, tyByte, 10);
  Source({"N N"});
  Scanner.ExpandConstants = false;
  GetSymbol();
  EXPECT_EQ(Describe(), "ident:N");
  Scanner.ExpandConstants = true;
  GetSymbol();
  EXPECT_EQ(Describe(), "byte:10");
}

// Alongside the target bits, the scanner keeps the value as a double and as a host single.
TEST_F(TSymbolReaderTest, RealValueIsKeptBesideItsTargetBits) {
  Source({"2.5E-3"});
  GetSymbol();
  EXPECT_DOUBLE_EQ(Scanner.CurrentReal, 0.0025);
  EXPECT_FLOAT_EQ(Scanner.CurrentSingle, 0.0025f);
}

// The target bits of a real constant, read back through the target format itself (sign, 7-bit
// exponent biased by 64 for a mantissa below 1, 24-bit mantissa with its leading 1), must give
// exactly the single that the host compiler makes of the same text.
TEST_F(TSymbolReaderTest, RealsReadBackAsTheHostSingleOfTheirText) {
  // value is the host compiler's float of the same literal as text.
  struct TCase {
    const char* text;
    float value;
  } cases[] = {
      {"1.0", 1.0f},         {"0.1", 0.1f},           {"3.14159", 3.14159f},
      {"2.5E-3", 2.5E-3f},   {"123456.789", 123456.789f}, {"6.02E17", 6.02E17f},
      {"1.0E-18", 1.0E-18f}, {"9.0E18", 9.0E18f},     {"16777217.0", 16777217.0f},
      {"0.333333333333", 0.333333333333f}, {"65535.5", 65535.5f}, {"7.0E-10", 7.0E-10f},
      {"4294.967295", 4294.967295f}, {"0.000030517578125", 0.000030517578125f},
      {"5.42101086E-20", 5.42101086E-20f}, {"8.5E+2", 8.5E+2f}, {"1000000.0", 1000000.0f},
      // Whole-number parts beyond 32 bits, and the edges of the target's exponent range.
      {"5000000000.5", 5000000000.5f}, {"4294967296.0", 4294967296.0f},
      {"123456789012345678.0", 123456789012345678.0f},
      {"9.2E18", 9.2E18f}, {"4.0E-20", 0x1p-64f},
  };
  for (const TCase& c : cases) {
    SetUp();
    // The ";" gives the literal a following symbol inside the source.
    Source({std::string(c.text) + ";"});
    GetSymbol();
    ASSERT_EQ(Scanner.CurrentSymbol, syRealConst) << c.text;
    // CurrentNumber carries the bits: sign in bit 31, exponent in bits 24 to 30, mantissa in the
    // low 24 bits.
    const uint32_t bits = static_cast<uint32_t>(Scanner.CurrentNumber);
    const uint32_t mantissa = bits & 0xFFFFFF;
    const int exponent = static_cast<int>((bits >> 24) & 0x7F);
    // The leading mantissa bit must be set: every non-zero value is stored normalized.
    EXPECT_NE(mantissa & 0x800000, 0u) << c.text;
    // Value = mantissa * 2^(exponent-64-24); for 1.0 the bits are 41800000, so 2^23 * 2^(65-88) =
    // 1. The last case expects 2^-64 rather than the host single of 4.0E-20.
    const double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - 64 - 24);
    EXPECT_EQ((bits >> 31) != 0 ? -magnitude : magnitude, static_cast<double>(c.value)) << c.text;
  }
}

// Below the smallest magnitude of the target format only zero is nearer than 2^-64.
TEST_F(TSymbolReaderTest, RealsBelowTheTargetRangeBecomeZero) {
  // These literals must give zero both in the target bits and in the host single.
  for (const char* text : {"1.0E-20", "2.0E-25", "1.0E-60"}) {
    SetUp();
    Source({std::string(text) + ";"});
    GetSymbol();
    EXPECT_EQ(Scanner.CurrentNumber, 0) << text;
    EXPECT_EQ(Scanner.CurrentSingle, 0.0f) << text;
  }
}

// 5000 unclosed ORD( in constant-expression mode must end in CannotEvaluateDirective, not in some
// other error.
TEST_F(TSymbolReaderTest, DeeplyNestedOrdIsRefused) {
  Scanner.ConstExprMode = true;
  OpenLevelOne();
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "ORD(";
  Source({text});
  EXPECT_EQ(ErrorReading(), Msg(Err::CannotEvaluateDirective));
}

} // namespace
