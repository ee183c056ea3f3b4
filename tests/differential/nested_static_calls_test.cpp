// Routines compiled under {#K-} take their parameters in static cells, filled one argument after
// the other before the call. An argument that calls the routine again, or calls a routine that
// calls it, must not leave the cells of the arguments before it overwritten: whole programs
// compared with Free Pascal, with every kind of cell (words, longs, strings, records, VAR
// addresses) and every kind of call in the argument (the routine itself, a routine declared
// after it, one reached through a FORWARD heading, a nested routine, functions with frames),
// in expressions, conditions and indexes.
#include "support/differential_run.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> Routines = {
    "TYPE TS = STRING[12]; TR = RECORD a: INTEGER; b: BYTE END;",
    "VAR A, K, B, C, I, J, V: INTEGER; L: LONGINT; S: TS; R1: TR; Arr: ARRAY[1..20] OF INTEGER;",
    "FUNCTION SA(x, y: INTEGER): INTEGER; BEGIN SA := x + y * 10 END;",
    "FUNCTION Max(p, q: INTEGER): INTEGER; BEGIN IF p > q THEN Max := p ELSE Max := q END;",
    "FUNCTION Three(p, q, r: INTEGER): INTEGER; BEGIN Three := p * 100 + q * 10 + r END;",
    "FUNCTION LSum(p: LONGINT; q: LONGINT): LONGINT; BEGIN LSum := p - q END;",
    "FUNCTION Cat(s: TS; n: BYTE): TS; BEGIN Cat := s + CHR(48 + n) END;",
    "FUNCTION RSum(r: TR; n: INTEGER): INTEGER; BEGIN RSum := r.a * 10 + r.b + n END;",
    "PROCEDURE AddTo(VAR v: INTEGER; n: INTEGER); BEGIN v := v + n END;",
    "FUNCTION Len(s: TS): BYTE; BEGIN Len := LENGTH(s) END;",
    // Declared after the routines they call, so that those calls may come back.
    "FUNCTION Twice(n: INTEGER): INTEGER; BEGIN Twice := SA(n, 1) + Max(n, 0) END;",
    "FUNCTION Bump(n: INTEGER): INTEGER; BEGIN AddTo(V, 1000); Bump := n + 1 END;",
    "FUNCTION Name(n: INTEGER): TS; BEGIN Name := Cat('n', n) END;",
    "FUNCTION LTwice(n: LONGINT): LONGINT; BEGIN LTwice := LSum(n, -n) END;",
    "FUNCTION RMake(n: INTEGER): INTEGER; VAR r: TR; BEGIN r.a := n; r.b := 3; RMake := RSum(r, 1) END;",
    "{#K+}",
    "FUNCTION FrameName(n: INTEGER): TS; BEGIN FrameName := Cat('f', n) END;",
    "FUNCTION FrameTwice(n: INTEGER): INTEGER; BEGIN FrameTwice := SA(n, 2) END;",
    "{#K-}",
    "FUNCTION Q(n: INTEGER): INTEGER; FORWARD;",
    "FUNCTION P(x, y: INTEGER): INTEGER; BEGIN IF y > 0 THEN P := x + y ELSE P := x + Q(-y) END;",
    "FUNCTION Q(n: INTEGER): INTEGER; BEGIN Q := P(n, 1) * 2 END;",
    "PROCEDURE Outer(a: INTEGER);",
    "  FUNCTION Inner(n: INTEGER): INTEGER; BEGIN Inner := P(n, 3) END;",
    "BEGIN WrI(P(a, Inner(2))) END;",
};

TEST(NestedStaticCalls, ArgumentsCallingTheRoutineKeepTheCellsBeforeThem) {
  ExpectSameOutput({Routines,
                    {
                        "  A := 1; K := 4; B := 7; C := 3; I := 2; J := 5;",
                        "  WrI(SA(A, SA(K, 1))); WrI(Max(A, Max(B, C))); WrI(Max(Max(B, C), A));",
                        "  WrI(Three(1, 2, Three(4, 5, 6))); WrI(Three(1, Three(7, 8, 9), 3));",
                        "  WrI(SA(SA(1, 2), SA(3, 4))); WrI(SA(A, Twice(3))); WrI(SA(A, FrameTwice(3)));",
                        "  IF Max(A, Max(B, C)) > 5 THEN WrI(77);",
                        "  Arr[Max(I, Max(J, K))] := 9; WrI(Arr[5]); WrI(Arr[Max(I, Max(J, K))]);",
                        "  L := 100000; WrL(LSum(L, LSum(5, 7))); WrL(LSum(L, LTwice(3)));",
                        "  S := 'ab'; S := Cat(S, SA(1, 0)); WrS(S);",
                        "  WrS(Cat(S, Len(Cat('xyz', 1)))); WrS(Cat(Name(3), 4)); WrS(Cat('q', Len(Name(5))));",
                        "  WrS(Cat(S, Len(FrameName(2)))); WrS(Cat(FrameName(1), 2));",
                        "  R1.a := 4; R1.b := 2; WrI(RSum(R1, RMake(6)));",
                        "  V := 5; AddTo(V, Bump(2)); WrI(V);",
                        "  WrI(P(5, Q(2))); Outer(7);",
                    }});
}

// Routines that SHARE one area overlay each other's parameters: a call of the other routine in
// an argument overwrites the cells as a call of the routine itself would. Free Pascal has no
// SHARE; the values are worked out by hand: F(3, G(4, 5)) = 3 * 10 + 9.
TEST(NestedStaticCalls, SharedCellsAreKeptAcrossACallOfTheOtherRoutine) {
  const TDifferentialProgram program{{
                                         "VAR Area: TSHARE; A: INTEGER;",
                                         "FUNCTION SHARE Area F(x, y: INTEGER): INTEGER; BEGIN F := x * 10 + y END;",
                                         "FUNCTION SHARE Area G(u, v: INTEGER): INTEGER; BEGIN G := u + v END;",
                                     },
                                     {"  A := 3; WrI(F(A, G(4, 5)));"}};
  const TSideRun run = RunOnTarget(TargetSource(program));
  ASSERT_TRUE(run.Ok) << run.Error;
  EXPECT_EQ(run.Output, "39\n");
}

} // namespace
