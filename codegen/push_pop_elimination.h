#pragma once
// Pops of intermediate results from the run-time stack, with the code generator's main
// optimisation: before writing a pop, each routine looks back over the last few lines for the
// matching push. When it finds it and nothing in between disturbed the registers concerned,
// the push is deleted (with register moves or clears in its place where the value has to move
// or widen) and no pop is written.
//
// Each returns true when it wrote the pop, false when it removed a push instead.

bool EmitPopBA(); // R16
bool EmitPopBB(); // R20
bool EmitPopR30();
bool EmitPopWA(); // R17:R16
bool EmitPopWB(); // R21:R20
bool EmitPopZ();  // R31:R30
bool EmitPopX();  // R27:R26
bool EmitPopLA(); // R19..R16
bool EmitPopLB(); // R23..R20
