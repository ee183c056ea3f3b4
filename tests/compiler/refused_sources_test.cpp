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

} // namespace
