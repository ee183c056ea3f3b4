#pragma once
// Builds a whole Pascal program through the headless driver for the ATmega328P and runs it on
// the simulator until it sleeps, for the run tests that check what programs leave in memory.

#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TProgramRunOptions {
  uint64_t Cycles = 3000000;  // the run fails when the program has not gone to sleep by then
  bool NoConst = false;       // the project's NoConst option
  bool LoadEeprom = false;    // load the EEPROM image, when the build wrote one
  bool FillSram = false;      // SRAM filled with $A5 before the run, as after power-up
};

// The project Main.Prj in `dir`: Main.pas as the main program, with the runtime library.
inline void WriteProgramProject(const TTempDir& dir, const TProgramRunOptions& options) {
  dir.Write("Main.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Main.pas", "OutputFile=OUT",
                              std::string("NoConst=") + (options.NoConst ? "1" : "0"), "[Sources]",
                              "Source1=Main.pas", "Source2=Runtime.Asm", "Source3=Undefined"}));
}

// Builds `source` in `dir` as the project's main program (with the runtime library); false, with
// a test failure that shows what the driver printed and the source, when the build fails.
inline bool BuildProgram(const TTempDir& dir, const std::vector<std::string>& source,
                         const TProgramRunOptions& options = {}) {
  dir.Write("Main.pas", CrLf(source));
  WriteProgramProject(dir, options);
  std::string output;
  if (RunDriver("build '" + (dir / "Main.Prj") + "' 2>&1", output) != 0) {
    ADD_FAILURE() << output << CrLf(source);
    return false;
  }
  return true;
}

// Runs the image BuildProgram left in `dir`; null, with a test failure, when the run fails.
inline std::unique_ptr<TSimulatedAvr> RunBuiltProgram(const TTempDir& dir,
                                                      const std::vector<std::string>& source,
                                                      const TProgramRunOptions& options = {}) {
  auto avr = std::make_unique<TSimulatedAvr>("atmega328p");
  if (!avr->Valid() || !avr->LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) {
    ADD_FAILURE() << avr->Error();
    return nullptr;
  }
  const std::string eeprom = ResolveFileName(dir / "OUTE2R.HEX");
  if (options.LoadEeprom && FileExists(eeprom) && !avr->LoadEepromHex(eeprom)) {
    ADD_FAILURE() << avr->Error();
    return nullptr;
  }
  if (options.FillSram)
    avr->FillSram(0xA5);
  if (avr->Run(options.Cycles) != TSimulatedAvr::TRunResult::Finished) {
    ADD_FAILURE() << "the program did not finish, PC " << avr->ProgramCounter() << "\n" << CrLf(source);
    return nullptr;
  }
  return avr;
}

// Builds `source` as the project's main program (with the runtime library) and runs it; null,
// with a test failure that shows the source, when the build or the run fails.
inline std::unique_ptr<TSimulatedAvr> BuildAndRunProgram(const std::vector<std::string>& source,
                                                         const TProgramRunOptions& options = {}) {
  TTempDir dir;
  return BuildProgram(dir, source, options) ? RunBuiltProgram(dir, source, options) : nullptr;
}

// Compiles the unit Cells.pas in the project's folder, then builds `program` as the project's
// main program, which links the unit through its USES clause, and runs it; null, with a test
// failure, when a step fails.
inline std::unique_ptr<TSimulatedAvr> BuildAndRunWithUnit(const std::vector<std::string>& unit,
                                                          const std::vector<std::string>& program,
                                                          const TProgramRunOptions& options = {}) {
  TTempDir dir;
  dir.Write("Cells.pas", CrLf(unit));
  WriteProgramProject(dir, options);
  std::string output;
  if (RunDriver("compile '" + (dir / "Cells.pas") + "' '" + (dir / "Main.Prj") + "' 2>&1", output) != 0) {
    ADD_FAILURE() << output << CrLf(unit);
    return nullptr;
  }
  return BuildProgram(dir, program, options) ? RunBuiltProgram(dir, program, options) : nullptr;
}

// Bytes a program is expected to leave in RAM.
struct TCell {
  uint32_t Address;
  std::vector<uint8_t> Bytes;
  const char* What;
};

inline void ExpectCells(const TSimulatedAvr& avr, const std::vector<TCell>& cells) {
  for (const TCell& cell : cells)
    for (size_t i = 0; i < cell.Bytes.size(); ++i)
      EXPECT_EQ(avr.Data(cell.Address + static_cast<uint32_t>(i)), cell.Bytes[i])
          << cell.What << ", byte " << i << " at $" << std::hex << cell.Address + i;
}

// A string variable's bytes: the length, then the characters.
inline std::vector<uint8_t> Text(const std::string& s) {
  std::vector<uint8_t> bytes(1, static_cast<uint8_t>(s.size()));
  for (const char c : s)
    bytes.push_back(static_cast<uint8_t>(c));
  return bytes;
}
