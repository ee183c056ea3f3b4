#pragma once
// A fresh assembler for whole-build tests: the mnemonic list set up, the listed handlers in the
// handler table, every state struct new, the project options at their defaults and the output
// named "OUT".

#include "assembler/assembler_state.h"
#include "assembler/line_assembler.h"
#include "base/line_text.h"
#include "platform/globals.h"

inline void ResetAssemblerForBuild() {
  InitAsmTables();
  ResetAsmHandlers();
  AssemblerPass = TAssemblerPass{};
  AssemblerPass.MnemonicListReady = true;
  AsmLine = TAsmLineState{};
  AsmModule = TAsmModuleState{};
  AsmSegments = TAsmSegmentState{};
  AsmLabels = TAsmLabelState{};
  MacroStore.clear();
  Globals.Options = TOptionFlags{};
  LineText.AsmErrorText.clear();
  Globals.OutputFileName = "OUT";
}
