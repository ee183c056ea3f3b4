// Statements on the target: programs built through the headless driver run on the simulated
// ATmega328P, and what the branches they took left in RAM shows that the labels and jumps of
// the control structures land where they should.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the program (its lines between the heading and the final "END.") and runs it until it
// sleeps; null with a test failure when the build or the run fails.
std::unique_ptr<TSimulatedAvr> BuildAndRunStatements(const std::vector<std::string>& lines) {
  std::vector<std::string> source = {"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;"};
  source.insert(source.end(), lines.begin(), lines.end());
  return BuildAndRunProgram(source, {.Cycles = 5000000});
}

// Lines passed through to the assembly text that add one to the RAM cell: they count how often
// the place they stand in ran.
std::string Count(unsigned cell) {
  char text[128];
  std::snprintf(text, sizeof text, "{#P  lds r24,$%04X}{#P  inc r24}{#P  sts $%04X,r24}", cell, cell);
  return text;
}

const char* const Stop = "{#P  cli}{#P  sleep}";

TEST(StatementsOnTheTarget, ConstantConditionsAndGotoTakeTheirBranches) {
  const auto avr = BuildAndRunStatements({
      "LABEL SKIP, BACK, DONE;",
      "BEGIN",
      "  IF FALSE THEN BEGIN " + Count(0x300) + " END ELSE BEGIN " + Count(0x301) + " END;",
      "  IF TRUE THEN BEGIN " + Count(0x302) + " END ELSE BEGIN " + Count(0x303) + " END;",
      "  WHILE TRUE DO BEGIN " + Count(0x304) + " BREAK; " + Count(0x305) + " END;",
      "  WHILE FALSE DO BEGIN " + Count(0x306) + " END;",
      "  REPEAT " + Count(0x307) + " UNTIL TRUE;",
      "  GOTO SKIP;",
      "  BEGIN " + Count(0x308) + " END;",
      "  BACK: BEGIN " + Count(0x309) + " END;",
      "  GOTO DONE;",
      "  SKIP: BEGIN " + Count(0x30A) + " END;",
      "  GOTO BACK;",
      "  DONE: BEGIN " + Count(0x30B) + " END;",
      std::string("  ") + Stop,
      "END.",
  });
  ASSERT_NE(avr, nullptr);
  const int expected[] = {0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1};
  for (unsigned i = 0; i < sizeof expected / sizeof expected[0]; ++i)
    EXPECT_EQ(avr->Data(0x300 + i), expected[i]) << "cell $" << std::hex << 0x300 + i;
}

// Loops over variables: FOR up and down over whole ranges (the step past 255 or 127 must still
// end the loop), empty ranges, limits of a wider type, WHILE and REPEAT with BREAK and CONTINUE
// in nested statements.
TEST(StatementsOnTheTarget, LoopsCountWhatTheyShould) {
  const auto avr = BuildAndRunStatements({
      "VAR B, C: BYTE; W: WORD; I: INTEGER; S: SHORTINT; L: LONGINT;",
      "  N0: WORD ABSOLUTE $0300; N1: WORD ABSOLUTE $0302; N2: BYTE ABSOLUTE $0304;",
      "  E2: BYTE ABSOLUTE $0305; N3: BYTE ABSOLUTE $0306; N4: WORD ABSOLUTE $0308;",
      "  SUMW: WORD ABSOLUTE $030A; N5: BYTE ABSOLUTE $030C; LAST: BYTE ABSOLUTE $030D;",
      "  WH: BYTE ABSOLUTE $030E; RP: BYTE ABSOLUTE $030F; NB: WORD ABSOLUTE $0310;",
      "  LL: LONGINT ABSOLUTE $0314; N6: WORD ABSOLUTE $0318; N7: WORD ABSOLUTE $031A;",
      "  N8: WORD ABSOLUTE $031C; AFTER: BYTE ABSOLUTE $031E;",
      "BEGIN",
      "  N0 := 0; FOR B := 0 TO 255 DO N0 := N0 + 1;",
      "  N1 := 0; FOR B := 255 DOWNTO 0 DO N1 := N1 + 1;",
      "  N2 := 0; FOR B := 5 TO 4 DO N2 := N2 + 1; E2 := B;",
      "  C := 255; N3 := 0; FOR B := 250 TO C DO N3 := N3 + 1;",
      "  N4 := 0; FOR S := -128 TO 127 DO N4 := N4 + 1;",
      "  SUMW := 0; FOR W := 1 TO 10 DO SUMW := SUMW + W;",
      "  N5 := 0; FOR I := 3 DOWNTO -2 DO N5 := N5 + 1;",
      "  FOR B := 1 TO 10 DO ; LAST := B;",
      "  WH := 0; B := 0;",
      "  WHILE B < 100 DO BEGIN",
      "    B := B + 1;",
      "    IF B > 10 THEN BREAK;",
      "    IF (B AND 1) = 0 THEN CONTINUE;",
      "    WH := WH + 1",
      "  END;",
      "  RP := 0; B := 0;",
      "  REPEAT B := B + 1; IF B = 3 THEN CONTINUE; RP := RP + B UNTIL B >= 5;",
      "  NB := 0;",
      "  FOR B := 1 TO 5 DO",
      "    FOR C := 1 TO 5 DO BEGIN",
      "      IF C > B THEN BREAK;",
      "      NB := NB + 1",
      "    END;",
      "  LL := 0; FOR L := 100000 TO 100003 DO LL := LL + L;",
      "  N6 := 0; FOR I := 32760 TO 32767 DO N6 := N6 + 1;",
      "  W := 300; N7 := 0; FOR B := 250 TO W DO N7 := N7 + 1;",
      "  N8 := 0; FOR W := 2 DOWNTO 0 DO N8 := N8 + 1;",
      "  AFTER := 1;",
      std::string("  ") + Stop,
      "END.",
  });
  ASSERT_NE(avr, nullptr);
  EXPECT_EQ(avr->DataWord(0x300), 256) << "BYTE 0 TO 255";
  EXPECT_EQ(avr->DataWord(0x302), 256) << "BYTE 255 DOWNTO 0";
  EXPECT_EQ(avr->Data(0x304), 0) << "empty range";
  EXPECT_EQ(avr->Data(0x305), 5) << "the variable keeps its start value after an empty range";
  EXPECT_EQ(avr->Data(0x306), 6) << "BYTE up to a variable limit of 255";
  EXPECT_EQ(avr->DataWord(0x308), 256) << "SHORTINT -128 TO 127";
  EXPECT_EQ(avr->DataWord(0x30A), 55) << "WORD 1 TO 10 summed";
  EXPECT_EQ(avr->Data(0x30C), 6) << "INTEGER 3 DOWNTO -2";
  EXPECT_EQ(avr->Data(0x30D), 11) << "the first value beyond the limit after the loop";
  EXPECT_EQ(avr->Data(0x30E), 5) << "WHILE with BREAK and CONTINUE";
  EXPECT_EQ(avr->Data(0x30F), 12) << "REPEAT with CONTINUE";
  EXPECT_EQ(avr->DataWord(0x310), 15) << "BREAK leaves the inner loop only";
  EXPECT_EQ(avr->DataWord(0x314) | avr->DataWord(0x316) << 16, 400006u) << "LONGINT loop";
  EXPECT_EQ(avr->DataWord(0x318), 8) << "INTEGER up to 32767";
  EXPECT_EQ(avr->DataWord(0x31A), 6) << "BYTE up to a WORD limit beyond its range";
  EXPECT_EQ(avr->DataWord(0x31C), 3) << "WORD down to 0";
  EXPECT_EQ(avr->Data(0x31E), 1);
}

} // namespace
