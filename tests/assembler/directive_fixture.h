#pragma once
// Runs single directive lines through their handlers the way the line assembler does: the
// line's label is defined first with the line's address, then the handler reads the operands
// (source text in pass 1, record fields in later passes).

#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler_pass_fixture.h"

#include <utility>
#include <vector>

class TDirectiveFixture : public TAssemblerPassFixture {
protected:
  // True when the line was accepted and no error was reported.
  bool Line(void (*handler)(), const std::string& operands, const std::string& label = "") {
    if (AssemblerPass.PassNumber == 1) {
      SourceOperands(operands);
    } else {
      // Later passes read the tokens that pass 1 cut out of the source.
      const uint16_t pass = AssemblerPass.PassNumber;
      AssemblerPass.PassNumber = 1;
      SourceOperands(operands);
      std::vector<std::pair<std::string, bool>> fields;
      while (NextOperandToken(true)) fields.push_back({AsmLine.CurrentToken, AsmLine.CommaFollows});
      AssemblerPass.PassNumber = pass;
      RecordOperands(fields);
    }
    AsmLine.LineStartAddress = AsmSegments.LocationCounter;
    AsmLine.SavedLabelsChanged = AsmLabels.LabelsChanged;
    AsmLine.LineHasLabel = !label.empty();
    AsmLine.LineLabel = label;
    if (!label.empty()) DefineLabel(label, AsmLine.LineStartAddress, false);
    handler();
    return !AsmLine.SyntaxPending && !AssemblerPass.AsmErrorRaised;
  }

  uint16_t WordAt(size_t address) const {
    return static_cast<uint16_t>(CodeImage[address] | CodeImage[address + 1] << 8);
  }
};
