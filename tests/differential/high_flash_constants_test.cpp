// On the devices with 128 KB of flash the constants may lie above 64 KB (PLACECONST $18000).
// Under {#E+}, with RAMPZ selecting that bank, every read of them must give what Free Pascal
// prints: the compiled code's own loads and the runtime library's (long loads, strings, block
// copies, COPY and POS, CASE tables, IN sets). Read without {#E+} they are out of reach, and the
// build stops instead of writing code that reads the first 64 KB.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TDifferentialProgram ConstantsProgram() {
  return {{
              "TYPE TA = ARRAY[1..4] OF BYTE; TS = STRING[10];",
              "  TR = RECORD b: BYTE; w: WORD; l: LONGINT; s: STRING[6] END;",
              "CONST CB: BYTE = 200; CW: WORD = 54321; CI: INTEGER = -300; CL: LONGINT = -70000;",
              "  CC: CHAR = 'q'; CS: TS = 'flash'; CA: TA = (10, 20, 30, 40);",
              "  CLA: ARRAY[1..3] OF LONGINT = (100000, -2, 7);",
              "  CR: TR = (b: 5; w: 1234; l: 123456789; s: 'abc');",
              "VAR i, k: BYTE; l: LONGINT; s: TS; a: TA; r: TR;",
              "{#X CODE}",
              "PROCEDURE ByRef(VAR x: TR; VAR t: TA; VAR q: LONGINT);",
              "BEGIN WrB(x.b); WrL(x.l); WrS(x.s); WrB(t[3]); WrL(q) END;",
              "{#X DATA}",
          },
          {
              "  WrB(CB); WrW(CW); WrI(CI); WrL(CL); WrC(CC); WrS(CS); WrB(LENGTH(CS)); WrC(CS[2]);",
              "  i := 3; WrB(CA[i]); WrL(CLA[i]); WrL(CLA[1]); l := CL; WrL(l);",
              "  s := CS; WrS(s); s := COPY(CS, 2, 3); WrS(s); WrB(POS('as', CS)); WrBool(CS = 'flash');",
              "  WrS(CS + '!'); WrS('a literal');",
              "  r := CR; WrW(r.w); WrL(r.l); WrS(r.s); MOVE(CA, a, 4); WrB(a[4]); ByRef(CR, CA, CL);",
              "  FOR k := 1 TO 4 DO CASE k OF 1: WrS('one'); 2: WrS('two'); 3: WrS('three') ELSE WrB(k) END;",
              "  FOR k := 1 TO 8 DO CASE k OF 1..2: WrS('low'); 5, 7: WrS('odd') ELSE WrB(k) END;",
              "  FOR k := 0 TO 9 DO WrBool(k IN [2, 4..6, 9]);",
          }};
}

struct TChip {
  const char* Name;
  TTargetDevice Device;
  bool HasFarCall;
};

void PrintTo(const TChip& chip, std::ostream* os) { *os << chip.Name; }

class ConstantsAbove64KB : public ::testing::TestWithParam<TChip> {};

TEST_P(ConstantsAbove64KB, ReadUnderExtendedLoadsAsDeclared) {
  TDifferentialProgram program = ConstantsProgram();
  program.Declarations.insert(program.Declarations.begin(), "{#E+}");
  EXPECT_TRUE(ExpectSameOutput(program, {.HasFarCall = GetParam().HasFarCall, .Device = GetParam().Device}));
}

TEST_P(ConstantsAbove64KB, StopTheBuildWhenReadWithoutThem) {
  const TSideRun run = RunOnTarget(TargetSource(ConstantsProgram(), GetParam().Device),
                                   {.HasFarCall = GetParam().HasFarCall, .Device = GetParam().Device});
  EXPECT_FALSE(run.Ok);
  EXPECT_NE(run.Error.find("\nConstants at 18000H to "), std::string::npos) << run.Error;
  EXPECT_NE(run.Error.find("H lie above 64 KB, which LPM cannot read: compile with {#E+} and set RAMPZ\n"),
            std::string::npos)
      << run.Error;
  EXPECT_NE(run.Error.find("\nCode creation not completed"), std::string::npos) << run.Error;
}

// ELPM is an instruction only of the devices with more than 64 KB of flash: {#E+} elsewhere
// would write code that stops the chip at its first read of a constant.
TEST(ExtendedLoads, AreRefusedOnADeviceWithoutThem) {
  TDifferentialProgram program = ConstantsProgram();
  program.Declarations.insert(program.Declarations.begin(), "{#E+}");
  const TSideRun run = RunOnTarget(TargetSource(program, TTargetDevice{}), {});
  EXPECT_FALSE(run.Ok);
  EXPECT_NE(run.Error.find("\nThe ATMEGA328P has no ELPM, which {#E+} reads program memory with: compile with {#E-}\n"),
            std::string::npos)
      << run.Error;
  EXPECT_NE(run.Error.find("\nCode creation not completed"), std::string::npos) << run.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ConstantsAbove64KB,
    ::testing::Values(TChip{"ATmega1284P",
                            {"ATmega1284P.inc", "atmega1284p", "LINK $008C, $0100 PLACECONST $18000", {"  _RAMPZ := 1;"}},
                            false},
                      TChip{"ATmega1280",
                            {"ATmega1280.inc", "atmega1280", "LINK $00E4, $0200 PLACECONST $18000", {"  _RAMPZ := 1;"}},
                            true}),
    [](const ::testing::TestParamInfo<TChip>& info) { return std::string(info.param.Name); });

} // namespace
