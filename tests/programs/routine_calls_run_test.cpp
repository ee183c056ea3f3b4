// Routine calls compiled in whole programs, built through the headless driver and run on the
// simulated ATmega328P: parameters of every size passed by value and by reference, function
// results of every size, recursion, nested routines reaching their parent's frame, forward
// declarations, EXIT, and the same program with its routines' data in static cells. A stack
// pointer back at the top of RAM shows that every frame, argument and unused result was
// removed again.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One program whose routines are compiled under the directive given: "{#K+}" puts their
// parameters, variables and results in frames on the run-time stack, "{#K-}" in static cells.
// Recursion is only meaningful with frames.
std::vector<std::string> CallsProgram(const std::string& frameDirective, bool withRecursion) {
  // Every result variable is pinned with ABSOLUTE so it can be read at a fixed data address after
  // the run. The calls below run in an order the checks depend on: PassOn and Bump change MW,
  // MA[2], MR and MS before Sel, Sum2 and GetPS read them, and Copies overwrites CS after Bump set
  // it to 'bumped', so $0350 ends as 'longer t'.
  std::vector<std::string> source = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE TR = RECORD A: BYTE; W: WORD; L: LONGINT END;",
      "  S8 = STRING[8]; S16 = STRING[16]; PW = ^WORD; PS = ^S16; TA = ARRAY[1..3] OF WORD;",
      "VAR VB: BYTE ABSOLUTE $0300; VW: WORD ABSOLUTE $0302; VL: LONGINT ABSOLUTE $0304;",
      "  VI: INTEGER ABSOLUTE $0308; VS: SHORTINT ABSOLUTE $030A; VT: TRIPLET ABSOLUTE $030B;",
      "  VC: CHAR ABSOLUTE $030E; VO: BOOLEAN ABSOLUTE $030F;",
      "  NL: LONGINT ABSOLUTE $0310; NW: WORD ABSOLUTE $0314;",
      "  MB: BYTE ABSOLUTE $0316; MW: WORD ABSOLUTE $0318; ML: LONGINT ABSOLUTE $031A;",
      "  MS: S16 ABSOLUTE $0320; MR: TR ABSOLUTE $0338; MA: TA ABSOLUTE $0340;",
      "  CS: S16 ABSOLUTE $0350; CREC: TR ABSOLUTE $0368; RV: TR ABSOLUTE $0370;",
      "  FB: BYTE ABSOLUTE $0378; FO: BOOLEAN ABSOLUTE $0379; FW: WORD ABSOLUTE $037A;",
      "  FL: LONGINT ABSOLUTE $037C; FS: S16 ABSOLUTE $0380; FT: TRIPLET ABSOLUTE $0394;",
      "  FP: WORD ABSOLUTE $0398; PX: PW;",
      "  FACT10: LONGINT ABSOLUTE $039C; FIB12: WORD ABSOLUTE $03A0;",
      "  N1: WORD ABSOLUTE $03A2; N2: WORD ABSOLUTE $03A4; N3: BYTE ABSOLUTE $03A6; N4: WORD ABSOLUTE $03A8;",
      "  FWD: WORD ABSOLUTE $03AA; E1: BYTE ABSOLUTE $03AC; E2: BYTE ABSOLUTE $03AD;",
      "  CS2: S8 ABSOLUTE $03B0; PSX: S16 ABSOLUTE $03C0; SL: LONGINT ABSOLUTE $03D8; SW: WORD ABSOLUTE $03DC;",
      "  SL2: LONGINT ABSOLUTE $03E0; SB2: BYTE ABSOLUTE $03E4; ADR: WORD;",
      frameDirective,
      "FUNCTION Twice(W: WORD): WORD; FORWARD;",
      "PROCEDURE Values(B: BYTE; W: WORD; L: LONGINT; I: INTEGER; S: SHORTINT; T: TRIPLET; C: CHAR; O: BOOLEAN);",
      "BEGIN",
      "  VB := B; VW := W; VL := L; VI := I; VS := S; VT := T; VC := C; VO := O;",
      "END;",
      "PROCEDURE Widen(L: LONGINT; W: WORD); BEGIN NL := L; NW := W; END;",
      "PROCEDURE Sel(L: LONGINT; W: WORD); BEGIN SL := L; SW := W; END;",
      "PROCEDURE Sum2(L: LONGINT; B: BYTE); BEGIN SL2 := L; SB2 := B; END;",
      "PROCEDURE Bump(VAR B: BYTE; VAR W: WORD; VAR L: LONGINT; VAR S: S16);",
      "BEGIN",
      "  B := B + 1; W := W + 1000; L := L - 1; S := 'bumped';",
      "END;",
      "PROCEDURE PassOn(VAR W: WORD); BEGIN Bump(MB, W, ML, MS); END;",
      "PROCEDURE Copies(S: S8; R: TR); BEGIN CS := S; R.A := 99; CREC := R; END;",
      "PROCEDURE SetRec(VAR R: TR); BEGIN R.W := 4660; R.L := 305419896; END;",
      "FUNCTION GetB(X: BYTE): BYTE; BEGIN GetB := X + 1; END;",
      "FUNCTION IsOdd(W: WORD): BOOLEAN; BEGIN IsOdd := (W AND 1) = 1; END;",
      "FUNCTION GetW(X: WORD): WORD; BEGIN GetW := X + 1; END;",
      "FUNCTION GetT(X: TRIPLET): TRIPLET; BEGIN GetT := X; END;",
      "FUNCTION GetL(X: LONGINT): LONGINT; BEGIN GetL := X + 1; END;",
      "FUNCTION GetS(S: S16): S16; BEGIN GetS := S; END;",
      "FUNCTION GetP(A: WORD): PW; BEGIN GetP := A + 0; END;",
      "FUNCTION GetPS(A: WORD): PS; BEGIN GetPS := A + 0; END;",
      "PROCEDURE TakeS(S: S8); BEGIN CS2 := S; END;",
      "FUNCTION Fact(N: BYTE): LONGINT;",
      "BEGIN",
      "  IF N <= 1 THEN Fact := 1 ELSE Fact := Fact(N - 1) * N;",
      "END;",
      "FUNCTION Fib(N: BYTE): WORD;",
      "BEGIN",
      "  IF N < 2 THEN Fib := N ELSE Fib := Fib(N - 1) + Fib(N - 2);",
      "END;",
      "PROCEDURE Outer(A: WORD; B: BYTE);",
      "VAR V: WORD; C: BYTE;",
      "  PROCEDURE Inner(D: BYTE);",
      "  BEGIN",
      "    N1 := A + D; V := V + 1; C := D + B;",
      "  END;",
      "  FUNCTION InnerF(K: WORD): WORD; BEGIN InnerF := K + A + V; END;",
      "BEGIN",
      "  V := 100;",
      "  Inner(7);",
      "  N2 := V; N3 := C; N4 := InnerF(1);",
      "END;",
      "FUNCTION Twice(W: WORD): WORD; BEGIN Twice := W + W; END;",
      "FUNCTION Early(X: BYTE): BYTE;",
      "BEGIN",
      "  Early := 1;",
      "  IF X > 3 THEN EXIT;",
      "  Early := 2;",
      "END;",
      "PROCEDURE Mark(X: BYTE);",
      "BEGIN",
      "  IF X > 3 THEN EXIT;",
      "  E2 := E2 + 1;",
      "END;",
      "BEGIN",
      "  Values(200, 60000, -100000, -300, -5, 1000000, 'Z', TRUE);",
      "  Widen(5, 70000);",
      "  MB := 1; MW := 2; ML := 3;",
      "  PassOn(MW);",
      "  MR.A := 0; MR.L := 0; MA[2] := 7;",
      "  Bump(MR.A, MA[2], MR.L, CS);",
      "  Sel(MA[2], MR.A);",
      "  Sum2(VW + 1, VL + 1);",
      "  RV.A := 5;",
      "  Copies('longer than eight', RV);",
      "  SetRec(CREC);",
      "  FB := GetB(GetB(1));",
      "  FO := IsOdd(7);",
      "  IF IsOdd(8) THEN FO := FALSE;",
      "  FW := GetW(999);",
      "  FT := GetT(1000000);",
      "  FL := GetL(99999);",
      "  FS := GetS('abc');",
      "  PX := GetP($0302);",
      "  FP := PX^;",
      "  GetL(1);",
      "  GetB(1);",
      "  GetT(1);",
      "  GetS('dropped');",
      "  TakeS('q');",
      "  ADR := $0320;",
      "  PSX := GetPS^(ADR);",
      "  Outer(1000, 33);",
      "  FWD := Twice(21);",
      "  E1 := Early(5) + Early(2);",
      "  E2 := 0; Mark(2); Mark(9);",
  };
  // Fact and Fib call themselves, so they are added only when routines get frames; under {#K-}
  // each routine has one set of static cells, which a nested run of the same routine would share
  // with the run that called it.
  if (withRecursion) {
    source.push_back("  FACT10 := Fact(10);");
    source.push_back("  FIB12 := Fib(12);");
  }
  // The assembly directives turn interrupts off before the final sleep, so nothing changes the
  // result cells after the last statement.
  source.push_back("  {#P  cli}{#P  sleep}");
  source.push_back("END.");
  return source;
}

// Expected bytes are little-endian, field by field. WORD 60000 is $EA60, stored 60 EA. Widen gets
// 70000 = $11170 and keeps the low word $1170. PassOn gives MW 2 + 1000 = 1002 = $03EA. Bump gives
// MA[2] 7 + 1000 = 1007 = $03EF and MR.L 0 - 1 = $FFFFFFFF at $033B, since TR holds A at offset 0,
// W at 1 and L at 3. Sum2 gets VW + 1 = 60001 = $EA61 widened, and VL + 1 = -99999 = $FFFE7961 cut
// to $61. Outer(1000, 33) gives N1 = 1007, C = 40 and N4 = 1 + 1000 + 101 = 1102 = $044E.
const std::vector<TCell> CallResults = {
    {0x300, {200}, "BYTE value"},
    {0x302, {0x60, 0xEA}, "WORD value"},
    {0x304, {0x60, 0x79, 0xFE, 0xFF}, "LONGINT value -100000"},
    {0x308, {0xD4, 0xFE}, "INTEGER value -300"},
    {0x30A, {0xFB}, "SHORTINT value -5"},
    {0x30B, {0x40, 0x42, 0x0F}, "TRIPLET value 1000000"},
    {0x30E, {'Z', 1}, "CHAR and BOOLEAN values"},
    {0x310, {5, 0, 0, 0}, "a BYTE literal widened to a LONGINT formal"},
    {0x314, {0x70, 0x11}, "a LONGINT literal cut to a WORD formal"},
    {0x316, {2}, "VAR BYTE"},
    {0x318, {0xEA, 0x03}, "VAR WORD passed on from a VAR parameter"},
    {0x31A, {2, 0, 0, 0}, "VAR LONGINT"},
    {0x320, Text("bumped"), "VAR string of another declared length"},
    {0x338, {1}, "VAR record field"},
    {0x33B, {0xFF, 0xFF, 0xFF, 0xFF}, "VAR LONGINT record field"},
    {0x342, {0xEF, 0x03}, "VAR array element"},
    {0x350, Text("longer t"), "string value cut to the formal's length"},
    {0x368, {99, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12}, "record value copied, then changed through VAR"},
    {0x370, {5}, "the caller's record is untouched by the callee's copy"},
    {0x378, {3, 1}, "BYTE result of a nested call; BOOLEAN results"},
    {0x37A, {0xE8, 0x03}, "WORD result"},
    {0x37C, {0xA0, 0x86, 0x01, 0x00}, "LONGINT result"},
    {0x380, Text("abc"), "string result"},
    {0x394, {0x40, 0x42, 0x0F}, "TRIPLET result"},
    {0x398, {0x60, 0xEA}, "pointer result dereferenced"},
    {0x3A2, {0xEF, 0x03}, "nested routine reads its parent's parameter"},
    {0x3A4, {101, 0}, "nested routine changes its parent's variable"},
    {0x3A6, {40}, "nested routine sets its parent's variable from both parameter lists"},
    {0x3A8, {0x4E, 0x04}, "nested function"},
    {0x3AA, {42, 0}, "routine declared FORWARD"},
    {0x3AC, {3, 1}, "EXIT from a function keeps its result; EXIT from a procedure"},
    {0x3B0, Text("q"), "CHAR argument for a string formal"},
    {0x3C0, Text("bumped"), "the string a returned pointer addresses"},
    {0x3D8, {0xEF, 0x03, 0, 0, 1, 0}, "array element and record field as values, widened"},
    {0x3E0, {0x61, 0xEA, 0, 0, 0x61}, "computed values widened and cut"},
};

// Runs the shared program with every routine under {#K+} and the recursive calls added, so both
// the shared cells and the recursion results are checked.
TEST(RoutineCallsOnTheTarget, RoutinesWithFramesPassAndReturnEverySize) {
  const auto avr = BuildAndRunProgram(CallsProgram("{#K+}", true));
  ASSERT_NE(avr, nullptr);
  ExpectCells(*avr, CallResults);
  // Fact(10) = 3628800 = $00375F00, stored 00 5F 37 00. Fib(12) = 144 needs each run to keep its
  // own N across its first recursive call so that Fib(N - 2) is called with the right value.
  ExpectCells(*avr, {{0x39C, {0x00, 0x5F, 0x37, 0x00}, "recursive LONGINT factorial of 10"},
                     {0x3A0, {144, 0}, "doubly recursive Fibonacci of 12"}});
  // $08FF is the last RAM address of the ATmega328P, where the stack starts; any frame, argument
  // or dropped result, such as those of GetL(1) or GetS('dropped'), still on the stack would leave
  // the pointer lower.
  EXPECT_EQ(avr->StackPointer(), 0x8FF) << "frames, arguments or unused results left on the stack";
}

// The same program under {#K-} without Fact and Fib, so only the shared cells are checked and
// $039C and $03A0 are not looked at.
TEST(RoutineCallsOnTheTarget, RoutinesWithStaticCellsPassAndReturnEverySize) {
  const auto avr = BuildAndRunProgram(CallsProgram("{#K-}", false));
  ASSERT_NE(avr, nullptr);
  ExpectCells(*avr, CallResults);
  // Even without frames, arguments and dropped results must not stay on the stack, so the pointer
  // is checked against $08FF again.
  EXPECT_EQ(avr->StackPointer(), 0x8FF) << "arguments or unused results left on the stack";
}

// An interrupt routine with variables of its own that calls a function fires hundreds of times
// while the main program recurses through frames and works on strings; neither disturbs the
// other's registers. Under {#K+} the handler's registers are saved before its frame is opened
// and restored after it is removed, and an INTERRUPT_EXIT inside the body leaves through the
// frame's exit. EXIT leaves a routine whose {#K} state changes inside its body by the way its
// end does.
std::vector<std::string> InterruptProgram(const std::string& handlerDirective) {
  // Only Scale and Tick follow the directive given; the main loop runs 30 times with the timer
  // interrupt enabled and counts in BAD each run where Fact(8) is not 40320, Fib(10) is not 55 or
  // Join('ab', 'cd') is not 'abcd'.
  return {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE S8 = STRING[8];",
      "VAR TICKS: WORD ABSOLUTE $0300; HL: LONGINT ABSOLUTE $0302; BAD: BYTE ABSOLUTE $0306;",
      "  EXITS: BYTE ABSOLUTE $0307; EIGHTS: WORD ABSOLUTE $0308; OTHERS: WORD ABSOLUTE $030A;",
      "  I: BYTE; S: S8;",
      handlerDirective,
      "FUNCTION Scale(X: WORD): LONGINT; BEGIN Scale := X * 3; END;",
      "PROCEDURE Tick; VECTOR LONGJMP TIMER0_OVF;",
      "VAR T: WORD; L: LONGINT;",
      "BEGIN",
      "  INTERRUPT_ENTRY;",
      "  T := TICKS + 1;",
      "  TICKS := T;",
      "  L := Scale(T);",
      "  HL := HL + L;",
      "  IF (T AND 7) = 0 THEN BEGIN EIGHTS := EIGHTS + 1; INTERRUPT_EXIT; END;",
      "  OTHERS := OTHERS + 1;",
      "  INTERRUPT_EXIT;",
      "END;",
      "{#K+}",
      "FUNCTION Fact(N: BYTE): LONGINT;",
      "BEGIN",
      "  IF N <= 1 THEN Fact := 1 ELSE Fact := Fact(N - 1) * N;",
      "END;",
      "FUNCTION Fib(N: BYTE): WORD;",
      "BEGIN",
      "  IF N < 2 THEN Fib := N ELSE Fib := Fib(N - 1) + Fib(N - 2);",
      "END;",
      "FUNCTION Join(A, B: S8): S8; BEGIN Join := A + B; END;",
      "PROCEDURE Framed(X: BYTE);",
      "VAR T: BYTE;",
      "BEGIN",
      "  T := X;",
      "  {#K-}",
      "  IF X = 0 THEN EXIT;",
      "  EXITS := EXITS + T;",
      "END;",
      "{#K-}",
      "PROCEDURE Plain(X: BYTE);",
      "BEGIN",
      "  {#K+}",
      "  IF X = 0 THEN EXIT;",
      "  EXITS := EXITS + X;",
      "END;",
      "{#K-}",
      "BEGIN",
      "  TICKS := 0; HL := 0; BAD := 0; EXITS := 0; EIGHTS := 0; OTHERS := 0;",
      // Timer 0 overflows every 2048 cycles.
      "  {#P  ldi r24,2}{#P  out TCCR0B,r24}{#P  ldi r24,1}{#P  sts TIMSK0,r24}{#P  sei}",
      "  FOR I := 1 TO 30 DO BEGIN",
      "    IF Fact(8) <> 40320 THEN BAD := BAD + 1;",
      "    IF Fib(10) <> 55 THEN BAD := BAD + 1;",
      "    S := Join('ab', 'cd');",
      "    IF S <> 'abcd' THEN BAD := BAD + 1;",
      "  END;",
      "  {#P  cli}",
      "  Framed(0); Framed(5); Plain(0); Plain(7);",
      "  {#P  sleep}",
      "END.",
  };
}

// The same checks run with the handler under {#K-} and under {#K+}; SCOPED_TRACE names which one a
// failure belongs to.
TEST(RoutineCallsOnTheTarget, InterruptRoutineKeepsTheRegistersOfTheProgramItInterrupts) {
  for (const char* directive : {"{#K-}", "{#K+}"}) {
    SCOPED_TRACE(std::string("interrupt routine under ") + directive);
    const auto avr = BuildAndRunProgram(InterruptProgram(directive));
    ASSERT_NE(avr, nullptr);
    // Every check below is derived from the final tick count, since how many overflows happen
    // depends on how long the main program runs.
    const uint32_t ticks = avr->DataWord(0x300);
    EXPECT_GT(ticks, 100u) << "the interrupt should have fired often";
    // HL is a LONGINT at $0302, put together from two little-endian words.
    const uint32_t sum = avr->DataWord(0x302) | static_cast<uint32_t>(avr->DataWord(0x304)) << 16;
    // Each tick T adds Scale(T) = 3T, so after n ticks HL = 3(1 + ... + n) = 3n(n + 1)/2; for n =
    // 200 that is 60300.
    EXPECT_EQ(sum, 3 * ticks * (ticks + 1) / 2) << "the interrupt routine's own sums";
    // EIGHTS counts the ticks where T AND 7 = 0, the multiples of 8 up to n, which is n / 8
    // rounded down; n = 203 gives 25, and OTHERS gets the remaining 178.
    EXPECT_EQ(avr->DataWord(0x308), ticks / 8) << "handler left by INTERRUPT_EXIT inside an IF";
    EXPECT_EQ(avr->DataWord(0x30A), ticks - ticks / 8) << "handler run to its last INTERRUPT_EXIT";
    // BAD stays 0 only if no loop run saw a wrong factorial, Fibonacci number or joined string
    // while the handler kept interrupting it.
    EXPECT_EQ(avr->Data(0x306), 0) << "results of the main program disturbed by the interrupts";
    // Framed(0) and Plain(0) leave by EXIT before adding, while Framed(5) and Plain(7) add 5 + 7 =
    // 12.
    EXPECT_EQ(avr->Data(0x307), 12) << "EXIT with the {#K} state changed in the body";
    EXPECT_EQ(avr->StackPointer(), 0x8FF) << "the handler left bytes on the stack";
  }
}

// Functions returning a record or an array other than a string: the result assigned to
// variables, to an array element and to a frame variable, passed on as a value argument,
// returned through recursion inside a WITH statement and dropped when the function is called as
// a statement.
std::vector<std::string> StructuredResultsProgram(const std::string& frameDirective, bool withRecursion) {
  // TR is 7 bytes (A, W, L), so RA[2] starts at $0310 + 7 = $0317. MakeR(1) and MakeA(1) are
  // called as statements and their results dropped; the stack check shows the room they took is
  // freed.
  std::vector<std::string> source = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE TR = RECORD A: BYTE; W: WORD; L: LONGINT END; TA = ARRAY[1..3] OF WORD;",
      "  TRA = ARRAY[1..2] OF TR;",
      "VAR RV: TR ABSOLUTE $0300; AV: TA ABSOLUTE $0308; RA: TRA ABSOLUTE $0310;",
      "  CR: TR ABSOLUTE $0320; ZR: TR ABSOLUTE $0328; DR: TR ABSOLUTE $0330;",
      "  FW: WORD ABSOLUTE $0338; FB: BYTE ABSOLUTE $033A; FL: LONGINT ABSOLUTE $033C;",
      frameDirective,
      "FUNCTION MakeR(B: BYTE): TR;",
      "BEGIN MakeR.A := B; MakeR.W := 1000 + B; MakeR.L := 70000 + B; END;",
      "FUNCTION MakeA(B: BYTE): TA;",
      "BEGIN MakeA[1] := B; MakeA[2] := 500; MakeA[3] := 600 + B; END;",
      "FUNCTION Fixed: TR; BEGIN Fixed.A := 11; Fixed.W := 22; Fixed.L := 33; END;",
      "PROCEDURE Take(R: TR); BEGIN CR := R; END;",
      "FUNCTION FieldSum(B: BYTE): WORD;",
      "VAR R: TR;",
      "BEGIN R := MakeR(B); FieldSum := R.W + R.A; END;",
      // Each run goes on with its own open record after the inner run has returned its result.
      "FUNCTION Deep(N: BYTE): TR;",
      "VAR T, U: TR;",
      "BEGIN",
      "  WITH U DO BEGIN",
      "    A := N;",
      "    IF N = 0 THEN T := MakeR(0) ELSE BEGIN T := Deep(N - 1); T.A := T.A + A; END;",
      "  END;",
      "  Deep := T;",
      "END;",
      "BEGIN",
      "  RV := MakeR(5);",
      "  AV := MakeA(7);",
      "  RA[2] := MakeR(9);",
      "  Take(MakeR(3));",
      "  FW := FieldSum(40);",
      "  ZR := Fixed;",
      "  MakeR(1);",
      "  MakeA(1);",
      "  FB := RV.A; FL := RV.L;",
  };
  // Deep recurses, so it is added only when routines have frames. Deep(0) returns MakeR(0) = (0,
  // 1000, 70000), and each run N adds its own U.A = N to the returned A: 0 + 1 + 2 + 3 + 4 = 10,
  // with W and L passed up unchanged.
  if (withRecursion)
    source.push_back("  DR := Deep(4);");
  source.push_back("  {#P  cli}{#P  sleep}");
  source.push_back("END.");
  return source;
}

// MakeR(B) gives A = B, W = 1000 + B and L = 70000 + B, so MakeR(5) stores 05 ED 03 75 11 01 00;
// MakeA(7) gives 7, 500 and 607 = $025F; FieldSum(40) gives 1040 + 40 = 1080 = $0438.
TEST(RoutineCallsOnTheTarget, FunctionsReturnRecordsAndArrays) {
  const std::vector<TCell> results = {
      {0x300, {5, 0xED, 0x03, 0x75, 0x11, 0x01, 0x00}, "record result assigned to a variable"},
      {0x308, {7, 0, 0xF4, 0x01, 0x5F, 0x02}, "array result"},
      {0x317, {9, 0xF1, 0x03, 0x79, 0x11, 0x01, 0x00}, "record result assigned to an array element"},
      {0x320, {3, 0xEB, 0x03, 0x73, 0x11, 0x01, 0x00}, "record result passed as a value argument"},
      {0x328, {11, 22, 0, 33, 0, 0, 0}, "record result of a function without parameters"},
      {0x338, {0x38, 0x04}, "record result in a routine's variable, its fields added"},
      {0x33A, {5}, "BYTE field of the assigned result"},
      {0x33C, {0x75, 0x11, 0x01, 0x00}, "LONGINT field of the assigned result"},
  };
  // frames chooses both the directive and whether Deep is compiled in, so the recursion cell at
  // $0330 is checked only in the {#K+} run.
  for (const bool frames : {true, false}) {
    SCOPED_TRACE(frames ? "routines under {#K+}" : "routines under {#K-}");
    const auto avr = BuildAndRunProgram(StructuredResultsProgram(frames ? "{#K+}" : "{#K-}", frames));
    ASSERT_NE(avr, nullptr);
    ExpectCells(*avr, results);
    if (frames)
      ExpectCells(*avr, {{0x330, {10, 0xE8, 0x03, 0x70, 0x11, 0x01, 0x00}, "record result through recursion"}});
    EXPECT_EQ(avr->StackPointer(), 0x8FF) << "results, frames or arguments left on the stack";
  }
}

// A unit's interface switches {#K} between its headings; its interface file says so where it
// happens, so the program passes each routine's arguments where that routine reads them. A
// heading without parameters or result lays out nothing for its body, which may open a frame.
TEST(RoutineCallsOnTheTarget, UnitRoutinesKeepTheFrameStateOfTheirInterfaceHeadings) {
  // Store and Count are declared before the interface's {#K+}, Fact and Pair after it, and the
  // following {#K-} puts the unit's variables back in static cells; the implementation compiles
  // Count's body, which has a local K, under {#K+} although its heading stood under {#K-}.
  const auto avr = BuildAndRunWithUnit(
      {"UNIT Cells;", "INTERFACE", "PROCEDURE Store(X: INTEGER);", "PROCEDURE Count;", "{#K+}",
       "FUNCTION Fact(N: INTEGER): LONGINT;", "PROCEDURE Pair(VAR R: INTEGER; A, B: INTEGER);", "{#K-}",
       "VAR LAST: INTEGER; CALLS: BYTE;", "IMPLEMENTATION", "PROCEDURE Store; BEGIN LAST := X END;", "{#K+}",
       "PROCEDURE Count; VAR K: BYTE; BEGIN K := CALLS; CALLS := K + 1 END;",
       "FUNCTION Fact; BEGIN IF N < 2 THEN Fact := 1 ELSE Fact := N * Fact(N - 1) END;",
       "PROCEDURE Pair; BEGIN R := A * 100 + B END;", "END."},
      {"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;", "USES Cells;",
       "VAR L: LONGINT ABSOLUTE $0300; R: INTEGER ABSOLUTE $0304; S: INTEGER ABSOLUTE $0306;",
       "  C: BYTE ABSOLUTE $0308;", "BEGIN",
       "  CALLS := 0; Store(-1234); S := LAST; L := Fact(10); Pair(R, 12, 34); Count; Count; C := CALLS;",
       "  {#P  cli}{#P  sleep}", "END."});
  ASSERT_NE(avr, nullptr);
  // Pair(R, 12, 34) stores 12 * 100 + 34 = 1234 = $04D2 through its VAR parameter; Store(-1234)
  // keeps $FB2E in LAST, copied to S; two Count calls take CALLS from 0 to 2.
  ExpectCells(*avr, {{0x300, {0x00, 0x5F, 0x37, 0x00}, "recursive factorial of 10 in frames"},
                     {0x304, {0xD2, 0x04}, "VAR and value arguments in a frame"},
                     {0x306, {0x2E, 0xFB}, "value argument in a static cell"},
                     {0x308, {2}, "a framed body of a heading without parameters"}});
  EXPECT_EQ(avr->StackPointer(), 0x8FF) << "frames or arguments left on the stack";
}

} // namespace
