#include "assembler/asm_errors.h"

#include "assembler/assembler_state.h"
#include "assembler/rsl_format.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"

std::string AsmErrorMessage(uint16_t code) {
  switch (code) {
  case 0: return "Syntax error";
  case 1: return "Not a Mnemonic or Directive";
  case 2: return "Identifier not defined: " + AsmLine.TermText;
  case 3: return "Multiple definition of this label: " + AsmLine.LineLabel;
  case 4: return "Too many labels in project";
  case 5: return "Byte allocated ouside of memory range";
  case 6: return "Unsupported argument for ORG directive";
  case 7: return "Bit expression must evaluate to 0-7";
  case 8: return "Relative Branch destination not reachable";
  case 9: return "Labels not permitted inside Macros";
  case 10: return "Label not found during multiple pass";
  case 11: return "parameter out of range";
  case 12: return "DDIR directives not permitted during Autoscale";
  case 13: return "Scale directive only allowed in longword mode";
  case 14: return "Unterminated string";
  case 15: return "External identifier not defined global: " + AsmLine.TermText;
  case 16: return "Equate has no identifier";
  case 17: return "\"Endif\" without matching \"if\"";
  case 18: return "\"Ifref\" may not be nested inside another \"If\"";
  case 19: return "Load address greater than 16MB";
  case 20: return "IncludeFile not found";
  case 21: return "Nested include files not supported";
  case 22: return "Syntax error during macro expansion";
  case 23: return "Macro argument number not defined";
  case 24: return "Multiple use of CODESP not valid";
  case 25: return "Register tracking variable not defined";
  case 26: return "Constant expression out of range";
  case 27: return "No current tracking variable active (##)";
  case 28: return "Register name too short (3 chars minimum)";
  case 30: return "Unbalanced \"if\" statement in source";
  case 32: return "Value not in range for register (0-31)";
  case 33: return "Global label never defined";
  case 34: return "Error in RSL source file: " + Globals.CurrentLine;
  case 100: return Globals.AsmErrorText;
  case 101:
    return "Error in RSL on line " + std::to_string(AsmModule.LineIndex) + ": " +
           Globals.AsmErrorText;
  default: return "";
  }
}

void AsmError(uint16_t code) {
  if (AssemblerPass.AsmErrorRaised)
    return;
  FillCurrentRecordText();
  std::string text = AsmErrorMessage(code);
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
