#pragma once
// The line assembler: the table of mnemonics and directives with their ids, the handler table
// that every handler unit registers into, and the assembly of a module's lines.
//
// A handler is a routine without arguments. It reads its operands (NextOperandToken,
// GetOperand, ...), emits through the emission routines, and clears AsmLine.SyntaxPending when
// it accepts the line; a line left unaccepted ends with error 0. Handlers run in every pass so
// that every pass computes the same sizes; only the final pass stores bytes.
//
// Registering: a handler unit offers one routine `RegisterXxxHandlers()` that calls
// RegisterAsmHandler for each of its ids, and adds that call to InitAsmTables
// (line_assembler.cpp). An id without a handler refuses its line with error 0.

#include "assembler/assembler_state.h"

#include <array>
#include <cstdint>
#include <string>

// Every mnemonic and directive once, in character-code order (the pseudo-instructions, which
// begin with ".", first): its id's name (".CALL" is mnDotCALL), its text, and whether its lines
// emit program words (Instruction) or not (Directive). A name's position is its id, and ids are
// stored in .RSL files, so the order is part of that format.
#define MNEMONIC_LIST(X)                                                                                     \
  X(DotCALL, ".CALL", Instruction)                                                                           \
  X(DotCALLZ, ".CALLZ", Instruction)                                                                         \
  X(DotJMP, ".JMP", Instruction)                                                                             \
  X(DotJMPCC, ".JMPCC", Instruction)                                                                         \
  X(DotJMPCS, ".JMPCS", Instruction)                                                                         \
  X(DotJMPEQ, ".JMPEQ", Instruction)                                                                         \
  X(DotJMPNE, ".JMPNE", Instruction)                                                                         \
  X(DotLDB, ".LDB", Instruction)                                                                             \
  X(DotLDL, ".LDL", Instruction)                                                                             \
  X(DotLDLI, ".LDLI", Instruction)                                                                           \
  X(DotLDW, ".LDW", Instruction)                                                                             \
  X(DotLDWI, ".LDWI", Instruction)                                                                           \
  X(DotLPM, ".LPM", Instruction)                                                                             \
  X(DotPOP, ".POP", Instruction)                                                                             \
  X(DotPOPBA, ".POPBA", Instruction)                                                                         \
  X(DotPOPBB, ".POPBB", Instruction)                                                                         \
  X(DotPOPLA, ".POPLA", Instruction)                                                                         \
  X(DotPOPLB, ".POPLB", Instruction)                                                                         \
  X(DotPOPWA, ".POPWA", Instruction)                                                                         \
  X(DotPOPWB, ".POPWB", Instruction)                                                                         \
  X(DotPUSH, ".PUSH", Instruction)                                                                           \
  X(DotPUSHBA, ".PUSHBA", Instruction)                                                                       \
  X(DotPUSHBB, ".PUSHBB", Instruction)                                                                       \
  X(DotPUSHLA, ".PUSHLA", Instruction)                                                                       \
  X(DotPUSHLB, ".PUSHLB", Instruction)                                                                       \
  X(DotPUSHWA, ".PUSHWA", Instruction)                                                                       \
  X(DotPUSHWB, ".PUSHWB", Instruction)                                                                       \
  X(DotPUSHZ, ".PUSHZ", Instruction)                                                                         \
  X(DotSTB, ".STB", Instruction)                                                                             \
  X(DotSTL, ".STL", Instruction)                                                                             \
  X(DotSTW, ".STW", Instruction)                                                                             \
  X(ABS, "ABS", Directive)                                                                                   \
  X(ADC, "ADC", Instruction)                                                                                 \
  X(ADD, "ADD", Instruction)                                                                                 \
  X(ADIW, "ADIW", Instruction)                                                                               \
  X(AND, "AND", Instruction)                                                                                 \
  X(ANDI, "ANDI", Instruction)                                                                               \
  X(ASR, "ASR", Instruction)                                                                                 \
  X(BCLR, "BCLR", Instruction)                                                                               \
  X(BLD, "BLD", Instruction)                                                                                 \
  X(BRBC, "BRBC", Instruction)                                                                               \
  X(BRBS, "BRBS", Instruction)                                                                               \
  X(BRCC, "BRCC", Instruction)                                                                               \
  X(BRCS, "BRCS", Instruction)                                                                               \
  X(BREQ, "BREQ", Instruction)                                                                               \
  X(BRGE, "BRGE", Instruction)                                                                               \
  X(BRHC, "BRHC", Instruction)                                                                               \
  X(BRHS, "BRHS", Instruction)                                                                               \
  X(BRID, "BRID", Instruction)                                                                               \
  X(BRIE, "BRIE", Instruction)                                                                               \
  X(BRLO, "BRLO", Instruction)                                                                               \
  X(BRLT, "BRLT", Instruction)                                                                               \
  X(BRMI, "BRMI", Instruction)                                                                               \
  X(BRNE, "BRNE", Instruction)                                                                               \
  X(BRPL, "BRPL", Instruction)                                                                               \
  X(BRSH, "BRSH", Instruction)                                                                               \
  X(BRTC, "BRTC", Instruction)                                                                               \
  X(BRTS, "BRTS", Instruction)                                                                               \
  X(BRVC, "BRVC", Instruction)                                                                               \
  X(BRVS, "BRVS", Instruction)                                                                               \
  X(BSET, "BSET", Instruction)                                                                               \
  X(BST, "BST", Instruction)                                                                                 \
  X(CALL, "CALL", Instruction)                                                                               \
  X(CBI, "CBI", Instruction)                                                                                 \
  X(CBR, "CBR", Instruction)                                                                                 \
  X(CLC, "CLC", Instruction)                                                                                 \
  X(CLH, "CLH", Instruction)                                                                                 \
  X(CLI, "CLI", Instruction)                                                                                 \
  X(CLN, "CLN", Instruction)                                                                                 \
  X(CLR, "CLR", Instruction)                                                                                 \
  X(CLS, "CLS", Instruction)                                                                                 \
  X(CLT, "CLT", Instruction)                                                                                 \
  X(CLV, "CLV", Instruction)                                                                                 \
  X(CLZ, "CLZ", Instruction)                                                                                 \
  X(CODE, "CODE", Directive)                                                                                 \
  X(CODESP, "CODESP", Directive)                                                                             \
  X(COFF_FE, "COFF_FE", Directive)                                                                           \
  X(COFF_FN, "COFF_FN", Directive)                                                                           \
  X(COFF_SM, "COFF_SM", Directive)                                                                           \
  X(COFF_VR, "COFF_VR", Directive)                                                                           \
  X(COM, "COM", Instruction)                                                                                 \
  X(CONST, "CONST", Directive)                                                                               \
  X(CP, "CP", Instruction)                                                                                   \
  X(CPC, "CPC", Instruction)                                                                                 \
  X(CPI, "CPI", Instruction)                                                                                 \
  X(CPSE, "CPSE", Instruction)                                                                               \
  X(DATA, "DATA", Directive)                                                                                 \
  X(DB, "DB", Directive)                                                                                     \
  X(DCA, "DCA", Directive)                                                                                   \
  X(DEC, "DEC", Instruction)                                                                                 \
  X(DEF, "DEF", Directive)                                                                                   \
  X(DEFREG, "DEFREG", Directive)                                                                             \
  X(DL, "DL", Directive)                                                                                     \
  X(DS, "DS", Directive)                                                                                     \
  X(DVAR, "DVAR", Directive)                                                                                 \
  X(DW, "DW", Directive)                                                                                     \
  X(E2DATA, "E2DATA", Directive)                                                                             \
  X(ELPM, "ELPM", Instruction)                                                                               \
  X(END, "END", Directive)                                                                                   \
  X(ENDIF, "ENDIF", Directive)                                                                               \
  X(EOR, "EOR", Instruction)                                                                                 \
  X(EQU, "EQU", Directive)                                                                                   \
  X(EXLPM, "EXLPM", Directive)                                                                               \
  X(EXT, "EXT", Directive)                                                                                   \
  X(EXTERN, "EXTERN", Directive)                                                                             \
  X(FILE, "FILE", Directive)                                                                                 \
  X(FMUL, "FMUL", Instruction)                                                                               \
  X(FMULS, "FMULS", Instruction)                                                                             \
  X(FMULSU, "FMULSU", Instruction)                                                                           \
  X(GLOBAL, "GLOBAL", Directive)                                                                             \
  X(ICALL, "ICALL", Instruction)                                                                             \
  X(IFFALSE, "IFFALSE", Directive)                                                                           \
  X(IFREF, "IFREF", Directive)                                                                               \
  X(IFTRUE, "IFTRUE", Directive)                                                                             \
  X(IJMP, "IJMP", Instruction)                                                                               \
  X(IMPORT, "IMPORT", Directive)                                                                             \
  X(IN, "IN", Instruction)                                                                                   \
  X(INC, "INC", Instruction)                                                                                 \
  X(INCLUDE, "INCLUDE", Directive)                                                                           \
  X(JMP, "JMP", Instruction)                                                                                 \
  X(LD, "LD", Instruction)                                                                                   \
  X(LDD, "LDD", Instruction)                                                                                 \
  X(LDI, "LDI", Instruction)                                                                                 \
  X(LDS, "LDS", Instruction)                                                                                 \
  X(LIBRARY, "LIBRARY", Directive)                                                                           \
  X(LINE, "LINE", Directive)                                                                                 \
  X(LINK, "LINK", Directive)                                                                                 \
  X(LLCHAR, "LLCHAR", Directive)                                                                             \
  X(LOAD, "LOAD", Directive)                                                                                 \
  X(LPM, "LPM", Instruction)                                                                                 \
  X(LSL, "LSL", Instruction)                                                                                 \
  X(LSR, "LSR", Instruction)                                                                                 \
  X(MACRO, "MACRO", Directive)                                                                               \
  X(MEMERR, "MEMERR", Directive)                                                                             \
  X(MOV, "MOV", Instruction)                                                                                 \
  X(MOVW, "MOVW", Instruction)                                                                               \
  X(MUL, "MUL", Instruction)                                                                                 \
  X(MULS, "MULS", Instruction)                                                                               \
  X(MULSU, "MULSU", Instruction)                                                                             \
  X(NEG, "NEG", Instruction)                                                                                 \
  X(NOP, "NOP", Instruction)                                                                                 \
  X(OR, "OR", Instruction)                                                                                   \
  X(ORG, "ORG", Directive)                                                                                   \
  X(ORI, "ORI", Instruction)                                                                                 \
  X(OUT, "OUT", Instruction)                                                                                 \
  X(POP, "POP", Instruction)                                                                                 \
  X(PUBLIC, "PUBLIC", Directive)                                                                             \
  X(PUSH, "PUSH", Instruction)                                                                               \
  X(RCALL, "RCALL", Instruction)                                                                             \
  X(REGADD, "REGADD", Directive)                                                                             \
  X(REGEND, "REGEND", Directive)                                                                             \
  X(REGNOT, "REGNOT", Directive)                                                                             \
  X(REGUSE, "REGUSE", Directive)                                                                             \
  X(REPORT, "REPORT", Directive)                                                                             \
  X(RET, "RET", Instruction)                                                                                 \
  X(RETI, "RETI", Instruction)                                                                               \
  X(RJMP, "RJMP", Instruction)                                                                               \
  X(ROL, "ROL", Instruction)                                                                                 \
  X(ROR, "ROR", Instruction)                                                                                 \
  X(RUNEND, "RUNEND", Directive)                                                                             \
  X(SBC, "SBC", Instruction)                                                                                 \
  X(SBCI, "SBCI", Instruction)                                                                               \
  X(SBI, "SBI", Instruction)                                                                                 \
  X(SBIC, "SBIC", Instruction)                                                                               \
  X(SBIS, "SBIS", Instruction)                                                                               \
  X(SBIW, "SBIW", Instruction)                                                                               \
  X(SBR, "SBR", Instruction)                                                                                 \
  X(SBRC, "SBRC", Instruction)                                                                               \
  X(SBRS, "SBRS", Instruction)                                                                               \
  X(SEC, "SEC", Instruction)                                                                                 \
  X(SEH, "SEH", Instruction)                                                                                 \
  X(SEI, "SEI", Instruction)                                                                                 \
  X(SEN, "SEN", Instruction)                                                                                 \
  X(SER, "SER", Instruction)                                                                                 \
  X(SES, "SES", Instruction)                                                                                 \
  X(SET, "SET", Instruction)                                                                                 \
  X(SEV, "SEV", Instruction)                                                                                 \
  X(SEZ, "SEZ", Instruction)                                                                                 \
  X(SLEEP, "SLEEP", Instruction)                                                                             \
  X(SPM, "SPM", Instruction)                                                                                 \
  X(ST, "ST", Instruction)                                                                                   \
  X(STD, "STD", Instruction)                                                                                 \
  X(STS, "STS", Instruction)                                                                                 \
  X(SUB, "SUB", Instruction)                                                                                 \
  X(SUBI, "SUBI", Instruction)                                                                               \
  X(SWAP, "SWAP", Instruction)                                                                               \
  X(TRIM, "TRIM", Directive)                                                                                 \
  X(TST, "TST", Instruction)                                                                                 \
  X(WDR, "WDR", Instruction)

enum class TMnemonicKind { Instruction, Directive };

enum TMnemonicId : int32_t {
#define X(id, text, kind) mn##id,
  MNEMONIC_LIST(X)
#undef X
};

constexpr int MnemonicCount = 0
#define X(id, text, kind) +1
    MNEMONIC_LIST(X)
#undef X
    ;

using TAsmHandler = void (*)();

extern const std::array<const char*, MnemonicCount> AsmMnemonicTable;
// The names at run time; a name's position is its id (lookup ignores case).
extern TTextLines MnemonicList;
extern std::array<TAsmHandler, MnemonicCount> AsmHandlerTable;

// Fills MnemonicList and the handler table once (later calls do nothing).
void InitAsmTables();
// Installs (or replaces) the handler of one id; ids outside 0..188 are ignored.
// True for the AVR instructions and pseudo-instructions: the lines that emit program words.
bool EmitsInstruction(int32_t id);
void RegisterAsmHandler(int32_t id, TAsmHandler handler);
// The id of a mnemonic or directive name (any case), or -1.
int32_t FindMnemonic(const std::string& name);
// Calls the handler of AsmLine.CurrentMnemonicId; an id without a handler (or out of range)
// leaves the line unaccepted.
void CallMnemonicHandler();

// Assembles the current module's lines (AssemblerPass.ModuleLines) in the current pass.
void AssembleModuleLines();
// Assembles Globals.CurrentLine in source mode (pass 1 of a module with a source).
void AssembleSourceLine();
// The editor's entry for assembling one .ASM file alone (two passes, writes its .RSL only).
void AssembleFile(const std::string& fileName);
// After an error: brings the editor to the offending line of the module (or include file).
void PositionAssemblyError(const std::string& moduleFile);
// The MACRO directive.
void AsmDirectiveMACRO();
