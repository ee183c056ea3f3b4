// Seeded random programs compared with Free Pascal: statements over arrays of records, record
// fields, typed constants, designators nested in indexes, WITH statements, VAR parameters and
// calls of {#K+} and {#K-} functions inside indexes and conditions, the places where shared
// address code and the state the code generator carries from one designator to the next go
// wrong without an error. Every index stays in range and every value in its type's range, so
// that both sides must print the same lines.
//
// QUILLON_RANDOM_PROGRAMS sets how many programs run (a few by default, fewer in a Debug
// build) and QUILLON_RANDOM_SEED the first seed, to explore further or to repeat a failure.
#include "support/differential_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

class TProgramGenerator {
public:
  explicit TProgramGenerator(uint32_t seed) : random_(seed) {}

  TDifferentialProgram Program() {
    TDifferentialProgram program;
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
    // A routine with a record passed by address: its fields mixed with typed constants.
    // and an array passed by address, and arrays in its frame.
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
    for (int i = Pick(8, 14); i > 0; --i)
      program.Statements.push_back("  " + Statement(0) + ";");
    program.Statements.push_back("  WrI(N);");
    return program;
  }

private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  template <typename T> const T& OneOf(const std::vector<T>& items) {
    return items[static_cast<size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
  }

  // A value 0..3: the index of the four-element arrays, less one for those from 1.
  std::string Small(int depth) {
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
  std::string IntDesignator(int depth) {
    const int choice = Pick(0, 9);
    switch (choice) {
    case 0:
      return "VI";
    case 8:
      return inRoutine_ ? OneOf<std::string>({"X[", "LA["}) + Small(depth + 1) + "]" : "VA[" + Small(depth + 1) + "]";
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

  std::string LongDesignator(int depth) {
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

  std::string ArrayValue() {
    if (inRoutine_ && Chance(50))
      return OneOf<std::string>({"X", "LA"});
    return OneOf<std::string>({"KA", "VA"});
  }

  std::string RecordValue(int depth) {
    if (withOpen_ || Chance(30))
      return OneOf<std::string>({"R", "PT^"});
    return "AR[" + Small(depth + 1) + " MOD 3 + 1]";
  }

  // An INTEGER value below 1000 in magnitude.
  std::string IntTerm(int depth) {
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

  std::string Int(int depth) {
    std::string e = Chance(30) ? "KI[" + Small(depth + 1) + " + 1]" : IntDesignator(depth);
    for (int i = Pick(0, 2); i > 0; --i)
      e += OneOf<std::string>({" + ", " - "}) + IntTerm(depth);
    return e;
  }

  std::string LongTerm(int depth) {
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

  std::string Long(int depth) {
    std::string e = Chance(30) ? "KL[" + Small(depth + 1) + "]" : LongDesignator(depth);
    for (int i = Pick(0, 2); i > 0; --i)
      e += OneOf<std::string>({" + ", " - "}) + LongTerm(depth);
    return e;
  }

  std::string Condition(int depth) {
    std::string c;
    switch (Pick(0, 2)) {
    case 0:
      c = "(" + Int(depth) + OneOf<std::string>({" < ", " > ", " = ", " <> ", " >= "}) + Int(depth) + ")";
      break;
    case 1:
      c = "(" + Long(depth) + OneOf<std::string>({" < ", " > ", " <> "}) + LongTerm(depth) + ")";
      break;
    default:
      c = "(" + Small(depth) + OneOf<std::string>({" = ", " <> ", " < "}) + Small(depth) + ")";
      break;
    }
    if (Chance(30))
      c += OneOf<std::string>({" OR ", " AND "}) + Condition(depth + 1);
    return c;
  }

  std::string StringDesignator() {
    if (withOpen_)
      return "S";
    if (inRoutine_)
      return OneOf<std::string>({"Q.S", "VS"});
    return OneOf<std::string>({"VS", "R.S", "AR[" + Small(1) + " MOD 3 + 1].S"});
  }

  std::string Simple(int depth) {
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
    case 5:
    {
      // Our compiler takes no dereferenced pointer as a VAR argument.
      const std::string argument = IntDesignator(depth);
      return "PV(" + (argument.compare(0, 3, "PT^") == 0 ? std::string("VI") : argument) + ")";
    }
    case 6:
      return withOpen_ ? "C[" + Small(depth) + "] := " + Small(depth) : "AB[" + Small(depth) + "] := " + Small(depth);
    case 7:
      if (inRoutine_ || withOpen_)
        return "WrI(" + Int(depth) + ")";
      return "PR(" + OneOf<std::string>({"R", "AR[" + Small(depth) + " MOD 3 + 1]"}) + ", VA)";
    case 8: {
      const std::string target = StringDesignator();
      return "BEGIN " + target + " := " + OneOf<std::string>({"KS", StringDesignator(), "'q'"}) + "; WrI(LENGTH(" +
             target + ")); WrI(ORD(" + target + "[1])) END";
    }
    case 9: {
      const std::string target = IntDesignator(depth);
      return OneOf<std::string>({"INC(", "DEC("}) + target + ")";
    }
    default:
      return "WrI(" + Small(depth) + ")";
    }
  }

  std::string Statement(int depth) {
    if (depth >= 2)
      return Simple(depth);
    switch (Pick(0, 9)) {
    case 0:
      return "IF " + Condition(depth) + " THEN " + Statement(depth + 1) + " ELSE " + Statement(depth + 1);
    case 1: {
      if (inRoutine_)
        return Simple(depth);
      const std::string k = depth == 0 ? "K1" : "K2";
      return "BEGIN " + k + " := 0; REPEAT " + k + " := " + k + " + 1; " + Statement(depth + 1) + " UNTIL (" + k +
             " >= 3) OR (" + Condition(depth) + ") END";
    }
    case 2: {
      if (inRoutine_)
        return Simple(depth);
      const std::string k = depth == 0 ? "K1" : "K2";
      return "BEGIN " + k + " := 0; WHILE (" + k + " < 2) AND (" + Condition(depth) + ") DO BEGIN " + k + " := " + k +
             " + 1; " + Statement(depth + 1) + " END END";
    }
    case 3: {
      if (inRoutine_)
        return Simple(depth);
      const std::string j = depth == 0 ? "J1" : "J2";
      // The limit reads cells that no statement changes: read again after each round or not,
      // it is the same.
      const std::string limit = Chance(50) ? std::to_string(Pick(1, 3))
                                           : "KB[" + OneOf<std::string>({"VB", "VC", "KN", "AR[VB MOD 3 + 1].B"}) +
                                                 "] MOD 3 + 1";
      return "FOR " + j + " := 1 TO " + limit + " DO " + Statement(depth + 1);
    }
    case 4: {
      if (withOpen_)
        return Simple(depth);
      const std::string record = inRoutine_ ? OneOf<std::string>({"Q", "R"})
                                            : OneOf<std::string>({"R", "PT^", "AR[" + Small(depth) + " MOD 3 + 1]"});
      withOpen_ = true;
      const std::string s = "WITH " + record + " DO BEGIN " + Statement(depth + 1) + "; " + Statement(depth + 1) + " END";
      withOpen_ = false;
      return s;
    }
    case 5:
      return "CASE " + Small(depth) + " OF 0: " + Simple(depth + 1) + "; 1, 2: " + Simple(depth + 1) + " ELSE " +
             Simple(depth + 1) + " END";
    case 6:
      return "BEGIN " + Statement(depth + 1) + "; " + Statement(depth + 1) + " END";
    default:
      return Simple(depth);
    }
  }

  std::mt19937 random_;
  bool inRoutine_ = false;
  bool withOpen_ = false;
};

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != 0 ? std::atoi(text) : fallback;
}

TEST(RandomProgramsAgainstFreePascal, PrintTheSameLines) {
#ifdef NDEBUG
  const int defaultCount = 8;
#else
  const int defaultCount = 3;
#endif
  const int count = EnvironmentNumber("QUILLON_RANDOM_PROGRAMS", defaultCount);
  const int first = EnvironmentNumber("QUILLON_RANDOM_SEED", 1);
  for (int seed = first; seed < first + count; ++seed) {
    TProgramGenerator generator(static_cast<uint32_t>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSameOutput(generator.Program(), {.Cycles = 20000000, .HasFarCall = true});
  }
}

} // namespace
