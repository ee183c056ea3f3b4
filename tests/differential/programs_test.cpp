// Whole programs in the subset both compilers accept, grouped by area, built by Free Pascal on
// the host and by us for the simulated ATmega328P; both must print the same lines.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Strings: variables, concatenation with characters, indexed characters, the string routines,
// comparisons, typed constants in program memory (whole, indexed by constants and by variables)
// and string function results.
const TDifferentialProgram Strings = {
    {
        "TYPE TName = STRING[12];",
        "CONST Greeting: STRING[10] = 'Hello';",
        "  Names: ARRAY[1..3] OF TName = ('alpha', 'beta', 'gamma');",
        "  Sep: CHAR = '-';",
        "VAR s, t: STRING[20]; u: STRING[5]; c: CHAR; i, j: INTEGER; k: BYTE;",
        "  list: ARRAY[1..4] OF TName;",
        "FUNCTION Twice(x: TName): TName; BEGIN Twice := x + x END;",
    },
    {
        "  s := 'abc'; t := 'defgh'; WrS(s + t); WrS(s + 'X' + t);",
        "  u := s + t; WrS(u); WrB(LENGTH(u));",
        "  c := 'Z'; s := s + c; WrS(s); s := c + s; WrS(s); WrS(c + c);",
        "  WrC(s[2]); s[2] := 'q'; WrS(s); WrB(ORD(s[0]));",
        "  WrS(COPY(t, 2, 3)); WrS(COPY(t, 4, 10)); WrS(COPY(t, 9, 2));",
        "  WrI(POS('fg', t)); WrI(POS('x', t)); WrI(POS('d', t));",
        "  s := 'abcdef'; DELETE(s, 2, 3); WrS(s); s := 'abcdef'; DELETE(s, 5, 9); WrS(s);",
        "  s := 'abcdef'; INSERT('XY', s, 3); WrS(s); s := 'abc'; INSERT('Z', s, 4); WrS(s);",
        "  u := 'ab'; INSERT('12345', u, 2); WrS(u);",
        "  WrBool('abc' < 'abd'); WrBool('abc' = 'abc'); WrBool('ab' < 'abc'); WrBool('bc' > 'abc');",
        "  s := 'abc'; t := 'abd'; WrBool(s < t); WrBool(s >= t); WrBool(s <> t); WrBool(s = 'abc');",
        "  WrS(Greeting); WrS(Greeting + '!'); WrB(LENGTH(Greeting)); WrC(Greeting[2]);",
        "  FOR k := 1 TO 3 DO WrS(Names[k]);",
        "  k := 2; WrS(Names[k]); WrC(Names[k][3]); WrC(Names[3][1]); WrB(LENGTH(Names[2])); WrB(LENGTH(Greeting));",
        "  WrB(LENGTH(Names[k])); s := COPY(Names[k], 2, 2); WrS(s); WrI(POS('mm', Names[k + 1]));",
        "  WrC(Sep); s := Sep + Greeting; WrS(s);",
        "  FOR k := 1 TO 4 DO list[k] := Names[1 + (k - 1) MOD 3] + '_';",
        "  FOR k := 4 DOWNTO 1 DO WrS(list[k]);",
        "  list[2][1] := 'B'; WrS(list[2]); k := 3; list[k][2] := '#'; WrS(list[k]);",
        "  WrS(Twice('ab')); WrS(Twice(Greeting)); t := Twice(list[1]); WrS(COPY(t, 3, 6));",
        "  WrC(UPCASE('a')); WrC(UPCASE('Q')); WrC(UPCASE('1'));",
        "  s := ''; FOR k := 1 TO 5 DO s := s + CHR(64 + k); WrS(s);",
    }};

// Records and arrays: copies, fields of fields, arrays of records, VAR parameters, WITH,
// multi-dimensional arrays, array value parameters and typecasts between types of one size,
// scalars of one, two and four bytes cast to arrays and records included.
const TDifferentialProgram RecordsArrays = {
    {
        "TYPE TPoint = RECORD x, y: INTEGER END;",
        "  TItem = RECORD id: BYTE; pos: TPoint; name: STRING[8]; big: LONGINT; w: WORD END;",
        "  TRow = ARRAY[1..4] OF INTEGER;",
        "  TGrid = ARRAY[0..2, 1..3] OF BYTE;",
        "  TBytes4 = ARRAY[0..3] OF BYTE;",
        "  TWords2 = ARRAY[0..1] OF WORD;",
        "  TBytes2 = ARRAY[0..1] OF BYTE; THalves = RECORD lo, hi: BYTE END; TOne = ARRAY[0..0] OF BYTE;",
        "VAR p, q: TPoint; it, jt: TItem; items: ARRAY[1..3] OF TItem;",
        "  row, row2: TRow; grid: TGrid; i, j: BYTE; n: INTEGER; w: WORD; l: LONGINT; si: SHORTINT; b: BYTE;",
        "  bytes: TBytes4; words: TWords2; two: TBytes2; halves: THalves; one: TOne;",
        "PROCEDURE Show(VAR pt: TPoint); BEGIN WrI(pt.x); WrI(pt.y) END;",
        "PROCEDURE Shift(VAR pt: TPoint; d: INTEGER); BEGIN pt.x := pt.x + d; pt.y := pt.y - d END;",
        "FUNCTION SumRow(r: TRow): INTEGER; VAR k: BYTE; s: INTEGER; BEGIN s := 0; FOR k := 1 TO 4 DO s := s + r[k]; SumRow := s END;",
    },
    {
        "  p.x := -5; p.y := 300; q := p; Show(q); Shift(q, 7); Show(q); Show(p);",
        "  it.id := 9; it.pos := p; it.name := 'item'; it.big := -100000; it.w := 65000;",
        "  jt := it; jt.pos.y := jt.pos.y * 2; WrB(jt.id); WrI(jt.pos.x); WrI(jt.pos.y); WrS(jt.name); WrL(jt.big); WrW(jt.w);",
        "  FOR i := 1 TO 3 DO BEGIN items[i] := it; items[i].id := i * 10; items[i].pos.x := i; items[i].name[1] := CHR(64 + i) END;",
        "  FOR i := 3 DOWNTO 1 DO BEGIN WrB(items[i].id); WrI(items[i].pos.x); WrS(items[i].name) END;",
        "  i := 2; items[i].big := items[i].big + items[i + 1].id; WrL(items[2].big);",
        "  Shift(items[i].pos, 100); Show(items[2].pos);",
        "  WITH items[3] DO BEGIN id := 77; pos.y := -1; name := 'with' END;",
        "  WrB(items[3].id); WrI(items[3].pos.y); WrS(items[3].name);",
        "  FOR i := 1 TO 4 DO BEGIN n := i; row[i] := n * n - 10 END; row2 := row; row2[4] := 1000; WrI(SumRow(row)); WrI(SumRow(row2));",
        "  FOR i := 0 TO 2 DO FOR j := 1 TO 3 DO grid[i, j] := i * 10 + j;",
        "  FOR i := 0 TO 2 DO FOR j := 1 TO 3 DO WrB(grid[i, j]); WrB(grid[2][3]);",
        "  i := 1; j := 2; grid[i + 1, j - 1] := 99; WrB(grid[2, 1]);",
        "  n := -2; w := WORD(n); WrW(w); w := 40000; n := INTEGER(w); WrI(n);",
        "  si := -3; b := BYTE(si); WrB(b); b := 250; si := SHORTINT(b); WrSI(si);",
        "  bytes[0] := 1; bytes[1] := 2; bytes[2] := 3; bytes[3] := 4; l := LONGINT(bytes); WrL(l); words[0] := $1234; words[1] := $8765; l := LONGINT(words); WrL(l);",
        "  n := INTEGER(words[1]); WrI(n);",
        "  l := $11223344; bytes := TBytes4(l); FOR i := 0 TO 3 DO WrB(bytes[i]);",
        "  words := TWords2(l); WrW(words[0]); WrW(words[1]);",
        "  w := $ABCD; two := TBytes2(w); WrB(two[0]); WrB(two[1]); halves := THalves(w); WrB(halves.lo); WrB(halves.hi);",
        "  n := -2; halves := THalves(n); WrB(halves.hi); b := 77; one := TOne(b); WrB(one[0]);",
    }};

// Typed constants in program memory of every scalar type, arrays, a two-dimensional array,
// records and an array of records, read whole, by field and through variable indexes.
const TDifferentialProgram TypedConstants = {
    {
        "TYPE TPair = RECORD lo: BYTE; hi: INTEGER END;",
        "CONST Small: BYTE = 200; Neg: SHORTINT = -100; Big: WORD = 60000; Minus: INTEGER = -1234;",
        "  Huge: LONGINT = -123456789; Letter: CHAR = 'q'; Flag: BOOLEAN = TRUE;",
        "  Primes: ARRAY[1..6] OF BYTE = (2, 3, 5, 7, 11, 13);",
        "  Ints: ARRAY[0..3] OF INTEGER = (-1, 1000, -32768, 32767);",
        "  Longs: ARRAY[1..2] OF LONGINT = (100000, -2);",
        "  Grid: ARRAY[1..2, 1..3] OF WORD = ((1, 2, 3), (400, 500, 60000));",
        "  Pair: TPair = (lo: 7; hi: -9);",
        "  Pairs: ARRAY[1..2] OF TPair = ((lo: 1; hi: -1), (lo: 255; hi: 300));",
        "VAR i, j: BYTE; s: INTEGER; l: LONGINT; p: TPair; w: WORD;",
    },
    {
        "  WrB(Small); WrSI(Neg); WrW(Big); WrI(Minus); WrL(Huge); WrC(Letter); WrBool(Flag); WrBool(NOT Flag);",
        "  s := 0; FOR i := 1 TO 6 DO s := s + Primes[i]; WrI(s);",
        "  i := 4; WrB(Primes[i]); WrB(Primes[i + 2]); WrB(Primes[7 - i]);",
        "  FOR i := 0 TO 3 DO WrI(Ints[i]); l := Longs[1] * Longs[2]; WrL(l);",
        "  FOR i := 1 TO 2 DO FOR j := 1 TO 3 DO WrW(Grid[i, j]);",
        "  i := 2; j := 3; w := Grid[i, j] - Grid[1, j]; WrW(w);",
        "  WrB(Pair.lo); WrI(Pair.hi); p := Pair; WrI(p.hi + p.lo);",
        "  FOR i := 1 TO 2 DO BEGIN WrB(Pairs[i].lo); WrI(Pairs[i].hi) END;",
        "  p := Pairs[2]; WrB(p.lo); WrI(p.hi);",
        "  l := Small + Big; WrL(l); l := Huge DIV Minus; WrL(l); s := Neg * 3; WrI(s);",
        "  IF Small > Primes[6] THEN WrS('greater') ELSE WrS('not greater');",
        "  IF Letter = 'q' THEN WrS('q') ;",
    }};

// Recursion (direct, mutual through FORWARD, with string and record work between the calls)
// and nested routines that reach their parents' variables and parameters, all in frames.
const TDifferentialProgram Recursion = {
    {
        "{#K+}",
        "VAR total: LONGINT; depth: BYTE;",
        "FUNCTION Fact(n: BYTE): LONGINT;",
        "BEGIN IF n <= 1 THEN Fact := 1 ELSE Fact := n * Fact(n - 1) END;",
        "FUNCTION Fib(n: INTEGER): INTEGER;",
        "BEGIN IF n < 2 THEN Fib := n ELSE Fib := Fib(n - 1) + Fib(n - 2) END;",
        "FUNCTION Ack(m, n: WORD): WORD;",
        "BEGIN",
        "  IF m = 0 THEN Ack := n + 1",
        "  ELSE IF n = 0 THEN Ack := Ack(m - 1, 1)",
        "  ELSE Ack := Ack(m - 1, Ack(m, n - 1))",
        "END;",
        "FUNCTION Gcd(a, b: LONGINT): LONGINT;",
        "BEGIN IF b = 0 THEN Gcd := a ELSE Gcd := Gcd(b, a MOD b) END;",
        "PROCEDURE Hanoi(n: BYTE; src, dst, via: CHAR);",
        "BEGIN",
        "  IF n > 0 THEN BEGIN",
        "    Hanoi(n - 1, src, via, dst);",
        "    total := total + 1;",
        "    IF n = 3 THEN BEGIN WrCh(src); WrCh(dst); WrCh(#10) END;",
        "    Hanoi(n - 1, via, dst, src)",
        "  END",
        "END;",
        "FUNCTION IsEven(n: WORD): BOOLEAN; FORWARD;",
        "FUNCTION IsOdd(n: WORD): BOOLEAN;",
        "BEGIN IF n = 0 THEN IsOdd := FALSE ELSE IsOdd := IsEven(n - 1) END;",
        "FUNCTION IsEven(n: WORD): BOOLEAN;",
        "BEGIN IF n = 0 THEN IsEven := TRUE ELSE IsEven := IsOdd(n - 1) END;",
        "PROCEDURE Outer(k: INTEGER);",
        "VAR acc: INTEGER; tag: STRING[6];",
        "  PROCEDURE Add(x: INTEGER);",
        "  BEGIN acc := acc + x * k END;",
        "  FUNCTION Level(n: BYTE): INTEGER;",
        "    FUNCTION Inner(m: BYTE): INTEGER;",
        "    BEGIN Inner := m + acc END;",
        "  BEGIN IF n = 0 THEN Level := Inner(100) ELSE Level := Level(n - 1) + n END;",
        "  PROCEDURE Rename; BEGIN tag := tag + '!' END;",
        "BEGIN",
        "  acc := 0; tag := 'outer';",
        "  Add(3); Add(-5); WrI(acc);",
        "  WrI(Level(4)); Rename; Rename; WrS(tag);",
        "  IF k > 0 THEN Outer(k - 1);",
        "  WrI(acc)",
        "END;",
        "FUNCTION SumTo(n: INTEGER): INTEGER;",
        "VAR s: INTEGER;",
        "  PROCEDURE Step(i: INTEGER);",
        "  BEGIN s := s + i; IF i < n THEN Step(i + 1) END;",
        "BEGIN s := 0; Step(1); SumTo := s END;",
    },
    {
        "  WrL(Fact(12)); WrL(Fact(1)); WrI(Fib(15)); WrW(Ack(2, 3)); WrL(Gcd(1071, 462)); WrL(Gcd(-48, 18));",
        "  total := 0; Hanoi(5, 'a', 'c', 'b'); WrL(total);",
        "  WrBool(IsEven(10)); WrBool(IsOdd(7)); WrBool(IsEven(7));",
        "  Outer(2); WrI(SumTo(20));",
    }};

// Named constants declared from expressions and folded in statements, with and without blanks
// around the operators: Pascal's precedence, integer DIV, signs on factors.
const TDifferentialProgram ConstantExpressions = {
    {
        "CONST N = 10; M = N * 2 + 1; K = 7 DIV 2; Neg = -N; E = 2 * (N + 3); F = N - 2 - 3; G = 100 DIV N DIV 2;",
        "  H = N MOD 4 + K * 3; Big = 100000; BigSum = Big + N * 1000; Sh = 1 SHL 4;",
        "VAR i: INTEGER; l: LONGINT; b: BYTE; w: WORD;",
    },
    {
        "  i := M; WrI(i); i := K; WrI(i); i := Neg; WrI(i); i := E; WrI(i); i := F; WrI(i); i := G; WrI(i); i := H; WrI(i);",
        "  l := BigSum; WrL(l); i := Sh; WrI(i);",
        "  i := N+2*3; WrI(i); i := N + 2 * 3; WrI(i); i := (N+2)*3; WrI(i); i := N-1-1; WrI(i); i := N - 1 - 1; WrI(i);",
        "  i := 2*N+1; WrI(i); i := 20 DIV N*3; WrI(i); i := 20 DIV N * 3; WrI(i); i := N*K-M; WrI(i); i := N * K - M; WrI(i);",
        "  b := 3; i := b + N*2; WrI(i); i := b*N+M; WrI(i); i := -N+b; WrI(i); i := M - -N; WrI(i); i := N * -3; WrI(i);",
        "  l := Big*2+N; WrL(l); l := Big * 2 + N; WrL(l); l := Big - N*N; WrL(l);",
        "  w := M*M; WrW(w); i := Neg*Neg; WrI(i); i := Neg*3; WrI(i); i := Neg * 3; WrI(i); i := -K*2; WrI(i);",
    }};

// Statements: CASE on numbers and characters with ranges and ELSE, FOR up and down to the ends
// of a BYTE, WHILE, REPEAT, BREAK, CONTINUE and EXIT, a linked list on the heap, WITH through a
// pointer and IN with constant sets.
const TDifferentialProgram Statements = {
    {
        "TYPE PNode = ^TNode; TNode = RECORD val: INTEGER; next: PNode END;",
        "  PInt = ^INTEGER;",
        "VAR i, j: INTEGER; b: BYTE; w: WORD; l: LONGINT; c: CHAR; s: STRING[20]; head, p: PNode; pi: PInt; si: SHORTINT;",
        "FUNCTION Classify(x: INTEGER): BYTE;",
        "BEGIN",
        "  CASE x OF",
        "    0: Classify := 0;",
        "    1..9: Classify := 1;",
        "    10, 20, 30: Classify := 2",
        "  ELSE Classify := 9",
        "  END",
        "END;",
        "FUNCTION FirstOver(limit: WORD): WORD;",
        "VAR k: WORD;",
        "BEGIN",
        "  FirstOver := 0;",
        "  FOR k := 1 TO 1000 DO IF k * k > limit THEN BEGIN FirstOver := k; EXIT END",
        "END;",
    },
    {
        "  FOR i := -6 TO 31 DO IF i MOD 5 = 0 THEN WrB(Classify(i)) ELSE IF i < 0 THEN WrB(Classify(i));",
        "  c := 'k'; CASE c OF 'a'..'j': WrS('low'); 'k', 'z': WrS('k or z') ELSE WrS('other') END;",
        "  b := 200; CASE b OF 0..99: WrS('small'); 100..199: WrS('mid'); 200..255: WrS('big') END;",
        "  l := 0; FOR b := 10 DOWNTO 1 DO l := l + b * b; WrL(l);",
        "  w := 0; i := 0; WHILE w < 60000 DO BEGIN w := w + 7919; i := i + 1 END; WrW(w); WrI(i);",
        "  j := 0; REPEAT j := j + 3 UNTIL j > 100; WrI(j);",
        "  l := 0; FOR i := 1 TO 100 DO BEGIN IF i MOD 7 = 0 THEN CONTINUE; IF i > 50 THEN BREAK; l := l + i END; WrL(l);",
        "  WrW(FirstOver(5000)); WrW(FirstOver(0));",
        "  si := -100; WHILE si < 100 DO si := si + 37; WrSI(si);",
        "  head := NIL; FOR i := 1 TO 5 DO BEGIN NEW(p); p^.val := i * i; p^.next := head; head := p END;",
        "  p := head; l := 0; WHILE p <> NIL DO BEGIN l := l * 10 + p^.val MOD 10; p := p^.next END; WrL(l);",
        "  NEW(pi); pi^ := -1234; pi^ := pi^ * 2; WrI(pi^);",
        "  WITH head^ DO BEGIN val := val + 100; WrI(val) END; WrI(head^.next^.val);",
        "  b := 5; WrBool(b IN [1..5]); WrBool(b IN [6, 7]); c := 'x'; WrBool(c IN ['a'..'f', 'x']);",
        "  s := ''; FOR b := 97 TO 101 DO s := s + CHR(b); WrS(s);",
        "  i := 0; FOR b := 255 DOWNTO 250 DO i := i + 1; WrI(i); i := 0; FOR b := 250 TO 255 DO i := i + 1; WrI(i);",
    }};

// Each case pairs a name with one of the programs above, so one parameterized test body serves
// every area. The name becomes the suffix of the test's name, so it must be unique among the cases
// and may use only letters, digits and underscores.
struct TAreaCase {
  // Used only by the naming lambda of the instantiation below. It may differ from the variable's
  // name: "RecordsAndArrays" names RecordsArrays.
  const char* Name;
  // Not owned; it points at a namespace-scope constant, which lives for the whole run of the
  // binary.
  const TDifferentialProgram* Program;
};

// The fixture holds no state of its own. Each instance reads its area through GetParam.
class ProgramsAgainstFreePascal : public testing::TestWithParam<TAreaCase> {};

// Runs one area's whole program through both compilers and compares what they print. The pointer
// is dereferenced here, so every case must point at a program.
TEST_P(ProgramsAgainstFreePascal, PrintTheSameLines) { ExpectSameOutput(*GetParam().Program); }

// Creates six tests, one per area. The lambda turns each case's Name into the test's suffix, e.g.
// Areas/ProgramsAgainstFreePascal.PrintTheSameLines/Strings. A new area needs both a program
// constant and a case added here.
INSTANTIATE_TEST_SUITE_P(Areas, ProgramsAgainstFreePascal,
                         testing::Values(TAreaCase{"Strings", &Strings}, TAreaCase{"RecordsAndArrays", &RecordsArrays},
                                         TAreaCase{"TypedConstants", &TypedConstants},
                                         TAreaCase{"RecursionAndNestedRoutines", &Recursion},
                                         TAreaCase{"ConstantExpressions", &ConstantExpressions},
                                         TAreaCase{"Statements", &Statements}),
                         [](const testing::TestParamInfo<TAreaCase>& info) { return std::string(info.param.Name); });

// A program of more than 8 KB: routines that call each other across the whole image, so that
// calls and jumps reach beyond the range of the relative forms.
TDifferentialProgram LargeProgram() {
  // Declarations are appended in routine order. Each routine calls only a lower-numbered one,
  // which is already declared above it, so no FORWARD declaration is needed.
  TDifferentialProgram program;
  // The test below requires the built image to exceed 8192 bytes. Lowering this count, or
  // shortening the body emitted for each routine, can make that check fail rather than the outputs
  // differ.
  constexpr int Routines = 40;
  // Globals shared by every routine: acc carries a running total through all calls and hits counts
  // each routine entry, nested calls included. Both are printed by the statements, so every call's
  // arithmetic shows in the output.
  program.Declarations.push_back("VAR acc: LONGINT; hits: WORD;");
  // Builds routines R1 to R40, including both ends. Every routine has the same shape, but its
  // constants come from n, so each body is distinct code.
  for (int n = 1; n <= Routines; ++n) {
    // The same name is used for the routine's declaration; callers build the name of their target
    // from a number in the same way.
    const std::string name = "R" + std::to_string(n);
    // The constants come from n. For n = 5 the lines read `a := a * 38 + acc MOD 1000`, `b := x -
    // 65`, `c := hits + 5` and `d := d + 5`. For d, c MOD 200 is at most 199 and n % 50 at most
    // 49, so d stays at or below 248, inside BYTE. The WHILE loop then takes 17 off until d is 20
    // or less. The IF leaves b non-negative.
    program.Declarations.insert(program.Declarations.end(), {
        "PROCEDURE " + name + "(x: INTEGER);",
        "VAR a: LONGINT; b: INTEGER; c: WORD; d: BYTE;",
        "BEGIN",
        "  a := x; a := a * " + std::to_string(n * 7 + 3) + " + acc MOD 1000;",
        "  b := x - " + std::to_string(n * 13) + "; c := hits + " + std::to_string(n) + ";",
        "  d := c MOD 200; d := d + " + std::to_string(n % 50) + ";",
        "  IF b < 0 THEN b := -b ELSE b := b DIV 3;",
        "  WHILE d > 20 DO d := d - 17;",
        "  acc := acc + a + b + c + d; hits := hits + 1;",
    });
    // Calls to routines far before this one, once each, down to the first.
    if (n > 1)
      program.Declarations.push_back("  IF x > 0 THEN R" + std::to_string(n / 2) + "(x - " + std::to_string(n) + ");");
    // Prints acc only when the argument equals the routine's own number. Without a semicolon, this
    // IF is the last statement before END, as Pascal allows. Every routine after R1 reaches this
    // line only after its nested call has returned.
    program.Declarations.insert(program.Declarations.end(), {
        "  IF x = " + std::to_string(n) + " THEN WrL(acc)",
        "END;",
    });
  }
  // Sets the starting state that both runs share, so every printed total depends only on the calls
  // that follow.
  program.Statements.push_back("  acc := 0; hits := 0;");
  // Calls R40, R37, …, R4, R1, which is 14 calls, each with five times its own number. R40(200)
  // runs the chain R20(160), R10(140), R5(130), R2(125), R1(123), halving the routine number at
  // each step. So the calls jump across large stretches of the image, and hits grows by the length
  // of each chain.
  for (int n = Routines; n >= 1; n -= 3)
    program.Statements.push_back("  R" + std::to_string(n) + "(" + std::to_string(n * 5) + "); WrL(acc); WrW(hits);");
  return program;
}

class LargeProgramAgainstFreePascal : public testing::TestWithParam<bool> {};

TEST_P(LargeProgramAgainstFreePascal, PrintsTheSameLinesWithAndWithoutCallAndJmp) {
  // The program is rebuilt for each parameter. LargeProgram has no inputs, so both runs compile
  // the same text.
  const TDifferentialProgram program = LargeProgram();
  // The simulator gets a cycle budget of 4,000,000. HasFarCall comes from the parameter and
  // selects whether the target build may use the device's CALL and JMP, or must reach far code
  // without them. The same program is built both ways.
  const TDifferentialRun run = RunDifferential(program, {.Cycles = 4000000, .HasFarCall = GetParam()});
  // Stops the test with the host's error when Free Pascal fails to build or run it, so no output
  // comparison is made on an empty result.
  ASSERT_TRUE(run.Host.Ok) << run.Host.Error;
  // Stops the test with the target's error. A build failure in either call mode ends the test
  // here, before the size and output checks.
  ASSERT_TRUE(run.Target.Ok) << run.Target.Error;
  // Confirms the image really exceeds 8192 bytes. Otherwise a passing comparison would say nothing
  // about calls and jumps that reach beyond the short forms.
  EXPECT_GT(run.Target.ImageBytes, 8192u);
  // The whole printed output is compared at once. Every WrL and WrW line from the statements and
  // from the routines must match in order.
  EXPECT_EQ(run.Target.Output, run.Host.Output);
}

// Two instances, one with CALL and JMP allowed and one without. Both must print what Free Pascal
// prints.
INSTANTIATE_TEST_SUITE_P(FarCallOption, LargeProgramAgainstFreePascal, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Names the two instances HasFarCall and NoFarCall, after the
                           // parameter's value.
                           return std::string(info.param ? "HasFarCall" : "NoFarCall");
                         });

} // namespace
