#pragma once
// Differential runs: one program body in the subset that both this compiler and Free Pascal
// accept is built twice, with `fpc -Mtp` for the host and with our compiler for the ATmega328P
// (or the device the options name), and both builds run; what each printed is handed back for
// the test to compare.
//
// The body calls a few output routines that each side's prelude defines (the host's through
// Write, ours through UART0 by polling); each prints its argument followed by a line feed:
//   WrB(BYTE)  WrSI(SHORTINT)  WrW(WORD)  WrI(INTEGER)  WrL(LONGINT)
//   WrC(CHAR)  WrS(WrString)   WrBool(BOOLEAN, as TRUE or FALSE)
// WrCh(CHAR) prints one character alone; WrString is STRING[255] (our dialect names a string
// parameter's type by an identifier). Body names must not clash with these. The host uses
// SysUtils, so that INTTOSTR, STRTOINT and STRTOINTDEF mean the same on both sides (Free Pascal's
// STRTOINT stops the program on a text that is no number, where ours gives 0).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TDifferentialProgram {
  std::vector<std::string> Declarations; // CONST, TYPE, VAR sections and routines
  std::vector<std::string> Statements;   // the main program's statements
};

// The chip a target program is built for and run on; it needs UART0 as the ATmega328P has it.
struct TTargetDevice {
  std::string DeviceFile = "ATmega328P.inc";
  std::string Mcu = "atmega328p";             // simavr's name for it
  std::string Heading = "LINK $0068, $0100";  // the clauses before PROGRAM (LINK, PLACECONST)
  std::vector<std::string> Setup;             // statements run before the body ({#E+}, RAMPZ)
};

struct TTargetOptions {
  uint64_t Cycles = 2000000; // the run fails when the program has not gone to sleep by then
  bool HasFarCall = false;   // the project's "CPU has call and jmp" option
  bool HasMult = false;      // the project's hardware multiplier option
  bool Tiny = false;         // the project's "structures under 256 bytes" option
  TTargetDevice Device = {};
};

// What one side did: Ok when it built and ran to its end; Output what it printed; Error why
// not (compiler messages, the source, the simulator's state).
struct TSideRun {
  bool Ok = false;
  std::string Output;
  std::string Error;
  uint32_t ImageBytes = 0; // target only: the end of the flash image, from its HEX file
};

// The whole source each side compiles, one line per entry.
std::vector<std::string> HostSource(const TDifferentialProgram& program);
std::vector<std::string> TargetSource(const TDifferentialProgram& program, const TTargetDevice& device = {});

// Builds a whole Free Pascal program (lines) with `fpc -Mtp` in a temporary folder and runs it.
TSideRun RunOnHost(const std::vector<std::string>& source);
// Builds a whole program of ours (lines) for the options' device (the ATmega328P unless they
// name another) with the runtime library and runs it on the simulator, collecting what UART0
// sent. A program that ran is built again with the debug outputs IncludePAS and WriteSym: a
// test failure is added when they change the ROM image.
TSideRun RunOnTarget(const std::vector<std::string>& source, const TTargetOptions& options = {});

struct TDifferentialRun {
  TSideRun Host;
  TSideRun Target;
};

TDifferentialRun RunDifferential(const TDifferentialProgram& program, const TTargetOptions& options = {});

// Runs both sides and adds a test failure, naming the first differing line and showing the
// body, when either side fails or the outputs differ; true when they agree.
bool ExpectSameOutput(const TDifferentialProgram& program, const TTargetOptions& options = {});

// The same check for a program whose routines are written under each frame state in turn:
// `routines` gives them for "{#K-}" and for "{#K+}", after the declarations.
void ExpectSameOutputUnderEachFrameState(const TDifferentialProgram& program,
                                         const std::function<std::vector<std::string>(const char*)>& routines);
