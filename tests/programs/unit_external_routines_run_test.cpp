// Routines and a variable that a unit's interface declares EXTERNAL, defined by an assembly
// module of the project: the unit imports them and hands them on, so that the program using the
// unit and the unit's own code both reach them; the routines find their arguments where the
// README says: in static cells of their own module under {#K-}, on the run-time stack under
// {#K+}.
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TExternalCase {
  const char* Name;
  std::string Directive;
  std::vector<std::string> Module; // the assembly module that defines the routines
};

// TWICE(X: BYTE): BYTE and ADDUP(X: BYTE; W: WORD): WORD.
const TExternalCase Cases[] = {
    {"static cells",
     "{#K-}",
     {
         "\tGLOBAL\t@TWICE,TWICE|X,@ADDUP,ADDUP|X,ADDUP|W,COUNT",
         "\tCODE",
         "@TWICE:",
         "\tREGUSE\t#@TWICE",
         "\tLDS\tR16,TWICE|X",
         "\tADD\tR16,R16",
         "\tRET",
         "\tREGEND",
         "@ADDUP:",
         "\tREGUSE\t#@ADDUP",
         "\tLDS\tR16,ADDUP|W",
         "\tLDS\tR17,ADDUP|W+1",
         "\tLDS\tR18,ADDUP|X",
         "\tLDI\tR19,0",
         "\tADD\tR16,R18",
         "\tADC\tR17,R19",
         "\tRET",
         "\tREGEND",
         "\tDATA",
         "TWICE|X:\tDS\t1",
         "ADDUP|X:\tDS\t1",
         "ADDUP|W:\tDS\t2",
         "COUNT:\tDS\t1",
         "\tEND",
     }},
    // Above the return address: the last argument, low byte first, the arguments before it,
    // then the result's bytes; the routine takes the arguments off before it returns.
    {"frame",
     "{#K+}",
     {
         "\tGLOBAL\t@TWICE,@ADDUP,COUNT",
         "\tCODE",
         "@TWICE:",
         "\tREGUSE\t#@TWICE",
         "\tIN\tR30,SPL",
         "\tIN\tR31,SPH",
         "\tLDD\tR16,Z+3",
         "\tADD\tR16,R16",
         "\tSTD\tZ+4,R16",
         "\tPOP\tR31",
         "\tPOP\tR30",
         "\tPOP\tR0",
         "\tPUSH\tR30",
         "\tPUSH\tR31",
         "\tRET",
         "\tREGEND",
         "@ADDUP:",
         "\tREGUSE\t#@ADDUP",
         "\tIN\tR30,SPL",
         "\tIN\tR31,SPH",
         "\tLDD\tR16,Z+3",
         "\tLDD\tR17,Z+4",
         "\tLDD\tR18,Z+5",
         "\tLDI\tR19,0",
         "\tADD\tR16,R18",
         "\tADC\tR17,R19",
         "\tSTD\tZ+6,R16",
         "\tSTD\tZ+7,R17",
         "\tPOP\tR31",
         "\tPOP\tR30",
         "\tPOP\tR0",
         "\tPOP\tR0",
         "\tPOP\tR0",
         "\tPUSH\tR30",
         "\tPUSH\tR31",
         "\tRET",
         "\tREGEND",
         "\tDATA",
         "COUNT:\tDS\t1",
         "\tEND",
     }},
};

std::vector<std::string> UnitSource(const std::string& directive) {
  return {
      directive,
      "UNIT Tw;",
      "INTERFACE",
      "FUNCTION Twice(X: BYTE): BYTE; EXTERNAL;",
      "FUNCTION AddUp(X: BYTE; W: WORD): WORD; EXTERNAL;",
      "FUNCTION Quad(Y: BYTE): BYTE;",
      "VAR Count: BYTE; EXTERNAL;",
      "IMPLEMENTATION",
      "FUNCTION Quad; BEGIN Quad := Twice(Twice(Y)); Count := Count + 1; END;",
      "END.",
  };
}

const std::vector<std::string> Program = {
    "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
    "VECTOR LONGJMP RESET;",
    "USES Tw;",
    "VAR B: BYTE ABSOLUTE $0300; Q: BYTE ABSOLUTE $0301; W: WORD ABSOLUTE $0302; C: BYTE ABSOLUTE $0304;",
    "BEGIN",
    "  B := Twice(21);",
    "  Count := 40;",
    "  Q := Quad(5);",
    "  C := Count;",
    "  W := AddUp(200, 1000) + 1;",
    "  {#P  cli}{#P  sleep}",
    "END.",
};

TEST(UnitExternalRoutinesRun, ProgramAndUnitCallTheAssemblyRoutinesThroughTheUnit) {
  for (const TExternalCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    dir.Write("Tw.pas", CrLf(UnitSource(c.Directive)));
    dir.Write("TwCode.Asm", CrLf(c.Module));
    dir.Write("Main.pas", CrLf(Program));
    dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                                "[Sources]", "Source1=Main.pas", "Source2=Tw.pas", "Source3=TwCode.Asm",
                                "Source4=Runtime.Asm", "Source5=Undefined"}));
    std::string output;
    const std::string project = ShellQuoted(dir / "Main.Prj");
    ASSERT_EQ(RunDriver("compile " + ShellQuoted(dir / "Tw.pas") + " " + project + " 2>&1", output), 0) << output;
    ASSERT_EQ(RunDriver("build " + project + " 2>&1", output), 0) << output;
    const auto avr = RunBuiltProgram(dir, Program);
    ASSERT_TRUE(avr);
    ExpectCells(*avr, {{0x300, {42}, "the program's call"},
                       {0x301, {20}, "the unit's calls, one in the argument of the other"},
                       {0x302, {0xB1, 0x04}, "a BYTE and a WORD argument, 1201"},
                       {0x304, {41}, "the variable, set by the program and counted by the unit"}});
    EXPECT_EQ(avr->StackPointer(), 0x8FF);
  }
}

} // namespace
