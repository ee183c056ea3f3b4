#include "assembler/line_assembler.h"

#include "assembler/asm_errors.h"
#include "assembler/avr_encoders.h"
#include "assembler/code_emission.h"
#include "assembler/data_directives.h"
#include "assembler/labels.h"
#include "assembler/pseudo_instructions.h"
#include "assembler/register_tracking.h"
#include "platform/file_names.h"
#include "platform/globals.h"

const std::array<const char*, MnemonicCount> AsmMnemonicTable = {
    ".CALL", ".CALLZ", ".JMP", ".JMPCC", ".JMPCS", ".JMPEQ", ".JMPNE", ".LDB",
    ".LDL", ".LDLI", ".LDW", ".LDWI", ".LPM", ".POP", ".POPBA", ".POPBB",
    ".POPLA", ".POPLB", ".POPWA", ".POPWB", ".PUSH", ".PUSHBA", ".PUSHBB", ".PUSHLA",
    ".PUSHLB", ".PUSHWA", ".PUSHWB", ".PUSHZ", ".STB", ".STL", ".STW", "ABS",
    "ADC", "ADD", "ADIW", "AND", "ANDI", "ASR", "BCLR", "BLD",
    "BRBC", "BRBS", "BRCC", "BRCS", "BREQ", "BRGE", "BRHC", "BRHS",
    "BRID", "BRIE", "BRLO", "BRLT", "BRMI", "BRNE", "BRPL", "BRSH",
    "BRTC", "BRTS", "BRVC", "BRVS", "BSET", "BST", "CALL", "CBI",
    "CBR", "CLC", "CLH", "CLI", "CLN", "CLR", "CLS", "CLT",
    "CLV", "CLZ", "CODE", "CODESP", "COFF_FE", "COFF_FN", "COFF_SM", "COFF_VR",
    "COM", "CONST", "CP", "CPC", "CPI", "CPSE", "DATA", "DB",
    "DCA", "DEC", "DEF", "DEFREG", "DL", "DS", "DVAR", "DW",
    "E2DATA", "ELPM", "END", "ENDIF", "EOR", "EQU", "EXLPM", "EXT",
    "EXTERN", "FILE", "FMUL", "FMULS", "FMULSU", "GLOBAL", "ICALL", "IFFALSE",
    "IFREF", "IFTRUE", "IJMP", "IMPORT", "IN", "INC", "INCLUDE", "JMP",
    "LD", "LDD", "LDI", "LDS", "LIBRARY", "LINE", "LINK", "LLCHAR",
    "LOAD", "LPM", "LSL", "LSR", "MACRO", "MEMERR", "MOV", "MOVW",
    "MUL", "MULS", "MULSU", "NEG", "NOP", "OR", "ORG", "ORI",
    "OUT", "POP", "PUBLIC", "PUSH", "RCALL", "REGADD", "REGEND", "REGNOT",
    "REGUSE", "REPORT", "RET", "RETI", "RJMP", "ROL", "ROR", "RUNEND",
    "SBC", "SBCI", "SBI", "SBIC", "SBIS", "SBIW", "SBR", "SBRC",
    "SBRS", "SEC", "SEH", "SEI", "SEN", "SER", "SES", "SET",
    "SEV", "SEZ", "SLEEP", "SPM", "ST", "STD", "STS", "SUB",
    "SUBI", "SWAP", "TRIM", "TST", "WDR",
};

TTextLines MnemonicList;
std::array<TAsmHandler, MnemonicCount> AsmHandlerTable{};

void RegisterAsmHandler(int32_t id, TAsmHandler handler) {
  if (id < 0 || id >= MnemonicCount)
    return;
  AsmHandlerTable[static_cast<size_t>(id)] = handler;
}

void InitAsmTables() {
  if (AssemblerPass.HandlerTablesReady)
    return;
  AssemblerPass.HandlerTablesReady = true;
  MnemonicList.assign(AsmMnemonicTable.begin(), AsmMnemonicTable.end());
  // Each handler unit adds its registration call here.
  RegisterAsmHandler(mnMACRO, AsmDirectiveMACRO);
  RegisterEmissionHandlers();
  RegisterLabelHandlers();
  RegisterDataDirectiveHandlers();
  RegisterRegisterTrackingHandlers();
  RegisterAvrInstructionHandlers();
  RegisterPseudoInstructionHandlers();
}

int32_t FindMnemonic(const std::string& name) {
  InitAsmTables();
  const std::string key = UpperCase(name);
  for (size_t i = 0; i < MnemonicList.size(); ++i)
    if (MnemonicList[i] == key)
      return static_cast<int32_t>(i);
  return -1;
}

void CallMnemonicHandler() {
  const int32_t id = AsmLine.CurrentMnemonicId;
  if (id < 0 || id >= MnemonicCount)
    return;
  const TAsmHandler handler = AsmHandlerTable[static_cast<size_t>(id)];
  if (handler)
    handler();
}

void AssembleModuleLines() {}
void AssembleSourceLine() {}
void AssembleFile(const std::string&) {}
void AsmDirectiveMACRO() {}
