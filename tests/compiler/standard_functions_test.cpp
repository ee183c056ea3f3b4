// Predeclared functions compiled in small programs: the argument rules and their errors, the
// I/O register and bit arguments, and the result types.

#include "support/compile_fixture.h"
#include "support/expected_error.h"

namespace {

class StandardFunctionsTest : public TCompileFixture {
protected:
  void SetUp() override {
    TCompileFixture::SetUp();
    // The device include gives PINB, PORTB, SREG and XREG as I/O names with the underscore prefix,
    // and PB3 and PB7 as bit names. Among the cases, XREG at $9C is rejected as an I/O address
    // while PINB at $03 is accepted.
    exe.Write("Lib/TEST.INC", ".DEVICE TESTDEV\r\n"
                              ".IODEF\r\n.EQU PINB = $03\r\n.EQU PORTB = $05\r\n.EQU SREG = $3F\r\n"
                              ".EQU XREG = $9C\r\n"
                              ".BITDEF\r\n.EQU PB3 = 3\r\n.EQU PB7 = 7\r\n");
  }

  // The program with the declarations below around the statements.
  static std::string Program(const std::string& statements) {
    // HIGHRAM at $138 and IO at $25 are fixed addresses for the INP cases. ALIAS is placed on IO.
    // LOOP1 is placed on itself, so its address cannot be fixed. The E2VAR block declares the
    // EEPROM variables, and Q is a procedure for the ADDR and BITHI cases.
    return "PROGRAM P;\r\n"
           "VAR B: BYTE; S: SHORTINT; W: WORD; I: INTEGER; T: TRIPLET; L: LONGINT; F: BOOLEAN;\r\n"
           "  C: CHAR; R: REAL; STR: STRING[10]; BA: ARRAY[1..3] OF BYTE;\r\n"
           "  HIGHRAM: BYTE ABSOLUTE $138; IO: BYTE ABSOLUTE $25; ALIAS: BYTE ABSOLUTE IO;\r\n"
           "  LOOP1: BYTE ABSOLUTE LOOP1;\r\n"
           "E2VAR EB: BYTE; EI: INTEGER; ES: STRING[5]; EA: ARRAY[1..3] OF BYTE; ESI: SHORTINT;\r\n"
           "  ET: TRIPLET;\r\n"
           "PROCEDURE Q; BEGIN END;\r\n"
           "BEGIN\r\n" +
           statements + "\r\nEND.\r\n";
  }

  // Compiles the whole program as p.pas and returns what ErrorOf reports. The test compares this
  // text with MessageOf of the expected error.
  std::string StatementError(const std::string& statements) { return ErrorOf("p.pas", Program(statements)); }
};

// One table row: a statement and its expected outcome, where Compiles stands for a program with no
// error.
struct TErrorCase {
  // One statement, placed alone in the main body by Program.
  const char* Statement;
  TExpectedError Error;
};

// Each row builds and compiles a fresh program, so no case depends on another. Result types are
// checked by how the call's value is used afterwards: ORD(F) yields a BOOLEAN, so assigning it to
// B fails with AssignmentTypesDiffer.
TEST_F(StandardFunctionsTest, ArgumentRulesReportTheirErrors) {
  // For INP, a literal $5F compiles while 31, 255 and 256 are rejected, and any operand built from
  // a variable whose address is not fixed reports AddressUncertain.
  const TErrorCase cases[] = {
      // Framing.
      {"B := ABS 5;", Err::ExpectedOpeningParenthesis},
      {"B := ABS(B;", Err::ExpectedClosingParenthesis},
      {"F := ODD(B);", Compiles},
      // The ordinal functions' argument types.
      {"C := ABS(C);", Err::StdFunctionArgumentType},
      {"F := ABS(F);", Err::StdFunctionArgumentType},
      {"R := ABS(R);", Compiles},
      {"F := ODD(R);", Err::StdFunctionArgumentType},
      {"C := CHR(F);", Err::StdFunctionArgumentType},
      {"F := ORD(F);", Compiles},
      {"B := ORD(R);", Err::StdFunctionArgumentType},
      {"C := SUCC(STR);", Err::StdFunctionArgumentType},
      {"C := PRED(C);", Compiles},
      // Result types: ORD of a CHAR is a BYTE, SUCC of a CHAR a CHAR, ORD of a BOOLEAN a BOOLEAN.
      {"B := ORD(C) + 1;", Compiles},
      {"C := SUCC(C) + 1;", Err::IllegalArithmeticType},
      {"B := ORD(F);", Err::AssignmentTypesDiffer},
      // I/O registers.
      {"B := INP(_PINB);", Compiles},
      {"B := INP(IO);", Compiles},
      {"B := INP(ALIAS);", Compiles},
      {"B := INP($5F);", Compiles},
      {"B := INP(B);", Err::AddressUncertain},
      {"B := INP(LOOP1);", Err::AddressUncertain},
      {"B := INP(HIGHRAM);", Err::InvalidIoAddress},
      {"B := INP(_XREG);", Err::InvalidIoAddress},
      {"B := INP(255);", Err::InvalidIoAddress},
      {"B := INP(31);", Err::InvalidIoAddress},
      {"B := INP(256);", Err::InvalidIoAddress},
      {"B := INP(B + 1);", Err::AddressUncertain},
      {"B := INP('A');", Err::InvalidIoAddress},
      {"B := INP(_PINB, 3);", Err::ExpectedClosingParenthesis},
      // I/O bits.
      {"F := IOBITHIGH(_PINB, 3);", Compiles},
      {"F := IOBITLOW(_PINB, _PB7);", Compiles},
      {"F := IOBITHIGH(_PINB 3);", Err::ExpectedComma},
      {"F := IOBITHIGH(_PINB, 8);", Err::ExpectedBitAddress},
      {"F := IOBITHIGH(_PINB, __PB3);", Err::ExpectedBitAddress},
      {"F := IOBITHIGH(_PINB, B);", Err::AddressUncertain},
      {"F := IOBITHIGH(_PINB, 'x');", Err::ExpectedBitAddress},
      {"F := IOBITHIGH(B, 3);", Err::AddressUncertain},
      // EEPROM reads.
      {"B := E2READ(EB);", Compiles},
      {"C := E2READ(ES[1]);", Compiles},
      {"B := E2READ(B);", Err::ExpectedE2Variable},
      {"B := E2READ(EA);", Err::IllegalE2TypeReference},
      {"S := E2READ(ESI);", Err::IllegalE2TypeReference},
      {"T := E2READ(ET);", Err::IllegalE2TypeReference},
      {"B := E2READ(5);", Err::ExpectedIdentifier},
      {"B := EB;", Err::DirectE2Access},
      // Addresses.
      {"W := ADDR(B);", Compiles},
      {"W := ADDR(EB);", Compiles},
      {"W := @B;", Compiles},
      {"W := @BA[2];", Compiles},
      {"W := @(B);", Err::ExpectedIdentifier},
      {"W := ADDR(5);", Err::ExpectedIdentifier},
      {"W := ADDR(B;", Err::ExpectedClosingParenthesis},
      {"W := ADDR(BYTE);", Err::ExpectedVariable},
      {"W := ADDR(Q) + @Q;", Compiles},
      {"F := BITHI(Q, 1);", Err::ExpectedVariable},
      // Casts, swaps and extensions.
      {"I := ASINT(C);", Compiles},
      {"I := ASINT(R);", Err::ExpectedNumericOperand},
      {"W := SWAP_WORD(STR);", Err::ExpectedNumericOperand},
      {"B := SWAP(F);", Err::ExpectedNumericOperand},
      {"I := EXTENDTOINTEGER(S);", Compiles},
      {"I := EXTENDTOINTEGER(B);", Err::IllegalExpressionType},
      {"L := EXTENDTOLONGINT(I);", Compiles},
      {"L := EXTENDTOLONGINT(W);", Err::IllegalExpressionType},
      // Strings and conversions.
      {"B := LENGTH(STR);", Compiles},
      {"B := LENGTH('abc');", Err::ExpectedIdentifier},
      {"B := LENGTH(B);", Err::ExpectedStringType},
      {"F := COPY(STR, B, I) = 'ab';", Compiles},
      {"F := COPY('ab' + STR, 1, 2) = 'ab';", Err::ExpectedIdentifier},
      {"F := COPY(STR, 1; 2) = 'ab';", Err::ExpectedComma},
      {"F := COPY(STR, 1, L) = 'ab';", Err::ExpectedVariableOrConstant},
      {"F := COPY(STR, R, 1) = 'ab';", Err::ExpectedVariableOrConstant},
      {"F := INTTOSTR(L) = 'ab';", Compiles},
      {"F := INTTOSTR(B, 2) = 'ab';", Err::ExpectedClosingParenthesis},
      {"F := INTTOSTR(R) = 'ab';", Err::ExpectedVariableOrConstant},
      {"F := INTTOHEX(W, R) = 'ab';", Err::ExpectedVariableOrConstant},
      {"F := INTTOHEX(C) = 'ab';", Err::ExpectedVariableOrConstant},
      {"L := STRTOINT(STR);", Compiles},
      {"L := STRTOINT(B);", Err::ExpectedStringType},
      {"L := STRTOINTDEF(STR, I);", Compiles},
      {"L := STRTOINTDEF(STR; 1);", Err::ExpectedComma},
      {"L := STRTOINTDEF(STR, R);", Err::ExpectedVariableOrConstant},
      {"L := STRTOINTDEF(C, 1);", Err::ExpectedStringType},
      {"B := LO(C) + HI(I);", Compiles},
      {"B := LO(L);", Err::ExpectedIntegerParameter},
      {"B := HI(T);", Err::ExpectedIntegerParameter},
      {"I := LOWORD(L) + HIWORD(L);", Compiles},
      {"I := LOWORD(W);", Err::ExpectedLongint},
      {"C := UPCASE(C);", Compiles},
      {"C := UPCASE(B);", Err::ExpectedCharacter},
      {"I := POS(C, STR) + POS('ab', STR);", Compiles},
      {"I := POS(B, STR);", Err::ExpectedStringType},
      {"I := POS('ab', B);", Err::ExpectedStringType},
      {"I := POS('ab', BA);", Err::ExpectedStringType},
      {"I := POS('ab'; STR);", Err::ExpectedComma},
      {"I := POS('ab', 'abc');", Err::ExpectedIdentifier},
      {"I := POSN('a', STR, B) + POSN('a', STR, W) + POSN('a', STR, I);", Compiles},
      {"I := POSN('a', STR, L);", Err::ExpectedIntegerParameter},
      {"I := POSN('a', STR 1);", Err::ExpectedComma},
      // Bits in memory.
      {"F := BITHI(B, C);", Compiles},
      {"F := BITLOW(5, 1);", Err::ExpectedIdentifier},
      {"F := BITLOW(B 1);", Err::ExpectedComma},
  };
  // EXPECT rather than ASSERT lets every row run after a failure, and the streamed statement names
  // the row that failed.
  for (const TErrorCase& c : cases)
    EXPECT_EQ(StatementError(c.Statement), MessageOf(c.Error)) << c.Statement;
}

// The second argument of INTTOHEX changes nothing: a literal there leaves no trace.
TEST_F(StandardFunctionsTest, IntToHexIgnoresItsWidth) {
  // The compiled lines of the one-argument form are the reference for the two-argument form.
  const Lines_t plain = Compile("p.pas", Program("F := INTTOHEX(W) = 'AB';"));
  // The whole output is compared line by line, so any code emitted for the width of 4 would show
  // up as a difference.
  EXPECT_EQ(Compile("p.pas", Program("F := INTTOHEX(W, 4) = 'AB';")), plain);
}

} // namespace
