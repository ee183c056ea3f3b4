#include "compiler/typed_constants.h"

#include "compiler/compile_entry.h"
#include "compiler/compile_errors.h"
#include "compiler/compiler_init.h"
#include "compiler/declarations.h"
#include "compiler/source_reader.h"
#include "compiler/unit_interface.h"

void ParseTypedConstant(uint16_t id, TBlockContext& context) {
  GetSymbol();
  const TTypeInfo type = ParseType(context.Fsys + TSymbolSet{syEql, sySemicolon, syIdent}, false, context);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  entry.Typ = type.Typ;
  entry.Ref = type.Ref;
  entry.Size = type.Size;
  entry.Ptr = type.Ptr;
  entry.IsPointer = type.IsPointer;
  entry.PointeeSize = type.PointeeSize;
  entry.Lev = static_cast<uint8_t>(context.Level);
  entry.Adr = static_cast<uint16_t>(context.OffsetCounter);
  context.OffsetCounter += type.Size;
  entry.Normal = 1;
  entry.InFlash = true;

  // Without a value the constant is defined by another module: the form unit interfaces carry.
  const bool interfaceText = (Module.CompilingUnit && UnitInterface.InterfaceOpen) ||
                             (!Module.CompilingUnit && Reader.ReadingInterfaces);
  if (Scanner.CurrentSymbol != sySemicolon || !interfaceText)
    ReportError(6); // the values themselves are not read yet
  GetSymbol();
  if (Scanner.CurrentSymbol != syExternal)
    ReportError(6);
  entry.IsExternal = true;
  GetSymbol();
  if (Scanner.CurrentSymbol != sySemicolon)
    ReportError(14);
  GetNameSymbol();
}
