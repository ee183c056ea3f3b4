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

constexpr int MnemonicCount = 189;

// Mnemonic ids: the position in AsmMnemonicTable. They are stored in .RSL files, so the order
// is part of that format. Pseudo-instructions (".CALL" ...) are spelt mnDotCALL ...
enum TMnemonicId : int32_t {
  mnDotCALL = 0,
  mnDotCALLZ = 1,
  mnDotJMP = 2,
  mnDotJMPCC = 3,
  mnDotJMPCS = 4,
  mnDotJMPEQ = 5,
  mnDotJMPNE = 6,
  mnDotLDB = 7,
  mnDotLDL = 8,
  mnDotLDLI = 9,
  mnDotLDW = 10,
  mnDotLDWI = 11,
  mnDotLPM = 12,
  mnDotPOP = 13,
  mnDotPOPBA = 14,
  mnDotPOPBB = 15,
  mnDotPOPLA = 16,
  mnDotPOPLB = 17,
  mnDotPOPWA = 18,
  mnDotPOPWB = 19,
  mnDotPUSH = 20,
  mnDotPUSHBA = 21,
  mnDotPUSHBB = 22,
  mnDotPUSHLA = 23,
  mnDotPUSHLB = 24,
  mnDotPUSHWA = 25,
  mnDotPUSHWB = 26,
  mnDotPUSHZ = 27,
  mnDotSTB = 28,
  mnDotSTL = 29,
  mnDotSTW = 30,
  mnABS = 31,
  mnADC = 32,
  mnADD = 33,
  mnADIW = 34,
  mnAND = 35,
  mnANDI = 36,
  mnASR = 37,
  mnBCLR = 38,
  mnBLD = 39,
  mnBRBC = 40,
  mnBRBS = 41,
  mnBRCC = 42,
  mnBRCS = 43,
  mnBREQ = 44,
  mnBRGE = 45,
  mnBRHC = 46,
  mnBRHS = 47,
  mnBRID = 48,
  mnBRIE = 49,
  mnBRLO = 50,
  mnBRLT = 51,
  mnBRMI = 52,
  mnBRNE = 53,
  mnBRPL = 54,
  mnBRSH = 55,
  mnBRTC = 56,
  mnBRTS = 57,
  mnBRVC = 58,
  mnBRVS = 59,
  mnBSET = 60,
  mnBST = 61,
  mnCALL = 62,
  mnCBI = 63,
  mnCBR = 64,
  mnCLC = 65,
  mnCLH = 66,
  mnCLI = 67,
  mnCLN = 68,
  mnCLR = 69,
  mnCLS = 70,
  mnCLT = 71,
  mnCLV = 72,
  mnCLZ = 73,
  mnCODE = 74,
  mnCODESP = 75,
  mnCOFF_FE = 76,
  mnCOFF_FN = 77,
  mnCOFF_SM = 78,
  mnCOFF_VR = 79,
  mnCOM = 80,
  mnCONST = 81,
  mnCP = 82,
  mnCPC = 83,
  mnCPI = 84,
  mnCPSE = 85,
  mnDATA = 86,
  mnDB = 87,
  mnDCA = 88,
  mnDEC = 89,
  mnDEF = 90,
  mnDEFREG = 91,
  mnDL = 92,
  mnDS = 93,
  mnDVAR = 94,
  mnDW = 95,
  mnE2DATA = 96,
  mnELPM = 97,
  mnEND = 98,
  mnENDIF = 99,
  mnEOR = 100,
  mnEQU = 101,
  mnEXLPM = 102,
  mnEXT = 103,
  mnEXTERN = 104,
  mnFILE = 105,
  mnFMUL = 106,
  mnFMULS = 107,
  mnFMULSU = 108,
  mnGLOBAL = 109,
  mnICALL = 110,
  mnIFFALSE = 111,
  mnIFREF = 112,
  mnIFTRUE = 113,
  mnIJMP = 114,
  mnIMPORT = 115,
  mnIN = 116,
  mnINC = 117,
  mnINCLUDE = 118,
  mnJMP = 119,
  mnLD = 120,
  mnLDD = 121,
  mnLDI = 122,
  mnLDS = 123,
  mnLIBRARY = 124,
  mnLINE = 125,
  mnLINK = 126,
  mnLLCHAR = 127,
  mnLOAD = 128,
  mnLPM = 129,
  mnLSL = 130,
  mnLSR = 131,
  mnMACRO = 132,
  mnMEMERR = 133,
  mnMOV = 134,
  mnMOVW = 135,
  mnMUL = 136,
  mnMULS = 137,
  mnMULSU = 138,
  mnNEG = 139,
  mnNOP = 140,
  mnOR = 141,
  mnORG = 142,
  mnORI = 143,
  mnOUT = 144,
  mnPOP = 145,
  mnPUBLIC = 146,
  mnPUSH = 147,
  mnRCALL = 148,
  mnREGADD = 149,
  mnREGEND = 150,
  mnREGNOT = 151,
  mnREGUSE = 152,
  mnREPORT = 153,
  mnRET = 154,
  mnRETI = 155,
  mnRJMP = 156,
  mnROL = 157,
  mnROR = 158,
  mnRUNEND = 159,
  mnSBC = 160,
  mnSBCI = 161,
  mnSBI = 162,
  mnSBIC = 163,
  mnSBIS = 164,
  mnSBIW = 165,
  mnSBR = 166,
  mnSBRC = 167,
  mnSBRS = 168,
  mnSEC = 169,
  mnSEH = 170,
  mnSEI = 171,
  mnSEN = 172,
  mnSER = 173,
  mnSES = 174,
  mnSET = 175,
  mnSEV = 176,
  mnSEZ = 177,
  mnSLEEP = 178,
  mnSPM = 179,
  mnST = 180,
  mnSTD = 181,
  mnSTS = 182,
  mnSUB = 183,
  mnSUBI = 184,
  mnSWAP = 185,
  mnTRIM = 186,
  mnTST = 187,
  mnWDR = 188,
};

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
