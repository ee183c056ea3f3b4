#pragma once
// The two actions of the main window that run the compiler and the assembler, without the
// window: Compile Current File and Build Project. The IDE calls them with its active page and
// a routine that saves its pages; the headless driver calls them with none. Every line they
// write reaches the message panel through ShowAsmLine; questions and failures outside the
// panel go to message boxes of the window services.

#include <cstdint>
#include <functional>
#include <string>

// The compiler and assembler entry points that the actions run. Tests may substitute their
// own; everyone else uses CompilerSteps().
struct TBuildSteps {
  void (*CompileFile)(const std::string& fileName, int32_t& codeSize, int32_t& dataSize);
  void (*AssembleFile)(const std::string& fileName);
  void (*LinkProject)();
};

// CompileFile, AssembleFile and LinkProject of the compiler and the assembler.
const TBuildSteps& CompilerSteps();

// What the window lends the actions. Both may be left empty (no pages, no dialog).
struct TActionHooks {
  // Saves every editor page, in page order; false when a page could not be written, which the
  // window has told the user about (why, in one box per page), so the run stops without more.
  std::function<bool()> SaveAllPages;
  // Lets the user choose the project's main file (SetMainFile); may leave it unset.
  std::function<void()> ChooseMainFile;
};

// Results of the last successful compile: instruction lines written and DATA bytes.
struct TBuildActionState {
  int32_t CodeSize = 0;
  int32_t DataSize = 0;
};

extern TBuildActionState BuildActions;

// Compile Current File: applies the project's options, saves the pages, then compiles a ".PAS"
// file (with the statistics lines) or assembles an ".ASM" file (status window shown). Any
// other extension gets a message box. An empty activeFile (no page open) does nothing more.
// True when the run ended without an error.
bool CompileCurrentFile(const std::string& activeFile, const TActionHooks& hooks,
                        const TBuildSteps& steps = CompilerSteps());

// Build Project: applies the options, saves the pages, clears the message panel, finds the
// main file, compiles it (statistics lines) and links the project. A compile error stops the
// build quietly (the compiler has shown it); no statistics, no link. True when the project
// was compiled and linked without an error.
bool BuildProject(const TActionHooks& hooks, const TBuildSteps& steps = CompilerSteps());

// The statistics block written after a compile that raised nothing; `fileName` goes on the
// "Compile: " line.
void ShowCompileStatistics(const std::string& fileName);
