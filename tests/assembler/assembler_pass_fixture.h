#pragma once
// A fresh assembler state with module 1 open in a chosen pass, for tests that drive the operand
// reader, the emission routines and the labels directly.

#include "assembler/assembler_state.h"
#include "assembler/operands.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

class TAssemblerPassFixture : public ::testing::Test {
protected:
  void SetUp() override {
    AssemblerPass = TAssemblerPass{};
    AsmLine = TAsmLineState{};
    AsmModule = TAsmModuleState{};
    AsmSegments = TAsmSegmentState{};
    AsmLabels = TAsmLabelState{};
    AsmOperands = TAsmOperandState{};
    std::fill(CodeImage.begin(), CodeImage.end(), 0xFF);
    std::fill(E2RomImage.begin(), E2RomImage.end(), 0xFF);
    Globals.Options = TOptionFlags{};
    LineText.AsmErrorText.clear();
    AssemblerPass.MaxModuleNumber = 1;
    StartPass(1);
  }

  // Starts pass `pass` in module 1 at CODE 0, as the build driver does for every pass.
  void StartPass(uint16_t pass, bool final = false) {
    AssemblerPass.PassNumber = pass;
    AssemblerPass.IsFinalPass = final;
    AssemblerPass.SourceMode = true;
    AssemblerPass.AsmErrorRaised = false;
    AsmLabels.LabelsChanged = false;
    AsmLabels.LabelChangeCount = 0;
    const int32_t codespStart = AsmSegments.ConstMax;
    AsmSegments = TAsmSegmentState{};
    AsmSegments.CodespStart = codespStart;
    // Variables start at 0, as after a LINK clause with data part 0, so that their addresses
    // read as offsets.
    AsmSegments.DataPlacement = TDataPlacement::Placed;
    EnterModule(1);
  }

  void EnterModule(uint8_t module) {
    AssemblerPass.ModuleNumber = module;
    AssemblerPass.MaxModuleNumber = std::max<uint16_t>(AssemblerPass.MaxModuleNumber, module);
    AsmModule.LocalLabelChar = ' ';
    AsmModule.LastGlobalLabel.clear();
    AsmModule.ModuleCodeBase = AsmSegments.CodeCounter;
    AsmModule.ModuleDataBase = AsmSegments.DataCounter;
    AsmModule.ModuleConstBase = AsmSegments.ConstCounter;
    AsmModule.ModuleEepromBase = AsmSegments.EepromCounter;
  }

  // The operands of a source line (pass 1), read from the first character on.
  void SourceOperands(const std::string& text) {
    AsmLine.RawLine = text;
    LineText.CurrentLine = UpperCase(text);
    AsmLine.ScanPosition = 1;
    AsmLine.SyntaxPending = true;
    AsmLine.UndefinedPending = false;
  }

  // The operand fields of a record (later passes): each operand with the flag "a comma
  // followed it".
  void RecordOperands(const std::vector<std::pair<std::string, bool>>& operands) {
    // The fields view their texts, which must last while the handler reads them.
    RecordTexts = operands;
    AsmLine.RslFields = {};
    size_t slot = 1;
    for (const auto& [text, comma] : RecordTexts) {
      AsmLine.RslFields[slot++] = TRslField{'D', comma ? "D3" : "D4"};
      AsmLine.RslFields[slot++] = TRslField{'T', text};
    }
    AsmLine.RslFields[slot++] = TRslField{'N', ""};
    AsmLine.RslFields[slot] = TRslField{'X', ""};
    AsmLine.ScanPosition = 1;
    AsmLine.SyntaxPending = true;
    AsmLine.UndefinedPending = false;
  }

  // The first message-panel line: the text of the error reported, if any.
  std::string FirstMessage() const {
    return Recorder.Messages.empty() ? std::string() : Recorder.Messages.front();
  }

  TScopedRecorder Scope;
  TRecordingWindowServices& Recorder = Scope.Recorder;
  std::vector<std::pair<std::string, bool>> RecordTexts;  // what RecordOperands' fields view
};
