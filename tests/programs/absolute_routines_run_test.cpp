// Routines declared ABSOLUTE, built through the headless driver and run on the simulated
// ATmega328P: another name of a routine runs that routine with the arguments where it reads
// them, with its frame or in static cells, through a unit's interface as well; a routine at an
// address is called at that byte address (avr-objdump reads the call), with every register
// counted as used by the interrupt handlers that call it.
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "support/pascal_program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<std::string> AliasProgram(const std::string& frameDirective) {
  return {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "TYPE S8 = STRING[8];",
      "VAR CB: BYTE ABSOLUTE $0300; VB: BYTE ABSOLUTE $0301; XW: WORD ABSOLUTE $0302;",
      "  VL: LONGINT ABSOLUTE $0304; RB: BYTE ABSOLUTE $0308; SL: LONGINT ABSOLUTE $030A;",
      "  RS: S8 ABSOLUTE $0310; NW: WORD ABSOLUTE $0320; PW: WORD ABSOLUTE $0322;",
      frameDirective,
      "PROCEDURE Hello; BEGIN CB := CB + 1; END;",
      "PROCEDURE Put(B: BYTE; VAR W: WORD; L: LONGINT); BEGIN VB := B; W := W + B; VL := L; END;",
      "FUNCTION Next(B: BYTE): BYTE; BEGIN Next := B + 1; END;",
      "FUNCTION Sum(A: WORD; VAR L: LONGINT): LONGINT; BEGIN Sum := L + A; END;",
      "FUNCTION Greet(S: S8): S8; BEGIN Greet := S; END;",
      "PROCEDURE Alias; ABSOLUTE Hello;",
      "PROCEDURE Again; ABSOLUTE Alias;",
      "PROCEDURE Keep(X: BYTE; VAR Y: WORD; Z: LONGINT); ABSOLUTE Put;",
      "FUNCTION Plus1(X: BYTE): BYTE; ABSOLUTE Next;",
      "FUNCTION AddTo(X: WORD; VAR Y: LONGINT): LONGINT; ABSOLUTE Sum;",
      "FUNCTION Echo(T: S8): S8; ABSOLUTE Greet;",
      "PROCEDURE Outer(A: WORD);",
      "  PROCEDURE Inner(D: BYTE); BEGIN NW := A + D; END;",
      "  PROCEDURE InnerToo(E: BYTE); ABSOLUTE Inner;",
      "BEGIN",
      "  InnerToo(3);",
      "END;",
      "PROCEDURE Pass(P: WORD); BEGIN PW := P; END;",
      "PROCEDURE PassToo(Q: WORD); ABSOLUTE Pass; GLOBAL;",
      "BEGIN",
      "  CB := 0; Alias; Again;",
      "  XW := 1000; Keep(7, XW, -5);",
      "  RB := Plus1(Plus1(40));",
      "  SL := 100000; SL := AddTo(5, SL);",
      "  RS := Echo('abc');",
      "  Outer(500);",
      "  PassToo(4660);",
      "  {#P  cli}{#P  sleep}",
      "END.",
  };
}

// Each call of another name runs the routine it names, which finds the arguments where it reads
// them: in its static cells, or in its frame (with the link of a nested routine).
TEST(AbsoluteRoutinesRun, AnotherNameRunsTheRoutineWithItsArguments) {
  for (const char* directive : {"{#K-}", "{#K+}"}) {
    SCOPED_TRACE(directive);
    const auto avr = BuildAndRunProgram(AliasProgram(directive));
    ASSERT_TRUE(avr);
    ExpectCells(*avr, {
                          {0x300, {2}, "a procedure called through a name and a name of that name"},
                          {0x301, {7}, "a BYTE value argument"},
                          {0x302, {0xEF, 0x03}, "a VAR argument changed through it, 1007"},
                          {0x304, {0xFB, 0xFF, 0xFF, 0xFF}, "a LONGINT value argument, -5"},
                          {0x308, {42}, "a BYTE function result, of a call in an argument"},
                          {0x30A, {0xA5, 0x86, 0x01, 0x00}, "a LONGINT result of a VAR argument, 100005"},
                          {0x310, Text("abc"), "a string result"},
                          {0x320, {0xF7, 0x01}, "a nested routine reaching its parent, 503"},
                          {0x322, {0x34, 0x12}, "an exported name"},
                      });
    EXPECT_EQ(avr->StackPointer(), 0x8FF) << "every argument and result was removed";
  }
}

// A unit's interface routine completed by another name, or declared in the interface as another
// name, is exported under its own name: the program that uses the unit calls it, and the routine
// it names runs.
TEST(AbsoluteRoutinesRun, UnitExportsAnotherNameOfItsRoutine) {
  const auto avr = BuildAndRunWithUnit(
      {
          "UNIT Cells;",
          "INTERFACE",
          "PROCEDURE Bump(N: BYTE);",
          "FUNCTION Twice(W: WORD): WORD;",
          "PROCEDURE Add2(M: BYTE); ABSOLUTE Bump;",
          "IMPLEMENTATION",
          "VAR C: BYTE ABSOLUTE $0300;",
          "PROCEDURE AddN(K: BYTE); BEGIN C := C + K; END;",
          "FUNCTION Double(V: WORD): WORD; BEGIN Double := V + V; END;",
          "PROCEDURE Bump; ABSOLUTE AddN;",
          "FUNCTION Twice; ABSOLUTE Double;",
          "END.",
      },
      {
          "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
          "VECTOR LONGJMP RESET;",
          "USES Cells;",
          "VAR C: BYTE ABSOLUTE $0300; W: WORD ABSOLUTE $0302;",
          "BEGIN",
          "  C := 10; Bump(5); Add2(2);",
          "  W := Twice(1234);",
          "  {#P  cli}{#P  sleep}",
          "END.",
      });
  ASSERT_TRUE(avr);
  ExpectCells(*avr, {{0x300, {17}, "the unit's routine run twice"}, {0x302, {0xA4, 0x09}, "2468"}});
}

// Code that another module places at fixed byte addresses: a procedure, a function that returns
// a WORD in R17:R16, and, under {#K+}, a procedure that takes its BYTE argument off the stack
// under its return address.
const std::vector<std::string> FixedCode = {
    "\tCODE",
    "\tABS\t7000H",
    "\tLDI\tR16,42",
    "\tSTS\t0301H,R16",
    "\tRET",
    "\tABS\t7010H",
    "\tLDI\tR16,34H",
    "\tLDI\tR17,12H",
    "\tRET",
    "\tABS\t7020H",
    "\tPOP\tR31",
    "\tPOP\tR30",
    "\tPOP\tR16",
    "\tSTS\t0304H,R16",
    "\tPUSH\tR30",
    "\tPUSH\tR31",
    "\tRET",
    "\tCODE",
    "\tEND",
};

const std::vector<std::string> AddressProgram = {
    "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
    "VECTOR LONGJMP RESET;",
    "CONST TAKEAT = $7020;",
    "VAR B: BYTE ABSOLUTE $0300; W: WORD ABSOLUTE $0302;",
    "PROCEDURE Boot; ABSOLUTE $7000;",
    "FUNCTION Get: WORD; ABSOLUTE $7010;",
    "{#K+} PROCEDURE Take(X: BYTE); ABSOLUTE TAKEAT; {#K-}",
    "BEGIN",
    "  B := 5;",
    "  Boot;",
    "  W := Get + 1;",
    "  Take(99);",
    "  {#P  cli}{#P  sleep}",
    "END.",
};

// Builds the program with the module of fixed code under the project's far-call option.
bool BuildWithFixedCode(const TTempDir& dir, const std::vector<std::string>& program, bool farCall) {
  dir.Write("Main.pas", CrLf(program));
  dir.Write("Fixed.Asm", CrLf(FixedCode));
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              std::string("HasFarCall=") + (farCall ? "1" : "0"), "[Sources]", "Source1=Main.pas",
                              "Source2=Fixed.Asm", "Source3=Runtime.Asm", "Source4=Undefined"}));
  std::string output;
  if (RunDriver("build " + ShellQuoted(dir / "Main.Prj") + " 2>&1", output) != 0) {
    ADD_FAILURE() << output << CrLf(program);
    return false;
  }
  return true;
}

// The byte addresses that the CALL instructions of the image lead to, as avr-objdump reads them.
std::vector<uint32_t> CallTargets(const std::string& hexFile) {
  std::string listing;
  RunCommand("avr-objdump -D -m avr5 -b ihex " + ShellQuoted(hexFile) + " 2>&1", listing);
  // "  7a:\t0e 94 00 38 \tcall\t0x7000\t;  0x7000"
  static const std::regex call(R"(\tcall\t0x([0-9a-f]+))");
  std::vector<uint32_t> targets;
  for (std::sregex_iterator m(listing.begin(), listing.end(), call), end; m != end; ++m)
    targets.push_back(static_cast<uint32_t>(std::stoul((*m)[1].str(), nullptr, 16)));
  return targets;
}

// The number counts in bytes, as a code label does; the call reaches the code there with CALL
// or, without the far-call option, through Z.
TEST(AbsoluteRoutinesRun, RoutineAtAnAddressIsCalledThere) {
  for (const bool farCall : {true, false}) {
    SCOPED_TRACE(farCall ? "CALL" : "through Z");
    TTempDir dir;
    ASSERT_TRUE(BuildWithFixedCode(dir, AddressProgram, farCall));
    if (farCall) {
      const std::vector<uint32_t> targets = CallTargets(dir / "OUT.hex");
      for (const uint32_t target : {0x7000u, 0x7010u, 0x7020u})
        EXPECT_NE(std::find(targets.begin(), targets.end(), target), targets.end()) << std::hex << target;
    }
    const auto avr = RunBuiltProgram(dir, AddressProgram);
    ASSERT_TRUE(avr);
    ExpectCells(*avr, {{0x300, {5}, "the program's own store"},
                       {0x301, {42}, "the procedure at $7000 ran"},
                       {0x302, {0x35, 0x12}, "the WORD the function at $7010 returned, plus 1"},
                       {0x304, {99}, "the argument the procedure at $7020 took off the stack"}});
    EXPECT_EQ(avr->StackPointer(), 0x8FF);
  }
}

// The registers an interrupt handler saves: those of the routine that another name names, and
// every register for code at an address, which the build cannot see.
TEST(AbsoluteRoutinesRun, HandlersSaveTheRegistersOfTheCodeTheyCall) {
  const std::vector<std::string> program = {
      "LINK $0068, $0100 PLACECONST $0068 PROGRAM Main;",
      "VECTOR LONGJMP RESET;",
      "VAR B: BYTE ABSOLUTE $0300; L: LONGINT ABSOLUTE $0304;",
      "PROCEDURE Boot; ABSOLUTE $7000;",
      "PROCEDURE Hello; BEGIN L := L * 3; END;",
      "PROCEDURE Alias; ABSOLUTE Hello;",
      "PROCEDURE ByName; VECTOR LONGJMP INT0;",
      "BEGIN INTERRUPT_ENTRY; Hello; INTERRUPT_EXIT; END;",
      "PROCEDURE ByAlias; VECTOR LONGJMP INT1;",
      "BEGIN INTERRUPT_ENTRY; Alias; INTERRUPT_EXIT; END;",
      "PROCEDURE ByAddress; VECTOR LONGJMP PCINT0;",
      "BEGIN INTERRUPT_ENTRY; Boot; INTERRUPT_EXIT; END;",
      "BEGIN",
      "  {#P  cli}{#P  sleep}",
      "END.",
  };
  TTempDir dir;
  ASSERT_TRUE(BuildWithFixedCode(dir, program, true));
  std::vector<std::string> saved;
  for (const std::string& line : LoadTextFile(ResolveFileName(dir / "Main.REF")))
    if (line.rfind("Saved ", 0) == 0)
      saved.push_back(line);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[1], saved[0]) << "the other name saves what the routine's own name saves";
  EXPECT_NE(saved[0].find("R16"), std::string::npos);
  std::string every = "Saved ";
  for (int r = 0; r < 32; ++r)
    every += "R" + std::to_string(r) + " ";
  EXPECT_EQ(saved[2], every);
}

} // namespace
