#pragma once
// The pseudo-instructions that the code generator writes (".ldw", ".stb", ".PushWA", ".call",
// ".jmpeq" ...): register moves chosen by data address, word and long moves byte by byte,
// immediate loads of register pairs, pushes and pops of the working registers, and calls and
// jumps whose form follows the distance to the target in each pass.

#include <cstdint>

// Byte moves between a register (0..31) and a data-space address: 0..31 the register file
// (MOV), 32..95 the I/O space (IN/OUT at address - 32), anything else LDS/STS.
void LoadByteReg(int32_t address, uint8_t rd);
void StoreByteReg(int32_t address, uint8_t rr);
// Two or four bytes, byte i at address + i to or from register reg + i, each byte classified
// by its own address.
void LoadWordReg(int32_t address, uint8_t reg);
void StoreWordReg(int32_t address, uint8_t reg);
void LoadLongReg(int32_t address, uint8_t reg);
void StoreLongReg(int32_t address, uint8_t reg);

void AsmPseudoLDB();
void AsmPseudoSTB();
void AsmPseudoLDW();
void AsmPseudoSTW();
void AsmPseudoLDL();
void AsmPseudoSTL();
void AsmPseudoLDWI();
void AsmPseudoLDLI();
void AsmPseudoLPM();
void AsmPseudoPUSHBA();
void AsmPseudoPUSHBB();
void AsmPseudoPUSHWA();
void AsmPseudoPUSHWB();
void AsmPseudoPUSHLA();
void AsmPseudoPUSHLB();
void AsmPseudoPUSHZ();
void AsmPseudoPOPBA();
void AsmPseudoPOPBB();
void AsmPseudoPOPWA();
void AsmPseudoPOPWB();
void AsmPseudoPOPLA();
void AsmPseudoPOPLB();
void AsmPseudoCALL();
void AsmPseudoCALLZ();
void AsmPseudoJMP();
void AsmPseudoJMPEQ();
void AsmPseudoJMPNE();
void AsmPseudoJMPCS();
void AsmPseudoJMPCC();
