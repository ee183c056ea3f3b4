#pragma once
// The operator NOT of the top operand. On BOOLEAN it is the logical negation, whose call carries
// the boolean-call tag like a comparison; on the integer types it is the arithmetic negation
// (the same runtime routine as the unary minus), written as "neg" for a SHORTINT.

void EmitNotBoolean();
void EmitNotInteger(); // WORD and INTEGER
void EmitNotLongint();
void EmitNotShortint();
