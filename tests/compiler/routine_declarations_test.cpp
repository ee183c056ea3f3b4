// Whole compiles of modules that declare routines: the table entries of headings and their
// parameters, forward headings and their completion, nested routines, SHARE clauses, the code
// written at each routine's end, unit interface headings read back by a program, and errors.

#include "assembler/assembler_state.h"
#include "assembler/line_assembler.h"
#include "compiler/block_parser.h"
#include "compiler/compile_entry.h"
#include "compiler/routine_declarations.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/source_reader.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/compile_fixture.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

// Wraps the shared compile fixture around declarations: CompileProgram returns the output lines of
// the compiled program, and DeclarationError returns the reported message, or "" when it compiles.
class RoutineDeclarationsTest : public TCompileFixture {
protected:
  Lines_t CompileProgram(const std::string& declarations) {
    return Compile("m.pas", "PROGRAM M;\r\n" + declarations + "\r\nBEGIN END.\r\n");
  }
  std::string DeclarationError(const std::string& declarations) {
    return ErrorOf("m.pas", "PROGRAM M;\r\n" + declarations + "\r\nBEGIN END.\r\n");
  }

  // The code lines from the first routine's RegUse line up to the main program's label.
  static Lines_t RoutineCode(const Lines_t& lines, const std::string& mainLabel = "@M:") {
    auto from = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("\tRegUse", 0) == 0; });
    auto to = std::find(from, lines.end(), mainLabel);
    // Steps back one line to drop the main program's RegUse line, which comes right before its
    // label; when from equals to, the range is already empty and must not be stepped back past its
    // start.
    if (to != lines.end() && to != from)
      --to; // the main program's RegUse line
    return Lines_t(from, to);
  }

};

TEST_F(RoutineDeclarationsTest, ParametersOfEachClassTakeTheirPlaces) {
  CompileProgram("TYPE PW = ^WORD; A3 = ARRAY[1..3] OF WORD; S10 = STRING[10];\r\n"
                 "PROCEDURE Q(A: BYTE; VAR B: WORD; C, D: LONGINT; S: S10; P: PW; VAR R: A3); BEGIN END;");
  struct TCase {
    const char* Name;
    TTypeCode Typ;
    bool HoldsValue;
    uint16_t Adr, Size, FrameOffset;
    bool IsPointer;
    const char* PtrName;
    uint16_t PointeeSize;
  } cases[] = {
      {"A", tyByte, true, 5, 1, 1, false, "BYTE", 1},
      // A VAR parameter counts 1 in the offset counter and an address, 2 bytes, in the frame;
      // its size, which SIZEOF and typecasts measure, is that of its type.
      {"B", tyWord, false, 6, 2, 3, false, "WORD", 2},
      {"C", tyLongInt, true, 7, 4, 7, false, "LONGINT", 4},
      {"D", tyLongInt, true, 11, 4, 11, false, "LONGINT", 4},
      {"S", tyArray, true, 15, 11, 22, false, "S10", 11},
      {"P", tyWord, true, 26, 2, 24, true, "WORD", 2},
      {"R", tyArray, false, 28, 6, 26, false, "A3", 6},
  };
  // Adr grows by each value parameter's size and by 1 for a VAR one: 5, 6, then 7 after B, 11, 15,
  // 26 after S10's 11 bytes, and 28. FrameOffset is the running total after the parameter,
  // counting 2 bytes for each address: 1, 3, 7, 11, 22, 24, 26.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TIdentifierEntry& p = Entry(c.Name);
    EXPECT_EQ(p.Obj, ikVariable);
    EXPECT_EQ(p.Typ, c.Typ);
    EXPECT_EQ(p.HoldsValue, c.HoldsValue);
    EXPECT_EQ(p.Adr, c.Adr);
    EXPECT_EQ(p.Size, c.Size);
    EXPECT_EQ(p.FrameOffset, c.FrameOffset);
    EXPECT_EQ(p.IsPointer, c.IsPointer);
    EXPECT_EQ(IdentifierName(p.Ptr), c.PtrName);
    EXPECT_EQ(p.PointeeSize, c.PointeeSize);
    EXPECT_EQ(p.Lev, 2);
    // Every parameter's Blk is Q's own index, which ties it to the routine that declares it.
    EXPECT_EQ(p.Blk, Index("Q"));
    EXPECT_FALSE(p.IsDynamic);
  }
  const TIdentifierEntry& q = Entry("Q");
  EXPECT_EQ(q.Obj, ikProcedure);
  EXPECT_EQ(q.ParamCount, 7);
  // ParamBytes equals the last parameter's FrameOffset, 26.
  EXPECT_EQ(q.ParamBytes, 26);
  EXPECT_EQ(q.Value, 1) << "the first label of the module";
  EXPECT_TRUE(q.HoldsValue);
  EXPECT_EQ(q.Blk, Index("Q"));
  EXPECT_EQ(CompilerTables.BlockTable[q.BlockIndex].LastPar, Index("R"));
  // PSize 29 is R's Adr 28 plus the one counter slot that R takes as a VAR parameter.
  EXPECT_EQ(CompilerTables.BlockTable[q.BlockIndex].PSize, 29);
}

// F is read under the default {#K} state and G under {#K+}; only G and its parameter Y become
// dynamic.
TEST_F(RoutineDeclarationsTest, FunctionsAndFrameParameters) {
  CompileProgram("TYPE A3 = ARRAY[1..3] OF WORD;\r\n"
                 "FUNCTION F(X: INTEGER): A3; BEGIN END;\r\n"
                 "{#K+} FUNCTION G(VAR Y: BYTE): LONGINT; BEGIN END;");
  const TIdentifierEntry& f = Entry("F");
  EXPECT_EQ(f.Obj, ikFunction);
  EXPECT_EQ(f.Typ, tyArray);
  EXPECT_EQ(f.Size, 6);
  EXPECT_EQ(f.Ref, Entry("A3").Ref);
  EXPECT_EQ(f.Value, 1);
  EXPECT_FALSE(f.IsDynamic);
  // Labels are numbered in the order the headings are read: F gets 1 and G gets 2.
  EXPECT_EQ(Entry("G").Value, 2);
  EXPECT_TRUE(Entry("G").IsDynamic);
  EXPECT_EQ(Entry("G").Size, 4);
  EXPECT_TRUE(Entry("Y").IsDynamic);
  // Y holds only an address in the frame, so both its FrameOffset and G's ParamBytes are 2.
  EXPECT_EQ(Entry("Y").FrameOffset, 2);
  EXPECT_EQ(Entry("G").ParamBytes, 2);
  // A routine's stack need under {#K+} is its frame plus its result.
  EXPECT_EQ(Entry("G").StackNeed, 6);
  // The module's DynamicStackSize comes out equal to G's need, 6.
  EXPECT_EQ(Module.DynamicStackSize, 6);
}

// Each routine's exit label is its label number: Q (1) writes none, F gets @@2, R @@3 and S @@4. S
// is still under {#K+}, but with no parameters or variables it uses __SimpleProcEntry and pops
// only R28 and R29.
TEST_F(RoutineDeclarationsTest, EachRoutineEndsWithItsExit) {
  const Lines_t lines = CompileProgram("PROCEDURE Q(A: BYTE); BEGIN END;\r\n"
                                       "FUNCTION F: BYTE; BEGIN END;\r\n"
                                       "{#K+} PROCEDURE R(X: LONGINT; VAR Y: BYTE); VAR Z: WORD; BEGIN END;\r\n"
                                       "PROCEDURE S; BEGIN END;");
  // 65528 is -8 as a 16-bit value, loaded into WB before the jump to __ProcExit.
  EXPECT_EQ(RoutineCode(lines),
            (Lines_t{"\tRegUse @M|Q", "@M|Q:", "\tRegEnd ;@M|Q", "\tret", "",
                     // A function without a frame loads its result at its exit label.
                     "\tRegUse @M|F", "@M|F:", "\tRegEnd ;@M|F", "@@2:", "\t.ldb R16,M|F", "\tret", "",
                     // A frame routine: 2 bytes of variables, 8 of parameters removed at the exit.
                     "\tRegUse @M|R", "@M|R:", "\t.ldwi WB,2", "\t.call __ProcEntry", "\tRegAdd @M|R,#__ProcEntry",
                     "\tRegEnd ;@M|R", "@@3:", "\tpop R29", "\tpop R28", "\tpop R31", "\tpop R30", "\t.ldwi WB,65528",
                     "\t.jmp __ProcExit", "\tRegAdd @M|R,#__ProcExit",
                     "\tRegUse @M|S", "@M|S:", "\t.call __SimpleProcEntry", "\tRegAdd @M|S,#__SimpleProcEntry",
                     "\tRegEnd ;@M|S", "@@4:", "\tpop R29", "\tpop R28", "\tret"}));
  ExpectAssembles("m.asm");
}

// The frame that {#K+} opened at the heading is still removed, although the body switches to
// {#K-}; 65535 is -1, for X's one byte.
TEST_F(RoutineDeclarationsTest, FrameSwitchedOffInsideTheBodyStillRemovesTheFrame) {
  const Lines_t code = RoutineCode(CompileProgram("{#K+} PROCEDURE R(X: BYTE); BEGIN {#K-} END;"));
  ASSERT_GE(code.size(), 8u);
  EXPECT_EQ(Lines_t(code.end() - 8, code.end()),
            (Lines_t{"@@1:", "\tpop R29", "\tpop R28", "\tpop R31", "\tpop R30", "\t.ldwi WB,65535",
                     "\t.jmp __ProcExit", "\tRegAdd @M|R,#__ProcExit"}));
}

TEST_F(RoutineDeclarationsTest, ForwardHeadingIsCompletedByItsBody) {
  const Lines_t lines = CompileProgram("PROCEDURE Q(A: BYTE; VAR B: WORD); FORWARD;\r\n"
                                       "FUNCTION F(X: WORD): BYTE; FORWARD;\r\n"
                                       "PROCEDURE Z; BEGIN END;\r\n"
                                       "PROCEDURE Q(A: BYTE; VAR B: WORD); VAR C: BYTE; BEGIN END;\r\n"
                                       "FUNCTION F; BEGIN END;");
  // One entry per name: the completion makes none and keeps the heading's label.
  int qEntries = 0;
  // Counts the entries named Q over the whole table, since a completion that made a second entry
  // would show up here as 2.
  for (int32_t id = 1; id <= CompilerTables.LastIdentifier; ++id)
    qEntries += IdentifierName(id) == "Q";
  EXPECT_EQ(qEntries, 1);
  EXPECT_EQ(Entry("Q").Value, 1);
  EXPECT_EQ(Entry("F").Value, 2);
  // Z, declared between the headings and their completions, takes label 3, so the completions take
  // no new labels.
  EXPECT_EQ(Entry("Z").Value, 3);
  EXPECT_EQ(Entry("C").Blk, Index("Q")) << "the body's variables belong to the routine";
  // Completed names stay in ForwardNames, so both remain after their bodies.
  EXPECT_EQ(RoutineDeclarations.ForwardNames.size(), 2u);
  const Lines_t code = RoutineCode(lines);
  EXPECT_NE(std::find(code.begin(), code.end(), "@M|Q:"), code.end());
  // "@@2:" is F's exit label, written only when the completed body of F is compiled.
  EXPECT_NE(std::find(code.begin(), code.end(), "@@2:"), code.end());
  ExpectAssembles("m.asm");
}

TEST_F(RoutineDeclarationsTest, ForwardHeadingsAreCompletedOnceInTheirOwnDeclarationPart) {
  const struct {
    const char* Declarations;
    std::string Error;
    const char* Line; // the line the report shows
  } cases[] = {
      {"PROCEDURE Q(A: BYTE); FORWARD;\r\n", "Forward declaration not completed: Q", "BEGIN END."},
      {"PROCEDURE O;\r\n  PROCEDURE Q; FORWARD;\r\nBEGIN END;\r\n", "Forward declaration not completed: Q",
       "BEGIN END;"},
      {"PROCEDURE Q; FORWARD;\r\nPROCEDURE Q; BEGIN END;\r\nPROCEDURE Q; BEGIN END;\r\n",
       Message(Err::MultipleDefinition), "PROCEDURE Q; BEGIN END;"},
      // A routine of the same name nested in another one is that routine's own: the heading
      // still waits for its completion.
      {"PROCEDURE Q(A: BYTE); FORWARD;\r\nPROCEDURE O; PROCEDURE Q(A: BYTE); BEGIN END; BEGIN END;\r\n",
       "Forward declaration not completed: Q", "BEGIN END."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeclarationError(c.Declarations), c.Error) << c.Declarations;
    const Lines_t& messages = recorder.Recorder.Messages;
    ASSERT_GE(messages.size(), 3u);
    // The third message from the end is the source line that the report shows.
    EXPECT_EQ(messages[messages.size() - 3], c.Line) << c.Declarations;
  }
  // O's nested Q is O's own routine, and the outer Q is completed after O, so the program
  // compiles.
  EXPECT_EQ(DeclarationError("PROCEDURE Q(A: BYTE); FORWARD;\r\n"
                             "PROCEDURE O; PROCEDURE Q(A: BYTE); BEGIN END; BEGIN Q(1) END;\r\n"
                             "PROCEDURE Q; BEGIN END;\r\n"),
            "");
}

TEST_F(RoutineDeclarationsTest, CompletionThatDiffersFromItsHeadingIsRefused) {
  const std::string differs = Message(Err::DifferentFromForward);
  struct TCase {
    const char* Declarations;
    std::string Error;
  } cases[] = {
      {"PROCEDURE Q(A, B: BYTE); FORWARD; PROCEDURE Q(B, A: BYTE); BEGIN END;", differs},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(VAR A: BYTE); BEGIN END;", differs},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(A: WORD); BEGIN END;", differs},
      {"PROCEDURE Q(A, B: BYTE); FORWARD; PROCEDURE Q(A: BYTE); BEGIN END;", differs},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(A: BYTE; C: BYTE); BEGIN END;", differs},
      {"TYPE T1 = ARRAY[0..1] OF BYTE; T2 = ARRAY[0..1] OF BYTE;"
       " FUNCTION F: T1; FORWARD; FUNCTION F: T2; BEGIN END;",
       differs},
      {"VAR V: BYTE; FUNCTION F: BYTE; FORWARD; FUNCTION F: V; BEGIN END;", differs},
      {"FUNCTION F: BYTE; FORWARD; PROCEDURE F; BEGIN END;", differs},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(A BYTE); BEGIN END;", Message(Err::ExpectedColon)},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(A: BYTE; ; BEGIN END;",
       Message(Err::IncorrectlyUsedSymbol)},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(A: BYTE BEGIN END;", Message(Err::ExpectedSemicolon)},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(A: BYTE) BEGIN END;", Message(Err::IncorrectlyUsedSymbol)},
      {"PROCEDURE Q(A: BYTE); FORWARD; PROCEDURE Q(A: BYTE): BYTE BEGIN END;",
       Message(Err::ExpectedSemicolon)},
  };
  // Changes in parameter order, class, type or count, in the result type, or a switch between
  // procedure and function are each reported as DifferentFromForward; syntax faults in the
  // completion keep their own errors.
  for (const TCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), c.Error) << c.Declarations;
  // A completion without the parameter list is the usual form.
  EXPECT_EQ(DeclarationError("FUNCTION F(A: BYTE): WORD; FORWARD; FUNCTION F; BEGIN END;"), "");
  // Repeating the full heading in the completion is accepted as well.
  EXPECT_EQ(DeclarationError("FUNCTION F(A: BYTE): WORD; FORWARD; FUNCTION F(A: BYTE): WORD; BEGIN END;"), "");
}

// A typecast measures a VAR parameter as it measures a variable of the parameter's type, in a
// value and as an assignment target, in static cells and in frames.
TEST_F(RoutineDeclarationsTest, TypecastOfAVarParameterMeasuresItsType) {
  // Each case runs against WORD, LONGINT and pointer variables in static cells, and against VAR
  // parameters of the same types with and without a frame; the {#B+} case accepts a size mismatch.
  const std::string mismatch = Message(Err::TypecastSizeMismatch);
  struct TCase {
    const char* Statement; // X names a WORD, Y a LONGINT, Q a pointer
    std::string Error;
  } cases[] = {
      {"I := INTEGER(X)", ""},
      {"INTEGER(X) := -2", ""},
      {"L := LONGINT(Y)", ""},
      {"W := WORD(Q)", ""},
      {"B := BYTE(Y)", mismatch},
      {"BYTE(Y) := 5", mismatch},
      {"I := INTEGER(Y)", mismatch},
      {"B := BYTE(X)", mismatch},
      {"{#B+} B := BYTE(Y)", ""},
  };
  // Puts the given names in place of X, Y and Q only at the start or after '(' or a space, so that
  // letters inside words stay as they are: the Y in "BYTE(Y)" follows a B and is kept.
  const auto replaced = [](std::string text, const std::string& x, const std::string& y, const std::string& q) {
    for (size_t at = 0; at < text.size(); ++at) {
      const std::string name = text[at] == 'X' ? x : text[at] == 'Y' ? y : text[at] == 'Q' ? q : std::string();
      if (!name.empty() && (at == 0 || text[at - 1] == '(' || text[at - 1] == ' ')) {
        text.replace(at, 1, name);
        // Moves past the inserted name so that its letters are not scanned again.
        at += name.size() - 1;
      }
    }
    return text;
  };
  // The global variant ignores the frame state, so it compiles the same source under both states;
  // only the parameter variant depends on it.
  for (const char* frame : {"{#K-}", "{#K+}"})
    for (const TCase& c : cases) {
      const std::string types = "TYPE PW = ^WORD; VAR B: BYTE; I: INTEGER; W: WORD; L: LONGINT;\r\n";
      const std::string onGlobals = types + "GX: WORD; GY: LONGINT; GQ: PW;\r\nPROCEDURE P; BEGIN " +
                                    replaced(c.Statement, "GX", "GY", "GQ") + " END;";
      const std::string onParameters = types + frame + " PROCEDURE P(VAR PX: WORD; VAR PY: LONGINT; VAR PQ: PW);"
                                       " BEGIN " + replaced(c.Statement, "PX", "PY", "PQ") + " END;";
      EXPECT_EQ(DeclarationError(onGlobals), c.Error) << onGlobals;
      EXPECT_EQ(DeclarationError(onParameters), c.Error) << onParameters;
    }
}

// A call of a routine declared ABSOLUTE over another runs that routine, which reads its own
// parameter cells or frame: a heading that would pass anything elsewhere, or a name that is no
// routine of the program, is refused at the declaration. Code at an address finds no static
// cells of this module.
TEST_F(RoutineDeclarationsTest, AbsoluteRoutineThatCannotRunAsItsTargetIsRefused) {
  // An alias must match its target in kind, result, parameter count, class, types, {#X} and {#K}
  // state; an address target needs {#K+} once there are parameters; and a name that is no routine
  // of the program, such as the routine itself, is refused.
  const std::string heading = "An ABSOLUTE routine must have the heading of the routine it names";
  const std::string names = "ABSOLUTE of a routine names another procedure or function of the program";
  struct TCase {
    const char* Declarations;
    std::string Error;
  } cases[] = {
      {"PROCEDURE Q(A: BYTE); BEGIN END; PROCEDURE P(Z: BYTE); ABSOLUTE Q;", ""},
      {"FUNCTION F(VAR A: WORD): LONGINT; BEGIN END; FUNCTION G(VAR B: WORD): LONGINT; ABSOLUTE F;", ""},
      {"{#K+} PROCEDURE P(A: BYTE; VAR B: WORD); ABSOLUTE $100;", ""},
      {"CONST BOOT = $7000; FUNCTION F: WORD; ABSOLUTE BOOT;", ""},
      {"FUNCTION F: BYTE; BEGIN END; PROCEDURE P; ABSOLUTE F;", heading},
      {"PROCEDURE Q; BEGIN END; FUNCTION F: BYTE; ABSOLUTE Q;", heading},
      {"PROCEDURE Q(A: BYTE); BEGIN END; PROCEDURE P; ABSOLUTE Q;", heading},
      {"PROCEDURE Q(A: BYTE); BEGIN END; PROCEDURE P(A, B: BYTE); ABSOLUTE Q;", heading},
      {"PROCEDURE Q(A: BYTE); BEGIN END; PROCEDURE P(A: WORD); ABSOLUTE Q;", heading},
      {"PROCEDURE Q(A: BYTE); BEGIN END; PROCEDURE P(VAR A: BYTE); ABSOLUTE Q;", heading},
      {"TYPE T1 = ARRAY[0..1] OF BYTE; T2 = ARRAY[0..1] OF BYTE;"
       " PROCEDURE Q(VAR A: T1); BEGIN END; PROCEDURE P(VAR A: T2); ABSOLUTE Q;",
       heading},
      {"PROCEDURE Q(VAR A: BYTE); BEGIN END; {#X CODE} PROCEDURE P(VAR A: BYTE); ABSOLUTE Q;", heading},
      {"FUNCTION F: BYTE; BEGIN END; FUNCTION G: WORD; ABSOLUTE F;", heading},
      {"{#K+} PROCEDURE Q(A: BYTE); BEGIN END; {#K-} PROCEDURE P(A: BYTE); ABSOLUTE Q;", heading},
      {"{#K+} FUNCTION F: BYTE; BEGIN END; {#K-} FUNCTION G: BYTE; ABSOLUTE F;", heading},
      {"PROCEDURE P; ABSOLUTE P;", names},
      {"PROCEDURE P; ABSOLUTE WDR;", names},
      {"PROCEDURE P(A: BYTE); ABSOLUTE $100;",
       "Code at an address cannot read static parameter cells: declare it under {#K+}"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), c.Error) << c.Declarations;
}

// A heading laid out its parameters, result and frame link for the {#K} state it was read under,
// its callers named it by the {#L} state, and its SHARE clause placed its parameters; a body that
// would frame, name or place the routine otherwise is refused at the line of its declaration or
// its BEGIN. A body may still choose its frame where the heading laid out nothing for it.
TEST_F(RoutineDeclarationsTest, BodyUnderAnotherFrameOrNameStateThanItsHeadingIsRefused) {
  // The third message from the end is the line shown in the report; it is checked only where an
  // error is expected and enough messages were recorded.
  const std::string differs = Message(Err::DifferentFromForward);
  const std::string bodyDiffers = "{#K} differs between the routine's heading or variables and its body";
  const struct {
    const char* Declarations;
    std::string Error;
    const char* Line; // the line the report shows; "" where the source compiles
  } cases[] = {
      {"FUNCTION Fact(N: INTEGER): LONGINT; FORWARD;\r\n{#K+}\r\nFUNCTION Fact;\r\n"
       "BEGIN IF N < 2 THEN Fact := 1 ELSE Fact := N * Fact(N - 1) END;\r\n",
       differs, "FUNCTION Fact;"},
      {"{#K+}\r\nPROCEDURE Q(VAR A: BYTE); FORWARD;\r\n{#K-}\r\nPROCEDURE Q;\r\nBEGIN END;\r\n", differs,
       "PROCEDURE Q;"},
      {"{#K+}\r\nFUNCTION F: WORD; FORWARD;\r\n{#K-}\r\nFUNCTION F;\r\nBEGIN F := 1 END;\r\n", differs,
       "FUNCTION F;"},
      // A nested routine's callers hand it a frame link under {#K+}.
      {"PROCEDURE O;\r\n  PROCEDURE I; FORWARD;\r\n{#K+}\r\n  PROCEDURE I;\r\n  BEGIN END;\r\nBEGIN END;\r\n",
       differs, "  PROCEDURE I;"},
      {"PROCEDURE Q; FORWARD;\r\n{#L-}\r\nPROCEDURE Q;\r\nBEGIN END;\r\n", differs, "PROCEDURE Q;"},
      // A heading's SHARE clause placed its parameters in the variable; the body's would overlay them.
      {"VAR T: TSHARE;\r\nPROCEDURE SHARE T P(A: BYTE); FORWARD;\r\nPROCEDURE SHARE T P;\r\n"
       "VAR X: BYTE;\r\nBEGIN X := A END;\r\n",
       "SHARE is given by the forward heading", "PROCEDURE SHARE T P;"},
      {"VAR T: TSHARE;\r\nPROCEDURE SHARE T P(A: BYTE); FORWARD;\r\nPROCEDURE P;\r\n"
       "VAR X: BYTE;\r\nBEGIN X := A END;\r\n",
       "", ""},
      {"VAR T: TSHARE;\r\nPROCEDURE P(A: BYTE); FORWARD;\r\nPROCEDURE SHARE T P;\r\n"
       "VAR X: BYTE;\r\nBEGIN X := A END;\r\n",
       "", ""},
      {"{#K+}\r\nPROCEDURE Q(A: BYTE);\r\n{#K-}\r\nBEGIN END;\r\n", bodyDiffers, "BEGIN END;"},
      {"PROCEDURE Q(A: BYTE;\r\n{#K+} B: BYTE);\r\nBEGIN END;\r\n", bodyDiffers, "BEGIN END;"},
      {"{#K+}\r\nPROCEDURE Q;\r\nVAR X: BYTE;\r\n{#K-}\r\nBEGIN X := 1 END;\r\n", bodyDiffers,
       "BEGIN X := 1 END;"},
      {"PROCEDURE Q; FORWARD;\r\n{#K+}\r\nPROCEDURE Q;\r\nVAR X: BYTE;\r\nBEGIN X := 1; Q END;\r\n", "", ""},
      {"{#K+}\r\nPROCEDURE Q(A: BYTE);\r\n{#K-}\r\nVAR X: BYTE;\r\n{#K+}\r\nBEGIN X := A END;\r\n", "", ""},
      {"PROCEDURE Q(A: BYTE);\r\n{#K+}\r\n  PROCEDURE I(B: BYTE); VAR Y: BYTE; BEGIN Y := B END;\r\n{#K-}\r\n"
       "BEGIN I(A) END;\r\n",
       "", ""},
  };
  // Cases that compile skip the line check.
  for (const auto& c : cases) {
    EXPECT_EQ(DeclarationError(c.Declarations), c.Error) << c.Declarations;
    const Lines_t& messages = recorder.Recorder.Messages;
    if (c.Error.empty() || messages.size() < 3)
      continue;
    EXPECT_EQ(messages[messages.size() - 3], c.Line) << c.Declarations;
  }
  // A unit's interface heading is completed by its implementation.
  EXPECT_EQ(ErrorOf("u.pas", "UNIT U;\r\nINTERFACE\r\nPROCEDURE P(X: WORD);\r\nIMPLEMENTATION\r\n{#K+}\r\n"
                             "PROCEDURE P;\r\nBEGIN END;\r\nEND.\r\n"),
            differs);
}

// Each case holds a single fault in an otherwise valid heading, so the message shown is the first
// one the parser reports.
TEST_F(RoutineDeclarationsTest, HeadingErrors) {
  struct TCase {
    const char* Declarations;
    Err Error;
  } cases[] = {
      {"PROCEDURE ; BEGIN END;", Err::ExpectedIdentifier},
      {"PROCEDURE Q(); BEGIN END;", Err::ExpectedIdentifierOrVar},
      {"PROCEDURE Q(A: BYTE; 5); BEGIN END;", Err::IncorrectlyUsedSymbol},
      {"PROCEDURE Q(A BYTE); BEGIN END;", Err::ExpectedColon},
      {"PROCEDURE Q(A: 5); BEGIN END;", Err::ExpectedIdentifier},
      {"PROCEDURE Q(VAR : BYTE); BEGIN END;", Err::ExpectedIdentifier},
      {"VAR V: BYTE; PROCEDURE Q(A: V); BEGIN END;", Err::ExpectedTypeIdentifier},
      {"PROCEDURE Q(A: BYTE, B: BYTE); BEGIN END;", Err::ExpectedSemicolon},
      {"PROCEDURE Q(A: BYTE; B: BYTE BEGIN END;", Err::ExpectedSemicolon},
      {"PROCEDURE Q(A: BYTE) BEGIN END;", Err::IncorrectlyUsedSymbol},
      {"PROCEDURE Q(A: BYTE; A: WORD); BEGIN END;", Err::MultipleDefinition},
      {"PROCEDURE Q; BEGIN END BEGIN END.", Err::ExpectedSemicolon},
      {"FUNCTION F(A: BYTE); BEGIN END;", Err::ExpectedColon},
      {"PROCEDURE Q; BEGIN END; PROCEDURE Q; BEGIN END;", Err::MultipleDefinition},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), Message(c.Error)) << c.Declarations;
}

// N is entered again at level 2 as a parameter, and Entry finds this newer variable instead of the
// constant.
TEST_F(RoutineDeclarationsTest, ParameterMayReuseTheNameOfAConstant) {
  CompileProgram("CONST N = 3; PROCEDURE Q(N: BYTE; VAR K, N2: WORD); BEGIN END;");
  EXPECT_EQ(Entry("N").Obj, ikVariable);
  EXPECT_EQ(Entry("N").Lev, 2);
}

// B is nested in A, so its parameter Y is at level 3, and B itself is at level 2.
TEST_F(RoutineDeclarationsTest, NestedRoutinesOwnTheirEntriesUpToSevenLevels) {
  const Lines_t lines = CompileProgram("PROCEDURE A(X: BYTE);\r\n"
                                       "  PROCEDURE B(Y: BYTE); VAR Z: BYTE; BEGIN END;\r\n"
                                       "BEGIN END;");
  EXPECT_EQ(Entry("Y").Lev, 3);
  EXPECT_EQ(Entry("Y").Blk, Index("B"));
  EXPECT_EQ(Entry("B").Lev, 2);
  // A routine's own entry points at itself, so routines are named without their owner.
  EXPECT_EQ(Entry("B").Blk, Index("B"));
  EXPECT_EQ(CompilerTables.CurrentProcedure, 0) << "restored after each routine";
  // B's own Blk lets Y's cell be named M|B|Y, without A.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "M|B|Y:\tDS 1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@M|B:"), lines.end());
  ExpectAssembles("m.asm");

  // Six nested headings, P2 to P7, fill levels 2 to 7 and compile; adding P8 at level 8 overflows
  // the LEVELS table.
  std::string nested;
  for (int level = 2; level <= 7; ++level)
    nested += "PROCEDURE P" + std::to_string(level) + ";\r\n";
  std::string ends;
  for (int level = 2; level <= 7; ++level)
    ends += "BEGIN END;\r\n";
  EXPECT_EQ(DeclarationError(nested + ends), "");
  DeclarationError(nested + "PROCEDURE P8; BEGIN END;\r\n" + ends);
  const Lines_t& messages = recorder.Recorder.Messages;
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Compiler table for LEVELS overflowed"), messages.end());
}

// A needs 6 bytes: X 2, P's address 2 and Y 2. B needs 10: its result 4 at +0, X 4 at +4 and Y 2
// at +8. T takes the larger size, 10.
TEST_F(RoutineDeclarationsTest, ShareClauseOverlaysTheLargestRoutine) {
  const Lines_t lines = CompileProgram("VAR T: TSHARE; W: BYTE;\r\n"
                                       "PROCEDURE SHARE T A(X: WORD; VAR P: BYTE); VAR Y: WORD; BEGIN END;\r\n"
                                       "FUNCTION SHARE T B(X: LONGINT): LONGINT; VAR Y: WORD; BEGIN END;");
  EXPECT_EQ(Entry("T").Size, 10);
  // W is declared before the routines and has no ShareVar, so it is not placed in T.
  EXPECT_EQ(Entry("W").ShareVar, 0) << "sharing ends with the routine";
  EXPECT_TRUE(Entry("B").ShareFirst);
  // Each routine's data start at the shared variable; a VAR parameter's cell holds an address.
  for (const char* line : {"M|A|X\tEQU M|T+0", "M|A|P\tEQU M|T+2", "M|A|Y\tEQU M|T+4", "M|B\tEQU M|T+0",
                           "M|B|X\tEQU M|T+4", "M|B|Y\tEQU M|T+8", "M|T:\tDS 10"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  ExpectAssembles("m.asm");
}

// SHARE is refused in a nested routine, under {#K+}, while a {#S} share is active, on a variable
// that is not of type TSHARE, and on a name that is missing or undefined.
TEST_F(RoutineDeclarationsTest, ShareErrors) {
  struct TCase {
    const char* Declarations;
    std::string Error;
  } cases[] = {
      {"VAR T: TSHARE; PROCEDURE A; PROCEDURE SHARE T B; BEGIN END; BEGIN END;", Message(Err::TopLevelOnly)},
      {"VAR T: TSHARE; {#K+} PROCEDURE SHARE T B; BEGIN END;", Message(Err::DynamicVarsActive)},
      {"VAR T: TSHARE; {#S T} PROCEDURE SHARE T B; BEGIN END;", Message(Err::SharingActive)},
      {"VAR T: BYTE; PROCEDURE SHARE T B; BEGIN END;", "Expected identifier for TShare type"},
      {"PROCEDURE SHARE 5 B; BEGIN END;", Message(Err::ExpectedIdentifier)},
      {"PROCEDURE SHARE U B; BEGIN END;", Message(Err::UndefinedIdentifier)},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), c.Error) << c.Declarations;
}

// The forward table is driven directly, without a compile, to reach its limit of MaxForward
// entries, which is 500 here.
TEST_F(RoutineDeclarationsTest, ForwardTableHoldsFiveHundredHeadings) {
  // The block table fills before the forward table can in a real module; the table still
  // refuses a 501st heading instead of writing past its end.
  ResetRoutineDeclarations();
  Reader.SourceFileName.clear(); // no table dump
  TBlockContext context;
  for (int i = 0; i < MaxForward; ++i)
    AddForward("P" + std::to_string(i), static_cast<uint16_t>(i), context);
  uint16_t routine = 0;
  // Lookup ignores case: "p499" finds the entry added as "P499".
  EXPECT_TRUE(FindForward("p499", context.Level, routine));
  EXPECT_EQ(routine, 499);
  EXPECT_FALSE(FindForward("P500", context.Level, routine));
  // The 501st heading throws and reports TooManyForwards, leaving the table at 500 names.
  EXPECT_THROW(AddForward("X", 1, context), ECompileError);
  const Lines_t& messages = recorder.Recorder.Messages;
  EXPECT_NE(std::find(messages.begin(), messages.end(), Message(Err::TooManyForwards)), messages.end());
  EXPECT_EQ(RoutineDeclarations.ForwardNames.size(), 500u);
}

// A value parameter's COFF line names the cell that the code stores the argument in, which this
// module defines; an EXTERNAL routine's cells lie in the module that defines the routine, which
// describes them.
TEST_F(RoutineDeclarationsTest, CoffLinesDescribeTheParameterCellsThisModuleDefines) {
  const struct {
    const char* Declarations;
    Lines_t Expected;
  } cases[] = {
      {"PROCEDURE Q(VAR A: BYTE; B: WORD; C: CHAR); BEGIN END;", {"\tCOFF_VR M|Q|B,13", "\tCOFF_VR M|Q|C,2"}},
      {"PROCEDURE E(X: BYTE); EXTERNAL;", {}},
      {"FUNCTION E(X: INTEGER): BYTE;\r\nEXTERNAL;", {}},
      {"PROCEDURE O; PROCEDURE E(X: BYTE); EXTERNAL; BEGIN E(1) END;", {}},
      {"{#L-} PROCEDURE E(X: BYTE); EXTERNAL;", {}},
      {"PROCEDURE F(X: BYTE); FORWARD;\r\nPROCEDURE F; BEGIN END;", {"\tCOFF_VR M|F|X,12"}},
      {"{#K+} PROCEDURE K(X: BYTE); BEGIN END;", {}},
  };
  // COFF lines are written only for value parameters of routines that have a body and no frame;
  // VAR parameters, EXTERNAL headings, {#K+} routines and {#L-} headings get none.
  Globals.Options.COFFEnabled = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Declarations);
    const Lines_t lines = CompileProgram(c.Declarations);
    Lines_t coff;
    for (const std::string& line : lines)
      if (line.rfind("\tCOFF_VR", 0) == 0)
        coff.push_back(line);
    EXPECT_EQ(coff, c.Expected);
    for (const std::string& line : coff) {
      // "\tCOFF_VR " is 9 characters long, so "\tCOFF_VR M|Q|B,13" gives the cell name "M|Q|B",
      // which must then appear with a DS line.
      const std::string cell = line.substr(9, line.find(',') - 9);
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(cell + ":\tDS ", 0) == 0; }),
                lines.end())
          << cell << " is no cell of the module";
    }
  }
}

TEST_F(RoutineDeclarationsTest, UnitInterfaceHeadingsRoundTrip) {
  const Lines_t unit = Compile("u.pas", "UNIT U;\r\nINTERFACE\r\n"
                                        "PROCEDURE P(X: WORD);\r\n"
                                        "FUNCTION F: BYTE;\r\n"
                                        "FUNCTION G(VAR A, B: BYTE; C: INTEGER): WORD;\r\n"
                                        "IMPLEMENTATION\r\n"
                                        "PROCEDURE P; BEGIN END;\r\n"
                                        "FUNCTION F; BEGIN END;\r\n"
                                        "FUNCTION G(VAR A, B: BYTE; C: INTEGER): WORD; BEGIN END;\r\n"
                                        "END.\r\n");
  // The interface file repeats each heading as External, under {#K-} and {#X Data}, and writes
  // parameters in a compact form.
  EXPECT_EQ(LoadTextFile(project / "U.QBI"),
            (Lines_t{"{#K-}", "{#X Data}", "Procedure P(X:WORD);External;", "Function F:BYTE;External;",
                     "Function G(var A,B:BYTE;C:INTEGER):WORD;External;"}));
  EXPECT_EQ(Entry("P").Value, 1) << "the implementation completes the interface heading";
  EXPECT_TRUE(Entry("X").IsGlobal);
  // The exported names include each parameter cell and each function's RESULT, so that a program
  // using the unit can reach them.
  EXPECT_EQ(CodeGen.GlobalList.Names(), (Lines_t{"@U", "@P", "@F", "F", "@G", "G", "P|X", "F|RESULT", "G|A", "G|B", "G|C", "G|RESULT"}));
  EXPECT_NE(std::find(unit.begin(), unit.end(), "@G:"), unit.end());
  ExpectAssembles("u.asm");

  // Reading U back into the program makes G an external function whose parameters are external
  // too.
  const Lines_t program = Compile("m.pas", "PROGRAM M; USES U;\r\nBEGIN END.\r\n");
  const TIdentifierEntry& g = Entry("G");
  EXPECT_EQ(g.Obj, ikFunction);
  EXPECT_TRUE(g.IsExternal);
  EXPECT_EQ(g.ParamCount, 3);
  EXPECT_EQ(g.Typ, tyWord);
  EXPECT_FALSE(Entry("A").HoldsValue);
  EXPECT_TRUE(Entry("C").HoldsValue);
  // A and B each hold a 2-byte address, and INTEGER C adds 2, so C's FrameOffset is 6.
  EXPECT_EQ(Entry("C").FrameOffset, 6);
  EXPECT_TRUE(Entry("C").IsExternal);
}

// A routine compiled without a frame ({#K-}) keeps no link, so neither it nor a routine nested
// in it can find the frame of a routine around it: every use of a variable or parameter there,
// and every call that would hand such a frame on as a link that the callee reads, is refused
// at its line, naming the routine that breaks the chain. What needs no link still compiles.
TEST_F(RoutineDeclarationsTest, FramesBeyondARoutineWithoutAFrameAreRefused) {
  // Outer's S is a static variable (declared under {#K-}), while L and R lie in its frame; Reads
  // reaches L through a link, and Keeps uses only its own parameter.
  const auto program = [](const std::string& inner) {
    return "TYPE TR = RECORD F: BYTE END;\r\nVAR G: BYTE; GP: ^BYTE;\r\n"
           "PROCEDURE Take(VAR B: BYTE); BEGIN END;\r\n"
           "{#K+}\r\nPROCEDURE Outer(P: BYTE);\r\n{#K-}\r\nVAR S: BYTE;\r\n{#K+}\r\nVAR L: BYTE; R: TR;\r\n"
           "  PROCEDURE Reads; BEGIN G := L END;\r\n"
           "  PROCEDURE Keeps(K: BYTE); BEGIN G := K END;\r\n" +
           inner + "BEGIN END;\r\n";
  };
  const std::string fromInner = "Cannot reach L in the frame of OUTER from INNER, which has no frame: compile INNER under {#K+}";
  const struct {
    const char* Behaviour;
    std::string Inner; // routines nested in Outer after Reads and Keeps
    std::string Error;
    const char* Line;  // the line the report shows
  } cases[] = {
      {"read", "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    G := L + 1;\r\n  END;\r\n{#K+}\r\n", fromInner,
       "    G := L + 1;"},
      {"write", "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    L := G;\r\n  END;\r\n{#K+}\r\n", fromInner,
       "    L := G;"},
      {"parameter", "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    G := P;\r\n  END;\r\n{#K+}\r\n",
       "Cannot reach P in the frame of OUTER from INNER, which has no frame: compile INNER under {#K+}",
       "    G := P;"},
      {"VAR argument", "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    Take(L);\r\n  END;\r\n{#K+}\r\n", fromInner,
       "    Take(L);"},
      {"address", "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    GP := @L;\r\n  END;\r\n{#K+}\r\n", fromInner,
       "    GP := @L;"},
      {"INC", "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    INC(L);\r\n  END;\r\n{#K+}\r\n", fromInner,
       "    INC(L);"},
      {"WITH", "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    WITH R DO F := 1;\r\n  END;\r\n{#K+}\r\n",
       "Cannot reach R in the frame of OUTER from INNER, which has no frame: compile INNER under {#K+}",
       "    WITH R DO F := 1;"},
      {"two levels down through a routine with a frame",
       "{#K-}\r\n  PROCEDURE Inner;\r\n{#K+}\r\n    PROCEDURE Deep;\r\n    BEGIN\r\n      L := 1;\r\n    END;\r\n"
       "{#K-}\r\n  BEGIN Deep END;\r\n{#K+}\r\n",
       fromInner, "      L := 1;"},
      {"two levels down without frames",
       "{#K-}\r\n  PROCEDURE Inner;\r\n    PROCEDURE Deep;\r\n    BEGIN\r\n      L := 1;\r\n    END;\r\n"
       "  BEGIN Deep END;\r\n{#K+}\r\n",
       "Cannot reach L in the frame of OUTER from DEEP, which has no frame: compile DEEP under {#K+}",
       "      L := 1;"},
      {"between routines with frames",
       "  PROCEDURE Mid;\r\n{#K-}\r\n    PROCEDURE Inner;\r\n{#K+}\r\n      PROCEDURE Deep;\r\n      BEGIN\r\n"
       "        G := L;\r\n      END;\r\n{#K-}\r\n    BEGIN Deep END;\r\n{#K+}\r\n  BEGIN Inner END;\r\n",
       fromInner, "        G := L;"},
      {"a link handed to a routine that reads it",
       "{#K-}\r\n  PROCEDURE Inner;\r\n  BEGIN\r\n    Reads;\r\n  END;\r\n{#K+}\r\n",
       "Cannot hand READS the frame of OUTER from INNER, which has no frame: compile INNER under {#K+}",
       "    Reads;"},
      {"a link handed from further in",
       "{#K-}\r\n  PROCEDURE Inner;\r\n{#K+}\r\n    PROCEDURE Deep;\r\n    BEGIN\r\n      Reads;\r\n    END;\r\n"
       "{#K-}\r\n  BEGIN Deep END;\r\n{#K+}\r\n",
       "Cannot hand READS the frame of OUTER from INNER, which has no frame: compile INNER under {#K+}",
       "      Reads;"},
      {"the frameless routine's own variables, the outer static ones and a routine that reads no link",
       "{#K-}\r\n  PROCEDURE Inner(A: BYTE);\r\n  VAR V: BYTE;\r\n{#K+}\r\n    PROCEDURE Deep(D: BYTE);\r\n"
       "    VAR DV: BYTE;\r\n    BEGIN DV := D + V + A + S; IF DV < 9 THEN Deep(DV); Keeps(DV) END;\r\n"
       "{#K-}\r\n  BEGIN V := A + S; Deep(V); Keeps(V) END;\r\n{#K+}\r\n",
       "", ""},
      {"the same under {#K+}",
       "  PROCEDURE Inner;\r\n    PROCEDURE Deep; BEGIN L := P; Reads; WITH R DO F := 1 END;\r\n"
       "  BEGIN G := L; Take(L); GP := @L; INC(L); Reads; Deep END;\r\n",
       "", ""},
  };
  // Cases that compile, or that recorded fewer than three messages, skip the check of the line
  // shown in the report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Behaviour);
    EXPECT_EQ(DeclarationError(program(c.Inner)), c.Error);
    const Lines_t& messages = recorder.Recorder.Messages;
    if (c.Error.empty() || messages.size() < 3)
      continue;
    EXPECT_EQ(messages[messages.size() - 3], c.Line);
  }
}

} // namespace
