#pragma once
// What the fuzz targets share: window services that swallow everything, so runs print nothing
// per input; a temporary folder per process; the input written as a file; a fresh assembler.

#include "assembler/assembler_state.h"
#include "assembler/line_assembler.h"
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class TSilentWindowServices : public TWindowServices {
public:
  void AddMessage(const std::string&) override {}
  void ShowCompilerStatus(const std::string&, int) override {}
  int FileIsOpen(const std::string&) override { return -1; }
  void SetCurrentPage(int) override {}
  void ShowError(int, int) override {}
  void ProcessPendingEvents() override {}
  void ShowMessageBox(TMessageBoxKind, const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  void ShowAssemblerStatus() override {}
  void ClearAssemblerStatus() override {}
};

// The process's temporary folder (with a trailing separator), made on first use and removed
// when the process ends.
inline std::string FuzzFolder;

inline const std::string& MakeFuzzFolder() {
  if (!FuzzFolder.empty())
    return FuzzFolder;
  char pattern[] = "/tmp/quillon-fuzz-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr)
    std::abort();
  FuzzFolder = IncludeTrailingSeparator(made);
  std::atexit([] { std::filesystem::remove_all(FuzzFolder); });
  return FuzzFolder;
}

// The temporary folder as program and project folder, with a small device definition file
// "Lib/FUZZ.INC".
inline const std::string& MakeFuzzProgramFolder() {
  if (!FuzzFolder.empty())
    return FuzzFolder;
  const std::string& folder = MakeFuzzFolder();
  ForceDirectories(folder + "Lib");
  SaveTextFile(folder + "Lib/FUZZ.INC", {".DEVICE FUZZ", ".IODEF", ".EQU PORTB = $05", ".BITDEF",
                                         ".EQU PB0 = 0", ".VECTORS", ".EQU INT0ADDR = 1", ".CPUDEF",
                                         ".EQU RAMEND = $8FF"});
  SetExeDir(folder);
  return folder;
}

// Written as bytes, so the reader sees exactly what the fuzzer made (no line ends added).
inline void WriteFuzzInput(const std::string& fileName, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size))
    std::abort();
  std::fclose(file);
}

// A fresh assembler with its handler tables ready and no labels, without reallocating the label
// table for every input.
inline void ResetFuzzAssembler() {
  InitAsmTables();
  AssemblerPass = TAssemblerPass{};
  AssemblerPass.MnemonicListReady = true;
  AsmLine = TAsmLineState{};
  AsmModule = TAsmModuleState{};
  AsmSegments = TAsmSegmentState{};
  AsmLabels.LabelCount = 0;
  AsmLabels.GlobalLabelList.clear();
  AsmLabels.Jumps.clear();
  MacroStore.clear();
}
