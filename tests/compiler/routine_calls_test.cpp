// Calls of declared routines compiled in small programs: the argument rules and their errors,
// the caller's run-time stack estimate, the order of the result reservation and the arguments,
// the call lines of exported and external routines, and where EXIT leaves a routine whose
// frame state changes inside its body.

#include "compiler/compile_entry.h"
#include "support/compile_fixture.h"
#include "support/expected_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class RoutineCallsTest : public TCompileFixture {
protected:
  Lines_t CompileProgram(const std::string& text) { return Compile("m.pas", "PROGRAM M;\r\n" + text + "\r\n"); }
  std::string ProgramError(const std::string& text) { return ErrorOf("m.pas", "PROGRAM M;\r\n" + text + "\r\n"); }

  // The lines from the label of the routine (or of the main program) up to its RegEnd line.
  static Lines_t CodeOf(const Lines_t& lines, const std::string& label) {
    auto from = std::find(lines.begin(), lines.end(), label);
    auto to = std::find_if(from, lines.end(), [](const std::string& l) { return l.rfind("\tRegEnd", 0) == 0; });
    return Lines_t(from, to);
  }
  static bool Contains(const Lines_t& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static size_t IndexOf(const Lines_t& lines, const std::string& line) {
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }
};

TEST_F(RoutineCallsTest, ArgumentErrors) {
  const std::string declarations =
      "TYPE TR = RECORD A: BYTE END; TQ = RECORD A: BYTE END; S5 = STRING[5];\r\n"
      "  PW = ^WORD; TP = RECORD P: PW END;\r\n"
      "  BA = ARRAY[1..3] OF BYTE;\r\n"
      "CONST K = 3; KS = 'abc';\r\n"
      "VAR B: BYTE; W: WORD; L: LONGINT; R: TR; Q: TQ; S: S5; X: REAL; RP: TP; PX: PW;\r\n"
      "E2VAR EB: BYTE;\r\n"
      "PROCEDURE P0; BEGIN END;\r\n"
      "PROCEDURE P1(A: BYTE); BEGIN END;\r\n"
      "PROCEDURE PV(VAR A: WORD); BEGIN END;\r\n"
      "PROCEDURE PS(A: S5); BEGIN END;\r\n"
      "PROCEDURE PR(A: TR); BEGIN END;\r\n"
      "PROCEDURE PL(A: LONGINT); BEGIN END;\r\n"
      "PROCEDURE PA(A: BA); BEGIN END;\r\n"
      "PROCEDURE PVS(VAR A: S5); BEGIN END;\r\n"
      "FUNCTION F1(A: BYTE): BYTE; BEGIN END;\r\n";
  struct TCase {
    const char* Statement;
    TExpectedError Error;
  } cases[] = {
      {"P1(1, 2)", Err::ParameterCountDiffers},
      {"P1", Err::ParameterCountDiffers},
      {"P0()", Err::ParameterCountDiffers},
      {"P0(1)", Err::ParameterCountDiffers},
      {"B := F1", Err::ParameterCountDiffers},
      {"B := F1(1, 2)", Err::ParameterCountDiffers},
      {"P1('abc')", Err::ParameterTypesDiffer},
      {"PS(5)", Err::ParameterTypesDiffer},
      {"PR(Q)", Err::ParameterTypesDiffer},
      {"PL(X)", Err::ParameterTypesDiffer},
      {"PA(KS)", Err::ParameterTypesDiffer},
      {"PV(B)", Err::ParameterTypesDiffer},
      {"PV(L)", Err::ParameterTypesDiffer},
      {"PVS(W)", Err::ParameterTypesDiffer},
      {"P1(RP.P)", Err::InvalidPointerAssignment},
      {"PV(5)", Err::ExpectedIdentifier},
      {"PV(K)", Err::ExpectedIdentifier},
      {"PV(TR)", Err::ExpectedVariable},
      {"PV(P0)", Err::ExpectedVariable},
      {"PV(Nothing)", Err::UndefinedIdentifier},
      {"PV(EB)", Err::DirectE2Access},
      {"P1(1;", Err::IncorrectlyUsedSymbol},
      {"PV(W B)", Err::IncorrectlyUsedSymbol},
      {"PV(PX^)", Err::IncorrectlyUsedSymbol},
      // Accepted: numbers of any size, CHAR and BYTE for each other, strings of any length.
      {"PL(1); PL(W); P1(L); P1('x'); PR(R); PS('longer than five'); PS(KS); PVS(S); PV(W)", Compiles},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Statement);
    const std::string error = ProgramError(declarations + "BEGIN " + c.Statement + " END.");
    EXPECT_EQ(error, MessageOf(c.Error));
  }
}

// A routine's stack need is the largest over its calls of the callee's need, its own frame
// and the return address, whatever the order of the calls.
TEST_F(RoutineCallsTest, StackNeedIsTheLargestOverAllCalls) {
  const std::string callees = "{#K+}\r\n"
                              "PROCEDURE Big(X, Y: LONGINT); VAR Z: WORD; BEGIN END;\r\n" // need 10
                              "PROCEDURE Small(X: BYTE); BEGIN END;\r\n";                // need 1
  for (const char* calls : {"Big(1, 2); Small(3)", "Small(3); Big(1, 2)"}) {
    SCOPED_TRACE(calls);
    CompileProgram(callees + "PROCEDURE A(V: WORD); BEGIN " + calls + " END;\r\n" + "BEGIN A(1) END.");
    // A's own frame (2) + Big's 10 + 2 for the return address.
    EXPECT_EQ(Entry("A").StackNeed, 14);
    EXPECT_EQ(Module.DynamicStackSize, 14 + 2);
  }
}

TEST_F(RoutineCallsTest, ResultSpaceIsReservedBeforeTheArguments) {
  const Lines_t lines = CompileProgram("TYPE S4 = STRING[4]; VAR L: LONGINT;\r\n"
                                       "{#K+} FUNCTION F(A: WORD; S: S4): LONGINT; BEGIN END;\r\n"
                                       "BEGIN L := F(513, 'ab') END.");
  const Lines_t code = CodeOf(lines, "@M:");
  const size_t reserve = IndexOf(code, "\t.call __SubStack ;function return value");
  const size_t stringSpace = IndexOf(code, "\t.call __SubStack ;;string argument");
  const size_t firstArgument = IndexOf(code, "\tldi R16,001H ;513");
  const size_t call = IndexOf(code, "\t.call @M|F");
  ASSERT_LT(call, code.size());
  EXPECT_EQ(code[reserve - 1], "\t.ldwi WB,4");
  EXPECT_LT(reserve, firstArgument);
  EXPECT_EQ(code[stringSpace - 1], "\t.ldwi WB,5") << "the string formal's whole size";
  EXPECT_LT(firstArgument, stringSpace);
  EXPECT_LT(stringSpace, call);
  EXPECT_EQ(code[call - 1], "\tRegAdd @M,@M|F");
}

TEST_F(RoutineCallsTest, ExportedAndExternalRoutinesAreNamedForRegisterTracking) {
  const Lines_t lines = CompileProgram("PROCEDURE G; GLOBAL; BEGIN END;\r\n"
                                       "PROCEDURE E(X: BYTE); EXTERNAL;\r\n"
                                       "BEGIN G; E(1) END.");
  const Lines_t code = CodeOf(lines, "@M:");
  EXPECT_TRUE(Contains(code, "\tRegAdd @M,#@M|G"));
  EXPECT_TRUE(Contains(code, "\t.call @M|G"));
  EXPECT_TRUE(Contains(code, "\tRegAdd @M,#@E"));
  EXPECT_TRUE(Contains(code, "\t.call @E"));
}

// EXIT leaves by the way the routine's end will: through the exit label when the body opened
// a frame, even if {#K-} follows; with "ret" when it did not, even if {#K+} follows.
TEST_F(RoutineCallsTest, ExitFollowsTheFrameTheBodyOpened) {
  const Lines_t lines = CompileProgram("VAR B: BYTE;\r\n"
                                       "{#K+} PROCEDURE Framed(X: BYTE); BEGIN {#K-} IF X = 0 THEN EXIT; B := X END;\r\n"
                                       "{#K-} PROCEDURE Plain(X: BYTE); BEGIN {#K+} IF X = 0 THEN EXIT; B := X END;\r\n"
                                       "{#K-} BEGIN Framed(1); Plain(2) END.");
  const Lines_t framed = CodeOf(lines, "@M|FRAMED:");
  EXPECT_TRUE(Contains(framed, "\t.jmp @@1"));
  EXPECT_FALSE(Contains(framed, "\tret"));
  const Lines_t plain = CodeOf(lines, "@M|PLAIN:");
  EXPECT_TRUE(Contains(plain, "\tret"));
  EXPECT_FALSE(std::any_of(plain.begin(), plain.end(), [](const std::string& l) { return l.find(".jmp @@") == 0; }));
  ExpectAssembles("m.asm");
}

// A nested routine with a frame gets the top of its parent's frame after the result space and
// before the arguments, and its exit removes it with the parameters.
TEST_F(RoutineCallsTest, NestedFrameRoutinesGetTheirParentsFrameBeforeTheArguments) {
  const Lines_t lines = CompileProgram("VAR L: WORD;\r\n"
                                       "{#K+} PROCEDURE P(A: WORD);\r\n"
                                       "  FUNCTION F(K: BYTE): WORD; BEGIN F := A + K END;\r\n"
                                       "BEGIN L := F(7) END;\r\n"
                                       "BEGIN P(1) END.");
  const Lines_t code = CodeOf(lines, "@M|P:");
  const size_t reserve = IndexOf(code, "\t.call __SubStack ;function return value");
  const size_t link = IndexOf(code, "\t.PushZ");
  const size_t argument = IndexOf(code, "\tldi R16,007H");
  const size_t call = IndexOf(code, "\t.call @M|F");
  ASSERT_LT(call, code.size());
  EXPECT_LT(reserve, link);
  EXPECT_LT(link, argument);
  EXPECT_LT(argument, call);
  EXPECT_TRUE(Contains(CodeOf(lines, "@M|F:"), "\tstd Y+3,R16")) << "F's result above its parameter and the link";
  EXPECT_TRUE(Contains(lines, "\t.ldwi WB,65533")) << "F's exit removes one byte of parameters and the link";
  ExpectAssembles("m.asm");
}

} // namespace
