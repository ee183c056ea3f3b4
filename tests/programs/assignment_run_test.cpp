// Assignments compiled in whole programs, built through the headless driver and run on the
// simulated ATmega328P: targets with field, index and pointer selectors, several dimensions,
// stores that widen, narrow and convert, and the errors of bad targets.
#include "support/compile_fixture.h"
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> Declarations = {
    "LINK $0068, $0100 PROGRAM Main;",
    "VECTOR LONGJMP RESET;",
    "TYPE PR = ^TR;",
    "  TR = RECORD B: BYTE; W: WORD; L: LONGINT; Q: PR END;",
    "VAR W: ARRAY[1..5] OF WORD ABSOLUTE $0300;",
    "  R: TR ABSOLUTE $0310;",
    "  M: ARRAY[0..2, 1..3] OF BYTE ABSOLUTE $0320;",
    "  RA: ARRAY[1..3] OF TR ABSOLUTE $0330;",
    "  B: BYTE ABSOLUTE $0360; I: INTEGER ABSOLUTE $0362; L: LONGINT ABSOLUTE $0364;",
    "  C: CHAR ABSOLUTE $0368; P: PR; PA: PR ABSOLUTE $036C; PB: PR ABSOLUTE PA;",
    "  T: ARRAY[0..3] OF TRIPLET ABSOLUTE $0370;",
};

struct TStoreCase {
  const char* Statement;
  uint32_t Address;
  std::vector<uint8_t> Bytes;
};

TEST(AssignmentsOnTheTarget, EveryTargetFormReceivesItsValue) {
  const TStoreCase cases[] = {
      {"W[2] := 1234;", 0x0302, {0xD2, 0x04}},
      {"W[5] := 7;", 0x0308, {7, 0}},
      {"R.W := 4660;", 0x0311, {0x34, 0x12}},
      {"R.L := 100000;", 0x0313, {0xA0, 0x86, 0x01, 0x00}},
      {"M[1, 2] := 7;", 0x0320 + 3 + 1, {7}},
      {"M[2][3] := 9;", 0x0320 + 6 + 2, {9}},
      {"RA[2].B := 200;", 0x0330 + 9, {200}},
      {"RA[3].L := 5;", 0x0330 + 18 + 3, {5, 0, 0, 0}},
      {"T[2] := 70000;", 0x0376, {0x70, 0x11, 0x01}},
      {"B := 77;", 0x0360, {77}},
      {"I := 5;", 0x0362, {5, 0}},
      {"L := 70000;", 0x0364, {0x70, 0x11, 0x01, 0x00}},
      {"C := 65;", 0x0368, {65}},
      {"P := 816;", 0x036A, {0x30, 0x03}},
      // PB lies over PA, which lies at $036C: pointers declared ABSOLUTE have no cells of their own.
      {"PB := 4660;", 0x036C, {0x34, 0x12}},
      {"P^.W := 3;", 0x0331, {3, 0}},
      {"P^.B := 42;", 0x0330, {42}},
      // R.Q points to $033C (set below).
      {"R.Q^.W := 4097;", 0x033D, {0x01, 0x10}},
  };
  std::vector<std::string> source = Declarations;
  source.push_back("BEGIN");
  for (const char* line : {"{#P  ldi r24,$3C}", "{#P  sts $0317,r24}", "{#P  ldi r24,$03}", "{#P  sts $0318,r24}"})
    source.push_back(line);
  for (const TStoreCase& c : cases)
    source.push_back(std::string("  ") + c.Statement);
  // P is copied where the test reads it.
  for (const char* line : {"{#P  lds r24,MAIN|P}", "{#P  sts $036A,r24}", "{#P  lds r24,MAIN|P+1}", "{#P  sts $036B,r24}"})
    source.push_back(line);
  source.push_back("{#P  cli}");
  source.push_back("{#P  sleep}");
  source.push_back("END.");
  const auto avr = BuildAndRunProgram(source, {.Cycles = 1000000});
  ASSERT_TRUE(avr);
  for (const TStoreCase& c : cases) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < c.Bytes.size(); ++i)
      bytes.push_back(avr->Data(c.Address + static_cast<uint32_t>(i)));
    EXPECT_EQ(bytes, c.Bytes) << c.Statement;
  }
}

class AssignmentCompile : public TCompileFixture {
protected:
  std::string ErrorOf(const std::string& statement) {
    std::vector<std::string> source = Declarations;
    source.erase(source.begin() + 1);
    source.push_back("BEGIN");
    source.push_back(statement);
    source.push_back("END.");
    return TCompileFixture::ErrorOf("p.pas", CrLf(source));
  }
};

TEST_F(AssignmentCompile, CommasBetweenIndexesStepIntoTheElementType) {
  ASSERT_EQ(ErrorOf("M[1, 2] := 7;"), "");
  const std::vector<std::string> commas = LoadTextFile(project / "p.ASM");
  ASSERT_EQ(ErrorOf("M[1][2] := 7;"), "");
  EXPECT_EQ(LoadTextFile(project / "p.ASM"), commas);
}

TEST_F(AssignmentCompile, BadTargetsAndMismatchedTypesStopTheCompile) {
  const struct {
    const char* Statement;
    Err Error;
  } cases[] = {
      {"P.W := 1;", Err::ExpectedCaretOnRight},     // selectors after a pointer without "^"
      {"R.ZZ := 1;", Err::UndefinedIdentifier},     // no such field
      {"R. := 1;", Err::ExpectedIdentifier},        // no field name
      {"B.W := 1;", Err::FieldSelectorNeedsRecord}, // a field of a non-record
      {"M[1, 2, 3] := 1;", Err::TooManyDimensions}, // more indexes than dimensions
      {"W(1) := 1;", Err::ExpectedOpeningBracket},
      {"W[1 := 1;", Err::ExpectedClosingBracket},
      {"B = 1;", Err::ExpectedBecomes},
      {"C := 300;", Err::AssignmentTypesDiffer},    // a WORD is no CHAR
      {"R := 1;", Err::AssignmentTypesDiffer},      // a number is no record
      {"R.Q := R;", Err::AssignmentTypesDiffer},    // a record is no pointer
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(c.Statement), MessageOf(c.Error)) << c.Statement;
  EXPECT_EQ(ErrorOf("RA[1].Q^.L := 1;"), "");
}

} // namespace
