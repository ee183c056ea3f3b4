// Programs over 8 KB, whose routines lie too far from the runtime library for RCALL and RJMP,
// give the numbers Free Pascal gives, with and without the device's CALL and JMP: the far call
// and jump forms keep the registers that the code hands on (Z with a return address, R20..R23
// with a LONGINT operand).
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TDifferentialProgram FarProgram() {
  TDifferentialProgram program;
  program.Declarations = {
      "TYPE TName = STRING[10];",
      "VAR x, y: LONGINT; a: ARRAY[1..3] OF LONGINT; k, n: BYTE; s, h: TName;",
      "{#K+}",
      "FUNCTION Less(p, q: LONGINT): BOOLEAN; BEGIN Less := p < q END;",
      "FUNCTION Greeting(c: CHAR; m: BYTE): TName; BEGIN Greeting := COPY(h, 1, m) + c END;",
      "PROCEDURE Compare(z: INTEGER);",
      "VAR u, v: LONGINT;",
      "BEGIN",
      "  u := z; v := 70000; WrBool(u < v); WrBool(v < u); WrBool(x < y); WrBool(y <= x);",
      "  a[k] := x; WrBool(a[k] < y); WrBool(Less(x, y)); WrBool(Less(v, u)); WrL(v - u)",
      "END;",
      "{#K-}",
      // About 9 KB of code between the routines above and the library linked after the program.
      "PROCEDURE Padding;",
      "BEGIN",
      "  n := 0;",
      "  WHILE n < 2 DO BEGIN",
      "    n := n + 1;"};
  for (int i = 0; i < 4600; ++i)
    program.Declarations.push_back("    {#P  nop}");
  program.Declarations.insert(program.Declarations.end(), {"  END;", "  WrB(n)", "END;"});
  program.Statements = {"  x := -100000; y := 3; k := 2; h := 'hello';", "  Compare(-5);", "  s := Greeting('!', 3); WrS(s);",
                        "  WrS(Greeting('?', 9)); Padding;"};
  return program;
}

class FarCode : public ::testing::TestWithParam<bool> {};

TEST_P(FarCode, RoutinesFarFromTheLibraryComputeTheirValues) {
  EXPECT_TRUE(ExpectSameOutput(FarProgram(), {.Cycles = 2000000, .HasFarCall = GetParam()}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCallAndJmp, FarCode, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "HasFarCall" : "RelativeAndIndirectOnly";
                         });

} // namespace
