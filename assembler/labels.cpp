#include "assembler/labels.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/line_assembler.h"
#include "assembler/operands.h"
#include "platform/globals.h"

#include <cstdio>

namespace {

bool LaterPass() { return AssemblerPass.PassNumber >= 2; }

std::map<std::string, int32_t>* ModuleList(int moduleNumber) {
  if (moduleNumber < 1 || moduleNumber > MaxModules)
    return nullptr;
  return &AsmLabels.ModuleLabelLists[moduleNumber];
}

// Refusals shared by DefineLabel and DefineGlobalLabel; True when the name may be defined.
bool LabelNameAccepted(const std::string& name) {
  if (name.empty()) {
    AsmError(0);
    return false;
  }
  if (AsmModule.InMacro) {
    AsmError(9);
    return false;
  }
  if (name == "$") {
    Globals.AsmErrorText = "Label may not be $ (reserved)";
    AsmError(100);
    return false;
  }
  return true;
}

void DropFinalColon(std::string& name) {
  if (!name.empty() && name.back() == ':')
    name.pop_back();
}

void NoteValueChange(TAsmLabel& entry, int32_t value) {
  AsmLabels.LabelPreviousValue = entry.Value;
  if (entry.Value == value)
    return;
  entry.Value = value;
  ++AsmLabels.LabelChangeCount;
  AsmLabels.LabelsChanged = true;
}

std::string SymbolLine(const std::string& name, int32_t value) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(value));
  const char* kind = AsmSegments.CurrentSegment == segCODE ? "C" : "D";
  return std::string(kind) + ":" + hex + " " + name;
}

}  // namespace

int32_t FindModuleLabel(int moduleNumber, const std::string& name) {
  const auto* list = ModuleList(moduleNumber);
  if (list == nullptr)
    return -1;
  const auto found = list->find(name);
  return found == list->end() ? -1 : found->second;
}

bool CreateModuleLabelList(int moduleNumber) {
  auto* list = ModuleList(moduleNumber);
  if (list == nullptr)
    return false;
  list->clear();
  return true;
}

void FreeModuleLabelLists() {
  for (int m = 1; m <= MaxModules && m <= AssemblerPass.MaxModuleNumber; ++m)
    AsmLabels.ModuleLabelLists[m].clear();
}

std::string QualifyLocalLabel(const std::string& name) {
  const char local = AsmModule.LocalLabelChar;
  if (local != ' ' && !name.empty() && name[0] == local)
    return AsmModule.LastGlobalLabel + name;
  return name;
}

void DefineLabel(std::string name, int32_t value, bool isExternal) {
  DropFinalColon(name);
  name = QualifyLocalLabel(name);
  if (!LabelNameAccepted(name) || AsmModule.SkippingLines)
    return;
  // The pending byte of an odd-length DB run takes the line's address; the label names the
  // byte after it.
  if (AsmSegments.DataBytePending && value == AsmLine.LineStartAddress)
    ++value;
  AsmLabels.LabelRedefined = false;
  auto* list = ModuleList(AssemblerPass.ModuleNumber);
  if (list == nullptr)
    return;
  const auto found = list->find(name);
  if (!LaterPass()) {
    if (found != list->end()) {
      AsmLabels.LabelRedefined = true;
      NoteValueChange(AsmLabels.LabelTable[found->second], value);
      return;
    }
    if (AsmLabels.LabelCount > MaxLabels) {
      AsmError(4);
      return;
    }
    const int32_t index = AsmLabels.LabelCount;
    AsmLabels.LabelTable[index] = TAsmLabel{value, isExternal, false, false};
    (*list)[name] = index;
    ++AsmLabels.LabelCount;
    ++AsmLabels.LabelChangeCount;
    AsmLabels.LabelsChanged = true;
    AsmLabels.LabelPreviousValue = value;
    if (AsmLabels.LabelCount > MaxLabels)
      AsmError(4);
    return;
  }
  if (found == list->end()) {
    AsmError(10);
    return;
  }
  TAsmLabel& entry = AsmLabels.LabelTable[found->second];
  NoteValueChange(entry, value);
  if (AssemblerPass.IsFinalPass && Globals.Options.WriteSym && entry.Referenced)
    AsmLine.SymLabelLine = SymbolLine(name, entry.Value);
}

void DefineGlobalLabel(std::string name) {
  DropFinalColon(name);
  if (!LabelNameAccepted(name) || AsmModule.SkippingLines || LaterPass())
    return;
  Globals.AsmErrorText = "Global label multiple definition - " + name;
  if (AsmLabels.GlobalLabelList.count(name) != 0) {
    AsmError(100);
    return;
  }
  AsmLabels.GlobalLabelList[name] = AssemblerPass.ModuleNumber;
}

int32_t ResolveLabelValue(const std::string& name) {
  if (AsmModule.SkippingLines)
    return 0;
  if (name == "$")
    return AsmSegments.LocationCounter;
  const std::string fullName = QualifyLocalLabel(name);
  const int32_t index = FindModuleLabel(AssemblerPass.ModuleNumber, fullName);
  if (index < 0) {
    // Pass 1 reads a forward reference as 0; from pass 2 on every label is known.
    if (LaterPass()) {
      Globals.AsmErrorText = "Identifier not defined: " + fullName;
      AsmLine.UndefinedPending = true;
    }
    return 0;
  }
  int32_t entry = index;
  if (AsmLabels.LabelTable[index].IsExternal) {
    if (!LaterPass()) {
      if (!AsmModule.IfRefActive)
        AsmLabels.LabelTable[index].Referenced = true;
      return 0;
    }
    const auto exported = AsmLabels.GlobalLabelList.find(fullName);
    if (exported == AsmLabels.GlobalLabelList.end()) {
      if (!AssemblerPass.SingleFileMode) {
        AsmError(15);
        return 0;
      }
      entry = 0;
    } else {
      entry = FindModuleLabel(exported->second, fullName);
      if (entry < 0) {
        AsmError(33);
        return 0;
      }
    }
  }
  TAsmLabel& label = AsmLabels.LabelTable[entry];
  // A use inside an IFREF block does not count in pass 1.
  if (LaterPass() || !AsmModule.IfRefActive)
    label.Referenced = true;
  return label.Value;
}

void AsmDirectiveEXT() {
  while (!AssemblerPass.AsmErrorRaised && NextOperandToken(false)) {
    if (!LaterPass())
      DefineLabel(AsmLine.CurrentToken, 0, true);
  }
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveGLOBAL() {
  while (!AssemblerPass.AsmErrorRaised && NextOperandToken(false)) {
    if (!LaterPass())
      DefineGlobalLabel(AsmLine.CurrentToken);
  }
  AsmLine.SyntaxPending = false;
}

void RegisterLabelHandlers() {
  RegisterAsmHandler(mnEXT, AsmDirectiveEXT);
  RegisterAsmHandler(mnEXTERN, AsmDirectiveEXT);
  RegisterAsmHandler(mnIMPORT, AsmDirectiveEXT);
  RegisterAsmHandler(mnGLOBAL, AsmDirectiveGLOBAL);
  RegisterAsmHandler(mnPUBLIC, AsmDirectiveGLOBAL);
}
