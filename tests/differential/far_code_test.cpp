// Programs over 8 KB, whose routines lie too far from the runtime library for RCALL and RJMP,
// give the numbers Free Pascal gives, with and without the device's CALL and JMP: the far call
// and jump forms keep the registers that the code hands on (Z with a return address, R20..R23
// with a LONGINT operand), and no code counts on Z across a far call.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// About 9 KB of code between the routines declared before it and the library linked after the
// program (and the shared address routines at the module's end). It needs a BYTE n.
void AddPadding(TDifferentialProgram& program) {
  program.Declarations.insert(program.Declarations.end(),
                              {"PROCEDURE Padding;", "BEGIN", "  n := 0;", "  WHILE n < 2 DO BEGIN", "    n := n + 1;"});
  for (int i = 0; i < 4600; ++i)
    program.Declarations.push_back("    {#P  nop}");
  program.Declarations.insert(program.Declarations.end(), {"  END;", "  WrB(n)", "END;"});
}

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
      "{#K-}"};
  AddPadding(program);
  program.Statements = {"  x := -100000; y := 3; k := 2; h := 'hello';", "  Compare(-5);", "  s := Greeting('!', 3); WrS(s);",
                        "  WrS(Greeting('?', 9)); Padding;"};
  return program;
}

class FarCode : public ::testing::TestWithParam<bool> {};

TEST_P(FarCode, RoutinesFarFromTheLibraryComputeTheirValues) {
  EXPECT_TRUE(ExpectSameOutput(FarProgram(), {.Cycles = 2000000, .HasFarCall = GetParam()}));
}

// A designator repeated in a statement whose address code began where Z already held the
// record's address (R.C just stored): its shared address routine, far away at the module's end,
// must not count on Z as the call found it.
TEST_P(FarCode, SharedAddressRoutinesFarFromTheirCallsComputeTheirAddresses) {
  TDifferentialProgram program;
  program.Declarations = {
      "TYPE TR = RECORD N: BYTE; C: CHAR END;",
      "VAR R: TR; A: ARRAY[1..5] OF BYTE; W: ARRAY[1..5] OF INTEGER; i, n: BYTE;",
      "PROCEDURE Work;",
      "BEGIN",
      "  FOR i := 1 TO 5 DO BEGIN A[i] := 200; W[i] := -i END;",
      "  R.C := 'b';",
      "  IF A[ORD(R.C) - 96] < 100 THEN A[ORD(R.C) - 96] := 7;",
      "  IF A[ORD(R.C) - 96] > 100 THEN A[ORD(R.C) - 96] := 9;",
      "  R.C := 'd';",
      "  IF W[ORD(R.C) - 96] < 0 THEN W[ORD(R.C) - 96] := 40;",
      "  FOR i := 1 TO 5 DO BEGIN WrB(A[i]); WrI(W[i]) END",
      "END;"};
  AddPadding(program);
  program.Statements = {"  Work; Padding;"};
  EXPECT_TRUE(ExpectSameOutput(program, {.Cycles = 2000000, .HasFarCall = GetParam()}));
}

// On the ATmega1284P the code may pass 64 KB: calls and jumps in both directions across that
// line, the library behind it, and CASE tables whose branches lie above it reach their targets
// by 16-bit word addresses, which cover all 128 KB.
TEST_P(FarCode, CodeOnBothSidesOf64KBReachesItsRoutines) {
  TDifferentialProgram program;
  program.Declarations = {
      "TYPE TName = STRING[10];",
      "CONST Names: ARRAY[1..3] OF TName = ('one', 'two', 'three');",
      "VAR k: BYTE; s: TName; x: LONGINT;",
      "PROCEDURE Above(c: BYTE); FORWARD;",
      "{#K+}",
      "FUNCTION Below(c: BYTE): TName; BEGIN IF c > 1 THEN Above(c - 1); Below := COPY(Names[c], 1, 2) + '.' END;",
      "{#K-}",
      "PROCEDURE Padding; BEGIN {#P  DS 66000} END;",
      "PROCEDURE Above(c: BYTE);",
      "BEGIN",
      "  CASE c OF 1: WrS('a1'); 2: WrS('a2'); 3: WrS('a3') ELSE WrB(c) END;",
      "  CASE c OF 1..2: WrS(Below(c)); 7, 9: WrS('b') ELSE WrL(x * c) END",
      "END;"};
  program.Statements = {"  x := -70000; FOR k := 1 TO 4 DO Above(k); s := Below(3); WrS(s); k := 4; WrBool(k IN [2, 4]);"};
  EXPECT_TRUE(ExpectSameOutput(program, {.HasFarCall = GetParam(),
                                         .Device = {"ATmega1284P.inc", "atmega1284p", "LINK $008C, $0100", {}}}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCallAndJmp, FarCode, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "HasFarCall" : "RelativeAndIndirectOnly";
                         });

} // namespace
