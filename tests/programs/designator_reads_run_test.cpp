// Variables with selectors read in expressions, in whole programs built through the headless
// driver and run on the simulated ATmega328P: elements by byte and word index, several
// dimensions, arrays of records, record fields, pointer targets and pointer fields, with the
// same designator used several times in a statement so that its address code is shared.
#include "platform/file_names.h"
#include "support/compile_fixture.h"
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TBuiltProgram {
  std::unique_ptr<TSimulatedAvr> Avr;
  std::string AsmText;
};

// Builds the program (its lines between the heading and the final "END.") and runs it until it
// sleeps; no simulator with a test failure when the build or the run fails.
TBuiltProgram BuildAndRunReads(const std::vector<std::string>& lines) {
  std::vector<std::string> source = {"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;"};
  source.insert(source.end(), lines.begin(), lines.end());
  TTempDir dir;
  TBuiltProgram built;
  if (!BuildProgram(dir, source))
    return built;
  built.AsmText = dir.Read(ExtractFileName(ResolveFileName(dir / "Main.ASM")));
  built.Avr = RunBuiltProgram(dir, source, {.Cycles = 2000000});
  return built;
}

const char* const Stop = "  {#P  cli}{#P  sleep}";

const std::vector<std::string> Declarations = {
    "TYPE PR = ^TR;",
    "  TR = RECORD B: BYTE; W: WORD; I: INTEGER; Q: PR END;",
    "VAR A: ARRAY[1..8] OF BYTE ABSOLUTE $0300;",
    "  V: ARRAY[0..5] OF WORD ABSOLUTE $0310;",
    "  M: ARRAY[1..3, 0..3] OF WORD ABSOLUTE $0320;",
    "  RA: ARRAY[1..4] OF TR ABSOLUTE $0340;",
    "  R: TR ABSOLUTE $0360;",
    "  L: ARRAY[1..3] OF LONGINT ABSOLUTE $0370;",
    "  P: PR ABSOLUTE $0380;",
    "  I, J: BYTE; K: WORD;",
    "  Out: ARRAY[0..15] OF WORD ABSOLUTE $0400;",
    "  OutL: LONGINT ABSOLUTE $0440;",
    "  Flag: BOOLEAN ABSOLUTE $0444;",
};

// The data the program fills in before it reads it, computed here the same way.
struct TModel {
  uint8_t A[9] = {};
  uint16_t V[6] = {};
  uint16_t M[4][4] = {};
  struct {
    uint8_t B;
    uint16_t W;
    int16_t I;
  } RA[5] = {}, R = {};
  int32_t L[4] = {};
  TModel() {
    for (int i = 1; i <= 8; ++i)
      A[i] = static_cast<uint8_t>(i * 3 + 1);
    for (int k = 0; k <= 5; ++k)
      V[k] = static_cast<uint16_t>(k * 100 + 7);
    for (int i = 1; i <= 3; ++i)
      for (int j = 0; j <= 3; ++j)
        M[i][j] = static_cast<uint16_t>(i * 10 + j);
    for (int i = 1; i <= 4; ++i)
      RA[i] = {static_cast<uint8_t>(i), static_cast<uint16_t>(i * 1000), static_cast<int16_t>(-i * 5)};
    R = {9, 500, -20};
    L[1] = 100000;
    L[2] = 2;
    L[3] = -7;
  }
};

const std::vector<std::string> Filling = {
    "  FOR I := 1 TO 8 DO A[I] := I * 3 + 1;",
    "  FOR K := 0 TO 5 DO V[K] := K * 100 + 7;",
    "  FOR I := 1 TO 3 DO FOR J := 0 TO 3 DO M[I, J] := I * 10 + J;",
    "  FOR I := 1 TO 4 DO BEGIN RA[I].B := I; RA[I].W := I * 1000; RA[I].I := -I * 5 END;",
    "  R.B := 9; R.W := 500; R.I := -20;",
    "  L[1] := 100000; L[2] := 2; L[3] := -7;",
    // P points to RA[2], R.Q to RA[3].
    "  P := $0347;",
    "{#P  ldi r24,$4E}{#P  sts $0365,r24}{#P  ldi r24,$03}{#P  sts $0366,r24}",
};

struct TReadCase {
  std::string Statement;
  uint32_t Address; // where the statement stores its result
  int Size;         // bytes of the result
  uint32_t Expected;
};

uint32_t ReadValue(const TSimulatedAvr& avr, uint32_t address, int size) {
  uint32_t value = 0;
  for (int n = size - 1; n >= 0; --n)
    value = value << 8 | avr.Data(address + static_cast<uint32_t>(n));
  return value;
}

TEST(DesignatorReadsOnTheTarget, SelectedValuesInExpressionsEqualTheModel) {
  const TModel m;
  const int i = 3, j = 2, k = 4;
  const auto out = [](unsigned n) { return 0x0400u + 2 * n; };
  const auto w = [](int value) { return static_cast<uint32_t>(static_cast<uint16_t>(value)); };
  const TReadCase cases[] = {
      {"Out[0] := A[I] + A[I] + A[J];", out(0), 2, w(m.A[i] + m.A[i] + m.A[j])},
      {"Out[1] := V[K] * 2 + V[K];", out(1), 2, w(m.V[k] * 2 + m.V[k])},
      {"Out[2] := M[I, J] + M[I][J + 1] + M[I, J];", out(2), 2, w(m.M[i][j] + m.M[i][j + 1] + m.M[i][j])},
      {"Out[3] := RA[I].W + RA[I].B + RA[J].W + RA[I].W;", out(3), 2,
       w(m.RA[i].W + m.RA[i].B + m.RA[j].W + m.RA[i].W)},
      {"Out[4] := R.W + R.B;", out(4), 2, w(m.R.W + m.R.B)},
      {"Out[5] := P^.W + P^.B + P^.W;", out(5), 2, w(m.RA[2].W + m.RA[2].B + m.RA[2].W)},
      {"Out[6] := A[A[J]] + A[J];", out(6), 2, w(m.A[m.A[j]] + m.A[j])},
      {"Out[7] := WORD(RA[J].I);", out(7), 2, w(m.RA[j].I)},
      {"Out[8] := R.Q^.W + R.Q^.B;", out(8), 2, w(m.RA[3].W + m.RA[3].B)},
      {"Out[9] := M[3, 3] + V[5] + A[8];", out(9), 2, w(m.M[3][3] + m.V[5] + m.A[8])},
      {"Out[10] := V[K - 1] - V[K - 2];", out(10), 2, w(m.V[k - 1] - m.V[k - 2])},
      {"Out[11] := RA[I + 1].W DIV RA[J - 1].W;", out(11), 2, w(m.RA[i + 1].W / m.RA[j - 1].W)},
      {"OutL := L[J] + L[1] + L[J];", 0x0440, 4, static_cast<uint32_t>(m.L[j] + m.L[1] + m.L[j])},
      {"Flag := A[I] = A[I];", 0x0444, 1, 1},
  };
  std::vector<std::string> program = Declarations;
  program.push_back("BEGIN");
  program.insert(program.end(), Filling.begin(), Filling.end());
  program.push_back("  I := 3; J := 2; K := 4;");
  for (const TReadCase& c : cases)
    program.push_back("  " + c.Statement);
  program.push_back(Stop);
  program.push_back("END.");
  const TBuiltProgram built = BuildAndRunReads(program);
  ASSERT_NE(built.Avr, nullptr);
  for (const TReadCase& c : cases)
    EXPECT_EQ(ReadValue(*built.Avr, c.Address, c.Size), c.Expected) << c.Statement;
}

// The lines of the assembly text, and the routines "@@S<n>" among them by their labels.
struct TAsmListing {
  std::vector<std::string> Lines;
  std::map<std::string, std::vector<std::string>> Routines;
  explicit TAsmListing(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::string routine;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      Lines.push_back(line);
      if (line.rfind("@@S", 0) == 0 && line.back() == ':')
        routine = line.substr(0, line.size() - 1);
      else if (line == "\tRegEnd")
        routine.clear();
      else if (!routine.empty())
        Routines[routine].push_back(line);
    }
  }
  long Count(const std::string& line) const { return std::count(Lines.begin(), Lines.end(), line); }
  // The routine whose body holds all the given lines.
  std::string RoutineWith(const std::vector<std::string>& body) const {
    for (const auto& [name, lines] : Routines)
      if (std::all_of(body.begin(), body.end(), [&](const std::string& b) {
            return std::find(lines.begin(), lines.end(), b) != lines.end();
          }))
        return name;
    return "";
  }
};

// A designator repeated in a statement is computed once in a shared routine and then reloaded
// from the cache cell; a new statement, a function call and a label (the test of a FOR loop,
// the code after an IF inside REPEAT) make the cell unusable, so the routine is called again.
// A reload that should not have been made reads a stale address and changes the results.
TEST(DesignatorReadsOnTheTarget, RepeatedAddressCodeIsSharedAndTheCacheIsNotTrustedAcrossLabels) {
  const TModel m;
  std::vector<std::string> program = Declarations;
  program.push_back("BEGIN");
  program.insert(program.end(), Filling.begin(), Filling.end());
  const std::vector<std::string> statements = {
      "  I := 1; K := 3;",
      // The only statement whose second V[K] may reload the cell.
      "  Out[0] := V[K] + V[K] * 2;",
      "  Out[1] := V[K];",
      "  Out[2] := V[K] + SUCC(K) + V[K];",
      // After the first round the limit would read V[J - 4]'s address from the cell.
      "  Out[3] := 0;",
      "  FOR J := A[I] TO A[I] + 2 DO Out[3] := Out[3] + V[J - 4];",
      // Only in the round with K = 2 does the IF fill the cell with A[K]'s address.
      "  K := 0;",
      "  REPEAT K := K + 1; IF K = 2 THEN Out[4] := A[K] UNTIL A[K] > 9;",
      "  Out[5] := K;",
  };
  program.insert(program.end(), statements.begin(), statements.end());
  program.push_back(Stop);
  program.push_back("END.");
  const TBuiltProgram built = BuildAndRunReads(program);
  ASSERT_NE(built.Avr, nullptr);
  const TSimulatedAvr& avr = *built.Avr;
  EXPECT_EQ(avr.DataWord(0x0400), m.V[3] + m.V[3] * 2);
  EXPECT_EQ(avr.DataWord(0x0402), m.V[3]);
  EXPECT_EQ(avr.DataWord(0x0404), m.V[3] + 4 + m.V[3]);
  EXPECT_EQ(avr.DataWord(0x0406), m.V[0] + m.V[1] + m.V[2]);
  EXPECT_EQ(avr.DataWord(0x0408), m.A[2]);
  EXPECT_EQ(avr.DataWord(0x040A), 3);

  const TAsmListing listing(built.AsmText);
  const std::string vk = listing.RoutineWith({"\t.ldw WA,MAIN|K", "\t.ldwi WB,MAIN|V+0"});
  ASSERT_FALSE(vk.empty()) << built.AsmText;
  EXPECT_EQ(listing.Count(vk + ":"), 1);
  // V[K]'s address code stands only in its routine; the other one is V[J - 4]'s.
  EXPECT_EQ(listing.Count("\t.ldwi WB,MAIN|V+0"), 2);
  // Called by the filling loop's target, in the first statement, again in the second, and
  // twice around SUCC.
  EXPECT_EQ(listing.Count("\t.call " + vk), 5);
  EXPECT_EQ(listing.Count("\t.ldw Z,_ADRCache_"), 1);
  EXPECT_EQ(listing.Count("__AdrcExit:"), 1);
  const std::string ak = listing.RoutineWith({"\t.ldw WA,MAIN|K", "\t.ldwi WB,MAIN|A+0"});
  ASSERT_FALSE(ak.empty());
  EXPECT_EQ(listing.Count("\t.call " + ak), 2);
}

// Elements of an array passed as a VAR parameter, read through the address the parameter
// holds, shared like any other; a declared function called between two equal designators,
// after which the second computes its address again; an element read inside a WITH field's
// index.
TEST(DesignatorReadsOnTheTarget, VarParameterArraysAndFunctionCallsInBetween) {
  const TModel m;
  std::vector<std::string> program = Declarations;
  program.insert(program.end(), {
                                    "TYPE TV = ARRAY[0..5] OF WORD;",
                                    "  TR2 = RECORD N: BYTE; F: ARRAY[1..8] OF BYTE END;",
                                    "VAR VV: TV ABSOLUTE $0310;", // V under its named type
                                    "  R2: TR2 ABSOLUTE $0480;",
                                    "PROCEDURE Sum(VAR X: TV; N: BYTE);",
                                    "BEGIN",
                                    "  Out[12] := X[N] + X[N] + X[N - 1];",
                                    "  Out[13] := X[N + 1];",
                                    "END;",
                                    "FUNCTION Twice(A: WORD): WORD;",
                                    "BEGIN",
                                    "  Twice := A * 2;",
                                    "END;",
                                    "BEGIN",
                                });
  program.insert(program.end(), Filling.begin(), Filling.end());
  // Inside a WITH field's designator the element A[I] is a designator of its own, whose code
  // goes with the field's into the field's shared sequence.
  program.insert(program.end(), {"  K := 4;", "  Sum(VV, 2);", "  Out[14] := V[K] + Twice(K) + V[K];",
                                 "  FOR J := 1 TO 8 DO R2.F[J] := J + 50;", "  I := 1;",
                                 "  WITH R2 DO Out[15] := F[A[I]] + F[A[I]];", Stop, "END."});
  const TBuiltProgram built = BuildAndRunReads(program);
  ASSERT_NE(built.Avr, nullptr);
  EXPECT_EQ(built.Avr->DataWord(0x0418), m.V[2] + m.V[2] + m.V[1]);
  EXPECT_EQ(built.Avr->DataWord(0x041A), m.V[3]);
  EXPECT_EQ(built.Avr->DataWord(0x041C), m.V[4] + 8 + m.V[4]);
  EXPECT_EQ(built.Avr->DataWord(0x041E), 2 * (m.A[1] + 50));
  // The reloads are X[N]'s inside Sum and the second F[A[I]].
  EXPECT_EQ(TAsmListing(built.AsmText).Count("\t.ldw Z,_ADRCache_"), 2) << built.AsmText;
}

// An interrupt handler that computes shared addresses leaves the cache cell as it found it: the
// interrupted code may be between filling the cell and reloading it. The handler is called
// here straight from the main program, after a statement has filled the cell.
TEST(DesignatorReadsOnTheTarget, AnInterruptHandlerLeavesTheCacheCellAsItFoundIt) {
  const TModel m;
  std::vector<std::string> program = Declarations;
  program.insert(program.end(), {"PROCEDURE Tick;", "BEGIN", "  INTERRUPT_ENTRY;", "  Out[7] := V[J] + V[J];",
                                 "  INTERRUPT_EXIT;", "END;", "BEGIN"});
  program.insert(program.end(), Filling.begin(), Filling.end());
  program.insert(program.end(), {"  J := 1; K := 4;", "  Out[6] := V[K] + V[K];", "{#P  call @MAIN|TICK}",
                                 "{#P  lds r24,_ADRCache_}{#P  sts $0450,r24}",
                                 "{#P  lds r24,_ADRCache_+1}{#P  sts $0451,r24}", Stop, "END."});
  const TBuiltProgram built = BuildAndRunReads(program);
  ASSERT_NE(built.Avr, nullptr);
  EXPECT_EQ(built.Avr->DataWord(0x040C), m.V[4] * 2);
  EXPECT_EQ(built.Avr->DataWord(0x040E), m.V[1] * 2);
  EXPECT_EQ(built.Avr->DataWord(0x0450), 0x0310 + 2 * 4) << "the cell holds V[K]'s address again";
}

// The errors that belong to a designator read as a factor, compiled in this process.
class DesignatorReadErrors : public TCompileFixture {};

TEST_F(DesignatorReadErrors, TypecastsAndIndexesOfReadDesignatorsAreChecked) {
  const auto errorOf = [&](const std::string& statement) {
    std::vector<std::string> source = {"PROGRAM Main;", "VAR C: CHAR;"};
    source.insert(source.end(), Declarations.begin(), Declarations.end());
    source.insert(source.end(), {"BEGIN", statement, "END."});
    return ErrorOf("p.pas", CrLf(source));
  };
  const struct {
    const char* Statement;
    TExpectedError Error;
  } cases[] = {
      {"K := WORD(RA[J].I);", Compiles}, // the index J is no object of the typecast
      {"K := WORD(M[I, J]);", Compiles},
      {"K := BYTE(RA[J].W);", Err::TypecastSizeMismatch}, // a typecast of another size
      {"K := WORD(RA[J].I;", Err::ExpectedClosingParenthesis},
      {"K := RA[C].W;", Err::IllegalArraySubscript}, // a CHAR is no index
      {"K := P.W;", Err::ExpectedCaretOnRight},      // selectors after a pointer without "^"
      {"K := R.ZZ;", Err::UndefinedIdentifier},      // no such field
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf(c.Statement), MessageOf(c.Error)) << c.Statement;
}

} // namespace
