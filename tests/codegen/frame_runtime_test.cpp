// The runtime library's frame routines run on the simulator with hand-written routines that
// use them the way compiled routines do: entry, parameters and variables reached through Y, the
// exit through __ProcExit or __StrFixup, and the caller's stack and Y intact. They run on the
// ATmega328P and on the ATtiny13, whose stack pointer has no high byte (no SPH) and which has no
// CALL or JMP.

#include "runtime_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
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

class FrameRuntimeTest : public testing::TestWithParam<TRuntimeDevice> {
protected:
  const TRuntimeDevice& Device() const { return GetParam(); }
  // The cells the test code writes its findings to: from the start of RAM on.
  uint16_t Cell(unsigned offset) const { return static_cast<uint16_t>((Device().RamEnd > 0xFF ? 0x100 : 0x60) + offset); }
  std::string CellText(unsigned offset) const {
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", Cell(offset));
    return text;
  }
  std::string Store(unsigned offset, const char* reg) const { return "\tSTS\t" + CellText(offset) + "," + reg; }

  // The caller's Y and the stack pointer after the call, in cells 0 to 3.
  Lines_t CallerStateLines() const {
    Lines_t lines = {Store(0, "R28"), Store(1, "R29"), "\tIN\tR16,SPL", Store(2, "R16")};
    if (Device().RamEnd > 0xFF)
      lines.insert(lines.end(), {"\tIN\tR16,SPH", Store(3, "R16")});
    return lines;
  }

  void ExpectCallerRestored(const TRuntimeRun& run) const {
    EXPECT_EQ(run.Avr->Data(Cell(0)), 0x34);
    EXPECT_EQ(run.Avr->Data(Cell(1)), 0x12);
    EXPECT_EQ(run.Avr->Data(Cell(2)), Device().RamEnd & 0xFF) << "stack pointer low";
    if (Device().RamEnd > 0xFF) {
      EXPECT_EQ(run.Avr->Data(Cell(3)), Device().RamEnd >> 8) << "stack pointer high";
    }
  }

  TRuntimeRun Run(const Lines_t& head, const Lines_t& body) const { return RunOnSimulator(head, body, Device()); }
  TRuntimeRun RunStringFunction(bool withParameter) const;
};

TEST_P(FrameRuntimeTest, FrameWithVariablesAndParameters) {
  // Three parameters pushed, two bytes of variables: parameters at Y+2..Y+4 (the first pushed
  // highest), variables at Y+0 and Y+1; the exit removes all five bytes.
  const Lines_t body = Concat({
      {"\tLDI\tR28,$34", "\tLDI\tR29,$12", "\tLDI\tR16,$11", "\tPUSH\tR16", "\tLDI\tR16,$22", "\tPUSH\tR16",
       "\tLDI\tR16,$33", "\tPUSH\tR16", "\t.CALL\tROUT"},
      CallerStateLines(),
      {"\tRJMP\tDONE", "ROUT:", "\t.LDWI\tWB,2", "\t.CALL\t__ProcEntry", "\tLDD\tR16,Y+2", Store(0x10, "R16"),
       "\tLDD\tR16,Y+3", Store(0x11, "R16"), "\tLDD\tR16,Y+4", Store(0x12, "R16"), "\tLDI\tR16,$AA", "\tSTD\tY+0,R16",
       "\tSTD\tY+1,R16", "\tIN\tR16,SPL", Store(0x13, "R16"), Store(0x14, "R28"),
       // A variable write must not reach the parameters or the linkage.
       "\tLDD\tR16,Y+2", Store(0x15, "R16"), "\tPOP\tR29", "\tPOP\tR28", "\tPOP\tR31", "\tPOP\tR30",
       "\t.LDWI\tWB,65531", "\t.JMP\t__ProcExit", "DONE:"},
  });
  const TRuntimeRun run = Run({"\tEXTERN\t__ProcEntry,__ProcExit"}, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
  EXPECT_EQ(run.Avr->Data(Cell(0x10)), 0x33);
  EXPECT_EQ(run.Avr->Data(Cell(0x11)), 0x22);
  EXPECT_EQ(run.Avr->Data(Cell(0x12)), 0x11);
  EXPECT_EQ(run.Avr->Data(Cell(0x15)), 0x33);
  // Y lies 5 above the stack pointer: the saved Y and the return address below the variables.
  EXPECT_EQ(static_cast<uint8_t>(run.Avr->Data(Cell(0x14)) - run.Avr->Data(Cell(0x13))), 5);
  ExpectCallerRestored(run);
}

TEST_P(FrameRuntimeTest, SimpleFrameNestsAndReturnsWithoutParameters) {
  // A frame without variables reaches its one parameter at Y+0; a routine without parameters
  // returns with a plain RET after popping Y. The inner call keeps the outer frame.
  const Lines_t body = Concat({
      {"\tLDI\tR28,$34", "\tLDI\tR29,$12", "\tLDI\tR16,$5C", "\tPUSH\tR16", "\t.CALL\tOUTER"},
      CallerStateLines(),
      {"\tRJMP\tDONE", "OUTER:", "\t.CALL\t__SimpleProcEntry", "\t.CALL\tINNER", "\tLD\tR16,Y", Store(0x10, "R16"),
       "\tPOP\tR29", "\tPOP\tR28", "\tPOP\tR31", "\tPOP\tR30", "\t.LDWI\tWB,65535", "\t.JMP\t__ProcExit",
       "INNER:", "\t.CALL\t__SimpleProcEntry", Store(0x11, "R28"), "\tPOP\tR29", "\tPOP\tR28", "\tRET", "DONE:"},
  });
  const TRuntimeRun run = Run({"\tEXTERN\t__SimpleProcEntry,__ProcExit"}, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
  EXPECT_EQ(run.Avr->Data(Cell(0x10)), 0x5C);
  ExpectCallerRestored(run);
}

TEST_P(FrameRuntimeTest, StackReservationMovesTheStackPointerDownAndBack) {
  // WB bytes reserved below the return address; a negative size gives them back.
  const Lines_t body = Concat({
      {"\tLDI\tR28,$34", "\tLDI\tR29,$12", "\t.LDWI\tWB,3", "\t.CALL\t__SubStack", "\tIN\tR16,SPL",
       Store(0x10, "R16"), "\t.LDWI\tWB,65533", "\t.CALL\t__SubStack"},
      CallerStateLines(),
  });
  const TRuntimeRun run = Run({"\tEXTERN\t__SubStack"}, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
  EXPECT_EQ(run.Avr->Data(Cell(0x10)), (Device().RamEnd - 3) & 0xFF);
  ExpectCallerRestored(run);
}

// A function with a STRING[5] result (6 bytes reserved by the caller) writes "AB" into it and
// exits through __StrFixup; the caller pops the string as a pushed string: length, then the
// characters.
TRuntimeRun FrameRuntimeTest::RunStringFunction(bool withParameter) const {
  Lines_t body = {"\tLDI\tR28,$34", "\tLDI\tR29,$12", "\tLDI\tR16,$EE"};
  for (int i = 0; i < 6; ++i)
    body.push_back("\tPUSH\tR16");
  if (withParameter)
    body.push_back("\tPUSH\tR16");
  body.push_back("\t.CALL\tFUNC");
  for (const std::string& line : {std::string("\tPOP\tR16"), std::string("\tPOP\tR17"), std::string("\tPOP\tR18"),
                                  Store(0x10, "R16"), Store(0x11, "R17"), Store(0x12, "R18")})
    body.push_back(line);
  body = Concat({body, CallerStateLines()});
  const std::string result = withParameter ? "1" : "0";
  const std::string negatedParameters = withParameter ? "65535" : "0";
  body = Concat({body,
                 {"\tRJMP\tDONE", "FUNC:", "\t.CALL\t__SimpleProcEntry", "\tLDI\tR16,2", "\tSTD\tY+" + result + ",R16",
                  "\tLDI\tR16,'A'", "\tSTD\tY+" + std::to_string(1 + withParameter) + ",R16", "\tLDI\tR16,'B'",
                  "\tSTD\tY+" + std::to_string(2 + withParameter) + ",R16", "\tPOP\tR29", "\tPOP\tR28", "\tPOP\tR31",
                  "\tPOP\tR30", "\t.LDWI\tWB," + negatedParameters, "\t.LDWI\tWA,6", "\t.JMP\t__StrFixup", "DONE:"}});
  return Run({"\tEXTERN\t__SimpleProcEntry,__StrFixup"}, body);
}

TEST_P(FrameRuntimeTest, StringResultIsLeftAsAPushedString) {
  for (bool withParameter : {true, false}) {
    SCOPED_TRACE(withParameter ? "after a parameter" : "without parameters");
    const TRuntimeRun run = RunStringFunction(withParameter);
    ASSERT_TRUE(run.Built) << run.Messages;
    ASSERT_TRUE(run.Finished) << "PC " << run.Avr->ProgramCounter();
    EXPECT_EQ(run.Avr->Data(Cell(0x10)), 2);
    EXPECT_EQ(run.Avr->Data(Cell(0x11)), 'A');
    EXPECT_EQ(run.Avr->Data(Cell(0x12)), 'B');
    ExpectCallerRestored(run);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FrameRuntimeTest, testing::Values(Atmega328P, Attiny13),
                         [](const testing::TestParamInfo<TRuntimeDevice>& info) { return std::string(info.param.Mcu); });

} // namespace
