#pragma once
// One handler per AVR mnemonic: reads the operands of the line, checks them, marks the
// registers the instruction writes for register tracking and emits the instruction words
// (built by avr_instruction_words.h). Handlers run in every pass so every pass computes the
// same sizes.

#include "assembler/avr_instruction_words.h"

#include <cstdint>

// Shared with the pseudo-instructions.
// Emits the words of an encoding; a value out of range is ConstantOutOfRange, a refusal leaves
// the line unaccepted. True when words were emitted.
bool EmitInstrWords(const TInstrWords& words);
// Reads a register operand (followed by a comma unless `last`); False leaves the line refused.
bool ReadRegisterOperand(bool last, uint8_t& reg);
// The LPM/ELPM forms: no operand (R0), or Rd with Z or Z+.
void AssembleLpmForms(bool extended);

void AsmInstrADC();
void AsmInstrADD();
void AsmInstrADIW();
void AsmInstrAND();
void AsmInstrANDI();
void AsmInstrASR();
void AsmInstrBCLR();
void AsmInstrBLD();
void AsmInstrBRBC();
void AsmInstrBRBS();
void AsmInstrBRCC();
void AsmInstrBRCS();
void AsmInstrBREQ();
void AsmInstrBRGE();
void AsmInstrBRHC();
void AsmInstrBRHS();
void AsmInstrBRID();
void AsmInstrBRIE();
void AsmInstrBRLO();
void AsmInstrBRLT();
void AsmInstrBRMI();
void AsmInstrBRNE();
void AsmInstrBRPL();
void AsmInstrBRSH();
void AsmInstrBRTC();
void AsmInstrBRTS();
void AsmInstrBRVC();
void AsmInstrBRVS();
void AsmInstrBSET();
void AsmInstrBST();
void AsmInstrCALL();
void AsmInstrCBI();
void AsmInstrCBR();
void AsmInstrCLC();
void AsmInstrCLH();
void AsmInstrCLI();
void AsmInstrCLN();
void AsmInstrCLR();
void AsmInstrCLS();
void AsmInstrCLT();
void AsmInstrCLV();
void AsmInstrCLZ();
void AsmInstrCOM();
void AsmInstrCP();
void AsmInstrCPC();
void AsmInstrCPI();
void AsmInstrCPSE();
void AsmInstrDEC();
void AsmInstrELPM();
void AsmInstrEOR();
void AsmInstrFMUL();
void AsmInstrFMULS();
void AsmInstrFMULSU();
void AsmInstrICALL();
void AsmInstrIJMP();
void AsmInstrIN();
void AsmInstrINC();
void AsmInstrJMP();
void AsmInstrLD();
void AsmInstrLDD();
void AsmInstrLDI();
void AsmInstrLDS();
void AsmInstrLPM();
void AsmInstrLSL();
void AsmInstrLSR();
void AsmInstrMOV();
void AsmInstrMOVW();
void AsmInstrMUL();
void AsmInstrMULS();
void AsmInstrMULSU();
void AsmInstrNEG();
void AsmInstrNOP();
void AsmInstrOR();
void AsmInstrORI();
void AsmInstrOUT();
void AsmInstrPOP();
void AsmInstrPUSH();
void AsmInstrRCALL();
void AsmInstrRET();
void AsmInstrRETI();
void AsmInstrRJMP();
void AsmInstrROL();
void AsmInstrROR();
void AsmInstrSBC();
void AsmInstrSBCI();
void AsmInstrSBI();
void AsmInstrSBIC();
void AsmInstrSBIS();
void AsmInstrSBIW();
void AsmInstrSBR();
void AsmInstrSBRC();
void AsmInstrSBRS();
void AsmInstrSEC();
void AsmInstrSEH();
void AsmInstrSEI();
void AsmInstrSEN();
void AsmInstrSER();
void AsmInstrSES();
void AsmInstrSET();
void AsmInstrSEV();
void AsmInstrSEZ();
void AsmInstrSLEEP();
void AsmInstrSPM();
void AsmInstrST();
void AsmInstrSTD();
void AsmInstrSTS();
void AsmInstrSUB();
void AsmInstrSUBI();
void AsmInstrSWAP();
void AsmInstrTST();
void AsmInstrWDR();
