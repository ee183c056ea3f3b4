#include "assembler/asm_errors.h"

#include "assembler/assembler_state.h"
#include "assembler/labels.h"
#include "assembler/rsl_format.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "platform/window_services.h"

#include <string_view>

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

// The source line kept in an intermediate-module record (its O field), as the user wrote it,
// or the record itself when it has none.
std::string RecordSourceLine(const std::string& record) {
  constexpr std::string_view sourceField = "<\\N><\\O";
  const size_t at = record.find(sourceField);
  if (at == std::string::npos)
    return record;
  std::string text = record.substr(at + sourceField.size());
  if (!text.empty() && text.back() == '>')
    text.pop_back();
  return text;
}

// A compiled module names the runtime library's heap pointer; when nothing exports it, the
// project does not link the library at all.
bool RuntimeLibraryMissing() {
  const std::string heapPointer = "HEAPPTR";
  if (AsmLabels.GlobalLabelList.count(heapPointer) != 0)
    return false;
  const int32_t index = FindModuleLabel(AssemblerPass.ModuleNumber, heapPointer);
  return index >= 0 && AsmLabels.LabelTable[static_cast<size_t>(index)].IsExternal;
}

} // namespace

std::string AsmErrorMessage(AsmErr error) {
  switch (error) {
  case AsmErr::UndefinedIdentifier:
  case AsmErr::ExternalNotGlobal:
    return ListedText(error) + Cp1252ToUtf8(AsmLine.TermText);
  case AsmErr::MultipleLabel:
    return ListedText(error) + Cp1252ToUtf8(AsmLine.LineLabel);
  case AsmErr::BadRslSource:
    return ListedText(error) + Cp1252ToUtf8(LineText.CurrentLine);
  case AsmErr::Detail:
    return LineText.AsmErrorText;
  case AsmErr::BadRslLine:
    // The line as an editor numbers it, as the "Line #" line under the message does.
    return ListedText(error) + std::to_string(AsmModule.LineIndex + 1) + ": " + LineText.AsmErrorText;
  default:
    return ListedText(error);
  }
}

namespace {

std::string ModuleFileLine() {
  return "File: " + ExtractFileName(AssemblerPass.CurrentModuleFile) + "   Line #" +
         std::to_string(AsmModule.LineIndex + 1);
}

// `nameModule`: pass 1 of a source line, which otherwise shows only the line, names its module
// too.
void ReportAsmError(AsmErr error, bool nameModule) {
  if (AssemblerPass.AsmErrorRaised)
    return;
  AssemblerPass.AsmErrorRaised = true;
  AssemblerPass.ErrorWithoutLine = false;
  FillCurrentRecordText();
  // A project without the runtime library fails at whichever of the library's names its
  // program uses first; what it lacks is the library, not a line of its own.
  if (error == AsmErr::ExternalNotGlobal && !AssemblerPass.SingleFileMode && RuntimeLibraryMissing()) {
    ShowAsmLine("The project must list Runtime.Asm among its sources: compiled programs need the "
                "runtime library, which defines " + Cp1252ToUtf8(AsmLine.TermText));
    AssemblerPass.ErrorWithoutLine = true;
    return;
  }
  std::string text = AsmErrorMessage(error);
  if (AsmModule.IncludeActive)
    text = AsmModule.AsmIncludeFileName + ": " + text;
  ShowAsmLine(text);
  if (AssemblerPass.SourceMode && AssemblerPass.PassNumber == 1) {
    if (nameModule)
      ShowAsmLine(ModuleFileLine());
    ShowAsmLine(Cp1252ToUtf8(LineText.CurrentLine));
    return;
  }
  ShowAsmLine(ModuleFileLine());
  // A broken record is shown as it stands; any other error shows the source line the record
  // was assembled from.
  const bool recordFault = error == AsmErr::BadRslLine || error == AsmErr::BadRslSource;
  ShowAsmLine(Cp1252ToUtf8(recordFault ? LineText.CurrentLine : RecordSourceLine(LineText.CurrentLine)));
}

} // namespace

void AsmLimitError(AsmErr error, bool atLine) {
  if (atLine) {
    ReportAsmError(error, true);
    return;
  }
  if (AssemblerPass.AsmErrorRaised)
    return;
  AssemblerPass.AsmErrorRaised = true;
  AssemblerPass.ErrorWithoutLine = true;
  ShowAsmLine(AsmErrorMessage(error));
  ShowAsmLine("File: " + ExtractFileName(AssemblerPass.CurrentModuleFile));
}

void AsmError(AsmErr error) { ReportAsmError(error, false); }
