#pragma once
// The directives that place modules (LINK), reserve and define data (DS, DB, DW, DL, DCA) and
// give labels values (EQU, DVAR, DEF). State: AssemblerPass (build), AsmModule (module), both in
// assembler_state.h.

void AsmDirectiveLINK();
void AsmDirectiveDS();
void AsmDirectiveDB();
void AsmDirectiveDW();
void AsmDirectiveDCA();
void AsmDirectiveDL();
void AsmDirectiveEQU();
void AsmDirectiveDVAR();
void AsmDirectiveDEF();
