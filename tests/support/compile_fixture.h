#pragma once
// Whole compiles of small sources in a project folder, with a small device file in the program's
// Lib folder: the assembly text of a compile, or the message it stopped with, and the tables it
// left.

#include "assembler/assembler_state.h"
#include "assembler/line_assembler.h"
#include "compiler/compile_entry.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/expected_error.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class TCompileFixture : public ::testing::Test {
protected:
  using Lines_t = std::vector<std::string>;

  // The device file TEST.INC the project names.
  static constexpr char DeviceFile[] = ".DEVICE TESTDEV\r\n.IODEF\r\n.EQU PORTB = $05\r\n";

  void SetUp() override {
    savedExeDir_ = ExeDir();
    SetExeDir(exe.Path());
    exe.Write("Lib/TEST.INC", DeviceFile);
    Globals = TSharedGlobals{};
    Globals.ProjectList = {"Test", project.Path(), "Standard Targets", "TEST.INC"};
  }
  void TearDown() override {
    SetExeDir(savedExeDir_);
    Globals.ProjectList.clear();
    Globals.Options = TOptionFlags{};
  }

  // Compiles the source and returns its assembly text; a compile error passes out.
  Lines_t Compile(const std::string& name, const std::string& source) {
    project.Write(name, source);
    CompileFile(project / name, codeSize, dataSize);
    return LoadTextFile(ChangeFileExt(project / name, ".ASM"));
  }
  // The compile error's last message line, or "" when the source compiles.
  std::string ErrorOf(const std::string& name, const std::string& source) {
    recorder.Recorder.Messages.clear();
    try {
      Compile(name, source);
    } catch (const ECompileError&) {
      return recorder.Recorder.Messages.empty() ? "?" : recorder.Recorder.Messages.back();
    }
    return "";
  }
  static std::string Message(Err error) { return MessageOf(error); }
  // The lines of main program P's body: after its label and the three lines that clear the heap
  // pointer, up to its register-usage end.
  Lines_t Body(const std::string& source) {
    const Lines_t lines = Compile("p.pas", source);
    const auto start = std::find(lines.begin(), lines.end(), "@P:");
    const auto end = std::find(lines.begin(), lines.end(), "\tRegEnd ;@P");
    if (start == lines.end() || end == lines.end() || end < start)
      return {"no body"};
    return Lines_t(std::min(start + 4, end), end);
  }

  // The user's entry of that name declared last.
  static const TIdentifierEntry& Entry(const std::string& name) { return CompilerTables.IdentifierTable[Index(name)]; }
  static uint16_t Index(const std::string& name) {
    const int32_t first = CompilerTables.BlockTable[1].Last + 1;
    for (int32_t id = CompilerTables.LastIdentifier; id >= first; --id)
      if (IdentifierName(id) == name)
        return static_cast<uint16_t>(id);
    ADD_FAILURE() << name << " not declared";
    return 0;
  }
  void ExpectAssembles(const std::string& asmName) {
    recorder.Recorder.Messages.clear();
    AssembleFile(project / asmName);
    EXPECT_FALSE(AssemblerPass.AsmErrorRaised)
        << asmName << ": " << (recorder.Recorder.Messages.empty() ? "" : recorder.Recorder.Messages.back());
  }

  TTempDir exe;
  TTempDir project;
  TScopedRecorder recorder;
  int32_t codeSize = -1;
  int32_t dataSize = -1;

private:
  std::string savedExeDir_;
};
