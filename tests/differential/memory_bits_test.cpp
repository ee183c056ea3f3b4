// BITHI, BITLOW and TOGGLEBIT number the bits of a variable from its first byte on: bit n lies in
// byte n DIV 8, at n MOD 8. Free Pascal has no such routines, so its side defines them by that
// rule over the variable's bytes; our side must give the same for bit numbers of every width,
// 256 and above included, in static variables and in frames.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> HostBitRoutines = {
    "TYPE TBitBytes = ARRAY[0..8191] OF BYTE;",
    "FUNCTION BITHI(VAR v; n: LONGINT): BOOLEAN;",
    "BEGIN BITHI := (TBitBytes(v)[n SHR 3] SHR (n AND 7)) AND 1 <> 0 END;",
    "FUNCTION BITLOW(VAR v; n: LONGINT): BOOLEAN; BEGIN BITLOW := NOT BITHI(v, n) END;",
    "PROCEDURE TOGGLEBIT(VAR v; n: LONGINT);",
    "BEGIN TBitBytes(v)[n SHR 3] := TBitBytes(v)[n SHR 3] XOR (1 SHL (n AND 7)) END;",
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(MemoryBits, BitNumbersCountWhole) {
  TDifferentialProgram program;
  program.Declarations = {
      "VAR M: ARRAY[0..99] OF BYTE; W: WORD; I: INTEGER; L: LONGINT; K: BYTE;",
      "{#K+}",
      "PROCEDURE Local(N0: WORD);",
      "  PROCEDURE Inner(N1: WORD);",
      "  VAR N: ARRAY[0..49] OF BYTE; J: INTEGER;",
      "  BEGIN",
      "    FILLCHAR(N, 50, 0); N[40] := 128; J := 327; WrBool(BITHI(N, J)); TOGGLEBIT(N, J); WrB(N[40]);",
      "    WrBool(BITLOW(N, J)); TOGGLEBIT(N, N1); WrB(N[N1 DIV 8]); WrBool(BITHI(N, N1 + 1)); WrB(N[0]);",
      "  END;",
      "BEGIN Inner(N0) END;",
      "{#K-}",
  };
  program.Statements = {
      "  FOR W := 0 TO 99 DO M[W] := W * 37;",
      "  W := 300; WrBool(BITHI(M, W)); I := 301; WrBool(BITHI(M, I)); L := 799; WrBool(BITHI(M, L));",
      "  FOR W := 250 TO 270 DO WrBool(BITLOW(M, W));",
      "  FOR I := 256 TO 263 DO TOGGLEBIT(M, I); WrB(M[32]); WrB(M[0]);",
      "  W := 519; TOGGLEBIT(M, W + 1); WrB(M[65]); WrB(M[1]); TOGGLEBIT(M, 790); WrB(M[98]); WrB(M[2]);",
      "  K := 4; WrBool(BITHI(M[33], K * 10 + 6)); WrBool(BITHI(M, 300)); WrBool(BITLOW(M, 517));",
      "  Local(263);",
  };
  TDifferentialProgram host = program;
  host.Declarations.insert(host.Declarations.begin(), HostBitRoutines.begin(), HostBitRoutines.end());
  const TSideRun hostRun = RunOnHost(HostSource(host));
  ASSERT_TRUE(hostRun.Ok) << hostRun.Error;
  const TSideRun targetRun = RunOnTarget(TargetSource(program));
  ASSERT_TRUE(targetRun.Ok) << targetRun.Error << "\nprinted so far:\n" << targetRun.Output;
  const std::vector<std::string> want = Lines(hostRun.Output);
  ASSERT_EQ(want.size(), 39u) << hostRun.Output;
  EXPECT_EQ(Lines(targetRun.Output), want);
}

} // namespace
