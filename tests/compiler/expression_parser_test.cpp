// The expression parser over source text: the result type of each expression, the operator
// routines its operands' types choose, literal folding through the parser, and the errors of
// operands and operators that do not go together.
#include "support/scanner_fixture.h"

#include "codegen/operand_stack.h"
#include "compiler/compile_entry.h"
#include "compiler/declarations.h"
#include "compiler/expression_parser.h"

#include <algorithm>
#include <cstring>

namespace {

// A fixture whose SetUp fills the compiler tables with standard types and with one or two
// variables of each type, so the expressions in the tests parse against known identifiers.
class ExpressionParserTest : public TScannerTest {
protected:
  void SetUp() override {
    TScannerTest::SetUp();
    Module = TModuleState{};
    Module.ProgramName = "T";
    Directives.RegTrack = false;
    EnterStandard("", ikVariable, tyNone, 0, 0);
    // The array table entry returned here gets CHAR elements over indexes 0 to 255; STR below
    // points its Ref at array entry 1.
    const int32_t stringType = EnterArray(tyInteger, 0, 255);
    CompilerTables.ArrayTable[static_cast<size_t>(stringType)].ElTyp = tyChar;
    const struct {
      const char* Name;
      TTypeCode Typ;
      uint16_t Size;
    } types[] = {{"BYTE", tyByte, 1},       {"SHORTINT", tyShortInt, 1}, {"WORD", tyWord, 2},
                 {"INTEGER", tyInteger, 2}, {"TRIPLET", tyTriplet, 3},   {"LONGINT", tyLongInt, 4},
                 {"REAL", tyReal, 4},       {"CHAR", tyChar, 1},         {"BOOLEAN", tyBoolean, 1}};
    // Each standard type is entered with its byte size; the typecast cases depend on these sizes,
    // for example BYTE(W) pairs size 1 with size 2 and is refused unless typecasts are loose.
    for (const auto& t : types)
      EnterStandard(t.Name, ikType, t.Typ, t.Size, 0);
    EnterStandard("TRUE", ikConstant, tyBoolean, 1, 0);
    EnterStandard("ABS", ikFunction, tyInteger, 0, 0);
    // Block 1's Last is set to the last identifier entered so far, which is after the standard
    // names. A new block then goes into display level 1, and the current level becomes 1, so the
    // declarations below land in that scope.
    CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(CompilerTables.LastIdentifier);
    SetDisplay(1, EnterBlock());
    CompilerTables.CurrentLevel = 1;
    const struct {
      const char* Name;
      TTypeCode Typ;
      uint16_t Size;
    } variables[] = {{"B", tyByte, 1},     {"B2", tyByte, 1},     {"S", tyShortInt, 1}, {"W", tyWord, 2},
                     {"I", tyInteger, 2},  {"I2", tyInteger, 2},  {"T3", tyTriplet, 3}, {"L", tyLongInt, 4},
                     {"R", tyReal, 4},     {"R2", tyReal, 4},     {"C", tyChar, 1},     {"C2", tyChar, 1},
                     {"F", tyBoolean, 1},  {"F2", tyBoolean, 1}};
    // Two variables of several types, such as B and B2, let a binary operator take two non-literal
    // operands of the same type, so the parser emits code instead of folding.
    for (const auto& v : variables)
      Variable(v.Name, v.Typ, v.Size);
    const uint16_t text = Variable("STR", tyArray, 11);
    // STR is an array variable whose element type is found through Ref, which is why "STR + C"
    // parses as a string join.
    CompilerTables.IdentifierTable[text].Ref = 1;
    const uint16_t pointer = Variable("PT", tyInteger, 2);
    // Marking PT as a pointer makes the bare name parse as WORD and "PT^" as the INTEGER it points
    // to.
    CompilerTables.IdentifierTable[pointer].IsPointer = true;
    // K holds 5, so "K + 1" folds to 6 in the literal test.
    Declare("K", ikConstant, tyByte, 5);
    const uint16_t name = Declare("NAME", ikConstant, tyStringConst, 0);
    (void)name;
    // The string pool is given a single entry, "abc".
    Declarations.StringPool = {"abc"};
    float half = 0.5f;
    int32_t halfBits = 0;
    // memcpy copies the host bits of 0.5f into an int32 without breaking aliasing rules; the
    // real-constant test expects the parser to convert these bits to the target format.
    std::memcpy(&halfBits, &half, sizeof halfBits);
    Declare("HALF", ikConstant, tyReal, halfBits);
    // PROC is a procedure, so it cannot stand as a factor and gives ExpectedVariableOrConstant.
    Declare("PROC", ikProcedure, tyNone, 0);
    Declare("G", ikFunction, tyWord, 0);
  }

  uint16_t Variable(const std::string& name, TTypeCode typ, uint16_t size) {
    const uint16_t index = Declare(name, ikVariable, typ, 0, size);
    // HoldsValue and level 1 match the block placed in display level 1 by SetUp; every variable in
    // the fixture goes through here.
    CompilerTables.IdentifierTable[index].HoldsValue = true;
    CompilerTables.IdentifierTable[index].Lev = 1;
    return index;
  }

  // A fresh reader over the text followed by ";", and the code generator and the factor state
  // emptied; the declarations stay.
  void Restart(const std::string& text) {
    ResetReaderForSource();
    ResetSourceReader();
    ResetSymbolReader();
    ResetCodeGen();
    ResetExpressionParser();
    // The appended ";" is the only symbol in the stop set that Parse passes, so the parse of the
    // expression ends there.
    Source({text + ";"});
  }

  // Parses the text (followed by ";") as one expression.
  TItem Parse(const std::string& text) {
    Restart(text);
    // The first symbol must be read before ParseExpression runs.
    GetSymbol();
    TItem x;
    ParseExpression(TSymbolSet{sySemicolon}, x);
    // If the parser stopped anywhere but the final ";", part of the text was left unparsed.
    EXPECT_EQ(Scanner.CurrentSymbol, sySemicolon) << text;
    return x;
  }

  // The extern list keeps the order in which routines were first referenced;
  // TheSignBelongsToTheFactor relies on that order.
  static std::vector<std::string> Externs() { return CodeGen.ExternList.Names(); }
  static bool Calls(const std::string& routine) {
    const auto& names = CodeGen.ExternList.Names();
    return std::find(names.begin(), names.end(), routine) != names.end();
  }
};

TEST_F(ExpressionParserTest, OperandTypesChooseTheResultTypeAndTheRoutine) {
  struct TCase {
    const char* Text;
    TTypeCode Typ;
    const char* Routine; // "" when the operator is written inline
  } cases[] = {
      {"B < B2", tyBoolean, "__bless"},
      {"C = 65", tyBoolean, "__bequ"},
      {"F <> F2", tyBoolean, "__bnotequ"},
      {"W >= 1000", tyBoolean, "__greaterorequ"},
      {"I < W", tyBoolean, "__Iless"},
      {"S > I", tyBoolean, "__Igreater"},
      {"I = W", tyBoolean, "__equ"},
      {"L <= S", tyBoolean, "__llessorequ"},
      {"T3 > B", tyBoolean, "__lgreater"},
      {"R < R2", tyBoolean, "__Singleless"},
      {"R = R2", tyBoolean, "__lequ"},
      {"STR = 'abc'", tyBoolean, "__sequ"},
      {"STR < STR", tyBoolean, "__sless"},
      {"B + B2", tyByte, ""},
      {"B - 1", tyByte, ""},
      {"B * B2", tyByte, "__Mult8"},
      {"B DIV B2", tyByte, "__Div8"},
      {"B MOD B2", tyByte, "__mod16"},
      {"B + I", tyInteger, ""},
      {"W + T3", tyTriplet, "__Add32"},
      {"I * W", tyInteger, "__smult16"},
      {"S * B", tyInteger, "__smult16"},
      {"W * W", tyWord, "__mult16"},
      {"W DIV B", tyWord, "__div16"},
      {"I DIV 3", tyInteger, "__sdiv16"},
      {"I MOD 3", tyInteger, "__smod16"},
      {"W MOD 3", tyWord, "__mod16"},
      {"L * I", tyLongInt, "__smult32"},
      {"L DIV 10", tyLongInt, "__sdiv32"},
      {"L MOD 10", tyLongInt, "__mod32"},
      {"L - B", tyLongInt, "__sub32"},
      {"R + R2", tyReal, "__AddSingle"},
      {"R * R2", tyReal, "__multSingle"},
      {"R / R2", tyReal, "__divSingle"},
      {"W SHL 3", tyWord, "__shl16"},
      {"B SHR B2", tyByte, "__shr8"},
      {"S RL 1", tyShortInt, "__rl8"},
      {"I RR 1", tyInteger, "__rr16"},
      {"L XOR L", tyLongInt, "__xor32"},
      {"F AND F2", tyBoolean, ""},
      {"F OR (B < 3)", tyBoolean, "__bless"},
      {"NOT F", tyBoolean, "__notBool"},
      {"NOT I", tyInteger, "__notInt"},
      {"NOT W", tyWord, "__notInt"},
      {"NOT L", tyLongInt, "__notLint"},
      {"NOT S", tyShortInt, ""},
      {"-I", tyInteger, "__NotInt"},
      {"-B", tyInteger, "__NotInt"},
      {"-L", tyLongInt, "__NotLint"},
      {"-R", tyReal, "__NotSingle"},
      {"C + C2", tyArray, "__TwoCharsToString"},
      {"STR + C", tyArray, "__AddCharToString"},
      {"STR + B", tyArray, "__AddCharToString"},
      {"C + STR", tyArray, "__AddStringToChar"},
      {"STR + 'xy'", tyArray, "__AddStrings"},
      {"B IN [1..5, 7]", tyBoolean, "__constset"},
      {"C IN ['a'..'z']", tyBoolean, "__constset"},
      {"PT", tyWord, ""},
      {"PT^", tyInteger, ""},
      {"WORD(I)", tyWord, ""},
      {"(B)", tyByte, ""},
      {"TRUE", tyBoolean, ""},
      {"NAME", tyStringConst, "__pushCString"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    ResetCodeGen();
    const TItem x = Parse(c.Text);
    EXPECT_EQ(x.Typ, c.Typ);
    // An empty Routine skips the check, so it does not assert that the extern list is empty.
    if (*c.Routine != 0) {
      EXPECT_TRUE(Calls(c.Routine)) << "externs: " << ::testing::PrintToString(Externs());
    }
    // Every operand and intermediate result must be reduced to one operand stack entry, whatever
    // the operator.
    EXPECT_EQ(OperandStack.Count, 1) << "one operand for the whole expression";
  }
}

TEST_F(ExpressionParserTest, AByteProductIsAWordWithTheHardwareMultiplier) {
  // With a hardware multiplier, B * B2 widens to WORD and needs no routine, unlike __Mult8 in the
  // table.
  Globals.Options.HasMult = true;
  EXPECT_EQ(Parse("B * B2").Typ, tyWord);
  EXPECT_TRUE(Externs().empty());
}

TEST_F(ExpressionParserTest, TheSignBelongsToTheFactor) {
  // -I * I2 negates I alone: the negation's call comes before the product's.
  Parse("-I * I2");
  // Exactly two routines appear, and the negation comes first: __NotInt is referenced before
  // __smult16 is.
  const auto names = Externs();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "__NotInt");
  EXPECT_EQ(names[1], "__smult16");
  ResetCodeGen();
  // A sign may also open the right-hand factor after an operator.
  EXPECT_EQ(Parse("I * -I2").Typ, tyInteger);
}

TEST_F(ExpressionParserTest, LiteralsFoldIntoOneOperand) {
  struct TCase {
    const char* Text;
    int32_t Value;
    TTypeCode Typ;
  } cases[] = {
      {"7 - 5", 2, tyByte},    {"-5", -5, tyInteger},        {"2 * (3 + 4)", 14, tyByte},
      {"-7 DIV 2", -3, tyInteger}, {"K + 1", 6, tyByte},
      {"$F0 AND $3C", 0x30, tyByte}, {"1 SHL 4", 16, tyByte},
      // The result takes a type that holds it, never narrower than the operator's own.
      {"100 * 3", 300, tyWord}, {"1 SHL 8", 256, tyWord}, {"1000 * 1000", 1000000, tyLongInt},
      {"3 - 5", -2, tyInteger}, {"1000 - 2000", -1000, tyInteger}, {"-1 + 40001", 40000, tyWord},
      {"300 - 299", 1, tyWord}, {"-(40000)", -40000, tyLongInt}, {"70000 - 69999", 1, tyLongInt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    ResetCodeGen();
    const TItem x = Parse(c.Text);
    EXPECT_EQ(x.Typ, c.Typ);
    ASSERT_EQ(OperandStack.Count, 1);
    EXPECT_TRUE(IsLiteralOperand(1));
    EXPECT_EQ(OperandAt(1).Value, c.Value);
    // A fully folded expression emits no assembly lines.
    EXPECT_TRUE(AsmLines().empty());
  }
}

TEST_F(ExpressionParserTest, ARealConstantEntersItsValueInTheTargetFormat) {
  Parse("HALF");
  int32_t want = 0;
  // The expected value is built with the same conversion the parser is expected to apply to HALF's
  // host bits.
  SingleToTargetFloat(want, 0.5f);
  EXPECT_EQ(OperandAt(1).Value, want);
}

TEST_F(ExpressionParserTest, ASetBecomesATableOfRangesInTheConstSection) {
  Parse("B IN [1..5, 7, 10..12]");
  const auto lines = AsmLines();
  // The table is a count followed by one DB pair per range. For [1..5, 7, 10..12] that gives 3
  // ranges, and the single element 7 becomes the range 7,7.
  const std::vector<std::string> table = {"\tCONST", "@@1:", "\tDB 3", "\tDB 1,5", "\tDB 7,7", "\tDB 10,12", "\tCODE"};
  ASSERT_GE(lines.size(), table.size());
  // The table comes last in the listing, between CONST and a return to CODE.
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(table.size()), lines.end()), table);
  // The emitted code loads the table's label into Z.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\t.ldwi Z,@@1"), lines.end());
}

TEST_F(ExpressionParserTest, ErrorsOfOperandsAndOperators) {
  struct TCase {
    const char* Text;
    Err Error;
  } cases[] = {
      {"STR = 'a'", Err::UnsupportedComparison},
      {"I < R", Err::UnsupportedComparison},
      {"F < B", Err::UnsupportedComparison},
      {"NAME = NAME", Err::UnsupportedComparison},
      {"R + I", Err::FloatTypeMismatch},
      {"R DIV R2", Err::UnsupportedOperation},
      {"R OR R2", Err::UnsupportedOperation},
      {"R MOD R2", Err::UnsupportedOperation},
      {"C + B", Err::IllegalArithmeticType},
      {"F + C", Err::IllegalArithmeticType},
      {"NOT B", Err::IllegalArithmeticType},
      {"NOT C", Err::IllegalArithmeticType},
      {"NOT R", Err::IllegalArithmeticType},
      {"--5", Err::SyntaxError},
      {"- * 2", Err::SyntaxError},
      {"B + ;", Err::ExpectedFactor},
      {"(B", Err::ExpectedClosingParenthesis},
      {"PROC", Err::ExpectedVariableOrConstant},
      {"UNKNOWN", Err::UndefinedIdentifier},
      {"BYTE(W)", Err::TypecastSizeMismatch},
      {"BYTE(5)", Err::ExpectedOpeningParenthesis},
      {"BYTE(NAME)", Err::TypecastNotCastable},
      {"BYTE", Err::ExpectedOpeningParenthesis},
      {"WORD(I", Err::ExpectedClosingParenthesis},
      {"PT.X", Err::ExpectedCaretOnRight},
      {"B IN 1", Err::ExpectedOpeningBracket},
      {"B IN [1 : 5]", Err::ExpectedClosingBracket},
      {"B IN [300]", Err::InvalidCaseLabelType},
      {"B IN [1..'z']", Err::SubrangeTypesDiffer},
      {"B < B2 < 3", Err::IncorrectlyUsedSymbol},
      {"B )", Err::IncorrectlyUsedSymbol},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Restart(c.Text);
    // ErrorShown runs the parse and returns the message it reports, which is compared with the
    // message of the expected Err.
    const std::string shown = ErrorShown([] {
      GetSymbol();
      TItem x;
      ParseExpression(TSymbolSet{sySemicolon}, x);
    });
    EXPECT_EQ(shown, Msg(c.Error));
  }
}

TEST_F(ExpressionParserTest, LooseTypecastsMayChangeTheSize) {
  Directives.LooseTypecasts = true;
  EXPECT_EQ(Parse("BYTE(W)").Typ, tyByte);
}

TEST_F(ExpressionParserTest, OneHundredSetElementsFitAndTheNextIsATableOverflow) {
  std::string set = "B IN [0";
  for (int i = 1; i < 100; ++i)
    set += "," + std::to_string(i % 200);
  ResetCodeGen();
  EXPECT_EQ(Parse(set + "]").Typ, tyBoolean);
  // The 101st element, a repeated 1, is still counted, so duplicates are not merged before the
  // table limit is reached.
  Restart(set + ",1]");
  const std::string shown = ErrorShown([] {
    GetSymbol();
    TItem x;
    ParseExpression(TSymbolSet{sySemicolon}, x);
  });
  // Only the word "Fatal" is checked, not the full text of the message.
  EXPECT_NE(shown.find("Fatal"), std::string::npos) << shown;
}

} // namespace
