// Hand-written multi-module projects built through LinkProject and run on the simavr
// ATmega328P: the results are read from SRAM, the EEPROM and the bytes UART0 sent.
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/register_tracking.h"
#include "compiler/compile_entry.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/headless_driver.h"
#include "support/recording_window_services.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

namespace {

struct TModule {
  std::string Name;
  std::vector<std::string> Lines;
};

class SimavrProjects : public ::testing::Test {
protected:
  void SetUp() override { Globals.Options = TOptionFlags{}; }
  void TearDown() override { Globals.ProjectList.clear(); }

  // Builds the modules as project PROJ (output OUT) for the ATmega328P; true without errors.
  bool Build(const std::vector<TModule>& modules) {
    Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", "ATmega328P.inc"};
    for (const TModule& m : modules) {
      std::string text;
      for (const std::string& line : m.Lines) text += line + "\r\n";
      dir.Write(m.Name, text);
      Globals.ProjectList.push_back(m.Name);
    }
    Globals.OutputFileName = "OUT";
    LinkProject();
    return !AssemblerPass.AsmErrorRaised;
  }

  std::string Messages() const {
    std::string all;
    for (const std::string& m : recorder.Recorder.Messages) all += m + "\n";
    return all;
  }

  bool HasMessage(const std::string& text) const {
    const auto& m = recorder.Recorder.Messages;
    return std::find(m.begin(), m.end(), text) != m.end();
  }

  // srecord reads the HEX image as the same bytes as the raw image.
  bool SameImage(const std::string& hexName, const std::string& rawName) const {
    const std::string command =
        "srec_cmp '" + (dir / hexName) + "' -intel '" + (dir / rawName) + "' -binary >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  // Loads the images into a fresh ATmega328P and runs it to its final CLI; SLEEP.
  void Run(TSimulatedAvr& avr, bool withEeprom = false) {
    ASSERT_TRUE(avr.Valid()) << avr.Error();
    ASSERT_TRUE(avr.LoadFlashHex(dir / "OUT.hex")) << avr.Error();
    if (withEeprom) {
      ASSERT_TRUE(avr.LoadEepromHex(dir / "OUTE2R.HEX")) << avr.Error();
    }
    ASSERT_EQ(avr.Run(2000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  }

  TTempDir dir;
  TScopedRecorder recorder;
};

const std::vector<std::string> kStackSetup = {
    "\tLDI\tR16,$08", "\tOUT\tSPH,R16", "\tLDI\tR16,$FF", "\tOUT\tSPL,R16",
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The instructions of a HEX image as avr-objdump reads them: address to mnemonic and operands,
// with the target address in place of a call's or jump's operand.
std::map<uint32_t, std::string> Disassembly(const std::string& hexFile) {
  std::string listing;
  EXPECT_EQ(RunCommand("avr-objdump -D -m avr5 -b ihex " + ShellQuoted(hexFile), listing), 0) << listing;
  // "  1004:\t95 ea       \tldi\tr25, 0xA5\t; 165" and "   0:\t0e 94 02 08 \tcall\t0x1004\t; 0x1004"
  static const std::regex instruction(R"(^\s*([0-9a-f]+):\t[^\t]*\t(\S+)\t?([^;]*))");
  std::map<uint32_t, std::string> code;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, instruction))
      continue;
    std::string operands = m[3];
    while (!operands.empty() && (operands.back() == ' ' || operands.back() == '\t'))
      operands.pop_back();
    code[static_cast<uint32_t>(std::stoul(m[1], nullptr, 16))] = std::string(m[2]) + " " + operands;
  }
  return code;
}

} // namespace

TEST_F(SimavrProjects, AForwardCallAcrossModulesGrowsWhileFitting) {
  // The callee lies beyond RCALL's reach: pass 1 sees the external as 0 and chooses RCALL, the
  // validation pass moves to the long form and the labels behind it move with it.
  const TModule mainModule{"MAIN.ASM", Join(Join({"; far call", "\tEXT\tFARSUB"}, kStackSetup),
                                            {"\tLDI\tR24,1", "\t.CALL\tFARSUB", "\tSTS\t$0100,R24",
                                             "\tSTS\t$0101,R25", "\tCLI", "\tSLEEP"})};
  const TModule farModule{"FAR.ASM", {"\tGLOBAL\tFARSUB", "\tDS\t5000", "FARSUB:\tLDI\tR25,$A5", "\tINC\tR24", "\tRET"}};
  for (const bool hasFarCall : {true, false}) {
    SCOPED_TRACE(hasFarCall ? "CALL" : "LDI, LDI, ICALL");
    recorder.Recorder.Messages.clear();
    Globals.Options.HasFarCall = hasFarCall;
    ASSERT_TRUE(Build({mainModule, farModule})) << Messages();
    EXPECT_TRUE(HasMessage("Fitting attempt 1")) << Messages();
    EXPECT_TRUE(SameImage("OUT.hex", "OUT.ROM"));
    TSimulatedAvr avr("atmega328p");
    Run(avr);
    EXPECT_EQ(avr.Data(0x100), 2);
    EXPECT_EQ(avr.Data(0x101), 0xA5);
    EXPECT_EQ(avr.StackPointer(), 0x08FF);
  }
}

TEST_F(SimavrProjects, AnInterruptHandlerSavesExactlyItsTrackedRegisters) {
  // Timer 0 overflows every 256 cycles while the main loop keeps checking R16..R18; the
  // handler writes R16..R18 too and saves them through its tracking variable, whose .PUSH
  // stands before the code that fills the set.
  const TModule mainModule{
      "MAIN.ASM",
      Join(Join({"\tEXT\tONTIMER", "COUNT\tEQU\t$0100", "\tRJMP\tSTART", "\tORG\tTIMER0_OVF", "\tRJMP\tONTIMER",
                 "\tORG\t$34", "START:"},
                kStackSetup),
           {"\tCLR\tR2", "\tSTS\tCOUNT,R2", "\tLDI\tR16,1", "\tOUT\tTCCR0B,R16", "\tSTS\tTIMSK0,R16",
            "\tLDI\tR16,$11", "\tLDI\tR17,$22", "\tLDI\tR18,$33", "\tCLR\tR19", "\tSEI", "LOOP:\tCPI\tR16,$11",
            "\tBRNE\tBAD", "\tCPI\tR17,$22", "\tBRNE\tBAD", "\tCPI\tR18,$33", "\tBRNE\tBAD", "\tLDS\tR20,COUNT",
            "\tCPI\tR20,20", "\tBRLO\tLOOP", "\tRJMP\tDONE", "BAD:\tLDI\tR19,1", "DONE:\tCLI", "\tSTS\t$0101,R16",
            "\tSTS\t$0102,R17", "\tSTS\t$0103,R18", "\tSTS\t$0104,R19", "\tSLEEP"})};
  const TModule isrModule{"ISR.ASM",
                          {"\tGLOBAL\tONTIMER", "ONTIMER:", "\t.PUSH\tT0SAVE", "\tREGUSE\tT0SAVE", "\tIN\tR16,SREG",
                           "\tLDS\tR17,$0100", "\tINC\tR17", "\tSTS\t$0100,R17", "\tLDI\tR18,$99", "\tOUT\tSREG,R16",
                           "\tREGEND", "\t.POP\tT0SAVE", "\tRETI"}};
  ASSERT_TRUE(Build({mainModule, isrModule})) << Messages();
  EXPECT_TRUE(SameImage("OUT.hex", "OUT.ROM"));
  EXPECT_EQ(RegisterTracking.InterruptReport,
            (TTextLines{"Interrupt_Entry at line 3, File ISR.ASM", "Saved R16 R17 R18 ",
                        "Interrupt_Exit at line 12, File ISR.ASM", "Restored R18 R17 R16 "}));
  TSimulatedAvr avr("atmega328p");
  Run(avr);
  EXPECT_GE(avr.Data(0x100), 20);
  EXPECT_EQ(avr.Data(0x101), 0x11);
  EXPECT_EQ(avr.Data(0x102), 0x22);
  EXPECT_EQ(avr.Data(0x103), 0x33);
  EXPECT_EQ(avr.Data(0x104), 0) << "the main loop saw its registers change";
  EXPECT_EQ(avr.StackPointer(), 0x08FF);
}

TEST_F(SimavrProjects, EepromDataOfTwoModulesReachesTheDevice) {
  const TModule mainModule{
      "MAIN.ASM",
      Join(Join({"\tEXT\tSEND", "\tE2DATA", "MSG:\tDB\t'Hi!',0", "\tCODE"}, kStackSetup),
           {"\tLDI\tR16,8", "\tSTS\tUBRR0L,R16", "\tSTS\tUCSR0B,R16", "\tLDI\tR26,MSG", "\tCLR\tR27",
            "NEXT:\tOUT\tEEARH,R27", "\tOUT\tEEARL,R26", "\tSBI\tEECR,EERE", "\tIN\tR24,EEDR", "\tTST\tR24",
            "\tBREQ\tDONE", "\t.CALL\tSEND", "\tINC\tR26", "\tRJMP\tNEXT", "DONE:\tCLI", "\tSLEEP"})};
  const TModule uartModule{"UART.ASM",
                           {"\tGLOBAL\tSEND", "\tE2DATA", "\tDB\t'?'", "\tCODE", "SEND:\tLDS\tR25,UCSR0A",
                            "\tSBRS\tR25,UDRE0", "\tRJMP\tSEND", "\tSTS\tUDR0,R24", "\tRET"}};
  ASSERT_TRUE(Build({mainModule, uartModule})) << Messages();
  EXPECT_TRUE(HasMessage("Project has initialized E2ROM data"));
  EXPECT_EQ(ReadFileBytes(dir / "PROJ.E2R"), std::string("Hi!\0?", 5));
  EXPECT_TRUE(SameImage("OUTE2R.HEX", "PROJ.E2R"));
  EXPECT_TRUE(SameImage("OUT.hex", "OUT.ROM"));
  TSimulatedAvr avr("atmega328p");
  Run(avr, true);
  EXPECT_EQ(avr.UartOutput(), "Hi!");
  const std::vector<uint8_t> eeprom = avr.Eeprom();
  ASSERT_GE(eeprom.size(), 6u);
  EXPECT_EQ(eeprom[4], '?');
  EXPECT_EQ(eeprom[5], 0xFF);
}

TEST_F(SimavrProjects, IfRefKeepsOnlyTheLibraryRoutinesInUse) {
  // UNUSED is called by nobody, HELPER only from inside UNUSED's block: both blocks go from the
  // validation pass on, and only DOUBLE, used from the other module, is kept and reported.
  const TModule mainModule{"MAIN.ASM", Join(Join({"\tEXT\tDOUBLE"}, kStackSetup),
                                            {"\tLDI\tR24,21", "\t.CALL\tDOUBLE", "\tSTS\t$0100,R24", "\tCLI", "\tSLEEP"})};
  const TModule libModule{"LIB.ASM",
                          {"\tGLOBAL\tDOUBLE,UNUSED", "\tIFREF\tDOUBLE", "DOUBLE:\tLSL\tR24", "\tRET", "\tENDIF",
                           "\tIFREF\tUNUSED", "UNUSED:\tRCALL\tHELPER", "\tDS\t1000", "\tRET", "\tENDIF",
                           "\tIFREF\tHELPER", "HELPER:\tRET", "\tENDIF"}};
  ASSERT_TRUE(Build({mainModule, libModule})) << Messages();
  EXPECT_EQ(AssemblerPass.ReferenceList, TTextLines{"DOUBLE"});
  EXPECT_LT(ReadFileBytes(dir / "OUT.ROM").size(), 40u);
  EXPECT_TRUE(SameImage("OUT.hex", "OUT.ROM"));
  TSimulatedAvr avr("atmega328p");
  Run(avr);
  EXPECT_EQ(avr.Data(0x100), 42);
}

// The long calls in a disassembly whose target holds `targetText`: CALL, or LDI R30, LDI R31 and
// ICALL with the target's word address.
int LongCallsTo(const std::map<uint32_t, std::string>& code, const std::string& targetText) {
  const auto holds = [&](uint32_t address) {
    const auto at = code.find(address);
    return at != code.end() && at->second == targetText;
  };
  static const std::regex ldiZ(R"(ldi r3([01]), 0x([0-9A-Fa-f]+))");
  int calls = 0;
  uint32_t z[2] = {0, 0};
  for (const auto& [address, text] : code) {
    std::smatch m;
    if (text.rfind("call 0x", 0) == 0 && holds(static_cast<uint32_t>(std::stoul(text.substr(5), nullptr, 16))))
      ++calls;
    else if (std::regex_match(text, m, ldiZ))
      z[m[1] == "1" ? 1 : 0] = static_cast<uint32_t>(std::stoul(m[2], nullptr, 16));
    else if (text.rfind("icall", 0) == 0 && holds(2 * (z[1] << 8 | z[0])))
      ++calls;
  }
  return calls;
}

TEST_F(SimavrProjects, AFarCallFitsInEveryModuleOrderAndInTheNextBuild) {
  // A call beyond RCALL's reach to the LDI R25,$A5 takes its long form in a fitting pass. What
  // came after it in that pass (an equate, a .PUSH of registers the long form writes, read
  // before it) or a program whose code already stood where the last build left it (CODESP) once
  // ended the fitting early and stopped the build with labels still moving in one of the orders.
  const TModule farAhead{"FAR.ASM", {"\tGLOBAL\tWORK", "WORK:\t.CALL\tT1", "\tRET", "\tDS\t4094",
                                     "T1:\tLDI\tR25,$A5", "\tRET"}};
  struct TCell {
    uint16_t Address;
    uint8_t Value;
  };
  struct TCase {
    const char* Name;
    bool HasFarCall;
    TModule First;                  // always at address 0
    std::vector<TModule> Others;    // built in this order and reversed
    std::vector<TCell> Cells;       // what the program leaves in RAM
  };
  const TCase cases[] = {
      {"a module with an equate",
       true,
       {"BOOT.ASM", Join(Join({"\tEXT\tWORK,SETX"}, kStackSetup),
                         {"\t.CALL\tSETX", "\t.CALL\tWORK", "\tSTS\t$0100,R24", "\tSTS\t$0101,R25", "\tCLI",
                          "\tSLEEP"})},
       {farAhead, {"EQ.ASM", {"\tGLOBAL\tSETX", "X\tEQU\t$5A", "SETX:\tLDI\tR24,X", "\tRET"}}},
       {{0x100, 0x5A}, {0x101, 0xA5}}},
      {"a program module with its constants placed",
       true,
       {"BOOT.ASM", {"\tEXT\tMAINCODE", "\t.JMP\tMAINCODE"}},
       {farAhead,
        {"MAIN.ASM", Join(Join({"\tEXT\tWORK", "\tGLOBAL\tMAINCODE", "\tCONST\t$2000", "TEXT:\tDB\t$5A,$3C",
                                "\tCODESP", "Y\tEQU\tTEXT+1", "MAINCODE:"},
                               kStackSetup),
                          {"\t.CALL\tWORK", "\tLDI\tR30,.LO(Y)", "\tLDI\tR31,.HI(Y)", "\tLPM\tR24,Z",
                           "\tSTS\t$0100,R24", "\tSTS\t$0101,R25", "\tCLI", "\tSLEEP"})}},
       {{0x100, 0x3C}, {0x101, 0xA5}}},
      {"a module saving the registers that the long form writes",
       false,
       {"BOOT.ASM", Join(Join({"\tEXT\tWORK", "\tGLOBAL\tTARGET", "\tRJMP\tSTART", "TARGET:\tLDI\tR25,$A5", "\tRET",
                               "\tDS\t4088", "START:"},
                              kStackSetup),
                         {"\tLDI\tR30,$11", "\tLDI\tR31,$22", "\t.CALL\tWORK", "\tSTS\t$0100,R30",
                          "\tSTS\t$0101,R31", "\tSTS\t$0102,R25", "\tCLI", "\tSLEEP"})},
       {{"SAVE.ASM", {"\tGLOBAL\tWORK", "\tEXT\tDOIT", "WORK:\t.PUSH\t#SET", "\t.CALL\tDOIT", "\t.POP\t#SET", "\tRET"}},
        {"BACK.ASM", {"\tGLOBAL\tDOIT", "\tEXT\tTARGET", "DOIT:\tREGUSE\t#SET", "\t.CALL\tTARGET", "\tRET",
                      "\tREGEND"}}},
       {{0x100, 0x11}, {0x101, 0x22}, {0x102, 0xA5}}},
  };
  for (const TCase& c : cases) {
    Globals.Options.HasFarCall = c.HasFarCall;
    for (const bool reversed : {false, true}) {
      std::vector<TModule> modules = {c.First};
      modules.insert(modules.end(), c.Others.begin(), c.Others.end());
      if (reversed)
        std::reverse(modules.begin() + 1, modules.end());
      // The window program builds again in the same process: what the last build left (the
      // place of the code after the constants) must not change the outcome.
      for (const char* build : {"first build", "second build"}) {
        SCOPED_TRACE(std::string(c.Name) + (reversed ? ", reversed, " : ", ") + build);
        recorder.Recorder.Messages.clear();
        ASSERT_TRUE(Build(modules)) << Messages();
        EXPECT_EQ(LongCallsTo(Disassembly(dir / "OUT.hex"), "ldi r25, 0xA5"), 1) << Messages();
        TSimulatedAvr avr("atmega328p");
        Run(avr);
        for (const TCell& cell : c.Cells)
          EXPECT_EQ(avr.Data(cell.Address), cell.Value) << "at $" << std::hex << cell.Address;
        EXPECT_EQ(avr.StackPointer(), 0x08FF);
      }
    }
  }
}

TEST_F(SimavrProjects, AProgramBehindAFarCallingModuleBuildsAgainInTheSameProcess) {
  // The window program's second build of a project starts with the program's code where the
  // first one left it, so nothing but the long call moved in its validation pass: the Pascal
  // program's DEF lines after it once ended the fitting there, and the build stopped.
  dir.Write("Far.asm", "\tCODE\r\n\t.CALL\tT1\r\n\tDS\t4096\r\nT1:\tNOP\r\n");
  dir.Write("Main.pas", "PLACECONST $1100 PROGRAM Main;\r\nVAR B: BYTE;\r\nBEGIN\r\n  B := 1;\r\nEND.\r\n");
  Globals.Options.HasFarCall = true;
  Globals.OutputFileName = "OUT";
  for (const bool farFirst : {true, false}) {
    Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", "ATmega328P.inc"};
    for (const char* entry : farFirst ? std::vector<const char*>{"Far.asm", "Main.pas", "Runtime.Asm"}
                                      : std::vector<const char*>{"Main.pas", "Far.asm", "Runtime.Asm"})
      Globals.ProjectList.push_back(entry);
    int32_t codeSize = 0;
    int32_t dataSize = 0;
    CompileFile(dir / "Main.pas", codeSize, dataSize);
    for (const char* build : {"first build", "second build"}) {
      SCOPED_TRACE(std::string(farFirst ? "Far.asm first, " : "Main.pas first, ") + build);
      recorder.Recorder.Messages.clear();
      LinkProject();
      EXPECT_FALSE(AssemblerPass.AsmErrorRaised) << Messages();
      EXPECT_TRUE(SameImage("OUT.hex", "OUT.ROM"));
    }
  }
}
