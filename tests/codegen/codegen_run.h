#pragma once
// Runs generated code: the assembly text in AsmOutput becomes the main module of an ATmega328P
// project linked with the runtime library (Runtime.Asm and the modules it names), and the
// image runs on the simulator until its CLI; SLEEP.

#include "assembler/assembler_reset.h"
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "front/asm_output.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

// The stack at the top of the ATmega328P's RAM.
inline std::vector<std::string> StackSetupLines() {
  return {"\tldi R24,008H", "\tout SPH,R24", "\tldi R24,0FFH", "\tout SPL,R24"};
}

// Builds the lines (the EXTERN lines are added here) and runs them; false with a test failure
// when the build reports an error or the program does not reach its end.
inline bool BuildAndRun(TSimulatedAvr& avr) {
  EmitExternList();
  TTempDir dir;
  TScopedRecorder recorder;
  std::string text;
  for (const std::string& line : CodeGen.AsmOutput.Texts())
    text += line + "\r\n";
  dir.Write("MAIN.ASM", text);
  // Copies of the library modules beside the project, where the linker looks first: it writes
  // each module's intermediate file next to its source, and parallel tests must not share Lib's.
  for (const auto& module : std::filesystem::directory_iterator(ExeDir() + "Lib"))
    if (module.path().extension() == ".Asm")
      dir.Write(module.path().filename().string(), ReadFileBytes(module.path().string()));
  const TOptionFlags options = Globals.Options;
  ResetAssemblerForBuild();
  Globals.Options = options;
  Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", "ATmega328P.inc", "MAIN.ASM", "Runtime.Asm"};
  Globals.OutputFileName = "OUT";
  LinkProject();
  Globals.ProjectList.clear();
  if (AssemblerPass.AsmErrorRaised) {
    std::string messages;
    for (const std::string& m : recorder.Recorder.Messages)
      messages += m + "\n";
    ADD_FAILURE() << messages << "\n" << text;
    return false;
  }
  if (!avr.Valid() || !avr.LoadFlashHex(dir / "OUT.hex")) {
    ADD_FAILURE() << avr.Error();
    return false;
  }
  if (avr.Run(2000000) != TSimulatedAvr::TRunResult::Finished) {
    ADD_FAILURE() << "the program did not finish, PC " << avr.ProgramCounter() << "\n" << text;
    return false;
  }
  return true;
}
