/*
 * Declares the assembler's mnemonic and directive table and the routines that assemble a module's
 * lines. All of it comes from the single MNEMONIC_LIST X-macro. This header expands the list into
 * the id enum and the entry count. The name, text and handler arrays are declared extern here, so
 * one other translation unit defines them, and because they are sized by MnemonicCount they stay
 * aligned with the ids. A line is dispatched by its id, AsmLine.CurrentMnemonicId, which
 * CallMnemonicHandler uses to pick the handler from AsmHandlerTable. Names that share a handler,
 * such as GLOBAL and PUBLIC, still get ids of their own.
 */
#pragma once
// The line assembler: the table of mnemonics and directives with their ids and handlers, and
// the assembly of a module's lines.
//
// A handler is a routine without arguments. It reads its operands (NextOperandToken,
// GetOperand, ...), emits through the emission routines, and clears AsmLine.SyntaxPending when
// it accepts the line; a line left unaccepted ends with SyntaxError. Handlers run in every pass so
// that every pass computes the same sizes; only the final pass stores bytes.
//
// Adding a mnemonic or directive: one line in MNEMONIC_LIST naming its handler, and the handler
// routine in its unit, declared in that unit's header (line_assembler.cpp includes the headers
// of every handler unit). An id whose handler is nullptr refuses its line with SyntaxError.

#include "assembler/assembler_state.h"
#include "base/line_text.h"

#include <array>
#include <cstdint>
#include <string>

// Every mnemonic and directive once, in character-code order (the pseudo-instructions, which
// begin with ".", first): its id's name (".CALL" is mnDotCALL), its text, whether its lines
// emit program words (Instruction) or not (Directive), and its handler (a handler may serve
// several names, as EXT serves EXTERN and IMPORT). A name's position is its id, and ids are
// stored in .RSL files, so the order is part of that format.
#define MNEMONIC_LIST(X)                                                                                     \
  X(DotCALL, ".CALL", Instruction, AsmPseudoCALL)                                                            \
  X(DotCALLZ, ".CALLZ", Instruction, AsmPseudoCALLZ)                                                         \
  X(DotJMP, ".JMP", Instruction, AsmPseudoJMP)                                                               \
  X(DotJMPCC, ".JMPCC", Instruction, AsmPseudoJMPCC)                                                         \
  X(DotJMPCS, ".JMPCS", Instruction, AsmPseudoJMPCS)                                                         \
  X(DotJMPEQ, ".JMPEQ", Instruction, AsmPseudoJMPEQ)                                                         \
  X(DotJMPNE, ".JMPNE", Instruction, AsmPseudoJMPNE)                                                         \
  X(DotLDB, ".LDB", Instruction, AsmPseudoLDB)                                                               \
  X(DotLDL, ".LDL", Instruction, AsmPseudoLDL)                                                               \
  X(DotLDLI, ".LDLI", Instruction, AsmPseudoLDLI)                                                            \
  X(DotLDW, ".LDW", Instruction, AsmPseudoLDW)                                                               \
  X(DotLDWI, ".LDWI", Instruction, AsmPseudoLDWI)                                                            \
  X(DotLPM, ".LPM", Instruction, AsmPseudoLPM)                                                               \
  X(DotPOP, ".POP", Instruction, AsmPseudoPOP)                                                               \
  X(DotPOPBA, ".POPBA", Instruction, AsmPseudoPOPBA)                                                         \
  X(DotPOPBB, ".POPBB", Instruction, AsmPseudoPOPBB)                                                         \
  X(DotPOPLA, ".POPLA", Instruction, AsmPseudoPOPLA)                                                         \
  X(DotPOPLB, ".POPLB", Instruction, AsmPseudoPOPLB)                                                         \
  X(DotPOPWA, ".POPWA", Instruction, AsmPseudoPOPWA)                                                         \
  X(DotPOPWB, ".POPWB", Instruction, AsmPseudoPOPWB)                                                         \
  X(DotPUSH, ".PUSH", Instruction, AsmPseudoPUSH)                                                            \
  X(DotPUSHBA, ".PUSHBA", Instruction, AsmPseudoPUSHBA)                                                      \
  X(DotPUSHBB, ".PUSHBB", Instruction, AsmPseudoPUSHBB)                                                      \
  X(DotPUSHLA, ".PUSHLA", Instruction, AsmPseudoPUSHLA)                                                      \
  X(DotPUSHLB, ".PUSHLB", Instruction, AsmPseudoPUSHLB)                                                      \
  X(DotPUSHWA, ".PUSHWA", Instruction, AsmPseudoPUSHWA)                                                      \
  X(DotPUSHWB, ".PUSHWB", Instruction, AsmPseudoPUSHWB)                                                      \
  X(DotPUSHZ, ".PUSHZ", Instruction, AsmPseudoPUSHZ)                                                         \
  X(DotSTB, ".STB", Instruction, AsmPseudoSTB)                                                               \
  X(DotSTL, ".STL", Instruction, AsmPseudoSTL)                                                               \
  X(DotSTW, ".STW", Instruction, AsmPseudoSTW)                                                               \
  X(ABS, "ABS", Directive, AsmDirectiveABS)                                                                  \
  X(ADC, "ADC", Instruction, AsmInstrADC)                                                                    \
  X(ADD, "ADD", Instruction, AsmInstrADD)                                                                    \
  X(ADIW, "ADIW", Instruction, AsmInstrADIW)                                                                 \
  X(AND, "AND", Instruction, AsmInstrAND)                                                                    \
  X(ANDI, "ANDI", Instruction, AsmInstrANDI)                                                                 \
  X(ASR, "ASR", Instruction, AsmInstrASR)                                                                    \
  X(BCLR, "BCLR", Instruction, AsmInstrBCLR)                                                                 \
  X(BLD, "BLD", Instruction, AsmInstrBLD)                                                                    \
  X(BRBC, "BRBC", Instruction, AsmInstrBRBC)                                                                 \
  X(BRBS, "BRBS", Instruction, AsmInstrBRBS)                                                                 \
  X(BRCC, "BRCC", Instruction, AsmInstrBRCC)                                                                 \
  X(BRCS, "BRCS", Instruction, AsmInstrBRCS)                                                                 \
  X(BREQ, "BREQ", Instruction, AsmInstrBREQ)                                                                 \
  X(BRGE, "BRGE", Instruction, AsmInstrBRGE)                                                                 \
  X(BRHC, "BRHC", Instruction, AsmInstrBRHC)                                                                 \
  X(BRHS, "BRHS", Instruction, AsmInstrBRHS)                                                                 \
  X(BRID, "BRID", Instruction, AsmInstrBRID)                                                                 \
  X(BRIE, "BRIE", Instruction, AsmInstrBRIE)                                                                 \
  X(BRLO, "BRLO", Instruction, AsmInstrBRLO)                                                                 \
  X(BRLT, "BRLT", Instruction, AsmInstrBRLT)                                                                 \
  X(BRMI, "BRMI", Instruction, AsmInstrBRMI)                                                                 \
  X(BRNE, "BRNE", Instruction, AsmInstrBRNE)                                                                 \
  X(BRPL, "BRPL", Instruction, AsmInstrBRPL)                                                                 \
  X(BRSH, "BRSH", Instruction, AsmInstrBRSH)                                                                 \
  X(BRTC, "BRTC", Instruction, AsmInstrBRTC)                                                                 \
  X(BRTS, "BRTS", Instruction, AsmInstrBRTS)                                                                 \
  X(BRVC, "BRVC", Instruction, AsmInstrBRVC)                                                                 \
  X(BRVS, "BRVS", Instruction, AsmInstrBRVS)                                                                 \
  X(BSET, "BSET", Instruction, AsmInstrBSET)                                                                 \
  X(BST, "BST", Instruction, AsmInstrBST)                                                                    \
  X(CALL, "CALL", Instruction, AsmInstrCALL)                                                                 \
  X(CBI, "CBI", Instruction, AsmInstrCBI)                                                                    \
  X(CBR, "CBR", Instruction, AsmInstrCBR)                                                                    \
  X(CLC, "CLC", Instruction, AsmInstrCLC)                                                                    \
  X(CLH, "CLH", Instruction, AsmInstrCLH)                                                                    \
  X(CLI, "CLI", Instruction, AsmInstrCLI)                                                                    \
  X(CLN, "CLN", Instruction, AsmInstrCLN)                                                                    \
  X(CLR, "CLR", Instruction, AsmInstrCLR)                                                                    \
  X(CLS, "CLS", Instruction, AsmInstrCLS)                                                                    \
  X(CLT, "CLT", Instruction, AsmInstrCLT)                                                                    \
  X(CLV, "CLV", Instruction, AsmInstrCLV)                                                                    \
  X(CLZ, "CLZ", Instruction, AsmInstrCLZ)                                                                    \
  X(CODE, "CODE", Directive, AsmDirectiveCODE)                                                               \
  X(CODESP, "CODESP", Directive, AsmDirectiveCODESP)                                                         \
  X(COFF_FE, "COFF_FE", Directive, AsmDirectiveCOFF_FE)                                                      \
  X(COFF_FN, "COFF_FN", Directive, AsmDirectiveCOFF_FN)                                                      \
  X(COFF_SM, "COFF_SM", Directive, AsmDirectiveCOFF_SM)                                                      \
  X(COFF_VR, "COFF_VR", Directive, AsmDirectiveCOFF_VR)                                                      \
  X(COM, "COM", Instruction, AsmInstrCOM)                                                                    \
  X(CONST, "CONST", Directive, AsmDirectiveCONST)                                                            \
  X(CP, "CP", Instruction, AsmInstrCP)                                                                       \
  X(CPC, "CPC", Instruction, AsmInstrCPC)                                                                    \
  X(CPI, "CPI", Instruction, AsmInstrCPI)                                                                    \
  X(CPSE, "CPSE", Instruction, AsmInstrCPSE)                                                                 \
  X(DATA, "DATA", Directive, AsmDirectiveDATA)                                                               \
  X(DB, "DB", Directive, AsmDirectiveDB)                                                                     \
  X(DCA, "DCA", Directive, AsmDirectiveDCA)                                                                  \
  X(DEC, "DEC", Instruction, AsmInstrDEC)                                                                    \
  X(DEF, "DEF", Directive, AsmDirectiveDEF)                                                                  \
  X(DEFREG, "DEFREG", Directive, AsmDirectiveDEFREG)                                                         \
  X(DL, "DL", Directive, AsmDirectiveDL)                                                                     \
  X(DS, "DS", Directive, AsmDirectiveDS)                                                                     \
  X(DVAR, "DVAR", Directive, AsmDirectiveDVAR)                                                               \
  X(DW, "DW", Directive, AsmDirectiveDW)                                                                     \
  X(E2DATA, "E2DATA", Directive, AsmDirectiveE2DATA)                                                         \
  X(ELPM, "ELPM", Instruction, AsmInstrELPM)                                                                 \
  X(END, "END", Directive, AsmDirectiveEND)                                                                  \
  X(ENDIF, "ENDIF", Directive, AsmDirectiveENDIF)                                                            \
  X(EOR, "EOR", Instruction, AsmInstrEOR)                                                                    \
  X(EQU, "EQU", Directive, AsmDirectiveEQU)                                                                  \
  X(EXLPM, "EXLPM", Directive, AsmDirectiveEXLPM)                                                            \
  X(EXT, "EXT", Directive, AsmDirectiveEXT)                                                                  \
  X(EXTERN, "EXTERN", Directive, AsmDirectiveEXT)                                                            \
  X(FILE, "FILE", Directive, AsmDirectiveFILE)                                                               \
  X(FMUL, "FMUL", Instruction, AsmInstrFMUL)                                                                 \
  X(FMULS, "FMULS", Instruction, AsmInstrFMULS)                                                              \
  X(FMULSU, "FMULSU", Instruction, AsmInstrFMULSU)                                                           \
  X(GLOBAL, "GLOBAL", Directive, AsmDirectiveGLOBAL)                                                         \
  X(ICALL, "ICALL", Instruction, AsmInstrICALL)                                                              \
  X(IFFALSE, "IFFALSE", Directive, AsmDirectiveIFFALSE)                                                      \
  X(IFREF, "IFREF", Directive, AsmDirectiveIFREF)                                                            \
  X(IFTRUE, "IFTRUE", Directive, AsmDirectiveIFTRUE)                                                         \
  X(IJMP, "IJMP", Instruction, AsmInstrIJMP)                                                                 \
  X(IMPORT, "IMPORT", Directive, AsmDirectiveEXT)                                                            \
  X(IN, "IN", Instruction, AsmInstrIN)                                                                       \
  X(INC, "INC", Instruction, AsmInstrINC)                                                                    \
  X(INCLUDE, "INCLUDE", Directive, AsmDirectiveINCLUDE)                                                      \
  X(JMP, "JMP", Instruction, AsmInstrJMP)                                                                    \
  X(LD, "LD", Instruction, AsmInstrLD)                                                                       \
  X(LDD, "LDD", Instruction, AsmInstrLDD)                                                                    \
  X(LDI, "LDI", Instruction, AsmInstrLDI)                                                                    \
  X(LDS, "LDS", Instruction, AsmInstrLDS)                                                                    \
  X(LIBRARY, "LIBRARY", Directive, AsmDirectiveLIBRARY)                                                      \
  X(LINE, "LINE", Directive, AsmDirectiveLINE)                                                               \
  X(LINK, "LINK", Directive, AsmDirectiveLINK)                                                               \
  X(LLCHAR, "LLCHAR", Directive, AsmDirectiveLLCHAR)                                                         \
  X(LOAD, "LOAD", Directive, AsmDirectiveLOAD)                                                               \
  X(LPM, "LPM", Instruction, AsmInstrLPM)                                                                    \
  X(LSL, "LSL", Instruction, AsmInstrLSL)                                                                    \
  X(LSR, "LSR", Instruction, AsmInstrLSR)                                                                    \
  X(MACRO, "MACRO", Directive, AsmDirectiveMACRO)                                                            \
  X(MEMERR, "MEMERR", Directive, AsmDirectiveMEMERR)                                                         \
  X(MOV, "MOV", Instruction, AsmInstrMOV)                                                                    \
  X(MOVW, "MOVW", Instruction, AsmInstrMOVW)                                                                 \
  X(MUL, "MUL", Instruction, AsmInstrMUL)                                                                    \
  X(MULS, "MULS", Instruction, AsmInstrMULS)                                                                 \
  X(MULSU, "MULSU", Instruction, AsmInstrMULSU)                                                              \
  X(NEG, "NEG", Instruction, AsmInstrNEG)                                                                    \
  X(NOP, "NOP", Instruction, AsmInstrNOP)                                                                    \
  X(OR, "OR", Instruction, AsmInstrOR)                                                                       \
  X(ORG, "ORG", Directive, AsmDirectiveORG)                                                                  \
  X(ORI, "ORI", Instruction, AsmInstrORI)                                                                    \
  X(OUT, "OUT", Instruction, AsmInstrOUT)                                                                    \
  X(POP, "POP", Instruction, AsmInstrPOP)                                                                    \
  X(PUBLIC, "PUBLIC", Directive, AsmDirectiveGLOBAL)                                                         \
  X(PUSH, "PUSH", Instruction, AsmInstrPUSH)                                                                 \
  X(RCALL, "RCALL", Instruction, AsmInstrRCALL)                                                              \
  X(REGADD, "REGADD", Directive, AsmDirectiveREGADD)                                                         \
  X(REGEND, "REGEND", Directive, AsmDirectiveREGEND)                                                         \
  X(REGNOT, "REGNOT", Directive, AsmDirectiveREGNOT)                                                         \
  X(REGUSE, "REGUSE", Directive, AsmDirectiveREGUSE)                                                         \
  X(REPORT, "REPORT", Directive, AsmDirectiveREPORT)                                                         \
  X(RET, "RET", Instruction, AsmInstrRET)                                                                    \
  X(RETI, "RETI", Instruction, AsmInstrRETI)                                                                 \
  X(RJMP, "RJMP", Instruction, AsmInstrRJMP)                                                                 \
  X(ROL, "ROL", Instruction, AsmInstrROL)                                                                    \
  X(ROR, "ROR", Instruction, AsmInstrROR)                                                                    \
  X(RUNEND, "RUNEND", Directive, AsmDirectiveRUNEND)                                                         \
  X(SBC, "SBC", Instruction, AsmInstrSBC)                                                                    \
  X(SBCI, "SBCI", Instruction, AsmInstrSBCI)                                                                 \
  X(SBI, "SBI", Instruction, AsmInstrSBI)                                                                    \
  X(SBIC, "SBIC", Instruction, AsmInstrSBIC)                                                                 \
  X(SBIS, "SBIS", Instruction, AsmInstrSBIS)                                                                 \
  X(SBIW, "SBIW", Instruction, AsmInstrSBIW)                                                                 \
  X(SBR, "SBR", Instruction, AsmInstrSBR)                                                                    \
  X(SBRC, "SBRC", Instruction, AsmInstrSBRC)                                                                 \
  X(SBRS, "SBRS", Instruction, AsmInstrSBRS)                                                                 \
  X(SEC, "SEC", Instruction, AsmInstrSEC)                                                                    \
  X(SEH, "SEH", Instruction, AsmInstrSEH)                                                                    \
  X(SEI, "SEI", Instruction, AsmInstrSEI)                                                                    \
  X(SEN, "SEN", Instruction, AsmInstrSEN)                                                                    \
  X(SER, "SER", Instruction, AsmInstrSER)                                                                    \
  X(SES, "SES", Instruction, AsmInstrSES)                                                                    \
  X(SET, "SET", Instruction, AsmInstrSET)                                                                    \
  X(SEV, "SEV", Instruction, AsmInstrSEV)                                                                    \
  X(SEZ, "SEZ", Instruction, AsmInstrSEZ)                                                                    \
  X(SLEEP, "SLEEP", Instruction, AsmInstrSLEEP)                                                              \
  X(SPM, "SPM", Instruction, AsmInstrSPM)                                                                    \
  X(ST, "ST", Instruction, AsmInstrST)                                                                       \
  X(STD, "STD", Instruction, AsmInstrSTD)                                                                    \
  X(STS, "STS", Instruction, AsmInstrSTS)                                                                    \
  X(SUB, "SUB", Instruction, AsmInstrSUB)                                                                    \
  X(SUBI, "SUBI", Instruction, AsmInstrSUBI)                                                                 \
  X(SWAP, "SWAP", Instruction, AsmInstrSWAP)                                                                 \
  X(TRIM, "TRIM", Directive, AsmDirectiveTRIM)                                                               \
  X(TST, "TST", Instruction, AsmInstrTST)                                                                    \
  X(WDR, "WDR", Instruction, AsmInstrWDR)

// The kind is the third argument of every MNEMONIC_LIST entry, written as a bare name. Because
// this is a scoped enum, any expansion that needs it must spell it TMnemonicKind::kind. Every
// pseudo-instruction beginning with "." is an Instruction, so the kind does not follow the dot
// prefix.
enum class TMnemonicKind { Instruction, Directive };

// The enum is unscoped with an int32_t base, so an id converts to int32_t without a cast, matching
// the int32_t parameters of EmitsInstruction, RepeatableMnemonic and FindMnemonic. Values start at
// 0 and follow list order: the 31 dot entries take 0 to 30, so mnDotCALL is 0 and mnABS is 31. The
// value -1 that FindMnemonic returns is never a member. Inserting an entry anywhere but the end
// shifts every later id by one, which changes the meaning of ids already stored in .RSL files.
enum TMnemonicId : int32_t {
// Each entry becomes mn followed by its id by token pasting, for example DotCALL becomes
// mnDotCALL. The text, kind and handler arguments are dropped in this expansion. The comma after
// the last entry is allowed in an enum, so the list needs no special final entry.
#define X(id, text, kind, handler) mn##id,
  MNEMONIC_LIST(X)
#undef X
};

// Each entry expands to "+1", so the expression reads 0 +1 +1 … and counts the entries. Since ids
// run from 0 in list order, the count is one past the last id: valid ids are 0 to MnemonicCount-1.
// Being constexpr, it can size the std::array tables below, which ties their lengths to the enum
// at compile time.
constexpr int MnemonicCount = 0
#define X(id, text, kind, handler) +1
    MNEMONIC_LIST(X)
#undef X
    ;

using TAsmHandler = void (*)();

// This holds one text per id, read-only through const pointers to const chars, unlike
// AsmHandlerTable, whose entries tests overwrite. Its length is MnemonicCount, so a table built
// from a different number of entries than the enum will not match the declared type.
extern const std::array<const char*, MnemonicCount> AsmMnemonicTable;
// The names at run time; a name's position is its id (lookup ignores case).
extern TTextLines MnemonicList;
// The handler of each id, as MNEMONIC_LIST names it until a test puts in one of its own.
extern std::array<TAsmHandler, MnemonicCount> AsmHandlerTable;

// Fills MnemonicList once (later calls do nothing).
void InitAsmTables();
// True for the AVR instructions and pseudo-instructions: the lines that emit program words.
bool EmitsInstruction(int32_t id);
// Puts back the handlers that MNEMONIC_LIST names (tests replace entries of AsmHandlerTable).
void ResetAsmHandlers();
// True for the AVR instructions whose lines do the same in every pass as long as they read no
// name: those that neither depend on their own address nor on the fitting or EXLPM.
bool RepeatableMnemonic(int32_t id);
// The id of a mnemonic or directive name (any case), or -1.
int32_t FindMnemonic(const std::string& name);
// Calls the handler of AsmLine.CurrentMnemonicId; an id without a handler (or out of range)
// leaves the line unaccepted.
void CallMnemonicHandler();

// Assembles the current module's lines (AssemblerPass.ModuleLines) in the current pass.
void AssembleModuleLines();
// Assembles LineText.CurrentLine in source mode (pass 1 of a module with a source).
void AssembleSourceLine();
// The editor's entry for assembling one .ASM file alone (two passes, writes its .RSL only).
void AssembleFile(const std::string& fileName);
// After an error: brings the editor to the offending line of the module (or include file).
void PositionAssemblyError(const std::string& moduleFile);
// The MACRO directive.
void AsmDirectiveMACRO();
