// Predeclared functions compiled in small programs: the argument rules and their errors, the
// I/O register and bit arguments, and the result types.

#include "compile_fixture.h"

namespace {

class StandardFunctionsTest : public TCompileFixture {
protected:
  void SetUp() override {
    TCompileFixture::SetUp();
    exe.Write("Lib/TEST.INC", ".DEVICE TESTDEV\r\n"
                              ".IODEF\r\n.EQU PINB = $03\r\n.EQU PORTB = $05\r\n.EQU SREG = $3F\r\n"
                              ".EQU XREG = $9C\r\n"
                              ".BITDEF\r\n.EQU PB3 = 3\r\n.EQU PB7 = 7\r\n");
  }

  // The program with the declarations below around the statements.
  static std::string Program(const std::string& statements) {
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

  std::string StatementError(const std::string& statements) { return ErrorOf("p.pas", Program(statements)); }
};

struct TErrorCase {
  const char* Statement;
  int Error; // -1: compiles
};

TEST_F(StandardFunctionsTest, ArgumentRulesReportTheirErrors) {
  const TErrorCase cases[] = {
      // Framing.
      {"B := ABS 5;", 9},
      {"B := ABS(B;", 4},
      {"F := ODD(B);", -1},
      // The ordinal functions' argument types.
      {"C := ABS(C);", 48},
      {"F := ABS(F);", 48},
      {"R := ABS(R);", -1},
      {"F := ODD(R);", 48},
      {"C := CHR(F);", 48},
      {"F := ORD(F);", -1},
      {"B := ORD(R);", 48},
      {"C := SUCC(STR);", 48},
      {"C := PRED(C);", -1},
      // Result types: ORD of a CHAR is a BYTE, SUCC of a CHAR a CHAR, ORD of a BOOLEAN a BOOLEAN.
      {"B := ORD(C) + 1;", -1},
      {"C := SUCC(C) + 1;", 33},
      {"B := ORD(F);", 46},
      // I/O registers.
      {"B := INP(_PINB);", -1},
      {"B := INP(IO);", -1},
      {"B := INP(ALIAS);", -1},
      {"B := INP($5F);", -1},
      {"B := INP(B);", 95},
      {"B := INP(LOOP1);", 95},
      {"B := INP(HIGHRAM);", 100},
      {"B := INP(_XREG);", 100},
      {"B := INP(255);", 100},
      {"B := INP(31);", 100},
      {"B := INP(256);", 100},
      {"B := INP(B + 1);", 95},
      {"B := INP('A');", 100},
      {"B := INP(_PINB, 3);", 4},
      // I/O bits.
      {"F := IOBITHIGH(_PINB, 3);", -1},
      {"F := IOBITLOW(_PINB, _PB7);", -1},
      {"F := IOBITHIGH(_PINB 3);", 78},
      {"F := IOBITHIGH(_PINB, 8);", 118},
      {"F := IOBITHIGH(_PINB, __PB3);", 118},
      {"F := IOBITHIGH(_PINB, B);", 95},
      {"F := IOBITHIGH(_PINB, 'x');", 118},
      {"F := IOBITHIGH(B, 3);", 95},
      // EEPROM reads.
      {"B := E2READ(EB);", -1},
      {"C := E2READ(ES[1]);", -1},
      {"B := E2READ(B);", 99},
      {"B := E2READ(EA);", 98},
      {"S := E2READ(ESI);", 98},
      {"T := E2READ(ET);", 98},
      {"B := E2READ(5);", 2},
      {"B := EB;", 112},
      // Addresses.
      {"W := ADDR(B);", -1},
      {"W := ADDR(EB);", -1},
      {"W := @B;", -1},
      {"W := @BA[2];", -1},
      {"W := @(B);", 2},
      {"W := ADDR(5);", 2},
      {"W := ADDR(B;", 4},
      {"W := ADDR(BYTE);", 37},
      {"W := ADDR(Q) + @Q;", -1},
      {"F := BITHI(Q, 1);", 37},
      // Casts, swaps and extensions.
      {"I := ASINT(C);", -1},
      {"I := ASINT(R);", 83},
      {"W := SWAP_WORD(STR);", 83},
      {"B := SWAP(F);", 83},
      {"I := EXTENDTOINTEGER(S);", -1},
      {"I := EXTENDTOINTEGER(B);", 84},
      {"L := EXTENDTOLONGINT(I);", -1},
      {"L := EXTENDTOLONGINT(W);", 84},
      // Strings and conversions.
      {"B := LENGTH(STR);", -1},
      {"B := LENGTH('abc');", 2},
      {"B := LENGTH(B);", 38},
      {"F := COPY(STR, B, I) = 'ab';", -1},
      {"F := COPY('ab' + STR, 1, 2) = 'ab';", 2},
      {"F := COPY(STR, 1; 2) = 'ab';", 78},
      {"F := COPY(STR, 1, L) = 'ab';", 44},
      {"F := COPY(STR, R, 1) = 'ab';", 44},
      {"F := INTTOSTR(L) = 'ab';", -1},
      {"F := INTTOSTR(B, 2) = 'ab';", 4},
      {"F := INTTOSTR(R) = 'ab';", 44},
      {"F := INTTOHEX(W, R) = 'ab';", 44},
      {"F := INTTOHEX(C) = 'ab';", 44},
      {"L := STRTOINT(STR);", -1},
      {"L := STRTOINT(B);", 38},
      {"L := STRTOINTDEF(STR, I);", -1},
      {"L := STRTOINTDEF(STR; 1);", 78},
      {"L := STRTOINTDEF(STR, R);", 44},
      {"L := STRTOINTDEF(C, 1);", 38},
      {"B := LO(C) + HI(I);", -1},
      {"B := LO(L);", 43},
      {"B := HI(T);", 43},
      {"I := LOWORD(L) + HIWORD(L);", -1},
      {"I := LOWORD(W);", 104},
      {"C := UPCASE(C);", -1},
      {"C := UPCASE(B);", 113},
      {"I := POS(C, STR) + POS('ab', STR);", -1},
      {"I := POS(B, STR);", 38},
      {"I := POS('ab', B);", 38},
      {"I := POS('ab', BA);", 38},
      {"I := POS('ab'; STR);", 78},
      {"I := POS('ab', 'abc');", 2},
      {"I := POSN('a', STR, B) + POSN('a', STR, W) + POSN('a', STR, I);", -1},
      {"I := POSN('a', STR, L);", 43},
      {"I := POSN('a', STR 1);", 78},
      // Bits in memory.
      {"F := BITHI(B, C);", -1},
      {"F := BITLOW(5, 1);", 2},
      {"F := BITLOW(B 1);", 78},
  };
  for (const TErrorCase& c : cases)
    EXPECT_EQ(StatementError(c.Statement), c.Error < 0 ? "" : Message(c.Error)) << c.Statement;
}

// The second argument of INTTOHEX changes nothing: a literal there leaves no trace.
TEST_F(StandardFunctionsTest, IntToHexIgnoresItsWidth) {
  const Lines_t plain = Compile("p.pas", Program("F := INTTOHEX(W) = 'AB';"));
  EXPECT_EQ(Compile("p.pas", Program("F := INTTOHEX(W, 4) = 'AB';")), plain);
}

} // namespace
