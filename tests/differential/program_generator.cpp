#include "program_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

// The integer types of the dialect that the value model knows, and sets of them: where the
// dialect may give a value one of several types, the value must be right in each.
enum class TType : uint8_t { Byte, ShortInt, Word, Integer, LongInt };
using TTypes = uint8_t;

constexpr TTypes Only(TType t) { return static_cast<TTypes>(1u << static_cast<int>(t)); }
constexpr std::array<TType, 5> AllTypes = {TType::Byte, TType::ShortInt, TType::Word, TType::Integer,
                                           TType::LongInt};

// The dialect's type code order: an operator computes in the larger of its operands' types.
int TypeCode(TType t) {
  switch (t) {
  case TType::Byte:
    return 1;
  case TType::ShortInt:
    return 2;
  case TType::Word:
    return 3;
  case TType::Integer:
    return 4;
  case TType::LongInt:
    return 6;
  }
  return 0;
}

TType Larger(TType a, TType b) { return TypeCode(a) >= TypeCode(b) ? a : b; }

bool Fits(int64_t v, TType t) {
  switch (t) {
  case TType::Byte:
    return v >= 0 && v <= 255;
  case TType::ShortInt:
    return v >= -128 && v <= 127;
  case TType::Word:
    return v >= 0 && v <= 65535;
  case TType::Integer:
    return v >= -32768 && v <= 32767;
  case TType::LongInt:
    return v >= INT32_MIN && v <= INT32_MAX;
  }
  return false;
}

bool FitsEach(int64_t v, TTypes types) {
  for (const TType t : AllTypes)
    if ((types & Only(t)) != 0 && !Fits(v, t))
      return false;
  return true;
}

// The type the symbol reader gives a number.
TType NumberType(int64_t v) {
  if (v >= 0 && v <= 255)
    return TType::Byte;
  if (v >= 256 && v <= 65535)
    return TType::Word;
  if (v >= -32768 && v < 0)
    return TType::Integer;
  return TType::LongInt;
}

// A value of the model: its text, the types the dialect may give it, what it is, and how
// tightly its text binds (2 adding, 3 multiplying, 4 a factor).
struct TValue {
  std::string Text;
  TTypes Types = 0;
  int64_t Value = 0;
  int Level = 4;
  bool LiteralOnly = false; // folded by the compiler: literals and named constants only
  // Free Pascal computes two unsigned operands (BYTE and WORD cells, numbers of 128..255 and
  // 32768..65535) as unsigned 32-bit numbers, and goes on computing unsigned with the result
  // whatever it meets: such a result below 0 comes out wrong there.
  bool UnsignedOperand = false;
  bool UnsignedResult = false;
};

// The numbers that Free Pascal types BYTE or WORD.
bool UnsignedNumber(int64_t v) { return (v >= 128 && v <= 255) || (v >= 32768 && v <= 65535); }

class TProgramGenerator {
public:
  TProgramGenerator(uint32_t seed, TCorners corners) : random_(seed), corners_(corners) {}

  TRandomProgram Program();

private:
  bool Has(TCorner c) const { return (corners_ & CornerBit(c)) != 0; }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  template <typename T> const T& OneOf(const std::vector<T>& items) {
    return items[static_cast<size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
  }
  std::string OneOf(std::initializer_list<const char*> items) {
    return items.begin()[Pick(0, static_cast<int>(items.size()) - 1)];
  }

  void BaseDeclarations(TDifferentialProgram& program);
  void CornerDeclarations(TDifferentialProgram& program);
  void CornerStatements(TDifferentialProgram& program);

  std::string Small(int depth);
  std::string IntDesignator(int depth);
  std::string LongDesignator(int depth);
  std::string ArrayValue();
  std::string RecordValue(int depth);
  std::string IntTerm(int depth);
  std::string Int(int depth);
  std::string LongTerm(int depth);
  std::string Long(int depth);
  std::string Condition(int depth);
  std::string StringDesignator();
  std::string Simple(int depth);
  std::string Statement(int depth);
  std::string CornerStatement(int depth);

  // The value model, shared by the literal and SHORTINT corners.
  TValue Variable(const std::string& name, TType type, int64_t value) const;
  TValue Tracked(const std::string& name) const;
  std::string NegativeText(int64_t value) const;
  TValue Number(int64_t value);
  std::optional<TValue> Binary(const std::string& op, const TValue& left, const TValue& right);
  std::string Joined(const TValue& left, const std::string& op, const TValue& right, int level);

  TValue LiteralLeaf();
  TValue LiteralOperand(bool literalOnly);
  TValue LiteralExpression(int depth, bool literalOnly);
  std::optional<TValue> Fitting(int depth, TTypes target, int64_t low, int64_t high);
  std::string Leading(const std::string& text);
  std::string LiteralStatement();

  std::string PositionArgument(std::string& setup);
  std::string CountArgument(std::string& setup, int low, int high);
  std::string StringStatement();

  std::string NestedIntTerm(int depth);
  std::string NestedStatement(int depth);

  std::string WithBodyStatement(int depth);
  std::string WithStatement(int depth);

  TValue ShortLeaf();
  TValue WordLeaf();
  TValue ShortExpression(int depth);
  TValue WordExpression(int depth);
  std::string ShortintStatement();
  std::string FarStatement();

  std::string SignCast(bool narrow);
  std::string SignDefault();
  std::string SignStatement();

  std::mt19937 random_;
  TCorners corners_;
  bool inRoutine_ = false;
  bool withOpen_ = false;
  std::vector<std::string> records_; // the records open by corner WITH statements, innermost last
  std::vector<std::pair<std::string, TValue>> tracked_; // variables that keep their first value
};

TRandomProgram TProgramGenerator::Program() {
  TRandomProgram result;
  TDifferentialProgram& program = result.Program;
  BaseDeclarations(program);
  if (corners_ != 0)
    CornerDeclarations(program);
  // A routine with a record passed by address: its fields mixed with typed constants, and an
  // array passed by address, and arrays in its frame.
  program.Declarations.push_back("PROCEDURE PR(VAR Q: TRec; VAR X: TArr);");
  program.Declarations.push_back("VAR LA: TArr; LB: BYTE;");
  program.Declarations.push_back("BEGIN");
  program.Declarations.push_back("  LA := X; LB := KN;");
  inRoutine_ = true;
  for (int i = Pick(2, 4); i > 0; --i)
    program.Declarations.push_back("  " + Statement(1) + ";");
  inRoutine_ = false;
  program.Declarations.push_back("END;");

  // Operations on two bytes give a byte in our dialect and an INTEGER in Free Pascal: the
  // values are formed in INTEGER variables and every INTEGER expression begins with one.
  program.Statements = {
      "  N := 0; VB := 1; VC := 2; VI := -7; VL := 100000; VS := 'ab';",
      "  FOR J1 := 0 TO 7 DO AB[J1] := (J1 * 3 + 1) MOD 4;",
      "  FOR K1 := 1 TO 6 DO AI[K1] := K1 * 37 - 100;",
      "  AL[0] := -60000; AL[1] := 5679; AL[2] := 48642; AL[3] := -102963;",
      "  FOR K1 := 1 TO 3 DO BEGIN",
      "    AR[K1].B := K1; AR[K1].I := K1 * 11 - 15; AR[K1].L := K1 * 7777;",
      "    FOR K2 := 0 TO 3 DO AR[K1].C[K2] := (K1 + K2) MOD 4;",
      "    FOR K2 := 1 TO 4 DO AR[K1].A[K2] := K1 * K2 - 5;",
      "    AR[K1].S := 'rec';",
      "  END;",
      "  R := AR[2];",
      "  FOR K1 := 1 TO 3 DO FOR K2 := 0 TO 3 DO M[K1, K2] := K1 * 10 - K2 * 7;",
      "  NEW(PT); PT^ := AR[3]; FOR K1 := 0 TO 3 DO VA[K1] := K1 * 5 - 8;",
  };
  if (corners_ != 0)
    CornerStatements(program);
  for (int i = Pick(8, 14); i > 0; --i)
    program.Statements.push_back("  " + Statement(0) + ";");
  if (Has(TCorner::NestedCalls))
    program.Statements.push_back("  WrI(ZI1); WrI(ZI2); WrI(ZA[1]); WrI(ZA[2]);");
  program.Statements.push_back("  WrI(N);");

  result.Options = {.Cycles = 20000000, .HasFarCall = true};
  if (Has(TCorner::FarCode)) {
    // About 9 KB of code that runs once, placed before the routines, between the routines
    // and the main program, or at the end of the main program, so that calls and jumps to
    // the routines, to the shared address routines at the module's end and to the library
    // cross it.
    std::vector<std::string> padding;
    for (int i = 0; i < 4600; ++i)
      padding.push_back("    {#P  nop}");
    switch (Pick(0, 2)) {
    case 0:
    case 1: {
      std::vector<std::string> routine = {"PROCEDURE Padding;", "BEGIN"};
      routine.insert(routine.end(), padding.begin(), padding.end());
      routine.push_back("END;");
      auto at = Pick(0, 1) == 0 ? std::find(program.Declarations.begin(), program.Declarations.end(), "{#K+}")
                                : std::find(program.Declarations.begin(), program.Declarations.end(),
                                            "PROCEDURE PR(VAR Q: TRec; VAR X: TArr);");
      program.Declarations.insert(at, routine.begin(), routine.end());
      program.Statements.insert(program.Statements.end() - 1, "  Padding;");
      break;
    }
    default:
      program.Statements.insert(program.Statements.end() - 1, "  IF N >= 0 THEN BEGIN");
      program.Statements.insert(program.Statements.end() - 1, padding.begin(), padding.end());
      program.Statements.insert(program.Statements.end() - 1, "  END;");
      break;
    }
    // The far forms of the calls are met only without the device's CALL and JMP.
    result.Options.HasFarCall = false;
  }
  return result;
}

void TProgramGenerator::BaseDeclarations(TDifferentialProgram& program) {
  // Both sides evaluate every operand of AND and OR, so that the calls counted in N agree.
  program.Declarations = {
      "{$B+}",
      "TYPE TRec = RECORD B: BYTE; I: INTEGER; C: ARRAY[0..3] OF BYTE; L: LONGINT;",
      "    A: ARRAY[1..4] OF INTEGER; S: STRING[6] END;",
      "  PRec = ^TRec; TArr = ARRAY[0..3] OF INTEGER;",
      "CONST KB: ARRAY[0..7] OF BYTE = (3, 1, 0, 2, 2, 3, 1, 0);",
      "  KI: ARRAY[1..5] OF INTEGER = (-300, 17, 250, -4, 99);",
      "  KL: ARRAY[0..3] OF LONGINT = (70000, -123456, 5, 99999);",
      "  KS: STRING[5] = 'xyz';",
      "  KN: BYTE = 2;",
      "  KA: TArr = (5, -6, 7, -8);",
      "VAR AB: ARRAY[0..7] OF BYTE; AI: ARRAY[1..6] OF INTEGER; AL: ARRAY[0..3] OF LONGINT;",
      "  M: ARRAY[1..3, 0..3] OF INTEGER; PT: PRec; VA: TArr;",
      "  AR: ARRAY[1..3] OF TRec; R: TRec; VB, VC: BYTE; VI: INTEGER; VL: LONGINT; N: INTEGER;",
      "  K1, K2: INTEGER; J1, J2: BYTE; VS: STRING[6];",
      "{#K+}",
      "FUNCTION FK(X: INTEGER): BYTE;",
      "BEGIN",
      "  N := N + 1;",
      "  FK := ABS(X) MOD 4;",
      "END;",
      "{#K-}",
      "FUNCTION FN(X: BYTE): BYTE;",
      "BEGIN",
      "  N := N + 10;",
      "  FN := (X + 1) MOD 4;",
      "END;",
      // Arrays and records passed by value, from RAM and from program memory.
      "{#K+}",
      "FUNCTION SA(X: TArr; Y: INTEGER): INTEGER;",
      "BEGIN",
      "  N := N + 100;",
      "  SA := X[0] - X[3] + X[ABS(Y) MOD 4];",
      "END;",
      "FUNCTION SR(Q: TRec): INTEGER;",
      "BEGIN",
      "  SR := Q.I + Q.A[Q.C[1] + 1] + Q.B;",
      "END;",
      "{#K-}",
      "PROCEDURE PV(VAR X: INTEGER);",
      "BEGIN",
      "  X := (X + 3) MOD 1000;",
      "END;",
  };
}

// The corners' declarations stand after the base routines and before the routine PR, whose
// statements may use them; the {#K-} state at their end is the one PR was declared under.
void TProgramGenerator::CornerDeclarations(TDifferentialProgram& program) {
  auto add = [&](std::initializer_list<const char*> lines) {
    program.Declarations.insert(program.Declarations.end(), lines.begin(), lines.end());
  };
  if (Has(TCorner::Literals)) {
    add({"CONST CB = 200; CW = 1000; CN = -7; CL = 70000; CE = CB * 2 + 1;", "  KE: WORD = 1 SHL 12;",
         "VAR TB1, TB2: BYTE; TW1, TW2: WORD; TI1, TI2: INTEGER; TL1: LONGINT;",
         "  UW: WORD; UI, UK: INTEGER; UL: LONGINT;"});
    const std::array<std::vector<int64_t>, 5> values = {{
        {0, 1, 3, 7, 100, 200, 255},
        {},
        {0, 1, 255, 256, 1000, 40000, 65535},
        {-32768, -300, -1, 0, 5, 1000, 32767},
        {-100000, -1, 0, 70000, 2147483647},
    }};
    const std::vector<std::pair<std::string, TType>> names = {
        {"TB1", TType::Byte},    {"TB2", TType::Byte},    {"TW1", TType::Word},   {"TW2", TType::Word},
        {"TI1", TType::Integer}, {"TI2", TType::Integer}, {"TL1", TType::LongInt}};
    for (const auto& [name, type] : names)
      tracked_.push_back({name, Variable(name, type, OneOf(values[static_cast<size_t>(type)]))});
    tracked_.push_back({"KE", Variable("KE", TType::Word, 4096)});
  }
  if (Has(TCorner::Strings))
    add({"VAR T1, T2: STRING[20]; T3: STRING[6]; TA: ARRAY[1..3] OF STRING[8]; XB: BYTE; XS: SHORTINT; XW: "
         "WORD;",
         "  XI, XK: INTEGER; XL: LONGINT; FB: ARRAY[1..300] OF BYTE;"});
  if (Has(TCorner::NestedCalls))
    add({"TYPE TS6 = STRING[6];", "VAR ZI1, ZI2: INTEGER; ZA: ARRAY[1..2] OF INTEGER;", "{#K-}",
         "FUNCTION MX(A, B: INTEGER): INTEGER;", "BEGIN",
         "  IF A > B THEN MX := A MOD 1000 ELSE MX := B MOD 1000", "END;",
         "FUNCTION GM(A: INTEGER): INTEGER;", "BEGIN", "  GM := (MX(A, 7) - MX(-3, A)) MOD 1000", "END;",
         "FUNCTION SB(A: BYTE; B: INTEGER; C: LONGINT): LONGINT;", "BEGIN", "  N := N + 1;",
         "  SB := (C - B + A) MOD 1000000", "END;", "FUNCTION SQ(VAR X: INTEGER; Y: INTEGER): INTEGER;",
         "BEGIN",
         // Calls in one expression may run in either order: the sum they leave in X and
         // their results are the same in both.
         "  X := X + Y;", "  SQ := (Y - 1) MOD 1000", "END;", "FUNCTION ST(A: INTEGER; B: TS6): TS6;",
         "BEGIN", "  ST := COPY(B, 1, 3) + CHR(65 + ABS(A) MOD 26)", "END;",
         "PROCEDURE PW(A: INTEGER; B: BYTE; C: LONGINT);", "BEGIN", "  WrI(A); WrB(B); WrL(C)", "END;"});
  // The fields VI, VC and KN hide a variable and a typed constant of the base inside WITH,
  // Magic and Limit two constants; VC and KN hold 0..3 like the base values they hide.
  if (Has(TCorner::WithConstants))
    add({"CONST Magic = 5; Limit = 300;",
         "TYPE TCR = RECORD Magic: INTEGER; Limit: BYTE; VI: INTEGER; VC, KN: BYTE; CQ: ARRAY[0..3] OF "
         "INTEGER END;",
         "VAR CR: TCR; CA: ARRAY[1..2] OF TCR;"});
  if (Has(TCorner::FarCode))
    add({"TYPE TFR = RECORD C: CHAR; L: LONGINT; W: WORD END;", "VAR FR: TFR; FA: ARRAY[1..6] OF INTEGER;"});
  if (Has(TCorner::SignBoundary)) {
    // Loose typecasts stay on for the rest of the program: the base casts nothing.
    add({"{#B+}",
         "VAR YB: BYTE; YS: SHORTINT; YW: WORD; YI: INTEGER; YL, YM, YZ: LONGINT; YN: INTEGER; YT: STRING[12];",
         "  YE: ARRAY[1..2] OF INTEGER;", "{#K+}"});
    program.Declarations.push_back("FUNCTION YF: LONGINT; BEGIN YF := " + SignCast(false) + " END;");
    program.Declarations.push_back("PROCEDURE YP(VAR P: INTEGER; V: SHORTINT; W: WORD); VAR Q: LONGINT;");
    const std::vector<std::string> objects = {"P", "V", "W"};
    std::string body = "BEGIN Q := V";
    for (int i = Pick(2, 4); i > 0; --i) {
      const std::string cast = std::string(OneOf({"BYTE", "SHORTINT", "WORD", "INTEGER", "LONGINT"})) + "(" +
                               OneOf(objects) + ")";
      body += OneOf<std::string>({"; Q := " + cast + "; WrL(Q)", "; WrL(" + cast + ")", "; WrS(INTTOSTR(" + cast + "))",
                     "; Q := STRTOINTDEF(YT, " + cast + "); WrL(Q)"});
    }
    program.Declarations.push_back(body + " END;");
    add({"{#K-}"});
    const std::vector<int64_t> bytes = {0, 5, 127, 128, 254, 255};
    const std::vector<int64_t> shorts = {-128, -127, -5, -2, -1, 0, 1, 127};
    const std::vector<int64_t> words = {0, 127, 128, 255, 256, 32767, 32768, 65534, 65535};
    const std::vector<int64_t> integers = {-32768, -32767, -256, -129, -128, -2, -1, 0, 127, 128, 255, 32767};
    const std::vector<int64_t> longs = {-2147483647, -65536, -32769, -32768, -129, -2, 128, 32768, 65534, 16777215,
                                        2147483647};
    tracked_.push_back({"YB", Variable("YB", TType::Byte, OneOf(bytes))});
    tracked_.push_back({"YS", Variable("YS", TType::ShortInt, OneOf(shorts))});
    tracked_.push_back({"YW", Variable("YW", TType::Word, OneOf(words))});
    tracked_.push_back({"YI", Variable("YI", TType::Integer, OneOf(integers))});
    tracked_.push_back({"YL", Variable("YL", TType::LongInt, OneOf(longs))});
    tracked_.push_back({"YE[1]", Variable("YE[1]", TType::Integer, OneOf(integers))});
    tracked_.push_back({"YE[2]", Variable("YE[2]", TType::Integer, OneOf(integers))});
  }
  if (Has(TCorner::ShortintInWord)) {
    add({"CONST KSI: SHORTINT = -5;",
         "VAR SS1, SS2: SHORTINT; SSA: ARRAY[1..2] OF SHORTINT; SW1, SW2: WORD; SWA: ARRAY[1..2] OF WORD;",
         "  SI1: INTEGER; SL1: LONGINT; UW2: WORD; UL2: LONGINT;", "{#K-}",
         "FUNCTION IdS(X: SHORTINT): SHORTINT; BEGIN IdS := X END;",
         "FUNCTION IdW(X: WORD): WORD; BEGIN IdW := X END;"});
    const std::vector<int64_t> shorts = {-128, -100, -7, -3, -1, 0, 1, 2, 5, 7, 100, 127};
    const std::vector<int64_t> words = {0, 1, 7, 255, 256, 1000, 32767, 32768, 54088, 65000, 65535};
    for (const char* name : {"SS1", "SS2", "SSA[1]", "SSA[2]"})
      tracked_.push_back({name, Variable(name, TType::ShortInt, OneOf(shorts))});
    for (const char* name : {"SW1", "SW2", "SWA[1]", "SWA[2]"})
      tracked_.push_back({name, Variable(name, TType::Word, OneOf(words))});
    tracked_.push_back(
        {"SI1", Variable("SI1", TType::Integer, OneOf<int64_t>({-30000, -300, -1, 0, 77, 32000}))});
    tracked_.push_back(
        {"SL1", Variable("SL1", TType::LongInt, OneOf<int64_t>({-100000, -1, 0, 65536, 123456789}))});
    tracked_.push_back({"KSI", Variable("KSI", TType::ShortInt, -5)});
  }
}

void TProgramGenerator::CornerStatements(TDifferentialProgram& program) {
  for (const auto& [name, value] : tracked_)
    if (name != "KE" && name != "KSI")
      program.Statements.push_back("  " + name + " := " + std::to_string(value.Value) + ";");
  if (Has(TCorner::Strings))
    program.Statements.push_back(
        "  T1 := 'abcdefghijklmnopqrst'; T2 := 'uvw'; T3 := 'cde'; "
        "TA[1] := 'one'; TA[2] := 'twotwo'; TA[3] := ''; XB := 0; XS := -3; XW := 0; XI := 300; "
        "FOR XK := 1 TO 300 DO FB[XK] := XK MOD 251;");
  if (Has(TCorner::NestedCalls))
    program.Statements.push_back("  ZI1 := 5; ZI2 := -40; ZA[1] := 300; ZA[2] := 0;");
  if (Has(TCorner::FarCode))
    program.Statements.push_back(
        "  FOR K1 := 1 TO 6 DO FA[K1] := K1 * 50; FR.C := 'a'; FR.L := 1; FR.W := 1;");
  if (Has(TCorner::SignBoundary))
    program.Statements.push_back("  YZ := 0; YT := 'abc';");
  if (Has(TCorner::WithConstants))
    program.Statements.push_back("  CR.Magic := 1000; CR.Limit := 7; CR.VI := -5; CR.VC := 3; CR.KN := 1; "
                                 "FOR K1 := 0 TO 3 DO CR.CQ[K1] := K1 * 9 - 10; CA[1] := CR; CA[2] := CR; "
                                 "CA[2].Magic := -3; CA[2].Limit := 250; CA[2].VC := 0; CA[2].KN := 3;");
}

// A value 0..3: the index of the four-element arrays, less one for those from 1.
std::string TProgramGenerator::Small(int depth) {
  const int choice = Pick(0, depth > 2 ? 3 : 12);
  switch (choice) {
  case 0:
    return std::to_string(Pick(0, 3));
  case 1:
    return "VB";
  case 2:
    return "VC";
  case 3:
    return withOpen_ ? "C[" + Small(depth + 1) + "]" : "KB[" + Small(depth + 1) + "]";
  case 4:
    return "AB[" + Small(depth + 1) + " + " + std::to_string(Pick(0, 4)) + "]";
  case 5:
    return "R.C[" + Small(depth + 1) + "]";
  case 6:
    return "AR[" + Small(depth + 1) + " MOD 3 + 1].C[" + Small(depth + 1) + "]";
  case 7:
    return "FK(" + Int(depth + 1) + ")";
  case 8:
    return "FN(" + Small(depth + 1) + ")";
  case 9:
    return inRoutine_ ? "Q.C[" + Small(depth + 1) + "]" : "KB[" + Small(depth + 1) + " * 2]";
  case 10:
    return inRoutine_ ? "LB" : "KN";
  case 12:
    return "PT^.C[" + Small(depth + 1) + "]";
  default:
    return "AR[" + Small(depth + 1) + " MOD 3 + 1].B MOD 4";
  }
}

// An INTEGER designator, by its text, that may be assigned and passed by address.
std::string TProgramGenerator::IntDesignator(int depth) {
  const int choice = Pick(0, 9);
  switch (choice) {
  case 0:
    return "VI";
  case 8:
    return inRoutine_ ? OneOf({"X[", "LA["}) + Small(depth + 1) + "]" : "VA[" + Small(depth + 1) + "]";
  case 9:
    return Chance(50) ? "PT^.A[" + Small(depth + 1) + " + 1]" : "PT^.I";
  case 7:
    return "M[" + Small(depth + 1) + " MOD 3 + 1, " + Small(depth + 1) + "]";
  case 1:
    return "AI[" + Small(depth + 1) + " + " + std::to_string(Pick(1, 3)) + "]";
  case 2:
    return "R.A[" + Small(depth + 1) + " + 1]";
  case 3:
    return "AR[" + Small(depth + 1) + " MOD 3 + 1].A[" + Small(depth + 1) + " + 1]";
  case 4:
    return withOpen_ ? "A[" + Small(depth + 1) + " + 1]" : "AR[" + Small(depth + 1) + " MOD 3 + 1].I";
  case 5:
    return inRoutine_ ? "Q.A[" + Small(depth + 1) + " + 1]" : "R.I";
  default:
    return withOpen_ ? "I" : (inRoutine_ ? "Q.I" : "AI[" + Small(depth + 1) + " + 1]");
  }
}

std::string TProgramGenerator::LongDesignator(int depth) {
  switch (Pick(0, 4)) {
  case 0:
    return "VL";
  case 1:
    return "AL[" + Small(depth + 1) + "]";
  case 2:
    return withOpen_ ? "L" : "R.L";
  case 3:
    return inRoutine_ ? "Q.L" : "AR[" + Small(depth + 1) + " MOD 3 + 1].L";
  default:
    return "AR[" + Small(depth + 1) + " MOD 3 + 1].L";
  }
}

std::string TProgramGenerator::ArrayValue() {
  if (inRoutine_ && Chance(50))
    return OneOf({"X", "LA"});
  return OneOf({"KA", "VA"});
}

std::string TProgramGenerator::RecordValue(int depth) {
  if (withOpen_ || Chance(30))
    return OneOf({"R", "PT^"});
  return "AR[" + Small(depth + 1) + " MOD 3 + 1]";
}

// An INTEGER value below 1000 in magnitude.
std::string TProgramGenerator::IntTerm(int depth) {
  if (Has(TCorner::NestedCalls) && depth <= 2 && Chance(25))
    return NestedIntTerm(depth);
  switch (Pick(0, depth > 2 ? 1 : 7)) {
  case 6:
    return "SA(" + ArrayValue() + ", " + Int(depth + 1) + ")";
  case 7:
    return "SR(" + RecordValue(depth) + ")";
  case 0:
    return std::to_string(Pick(-99, 99));
  case 1:
    return IntDesignator(depth);
  case 2:
    return "KI[" + Small(depth + 1) + " + 1]";
  case 3:
    return Small(depth);
  case 4:
    return inRoutine_ ? "Q.I" : "AI[" + Small(depth + 1) + " + " + std::to_string(Pick(1, 3)) + "]";
  default:
    return IntDesignator(depth);
  }
}

std::string TProgramGenerator::Int(int depth) {
  std::string e = Chance(30) ? "KI[" + Small(depth + 1) + " + 1]" : IntDesignator(depth);
  for (int i = Pick(0, 2); i > 0; --i)
    e += OneOf({" + ", " - "}) + IntTerm(depth);
  return e;
}

std::string TProgramGenerator::LongTerm(int depth) {
  switch (Pick(0, 3)) {
  case 0:
    return LongDesignator(depth);
  case 1:
    return "KL[" + Small(depth + 1) + "]";
  case 2:
    return IntTerm(depth);
  default:
    return LongDesignator(depth);
  }
}

std::string TProgramGenerator::Long(int depth) {
  std::string e = Chance(30) ? "KL[" + Small(depth + 1) + "]" : LongDesignator(depth);
  for (int i = Pick(0, 2); i > 0; --i)
    e += OneOf({" + ", " - "}) + LongTerm(depth);
  return e;
}

std::string TProgramGenerator::Condition(int depth) {
  std::string c;
  switch (Pick(0, 2)) {
  case 0:
    c = "(" + Int(depth) + OneOf({" < ", " > ", " = ", " <> ", " >= "}) + Int(depth) + ")";
    break;
  case 1:
    c = "(" + Long(depth) + OneOf({" < ", " > ", " <> "}) + LongTerm(depth) + ")";
    break;
  default:
    c = "(" + Small(depth) + OneOf({" = ", " <> ", " < "}) + Small(depth) + ")";
    break;
  }
  if (Chance(30))
    c += OneOf({" OR ", " AND "}) + Condition(depth + 1);
  return c;
}

std::string TProgramGenerator::StringDesignator() {
  if (withOpen_)
    return "S";
  if (inRoutine_)
    return OneOf({"Q.S", "VS"});
  return OneOf<std::string>({"VS", "R.S", "AR[" + Small(1) + " MOD 3 + 1].S"});
}

std::string TProgramGenerator::Simple(int depth) {
  if (corners_ != 0 && Chance(40)) {
    const std::string s = CornerStatement(depth);
    if (!s.empty())
      return s;
  }
  switch (Pick(0, 10)) {
  case 0:
  case 1:
    return IntDesignator(depth) + " := (" + Int(depth) + ") MOD 1000";
  case 2:
    return LongDesignator(depth) + " := (" + Long(depth) + ") MOD 1000000";
  case 3:
    return "WrI(" + Int(depth) + ")";
  case 4:
    return "WrL(" + Long(depth) + ")";
  case 5: {
    // Our compiler takes no dereferenced pointer as a VAR argument.
    const std::string argument = IntDesignator(depth);
    return "PV(" + (argument.compare(0, 3, "PT^") == 0 ? std::string("VI") : argument) + ")";
  }
  case 6:
    return withOpen_ ? "C[" + Small(depth) + "] := " + Small(depth)
                     : "AB[" + Small(depth) + "] := " + Small(depth);
  case 7:
    if (inRoutine_ || withOpen_)
      return "WrI(" + Int(depth) + ")";
    return "PR(" + OneOf<std::string>({"R", "AR[" + Small(depth) + " MOD 3 + 1]"}) + ", VA)";
  case 8: {
    const std::string target = StringDesignator();
    return "BEGIN " + target + " := " + OneOf<std::string>({"KS", StringDesignator(), "'q'"}) +
           "; WrI(LENGTH(" + target + ")); WrI(ORD(" + target + "[1])) END";
  }
  case 9: {
    const std::string target = IntDesignator(depth);
    return OneOf({"INC(", "DEC("}) + target + ")";
  }
  default:
    return "WrI(" + Small(depth) + ")";
  }
}

std::string TProgramGenerator::Statement(int depth) {
  if (depth >= 2)
    return Simple(depth);
  switch (Pick(0, 9)) {
  case 0:
    return "IF " + Condition(depth) + " THEN " + Statement(depth + 1) + " ELSE " + Statement(depth + 1);
  case 1: {
    if (inRoutine_)
      return Simple(depth);
    const std::string k = depth == 0 ? "K1" : "K2";
    return "BEGIN " + k + " := 0; REPEAT " + k + " := " + k + " + 1; " + Statement(depth + 1) + " UNTIL (" +
           k + " >= 3) OR (" + Condition(depth) + ") END";
  }
  case 2: {
    if (inRoutine_)
      return Simple(depth);
    const std::string k = depth == 0 ? "K1" : "K2";
    return "BEGIN " + k + " := 0; WHILE (" + k + " < 2) AND (" + Condition(depth) + ") DO BEGIN " + k +
           " := " + k + " + 1; " + Statement(depth + 1) + " END END";
  }
  case 3: {
    if (inRoutine_)
      return Simple(depth);
    const std::string j = depth == 0 ? "J1" : "J2";
    // The limit reads cells that no statement changes: read again after each round or not,
    // it is the same.
    const std::string limit = Chance(50)
                                  ? std::to_string(Pick(1, 3))
                                  : "KB[" + OneOf({"VB", "VC", "KN", "AR[VB MOD 3 + 1].B"}) + "] MOD 3 + 1";
    return "FOR " + j + " := 1 TO " + limit + " DO " + Statement(depth + 1);
  }
  case 4: {
    if (withOpen_)
      return Simple(depth);
    const std::string record = inRoutine_
                                   ? OneOf({"Q", "R"})
                                   : OneOf<std::string>({"R", "PT^", "AR[" + Small(depth) + " MOD 3 + 1]"});
    withOpen_ = true;
    const std::string s =
        "WITH " + record + " DO BEGIN " + Statement(depth + 1) + "; " + Statement(depth + 1) + " END";
    withOpen_ = false;
    return s;
  }
  case 5:
    return "CASE " + Small(depth) + " OF 0: " + Simple(depth + 1) + "; 1, 2: " + Simple(depth + 1) +
           " ELSE " + Simple(depth + 1) + " END";
  case 6:
    return "BEGIN " + Statement(depth + 1) + "; " + Statement(depth + 1) + " END";
  default:
    return Simple(depth);
  }
}

// A statement of one of the corners that have statements; "" when none has.
std::string TProgramGenerator::CornerStatement(int depth) {
  std::vector<TCorner> choices;
  for (const TCorner c : {TCorner::Literals, TCorner::Strings, TCorner::NestedCalls, TCorner::WithConstants,
                          TCorner::ShortintInWord, TCorner::FarCode, TCorner::SignBoundary})
    if (Has(c))
      choices.push_back(c);
  if (choices.empty())
    return "";
  switch (OneOf(choices)) {
  case TCorner::Literals:
    return LiteralStatement();
  case TCorner::Strings:
    return StringStatement();
  case TCorner::NestedCalls:
    return NestedStatement(depth);
  case TCorner::WithConstants:
    return WithStatement(depth);
  case TCorner::ShortintInWord:
    return ShortintStatement();
  case TCorner::FarCode:
    return FarStatement();
  case TCorner::SignBoundary:
    return SignStatement();
  default:
    return "";
  }
}

TValue TProgramGenerator::Variable(const std::string& name, TType type, int64_t value) const {
  return {name, Only(type), value, 4, false, type == TType::Byte || type == TType::Word};
}

TValue TProgramGenerator::Tracked(const std::string& name) const {
  return std::find_if(tracked_.begin(), tracked_.end(), [&](const auto& t) { return t.first == name; })
      ->second;
}

// A negative number: a sign and a number, whose value the dialect negates and gives a type that
// holds it.
std::string TProgramGenerator::NegativeText(int64_t value) const { return "(-" + std::to_string(-value) + ")"; }

TValue TProgramGenerator::Number(int64_t value) {
  TValue v;
  v.Value = value;
  v.LiteralOnly = true;
  if (value < 0) {
    v.Text = NegativeText(value);
    v.Types = Only(value >= -32768 ? TType::Integer : TType::LongInt);
    return v;
  }
  v.Types = Only(NumberType(value));
  v.UnsignedOperand = UnsignedNumber(value);
  if (Chance(20)) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "$%llX", static_cast<unsigned long long>(value));
    v.Text = hex;
  } else {
    v.Text = std::to_string(value);
  }
  return v;
}

// Operands of the given level keep their text; a looser one is put in parentheses, the right
// one also at the same level (the operators group to the left); now and then more parentheses.
// Symbols stand with or without blanks around them, as the compiler must read both.
std::string TProgramGenerator::Joined(const TValue& left, const std::string& op, const TValue& right,
                                      int level) {
  const bool extra = Chance(15);
  const std::string l = extra || left.Level < level ? "(" + left.Text + ")" : left.Text;
  const std::string r = extra || right.Level <= level ? "(" + right.Text + ")" : right.Text;
  const bool word = op[0] >= 'A' && op[0] <= 'Z';
  const std::string blank = word || Chance(50) ? " " : "";
  // A negative number after + or - may go without its parentheses: the sign then belongs to
  // the number, or to the term that it begins (*, DIV and MOD only), with the same value.
  if (op == "+" || op == "-") {
    const std::string bare = Leading(r);
    if (!extra && right.LiteralOnly && right.Level == 4)
      return l + blank + op + blank + bare;
  }
  return l + blank + op + blank + r;
}

// The value of `left op right` as both compilers must compute it, or nothing when the dialect
// may compute it in a type that does not hold it or an operand (for the operators that read
// their operands' signs) or it falls where the dialect differs from Free Pascal by design.
std::optional<TValue> TProgramGenerator::Binary(const std::string& op, const TValue& left,
                                                const TValue& right) {
  const int64_t a = left.Value;
  const int64_t b = right.Value;
  int64_t v = 0;
  bool readsSigns = false;
  if (op == "+") {
    v = a + b;
  } else if (op == "-") {
    v = a - b;
  } else if (op == "*") {
    v = a * b;
  } else if (op == "DIV" || op == "MOD") {
    if (b == 0)
      return std::nullopt;
    v = op == "DIV" ? a / b : a % b;
    readsSigns = true;
  } else if (op == "AND" || op == "OR" || op == "XOR") {
    if (a < 0 || b < 0)
      return std::nullopt;
    v = op == "AND" ? (a & b) : op == "OR" ? (a | b) : (a ^ b);
    readsSigns = true;
  } else if (op == "SHL" || op == "SHR") {
    if (a < 0 || b < 0 || b > 24)
      return std::nullopt;
    v = op == "SHL" ? a << b : a >> b;
    readsSigns = true;
  } else {
    return std::nullopt;
  }
  if (!Fits(v, TType::LongInt))
    return std::nullopt;

  TTypes types = 0;
  if (left.LiteralOnly && right.LiteralOnly) {
    // Folded by the compiler: a type that holds the value and is not narrower than either
    // operand's (WORD or INTEGER alike between 256 and 32767), or, where the literal form is
    // not written, the type of the single number that replaces it.
    auto rank = [](TTypes set) {
      return (set & Only(TType::LongInt)) != 0                         ? 2
             : (set & (Only(TType::Word) | Only(TType::Integer))) != 0 ? 1
                                                                       : 0;
    };
    for (int r = std::max(rank(left.Types), rank(right.Types)); r <= 2 && types == 0; ++r) {
      if (r == 0 && Fits(v, TType::Byte))
        types = Only(TType::Byte);
      if (r == 1)
        types = static_cast<TTypes>((Fits(v, TType::Word) ? Only(TType::Word) : 0) |
                                    (Fits(v, TType::Integer) ? Only(TType::Integer) : 0));
      if (r == 2)
        types = Only(TType::LongInt);
    }
    types |= Only(NumberType(v));
  } else {
    for (const TType ta : AllTypes)
      for (const TType tb : AllTypes) {
        if ((left.Types & Only(ta)) == 0 || (right.Types & Only(tb)) == 0)
          continue;
        types |= Only(Larger(ta, tb));
      }
  }
  if (!FitsEach(v, types))
    return std::nullopt;
  if (readsSigns && (!FitsEach(a, types) || !FitsEach(b, types)))
    return std::nullopt;
  auto unsignedish = [](const TValue& x) { return x.UnsignedOperand || x.UnsignedResult; };
  const bool folded = left.LiteralOnly && right.LiteralOnly;
  const bool unsignedResult =
      !folded && ((unsignedish(left) && unsignedish(right)) || left.UnsignedResult || right.UnsignedResult);
  if (unsignedResult && v < 0)
    return std::nullopt;
  const bool adding = op == "+" || op == "-" || op == "OR" || op == "XOR";
  const int level = adding ? 2 : 3;
  TValue result{Joined(left, op, right, level), types, v, level, left.LiteralOnly && right.LiteralOnly};
  result.UnsignedResult = unsignedResult;
  result.UnsignedOperand = folded && UnsignedNumber(v);
  return result;
}

TValue TProgramGenerator::LiteralLeaf() {
  switch (Pick(0, 3)) {
  case 0: {
    static const std::vector<std::pair<std::string, int64_t>> constants = {
        {"CB", 200}, {"CW", 1000}, {"CN", -7}, {"CL", 70000}, {"CE", 401}};
    const auto& [name, value] = OneOf(constants);
    TValue v{name, Only(NumberType(value)), value, 4, true, UnsignedNumber(value)};
    return v;
  }
  case 1:
    return Number(OneOf<int64_t>({0, 1, 2, 3, 7, 8, 10, 12, 100, 127, 128, 200, 255}));
  case 2:
    return Number(OneOf<int64_t>({256, 300, 1000, 4096, 32767, 32768, 40000, 65535, 65536, 70000, 1000000}));
  default:
    return Number(OneOf<int64_t>({-1, -3, -100, -200, -256, -1000, -32768, -40000, -65535, -100000}));
  }
}

// A literal, a named constant or one of the literal corner's variables.
TValue TProgramGenerator::LiteralOperand(bool literalOnly) {
  if (literalOnly || Chance(50))
    return LiteralLeaf();
  std::vector<TValue> variables;
  for (const auto& [name, value] : tracked_)
    if (name[0] == 'T' || name == "KE")
      variables.push_back(value);
  return OneOf(variables);
}

TValue TProgramGenerator::LiteralExpression(int depth, bool literalOnly) {
  if (depth <= 0 || Chance(20))
    return LiteralOperand(literalOnly);
  static const std::vector<std::string> ops = {"+", "-", "*", "DIV", "MOD", "AND", "OR", "XOR", "SHL", "SHR"};
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string& op = OneOf(ops);
    const TValue left = LiteralExpression(depth - 1, literalOnly);
    // Literal-only subexpressions are the aim: the other side of a literal is often one too.
    TValue right = op == "SHL" || op == "SHR"
                       ? Number(Pick(0, 16))
                       : LiteralExpression(depth - 1, literalOnly || (left.LiteralOnly && Chance(60)));
    if (const std::optional<TValue> v = Binary(op, left, right))
      return *v;
  }
  return LiteralOperand(literalOnly);
}

// An expression whose value lies in low..high and that each type of `target` holds.
std::optional<TValue> TProgramGenerator::Fitting(int depth, TTypes target, int64_t low, int64_t high) {
  for (int attempt = 0; attempt < 30; ++attempt) {
    const TValue v = LiteralExpression(depth, false);
    if (v.Value >= low && v.Value <= high && FitsEach(v.Value, target))
      return v;
  }
  return std::nullopt;
}

// An expression text that begins with a negative number in parentheses, now and then without
// them: the sign then belongs to the number in the dialect and to the term in Free Pascal,
// which is the same value for the terms the model writes after a negative number (*, DIV, MOD).
std::string TProgramGenerator::Leading(const std::string& text) {
  // Drawn whatever the text, so that a text replaced where a fault is open takes no draw more.
  const bool drop = Chance(50);
  size_t end = 2;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9')
    ++end;
  if (!drop || text.compare(0, 2, "(-") != 0 || end == 2 || end >= text.size() || text[end] != ')')
    return text;
  return text.substr(1, end - 1) + text.substr(end + 1);
}

std::string TProgramGenerator::LiteralStatement() {
  const int depth = Pick(1, 3);
  switch (Pick(0, 8)) {
  case 0:
    if (const auto v = Fitting(depth, Only(TType::Integer), -32768, 32767))
      return "BEGIN UI := " + Leading(v->Text) + "; WrI(UI) END";
    break;
  case 1:
    if (const auto v = Fitting(depth, Only(TType::Word), 0, 65535))
      return "BEGIN UW := " + v->Text + "; WrW(UW) END";
    break;
  case 2:
    if (const auto v = Fitting(depth, Only(TType::Integer), -32768, 32767))
      return "WrI(" + Leading(v->Text) + ")";
    break;
  case 3:
    if (const auto v = Fitting(depth, Only(TType::Word), 0, 65535))
      return "WrW(" + v->Text + ")";
    break;
  case 4:
    if (const auto v = Fitting(depth, Only(TType::LongInt), INT32_MIN, INT32_MAX))
      return "WrL(" + Leading(v->Text) + ")";
    break;
  case 5: {
    // Bounds of a FOR loop: a short run, or none.
    const auto first = Fitting(depth, Only(TType::Integer), -40, 40);
    const auto last = Fitting(depth, Only(TType::Integer), -40, 40);
    if (!first || !last || std::abs(first->Value - last->Value) > 20)
      break;
    return "BEGIN UL := 0; FOR UK := " + Leading(first->Text) + OneOf({" TO ", " DOWNTO "}) +
           Leading(last->Text) + " DO UL := UL * 2 + UK; WrL(UL) END";
  }
  case 6: {
    // Labels of a CASE: literal-only expressions of distinct BYTE values, one a range.
    const TValue selector = Tracked(OneOf({"TB1", "TB2"}));
    std::vector<std::pair<TValue, TValue>> labels;
    for (int attempt = 0; attempt < 40 && labels.size() < 3; ++attempt) {
      TValue low = LiteralExpression(depth - 1, true);
      if (labels.empty() && Chance(60))
        low = Number(selector.Value);
      TValue high = Chance(30) ? LiteralExpression(depth - 1, true) : low;
      if (low.Value < 0 || high.Value > 255 || low.Value > high.Value)
        continue;
      const bool overlaps = std::any_of(labels.begin(), labels.end(), [&](const auto& l) {
        return low.Value <= l.second.Value && l.first.Value <= high.Value;
      });
      if (!overlaps)
        labels.push_back({low, high});
    }
    if (labels.empty())
      break;
    // A constant of the dialect begins with a number, a sign or a name, not with "(".
    auto label = [](const TValue& v) { return v.Text[0] == '(' ? std::to_string(v.Value) : v.Text; };
    std::string s = "CASE " + selector.Text + " OF ";
    for (size_t i = 0; i < labels.size(); ++i) {
      s += label(labels[i].first);
      if (labels[i].second.Value != labels[i].first.Value || labels[i].second.Text != labels[i].first.Text)
        s += OneOf({"..", " .. "}) + label(labels[i].second);
      s += ": WrI(" + std::to_string(i + 1) + ")" + (i + 1 < labels.size() ? "; " : " ");
    }
    return s + "ELSE WrI(0) END";
  }
  case 7: {
    // Both sides of a comparison are read in their common type, which must hold both. Free
    // Pascal compares its unsigned results with a negative value as unsigned.
    static const std::vector<std::string> relations = {"=", "<>", "<", "<=", ">", ">="};
    const TTypes unsignedOnly = Only(TType::Byte) | Only(TType::Word);
    for (int attempt = 0; attempt < 20; ++attempt) {
      const TValue a = LiteralExpression(depth, false);
      const TValue b = LiteralExpression(depth - 1, false);
      TTypes common = 0;
      for (const TType ta : AllTypes)
        for (const TType tb : AllTypes)
          if ((a.Types & Only(ta)) != 0 && (b.Types & Only(tb)) != 0)
            common |= Only(Larger(ta, tb));
      const bool negative = a.Value < 0 || b.Value < 0;
      if (negative && ((a.Types & ~unsignedOnly) == 0 || (b.Types & ~unsignedOnly) == 0 || a.UnsignedResult ||
                       b.UnsignedResult))
        continue;
      if (FitsEach(a.Value, common) && FitsEach(b.Value, common))
        return "WrBool(" + a.Text + " " + OneOf(relations) + " " + b.Text + ")";
    }
    break;
  }
  default:
    if (const auto v = Fitting(depth, Only(TType::LongInt), 1, 6))
      return "WrI(AI[" + v->Text + "])";
    break;
  }
  const auto v = Fitting(depth, Only(TType::LongInt), INT32_MIN, INT32_MAX);
  return "BEGIN UL := " + (v ? v->Text : std::string("CL * 2")) + "; WrL(UL) END";
}

// A position or count of BYTE, SHORTINT, WORD or INTEGER, set into a variable of its type by
// `setup` or written as a number. Values outside 0..255 only where that is mended.
std::string TProgramGenerator::PositionArgument(std::string& setup) {
  static const std::array<std::vector<int64_t>, 4> values = {{
      {0, 1, 2, 3, 6, 7, 19, 20, 21, 127, 128, 200, 255},
      {-128, -100, -2, -1, 0, 1, 2, 6, 7, 20, 21, 127},
      {0, 1, 2, 6, 20, 21, 255, 256, 257, 300, 1000, 32767, 32768, 65535},
      {-32768, -300, -256, -255, -1, 0, 1, 2, 6, 20, 21, 255, 256, 257, 32767},
  }};
  static const char* const names[] = {"XB", "XS", "XW", "XI"};
  const int type = Pick(0, 3);
  int64_t v = OneOf(values[static_cast<size_t>(type)]);
  if (Chance(30))
    return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
  setup += std::string(names[type]) + " := " + std::to_string(v) + "; ";
  return names[type];
}

// A count between low and high (high at most 300), of one of the four types; where that is
// not mended, one below 0 or above 255 is moved to the nearest end of 0..255.
std::string TProgramGenerator::CountArgument(std::string& setup, int low, int high) {
  static const char* const names[] = {"XB", "XS", "XW", "XI"};
  std::vector<int> types;
  for (int t = 0; t < 4; ++t) {
    const int top = t == 0 ? 255 : t == 1 ? 127 : 65535;
    const int bottom = t == 1 ? -128 : t == 3 ? -32768 : 0;
    if (bottom <= high && top >= low)
      types.push_back(t);
  }
  const int type = OneOf(types);
  const int top = std::min(high, type == 0 ? 255 : type == 1 ? 127 : 65535);
  const int bottom = std::max(low, type == 1 ? -128 : type == 3 ? -32768 : 0);
  std::vector<int> near = {bottom, top, 0, 1, 255, 256, 257, -1};
  near.erase(std::remove_if(near.begin(), near.end(), [&](int n) { return n < bottom || n > top; }),
             near.end());
  int v = Chance(60) ? OneOf(near) : Pick(bottom, top);
  if (Chance(30))
    return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
  setup += std::string(names[type]) + " := " + std::to_string(v) + "; ";
  return names[type];
}

std::string TProgramGenerator::StringStatement() {
  std::string setup;
  const std::string element = "TA[" + (Chance(50) ? Small(1) : std::string("VB")) + " MOD 3 + 1]";
  const std::string source = OneOf<std::string>({"T1", "T2", "T3", "VS", "R.S", "KS", element});
  // The weighted sum of the 300 bytes after FILLCHAR or MOVE.
  const std::string sum = "XL := 0; FOR XK := 1 TO 300 DO XL := XL + FB[XK] * (XK MOD 7 + 1); WrL(XL)";
  switch (Pick(0, 6)) {
  case 0:
  case 1: {
    const std::string position = PositionArgument(setup);
    const std::string count = PositionArgument(setup);
    if (Chance(50))
      return "BEGIN " + setup + "WrS(COPY(" + source + ", " + position + ", " + count + ")) END";
    const std::string target = OneOf<std::string>({"T2", "T3", element});
    return "BEGIN " + setup + target + " := COPY(" + source + ", " + position + ", " + count + "); WrS(" +
           target + ") END";
  }
  case 2: {
    // Not VS, whose first character the base reads.
    const std::string target = OneOf<std::string>({"T2", "T3", element});
    const std::string position = PositionArgument(setup);
    const std::string count = PositionArgument(setup);
    return "BEGIN " + target + " := " + source + "; " + setup + "DELETE(" + target + ", " + position + ", " +
           count + "); WrS(" + target + ") END";
  }
  case 3: {
    const std::string target = OneOf<std::string>({"T2", "T3", element});
    const std::string inserted = OneOf({"'XY'", "'Q'", "T3", "KS", "COPY(T1, 5, 4)", "VS + 'z'"});
    const std::string position = PositionArgument(setup);
    return "BEGIN " + target + " := " + source + "; " + setup + "INSERT(" + inserted + ", " + target + ", " +
           position + "); WrS(" + target + ") END";
  }
  case 4: {
    const std::string pattern = OneOf({"'cd'", "'c'", "T3", "'zz'", "KS", "COPY(T1, 3, 2)", "'t'"});
    return "WrI(POS(" + pattern + ", " + source + "))";
  }
  case 5: {
    // Counts up to the end of the array from the start.
    const int start = Pick(1, 300);
    const std::string count = CountArgument(setup, -300, 301 - start);
    const std::string value = OneOf({"'A'", "200", "XS", "XI", "VB"});
    return "BEGIN " + setup + "FILLCHAR(FB[" + std::to_string(start) + "], " + count + ", " + value + "); " +
           sum + " END";
  }
  default: {
    const int from = Pick(1, 300);
    const int to = Pick(1, 300);
    const int room = 301 - std::max(from, to);
    const std::string count = CountArgument(setup, -300, room);
    return "BEGIN " + setup + "MOVE(FB[" + std::to_string(from) + "], FB[" + std::to_string(to) + "], " +
           count + "); " + sum + " END";
  }
  }
}

std::string TProgramGenerator::NestedIntTerm(int depth) {
  switch (Pick(0, 4)) {
  case 0: {
    const std::string first = Int(depth + 1);
    return "MX(" + first + ", " + Int(depth + 1) + ")";
  }
  case 1:
    return "GM(" + Int(depth + 1) + ")";
  case 2: {
    const std::string target =
        OneOf<std::string>({"ZI1", "ZI2", "ZA[1]", "ZA[2]", "ZA[" + Small(depth + 1) + " MOD 2 + 1]"});
    return "SQ(" + target + ", " + Int(depth + 1) + ")";
  }
  case 3:
    return "MX(GM(" + Int(depth + 1) + "), GM(" + Int(depth + 1) + "))";
  default:
    return "MX(" + NestedIntTerm(depth + 1) + ", " + Int(depth + 1) + ")";
  }
}

std::string TProgramGenerator::NestedStatement(int depth) {
  switch (Pick(0, 3)) {
  case 0: {
    const std::string a = Int(depth + 1);
    // No routine calls PW: calls in its arguments leave its cells alone.
    const std::string b = Small(depth + 1);
    const std::string c =
        Chance(50) ? "SB(" + Small(depth + 1) + ", " + Int(depth + 1) + ", " + Long(depth + 1) + ")"
                   : Long(depth + 1);
    return "PW(" + a + ", " + b + ", " + c + ")";
  }
  case 1: {
    const std::string a = Small(depth + 1);
    const std::string b = Int(depth + 1);
    const std::string c = "SB(" + Small(depth + 1) + ", " + Int(depth + 1) + ", " + Long(depth + 1) + ")";
    return "WrL(SB(" + a + ", " + b + ", " + c + "))";
  }
  case 2: {
    const std::string first = Int(depth + 1);
    return "BEGIN VS := ST(" + first + ", ST(" + Int(depth + 1) + ", VS)); WrS(VS) END";
  }
  default:
    return "WrI(" + NestedIntTerm(depth) + ")";
  }
}

std::string TProgramGenerator::WithBodyStatement(int depth) {
  const std::string magic = "Magic"; // fields named like constants
  const std::string limit = "Limit";
  switch (Pick(0, 9)) {
  case 0:
    return magic + " := (" + magic + " * 2 + " + limit + " - " + OneOf({"VI", "KN", "VC", "CQ[VC]"}) +
           ") MOD 1000";
  case 1:
    return limit + " := ABS(" + magic + " + " + Int(depth + 1) + ") MOD 200";
  case 2:
    return "WrI(" + magic + " + " + limit + " + CQ[" + OneOf({"KN", "VC", "KN + 0"}) + "])";
  case 3:
    return OneOf({"PV(", "INC(", "DEC("}) + magic + ")";
  case 4:
    return "CQ[" + limit + " MOD 4] := " + magic + " - VI";
  case 5:
    return "WrB(" + limit + ")";
  case 6:
    return "IF " + magic + " > " + limit + " THEN WrI(" + magic + " - VI) ELSE WrI(" + limit + " + KN)";
  case 7:
    return "VI := (" + magic + " + " + Int(depth + 1) + ") MOD 1000";
  default:
    return Statement(std::max(depth + 1, 2));
  }
}

std::string TProgramGenerator::WithStatement(int depth) {
  if (records_.size() >= 2 || Chance(20)) {
    // Outside WITH the names are the constants'.
    if (records_.empty())
      return OneOf({"WrI(Magic + CR.Magic)", "WrW(Limit - CA[1].Limit)", "WrI(CA[2].Magic * Magic)",
                    "CA[VB] := CR", "WrL(Limit * Magic + CA[2].CQ[CA[2].KN])"});
    return WithBodyStatement(depth);
  }
  const std::string record = OneOf({"CR", "CA[1]", "CA[2]", "CA[VB]"});
  records_.push_back(record);
  std::string s = "WITH " + record + " DO BEGIN ";
  for (int i = Pick(1, 3); i > 0; --i) {
    s += Chance(20) ? WithStatement(depth + 1) : WithBodyStatement(depth);
    s += i > 1 ? "; " : " END";
  }
  records_.pop_back();
  return s;
}

TValue TProgramGenerator::ShortLeaf() {
  std::vector<TValue> shorts;
  for (const auto& [name, value] : tracked_)
    if ((value.Types & Only(TType::ShortInt)) != 0)
      shorts.push_back(value);
  if (Chance(20)) {
    // Through a {#K-} function that hands its argument back.
    TValue v = OneOf(shorts);
    if (v.Text == "KSI")
      return v;
    v.Text = "IdS(" + v.Text + ")";
    return v;
  }
  if (Chance(25)) {
    const int n = Pick(0, 20);
    return {std::to_string(n), Only(TType::Byte), n, 4, true};
  }
  return OneOf(shorts);
}

TValue TProgramGenerator::WordLeaf() {
  std::vector<TValue> words;
  for (const auto& [name, value] : tracked_)
    if ((value.Types & Only(TType::Word)) != 0 && name != "KE")
      words.push_back(value);
  TValue v = OneOf(words);
  if (Chance(20))
    v.Text = "IdW(" + v.Text + ")";
  return v;
}

TValue TProgramGenerator::ShortExpression(int depth) {
  if (depth <= 0 || Chance(25))
    return ShortLeaf();
  static const std::vector<std::string> ops = {"+", "-", "*", "DIV", "MOD"};
  for (int attempt = 0; attempt < 20; ++attempt) {
    const TValue left = ShortExpression(depth - 1);
    TValue right = ShortExpression(depth - 1);
    // Two numbers side by side are another corner's.
    if (left.LiteralOnly && right.LiteralOnly)
      continue;
    if (const auto v = Binary(OneOf(ops), left, right))
      if ((v->Types & Only(TType::ShortInt)) != 0)
        return *v;
  }
  return ShortLeaf();
}

// A WORD operation over WORD values and SHORTINT operations.
TValue TProgramGenerator::WordExpression(int depth) {
  if (depth <= 0)
    return WordLeaf();
  static const std::vector<std::string> ops = {"+", "-", "*", "DIV", "MOD"};
  for (int attempt = 0; attempt < 30; ++attempt) {
    const TValue word = Chance(40) ? WordExpression(depth - 1) : WordLeaf();
    const int n = Pick(1, 255);
    const TValue other = Chance(15)
                             ? TValue{std::to_string(n), Only(TType::Byte), n, 4, true, UnsignedNumber(n)}
                             : ShortExpression(Pick(0, 2));
    const bool wordFirst = Chance(70);
    const auto v = wordFirst ? Binary(OneOf(ops), word, other) : Binary(OneOf(ops), other, word);
    if (v && (v->Types & Only(TType::Word)) != 0)
      return *v;
  }
  return WordLeaf();
}

std::string TProgramGenerator::ShortintStatement() {
  switch (Pick(0, 6)) {
  case 0:
    return "BEGIN UW2 := " + WordExpression(Pick(1, 3)).Text + "; WrW(UW2) END";
  case 1:
    return "WrW(" + WordExpression(Pick(1, 3)).Text + ")";
  case 2:
    return "WrL(" + WordExpression(Pick(1, 2)).Text + ")";
  case 3:
    return "IF " + WordExpression(Pick(1, 2)).Text + " > " + std::to_string(Pick(0, 65535)) +
           " THEN WrS('T') ELSE WrS('F')";
  case 4: {
    // Inside INTEGER and LONGINT operations, and widened alone.
    const TValue s = ShortExpression(Pick(1, 3));
    return "BEGIN UL2 := " + s.Text + "; WrL(UL2) END";
  }
  default: {
    const TValue wide = Tracked(Chance(50) ? "SI1" : "SL1");
    for (int attempt = 0; attempt < 20; ++attempt) {
      const TValue s = ShortExpression(Pick(1, 2));
      if (const auto v = Binary(OneOf({"+", "-", "*", "DIV", "MOD"}), wide, s))
        return (wide.Text == "SI1" ? "WrI(" : "WrL(") + v->Text + ")";
    }
    return "WrL(SL1)";
  }
  }
}

// A cell stored and then read again in the index of an element that is tested and assigned:
// the element's address code, shared, may begin with the address of that cell in Z, where the
// store left it.
std::string TProgramGenerator::FarStatement() {
  const std::string limit = std::to_string(Pick(0, 400));
  const std::string value = std::to_string(Pick(-99, 99));
  std::string cell;
  std::string element;
  switch (Pick(0, 3)) {
  case 0:
    cell = "FR.C := '" + std::string(1, static_cast<char>('a' + Pick(0, 5))) + "'";
    element = "FA[ORD(FR.C) - 96]";
    break;
  case 1:
    cell = "FR.L := " + std::to_string(Pick(1, 6));
    element = "FA[FR.L]";
    break;
  case 2:
    cell = "FR.W := " + std::to_string(Pick(1, 6));
    element = "AI[FR.W]";
    break;
  default:
    cell = "VL := " + std::to_string(Pick(1, 6));
    element = "AI[VL]";
    break;
  }
  return "BEGIN " + cell + "; IF " + element + " < " + limit + " THEN " + element + " := " + value +
         "; WrI(" + element + ") END";
}

// A typecast of an integer variable of the corner to an integer type: narrow casts give a type
// of at most two bytes, whose values an INTEGER holds as Free Pascal's does.
std::string TProgramGenerator::SignCast(bool narrow) {
  static const std::vector<std::pair<std::string, std::string>> objects = {
      {"YB", "BYTE"}, {"YS", "SHORTINT"}, {"YW", "WORD"}, {"YI", "INTEGER"},
      {"YL", "LONGINT"}, {"YE[1]", "INTEGER"}, {"YE[2]", "INTEGER"}};
  const auto& [object, objectType] = OneOf(objects);
  std::string type = objectType;
  while (type == objectType)
    type = narrow ? OneOf({"BYTE", "SHORTINT", "WORD", "INTEGER"})
                  : OneOf({"BYTE", "SHORTINT", "WORD", "INTEGER", "LONGINT"});
  return type + "(" + object + ")";
}

// A default of STRTOINTDEF: a variable of any integer type, an element, a negation, a cast, ABS
// and SHORTINT products, literals. A negated WORD is left out: it is a 16-bit INTEGER here.
std::string TProgramGenerator::SignDefault() {
  switch (Pick(0, 6)) {
  case 0:
    return OneOf({"YB", "YS", "YW", "YI", "YL", "YE[1]", "YE[2]"});
  case 1:
    // -(-32768) is an INTEGER here, 32768 in Free Pascal.
    return Tracked("YI").Value == -32768 ? OneOf({"-YB", "-YS"}) : OneOf({"-YB", "-YS", "-YI"});
  case 2:
  case 3:
    return SignCast(false);
  case 4:
    return OneOf({"ABS(YS)", "YS * 2", "YS * YB"});
  case 5:
    // PRED of a BYTE 0 is left out: the two compilers compute it in different widths.
    return Tracked("YB").Value == 0 ? "ORD(YS)" : OneOf({"ORD(YS)", "PRED(YB)", "ORD(YB)"});
  default:
    return OneOf({"-5", "-128", "-32768", "70000", "0"});
  }
}

std::string TProgramGenerator::SignStatement() {
  switch (Pick(0, 8)) {
  case 0:
    return "BEGIN YT := '" + OneOf({"abc", "", "12a", "-77", "32768", "2147483647", "-2147483648", "+5", "-"}) +
           "'; YM := STRTOINTDEF(YT, " + SignDefault() + "); WrL(YM) END";
  case 1:
    return "WrL(STRTOINTDEF(YT, " + SignDefault() + "))";
  case 2:
    return "BEGIN YM := " + SignCast(false) + "; WrL(YM) END";
  case 3:
    return "WrL(" + SignCast(false) + ")";
  case 4:
    return "BEGIN YN := " + SignCast(true) + "; WrI(YN) END";
  case 5:
    return "WrS(INTTOSTR(" + SignCast(false) + "))";
  case 6: {
    // A WORD meets an INTEGER as a signed number here: it is compared with LONGINTs only.
    const std::string cast = SignCast(false);
    const std::string other = cast.rfind("WORD(", 0) == 0 ? OneOf({"YZ", "YL"}) : OneOf({"YZ", "YL", "YI", "-1"});
    return "IF " + cast + OneOf({" < ", " > ", " = "}) + other + " THEN WrS('T') ELSE WrS('F')";
  }
  case 7:
    return "BEGIN YM := " + SignCast(false) + OneOf({" + ", " - "}) + "YZ; WrL(YM) END";
  default:
    return OneOf({"WrL(YF)", "YP(YE[1], YS, YW)", "YP(YI, YS, YW)"});
  }
}

} // namespace

TRandomProgram GenerateRandomProgram(uint32_t seed, TCorners corners) {
  return TProgramGenerator(seed, corners).Program();
}
