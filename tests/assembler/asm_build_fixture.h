#pragma once
// Builds small projects of hand-written assembly in a temporary folder. The fixture installs a
// few stand-in handlers (a one-word NOP, LDI, INC, a jump whose size depends on its target, a
// data line that records its tokens, INCLUDE and LIBRARY) so the driver and the line assembler
// are exercised without depending on the real encoders; the table is restored afterwards.

#include "assembler/assembler_state.h"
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

inline void TestNOP() { EmitWord(0x0000); }

inline void TestINC() {
  if (!GetLastOperand() || AsmOperands.OperandKind != okRegister)
    return;
  EmitWord(static_cast<uint16_t>(0x9403 | (AsmOperands.OperandRegister << 4)));
}

inline void TestLDI() {
  if (!GetOperandWithComma() || AsmOperands.OperandKind != okRegister)
    return;
  const uint8_t r = AsmOperands.OperandRegister;
  if (!GetLastOperand() || AsmOperands.OperandKind != okValue || r < 16)
    return;
  const int32_t v = AsmOperands.OperandValue & 0xFF;
  EmitWord(static_cast<uint16_t>(0xE000 | ((v & 0xF0) << 4) | ((r - 16) << 4) | (v & 0x0F)));
}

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

// INCLUDE as the data directives do it: one level, project folder, file numbered in
// SourceFileList; later passes only read the operand.
inline void TestINCLUDE() {
  if (!NextOperandToken(false) || AsmLine.CommaFollows)
    return;
  if (AssemblerPass.PassNumber != 1) {
    AsmLine.SyntaxPending = false;
    return;
  }
  const std::string name = AssemblerPass.LinkList.size() > 1
                               ? AssemblerPass.LinkList[1] + ExtractFileName(AsmLine.CurrentToken)
                               : AsmLine.CurrentToken;
  AsmModule.AsmIncludeFileName = name;
  AsmModule.IncludeLines = LoadTextFile(name);
  if (AsmModule.IncludeLines.empty())
    return;
  AsmModule.IncludeActive = true;
  AsmModule.IncludeLineIndex = -1;
  AsmLine.SyntaxPending = false;
  TTextLines& list = AssemblerPass.SourceFileList;
  auto it = std::find(list.begin(), list.end(), name);
  if (it == list.end())
    it = list.insert(list.end(), name);
  AsmModule.IncludeSavedFileNumber = AssemblerPass.SourceFileNumber;
  AssemblerPass.SourceFileNumber = static_cast<uint8_t>(it - list.begin() + 1);
}

inline void TestLIBRARY() {
  AsmLine.SyntaxPending = false;
  if (!NextOperandToken(false) || AssemblerPass.PassNumber != 1 || AssemblerPass.SingleFileMode)
    return;
  const std::string asmName = ChangeFileExt(AsmLine.CurrentToken, ".ASM");
  const std::string rslName = ChangeFileExt(AsmLine.CurrentToken, ".RSL");
  TTextLines& list = AssemblerPass.LinkList;
  for (size_t i = 4; i < list.size(); ++i)
    if (SameText(ExtractFileName(list[i]), asmName) || SameText(ExtractFileName(list[i]), rslName))
      return;
  list.push_back(asmName);
  ++AssemblerPass.LibraryModulesAdded;
}

inline void TestLLCHAR() {
  if (!NextOperandToken(false) || AsmLine.CurrentToken.size() != 1)
    return;
  AsmModule.LocalLabelChar = AsmLine.CurrentToken[0];
  AsmLine.SyntaxPending = false;
}

// IFTRUE that only opens a block, for the end-of-module balance check.
inline void TestIFTRUE() {
  GetLastOperand();
  ++AsmModule.IfDepth;
  AsmLine.SyntaxPending = false;
}

} // namespace asm_test

class TAsmBuildFixture : public ::testing::Test {
protected:
  void SetUp() override {
    InitAsmTables();
    savedHandlers_ = AsmHandlerTable;
    savedExeDir_ = ExeDir();
    RegisterAsmHandler(mnNOP, asm_test::TestNOP);
    RegisterAsmHandler(mnINC, asm_test::TestINC);
    RegisterAsmHandler(mnLDI, asm_test::TestLDI);
    RegisterAsmHandler(mnDotJMP, asm_test::TestFarJump);
    RegisterAsmHandler(mnDotCALL, asm_test::TestOscillatingJump);
    RegisterAsmHandler(mnDB, asm_test::TestDB);
    RegisterAsmHandler(mnINCLUDE, asm_test::TestINCLUDE);
    RegisterAsmHandler(mnLIBRARY, asm_test::TestLIBRARY);
    RegisterAsmHandler(mnLLCHAR, asm_test::TestLLCHAR);
    RegisterAsmHandler(mnIFTRUE, asm_test::TestIFTRUE);
    asm_test::SeenTokens.clear();
    AssemblerPass = TAssemblerPass{};
    AssemblerPass.HandlerTablesReady = true;
    AsmLine = TAsmLineState{};
    AsmModule = TAsmModuleState{};
    AsmSegments = TAsmSegmentState{};
    AsmLabels = TAsmLabelState{};
    MacroStore.clear();
    Globals.Options = TOptionFlags{};
    Globals.AsmErrorText.clear();
    Globals.OutputFileName = "OUT";
    SetExeDir(Dir / "exe/");
  }

  void TearDown() override {
    AsmHandlerTable = savedHandlers_;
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

  // Module 1 of a build in pass `pass`, its lines assembled as AssembleModule does it (from
  // source in pass 1, as intermediate-module records after it).
  void AssembleLines(const TTextLines& lines, uint16_t pass = 1) {
    AssemblerPass.LinkList = {"PROJ", Dir.Path(), "", "DEVICE.INC", "MAIN.ASM"};
    AssemblerPass.PassNumber = pass;
    AssemblerPass.SourceMode = pass == 1;
    AssemblerPass.ModuleNumber = 1;
    AssemblerPass.CurrentModuleFile = Dir / (pass == 1 ? "MAIN.ASM" : "MAIN.RSL");
    if (pass == 1) {
      AssemblerPass.SourceFileList = {Dir / "MAIN.ASM"};
      AssemblerPass.SourceFileNumber = 1;
      AssemblerPass.RslLines.clear();
    }
    AssemblerPass.ModuleLines = lines;
    ResetPass();
    AsmLabels.LabelsChanged = false;
    AssembleModuleLines();
  }

  // Pass 1 and then pass 2 over the records that pass 1 wrote (saved and loaded as a file).
  void AssembleTwoPasses(const TTextLines& lines) {
    AssembleLines(lines, 1);
    if (AssemblerPass.AsmErrorRaised)
      return;
    SaveTextFile(Dir / "MAIN.RSL", AssemblerPass.RslLines);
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
  std::array<TAsmHandler, MnemonicCount> savedHandlers_{};
  std::string savedExeDir_;
};
