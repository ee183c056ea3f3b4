/*
 * Builds a main assembly module from head and body lines, links it in a temporary directory with
 * copies of the library modules, and runs the resulting hex on a simulated AVR. It returns the
 * build messages, the simulator and whether the run finished. Global options and the project list
 * are replaced for the link and restored after it. StoreResultLines supplies the lines that save a
 * routine's result for checking.
 */
#include "runtime_harness.h"

#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>

TRuntimeRun RunOnSimulator(const std::vector<std::string>& head, const std::vector<std::string>& body,
                           const TRuntimeDevice& device) {
  TRuntimeRun run;
  TTempDir dir;
  TScopedRecorder recorder;
  const TOptionFlags savedOptions = Globals.Options;
  Globals.Options = TOptionFlags{};
  Globals.Options.HasFarCall = device.FarCall;
  std::string text;
  for (const std::string& line : head)
    text += line + "\r\n";
  text += "\tCODE\r\n";
  // SPH is written only when the RAM end needs a high byte: $08FF gives 8 and 255, while the
  // ATtiny13's $009F writes SPL alone.
  if (device.RamEnd > 0xFF)
    text += "\tLDI\tR24," + std::to_string(device.RamEnd >> 8) + "\r\n\tOUT\tSPH,R24\r\n";
  text += "\tLDI\tR24," + std::to_string(device.RamEnd & 0xFF) + "\r\n\tOUT\tSPL,R24\r\n";
  for (const std::string& line : body)
    text += line + "\r\n";
  text += "\tCLI\r\n\tSLEEP\r\n\tEND\r\n";
  dir.Write("MAIN.ASM", text);
  // The library modules go beside the project, where the linker looks first: it writes each
  // module's intermediate file next to its source, and tests running in parallel must not share
  // those in Lib.
  for (const auto& module : std::filesystem::directory_iterator(ExeDir() + "Lib"))
    if (module.path().extension() == ".Asm")
      dir.Write(module.path().filename().string(), ReadFileBytes(module.path().string()));
  Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", device.DeviceFile, "MAIN.ASM", "Runtime.Asm"};
  Globals.OutputFileName = "OUT";
  LinkProject();
  Globals.Options = savedOptions;
  for (const std::string& m : recorder.Recorder.Messages)
    run.Messages += m + "\n";
  Globals.ProjectList.clear();
  // The messages are gathered before this check, so a failed build still reports them.
  run.Built = !AssemblerPass.AsmErrorRaised;
  if (!run.Built)
    return run;
  run.Avr = std::make_unique<TSimulatedAvr>(device.Mcu);
  if (!run.Avr->Valid() || !run.Avr->LoadFlashHex(ResolveFileName(dir / "OUT.hex"))) {
    run.Messages += run.Avr->Error();
    return run;
  }
  // Run is given a limit of 20000000. Any result other than Finished, such as hitting that limit,
  // leaves Finished false.
  run.Finished = run.Avr->Run(20000000) == TSimulatedAvr::TRunResult::Finished;
  return run;
}

std::vector<std::string> StoreResultLines(uint32_t address) {
  char buffer[32];
  // SREG is read into R24 before the stores. R16 to R19 then go to address through address+3 and
  // R24 to address+4, so address $0100 fills $0100 to $0104.
  std::vector<std::string> lines = {"\tIN\tR24,SREG"};
  const char* regs[] = {"R16", "R17", "R18", "R19", "R24"};
  for (int i = 0; i < 5; ++i) {
    std::snprintf(buffer, sizeof buffer, "\tSTS\t$%04X,%s", address + static_cast<uint32_t>(i), regs[i]);
    lines.push_back(buffer);
  }
  return lines;
}
