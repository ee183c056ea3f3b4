#pragma once
// Builds small projects of hand-written assembly in a temporary folder with the real handlers,
// except for two stand-ins whose behaviour the tests need to control: a jump whose size depends
// on its target (".JMP", ".CALL") and a data line that records the tokens it reads (DB). The
// handler table is restored afterwards.

#include "assembler/assembler_state.h"
#include "assembler_reset.h"
#include "assembler/build_driver.h"
#include "assembler/code_emission.h"
#include "assembler/line_assembler.h"
#include "assembler/operands.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace asm_test {

// Tokens that the stand-in DB handler read, with their comma flags, per pass.
struct TSeenToken {
  std::string Text;
  bool Comma;
  bool operator==(const TSeenToken&) const = default;
};
inline std::vector<TSeenToken> SeenTokens;

// ".JMP target": one word, or two when the target lies more than 8 bytes ahead.
inline void TestFarJump() {
  if (!GetLastOperand())
    return;
  const int32_t distance = AsmOperands.OperandValue - AsmLine.LineStartAddress;
  EmitWord(0xC000);
  if (distance > 8)
    EmitWord(0x0000);
}

// ".CALL target": two words exactly when the target is 10, so a label right behind it never
// settles (10, 12, 10, ...).
inline void TestOscillatingJump() {
  if (!GetLastOperand())
    return;
  EmitWord(0xD000);
  if (AsmOperands.OperandValue == 10)
    EmitWord(0x0000);
}

inline void TestDB() {
  while (NextOperandToken(true))
    SeenTokens.push_back({AsmLine.CurrentToken, AsmLine.CommaFollows});
  AsmLine.SyntaxPending = false;
}

} // namespace asm_test

// The mnemonic field of an intermediate-module record.
inline std::string MnemonicField(int32_t id) { return "<\\M" + std::to_string(id) + ">"; }

class TAsmBuildFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ResetAssemblerForBuild();
    savedExeDir_ = ExeDir();
    AsmHandlerTable[mnDotJMP] = asm_test::TestFarJump;
    AsmHandlerTable[mnDotCALL] = asm_test::TestOscillatingJump;
    AsmHandlerTable[mnDB] = asm_test::TestDB;
    asm_test::SeenTokens.clear();
    SetExeDir(Dir / "exe/");
    // Its flash holds any code image, so that the size check never stands in a test's way.
    Dir.Write("exe/Lib/DEVICE.INC", ".DEVICE TESTCHIP\r\n.IODEF\r\n.EQU PORTB = $18\r\n.CPUDEF\r\n"
                                    ".EQU RAMSTART = $60\r\n.EQU FLASHEND = $3FFFF\r\n");
  }

  void TearDown() override {
    ResetAsmHandlers();
    SetExeDir(savedExeDir_);
    MacroStore.clear();
  }

  // A project "PROJ" in the temporary folder with these link entries.
  void SetProject(const std::vector<std::string>& modules) {
    Globals.ProjectList = {"PROJ", Dir.Path(), "Standard Targets", "DEVICE.INC"};
    Globals.ProjectList.insert(Globals.ProjectList.end(), modules.begin(), modules.end());
  }

  // Writes a module with CR LF line ends.
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines)
      text += line + "\r\n";
    Dir.Write(name, text);
  }

  TTextLines ReadLines(const std::string& name) const { return LoadTextFile(Dir / name); }

  // Builds a project of two modules, A.ASM and B.ASM, with these lines; the messages recorded
  // are the build's alone.
  void LinkTwoModules(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    SetProject({"A.ASM", "B.ASM"});
    WriteLines("A.ASM", first);
    WriteLines("B.ASM", second);
    Recorder.Messages.clear();
    LinkProject();
  }

  // Module 1 of a build in pass `pass`, its lines assembled as AssembleModule does it (from
  // source in pass 1, as intermediate-module records after it).
  void AssembleLines(const TTextLines& lines, uint16_t pass = 1) {
    SetProject({"MAIN.ASM"});
    AssemblerPass.LinkList = Globals.ProjectList;
    AssemblerPass.PassNumber = pass;
    AssemblerPass.SourceMode = pass == 1;
    AssemblerPass.ModuleNumber = 1;
    AssemblerPass.CurrentModuleFile = Dir / (pass == 1 ? "MAIN.ASM" : "MAIN.RSL");
    if (pass == 1) {
      AssemblerPass.SourceFileList = {Dir / "MAIN.ASM"};
      AssemblerPass.SourceFileNumber = 1;
      AssemblerPass.RslLines.clear();
    }
    AssemblerPass.ModuleLines = TLineBuffer(lines);
    ResetPass();
    AsmLabels.LabelsChanged = false;
    AssembleModuleLines();
  }

  // Pass 1 and then pass 2 over the records that pass 1 wrote (saved and loaded as a file).
  void AssembleTwoPasses(const TTextLines& lines) {
    AssembleLines(lines, 1);
    if (AssemblerPass.AsmErrorRaised)
      return;
    SaveTextFile(Dir / "MAIN.RSL", AssemblerPass.RslLines.Lines());
    AssembleLines(LoadTextFile(Dir / "MAIN.RSL"), 2);
  }

  std::string FirstMessage() const {
    return Recorder.Messages.empty() ? std::string() : Recorder.Messages.front();
  }

  // Index of the first message equal to text, or -1.
  int MessageIndex(const std::string& text) const {
    const auto& m = Recorder.Messages;
    const auto it = std::find(m.begin(), m.end(), text);
    return it == m.end() ? -1 : static_cast<int>(it - m.begin());
  }

  int CountMessagesStartingWith(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        Recorder.Messages.begin(), Recorder.Messages.end(),
        [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }));
  }

  TTempDir Dir;
  TScopedRecorder Scope;
  TRecordingWindowServices& Recorder = Scope.Recorder;

private:
  std::string savedExeDir_;
};
