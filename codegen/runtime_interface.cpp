/*
 * Emits calls and jumps to runtime-library routines, declaring each name external and recording
 * its register use.
 */
#include "codegen/runtime_interface.h"

#include "front/asm_output.h"

void EmitRuntimeDotCall(const std::string& name) {
  EmitLine(".call " + name);
  UseExternName(name);
  RegAddLastRoutine();
}

void EmitRuntimeJump(const std::string& name, bool withRegAdd) {
  EmitLine(".jmp " + name);
  UseExternName(name);
  if (withRegAdd)
    RegAddLastRoutine();
}
