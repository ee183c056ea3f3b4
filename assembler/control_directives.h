#pragma once
// The directives that assemble conditionally (IFTRUE, IFFALSE, IFREF, ENDIF), bring in files and
// modules (INCLUDE, LOAD, LIBRARY), queue programs (RUNEND) and adjust the assembly (LLCHAR,
// DEFREG, MEMERR, REPORT, EXLPM, TRIM). State: AssemblerPass (build), AsmModule (module), both
// in assembler_state.h.

void AsmDirectiveIFTRUE();
void AsmDirectiveIFFALSE();
void AsmDirectiveIFREF();
void AsmDirectiveENDIF();
void AsmDirectiveLOAD();
void AsmDirectiveRUNEND();
void AsmDirectiveINCLUDE();
void AsmDirectiveLIBRARY();
void AsmDirectiveLLCHAR();
void AsmDirectiveDEFREG();
void AsmDirectiveMEMERR();
void AsmDirectiveREPORT();
void AsmDirectiveEXLPM();
void AsmDirectiveTRIM();
