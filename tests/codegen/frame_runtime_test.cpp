// The runtime library's frame routines run on the simulated ATmega328P with hand-written
// routines that use them the way compiled routines do: entry, parameters and variables reached
// through Y, the exit through __ProcExit or __StrFixup, and the caller's stack and Y intact.

#include "runtime_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

Lines_t Concat(std::initializer_list<Lines_t> parts) {
  Lines_t all;
  for (const Lines_t& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The caller's Y and the stack pointer after the call, at $100..$103.
const Lines_t CallerStateLines = {"\tSTS\t$100,R28", "\tSTS\t$101,R29", "\tIN\tR16,SPL", "\tSTS\t$102,R16",
                                  "\tIN\tR16,SPH", "\tSTS\t$103,R16"};

void ExpectCallerRestored(const TRuntimeRun& run) {
  EXPECT_EQ(run.Avr->Data(0x100), 0x34);
  EXPECT_EQ(run.Avr->Data(0x101), 0x12);
  EXPECT_EQ(run.Avr->Data(0x102), 0xFF) << "stack pointer low";
  EXPECT_EQ(run.Avr->Data(0x103), 0x08) << "stack pointer high";
}

TEST(FrameRuntimeTest, FrameWithVariablesAndParameters) {
  // Three parameters pushed, two bytes of variables: parameters at Y+2..Y+4 (the first pushed
  // highest), variables at Y+0 and Y+1; the exit removes all five bytes.
  const Lines_t body = Concat({
      {"\tLDI\tR28,$34", "\tLDI\tR29,$12", "\tLDI\tR16,$11", "\tPUSH\tR16", "\tLDI\tR16,$22", "\tPUSH\tR16",
       "\tLDI\tR16,$33", "\tPUSH\tR16", "\t.CALL\tROUT"},
      CallerStateLines,
      {"\tRJMP\tDONE", "ROUT:", "\t.LDWI\tWB,2", "\t.CALL\t__ProcEntry", "\tLDD\tR16,Y+2", "\tSTS\t$110,R16",
       "\tLDD\tR16,Y+3", "\tSTS\t$111,R16", "\tLDD\tR16,Y+4", "\tSTS\t$112,R16", "\tLDI\tR16,$AA", "\tSTD\tY+0,R16",
       "\tSTD\tY+1,R16", "\tIN\tR16,SPL", "\tSTS\t$113,R16", "\tSTS\t$114,R28",
       // A variable write must not reach the parameters or the linkage.
       "\tLDD\tR16,Y+2", "\tSTS\t$115,R16", "\tPOP\tR29", "\tPOP\tR28", "\tPOP\tR31", "\tPOP\tR30",
       "\t.LDWI\tWB,65531", "\t.JMP\t__ProcExit", "DONE:"},
  });
  const TRuntimeRun run = RunOnSimulator({"\tEXTERN\t__ProcEntry,__ProcExit"}, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
  EXPECT_EQ(run.Avr->Data(0x110), 0x33);
  EXPECT_EQ(run.Avr->Data(0x111), 0x22);
  EXPECT_EQ(run.Avr->Data(0x112), 0x11);
  EXPECT_EQ(run.Avr->Data(0x115), 0x33);
  // Y lies 5 above the stack pointer: the saved Y and the return address below the variables.
  EXPECT_EQ(static_cast<uint8_t>(run.Avr->Data(0x114) - run.Avr->Data(0x113)), 5);
  ExpectCallerRestored(run);
}

TEST(FrameRuntimeTest, SimpleFrameNestsAndReturnsWithoutParameters) {
  // A frame without variables reaches its one parameter at Y+0; a routine without parameters
  // returns with a plain RET after popping Y. The inner call keeps the outer frame.
  const Lines_t body = Concat({
      {"\tLDI\tR28,$34", "\tLDI\tR29,$12", "\tLDI\tR16,$5C", "\tPUSH\tR16", "\t.CALL\tOUTER"},
      CallerStateLines,
      {"\tRJMP\tDONE", "OUTER:", "\t.CALL\t__SimpleProcEntry", "\t.CALL\tINNER", "\tLD\tR16,Y", "\tSTS\t$110,R16",
       "\tPOP\tR29", "\tPOP\tR28", "\tPOP\tR31", "\tPOP\tR30", "\t.LDWI\tWB,65535", "\t.JMP\t__ProcExit",
       "INNER:", "\t.CALL\t__SimpleProcEntry", "\tSTS\t$111,R28", "\tPOP\tR29", "\tPOP\tR28", "\tRET", "DONE:"},
  });
  const TRuntimeRun run = RunOnSimulator({"\tEXTERN\t__SimpleProcEntry,__ProcExit"}, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
  EXPECT_EQ(run.Avr->Data(0x110), 0x5C);
  ExpectCallerRestored(run);
}

// A function with a STRING[5] result (6 bytes reserved by the caller) writes "AB" into it and
// exits through __StrFixup; the caller pops the string as a pushed string: length, then the
// characters.
TRuntimeRun RunStringFunction(bool withParameter) {
  Lines_t body = {"\tLDI\tR28,$34", "\tLDI\tR29,$12", "\tLDI\tR16,$EE"};
  for (int i = 0; i < 6; ++i)
    body.push_back("\tPUSH\tR16");
  if (withParameter)
    body.push_back("\tPUSH\tR16");
  body.push_back("\t.CALL\tFUNC");
  for (const char* line : {"\tPOP\tR16", "\tPOP\tR17", "\tPOP\tR18", "\tSTS\t$110,R16", "\tSTS\t$111,R17",
                           "\tSTS\t$112,R18"})
    body.push_back(line);
  body = Concat({body, CallerStateLines});
  const std::string result = withParameter ? "1" : "0";
  const std::string negatedParameters = withParameter ? "65535" : "0";
  body = Concat({body,
                 {"\tRJMP\tDONE", "FUNC:", "\t.CALL\t__SimpleProcEntry", "\tLDI\tR16,2", "\tSTD\tY+" + result + ",R16",
                  "\tLDI\tR16,'A'", "\tSTD\tY+" + std::to_string(1 + withParameter) + ",R16", "\tLDI\tR16,'B'",
                  "\tSTD\tY+" + std::to_string(2 + withParameter) + ",R16", "\tPOP\tR29", "\tPOP\tR28", "\tPOP\tR31",
                  "\tPOP\tR30", "\t.LDWI\tWB," + negatedParameters, "\t.LDWI\tWA,6", "\t.JMP\t__StrFixup", "DONE:"}});
  return RunOnSimulator({"\tEXTERN\t__SimpleProcEntry,__StrFixup"}, body);
}

TEST(FrameRuntimeTest, StringResultIsLeftAsAPushedString) {
  for (bool withParameter : {true, false}) {
    SCOPED_TRACE(withParameter ? "after a parameter" : "without parameters");
    const TRuntimeRun run = RunStringFunction(withParameter);
    ASSERT_TRUE(run.Built) << run.Messages;
    ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
    EXPECT_EQ(run.Avr->Data(0x110), 2);
    EXPECT_EQ(run.Avr->Data(0x111), 'A');
    EXPECT_EQ(run.Avr->Data(0x112), 'B');
    ExpectCallerRestored(run);
  }
}

} // namespace
