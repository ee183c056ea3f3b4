#pragma once
// The directives that carry debug information from the compiler (and hand-written assembly)
// into the symbol file and the COFF file: FILE and LINE (the source file and line that the
// following code comes from), COFF_FN and COFF_FE (a function's first and last source line),
// COFF_VR (a variable and its COFF type) and COFF_SM (a function symbol for hand-written code).
// They are read in every pass; only the final pass writes, and only with WriteSym set: the
// symbol-file lines, and the COFF records when COFFEnabled is set too.

void AsmDirectiveFILE();
void AsmDirectiveLINE();
void AsmDirectiveCOFF_FN();
void AsmDirectiveCOFF_FE();
void AsmDirectiveCOFF_VR();
void AsmDirectiveCOFF_SM();
