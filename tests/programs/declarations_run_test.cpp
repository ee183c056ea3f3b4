// Declared variables on the target: a program built through the headless driver stores the
// addresses the linker gave its variables, and values through ABSOLUTE variables, in fixed RAM
// cells, and the simulated ATmega328P shows where they landed.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(DeclaredVariablesOnTheTarget, LieInDeclarationOrderFromTheDataStart) {
  const auto avr = BuildAndRunProgram({
      "LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;",
      "TYPE TR = RECORD F1: WORD; F2: BYTE END;",
      "VAR A: BYTE; W: WORD; X: ARRAY[1..3] OF BYTE; R: TR; S: STRING[4];",
      "  HW: BYTE ABSOLUTE $0300; F: BYTE ABSOLUTE A; LAST: BYTE;",
      "E2VAR EA: BYTE; EB: WORD;", "BEGIN",
      "{#P  ldi r24,.LO(MAIN|X)}", "{#P  sts $0310,r24}",
      "{#P  ldi r24,.HI(MAIN|X)}", "{#P  sts $0311,r24}",
      "{#P  ldi r24,.LO(MAIN|R)}", "{#P  sts $0312,r24}",
      "{#P  ldi r24,.LO(MAIN|LAST)}", "{#P  sts $0313,r24}",
      "{#P  ldi r24,.LO(MAIN|EB)}", "{#P  sts $0314,r24}",
      "{#P  ldi r24,77}", "{#P  sts MAIN|F,r24}",
      "{#P  ldi r24,88}", "{#P  sts MAIN|HW,r24}",
      "{#P  cli}", "{#P  sleep}", "END."});
  ASSERT_TRUE(avr);
  EXPECT_EQ(avr->DataWord(0x310), 0x103);  // after A and W
  EXPECT_EQ(avr->Data(0x312), 0x06);       // after the three bytes of X
  EXPECT_EQ(avr->Data(0x313), 0x0E);       // after R (3 bytes) and S (5 bytes); HW and F take none
  EXPECT_EQ(avr->Data(0x314), 0x01);       // the EEPROM has its own addresses
  EXPECT_EQ(avr->Data(0x100), 77);         // F is A
  EXPECT_EQ(avr->Data(0x300), 88);
}

// A unit's interface variables reach the program through the interface file and the link: the
// program's stores land in the unit's cells.
TEST(DeclaredVariablesOnTheTarget, AUnitsInterfaceVariablesAreTheProgramsToo) {
  const auto avr = BuildAndRunWithUnit(
      {"UNIT Cells;", "INTERFACE", "CONST COUNT = 3;", "VAR TOTAL: WORD; FLAGS: ARRAY[1..COUNT] OF BYTE;",
       "IMPLEMENTATION", "VAR OWN: BYTE;", "END."},
      {"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;", "USES Cells;",
       "VAR MINE: ARRAY[0..COUNT] OF BYTE;", "BEGIN",
       "{#P  ldi r24,.LO(FLAGS)}", "{#P  sts $0310,r24}",
       "{#P  ldi r24,.LO(MAIN|MINE)}", "{#P  sts $0311,r24}",
       "{#P  ldi r24,.LO(TOTAL)}", "{#P  sts $0312,r24}",
       "{#P  ldi r24,99}", "{#P  sts TOTAL+1,r24}",
       "{#P  cli}", "{#P  sleep}", "END."});
  ASSERT_TRUE(avr);
  EXPECT_EQ(avr->Data(0x311), 0x00);  // the program's own variable first
  // The unit is linked after the project's modules; its variables keep their order.
  const uint32_t total = 0x100 + avr->Data(0x312);
  EXPECT_GE(total, 0x104u);
  EXPECT_EQ(0x100u + avr->Data(0x310), total + 2);
  EXPECT_EQ(avr->Data(total + 1), 99);
}

// Without scoped names (a unit's default, or {#L-}) a variable's plain name may read as a number
// to the assembler (CH as $C, B and H as 0, X0C as 12, ABH as $AB) or as a register (R5); such
// variables still get cells of their own, in the program and across the unit's link.
TEST(DeclaredVariablesOnTheTarget, PlainNamesThatLookLikeNumbersOrRegistersKeepTheirOwnCells) {
  const auto avr = BuildAndRunWithUnit(
      {"UNIT Cells;", "INTERFACE", "VAR CH, B: BYTE;", "IMPLEMENTATION", "END."},
      {"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;", "USES Cells;", "{#L-}",
       "VAR H, X0C, R5, ABH: BYTE; AL: BYTE ABSOLUTE H; TB: ARRAY[0..7] OF BYTE ABSOLUTE $0300;",
       "BEGIN", "  CH := 1; B := 2; H := 3; X0C := 4; R5 := 5; ABH := 6;",
       "  TB[0] := CH; TB[1] := B; TB[2] := H; TB[3] := X0C; TB[4] := R5; TB[5] := ABH; TB[6] := AL;",
       "{#P  cli}", "{#P  sleep}", "END."});
  ASSERT_TRUE(avr);
  const int expected[] = {1, 2, 3, 4, 5, 6, 3};
  for (unsigned i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(avr->Data(0x300 + i), expected[i]) << "TB[" << i << "]";
}

// An EXTERNAL variable of a routine compiled under {#K+} is the other module's cell, named by the
// routine and the variable (P|X here), and takes no cell of the frame: the parameter and the
// variables around it keep their places.
TEST(DeclaredVariablesOnTheTarget, AnExternalVariableOfAFrameRoutineIsTheOtherModulesCell) {
  TTempDir dir;
  dir.Write("Cells.Asm", CrLf({"\tGLOBAL\tP|X", "\tDATA", "P|X:\tDS\t2", "\tEND"}));
  const std::vector<std::string> program = {
      "LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;",
      "VAR R: ARRAY[0..2] OF WORD ABSOLUTE $0300;", "{#K+}",
      "PROCEDURE P(V: WORD); VAR K: WORD; X: WORD; EXTERNAL; J: WORD;",
      "BEGIN K := V + 1; J := V + 2; X := K; R[0] := V; R[1] := K; R[2] := J END;", "{#K-}",
      "BEGIN", "  P(1234);", "{#P  lds r24,P|X}", "{#P  sts $0310,r24}", "{#P  lds r24,P|X+1}",
      "{#P  sts $0311,r24}", "{#P  cli}", "{#P  sleep}", "END."};
  dir.Write("Main.pas", CrLf(program));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              "[Sources]", "Source1=Main.pas", "Source2=Cells.Asm", "Source3=Runtime.Asm",
                              "Source4=Undefined"}));
  std::string output;
  ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "'", output), 0) << output;
  const auto avr = RunBuiltProgram(dir, program);
  ASSERT_TRUE(avr);
  EXPECT_EQ(avr->DataWord(0x300), 1234);
  EXPECT_EQ(avr->DataWord(0x302), 1235);
  EXPECT_EQ(avr->DataWord(0x304), 1236);
  EXPECT_EQ(avr->DataWord(0x310), 1235); // X, in the other module
}

} // namespace
