#include "assembler/asm_errors.h"

#include "assembler/assembler_state.h"
#include "assembler/rsl_format.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"

namespace {

// The fixed part of an error's message.
std::string ListedText(AsmErr error) {
  switch (error) {
#define X(number, name, text)                                                                                \
  case AsmErr::name:                                                                                         \
    return text;
    ASM_ERROR_LIST(X)
#undef X
  }
  return "";
}

} // namespace

std::string AsmErrorMessage(AsmErr error) {
  switch (error) {
  case AsmErr::UndefinedIdentifier:
  case AsmErr::ExternalNotGlobal:
    return ListedText(error) + AsmLine.TermText;
  case AsmErr::MultipleLabel:
    return ListedText(error) + AsmLine.LineLabel;
  case AsmErr::BadRslSource:
    return ListedText(error) + Globals.CurrentLine;
  case AsmErr::Detail:
    return Globals.AsmErrorText;
  case AsmErr::BadRslLine:
    return ListedText(error) + std::to_string(AsmModule.LineIndex) + ": " + Globals.AsmErrorText;
  default:
    return ListedText(error);
  }
}

void AsmError(AsmErr error) {
  if (AssemblerPass.AsmErrorRaised)
    return;
  FillCurrentRecordText();
  std::string text = AsmErrorMessage(error);
  if (AsmModule.IncludeActive)
    text = AsmModule.AsmIncludeFileName + ": " + text;
  ShowAsmLine(text);
  if (AssemblerPass.SourceMode && AssemblerPass.PassNumber == 1) {
    ShowAsmLine(Globals.CurrentLine);
  } else {
    ShowAsmLine("File: " + ExtractFileName(AssemblerPass.CurrentModuleFile) + "   Line #" +
                std::to_string(AsmModule.LineIndex + 1));
    ShowAsmLine(Globals.CurrentLine);
  }
  AssemblerPass.AsmErrorRaised = true;
}
