// Arrays whose low bound is negative, in whole programs compared with Free Pascal: every element
// must be the one the index names, for constant and variable indexes of each integer type, in
// RAM, in program memory and through VAR parameters.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TBoundsCase {
  const char* Name;
  TDifferentialProgram Program;
};

const TBoundsCase Cases[] = {
    // Constant indexes fold into the address; variable ones go through the index code.
    {"OneDimensionWithConstantAndVariableIndexes",
     {{
          "VAR A: ARRAY[-3..3] OF INTEGER; B: ARRAY[-2..2] OF BYTE; I: INTEGER; G1, G2: BYTE;",
      },
      {
          "  G1 := 111; G2 := 222;",
          "  FOR I := -3 TO 3 DO A[I] := I * 100 + 7;",
          "  FOR I := -2 TO 2 DO B[I] := I + 50;",
          "  WrI(A[-3]); WrI(A[-1]); WrI(A[0]); WrI(A[3]); WrB(B[-2]); WrB(B[2]);",
          "  A[-2] := -5; B[-1] := 9; I := -2; WrI(A[I]); WrI(A[I + 1]); WrB(B[I + 1]);",
          "  FOR I := 3 DOWNTO -3 DO WrI(A[I]);",
          "  WrL(SIZEOF(A)); WrL(SIZEOF(B)); WrB(G1); WrB(G2);",
      }}},
    // A SHORTINT index is a signed byte: -1 must not read as 255, and an element used as an index
    // is one byte, not the byte after it too (E[D[2]] with D[3] beside it).
    {"IndexesOfEachIntegerType",
     {{
          "VAR A: ARRAY[-5..5] OF INTEGER; S: SHORTINT; I: INTEGER; W: WORD; B: BYTE; L: LONGINT;",
          "  C: ARRAY[-2..3] OF SHORTINT; D: ARRAY[1..3] OF SHORTINT; E: ARRAY[0..9] OF INTEGER;",
      },
      {
          "  FOR I := -5 TO 5 DO A[I] := I * 3;",
          "  S := -5; WrI(A[S]); S := -1; WrI(A[S]); S := 4; WrI(A[S]);",
          "  FOR S := -5 TO 5 DO WrI(A[S]);",
          "  S := -4; A[S] := 1000; WrI(A[-4]);",
          "  W := 2; WrI(A[W]); B := 5; WrI(A[B]); L := -3; WrI(A[L]); L := 1; WrI(A[L]);",
          "  C[-2] := -5; C[-1] := -1; C[0] := 0; C[1] := 3; C[2] := 5; C[3] := -2;",
          "  FOR I := -2 TO 3 DO WrI(A[C[I]]);",
          "  WrI(A[C[-2]]); WrI(A[C[3]]); WrI(A[C[1]]);",
          "  D[1] := -5; D[2] := 2; D[3] := 77; WrI(A[D[1]]); WrI(A[D[2]]);",
          "  FOR I := 0 TO 9 DO E[I] := I + 40; WrI(E[D[2]]); D[1] := 3; WrI(E[D[1]]);",
          "  S := -2; WrI(A[S + 1]); WrI(A[S - 3]); WrI(A[-S]); WrI(A[S * 2]); A[S + 3] := 77; WrI(A[1]);",
      }}},
    // Two dimensions, the inner array of records and strings scaled by element sizes over 2.
    {"TwoDimensionsRecordsAndStrings",
     {{
          "TYPE TR = RECORD X: INTEGER; F: BYTE END;",
          "VAR M: ARRAY[-2..1, -1..2] OF INTEGER; R: ARRAY[-2..2] OF TR; T: ARRAY[-1..1] OF STRING[5];",
          "  N: ARRAY[-10..-6] OF WORD; I, J: INTEGER; S: SHORTINT;",
      },
      {
          "  FOR I := -2 TO 1 DO FOR J := -1 TO 2 DO M[I, J] := I * 10 + J;",
          "  WrI(M[-2, -1]); WrI(M[1, 2]); WrI(M[-1][0]); I := -1; J := -1; WrI(M[I, J]); WrI(M[I + 2, J + 3]);",
          "  FOR I := -2 TO 2 DO BEGIN R[I].X := I * 1000; R[I].F := I + 10 END;",
          "  WrI(R[-2].X); WrB(R[-2].F); S := -1; WrI(R[S].X); WrB(R[S].F); I := 2; WrI(R[I].X);",
          "  T[-1] := 'ab'; T[0] := 'cde'; T[1] := 'f'; WrS(T[-1] + T[0] + T[1]); S := -1; WrS(T[S]);",
          "  FOR I := -10 TO -6 DO N[I] := 65000 + I; WrW(N[-10]); WrW(N[-6]); I := -8; WrW(N[I]);",
          "  WrL(SIZEOF(M)); WrL(SIZEOF(N));",
      }}},
    // Typed constants in program memory: every element given, read by constant and variable.
    {"TypedConstantsInProgramMemory",
     {{
          "TYPE TP = RECORD A: INTEGER; B: BYTE END;",
          "CONST K: ARRAY[-2..2] OF INTEGER = (-20, -10, 0, 10, 20);",
          "  Q: ARRAY[-1..1, -2..-1] OF SHORTINT = ((1, 2), (3, 4), (5, -128));",
          "  P: ARRAY[-1..0] OF TP = ((A: -7; B: 8), (A: 9; B: 10));",
          "  L: ARRAY[-1..0] OF LONGINT = (-70000, -1);",
          "VAR I, J: INTEGER; S: SHORTINT; A: ARRAY[-128..127] OF BYTE;",
      },
      {
          "  WrI(K[-2]); WrI(K[2]); FOR I := -2 TO 2 DO WrI(K[I]);",
          "  S := -1; WrI(K[S]); S := 1; WrI(K[S]);",
          "  FOR I := -1 TO 1 DO FOR J := -2 TO -1 DO WrSI(Q[I, J]);",
          "  WrSI(Q[-1, -2]); WrSI(Q[1, -1]); S := -2; WrSI(Q[0, S]);",
          "  WrI(P[-1].A); WrB(P[-1].B); S := 0; WrI(P[S].A); WrB(P[S].B); WrL(L[-1]); S := -1; WrL(L[S]);",
          "  FOR S := -128 TO 126 DO A[S] := S + 128; A[127] := 9; S := -128; WrB(A[S]); S := 127; WrB(A[S]);",
          "  WrB(A[Q[1, -1]]); WrB(A[Q[-1, -2]]); S := Q[1, -1]; WrB(A[S]);",
      }}},
    // VAR and value parameters of array type, arrays in a routine's frame ({#K+}, recursive), and
    // elements opened by WITH.
    {"ParametersAndLocalArrays",
     {{
          "TYPE TA = ARRAY[-3..3] OF INTEGER; TR = RECORD X: INTEGER; F: BYTE END;",
          "VAR G: TA; I: INTEGER; RS: ARRAY[-1..1] OF TR;",
          "PROCEDURE Fill(VAR A: TA; Base: INTEGER);",
          "VAR K: INTEGER; S: SHORTINT;",
          "BEGIN",
          "  FOR K := -3 TO 3 DO A[K] := Base + K;",
          "  S := -3; A[S] := A[S] * 2; A[-1] := 99;",
          "END;",
          "FUNCTION Sum(A: TA): INTEGER;",
          "VAR K, T: INTEGER;",
          "BEGIN",
          "  T := 0; FOR K := -3 TO 3 DO T := T + A[K]; Sum := T;",
          "END;",
          "PROCEDURE Local;",
          "VAR L: ARRAY[-4..-1] OF INTEGER; K: INTEGER;",
          "BEGIN",
          "  FOR K := -4 TO -1 DO L[K] := K * K;",
          "  WrI(L[-4]); WrI(L[-1]); K := -2; WrI(L[K]);",
          "END;",
          "{#K+}",
          "PROCEDURE InFrame(N: INTEGER);",
          "VAR L: ARRAY[-3..-1] OF TR; K: INTEGER; S: SHORTINT;",
          "BEGIN",
          "  FOR K := -3 TO -1 DO BEGIN L[K].X := K * N; L[K].F := N END;",
          "  S := -2; WrI(L[S].X); WITH L[S] DO BEGIN X := X + 1; WrI(X) END; WrI(L[-2].X); WrI(L[-3].X);",
          "  IF N > 1 THEN InFrame(N - 1); WrI(L[-1].X);",
          "END;",
          "{#K-}",
      },
      {
          "  Fill(G, 100); FOR I := -3 TO 3 DO WrI(G[I]);",
          "  WrI(Sum(G)); Local; InFrame(3);",
          "  I := -1; RS[I].X := 5; WITH RS[I] DO BEGIN F := 6; X := X * F END; WrI(RS[-1].X); WrB(RS[-1].F);",
      }}},
    // Bounds below the INTEGER range: the index code works on the low 16 bits of index and bound,
    // whose difference is the element's number all the same.
    {"BoundsBelowTheIntegerRange",
     {{
          "TYPE TR = RECORD N: WORD; F: ARRAY[-70001..-70000] OF INTEGER END;",  // no padding on either side
          "CONST K: ARRAY[-40000..-39998] OF INTEGER = (-7, 8, 9);",
          "  KR: TR = (N: 3; F: (-11, 12));",
          "VAR C: ARRAY[-40000..-39996] OF LONGINT; D: ARRAY[-100000..-99999, -32769..-32768] OF WORD;",
          "  R: TR; L, M: LONGINT;",
      },
      {
          "  FOR L := -40000 TO -39996 DO C[L] := L * 3;",
          "  WrL(C[-40000]); WrL(C[-39996]); L := -39998; WrL(C[L]); C[L] := C[L] + 1; WrL(C[-39998]);",
          "  FOR L := -39996 DOWNTO -40000 DO WrL(C[L]);",
          "  FOR L := -100000 TO -99999 DO FOR M := -32769 TO -32768 DO D[L, M] := (L + 100000) * 10 + M + 40000;",
          "  WrW(D[-100000, -32769]); WrW(D[-99999, -32768]); L := -99999; M := -32769; WrW(D[L, M]);",
          "  R.N := 1; R.F[-70001] := -5; L := -70000; R.F[L] := 6; WrI(R.F[-70001]); WrI(R.F[L]); WrW(R.N);",
          "  WrI(K[-40000]); L := -39998; WrI(K[L]); WrI(K[L - 1]); WrW(KR.N); WrI(KR.F[-70000]); WrI(KR.F[L - 30002]);",
          "  WrL(SIZEOF(C)); WrL(SIZEOF(D)); WrL(SIZEOF(TR));",
      }}},
    // Arrays reached through a pointer and as record fields, also inside elements and WITH.
    {"PointersAndArrayFields",
     {{
          "TYPE TA = ARRAY[-3..3] OF INTEGER; PA = ^TA;",
          "  TR = RECORD N: BYTE; F: ARRAY[-2..1] OF WORD; G: TA END;",
          "VAR P: PA; R: TR; RX: ARRAY[-1..0] OF TR; I: INTEGER; S: SHORTINT; L: LONGINT;",
      },
      {
          "  NEW(P); FOR I := -3 TO 3 DO P^[I] := I * 11; S := -3; WrI(P^[S]); WrI(P^[-1]); L := -2; WrI(P^[L]);",
          "  FOR I := -2 TO 1 DO R.F[I] := 1000 + I; S := -2; WrW(R.F[S]); WrW(R.F[-1]);",
          "  FOR I := -3 TO 3 DO R.G[I] := -I; S := -3; WrI(R.G[S]); RX[-1] := R; RX[0] := R;",
          "  RX[S + 3].G[S] := 55; WrI(RX[0].G[-3]); WITH RX[-1] DO BEGIN WrW(F[S + 1]); WrI(G[S + 1]) END;",
          "  WITH R DO FOR S := -2 TO 1 DO WrW(F[S]);",
      }}},
};

class NegativeBoundsAgainstFreePascal : public testing::TestWithParam<TBoundsCase> {};

// Element sizes are scaled by shifts or __mult16, and with the Tiny option in 8 bits, by MUL or
// __Mult8; each way must land on the same element. The host's output is made once.
TEST_P(NegativeBoundsAgainstFreePascal, PrintTheSameLines) {
  const TDifferentialProgram& program = GetParam().Program;
  const TSideRun host = RunOnHost(HostSource(program));
  ASSERT_TRUE(host.Ok) << host.Error;
  const struct {
    const char* Name;
    TTargetOptions Options;
  } variants[] = {{"plain", {}}, {"Tiny, with MUL", {.HasMult = true, .Tiny = true}}, {"Tiny, with __Mult8", {.Tiny = true}}};
  for (const auto& variant : variants) {
    const TSideRun target = RunOnTarget(TargetSource(program), variant.Options);
    ASSERT_TRUE(target.Ok) << variant.Name << ": " << target.Error;
    EXPECT_EQ(target.Output, host.Output) << variant.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, NegativeBoundsAgainstFreePascal, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TBoundsCase>& info) { return std::string(info.param.Name); });

} // namespace
