#include "ide/core/build_actions.h"

#include "assembler/assembler_state.h"
#include "compiler/compile_entry.h" // Module
#include "compiler/device_definition.h"
#include "front/asm_output.h"
#include "front/compiler_tables.h"
#include "ide/core/project_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"
#include "platform/text_file.h"

#include <exception>

TBuildActionState BuildActions;

namespace {

const char* const UnknownFileTypeText =
    "Don't know how to handle this file. File extention should be .Pas for Pascal files or .Asm "
    "for assembler files...";
const char* const CoffWithoutSymbolsText =
    "The COFF file holds no line numbers or symbols: check \"Create symbol file for QB simulator\" as well "
    "to have them.";
const char* const NoProjectText = "No project is open. Open or create a project before compiling or building.";

// The window's pages are written before anything reads them from disk. A page that cannot be
// written stops the run; the window has said why.
bool SavePages(const TActionHooks& hooks) { return !hooks.SaveAllPages || hooks.SaveAllPages(); }

// Until a project is loaded ProjectList lacks the device file and the sources that the compiler
// and the assembler read.
bool RequireProject() {
  if (ProjectLoaded())
    return true;
  WindowServices().ShowMessageBox(TMessageBoxKind::Error, NoProjectText);
  return false;
}

// The compiler reads the project's device definition file from Lib; one that is not there is
// named, with the folder it was looked for in.
bool RequireDeviceFile() {
  const std::string path = DeviceDefinitionPath();
  if (!path.empty() && FileExists(path))
    return true;
  const std::string kind = path.empty() ? std::string() : NonFileKind(path);
  WindowServices().ShowMessageBox(TMessageBoxKind::Error,
                                  path.empty()    ? std::string("Invalid device definition file: the project names none")
                                  : kind.empty() ? "Invalid device definition file " + path + ": the file does not exist"
                                                 : "Invalid device definition file " + path + ": it is " + kind +
                                                       ", not a file");
  return false;
}

// Runs one step of an action. A compile error has been reported by the compiler already and
// ends the run quietly; anything else that goes wrong (a file that cannot be read or written)
// is shown and ends the run as failed, never leaving the action.
template <typename TStep>
bool Guarded(TStep step) {
  try {
    return step();
  } catch (const ECompileError&) {
    return false;
  } catch (const std::exception& e) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Error, e.what());
  } catch (...) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Error, "The run stopped on an unknown failure");
  }
  return false;
}

bool CompileWithStatistics(const std::string& fileName, const TBuildSteps& steps) {
  steps.CompileFile(fileName, BuildActions.CodeSize, BuildActions.DataSize);
  ShowCompileStatistics(fileName);
  return true;
}

} // namespace

void ShowCompileStatistics(const std::string& fileName) {
  const int32_t stringStack =
      static_cast<int32_t>(CodeGen.MaxStringSize) * (CodeGen.StringsConcatenated ? 2 : 1);
  const auto number = [](int64_t value) { return std::to_string(value); };
  ShowAsmLine("");
  ShowAsmLine("Compile: " + fileName);
  ShowAsmLine("Code size:      " + number(BuildActions.CodeSize) + " instructions (approximate)");
  ShowAsmLine("Data size:      " + number(BuildActions.DataSize) + " byte(s)");
  ShowAsmLine("E2Data size:    " + number(CodeGen.E2DataSectionSize) + " byte(s)");
  ShowAsmLine("Identifiers:    " + number(CompilerTables.LastIdentifier));
  ShowAsmLine("Procedures:     " + number(CompilerTables.LastBlock));
  ShowAsmLine("Arrays/Strings: " + number(CompilerTables.LastArray - 1));
  ShowAsmLine("Dynamic Stack:  " + number(Module.DynamicStackSize) + "+10 bytes");
  ShowAsmLine("Maximum Stack:  " + number(int64_t{Module.DynamicStackSize} + stringStack) +
              " bytes (for maximum string usage)");
  ShowAsmLine("Device:         " + Cp1252ToUtf8(Globals.DeviceName));
  ShowAsmLine("");
}

bool CompileCurrentFile(const std::string& activeFile, const TActionHooks& hooks, const TBuildSteps& steps) {
  ApplyProjectOptions();
  if (!SavePages(hooks))
    return false;
  if (activeFile.empty())
    return true;
  WindowServices().ClearAssemblerStatus();
  const std::string ext = UpperCase(ExtractFileExt(activeFile));
  if (ext != ".ASM" && ext != ".PAS") {
    WindowServices().ShowMessageBox(TMessageBoxKind::Information, UnknownFileTypeText);
    return false;
  }
  if (!RequireProject())
    return false;
  if (ext == ".ASM") {
    WindowServices().ShowAssemblerStatus();
    return Guarded([&] {
      steps.AssembleFile(activeFile);
      return !AssemblerPass.AsmErrorRaised;
    });
  }
  if (!RequireDeviceFile())
    return false;
  return Guarded([&] { return CompileWithStatistics(activeFile, steps); });
}

bool BuildProject(const TActionHooks& hooks, const TBuildSteps& steps) {
  ApplyProjectOptions();
  if (!SavePages(hooks))
    return false;
  WindowServices().ClearMessages();
  if (!RequireProject())
    return false;
  if (ProjectState.MainFileName.empty()) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Information,
                                    "Main file name not defined, please choose it now.");
    if (hooks.ChooseMainFile)
      hooks.ChooseMainFile();
    if (ProjectState.MainFileName.empty())
      return false;
  }
  const std::string mainFile = FindMainFile();
  if (mainFile.empty()) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Error,
                                    ProjectFolder() + ExtractFileName(ProjectState.MainFileName) +
                                        " not found");
    return false;
  }
  WindowServices().ClearAssemblerStatus();
  if (UpperCase(ExtractFileExt(mainFile)) != ".PAS") {
    ShowAsmLine("Main file " + mainFile + " is not a Pascal source (.PAS): nothing was compiled or linked");
    return false;
  }
  // Only the sources are linked: a main file they lack would be compiled, and the image made
  // of the other modules alone.
  if (!SourcesListModule(mainFile)) {
    ShowAsmLine("The project must list " + ExtractFileName(mainFile) +
                " among its sources: it is the main file, and only the project's sources are linked");
    return false;
  }
  if (!RequireDeviceFile())
    return false;
  return Guarded([&] {
    CompileWithStatistics(mainFile, steps);
    steps.LinkProject();
    if (AssemblerPass.AsmErrorRaised)
      return false;
    // The COFF file takes its line numbers and symbols from the records of the symbol option;
    // without them it holds the code alone, which a debugger cannot relate to the source.
    if (Globals.Options.COFFEnabled && !Globals.Options.WriteSym)
      ShowAsmLine(CoffWithoutSymbolsText);
    return true;
  });
}
