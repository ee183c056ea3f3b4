// Sources that have no meaning in the dialect stop the compile with the error message, the
// line and a caret under the place, instead of compiling into a value nobody wrote.
#include "support/compile_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RefusedSources : public TCompileFixture {
protected:
  struct TReport {
    std::string Line;    // the source line shown
    size_t Caret = 0;    // column of the caret under it
    std::string Message;
  };

  // Compiles the program and returns what the error report shows; an empty message when the
  // program compiles.
  TReport ReportOf(const std::vector<std::string>& lines) {
    std::string source;
    for (const std::string& line : lines)
      source += line + "\r\n";
    TReport report;
    report.Message = ErrorOf("p.pas", source);
    const auto& messages = recorder.Recorder.Messages;
    if (report.Message.empty() || messages.size() < 3)
      return report;
    report.Line = messages[messages.size() - 3];
    report.Caret = messages[messages.size() - 2].find('^');
    return report;
  }
};

struct TRefusedCase {
  const char* Statement;
  Err Error;
  const char* CaretAfter; // the caret stands at or after the end of this text in the line
};

TEST_F(RefusedSources, OperatorsWithoutCodeForTheirOperandsAreTypeErrors) {
  const TRefusedCase cases[] = {
      {"I := 100 / 7;", Err::IllegalArithmeticType, "100 / 7"},
      {"I := I / 2;", Err::IllegalArithmeticType, "I / 2"},
      {"S := 'abc' - 'b';", Err::IllegalArithmeticType, "'abc' - 'b'"},
      {"S := 'abc' + I;", Err::IllegalArithmeticType, "'abc' + I"},
      {"S := 5 + S;", Err::IllegalArithmeticType, "5 + S"},
      {"S := S OR S;", Err::IllegalArithmeticType, "S OR S"},
      {"S := S * 2;", Err::IllegalArithmeticType, "S * 2"},
      {"S := -S;", Err::IllegalArithmeticType, "-S"},
      {"B := B + B;", Err::IllegalArithmeticType, "B + B"},
      {"B := B * B;", Err::IllegalArithmeticType, "B * B"},
      {"B := -B;", Err::IllegalArithmeticType, "-B"},
      {"S := C * C;", Err::IllegalArithmeticType, "C * C"},
  };
  for (const TRefusedCase& c : cases) {
    const TReport report = ReportOf({"PROGRAM P;", "VAR I: INTEGER; S: STRING[10]; B: BOOLEAN; C: CHAR;", "BEGIN",
                                     std::string("  ") + c.Statement, "END."});
    EXPECT_EQ(report.Message, Message(c.Error)) << c.Statement;
    EXPECT_EQ(report.Line, std::string("  ") + c.Statement);
    const size_t end = report.Line.find(c.CaretAfter) + std::string(c.CaretAfter).size();
    EXPECT_GE(report.Caret + 1, end) << c.Statement;
    EXPECT_LE(report.Caret, end + 1) << c.Statement;
  }
  // What still has code: strings joined with strings, characters and bytes, BOOLEAN logic,
  // the division of reals.
  for (const char* statement : {"S := 'abc' + S + 'b' + 65;", "S := C + S;", "B := B AND NOT B OR B XOR B;",
                                "R := R / 2.0;"}) {
    EXPECT_EQ(ReportOf({"PROGRAM P;", "VAR S: STRING[10]; B: BOOLEAN; C: CHAR; R: REAL;", "BEGIN",
                        std::string("  ") + statement, "END."})
                  .Message,
              "")
        << statement;
  }
}

TEST_F(RefusedSources, LabelsOverlongStringsAndConstantsAsVarArgumentsAreRefused) {
  const std::string longText(300, 'x');
  const struct {
    std::vector<std::string> Lines;
    Err Error;
    size_t Line; // index into Lines of the line the report shows
  } cases[] = {
      {{"PROGRAM P;", "LABEL L1;", "VAR I: INTEGER;", "BEGIN", "  L1: I := 1;", "  I := L1 + 1;", "END."},
       Err::ExpectedVariableOrConstant, 5},
      {{"PROGRAM P;", "VAR S: STRING[255];", "BEGIN", "  S := '" + longText + "';", "END."},
       Err::ConstantOutOfRange, 3},
      // Read from data memory, the routine would sum whatever RAM lies at the constant's address.
      {{"PROGRAM P;", "TYPE TA = ARRAY[1..4] OF BYTE;", "CONST T: TA = (10, 20, 30, 40);",
        "PROCEDURE SUM(VAR A: TA); BEGIN END;", "BEGIN", "  SUM(T);", "END."},
       Err::DestinationInProgramMemory, 5},
      {{"PROGRAM P;", "CONST A = '" + std::string(200, 'a') + "';", "  B = A + '" + std::string(60, 'b') + "';",
        "BEGIN", "END."},
       Err::ConstantOutOfRange, 2},
  };
  for (const auto& c : cases) {
    const TReport report = ReportOf(c.Lines);
    EXPECT_EQ(report.Message, Message(c.Error)) << c.Lines[c.Line];
    EXPECT_EQ(report.Line, c.Lines[c.Line]);
  }
  const std::string fits(255, 'x');
  EXPECT_EQ(ReportOf({"PROGRAM P;", "VAR S: STRING[255];", "BEGIN", "  S := '" + fits + "';", "END."}).Message, "");
}

// What lies in program memory cannot be written: a typed constant, and what a VAR parameter
// declared under {#X CODE} refers to (such a parameter is read from program memory, so its
// argument must lie there too). Each write is refused at its designator, whatever writes.
TEST_F(RefusedSources, WritesToProgramMemoryAndRamArgumentsForItAreRefused) {
  const auto program = [](const std::string& body, const std::string& main) {
    return std::vector<std::string>{
        "PROGRAM P;",
        "TYPE TA = ARRAY[1..4] OF BYTE; TR = RECORD b: BYTE; w: WORD END; TS = STRING[10]; PB = ^BYTE;",
        "CONST W: WORD = 5; T: TA = (1, 2, 3, 4); R: TR = (b: 1; w: 2);",
        "VAR V: WORD; A: TA; U: TS; Q: TR;",
        "E2VAR EA: TA;",
        "PROCEDURE RamW(VAR x: WORD); BEGIN x := 1 END;",
        "{#X CODE}",
        "PROCEDURE GetW(VAR x: WORD); BEGIN V := x END;",
        "PROCEDURE Body(VAR x: WORD; VAR y: TA; VAR s: TS; VAR r: TR; VAR p: PB);",
        "BEGIN",
        "  " + body,
        "END;",
        "{#X PREV}",
        "BEGIN",
        "  " + main,
        "END."};
  };
  const struct {
    bool InBody; // the statement stands in Body, else in the main program
    const char* Statement;
    Err Error;
    const char* CaretAfter;
  } cases[] = {
      {true, "x := 3;", Err::DestinationInProgramMemory, "x :="},
      {true, "y[1] := 4;", Err::DestinationInProgramMemory, "y["},
      {true, "r.w := 3;", Err::DestinationInProgramMemory, "r."},
      {true, "s := 'q';", Err::DestinationInProgramMemory, "s :="},
      {true, "WITH r DO b := 3;", Err::DestinationInProgramMemory, "b :="},
      {true, "INC(x);", Err::DestinationInProgramMemory, "INC(x)"},
      {true, "DEC(y[2]);", Err::DestinationInProgramMemory, "DEC(y[2])"},
      {true, "FILLCHAR(y, 4, 0);", Err::DestinationInProgramMemory, "FILLCHAR(y,"},
      {true, "MOVE(A, y, 4);", Err::DestinationInProgramMemory, "MOVE(A, y,"},
      {true, "DELETE(s, 1, 1);", Err::DestinationInProgramMemory, "DELETE(s,"},
      {true, "E2BLOCKREAD(EA, y, 4);", Err::DestinationInProgramMemory, "E2BLOCKREAD(EA, y,"},
      {true, "TOGGLEBIT(x, 1);", Err::DestinationInProgramMemory, "TOGGLEBIT(x,"},
      {true, "NEW(p);", Err::DestinationInProgramMemory, "NEW(p)"},
      {true, "p^ := 5;", Err::DestinationInProgramMemory, "p^ :="}, // under {#X CODE} targets are there
      {true, "RamW(x);", Err::DestinationInProgramMemory, "RamW(x)"},
      {false, "GetW(V);", Err::ParameterTypesDiffer, "GetW(V)"},
      {false, "WITH Q DO GetW(w);", Err::ParameterTypesDiffer, "GetW(w)"},
      {false, "W := 3;", Err::DestinationInProgramMemory, "W :="},
      {false, "INC(W);", Err::DestinationInProgramMemory, "INC(W)"},
      {false, "FILLCHAR(T, 4, 0);", Err::DestinationInProgramMemory, "FILLCHAR(T,"},
      {false, "FOR W := 1 TO 2 DO;", Err::DestinationInProgramMemory, "W :="},
      {false, "WITH R DO b := 3;", Err::DestinationInProgramMemory, "b :="},
  };
  for (const auto& c : cases) {
    const std::string line = std::string("  ") + c.Statement;
    const TReport report = ReportOf(c.InBody ? program(c.Statement, "") : program("", c.Statement));
    EXPECT_EQ(report.Message, Message(c.Error)) << c.Statement;
    EXPECT_EQ(report.Line, line);
    const size_t end = line.find(c.CaretAfter) + std::string(c.CaretAfter).size();
    EXPECT_GE(report.Caret + 1, end) << c.Statement;
    EXPECT_LE(report.Caret, end + 1) << c.Statement;
  }
  // Reads, and arguments in the memory the parameter was declared for.
  EXPECT_EQ(ReportOf(program("V := x + y[2] + r.w; GetW(x); MOVE(y, A, 4); WITH r DO V := w; U := s;",
                             "GetW(W); WITH R DO GetW(w); RamW(V); MOVE(T, A, 4);"))
                .Message,
            "");
}

// A pointer held in a typed constant, or in a field or element of one, designates what {#X}
// says, as any pointer does: RAM by default, where it may be written through, and program
// memory under {#X CODE}, where it may not. The constant itself stays unwritable either way.
TEST_F(RefusedSources, WritesThroughPointersHeldInTypedConstantsFollowTheTargetsMemory) {
  const auto program = [](const std::string& directive, const std::string& statement) {
    return std::vector<std::string>{"PROGRAM P;",
                                    "TYPE PB = ^BYTE; TQ = RECORD n: BYTE; q: PB END;",
                                    "VAR B: BYTE; V: TQ;",
                                    "CONST C: PB = @B; R: TQ = (n: 1; q: @B); A: ARRAY[1..2] OF PB = (@B, @B);",
                                    "PROCEDURE RamB(VAR x: BYTE); BEGIN x := 1 END;",
                                    directive,
                                    "BEGIN",
                                    "  " + statement,
                                    "END."};
  };
  const TRefusedCase throughPointers[] = {
      {"C^ := 1;", Err::DestinationInProgramMemory, "C^ :="},
      {"R.q^ := 1;", Err::DestinationInProgramMemory, "R.q^ :="},
      {"A[1]^ := 1;", Err::DestinationInProgramMemory, "A[1]^ :="},
      {"WITH R DO q^ := 1;", Err::DestinationInProgramMemory, "q^ :="},
      {"INC(A[2]^);", Err::DestinationInProgramMemory, "INC(A[2]^)"},
      {"FILLCHAR(R.q^, 1, 0);", Err::DestinationInProgramMemory, "FILLCHAR(R.q^,"},
      {"RamB(R.q^);", Err::DestinationInProgramMemory, "RamB(R.q^)"},
      {"V.q^ := 1;", Err::DestinationInProgramMemory, "V.q^ :="},
  };
  const TRefusedCase toTheConstants[] = {
      {"R.n := 1;", Err::DestinationInProgramMemory, "R.n :="},
      {"A[2] := C;", Err::DestinationInProgramMemory, "A[2] :="},
      {"RamB(R.n);", Err::DestinationInProgramMemory, "RamB(R.n)"},
  };
  const auto expectRefused = [&](const char* directive, const TRefusedCase& c) {
    const std::string line = std::string("  ") + c.Statement;
    const TReport report = ReportOf(program(directive, c.Statement));
    EXPECT_EQ(report.Message, Message(c.Error)) << directive << " " << c.Statement;
    EXPECT_EQ(report.Line, line);
    const size_t end = line.find(c.CaretAfter) + std::string(c.CaretAfter).size();
    EXPECT_GE(report.Caret + 1, end) << directive << " " << c.Statement;
    EXPECT_LE(report.Caret, end + 1) << directive << " " << c.Statement;
  };
  for (const TRefusedCase& c : throughPointers) {
    EXPECT_EQ(ReportOf(program("{#X DATA}", c.Statement)).Message, "") << c.Statement;
    expectRefused("{#X CODE}", c);
  }
  for (const TRefusedCase& c : toTheConstants)
    for (const char* directive : {"{#X DATA}", "{#X CODE}"})
      expectRefused(directive, c);
}

// A source read from data memory only (E2WRITE and E2BLOCKWRITE copy from RAM, BITHI and BITLOW
// test bits there) given something in program memory would read whatever RAM lies at its address.
TEST_F(RefusedSources, ProgramMemoryGivenToRoutinesThatReadRamIsRefused) {
  const auto program = [](const std::string& body, const std::string& main) {
    return std::vector<std::string>{
        "PROGRAM P;",
        "TYPE TA = ARRAY[1..4] OF BYTE; TR = RECORD b: BYTE; w: WORD END; PW = ^WORD;",
        "CONST W: WORD = 5; T: TA = (1, 2, 3, 4); R: TR = (b: 1; w: 2);",
        "VAR V: WORD; A: TA; F: BOOLEAN; P: PW;",
        "E2VAR EW: WORD; EA: TA;",
        "{#X CODE}",
        "PROCEDURE Body(VAR x: WORD; VAR y: TA);",
        "BEGIN",
        "  " + body,
        "END;",
        "{#X PREV}",
        "BEGIN",
        "  " + main,
        "END."};
  };
  const struct {
    bool InBody; // the statement stands in Body, else in the main program
    const char* Statement;
    const char* CaretAfter;
  } cases[] = {
      {false, "E2WRITE(EW, W);", "E2WRITE(EW, W"},
      {false, "E2WRITE(EW, R.w);", "E2WRITE(EW, R.w"},
      {false, "WITH R DO E2WRITE(EW, w);", "E2WRITE(EW, w"},
      {false, "E2BLOCKWRITE(EA, T, 4);", "E2BLOCKWRITE(EA, T"},
      {false, "F := BITHI(T, 9);", "BITHI(T"},
      {false, "F := BITLOW(R, 1);", "BITLOW(R"},
      {true, "E2WRITE(EA, y);", "E2WRITE(EA, y"},
      {true, "E2BLOCKWRITE(EA, y, 4);", "E2BLOCKWRITE(EA, y"},
      {true, "F := BITHI(x, 3);", "BITHI(x"},
      {true, "F := BITLOW(P^, 3);", "BITLOW(P^"}, // under {#X CODE} pointer targets are there
  };
  for (const auto& c : cases) {
    const std::string line = std::string("  ") + c.Statement;
    const TReport report = ReportOf(c.InBody ? program(c.Statement, "") : program("", c.Statement));
    EXPECT_EQ(report.Message, Message(Err::ExpectedVariable)) << c.Statement;
    EXPECT_EQ(report.Line, line);
    const size_t end = line.find(c.CaretAfter) + std::string(c.CaretAfter).size();
    EXPECT_GE(report.Caret + 1, end) << c.Statement;
    EXPECT_LE(report.Caret, end + 1) << c.Statement;
  }
  EXPECT_EQ(ReportOf(program("MOVE(y, A, 4); V := x;", "E2WRITE(EW, V); E2BLOCKWRITE(EA, A, 4); "
                                                        "F := BITHI(A, 9); E2WRITE(EW, P^); Body(W, T);"))
                .Message,
            "");
}

// A constant bit number beyond the designated object would test or flip a bit of whatever lies
// after it; OUT and SWAP take one byte, and E2WRITE copies the EEPROM object's bytes from its
// source, which must hold as many.
TEST_F(RefusedSources, ArgumentsBeyondWhatTheRoutineTakesAreRefused) {
  const auto program = [](const std::string& statement) {
    return std::vector<std::string>{
        "PROGRAM P;",
        "TYPE TR = RECORD b: BYTE; w: WORD END;",
        "VAR B: BYTE; W: WORD; F: BOOLEAN; C: CHAR; M: ARRAY[0..63] OF BYTE; R: TR; S: STRING[3];",
        "  Q: RECORD x: BYTE; y: WORD END; PB: BYTE ABSOLUTE $38;",
        "E2VAR EB: BYTE; EW: WORD; ER: TR; ES: STRING[10];",
        "BEGIN",
        "  " + statement,
        "END."};
  };
  const TRefusedCase cases[] = {
      {"F := BITHI(B, 8);", Err::ConstantOutOfRange, "BITHI(B, 8"},
      {"F := BITLOW(W, 16);", Err::ConstantOutOfRange, "BITLOW(W, 16"},
      {"F := BITHI(M[2], 8);", Err::ConstantOutOfRange, "BITHI(M[2], 8"},
      {"F := BITHI(Q, 24);", Err::ConstantOutOfRange, "BITHI(Q, 24"},
      {"F := BITHI(R.w, 16);", Err::ConstantOutOfRange, "BITHI(R.w, 16"},
      {"TOGGLEBIT(M, 512);", Err::ConstantOutOfRange, "TOGGLEBIT(M, 512"},
      {"TOGGLEBIT(B, -1);", Err::ConstantOutOfRange, "TOGGLEBIT(B, -1"},
      {"OUT(PB, 256);", Err::ConstantOutOfRange, "OUT(PB, 256"},
      {"B := SWAP(300);", Err::ConstantOutOfRange, "SWAP(300"},
      {"E2WRITE(EW, B);", Err::ParameterTypesDiffer, "E2WRITE(EW, B"},
      {"E2WRITE(ER, R.w);", Err::ParameterTypesDiffer, "E2WRITE(ER, R.w"},
      {"E2WRITE(ES, C);", Err::ParameterTypesDiffer, "E2WRITE(ES, C"},
  };
  for (const TRefusedCase& c : cases) {
    const std::string line = std::string("  ") + c.Statement;
    const TReport report = ReportOf(program(c.Statement));
    EXPECT_EQ(report.Message, Message(c.Error)) << c.Statement;
    EXPECT_EQ(report.Line, line);
    const size_t end = line.find(c.CaretAfter) + std::string(c.CaretAfter).size();
    EXPECT_GE(report.Caret + 1, end) << c.Statement;
    EXPECT_LE(report.Caret, end + 1) << c.Statement;
  }
  EXPECT_EQ(ReportOf(program("F := BITHI(B, 7) OR BITLOW(W, 15) OR BITHI(Q, 23) OR BITHI(M, 511); "
                             "TOGGLEBIT(M, W); OUT(PB, 255); OUT(PB, -1); B := SWAP(B); "
                             "E2WRITE(EB, W); E2WRITE(ER, R); E2WRITE(ES, S); E2WRITE(ER.w, W);"))
                .Message,
            "");
}

// A literal beyond 32 bits has no LONGINT value: it is refused where it stands, whatever reads it.
TEST_F(RefusedSources, IntegerLiteralsBeyond32BitsAreRefusedAtTheirLine) {
  const struct {
    std::vector<std::string> Lines; // the literal stands on the line before the last two
    const char* CaretAfter;
  } cases[] = {
      {{"  L := 4294967296;"}, "4294967296"},
      {{"  L := L + 99999999999;"}, "99999999999"},
      {{"  L := $1FFFFFFFF;"}, "$1FFFFFFFF"},
      {{"  CASE I OF 1, 4294967296: ; END;"}, "4294967296"},
      {{"  CASE I OF 1..N * 4294967296: ; END;"}, "4294967296"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"PROGRAM P;", "CONST N = 2;", "VAR L: LONGINT; I: INTEGER;", "BEGIN"};
    lines.insert(lines.end(), c.Lines.begin(), c.Lines.end());
    lines.push_back("END.");
    const std::string& line = lines[lines.size() - 2];
    const TReport report = ReportOf(lines);
    EXPECT_EQ(report.Message, Message(Err::ConstantOutOfRange)) << line;
    EXPECT_EQ(report.Line, line);
    const size_t end = line.find(c.CaretAfter) + std::string(c.CaretAfter).size();
    EXPECT_GE(report.Caret + 1, end) << line;
    EXPECT_LE(report.Caret, end + 1) << line;
  }
  // The literal stands on the first line of each declaration, which may go on below it.
  const std::vector<std::string> declarations[] = {
      {"CONST X = 99999999999;"},
      {"CONST X = N * 2 + 4294967296;"},
      {"CONST T: ARRAY[1..2] OF LONGINT = (1, $100000000);"},
      {"CONST X = N * 99999999999", "  + 1;"},
      {"CONST T: ARRAY[1..2] OF LONGINT = (1, 99999999999", "  );"},
  };
  for (const auto& declaration : declarations) {
    std::vector<std::string> lines = {"PROGRAM P;", "CONST N = 2;"};
    lines.insert(lines.end(), declaration.begin(), declaration.end());
    lines.insert(lines.end(), {"BEGIN", "END."});
    const TReport report = ReportOf(lines);
    EXPECT_EQ(report.Message, Message(Err::ConstantOutOfRange)) << declaration[0];
    EXPECT_EQ(report.Line, declaration[0]);
  }
  // Up to 4294967295 a literal gives its 32 bits, as it always did; a real's whole part may be
  // longer.
  EXPECT_EQ(ReportOf({"PROGRAM P;", "CONST A = 4294967295; T: ARRAY[1..2] OF LONGINT = ($FFFFFFFF, 4294967295);",
                      "VAR L: LONGINT; I: INTEGER; R: REAL;", "BEGIN",
                      "  L := 4294967295 + $FFFFFFFF; R := 99999999999.5; CASE I OF 1..$0000007F: ; END;",
                      "END."})
                .Message,
            "");
}

} // namespace
