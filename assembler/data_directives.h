#pragma once
// The directives that place modules (LINK), reserve and define data (DS, DB, DW, DL, DCA), give
// labels values (EQU, DVAR, DEF), assemble conditionally (IFTRUE, IFFALSE, IFREF, ENDIF),
// bring in files and modules (INCLUDE, LOAD, LIBRARY), queue programs (RUNEND) and adjust the
// assembly (LLCHAR, DEFREG, MEMERR, REPORT, EXLPM, TRIM). State: AssemblerPass (build),
// AsmModule (module), both in assembler_state.h.

void AsmDirectiveLINK();
void AsmDirectiveDS();
void AsmDirectiveDB();
void AsmDirectiveDW();
void AsmDirectiveDCA();
void AsmDirectiveDL();
void AsmDirectiveEQU();
void AsmDirectiveDVAR();
void AsmDirectiveDEF();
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
