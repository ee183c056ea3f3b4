// Statements calling the predeclared procedures, compiled in whole programs: the argument rules
// of each procedure and the errors they stop on, and the code of the forms that differ only in
// how an argument is written.
#include "support/compile_fixture.h"

#include <algorithm>

namespace {

// PB is at data address $38. CLRIOBIT(PB, 3) must emit cbi $18,3, which places PB on PORTB's I/O
// address. HI at $60 lies where OUT rejects the address. TC is a typed constant that MOVE must
// read through __CMove. AB and EA both hold 300 bytes for the E2WRITE size test.
const char* const Declarations =
    "PROGRAM P;\r\n"
    "TYPE PR = ^TR; TR = RECORD B: BYTE; W: WORD END;\r\n"
    "CONST TC: ARRAY[1..4] OF BYTE = (1, 2, 3, 4);\r\n"
    "VAR B: BYTE; SI: SHORTINT; W: WORD; I: INTEGER; T: TRIPLET; L: LONGINT; C: CHAR;\r\n"
    "  F: BOOLEAN; X: REAL; R: TR; A: ARRAY[1..4] OF BYTE; S: STRING[10];\r\n"
    "  P: PR; WP: WORD; PB: BYTE ABSOLUTE $38; HI: BYTE ABSOLUTE $60; AB: ARRAY[1..300] OF BYTE;\r\n"
    "E2VAR EB: BYTE; EW: WORD; EA: ARRAY[1..300] OF BYTE;\r\n";

class StandardProceduresTest : public TCompileFixture {
protected:
  void SetUp() override {
    TCompileFixture::SetUp();
    // PORTB is $18 (24) and PIND is $10 (16); these are the decimal numbers the OUT test looks
    // for.
    exe.Write("Lib/TEST.INC", ".DEVICE TESTDEV\r\n.IODEF\r\n.EQU PORTB = $18\r\n.EQU PIND = $10\r\n"
                              ".BITDEF\r\n.EQU PB3 = 3\r\n");
  }
  std::string Program(const std::string& statements) {
    // The statements close with a line break before END, so a final statement that can stand
    // without a semicolon needs none.
    return std::string(Declarations) + "BEGIN\r\n" + statements + "\r\nEND.\r\n";
  }
  // The text compared in the tests with Message of an Err value. The argument-form test expects it
  // to be empty for a program that compiles.
  std::string StatementError(const std::string& statements) { return ErrorOf("p.pas", Program(statements)); }
  // The lines of the main program's body: after its label, up to its register-usage end.
  Lines_t Body(const std::string& statements) {
    // The body is found between the main program's label "@P:" and its "\tRegEnd ;@P" line; both
    // markers are left out.
    const Lines_t lines = Compile("p.pas", Program(statements));
    const auto start = std::find(lines.begin(), lines.end(), "@P:");
    const auto end = std::find(lines.begin(), lines.end(), "\tRegEnd ;@P");
    // A missing or misordered marker yields the single line "no body". Any expected content then
    // fails to match, and the iterator range below is never built backwards.
    if (start == lines.end() || end == lines.end() || end < start)
      return {"no body"};
    return Lines_t(start + 1, end);
  }
  static bool Contains(const Lines_t& lines, const std::string& text) {
    // Matches text anywhere inside a line, so an instruction is found even with tabs or labels
    // around it.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
};

// Each statement is compiled in its own program, and only the first error message is compared.
TEST_F(StandardProceduresTest, ArgumentErrorsStopTheCompile) {
  // The error is an Err here, turned into text by Message.
  const struct {
    const char* Statement;
    Err Error;
  } cases[] = {
      // The frame of the arguments.
      {"INC B;", Err::ExpectedOpeningParenthesis},
      {"INC(B, 2);", Err::ExpectedClosingParenthesis},
      {"MOVE(A R, 2);", Err::ExpectedComma},
      {"WDR();", Err::ExpectedSemicolon},
      {"WDR", Err::ExpectedSemicolon},
      {"INC(5);", Err::UndefinedIdentifier},
      {"INC(Q);", Err::UndefinedIdentifier},
      {"NEW(5);", Err::ExpectedIdentifier},
      {"INC(EB);", Err::DirectE2Access},
      // INC and DEC take the ordinal types only.
      {"INC(X);", Err::InvalidIncDecTarget},
      {"DEC(F);", Err::InvalidIncDecTarget},
      {"INC(R);", Err::InvalidIncDecTarget},
      {"DEC(S);", Err::InvalidIncDecTarget},
      // Counts: never a LONGINT, then the types each procedure takes.
      {"MOVE(A, R, L);", Err::LongintNotPermitted},
      {"MOVE(A, R, F);", Err::IllegalExpressionType},
      {"FILLCHAR(A, 4, L);", Err::LongintNotPermitted},
      {"FILLCHAR(A, X, 0);", Err::IllegalExpressionType},
      {"E2BLOCKREAD(EA, A, C);", Err::ExpectedNumericOperand},
      {"E2BLOCKWRITE(EA, A, L);", Err::LongintNotPermitted},
      {"GETMEM(P, C);", Err::ExpectedNumericOperand},
      {"TOGGLEBIT(B, L);", Err::LongintNotPermitted},
      {"TOGGLEBIT(B, F);", Err::ExpectedNumericOperand},
      {"INSERT('x', S, L);", Err::LongintNotPermitted},
      {"INSERT('x', S, C);", Err::IllegalExpressionType},
      {"DELETE(S, L, 1);", Err::IllegalExpressionType},
      {"DELETE(S, 1, L);", Err::LongintNotPermitted},
      // EEPROM variables.
      {"E2WRITE(B, B);", Err::ExpectedE2Variable},
      {"E2BLOCKREAD(A, A, 4);", Err::ExpectedE2Variable},
      {"E2BLOCKWRITE(B, A, 4);", Err::ExpectedE2Variable},
      // Strings.
      {"INSERT(5, S, 1);", Err::ExpectedStringType},
      {"INSERT('x', A, 1);", Err::ExpectedStringType},
      {"DELETE(A, 1, 1);", Err::ExpectedStringType},
      {"STRADD(A, 'x');", Err::ExpectedStringType},
      {"STRADD(S, W);", Err::ExpectedStringType},
      // Pointer variables.
      {"NEW(WP);", Err::ExpectedPointerVariable},
      {"MARK(B);", Err::ExpectedPointerVariable},
      {"RELEASE(TR);", Err::ExpectedVariable},
      {"GETMEM(TRUE, 4);", Err::ExpectedVariable},
      // I/O registers and bits.
      {"OUT(200, B);", Err::InvalidIoAddress},
      {"OUT(HI, B);", Err::InvalidIoAddress},
      {"OUT(B, 1);", Err::AddressUncertain},
      {"OUT(PB, X);", Err::ExpectedNumericOperand},
      {"SETIOBIT(PB, 8);", Err::ExpectedBitAddress},
      {"CLRIOBIT(PB, 300);", Err::ExpectedBitAddress},
      {"SETIOBIT(_PORTB, _PORTB);", Err::AddressUncertain},
  };
  // Streaming the statement names the failing row without stopping the loop.
  for (const auto& c : cases)
    EXPECT_EQ(StatementError(c.Statement), Message(c.Error)) << c.Statement;
}

TEST_F(StandardProceduresTest, EveryArgumentFormCompiles) {
  // Each string is one program, so a single error would hide the rest of its line. The last
  // statement of each line has no semicolon because END follows.
  for (const char* statement : {
           "INC(B); DEC(SI); INC(W); DEC(I); INC(T); DEC(L); INC(C); INC(A[2]); INC(R.W); INC(P^.B); INC(WP)",
           "MOVE(A, R, W); MOVE(TC, A, 4); FILLCHAR(A, 4, 'x'); FILLCHAR(R, B, C)",
           "E2WRITE(EW, W); E2BLOCKREAD(EA, A, 4); E2BLOCKWRITE(EA[2], A, B)",
           "INSERT('x', S, 1); INSERT(S, S, B); DELETE(S, B, 2); STRADD(S, 'abc'); STRADD(S, C)",
           "NEW(P); MARK(P); GETMEM(P, W); RELEASE(P)",
           "OUT(PB, B); OUT(_PORTB, 255); SETIOBIT(PB, 0); CLRIOBIT($38, 7); TOGGLEBIT(B, 3)",
           "WDR; SLEEP; EI; DI; BREAKER",
       })
    EXPECT_EQ(StatementError(statement), "") << statement;
}

TEST_F(StandardProceduresTest, BreakerNeedsNoSemicolonBeforeEnd) {
  // BREAKER may be followed directly by END, while WDR in the same place stops with
  // ExpectedSemicolon.
  EXPECT_EQ(StatementError("BEGIN BREAKER END"), "");
  EXPECT_EQ(StatementError("BEGIN WDR END"), Message(Err::ExpectedSemicolon));
}

TEST_F(StandardProceduresTest, ABitNamedOrNumberedGivesTheSameCode) {
  // _PB3 is defined as 3, so the named and the numbered forms must produce the same lines.
  const Lines_t numbered = Body("SETIOBIT(_PORTB, 3); CLRIOBIT(PB, 3)");
  EXPECT_EQ(Body("SETIOBIT(_PORTB, _PB3); CLRIOBIT(PB, _PB3)"), numbered);
  // PORTB is $18, so the store to PB at data address $38 reaches the same I/O register as _PORTB.
  EXPECT_TRUE(Contains(numbered, "sbi $18,3"));
  EXPECT_TRUE(Contains(numbered, "cbi $18,3"));
}

// OUT keeps its port only after the value: an INP inside the value must not redirect the store.
TEST_F(StandardProceduresTest, OutWritesItsOwnPortAfterAValueReadFromAnother) {
  // The value is read from port 16 into R16. The store must then go to port 24, PB's address, not
  // to PIND.
  const Lines_t lines = Body("OUT(PB, INP(_PIND))");
  EXPECT_TRUE(Contains(lines, "in R16,16"));
  EXPECT_TRUE(Contains(lines, "out 24,R16"));
}

// TC lives in program memory, so copying from it calls __CMove, while a RAM-to-RAM MOVE does not.
TEST_F(StandardProceduresTest, TheSourceOfMoveInProgramMemoryIsReadFromThere) {
  EXPECT_TRUE(Contains(Body("MOVE(TC, A, 4)"), "__CMove"));
  EXPECT_FALSE(Contains(Body("MOVE(A, R, 3)"), "__CMove"));
}

// A CHAR passed where a string is taken is converted through __CharToString before the insert or
// append.
TEST_F(StandardProceduresTest, InsertedAndAppendedCharactersBecomeStringsFirst) {
  EXPECT_TRUE(Contains(Body("INSERT('x', S, 1)"), "__CharToString"));
  EXPECT_TRUE(Contains(Body("STRADD(S, C)"), "__CharToString"));
}

// A selected element or field is written alone: the whole variable's size would run past it
// into the EEPROM cells that follow.
TEST_F(StandardProceduresTest, E2WriteWritesTheDesignatedObjectOnly) {
  // The count is loaded as a low and a high byte: 300 = 1 × 256 + 44, giving R20 = 44 and R21 = 1.
  const Lines_t whole = Body("E2WRITE(EA, AB)");
  EXPECT_TRUE(Contains(whole, "ldi R20,44"));
  EXPECT_TRUE(Contains(whole, "ldi R21,1"));
  // EA[2] is one byte, so the count is R20 = 1 and R21 = 0 rather than the whole array's 300.
  const Lines_t element = Body("E2WRITE(EA[2], B)");
  EXPECT_TRUE(Contains(element, "ldi R20,1"));
  EXPECT_TRUE(Contains(element, "ldi R21,0"));
}

TEST_F(StandardProceduresTest, InterruptProceduresSaveTheRoutinesOwnRegisters) {
  const Lines_t lines = Compile("p.pas", "PROGRAM P;\r\nPROCEDURE Tick;\r\nBEGIN INTERRUPT_ENTRY; "
                                         "INTERRUPT_EXIT; END;\r\nBEGIN END.\r\n");
  // The routine's register-use line carries the name in upper case, TICK.
  const auto use = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("RegUse @") != std::string::npos && line.find("TICK") != std::string::npos; });
  ASSERT_NE(use, lines.end());
  // The block name is the text from '@' to the end of that line. The predicate above guarantees
  // that '@' is present.
  const std::string block = use->substr(use->find('@'));
  // The entry must push, and the exit pop, exactly the block this routine declares.
  EXPECT_TRUE(Contains(lines, ".PUSH " + block));
  EXPECT_TRUE(Contains(lines, ".POP " + block));
}

} // namespace
