// Values at the sign boundary of every integer width, cast under {#B+}, converted by the
// predeclared routines and widened into every wider destination (assignment, static and frame
// value parameter, function result, arithmetic, comparison, INTTOSTR), give what Free Pascal
// gives: a cast yields the value of its own type, which widens with that type's sign, and a
// conversion routine sees the value its argument holds.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TIntType {
  const char* Name;
  const char* Tag; // the suffix of the body's variables of this type
  int Width;       // bytes
};

const std::vector<TIntType> IntTypes = {
    {"BYTE", "b", 1}, {"SHORTINT", "s", 1}, {"WORD", "w", 2}, {"INTEGER", "i", 2}, {"LONGINT", "l", 4}};

// The values that lie on or next to a sign boundary of some width, by source type.
std::vector<int64_t> BoundaryValues(const TIntType& type) {
  const std::string name = type.Name;
  if (name == "BYTE")
    return {0, 127, 128, 255};
  if (name == "SHORTINT")
    return {-128, -2, -1, 0, 127};
  if (name == "WORD")
    return {127, 128, 255, 256, 32767, 32768, 65534};
  if (name == "INTEGER")
    return {-32768, -129, -128, -2, 127, 128, 255, 32767};
  return {-2147483647 - 1, -65537, -32769, -32768, -129, -128, -2, 128, 255, 32768, 65534, 2147483647};
}

// Free Pascal reads the lowest LONGINT only as an expression.
std::string Literal(int64_t value) {
  return value == -2147483648LL ? "-2147483647 - 1" : std::to_string(value);
}

// Variables of every type: global (g), element of an array (e), field of a record read inside
// WITH and by selector (rc.f), target of a pointer (q, to the element), with a zero LONGINT lz, a
// LONGINT m and INTEGER n and WORD u to assign to; the printing procedures of a frame routine's
// LONGINT parameter (PK) and the routines that read a cast in a frame (PL, from a local copy and
// from a VAR parameter) and return one (F).
TDifferentialProgram CastProgram(const TIntType& cast) {
  TDifferentialProgram program;
  program.Declarations = {
      "{#B+}",
      "VAR gb: BYTE; gs: SHORTINT; gw: WORD; gi: INTEGER; gl: LONGINT;",
      "  eb: ARRAY[1..2] OF BYTE; es: ARRAY[1..2] OF SHORTINT; ew: ARRAY[1..2] OF WORD;",
      "  ei: ARRAY[1..2] OF INTEGER; el: ARRAY[1..2] OF LONGINT;",
      "  lz, m: LONGINT; n: INTEGER; u: WORD;",
      "  rc: RECORD fb: BYTE; fs: SHORTINT; fw: WORD; fi: INTEGER; fl: LONGINT END;",
      "  qb: ^BYTE; qs: ^SHORTINT; qw: ^WORD; qi: ^INTEGER; ql: ^LONGINT;",
      "{#K+}",
      "PROCEDURE PK(x: LONGINT); BEGIN WrL(x) END;",
  };
  const std::string c = cast.Name;
  for (const TIntType& source : IntTypes) {
    if (std::string(source.Name) == c)
      continue;
    const std::string tag = source.Tag;
    program.Declarations.push_back("PROCEDURE PL" + tag + "(VAR p: " + source.Name + "); VAR q: " + source.Name +
                                   ";");
    program.Declarations.push_back("BEGIN q := p; m := " + c + "(q); WrL(m); m := " + c + "(p); WrL(m); WrL(" + c +
                                   "(q)); PK(" + c + "(p)) END;");
    program.Declarations.push_back("FUNCTION F" + tag + ": LONGINT; BEGIN F" + tag + " := " + c + "(g" + tag +
                                   ") END;");
    program.Declarations.push_back("{#K-}");
    program.Declarations.push_back("FUNCTION FS" + tag + ": LONGINT; BEGIN FS" + tag + " := " + c + "(g" + tag +
                                   ") END;");
    program.Declarations.push_back("{#K+}");
  }
  // One routine per source type reads the casts of its variables; the main program calls it
  // with each value.
  program.Declarations.push_back("{#K-}");
  for (const TIntType& source : IntTypes) {
    if (std::string(source.Name) == c)
      continue;
    const std::string tag = source.Tag;
    const std::string g = "g" + tag;
    const std::string cg = c + "(" + g + ")";
    program.Declarations.push_back("PROCEDURE C" + tag + ";");
    program.Declarations.push_back("BEGIN");
    program.Declarations.push_back("  m := " + cg + "; WrL(m); WrL(" + cg + "); PK(" + cg + "); WrL(F" + tag +
                                   "); WrL(FS" + tag + ");");
    program.Declarations.push_back("  m := " + cg + " + lz; WrL(m); m := lz - " + cg + "; WrL(m);");
    program.Declarations.push_back("  WrBool(" + cg + " < lz); WrBool(" + cg + " > lz); WrS(INTTOSTR(" + cg + "));");
    program.Declarations.push_back("  WITH rc DO BEGIN m := " + c + "(f" + tag + "); WrL(m) END; m := " + c + "(q" +
                                   tag + "^); WrL(m); WrL(" + c + "(rc.f" + tag + "));");
    program.Declarations.push_back("  m := " + c + "(e" + tag + "[2]); WrL(m); WrS(INTTOSTR(" + c + "(e" + tag +
                                   "[2]))); PL" + tag + "(" + g + ");");
    if (cast.Width <= 2)
      program.Declarations.push_back("  n := " + cg + "; WrI(n); u := " + cg + "; WrW(u);");
    program.Declarations.push_back("END;");
  }
  program.Statements.push_back("  lz := 0; eb[1] := 0; es[1] := 0; ew[1] := 0; ei[1] := 0; el[1] := 0;");
  program.Statements.push_back("  qb := @eb[2]; qs := @es[2]; qw := @ew[2]; qi := @ei[2]; ql := @el[2];");
  for (const TIntType& source : IntTypes) {
    if (std::string(source.Name) == c)
      continue;
    const std::string tag = source.Tag;
    for (const int64_t value : BoundaryValues(source)) {
      const std::string v = Literal(value);
      program.Statements.push_back("  g" + tag + " := " + v + "; e" + tag + "[2] := " + v + "; rc.f" + tag + " := " +
                                   v + "; C" + tag + ";");
    }
  }
  return program;
}

void PrintTo(const TIntType& type, std::ostream* os) { *os << type.Name; }

class SignBoundaryCasts : public testing::TestWithParam<TIntType> {};

TEST_P(SignBoundaryCasts, WidenWithTheSignOfTheCastType) {
  EXPECT_TRUE(ExpectSameOutput(CastProgram(GetParam()), {.Cycles = 40000000}));
}

INSTANTIATE_TEST_SUITE_P(Casts, SignBoundaryCasts, testing::ValuesIn(IntTypes),
                         [](const testing::TestParamInfo<TIntType>& info) { return std::string(info.param.Name); });

// The default of STRTOINTDEF, of every type and form, where the text is no number, and the
// converted text where it is one: into a LONGINT, an INTEGER, a value parameter and INTTOSTR.
// The texts are no number to either side's reading (Free Pascal also reads "$1F", "x1" and
// leading blanks).
TEST(SignBoundaryConversions, StrToIntDefKeepsTheSignOfItsDefault) {
  TDifferentialProgram program = {
      {"{#B+}", "VAR t: STRING[20]; gb: BYTE; gs: SHORTINT; gw: WORD; gi: INTEGER; gl, m: LONGINT; n: INTEGER;",
       "  ei: ARRAY[1..2] OF INTEGER; es: ARRAY[1..2] OF SHORTINT;",
       "{#K-}", "FUNCTION FS: SHORTINT; BEGIN FS := gs END;", "{#K+}",
       "FUNCTION FI: INTEGER; BEGIN FI := gi END;", "PROCEDURE PK(x: LONGINT); BEGIN WrL(x) END;",
       "PROCEDURE PF(d: SHORTINT; e: INTEGER); VAR q: SHORTINT; BEGIN q := d;",
       "  m := STRTOINTDEF(t, d); WrL(m); m := STRTOINTDEF(t, q); WrL(m); m := STRTOINTDEF(t, e); WrL(m) END;",
       "{#K-}", "PROCEDURE Defaults;", "BEGIN", "  ei[2] := gi; es[2] := gs;"},
      {}};
  // Each default with the values that the dialect computes in the width Free Pascal does (the
  // few that overflow there are left out by the guard).
  struct TDefault {
    const char* Text;
    const char* Guard;
  };
  const std::vector<TDefault> defaults = {
      {"gb", ""}, {"gs", ""}, {"gw", ""}, {"gi", ""}, {"gl", ""}, {"-gb", ""}, {"-gs", ""}, {"ei[2]", ""},
      {"es[2]", ""}, {"FS", ""}, {"FI", ""}, {"ABS(gs)", ""}, {"-5", ""}, {"-32768", ""}, {"70000", ""},
      {"gi + 1", "gi < 32767"}, {"gs * 2", ""}, {"gl - 1", "gl > -2147483647 - 1"}, {"SHORTINT(gl)", ""},
      {"INTEGER(gl)", ""}, {"SHORTINT(gi)", ""}, {"ORD(gs)", ""}, {"PRED(gs)", "gs > -128"},
      {"SUCC(gi)", "gi < 32767"}};
  for (const TDefault& d : defaults) {
    const std::string text = d.Text;
    const std::string uses = "m := STRTOINTDEF(t, " + text + "); WrL(m); WrL(STRTOINTDEF(t, " + text +
                             ")); PK(STRTOINTDEF(t, " + text + "));";
    program.Declarations.push_back(*d.Guard == 0 ? "  " + uses : std::string("  IF ") + d.Guard + " THEN BEGIN " +
                                                                     uses + " END;");
  }
  program.Declarations.push_back("  n := STRTOINTDEF(t, gs); WrI(n); n := STRTOINTDEF(t, gi); WrI(n);");
  program.Declarations.push_back("  WrS(INTTOSTR(STRTOINTDEF(t, gs))); PF(gs, gi)");
  program.Declarations.push_back("END;");
  struct TDefaults {
    int64_t B, S, W, I, L;
  };
  const std::vector<TDefaults> values = {{5, -5, 5, -5, -5},
                                         {255, -128, 65535, -32768, -2147483647 - 1},
                                         {128, -1, 32768, -1, -32769},
                                         {0, 127, 0, 32767, 65534}};
  for (const char* text : {"abc", "", "12a"}) {
    program.Statements.push_back(std::string("  t := '") + text + "';");
    for (const TDefaults& v : values)
      program.Statements.push_back("  gb := " + std::to_string(v.B) + "; gs := " + std::to_string(v.S) +
                                   "; gw := " + std::to_string(v.W) + "; gi := " + std::to_string(v.I) +
                                   "; gl := " + Literal(v.L) + "; Defaults;");
  }
  for (const char* text : {"0", "-1", "+127", "-128", "-32768", "32767", "65535", "-2147483648", "2147483647"}) {
    program.Statements.push_back(std::string("  t := '") + text + "'; gs := -7;");
    program.Statements.push_back("  m := STRTOINTDEF(t, gs); WrL(m); m := STRTOINT(t); WrL(m); n := STRTOINT(t); "
                                 "WrI(n); WrS(INTTOSTR(STRTOINT(t)));");
  }
  EXPECT_TRUE(ExpectSameOutput(program, {.Cycles = 60000000}));
}

// INTTOSTR, ABS, ORD, CHR, SUCC, PRED, LO, HI, the minus sign and INTTOHEX at the sign boundary:
// the text and the wider destinations show the value the routine gives. One routine per type
// reads them from its variable; the main program calls it with each value.
TEST(SignBoundaryConversions, RoutinesGiveTheirValueToEveryWiderDestination) {
  TDifferentialProgram program = {
      {"VAR gb: BYTE; gs: SHORTINT; gw: WORD; gi: INTEGER; gl, m, lz: LONGINT; n: INTEGER; c: CHAR;",
       "{#K+}", "PROCEDURE PK(x: LONGINT); BEGIN WrL(x) END;", "{#K-}"},
      {"  lz := 0;"}};
  const auto routine = [&](const std::string& name, const std::vector<std::pair<std::string, std::string>>& uses,
                           const std::string& more) {
    program.Declarations.push_back("PROCEDURE " + name + ";");
    program.Declarations.push_back("BEGIN");
    for (const auto& [e, guard] : uses) {
      const std::string line = "m := " + e + "; WrL(m); WrL(" + e + "); PK(" + e + "); WrS(INTTOSTR(" + e +
                               ")); m := " + e + " + lz; WrL(m); WrBool(" + e + " < lz); WrBool(" + e + " > lz);";
      program.Declarations.push_back(guard.empty() ? "  " + line : "  IF " + guard + " THEN BEGIN " + line + " END;");
    }
    program.Declarations.push_back("  " + more);
    program.Declarations.push_back("END;");
  };
  routine("ChkS", {{"gs", ""}, {"ABS(gs)", ""}, {"ORD(gs)", ""}, {"-gs", ""}, {"SUCC(gs)", "gs < 127"},
                 {"PRED(gs)", "gs > -128"}},
          "c := CHR(gs); WrB(ORD(c)); n := ABS(gs); WrI(n);");
  routine("ChkI", {{"gi", ""}, {"ORD(gi)", ""}, {"LO(gi)", ""}, {"HI(gi)", ""}, {"LO(gw)", ""}, {"HI(gw)", ""},
                 {"gw", ""}, {"ABS(gi)", "gi > -32768"}, {"-gi", "gi > -32768"}, {"PRED(gi)", "gi > -32768"},
                 {"SUCC(gi)", "gi < 32767"}},
          "c := CHR(gi); WrB(ORD(c)); WrS(INTTOHEX(gw, 4)); WrS(INTTOHEX(LO(gi), 2));");
  routine("ChkL", {{"gl", ""}, {"ABS(gl)", ""}, {"-gl", ""}, {"PRED(gl)", ""}}, "WrS(INTTOHEX(gl, 8));");
  routine("ChkB", {{"gb", ""}, {"ORD(gb)", ""}, {"-gb", ""}}, "c := CHR(gb); WrB(ORD(c)); WrS(INTTOHEX(gb, 2));");
  for (const int s : {-128, -127, -2, -1, 0, 1, 127})
    program.Statements.push_back("  gs := " + std::to_string(s) + "; ChkS;");
  for (const int i : {-32768, -32767, -129, -128, -2, -1, 0, 255, 256, 32767})
    program.Statements.push_back("  gi := " + std::to_string(i) + "; gw := gi; ChkI;");
  for (const int64_t l : {-2147483647LL, -32769LL, -2LL, 65535LL, 2147483647LL})
    program.Statements.push_back("  gl := " + std::to_string(l) + "; ChkL;");
  for (const int b : {0, 127, 128, 255})
    program.Statements.push_back("  gb := " + std::to_string(b) + "; ChkB;");
  EXPECT_TRUE(ExpectSameOutput(program, {.Cycles = 60000000}));
}

// TRIPLET and the sign extensions are the dialect's own, which Free Pascal lacks: the expected
// values follow from their definitions. A cast to TRIPLET keeps the low three bytes of the value
// (a SHORTINT or INTEGER widened with its sign first); a cast of it reads its three bytes.
// EXTENDTOINTEGER and EXTENDTOLONGINT give the value of their argument, a cast or ABS included;
// HI of a SHORTINT is the high byte of the word it widens to (Free Pascal's HI of a one-byte
// value is its high nibble instead).
TEST(SignBoundaryConversions, TripletCastsSignExtensionsAndHiFollowTheirDefinitions) {
  const TDifferentialProgram program = {
      {"{#B+}", "VAR t: TRIPLET; s: SHORTINT; i: INTEGER; l, m, lz: LONGINT; ei: ARRAY[1..2] OF INTEGER;",
       "{#K+}", "PROCEDURE PK(x: LONGINT); BEGIN WrL(x) END;",
       "PROCEDURE PV(VAR v: INTEGER); BEGIN m := TRIPLET(v); WrL(m) END;", "{#K-}"},
      {"  lz := 0; l := -2; m := TRIPLET(l); WrL(m); l := $12345678; WrL(TRIPLET(l));",
       "  i := -2; m := TRIPLET(i); WrL(m); PK(TRIPLET(i)); WrS(INTTOSTR(TRIPLET(i))); WrBool(TRIPLET(i) > lz);",
       "  s := -128; m := TRIPLET(s); WrL(m); ei[2] := -32768; m := TRIPLET(ei[2]); WrL(m); PV(i);",
       "  l := $FFFFFF; t := l; m := LONGINT(t); WrL(m); WrL(SHORTINT(t)); WrL(INTEGER(t)); m := WORD(t); WrL(m);",
       "  l := $FF7F80; t := l; WrL(SHORTINT(t)); WrL(INTEGER(t)); WrS(INTTOSTR(SHORTINT(t)));",
       "  l := $800000; t := l; WrL(INTEGER(t)); WrL(LONGINT(t));",
       "  s := -128; i := EXTENDTOINTEGER(ABS(s)); WrI(i); WrL(EXTENDTOLONGINT(ABS(s))); l := $18000;",
       "  WrL(EXTENDTOLONGINT(INTEGER(l))); i := 384; WrI(EXTENDTOINTEGER(SHORTINT(i)));",
       "  s := -2; WrB(HI(s)); WrB(LO(s)); s := 5; WrB(HI(s)); WrB(HI(SHORTINT(i)))"}};
  const TSideRun run = RunOnTarget(TargetSource(program), {.Cycles = 20000000});
  ASSERT_TRUE(run.Ok) << run.Error;
  EXPECT_EQ(run.Output, "16777214\n3430008\n"
                        "16777214\n16777214\n16777214\nTRUE\n"
                        "16777088\n16744448\n16777214\n"
                        "16777215\n-1\n-1\n65535\n"
                        "-128\n32640\n-128\n"
                        "0\n8388608\n"
                        "128\n128\n-32768\n-128\n"
                        "255\n254\n0\n255\n");
}

} // namespace
