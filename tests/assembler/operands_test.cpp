/*
 * Tests how the assembler reads operands: number notations, sorting an operand into register,
 * value or Y/Z displacement, evaluating expressions over labels and the location counter,
 * splitting operand fields into tokens, and the comma rules of the operand readers. Most cases run
 * on TAssemblerPassFixture. Each sets labels and the pass, feeds the operands with SourceOperands
 * or RecordOperands, and then calls the reader under test. The pass number decides the outcome: in
 * pass 1 undefined names and rejected texts are accepted, while from pass 2 on they are refused or
 * reported.
 */
#include "assembler/asm_errors.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler_pass_fixture.h"
#include "base/expression_evaluator.h"
#include "base/line_text.h"

namespace {

// Adds nothing to the fixture; it only gives the TEST_F cases a name.
class OperandsTest : public TAssemblerPassFixture {};

// ReadAsmNumber returns false for text that is no number, and the caller then reads it as a name.
// Values wrap at 32 bits: "2147483648" reads as INT32_MIN and "4294967295" as -1, while
// "4294967296" does not fit and is a name. "B" and "H" alone read as 0, but "D" and "X" alone are
// names.
TEST(AsmNumberNotation, EveryNotationReadsOrFallsBackToAName) {
  struct TCase {
    const char* Text;
    bool IsNumber;
    int32_t Value;
  };
  const TCase cases[] = {
      {"$FF", true, 255},        {"0FFH", true, 255},      {"FFH", true, 255},
      {"BEH", true, 190},        {"11111111B", true, 255}, {"255D", true, 255},
      {"255", true, 255},        {"0XFF", true, 255},      {"X10", true, 16},
      {"'A'", true, 65},         {"','", true, 44},        {"'a'", true, 97},
      {"B", true, 0},            {"H", true, 0},           {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647}, {"2147483648", true, INT32_MIN},
      {"4294967295", true, -1},  {"4294967295D", true, -1},
      {"0BH", true, 11},         {"12D", true, 12},        {"10B", true, 2},
      // No number: these are names.
      {"4294967296", false, 0},  {"4294967296D", false, 0},
      {"$", false, 0},           {"$1FFFFFFFF", false, 0},
      {"'AB'", false, 0},        {"FB", false, 0},         {"D", false, 0},
      {"X", false, 0},           {"0X", false, 0},         {"LOOP", false, 0},
      {"12A", false, 0},         {"$FG", false, 0},        {"2B", false, 0},
  };
  for (const auto& c : cases) {
    // Preset to a value no case expects, so a reader that reports a number without writing one
    // fails the check instead of matching by chance.
    int32_t value = 12345;
    EXPECT_EQ(ReadAsmNumber(c.Text, value), c.IsNumber) << c.Text;
    if (c.IsNumber) {
      EXPECT_EQ(value, c.Value) << c.Text;
    }
  }
}

TEST_F(OperandsTest, OperandsAreClassifiedAsRegistersValuesAndDisplacements) {
  // Labels of module 1 for the value operands: Q = 9, NEG = -5.
  DefineLabel("Q", 9, false);
  DefineLabel("NEG", -5, false);
  AsmModule.RegisterAliases[7] = "COUNT";
  AsmModule.RegisterAliases[3] = "XY";  // aliases need 3 characters to be used
  AsmModule.HasRegisterAliases = true;
  // The labels are defined before pass 2 starts, so they count as defined there and no case may
  // leave UndefinedPending set.
  StartPass(2);
  struct TCase {
    const char* Operand;
    uint8_t Kind;
    int32_t Value;  // the register number for registers
  };
  // Worked values: 1234 = 4*256 + 210, so .LO/.B0 give 210 and .HI/.B1 give 4. "Y+Q*2" is a Y
  // displacement of 9*2 = 18, and "Y+-1" keeps the negative displacement -1.
  const TCase cases[] = {
      {"R7", okRegister, 7},       {"R07", okRegister, 7},      {"R0", okRegister, 0},
      {"R31", okRegister, 31},     {"COUNT", okRegister, 7},    {"Z+5", okZDisplacement, 5},
      {"Y+Q", okYDisplacement, 9}, {"Y+Q*2", okYDisplacement, 18}, {"Z+$3F", okZDisplacement, 63},
      {"Y+0", okYDisplacement, 0}, {"Y+-1", okYDisplacement, -1}, {"$FF", okValue, 255},
      {"'+'", okValue, 43},        {"Q+1", okValue, 10},        {".LO(1234)", okValue, 210},
      {".B0(1234)", okValue, 210}, {".HI(1234)", okValue, 4},   {".B1(1234)", okValue, 4},
      {".B2($123456)", okValue, 0x12}, {".W1($12345678)", okValue, 0x1234},
      {"6.AND.3", okValue, 2},     {"6.OR.1", okValue, 7},      {"6.XOR.3", okValue, 5},
      {"1.SHL.4", okValue, 16},    {"256.SHR.4", okValue, 16},  {"7.MOD.4", okValue, 3},
      {"(Q+1)*2", okValue, 20},    {"'A'+1", okValue, 66},
      // A negative name value after an operator.
      {"10+NEG", okValue, 5},      {"10*NEG", okValue, -50},    {"NEG", okValue, -5},
      {"-NEG", okValue, 5},
  };
  for (const auto& c : cases) {
    RecordOperands({{c.Operand, false}});
    ASSERT_TRUE(GetOperand()) << c.Operand;
    EXPECT_EQ(AsmOperands.OperandKind, c.Kind) << c.Operand;
    // Registers report their number in OperandRegister; every other kind reports in OperandValue.
    const int32_t got = c.Kind == okRegister ? AsmOperands.OperandRegister : AsmOperands.OperandValue;
    EXPECT_EQ(got, c.Value) << c.Operand;
    EXPECT_FALSE(AsmLine.UndefinedPending) << c.Operand;
  }
}

TEST_F(OperandsTest, ExpressionsOverLabelsAndTheLocationCounter) {
  DefineLabel("LOOP", 256, false);
  DefineLabel("X", 10, false);
  StartPass(2);
  AsmSegments.LocationCounter = 0x40;
  struct TCase {
    const char* Operand;
    int32_t Value;
  };
  // With LOOP = 256, X = 10 and $ = 0x40: 256 + 2*(10>>1) = 266, $+4 = 0x44, and LOOP-$ = 256-64 =
  // 192.
  const TCase cases[] = {{"LOOP+2*(X.SHR.1)", 266}, {"$", 0x40}, {"$+4", 0x44}, {"LOOP-$", 192}};
  for (const auto& c : cases) {
    // EvalAsmExpression takes its text from AsmLine.CurrentToken, not from an argument.
    AsmLine.CurrentToken = c.Operand;
    int32_t value = 0;
    ASSERT_TRUE(EvalAsmExpression(value)) << c.Operand;
    EXPECT_EQ(value, c.Value) << c.Operand;
  }
}

// Operands of one number or one name skip the expression text; each must still give the value,
// the result and the error state of evaluating the text with the values put in.
TEST_F(OperandsTest, EveryOperandEvaluatesAsItsSubstitutedText) {
  DefineLabel("LOOP", 256, false);
  DefineLabel("ZERO", 0, false);
  DefineLabel("NEG", -5, false);
  // TOP and BOTTOM are the 32-bit extremes, so TOP+1 and BOTTOM-1 check that both paths overflow
  // alike.
  DefineLabel("TOP", 2147483647, false);
  DefineLabel("BOTTOM", -2147483647 - 1, false);
  const char* const operands[] = {
      "0", "7", "255", "00012", "2147483647", "2147483648", "$FF", "0FFH", "FFH", "11111111B",
      "255D", "0X1F", "X10", "$7FFFFFFF", "$80000000", "$FFFFFFFF", "'A'", "','", "'+'", "B",
      "H", "LOOP", "ZERO", "NEG", "TOP", "BOTTOM", "UNDEF", "R32", "12A", "'AB'", "$", "$+4",
      "5+3", "-5", "+5", "5-", "(5)", "((LOOP))", "LOOP+1", "LOOP-$", "-NEG", "NEG*2",
      ".LO(LOOP)", ".HI($1234)", "LOOP.SHR.1", "2**", "*", "(", ")", "", "1/0", "TOP+1",
      "BOTTOM-1", "UNDEF+1"};
  // Both passes run because pass 1 accepts what pass 2 refuses (see the expected result below).
  for (const uint16_t pass : {1, 2}) {
    StartPass(pass);
    AsmSegments.LocationCounter = 0x40;
    for (const char* operand : operands) {
      // The substituted text, built as the general path builds it.
      AsmLine.UndefinedPending = false;
      LineText.AsmErrorText.clear();
      AsmLine.CurrentToken = operand;
      std::string text;
      uint32_t pos = 1;
      bool hasValue = false;
      // NextTerm splits the operand into terms. A term with a value is written as its number, and
      // a negative one is bracketed, so "NEG*2" becomes "(-5)*2" and not "-5*2". The operator
      // after the term is then appended.
      while (NextTerm(pos, hasValue)) {
        if (hasValue) {
          const int32_t v = AsmOperands.OperandValue;
          text += v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
        }
        text += AsmLine.TermOperator;
      }
      int32_t expected = 0;
      // In pass 1 the operand reader succeeds whatever the evaluator says, so the expectation is
      // forced to true there.
      const bool expectedOk = EvaluateExpression(expected, text) || pass == 1;
      const std::string expectedError = LineText.AsmErrorText;
      const bool expectedUndefined = AsmLine.UndefinedPending;

      // The state is reset again so the reader under test starts where the reference evaluation
      // started.
      AsmLine.UndefinedPending = false;
      LineText.AsmErrorText.clear();
      AsmLine.CurrentToken = operand;
      int32_t value = 0;
      const bool ok = EvalAsmExpression(value);
      const std::string where = std::string(operand) + " in pass " + std::to_string(pass);
      EXPECT_EQ(ok, expectedOk) << where;
      EXPECT_EQ(value, expected) << where;
      EXPECT_EQ(LineText.AsmErrorText, expectedError) << where;
      EXPECT_EQ(AsmLine.UndefinedPending, expectedUndefined) << where;
      // The term scratch fields must be empty afterwards, so nothing from one operand carries into
      // the next.
      EXPECT_TRUE(AsmLine.TermText.empty() && AsmLine.TermOperator.empty()) << where;
    }
  }
}

TEST_F(OperandsTest, WhatIsNoRegisterIsReadAsAnExpression) {
  // Pass 1: names not yet defined read as 0 and the operand is accepted as a value.
  for (const char* operand : {"R32", "R", "XY", "Z+", "R1A", "R-1", "X+", "-Y", "Y"}) {
    RecordOperands({{operand, false}});
    AssemblerPass.SourceMode = false;  // a module read from its record in pass 1
    ASSERT_TRUE(GetOperand()) << operand;
    EXPECT_EQ(AsmOperands.OperandKind, okValue) << operand;
  }
  // From pass 2 on, R32 is an undefined name and "Z+" no valid expression.
  StartPass(2);
  RecordOperands({{"R32", false}});
  EXPECT_TRUE(GetOperand());
  EXPECT_TRUE(AsmLine.UndefinedPending);
  EXPECT_EQ(LineText.AsmErrorText, "Identifier not defined: R32");
  RecordOperands({{"Z+", false}});
  EXPECT_FALSE(GetOperand());
}

TEST_F(OperandsTest, ForwardReferencesAreZeroInPassOneAndErrorsLater) {
  // The fixture starts in pass 1, where the undefined AHEAD counts as 0, so AHEAD+2 is 2 and no
  // message is recorded.
  SourceOperands("AHEAD+2");
  ASSERT_TRUE(GetOperand());
  EXPECT_EQ(AsmOperands.OperandValue, 2);
  EXPECT_FALSE(AsmLine.UndefinedPending);
  EXPECT_TRUE(Recorder.Messages.empty());
  // A text the evaluator rejects is accepted in pass 1 only.
  SourceOperands("2**");
  EXPECT_TRUE(GetOperand());
  StartPass(2);
  RecordOperands({{"2**", false}});
  EXPECT_FALSE(GetOperand());
  RecordOperands({{"AHEAD+2", false}});
  EXPECT_TRUE(GetOperand());
  EXPECT_TRUE(AsmLine.UndefinedPending);
  EXPECT_EQ(LineText.AsmErrorText, "Identifier not defined: AHEAD");
}

// Whole = true drops blanks inside an operand ("R16 5" becomes "R165"), and false splits at them.
// Repeated commas count as one. A blank before the comma clears CommaFollows. A doubled quote
// inside quotes reads as one quote.
TEST_F(OperandsTest, SourceTokensSkipCommasStopAtCommentsAndKeepQuotedCase) {
  struct TCase {
    const char* Line;
    bool Whole;
    std::vector<std::pair<std::string, bool>> Tokens;  // token, comma follows
  };
  const TCase cases[] = {
      {"R16,, 5", true, {{"R16", true}, {"5", false}}},
      {"R16 5", true, {{"R165", false}}},
      {"R16 5", false, {{"R16", false}, {"5", false}}},
      {"\tA , B", true, {{"A", false}, {"B", false}}},
      {"A, B", true, {{"A", true}, {"B", false}}},
      {"'q',1", true, {{"'q'", true}, {"1", false}}},
      {"A;comment, B", true, {{"A", false}}},
      {"A, ;B", true, {{"A", true}}},
      {"'a,b', 'c;d'", true, {{"'a,b'", true}, {"'c;d'", false}}},
      {"'It''s'", true, {{"'It's'", false}}},
      {"'open", true, {}},  // no closing quote: error 14 and no token
      {"'x' + 1", true, {{"'x'+1", false}}},
      {"", true, {}},
      {"  ", true, {}},
      {" ,", true, {}},
  };
  for (const auto& c : cases) {
    SourceOperands(c.Line);
    std::vector<std::pair<std::string, bool>> got;
    // The guard stops after 10 tokens, so a reader that never reports the end fails the comparison
    // instead of hanging.
    for (int guard = 0; guard < 10 && NextOperandToken(c.Whole); ++guard)
      got.emplace_back(AsmLine.CurrentToken, AsmLine.CommaFollows);
    EXPECT_EQ(got, c.Tokens) << '"' << c.Line << '"';
  }
}

TEST_F(OperandsTest, PassOneRecordFieldsCarryTheOperandsWithQuotesDoubled) {
  SourceOperands("R16, 'It''s' ,LOOP");
  // With a record line pending, each token is also written as a <\T...> field with its quotes
  // doubled again. The field is preceded by <\D3> when a comma follows and <\D4> when none does.
  AsmLine.RslLinePending = true;
  while (NextOperandToken(true)) {
  }
  EXPECT_EQ(AsmLine.RslFieldText, "<\\D3><\\TR16><\\D4><\\T'It''s'><\\D4><\\TLOOP>")
      << "a blank before a comma: no comma follows the operand";
}

// In pass 2 the tokens and their comma flags come from the record fields, not from source text.
TEST_F(OperandsTest, RecordFieldsDeliverTheTokensOfPassOne) {
  StartPass(2);
  RecordOperands({{"R16", true}, {"'It's'", false}});
  ASSERT_TRUE(NextOperandToken(true));
  EXPECT_EQ(AsmLine.CurrentToken, "R16");
  EXPECT_TRUE(AsmLine.CommaFollows);
  ASSERT_TRUE(NextOperandToken(true));
  EXPECT_EQ(AsmLine.CurrentToken, "'It's'");
  EXPECT_FALSE(AsmLine.CommaFollows);
  EXPECT_FALSE(NextOperandToken(true));
  EXPECT_FALSE(NextOperandToken(true)) << "the end stays the end";
  EXPECT_TRUE(Recorder.Messages.empty());
}

TEST_F(OperandsTest, AnOperandFieldWithoutItsTextFieldIsABadRslLine) {
  StartPass(2);
  AsmModule.LineIndex = 4;
  AsmLine.RslFields = {};
  AsmLine.RslFields[1] = TRslField{'D', "D4"};
  // The 'D' field is followed by a field of another kind, so its text is missing and the reader
  // fails.
  AsmLine.RslFields[2] = TRslField{'N', ""};
  AsmLine.RslFields[3] = TRslField{'X', ""};
  AsmLine.ScanPosition = 1;
  EXPECT_FALSE(NextOperandToken(true));
  EXPECT_EQ(FirstMessage(), "Error in RSL on line 5: Data field not found");
  // A scan position past the slots is the end of the fields, never an index out of range.
  AsmLine.ScanPosition = 60000;
  EXPECT_FALSE(NextOperandToken(true));
}

TEST_F(OperandsTest, OperandsBeyondColumn65535AreRead) {
  // The middle token is 70000 characters long, beyond any 16-bit column, yet all three tokens must
  // come back whole.
  SourceOperands("A," + std::string(70000, 'B') + ",C");
  std::vector<std::string> tokens;
  while (tokens.size() < 10 && NextOperandToken(true))
    tokens.push_back(AsmLine.CurrentToken);
  EXPECT_EQ(tokens, (std::vector<std::string>{"A", std::string(70000, 'B'), "C"}));
}

// GetOperandWithComma needs a comma after the operand, and GetLastOperand refuses one. So "R1,R2"
// fails as a last operand, and "R1" alone fails where a comma is needed.
TEST_F(OperandsTest, CommaRulesOfTheOperandReaders) {
  SourceOperands("R1, R2");
  EXPECT_TRUE(GetOperandWithComma());
  EXPECT_TRUE(GetLastOperand());
  SourceOperands("R1 R2");  // one operand "R1R2", which is no register
  EXPECT_TRUE(GetLastOperand());
  EXPECT_EQ(AsmOperands.OperandKind, okValue);
  SourceOperands("R1,R2");
  EXPECT_FALSE(GetLastOperand());
  SourceOperands("R1");
  EXPECT_FALSE(GetOperandWithComma());
}

// EvalDeviceValue resolves names only from the given map and writes the value only on success.
TEST_F(OperandsTest, DeviceValuesUseTheGivenNamesAndRefuseOthers) {
  const std::map<std::string, int32_t> names = {{"PORTB", 0x18}};
  struct TCase {
    const char* Text;
    bool Ok;
    int32_t Value;
  };
  const TCase cases[] = {{"$18", true, 24},  {"0FFH", true, 255},      {"PORTB+1", true, 25},
                         {"-5", true, -5},   {"PORTB.SHL.1", true, 48}, {"NOSUCH", false, 0}};
  for (const auto& c : cases) {
    int32_t value = 77;
    EXPECT_EQ(EvalDeviceValue(c.Text, names, value), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(value, c.Value) << c.Text;
    }
  }
  // For a name missing from the map, only the error text is set.
  int32_t value = 0;
  EvalDeviceValue("NOSUCH", names, value);
  EXPECT_EQ(LineText.AsmErrorText, "Identifier not defined: NOSUCH");
  EXPECT_FALSE(AsmLine.UndefinedPending) << "the assembler's line state is left alone";
}

}  // namespace
