#pragma once
// A compile of small sources in a project folder, with a one-line device file in the program's
// Lib folder: what the declaration, routine and typed-constant tests share.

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

#include <string>
#include <vector>

class TCompileFixture : public ::testing::Test {
protected:
  using Lines_t = std::vector<std::string>;

  void SetUp() override {
    savedExeDir_ = ExeDir();
    SetExeDir(exe.Path());
    exe.Write("Lib/TEST.INC", ".DEVICE TESTDEV\r\n.IODEF\r\n.EQU PORTB = $05\r\n");
    Globals.ProjectList = {"Test", project.Path(), "Standard Targets", "TEST.INC"};
    Globals.Options = TOptionFlags{};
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
