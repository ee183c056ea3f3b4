#pragma once
// Side lines that travel with the code: source line and file markers for the symbol file, COFF
// function and variable lines, and the register-usage blocks the assembler's register
// tracking reads.

#include <cstdint>
#include <string>

void EmitLineMarker();
void EmitCoffFunctionBegin(const std::string& name);
// A routine's COFF function line as its heading gives it (the name and the line there), written
// later, right before the routine's code, so that the function symbol takes the code's address.
struct TCoffFunction {
  std::string Name;
  int32_t Line = 0;
};
TCoffFunction CoffFunctionHere(const std::string& name);
void EmitCoffFunctionBegin(const TCoffFunction& function);
void EmitCoffFunctionEnd();
// COFF basic type of a type code.
uint16_t CoffTypeOf(uint8_t typ);
void EmitCoffVariable(uint16_t id);
// "#" for an exported or external routine, else "".
void RegAddPrefix(uint16_t id, std::string& prefix);
// The block name of a routine: RegAddPrefix, "@" and its assembler name.
std::string RoutineBlockName(uint16_t id);
void EmitRegUse(const std::string& name);
void EmitRegAddCall(const std::string& name);
void EmitRegEnd();
