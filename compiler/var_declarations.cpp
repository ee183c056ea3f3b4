#include "compiler/declarations.h"

#include "codegen/debug_markers.h"
#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "front/compile_errors.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"
#include "platform/globals.h"

#include <vector>

namespace {

enum : int {
  voNone = 0,
  voGlobal = 1,
  voExternal = 2,
  voAbsoluteAddress = 4,
  voAbsoluteVariable = 8,
  voGlobalAfterAbsolute = 16,
};

TIdentifierEntry& Entry(int32_t id) {
  return CompilerTables.IdentifierTable[static_cast<size_t>(id)];
}

void Expect(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

// The ";" that ends a declaration; a name may follow.
void ExpectSemicolonAndRead() {
  Expect(sySemicolon, Err::ExpectedSemicolon);
  GetNameSymbol();
}

bool InterfaceBeingCompiled() {
  return Module.CompilingUnit && UnitInterface.InterfaceOpen;
}

// Places one variable of a declaration in its block and its frame.
void PlaceVariable(int32_t id, const TTypeInfo& type, TBlockContext& context, bool isE2) {
  TIdentifierEntry& entry = Entry(id);
  entry.Typ = type.Typ;
  entry.Ref = type.Ref;
  entry.Size = type.Size;
  entry.Ptr = type.Ptr;
  entry.PointeeSize = type.PointeeSize;
  entry.IsPointer = type.IsPointer;
  entry.Lev = static_cast<uint8_t>(context.Level);
  entry.Adr = static_cast<uint16_t>(context.OffsetCounter);
  entry.HoldsValue = true;
  context.OffsetCounter += type.Size;
  context.FrameBytes = static_cast<uint16_t>(context.FrameBytes + type.Size);
  entry.FrameOffset = context.FrameBytes;
  context.LocalBytes = static_cast<uint16_t>(context.LocalBytes + type.Size);
  entry.IsE2 = isE2;

  BlockState.ShareAreaSize = static_cast<uint16_t>(BlockState.ShareAreaSize + type.Size);
  if (entry.ShareVar != 0) {
    TIdentifierEntry& share = Entry(entry.ShareVar);
    if (share.Typ == tyTShare && share.Size < BlockState.ShareAreaSize)
      share.Size = BlockState.ShareAreaSize;
  }
  // Variables of a unit interface are exported.
  if (Module.CompilingUnit && UnitInterface.InterfaceOpen && context.Level == 1 && !Reader.ReadingInterfaces)
    entry.IsGlobal = true;
}

// A variable that lives elsewhere (at an ABSOLUTE target, in another module) gives its frame
// cell back under {#K+}, both to the displacements (FrameBytes) and to the frame the entry code
// opens (LocalBytes), or every parameter and every variable declared before it would be read
// from the wrong cells.
void LeaveFrame(TIdentifierEntry& entry, TBlockContext& context) {
  entry.IsDynamic = false;
  if (!Directives.DynamicVars)
    return;
  context.FrameBytes = static_cast<uint16_t>(context.FrameBytes - entry.Size);
  context.LocalBytes = static_cast<uint16_t>(context.LocalBytes - entry.Size);
}

void PlaceAbsolute(TIdentifierEntry& entry, TAbsKind kind, uint16_t target, TBlockContext& context) {
  LeaveFrame(entry, context);
  if (kind == TAbsKind::Alias) {
    const TIdentifierEntry& aliased = Entry(target);
    // Over a VAR parameter: the variable it refers to, reached as the parameter reaches it.
    if (!aliased.HoldsValue) {
      entry.HoldsValue = false;
      entry.VarParamInFlash = aliased.VarParamInFlash;
      if (!entry.IsPointer)
        entry.PointeeSize = entry.Size;
    }
    if (aliased.IsDynamic) {
      // Over a frame variable: the same place in the same frame.
      entry.IsDynamic = true;
      entry.FrameOffset = aliased.FrameOffset;
      entry.Lev = aliased.Lev;
    }
  }
  entry.AbsKind = kind;
  entry.AbsTarget = target;
}

void ApplyOption(int32_t id, int code, uint16_t target, TBlockContext& context) {
  TIdentifierEntry& entry = Entry(id);
  // GLOBAL after ABSOLUTE exports the name; the variable lies at its target all the same.
  if (code & voGlobalAfterAbsolute)
    entry.IsGlobal = true;
  switch (code & ~voGlobalAfterAbsolute) {
  case voGlobal:
    entry.IsGlobal = true;
    break;
  case voExternal:
    // Another module defines it: a unit's interface imports it and hands it on, not exports it.
    entry.IsExternal = true;
    entry.IsGlobal = false;
    LeaveFrame(entry, context);
    break;
  case voAbsoluteAddress:
    PlaceAbsolute(entry, TAbsKind::Address, target, context);
    break;
  case voAbsoluteVariable:
    PlaceAbsolute(entry, TAbsKind::Alias, target, context);
    break;
  default:
    break;
  }
}

// GLOBAL ";" after ABSOLUTE target ";".
// absolute-global = ("GLOBAL" ";")?
void ParseGlobalAfterAbsolute(int& code) {
  if (Scanner.CurrentSymbol != syGlobal)
    return;
  if (InterfaceBeingCompiled())
    ReportError(Err::GlobalNotAllowed);
  code += voGlobalAfterAbsolute;
  GetSymbol();
  ExpectSemicolonAndRead();
}

// absolute-target = "ABSOLUTE" (integer | ident) ";" absolute-global
void ParseAbsoluteTarget(TBlockContext& context, int& code, uint16_t& target) {
  code = voAbsoluteAddress;
  GetSymbol();
  const TSymbolCode symbol = Scanner.CurrentSymbol;
  if (symbol == syByteConst || symbol == syIntConst || symbol == syWordConst) {
    target = static_cast<uint16_t>(Scanner.CurrentNumber & 0xFFFF);
    GetSymbol();
  } else if (symbol == syIdent) {
    code = voAbsoluteVariable;
    const std::string name = Scanner.CurrentIdent;
    GetSymbol();
    target = LookupIdentifier(name, true, true, context.Level);
    // Only a variable has a place to share.
    if (Entry(target).Obj != ikVariable)
      ReportError(Err::ExpectedVariable);
  } else if (symbol == syLongConst) {
    ReportError(Err::ConstantOutOfRange);
  } else {
    ReportError(Err::ExpectedVariableOrConstant);
  }
  ExpectSemicolonAndRead();
  ParseGlobalAfterAbsolute(code);
}

} // namespace

// A variable that another module defines (a unit's interface variable, EXTERNAL, an EXTERNAL
// routine's parameter) is described by that module: its cell has another name here.
void DescribeVariable(int32_t id) {
  const TIdentifierEntry& entry = Entry(id);
  const bool basicType = (entry.Typ >= tyByte && entry.Typ <= tyBoolean) || entry.Typ == tyChar;
  if (Globals.Options.COFFEnabled && basicType && !entry.IsDynamic && !entry.IsE2 && !entry.IsExternal)
    EmitCoffVariable(static_cast<uint16_t>(id));
}

// var-options = ";" ("GLOBAL" ";" | "EXTERNAL" ";")? | absolute-target
bool ParseVariableOptions(TBlockContext& context, int& code, uint16_t& target) {
  code = voNone;
  target = 0;
  const bool fromInterfaceFile = InInterfaceFile();
  if (Scanner.CurrentSymbol == sySemicolon)
    GetNameSymbol();
  else if (Scanner.CurrentSymbol != syAbsolute)
    ReportError(Err::ExpectedSemicolon);
  // A variable of an interface file is the unit's: its own cell here would be another one.
  if (fromInterfaceFile && Scanner.CurrentSymbol != syExternal)
    ReportInvalidInterfaceFile();
  if (Scanner.CurrentSymbol == syGlobal) {
    if (InterfaceBeingCompiled())
      ReportError(Err::GlobalNotAllowed);
    GetSymbol();
    code = voGlobal;
    ExpectSemicolonAndRead();
  } else if (Scanner.CurrentSymbol == syExternal) {
    code = voExternal;
    GetSymbol();
    const TDeclarationEnd declarationEnd;
    ExpectSemicolonAndRead();
  } else if (Scanner.CurrentSymbol == syAbsolute) {
    ParseAbsoluteTarget(context, code, target);
  }
  TestSymbol(DeclarationFollowers(context), context.Fsys, Err::IncorrectlyUsedSymbol);
  return code != voNone;
}

// var-section = ("VAR" | "E2VAR") (ident ("," ident)* ":" type var-options)*
void VarDeclaration(TBlockContext& context, bool isE2) {
  {
    const TDeclarationEnd declarationEnd; // the section may be empty
    GetNameSymbol();
  }
  while (Scanner.CurrentSymbol == syIdent) {
    const bool render = context.Level == 1 && WritingInterface();
    std::vector<int32_t> names{EnterVariable(context.Level)};
    while (Scanner.CurrentSymbol == syComma) {
      if (render) {
        WriteInterface(",");
        WriteInterface("");
      }
      GetNameSymbol();
      names.push_back(EnterVariable(context.Level));
    }
    Expect(syColon, Err::ExpectedColon);
    GetSymbol();
    if (render)
      WriteInterface(":");
    const TTypeInfo type =
        ParseType(context.Fsys + TSymbolSet{syComma, sySemicolon, syIdent, syAbsolute}, false, context);
    if (render) {
      WriteInterface(";External;");
      WriteInterface("");
    }
    for (int32_t id : names)
      PlaceVariable(id, type, context, isE2);
    int code = voNone;
    uint16_t target = 0;
    if (ParseVariableOptions(context, code, target)) {
      for (int32_t id : names)
        ApplyOption(id, code, target, context);
    }
    for (int32_t id : names)
      DescribeVariable(id);
  }
}

// label-section = "LABEL" ident ("," ident)* ";"
void LabelDeclaration(TBlockContext& context) {
  GetNameSymbol();
  // Labels belong to the unit's own code: none of them goes to an interface.
  while (Scanner.CurrentSymbol == syIdent) {
    for (;;) {
      TIdentifierEntry& label = Entry(EnterIdentifier(Scanner.CurrentIdent, ikLabel, context.Level));
      label.Typ = tyLabel;
      label.Ref = context.BlockNumber;
      label.Lev = static_cast<uint8_t>(context.Level);
      label.Adr = 0;
      label.Size = 0;
      label.HoldsValue = true;
      GetNameSymbol();
      if (Scanner.CurrentSymbol != syComma)
        break;
      GetNameSymbol();
      Expect(syIdent, Err::ExpectedIdentifier);
    }
  }
  TestSemicolon(context);
}
