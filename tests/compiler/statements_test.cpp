// Statements compiled in whole programs: the labels and jumps of the control structures, the
// labels BREAK and CONTINUE reach in nested loops, GOTO and label definitions, EXIT, and the
// errors of bad statements.

#include "support/compile_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

class StatementsTest : public TCompileFixture {
protected:
  std::string ErrorOf(const std::string& source) { return TCompileFixture::ErrorOf("p.pas", source); }
};

// A condition that is the constant TRUE, tested and jumped over to <label> when false.
Lines_t TrueTest(const std::string& label) {
  return {"\tldi R16,001H", "\ttst R16", "\t.jmpeq " + label};
}

Lines_t Join(std::initializer_list<Lines_t> parts) {
  Lines_t all;
  for (const Lines_t& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(StatementsTest, ControlStructuresTakeTheirLabelsAndJumps) {
  struct TCase {
    const char* Behaviour;
    const char* Statements;
    Lines_t Lines;
  } cases[] = {
      {"an empty statement before END", ";", {"\tret"}},
      {"IF without ELSE ends at its false label", "IF TRUE THEN EXIT",
       Join({TrueTest("@@1"), {"\tret", "", "@@1:", "\tret"}})},
      {"IF with ELSE jumps over the ELSE branch; its end label comes after the false label",
       "IF TRUE THEN EXIT ELSE BEGIN EXIT; EXIT END",
       Join({TrueTest("@@1"), {"\tret", "", "\t.jmp @@2", "@@1:", "\tret", "", "\tret", "", "@@2:", "\tret"}})},
      {"WHILE tests at its start label; BREAK leaves, CONTINUE tests again", "WHILE TRUE DO BEGIN CONTINUE; BREAK END",
       Join({{"@@1:"}, TrueTest("@@2"), {"\t.jmp @@1", "\t.jmp @@2", "\t.jmp @@1", "@@2:", "\tret"}})},
      {"REPEAT jumps back while false; CONTINUE goes to the body's start", "REPEAT CONTINUE; BREAK UNTIL TRUE",
       Join({{"@@1:", "\t.jmp @@1", "\t.jmp @@2"}, TrueTest("@@1"), {"@@2:", "\tret"}})},
      {"BREAK in an inner loop leaves only that loop; after it the outer loop's labels hold again",
       "WHILE TRUE DO BEGIN REPEAT BREAK UNTIL TRUE; BREAK END",
       Join({{"@@1:"}, TrueTest("@@2"), {"@@3:", "\t.jmp @@4"}, TrueTest("@@3"),
             {"@@4:", "\t.jmp @@2", "\t.jmp @@1", "@@2:", "\tret"}})},
      {"BREAK inside an IF inside a loop leaves the loop", "WHILE TRUE DO IF TRUE THEN BREAK",
       // The second load of the same constant is left as a comment: R16 still holds it.
       Join({{"@@1:"}, TrueTest("@@2"), {"\t;ldi R16,001H", "\ttst R16", "\t.jmpeq @@3"},
             {"\t.jmp @@2", "@@3:", "\t.jmp @@1", "@@2:", "\tret"}})},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Body(std::string("PROGRAM P; BEGIN ") + c.Statements + " END."), c.Lines) << c.Behaviour;
}

TEST_F(StatementsTest, LabelsAndGoto) {
  // A label definition followed by a statement is two statements; GOTO jumps to its name.
  EXPECT_EQ(Body("PROGRAM P; LABEL L, M; BEGIN L: GOTO M; M: GOTO L; L: END."),
            (Lines_t{"@P|L:", "\t.jmp @P|M", "@P|M:", "\t.jmp @P|L", "@P|L:", "\tret"}));
  // GOTO followed by no name writes nothing, and the symbol after it is tested as usual.
  EXPECT_EQ(Body("PROGRAM P; BEGIN GOTO END."), (Lines_t{"\tret"}));
}

TEST_F(StatementsTest, BadStatements) {
  struct TCase {
    const char* Source;
    Err Error;
  } cases[] = {
      {"PROGRAM P; LABEL L; BEGIN GOTO L GOTO L END.", Err::ExpectedSemicolon},
      {"PROGRAM P; BEGIN EXIT EXIT END.", Err::ExpectedSemicolon},
      {"PROGRAM P; BEGIN BEGIN CONST END END.", Err::ExpectedEnd},
      {"PROGRAM P; BEGIN TRUE END.", Err::ExpectedVariableOrProcedure},
      {"PROGRAM P; LABEL L; BEGIN L END.", Err::ExpectedColon},
      {"PROGRAM P; BEGIN IF 5 THEN END.", Err::ExpectedBooleanExpression},
      {"PROGRAM P; BEGIN WHILE 300 DO END.", Err::ExpectedBooleanExpression},
      {"PROGRAM P; BEGIN REPEAT UNTIL 1 END.", Err::ExpectedBooleanExpression},
      {"PROGRAM P; BEGIN IF TRUE DO END.", Err::ExpectedThen},
      {"PROGRAM P; BEGIN WHILE TRUE BEGIN END END.", Err::ExpectedDo},
      {"PROGRAM P; BEGIN REPEAT EXIT END.", Err::ExpectedUntil},
      {"PROGRAM P; BEGIN FOR 5 TO 6 DO END.", Err::ExpectedIdentifier},
      {"PROGRAM P; BEGIN FOR TRUE TO 6 DO END.", Err::ExpectedVariable},
      {"PROGRAM P; VAR X: BYTE; BEGIN GOTO X END.", Err::ExpectedLabelIdentifier},
      {"PROGRAM P; BEGIN CONTINUE END.", Err::ContinueNotApplicable},
      {"PROGRAM P; BEGIN BREAK END.", Err::BreakNotApplicable},
      {"PROGRAM P; BEGIN IF TRUE THEN BREAK END.", Err::BreakNotApplicable},
      {"PROGRAM P; TYPE T = BYTE; BEGIN T END.", Err::ExpectedOpeningParenthesis},
      {"PROGRAM P; TYPE T = BYTE; LABEL L; BEGIN T(L) END.", Err::TypecastNotCastable},
      {"PROGRAM P; BEGIN NOSUCH END.", Err::UndefinedIdentifier},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ErrorOf(c.Source), Message(c.Error)) << c.Source;
}

} // namespace
