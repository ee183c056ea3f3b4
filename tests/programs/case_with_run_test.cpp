// CASE, WITH and ASM statements on the target: programs built through the headless driver run
// on the simulated ATmega328P, and the branch each selector value took, the fields written
// through WITH cells and the values an ASM block left are read back from RAM.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the program and runs it until it sleeps; null with a test failure when the build or
// the run fails.
std::unique_ptr<TSimulatedAvr> BuildAndRun(const std::vector<std::string>& source, bool noConst) {
  return BuildAndRunProgram(source, {.Cycles = 2000000, .NoConst = noConst});
}

std::vector<uint8_t> Bytes(const TSimulatedAvr& avr, uint32_t address, size_t count) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i)
    bytes.push_back(avr.Data(address + static_cast<uint32_t>(i)));
  return bytes;
}

// Each CASE statement runs for the selector values K = 0..9 and records the number of the branch
// taken in its own row (0: none).
const std::vector<std::string> CaseProgram = {
    "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
    "VECTOR LONGJMP RESET;",
    "VAR RB: ARRAY[0..9] OF BYTE ABSOLUTE $0300; RC: ARRAY[0..9] OF BYTE ABSOLUTE $0310;",
    "  RW: ARRAY[0..9] OF BYTE ABSOLUTE $0320; RI: ARRAY[0..9] OF BYTE ABSOLUTE $0330;",
    "  RD: ARRAY[0..9] OF BYTE ABSOLUTE $0340;",
    "  K: BYTE; C: CHAR; W: WORD; I: INTEGER;",
    "BEGIN",
    "  FOR K := 0 TO 9 DO BEGIN",
    "    CASE K OF",
    "      1: RB[K] := 1;",
    "      3, 5: RB[K] := 2;",
    "      6..8: CASE K OF 7: RB[K] := 4 ELSE RB[K] := 3 END",
    "    END;",
    "    C := K + 63;",
    "    CASE C OF 'A'..'C': RC[K] := 1; 'E', 'G': RC[K] := 2; ELSE RC[K] := 3 END;",
    "    W := K; W := W + 250;",
    "    CASE W OF 250: RW[K] := 1; 252..255: RW[K] := 2; 0, 1, 2: RW[K] := 3; ELSE RW[K] := 4 END;",
    "    I := K; I := I - 3;",
    "    CASE I OF 0..1: RI[K] := 1; 253: RI[K] := 2; ELSE RI[K] := 3 END;",
    "    CASE K OF 2: RD[K] := 1; 3: RD[K] := 2; 4: RD[K] := 3; 5: RD[K] := 4; ELSE RD[K] := 5 END",
    "  END;",
    "  {#P  cli}{#P  sleep}",
    "END.",
};

TEST(CaseWithAsmOnTheTarget, CaseTakesTheBranchOfEachSelectorValue) {
  for (bool noConst : {false, true}) {
    const auto avr = BuildAndRun(CaseProgram, noConst);
    ASSERT_NE(avr, nullptr) << "NoConst " << noConst;
    // Single values, a list, a range with a nested CASE, and no match without ELSE.
    EXPECT_EQ(Bytes(*avr, 0x300, 10), (std::vector<uint8_t>{0, 1, 0, 2, 0, 2, 3, 4, 3, 0})) << noConst;
    // Characters '?'..'H'.
    EXPECT_EQ(Bytes(*avr, 0x310, 10), (std::vector<uint8_t>{3, 3, 1, 1, 1, 3, 2, 3, 2, 3})) << noConst;
    // Words 250..259: those above 255 match none of the byte labels, whatever their low byte.
    EXPECT_EQ(Bytes(*avr, 0x320, 10), (std::vector<uint8_t>{1, 4, 2, 2, 2, 2, 4, 4, 4, 4})) << noConst;
    // Integers -3..6: -3 is not the label 253.
    EXPECT_EQ(Bytes(*avr, 0x330, 10), (std::vector<uint8_t>{3, 3, 3, 1, 1, 3, 3, 3, 3, 3})) << noConst;
    // A jump table: values below its first, inside it and above it.
    EXPECT_EQ(Bytes(*avr, 0x340, 10), (std::vector<uint8_t>{5, 5, 1, 2, 3, 4, 5, 5, 5, 5})) << noConst;
  }
}

TEST(CaseWithAsmOnTheTarget, WithFieldsAndAsmBlocks) {
  const auto avr = BuildAndRun(
      {
          "LINK $0068, $0100 PROGRAM Main;",
          "VECTOR LONGJMP RESET;",
          "TYPE PS = ^TS;",
          "  TS = RECORD A, C: BYTE END;",
          "  TR = RECORD A: BYTE; W: WORD; N: RECORD A, B: BYTE END; Q: PS END;",
          "  TA = RECORD K: BYTE; AR: ARRAY[0..3] OF BYTE END;",
          "VAR R: TR ABSOLUTE $0300;", // A $0300, W $0301, N $0303, Q $0305
          "  S: TS ABSOLUTE $0310;",
          "  RA: ARRAY[0..2] OF TS ABSOLUTE $0320;",
          "  X: BYTE ABSOLUTE $0330; Y: WORD ABSOLUTE $0332; Z: BYTE ABSOLUTE $0334;",
          "  V: BYTE ABSOLUTE $0340; V2: BYTE ABSOLUTE $0341;",
          "  K: BYTE; P: PS; T: TA ABSOLUTE $0350;",
          "BEGIN",
          "  R.A := 1; S.A := 2;",
          // The innermost record's field wins; fields are read and written.
          "  WITH R, S DO BEGIN X := A; C := 9 END;",
          "  WITH R DO BEGIN",
          "    W := 1000; A := A + 10; Y := W + 1; N.A := 5;",
          "    WITH R.N DO B := A + 1",
          "  END;",
          // Records reached through a computed address and through pointers.
          "  K := 1;",
          "  WITH RA[K] DO BEGIN A := 3; C := A + 4 END;",
          "  P := 800;",
          "  WITH P^ DO A := 8;",
          "  {#P  ldi r24,$24}{#P  sts $0305,r24}{#P  ldi r24,$03}{#P  sts $0306,r24}", // R.Q := $0324
          "  WITH R.Q^ DO BEGIN A := 12; C := 13 END;",
          "  WITH R DO Z := Q^.C;",
          "  WITH R DO Q^.A := 15;",
          // Selectors after a field, on the target and in an expression.
          "  WITH T DO BEGIN K := 2; AR[K] := 21; AR[K + 1] := AR[K] + 1 END;",
          "  ASM",
          "    lds R24,$0330",
          "    subi R24,216",
          "    sts $0340,R24",
          "  END;",
          "  V2 := V + 1;",
          "  {#P  cli}{#P  sleep}",
          "END.",
      },
      false);
  ASSERT_NE(avr, nullptr);
  EXPECT_EQ(avr->Data(0x330), 2);                                  // X := A took S.A
  EXPECT_EQ(avr->Data(0x311), 9);                                  // S.C
  EXPECT_EQ(avr->Data(0x300), 11);                                 // R.A
  EXPECT_EQ(avr->DataWord(0x301), 1000);                           // R.W
  EXPECT_EQ(avr->DataWord(0x332), 1001);                           // Y
  EXPECT_EQ(Bytes(*avr, 0x303, 2), (std::vector<uint8_t>{5, 6}));  // R.N.A, R.N.B
  EXPECT_EQ(Bytes(*avr, 0x320, 6), (std::vector<uint8_t>{8, 0, 3, 7, 15, 13}));
  EXPECT_EQ(avr->Data(0x334), 13);                                 // Z := Q^.C
  EXPECT_EQ(Bytes(*avr, 0x350, 5), (std::vector<uint8_t>{2, 0, 0, 21, 22}));
  EXPECT_EQ(Bytes(*avr, 0x340, 2), (std::vector<uint8_t>{42, 43})); // the ASM block's result, read on
}

// Fields of an open record as the variables of predeclared routines and as the records of
// further WITH statements, and pointer fields assigned and read as pointers. Globals named like
// the fields must stay untouched.
TEST(CaseWithAsmOnTheTarget, WithFieldsAsVariableArgumentsAndRecords) {
  const auto avr = BuildAndRun(
      {
          "LINK $0068, $0100 PROGRAM Main;",
          "VECTOR LONGJMP RESET;",
          "TYPE PS = ^TS; TS = RECORD A, C: BYTE END; PB = ^BYTE;",
          "  TN = RECORD X: BYTE; Y: WORD END;",
          "  TR = RECORD A: BYTE; W: WORD; L: LONGINT; N: TN; Q: PS; QB: PB; S: STRING[7] END;",
          "  TH = RECORD M, P: PS; G: PB END;",
          // A $0300, W $0301, L $0303, N.X $0307, N.Y $0308, Q $030A, QB $030C, S $030E
          "VAR R: TR ABSOLUTE $0300;",
          "  A: BYTE ABSOLUTE $0330; W: WORD ABSOLUTE $0332;",
          "  V: WORD ABSOLUTE $0334; K: BYTE ABSOLUTE $0336; P: WORD ABSOLUTE $0338;",
          "  H: TH ABSOLUTE $0350; M, G, Q: PS; HM: WORD ABSOLUTE $0358; HG: WORD ABSOLUTE $035A;",
          "  HQ: WORD ABSOLUTE $035C;",
          "E2VAR EB: BYTE; EW: WORD;",
          "BEGIN",
          "  R.A := 1; R.W := 1000; R.L := 70000;",
          "  WITH R DO BEGIN",
          "    INC(A); INC(W); DEC(L); INC(A);",
          "    WITH N DO BEGIN X := 5; INC(X); Y := W + 1 END;",
          "    S := 'ab'; STRADD(S, 'cd')",
          "  END;",
          "  R.Q := 804; R.QB := $0340;",
          "  R.QB^ := 77; R.Q^.C := 12; V := R.Q;",
          "  WITH R, N DO INC(Y);",
          "  WITH R DO INC(Q^.A);",
          "  WITH R DO INC(QB^);",
          "  WITH R DO K := LENGTH(S);",
          "  WITH R DO P := ADDR(N);",
          "  WITH R DO BEGIN E2WRITE(EB, A); E2WRITE(EW, N.Y) END;",
          "  HEAPPTR := $0400;",
          "  WITH H DO BEGIN MARK(M); NEW(P); P^.C := 7; GETMEM(G, 10) END;",
          "  WITH H DO RELEASE(M); NEW(Q); HM := M; HG := G; HQ := Q;",
          "  {#P  cli}{#P  sleep}",
          "END.",
      },
      false);
  ASSERT_NE(avr, nullptr);
  EXPECT_EQ(avr->Data(0x300), 3);                                   // INC(A) twice
  EXPECT_EQ(avr->DataWord(0x301), 1001);                            // INC(W)
  EXPECT_EQ(Bytes(*avr, 0x303, 4), (std::vector<uint8_t>{0x6F, 0x11, 0x01, 0x00})); // DEC(L): 69999
  EXPECT_EQ(avr->Data(0x307), 6);                                   // N.X through WITH N
  EXPECT_EQ(avr->DataWord(0x308), 1003);                            // N.Y := W + 1, then INC(Y)
  EXPECT_EQ(avr->DataWord(0x30A), 804);                             // R.Q := 804
  EXPECT_EQ(avr->DataWord(0x30C), 0x340);                           // R.QB := $0340
  EXPECT_EQ(Bytes(*avr, 0x30E, 5), (std::vector<uint8_t>{4, 'a', 'b', 'c', 'd'})); // STRADD(S, ...)
  EXPECT_EQ(Bytes(*avr, 0x324, 2), (std::vector<uint8_t>{1, 12}));  // INC(Q^.A), R.Q^.C
  EXPECT_EQ(avr->Data(0x340), 78);                                  // R.QB^ := 77, INC(QB^)
  EXPECT_EQ(Bytes(*avr, 0x330, 4), (std::vector<uint8_t>{0, 0, 0, 0})); // the globals A and W
  EXPECT_EQ(avr->DataWord(0x334), 804);                             // V := R.Q
  EXPECT_EQ(avr->Data(0x336), 4);                                   // LENGTH(S)
  EXPECT_EQ(avr->DataWord(0x338), 0x307);                           // ADDR(N)
  // MARK, NEW, GETMEM and RELEASE on the pointer fields of H.
  EXPECT_EQ(avr->DataWord(0x350), 0x400);
  EXPECT_EQ(avr->DataWord(0x352), 0x400);
  EXPECT_EQ(avr->Data(0x401), 7);
  EXPECT_EQ(avr->DataWord(0x354), 0x402);
  EXPECT_EQ(Bytes(*avr, 0x358, 4), (std::vector<uint8_t>{0, 0, 0, 0})); // the globals M and G
  EXPECT_EQ(avr->DataWord(0x35C), 0x400);                               // the heap given back
  const std::vector<uint8_t> eeprom = avr->Eeprom();
  ASSERT_GE(eeprom.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 3), (std::vector<uint8_t>{3, 0xEB, 0x03}));
}

// Routines that run their own WITH statement again before it ends: directly, as a function
// inside an expression, through a routine declared inside them, and through a forward
// heading. Each activation must go on with its own record after the inner one returns.
TEST(CaseWithAsmOnTheTarget, RecursionKeepsEachActivationsOpenRecord) {
  const auto avr = BuildAndRun(
      {
          "LINK $0068, $0100 PROGRAM Main;",
          "VECTOR LONGJMP RESET;",
          "{#K+}",
          "TYPE TR = RECORD V: BYTE; D: WORD END; S8 = STRING[8]; TS = RECORD V: BYTE; S: S8 END;",
          "VAR OA: ARRAY[0..7] OF BYTE ABSOLUTE $0300; OB: ARRAY[0..7] OF WORD ABSOLUTE $0310;",
          "  OC: ARRAY[0..7] OF BYTE ABSOLUTE $0330; OD: ARRAY[0..7] OF BYTE ABSOLUTE $0340;",
          "  OE: ARRAY[0..7] OF BYTE ABSOLUTE $0350; RS: TS ABSOLUTE $0360; T: S8 ABSOLUTE $0370;",
          "PROCEDURE Walk(N: BYTE);",
          "VAR R: TR;",
          "BEGIN",
          "  WITH R DO BEGIN",
          "    V := N;",
          "    IF N > 0 THEN Walk(N - 1);",
          "    OA[N] := V",
          "  END",
          "END;",
          "FUNCTION Sum(N: BYTE): WORD;",
          "VAR R: TR;",
          "BEGIN",
          "  WITH R DO BEGIN",
          "    V := N;",
          "    IF N = 0 THEN D := 0 ELSE D := Sum(N - 1) + V;",
          "    OB[N] := D;",
          "    Sum := D",
          "  END",
          "END;",
          // A routine declared inside one that holds a record open finds the frame around it
          // and calls that one again.
          "PROCEDURE Outer(N: BYTE);",
          "VAR R: TR;",
          "  PROCEDURE Inner; BEGIN OE[N] := N + 30; IF N > 0 THEN Outer(N - 1) END;",
          "BEGIN",
          "  WITH R DO BEGIN V := N + 10; Inner; OC[N] := V END",
          "END;",
          "PROCEDURE Pong(N: BYTE); FORWARD;",
          "PROCEDURE Ping(N: BYTE);",
          "VAR R: TR;",
          "BEGIN",
          "  WITH R DO BEGIN V := N + 20; Pong(N); OD[N] := V END",
          "END;",
          "PROCEDURE Pong(N: BYTE);",
          "BEGIN",
          "  IF N > 0 THEN Ping(N - 1)",
          "END;",
          // A static function leaves its string result on the run-time stack, above the cell
          // kept under it.
          "{#K-}",
          "FUNCTION Name(N: BYTE): S8;",
          "BEGIN",
          "  WITH RS DO BEGIN V := N; IF N = 0 THEN Name := 'xy' ELSE BEGIN S := Name(N - 1); Name := S END END",
          "END;",
          "BEGIN",
          "  T := Name(2);",
          "  Walk(3);",
          "  Ping(2);",
          "  Outer(2);",
          "  OB[7] := Sum(4);",
          "  {#P  cli}{#P  sleep}",
          "END.",
      },
      false);
  ASSERT_NE(avr, nullptr);
  EXPECT_EQ(Bytes(*avr, 0x300, 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(Bytes(*avr, 0x310, 10), (std::vector<uint8_t>{0, 0, 1, 0, 3, 0, 6, 0, 10, 0}));
  EXPECT_EQ(avr->DataWord(0x31E), 10); // Sum(4)
  EXPECT_EQ(Bytes(*avr, 0x340, 3), (std::vector<uint8_t>{20, 21, 22}));
  EXPECT_EQ(Bytes(*avr, 0x330, 3), (std::vector<uint8_t>{10, 11, 12}));
  EXPECT_EQ(Bytes(*avr, 0x350, 3), (std::vector<uint8_t>{30, 31, 32})); // Inner read N of Outer
  EXPECT_EQ(Bytes(*avr, 0x370, 3), (std::vector<uint8_t>{2, 'x', 'y'}));
}

// A routine of another module that calls back a routine this module exports runs that
// routine's WITH statement again; each run goes on with its own record and the stack is left
// as it was.
TEST(CaseWithAsmOnTheTarget, ACallBackFromAnotherModuleKeepsTheOpenRecord) {
  TTempDir dir;
  dir.Write("Back.Asm", CrLf({"\tGLOBAL\t@E", "\tEXTERN\t@MAIN|BACK", "\tCODE", "@E:", "\tREGUSE\t#@E",
                              "\t.CALL\t@MAIN|BACK", "\tRET", "\tREGEND", "\tEND"}));
  const std::vector<std::string> program = {
      "LINK $0068, $0100 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE TR = RECORD A, B: BYTE END;",
      "VAR G: ARRAY[0..3] OF TR ABSOLUTE $0300; Depth: BYTE;",
      "PROCEDURE E; EXTERNAL;",
      "PROCEDURE Back; GLOBAL;",
      "VAR N: BYTE;",
      "BEGIN",
      "  N := Depth;",
      "  WITH G[N] DO BEGIN A := N; IF Depth < 3 THEN BEGIN Depth := Depth + 1; E END; B := 10 + A END",
      "END;",
      "BEGIN Depth := 0; Back; {#P  cli}{#P  sleep} END."};
  dir.Write("Main.pas", CrLf(program));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              "[Sources]", "Source1=Main.pas", "Source2=Back.Asm", "Source3=Runtime.Asm",
                              "Source4=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "'", output), 0) << output;
  const auto avr = RunBuiltProgram(dir, program);
  ASSERT_NE(avr, nullptr);
  EXPECT_EQ(Bytes(*avr, 0x300, 8), (std::vector<uint8_t>{0, 10, 1, 11, 2, 12, 3, 13}));
  EXPECT_EQ(avr->StackPointer(), 0x8FF);
}

} // namespace
