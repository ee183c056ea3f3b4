#include "codegen/address_sharing.h"

#include "codegen/asm_output.h"
#include "codegen/operand_loaders.h"

TAddressMark AddressMark;

void ResetAddressMark() {
  AddressMark = TAddressMark{};
}

void MarkAddressCode() {
  if (AddressMark.AddressMarkLocked)
    return;
  AddressMark.Lines = static_cast<uint32_t>(CodeGen.AsmOutput.Count());
  AddressMark.InstrCount = CodeGen.InstrCount;
}

void ShareAddressCode(bool /*force*/) {
  if (CodeGen.InstrCount == AddressMark.InstrCount)
    PushAddressInZ();
}
