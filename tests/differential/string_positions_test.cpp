// Positions and counts of the string routines (COPY, DELETE, INSERT, POSN) and the byte counts
// of FILLCHAR and MOVE, given values across the whole range of each argument type, as variables,
// as expressions computed onto the run-time stack, as frame parameters and as literals. Free
// Pascal prints what each must give; a value beyond 255 or below 0 must not be cut to its low
// byte. POSN is Free Pascal's Pos with a start offset, except that our start 0 counts as 1 (a
// documented difference, kept out of the host by the wrapper below).
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const HostPosN =
    "FUNCTION POSN(p: WrString; s: WrString; n: LONGINT): INTEGER;"
    " BEGIN IF n = 0 THEN n := 1; POSN := Pos(p, s, n) END;";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

// Builds the program on both sides (the host with its POSN, and with LONGINT for our unsigned
// 24-bit TRIPLET, which Free Pascal lacks) and compares what they print; each case prints "=" and
// its value first, so that a difference names the case it belongs to.
void ExpectSameLines(const TDifferentialProgram& program) {
  TDifferentialProgram host = program;
  for (std::string& line : host.Declarations)
    for (size_t at = line.find("TRIPLET"); at != std::string::npos; at = line.find("TRIPLET"))
      line.replace(at, 7, "LONGINT");
  host.Declarations.insert(host.Declarations.begin(), HostPosN);
  const TSideRun hostRun = RunOnHost(HostSource(host));
  ASSERT_TRUE(hostRun.Ok) << hostRun.Error;
  TTargetOptions options;
  options.Cycles = 60000000;
  const TSideRun targetRun = RunOnTarget(TargetSource(program), options);
  ASSERT_TRUE(targetRun.Ok) << targetRun.Error << "\nprinted so far:\n" << targetRun.Output;
  const std::vector<std::string> want = Lines(hostRun.Output);
  const std::vector<std::string> have = Lines(targetRun.Output);
  ASSERT_FALSE(want.empty()) << "the host printed nothing";
  std::string currentCase;
  int differences = 0;
  for (size_t i = 0; i < std::max(want.size(), have.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(nothing)";
    const std::string h = i < have.size() ? have[i] : "(nothing)";
    if (w.rfind("=", 0) == 0)
      currentCase = w;
    if (w != h && ++differences <= 12)
      ADD_FAILURE() << "case " << currentCase << ", output line " << (i + 1) << ": Free Pascal printed '" << w
                    << "', the target '" << h << "'";
  }
  EXPECT_EQ(differences, 0);
}

struct TTypeCase {
  const char* Type;    // the argument type
  const char* Write;   // the output routine of that type
  const char* Values;  // the values tried, a typed-constant list
  int Count;
  bool PosN;           // POSN takes this type as its start
};

void PrintTo(const TTypeCase& c, std::ostream* out) {
  *out << c.Type;
}

class StringPositions : public testing::TestWithParam<TTypeCase> {};

// Every routine with the value as position, as count and as both, in a short string and in one
// of 255 characters (where 255 and 256 differ); FILLCHAR and MOVE only where the count fits the
// array (negative counts included: they do nothing).
TEST_P(StringPositions, AgreeWithFreePascalOverTheWholeRangeOfTheType) {
  const TTypeCase& c = GetParam();
  const std::string t = c.Type;
  const std::string n = std::to_string(c.Count);
  const std::string w = c.Write;
  std::vector<std::string> declarations = {
      "CONST V: ARRAY[1.." + n + "] OF " + t + " = (" + c.Values + ");",
      "VAR S, U: STRING[20]; F, G: STRING[255]; X, Z: " + t + "; K: BYTE; I: INTEGER;",
      "  A, B: ARRAY[0..9] OF BYTE;",
      "PROCEDURE Sum; VAR J: INTEGER; M: BYTE; BEGIN J := 0; FOR M := 0 TO 9 DO J := J * 3 + A[M]; WrI(J) END;",
      "{#K+}",
      "PROCEDURE InFrame(Y: " + t + ");",
      "VAR T: STRING[20];",
      "BEGIN",
      "  WrS(COPY(S, Y, 3)); WrS(COPY(S, 1, Y)); T := S; DELETE(T, Y, 2); WrS(T);",
      "  T := S; DELETE(T, 1, Y); WrS(T); T := S; INSERT('#', T, Y); WrS(T)",
      "END;",
      "{#K-}",
  };
  std::vector<std::string> statements = {
      "  S := 'abcdef'; Z := 0; F := '';",
      "  FOR I := 1 TO 255 DO F := F + CHR(65 + I MOD 26);",
      "  FOR K := 0 TO 9 DO B[K] := K + 1;",
      "  FOR K := 1 TO " + n + " DO BEGIN",
      "    X := V[K]; WrCh('='); " + w + "(X);",
      "    WrS(COPY(S, X, 2)); WrS(COPY(S, 2, X)); WrS(COPY(S, X + Z, X + Z)); WrS(COPY(S, X, 255));",
      "    U := S; DELETE(U, X, 2); WrS(U); U := S; DELETE(U, 2, X); WrS(U);",
      "    U := S; DELETE(U, X + Z, X + Z); WrS(U);",
      "    U := S; INSERT('XY', U, X); WrS(U); U := S; INSERT('XY', U, X + Z); WrS(U);",
      "    WrS(COPY(F, X, 3)); G := COPY(F, 2, X); WrB(LENGTH(G));",
      "    G := F; INSERT('#', G, X); WrB(LENGTH(G)); WrS(COPY(G, 250, 6));",
      "    G := F; DELETE(G, X, 1); WrB(LENGTH(G)); WrS(COPY(G, 250, 6));",
      "    IF X <= 8 THEN BEGIN",
      "      FILLCHAR(A, 10, 1); FILLCHAR(A, X, 7); Sum; MOVE(B, A, X); Sum; MOVE(B, A, X + Z); Sum",
      "    END;",
      "    InFrame(X);",
      "    WrS(COPY(S, V[K], V[K])); U := S; DELETE(U, V[K], V[K]); WrS(U); U := S; INSERT('#', U, V[K]); WrS(U);",
  };
  if (c.PosN)
    statements.push_back(
        "    WrI(POSN('c', S, X)); WrI(POSN('c', S, X + Z)); WrI(POSN(COPY(F, 254, 2), F, X)); WrI(POSN('Z', F, X));"
        " WrI(POSN('c', S, V[K]));");
  statements.push_back("  END");
  ExpectSameLines({declarations, statements});
}

const TTypeCase TypeCases[] = {
    {"BYTE", "WrB", "0, 1, 2, 5, 6, 7, 8, 254, 255", 9, true},
    {"SHORTINT", "WrSI", "-128, -2, -1, 0, 1, 2, 6, 7, 8, 127", 10, false},
    {"WORD", "WrW", "0, 1, 2, 6, 7, 8, 254, 255, 256, 257, 32767, 32768, 65279, 65280, 65535", 15, true},
    {"INTEGER", "WrI",
     "-32768, -32767, -257, -256, -255, -2, -1, 0, 1, 2, 6, 7, 8, 254, 255, 256, 257, 32767", 18, true},
};

INSTANTIATE_TEST_SUITE_P(Types, StringPositions, testing::ValuesIn(TypeCases),
                         [](const testing::TestParamInfo<TTypeCase>& info) { return std::string(info.param.Type); });

// COPY alone takes a TRIPLET index and count; its two high bytes count too.
TEST(StringPositionTriplets, AgreeWithFreePascal) {
  ExpectSameLines(
      {{"CONST V: ARRAY[1..10] OF TRIPLET = (0, 1, 2, 6, 7, 255, 256, 65536, 65537, 16777215);",
        "VAR S: STRING[20]; F: STRING[255]; X: TRIPLET; K: BYTE; I: INTEGER;",
        "{#K+}",
        "PROCEDURE InFrame(Y: TRIPLET); BEGIN WrS(COPY(S, Y, 2)); WrS(COPY(S, 2, Y)) END;",
        "{#K-}"},
       {"  S := 'abcdef'; F := ''; FOR I := 1 TO 255 DO F := F + CHR(65 + I MOD 26);",
        "  FOR K := 1 TO 10 DO BEGIN",
        "    X := V[K]; WrCh('='); WrL(K);",
        "    WrS(COPY(S, X, 2)); WrS(COPY(S, 2, X)); WrS(COPY(S, X, X)); WrS(COPY(F, X, 2)); InFrame(X);",
        "    WrS(COPY(S, V[K], 2)); WrS(COPY(S, 2, V[K])); WrS(COPY(S, V[K], V[K]))",
        "  END"}});
}

// An index and a count of different types, each a variable or computed onto the run-time stack,
// reach their registers without one overwriting the other.
TEST(StringPositionMixedTypes, AgreeWithFreePascal) {
  ExpectSameLines(
      {{"VAR S, U: STRING[20]; B, B0: BYTE; SI, SI0: SHORTINT; W, W0: WORD; I, I0: INTEGER; K: BYTE;",
        "CONST BV: ARRAY[1..3] OF BYTE = (2, 5, 255); IV: ARRAY[1..3] OF INTEGER = (-1, 3, 256);",
        "  WV: ARRAY[1..3] OF WORD = (4, 300, 65535); SV: ARRAY[1..3] OF SHORTINT = (-3, 2, 100);",
        "  P: STRING[10] = 'bcdbcd';"},
       {"  S := 'abcdef'; B0 := 0; SI0 := 0; W0 := 0; I0 := 0;",
        "  FOR K := 1 TO 3 DO BEGIN",
        "    B := BV[K]; I := IV[K]; W := WV[K]; SI := SV[K]; WrCh('='); WrB(K);",
        "    WrS(COPY(S, B + B0, I + I0)); WrS(COPY(S, I + I0, B + B0)); WrS(COPY(S, W + W0, SI + SI0));",
        "    WrS(COPY(S, SI + SI0, W + W0)); WrS(COPY(S, I, B + B0)); WrS(COPY(S, B + B0, W));",
        "    U := S; DELETE(U, B + B0, I + I0); WrS(U); U := S; DELETE(U, I + I0, B + B0); WrS(U);",
        "    U := S; DELETE(U, W + W0, SI); WrS(U); U := S; DELETE(U, SI + SI0, W); WrS(U);",
        "    U := S; INSERT(COPY(S, I, B), U, W + W0); WrS(U); U := S; INSERT(COPY(S, B, I), U, I + I0); WrS(U);",
        "    WrS(COPY(P, I, W)); WrI(POSN('c', P, I)); WrI(POSN('c', P, W)); WrI(POSN('c', P, B))",
        "  END"}});
}

// Literals and named constants beyond a byte are folded by the compiler, not cut either.
TEST(StringPositionLiterals, AgreeWithFreePascal) {
  ExpectSameLines(
      {{"CONST Big = 300; Neg = -2; Wide: WORD = 256;",
        "VAR S, U: STRING[20]; F, G: STRING[255]; I: INTEGER; K: BYTE; A: ARRAY[0..9] OF BYTE;"},
       {"  S := 'abcdef'; F := ''; FOR I := 1 TO 255 DO F := F + CHR(65 + I MOD 26);",
        "  WrCh('='); WrS(COPY(S, 256, 1)); WrS(COPY(S, 1, -1)); WrS(COPY(S, -5, 2)); WrS(COPY(S, 2, 300));",
        "  WrS(COPY(S, 32767, 1)); WrS(COPY(S, -32768, 3)); WrS(COPY(S, Big, 1)); WrS(COPY(S, Neg, 2));",
        "  WrS(COPY(S, 3, 65535)); WrS(COPY(S, Wide, 1)); WrS(COPY(F, 256, 1)); WrS(COPY(F, 255, 300));",
        "  WrCh('='); U := S; DELETE(U, 1, 256); WrS(U); U := S; DELETE(U, 257, 1); WrS(U);",
        "  U := S; DELETE(U, -1, 2); WrS(U); U := S; DELETE(U, 2, -1); WrS(U); U := S; DELETE(U, Neg, Big); WrS(U);",
        "  U := S; DELETE(U, 3, 32767); WrS(U); G := F; DELETE(G, 256, 1); WrB(LENGTH(G));",
        "  G := F; DELETE(G, 255, 300); WrB(LENGTH(G));",
        "  WrCh('='); U := S; INSERT('X', U, 256); WrS(U); U := S; INSERT('X', U, -3); WrS(U);",
        "  U := S; INSERT('X', U, Big); WrS(U); U := S; INSERT('X', U, -32768); WrS(U);",
        "  G := F; INSERT('#', G, 256); WrS(COPY(G, 250, 6)); G := F; INSERT('#', G, 255); WrS(COPY(G, 250, 6));",
        "  WrCh('='); WrI(POSN('c', S, 300)); WrI(POSN('c', S, -1)); WrI(POSN('c', S, 3)); WrI(POSN('c', S, 256));",
        "  WrI(POSN('Z', F, 256)); WrI(POSN('Z', F, 255)); WrI(POSN('c', S, Neg));",
        "  WrCh('='); FILLCHAR(A, 10, 1); FILLCHAR(A, -1, 7); MOVE(A, A[1], -2); FILLCHAR(A, 3, 256 + 9);",
        "  FOR K := 0 TO 9 DO WrB(A[K])"}});
}

} // namespace
