#include "compiler/case_with_asm_statements.h"

#include "base/line_text.h"
#include "codegen/address_sharing.h"
#include "codegen/case_dispatch_and_with_cells.h"
#include "codegen/operand_stack.h"
#include "codegen/routine_entry.h"
#include "compiler/compiler_init.h"
#include "compiler/declarations.h"
#include "compiler/expression_parser.h"
#include "compiler/statements.h"
#include "compiler/variable_refs.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <array>
#include <string>

namespace {

const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

void Expect(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

constexpr int MaxCaseEntries = 100;

// One label or label range and the branch it leads to.
struct TCaseEntry {
  int32_t Low = 0;
  int32_t High = 0;
  uint16_t Branch = 0;
};

// The labels of one CASE statement; nested statements have their own.
struct TCaseTable {
  std::array<TCaseEntry, MaxCaseEntries> Entries{};
  int Count = 0;
};

// A byte or character constant; a signed number read as a byte may lie outside 0..255.
bool IsLabel(const TConstRec& c) {
  return (c.Typ == tyByte || c.Typ == tyChar) && c.Value >= 0 && c.Value <= 255;
}

// case-label = const (".." const)?
void CaseLabel(TBlockContext& context, const TSymbolSet& fsys, TCaseTable& table) {
  // A number directly followed by ".." is seen while the number is read; the flag is gone once
  // the constant reader has read on to the "..".
  const bool dotDotAfterFirst = Scanner.DotDotFlag;
  const TSymbolSet follow = fsys + TSymbolSet{syComma, syColon};
  const TConstRec low = ParseConstant(follow, context, false);
  const bool dotDot = Scanner.DotDotFlag || dotDotAfterFirst;
  if (!IsLabel(low))
    ReportError(Err::InvalidCaseLabelType);
  TConstRec high = low;
  if (Scanner.CurrentSymbol == syColon && dotDot) {
    GetConstSymbol();
    high = ParseConstant(follow, context, false);
    if (high.Typ != low.Typ)
      ReportError(Err::SubrangeTypesDiffer);
    if (!IsLabel(high))
      ReportError(Err::InvalidCaseLabelType);
  }
  if (table.Count == MaxCaseEntries)
    Fatal(TFatalTable::Code);
  // The branch's label is the next one handed out: none is taken before the branch's own.
  uint16_t branch = 0;
  std::string text;
  PeekLabel(branch, text);
  table.Entries[static_cast<size_t>(table.Count++)] = TCaseEntry{low.Value, high.Value, branch};
}

// case-branch = (case-label ("," case-label)* ":" stmt)?
void OneCase(TBlockContext& context, const TSymbolSet& fsys, TCaseTable& table, uint16_t endLabel) {
  if (!ConstBegSys.Contains(Scanner.CurrentSymbol))
    return;
  CaseLabel(context, fsys, table);
  while (Scanner.CurrentSymbol == syComma) {
    GetConstSymbol();
    CaseLabel(context, fsys, table);
  }
  Expect(syColon, Err::ExpectedColon);
  GetSymbol();
  EmitLabelLine(NewLabelNumber());
  // A branch is no loop: BREAK and CONTINUE inside it have nowhere to go.
  Statement(context, fsys + TSymbolSet{sySemicolon, syEnd, syElse}, 0, 0);
  EmitLine(".jmp " + LabelText(endLabel));
}

// Two to 127 single values, consecutive and ascending from the first.
bool IsDenseTable(const TCaseTable& table) {
  if (table.Count < 2 || table.Count > 127)
    return false;
  for (int i = 0; i < table.Count; ++i) {
    const TCaseEntry& e = table.Entries[static_cast<size_t>(i)];
    if (e.Low != e.High || e.Low != table.Entries[0].Low + i)
      return false;
  }
  return true;
}

void EmitCaseTable(const TCaseTable& table, bool wideSelector) {
  const bool dense = IsDenseTable(table);
  uint16_t noMatch = 0;
  if (wideSelector) {
    noMatch = NewLabelNumber();
    EmitSelectorHighByteTest(noMatch);
  }
  uint16_t data = 0;
  if (dense)
    EmitJumpTable(data);
  else
    EmitSwitchByte(data);
  if (wideSelector)
    EmitLabelLine(noMatch);
  // Without a constant section the table stands in the code: the dispatch returns here when no
  // label matches, and the code after the table is reached by a jump over it.
  const bool noConst = Globals.Options.NoConst;
  uint16_t skip = 0;
  if (noConst) {
    skip = NewLabelNumber();
    EmitLine(".jmp " + LabelText(skip));
  } else {
    EmitLine("CONST");
  }
  EmitLabelLine(data);
  const auto count = std::to_string(table.Count);
  if (dense) {
    EmitLine("DB " + count + "," + std::to_string(table.Entries[0].Low));
    for (int i = 0; i < table.Count; ++i)
      EmitLine("DCA " + LabelText(table.Entries[static_cast<size_t>(i)].Branch));
  } else {
    EmitLine("DB " + count);
    for (int i = 0; i < table.Count; ++i) {
      const TCaseEntry& e = table.Entries[static_cast<size_t>(i)];
      EmitLine("DB " + std::to_string(e.Low) + "," + std::to_string(e.High));
      EmitLine("DCA " + LabelText(e.Branch));
    }
  }
  if (noConst) {
    if (!dense)
      EmitLine("DB 0"); // a count byte and four bytes an entry: code resumes on a word
    EmitLabelLine(skip);
  } else {
    EmitLine("CODE");
  }
}

// The entry after which the record's fields stand: the one before its first field. A record
// without fields gets the last entry, after which nothing is searched.
uint16_t FieldsAnchor(uint16_t recordRef) {
  const auto& tables = CompilerTables;
  if (recordRef == 0 || recordRef > MaxBlock)
    return static_cast<uint16_t>(tables.LastIdentifier);
  uint16_t field = tables.BlockTable[recordRef].Last;
  if (field == 0)
    return static_cast<uint16_t>(tables.LastIdentifier);
  for (int steps = 0; Entry(field).Link != 0 && steps <= MaxIdentifier; ++steps)
    field = Entry(field).Link;
  return static_cast<uint16_t>(field - 1);
}

// The record's address is computed once and kept in a cell of its own: every record a module
// opens gets a cell, so that a routine called inside a WITH statement cannot overwrite the
// address its caller's statement uses.
void OpenWithRecord() {
  TItem x;
  uint16_t sizeIdent = 0;
  ParseVariableRef(true, true, false, false, x, sizeIdent);
  if (x.Typ != tyRecord || x.IsPointer)
    ReportError(Err::ExpectedRecord);
  const uint16_t cell = CodeGen.WithCellCount;
  PushWithRecord(FieldsAnchor(x.Ref), static_cast<uint16_t>(AddressSharing.SequenceCount - 1u));
  TWithEntry& entry = CompilerTables.WithStack[CompilerTables.WithDepth - 1u];
  entry.Cell = cell;
  entry.InFlash = VariableRefs.VarRefInFlash != 0;
  StoreWithPointer(cell);
  ++CodeGen.WithCellCount;
}

bool SelectorFollows() {
  const TSymbolCode s = Scanner.CurrentSymbol;
  return s == syLParent || s == syLBrack || s == syPeriod;
}

bool NextAsmLine(bool fromInclude) {
  std::string& line = LineText.CurrentLine;
  Reader.PreviousLine = line;
  if (fromInclude) {
    if (!ReadIncludeLine(line))
      return false;
    ++Reader.IncludeFiles[static_cast<size_t>(Reader.IncludeDepth)].IncludeErrorLine;
  } else {
    if (!ReadSourceLine(line))
      return false;
    ++Reader.MainLineNumber;
  }
  Reader.LineLength = static_cast<int32_t>(line.size());
  ++Reader.LinesCompiled;
  return true;
}

} // namespace

// The address code of the whole designator begins at the cell's load.
void LoadWithField(int withLevel, uint16_t field) {
  MarkAddressCode();
  const TWithEntry& record = CompilerTables.WithStack[static_cast<size_t>(withLevel)];
  OperandStack.ExprInFlash = record.InFlash;
  LoadWithPointer(record.Cell, Entry(field).Adr);
  AddressMark.AddressMarkLocked = true;
}

// case = "CASE" expr "OF" case-branch (";" case-branch)* ("ELSE" stmt ";"?)? "END"
void ParseCaseStatement(TBlockContext& context, const TSymbolSet& fsys) {
  GetSymbol();
  TCaseTable table;
  const uint16_t endLabel = NewLabelNumber();
  TItem selector;
  ParseExpression(fsys + TSymbolSet{syComma, syColon, syOf}, selector);
  switch (selector.Typ) {
  case tyNone:
  case tyByte:
  case tyWord:
  case tyInteger:
  case tyBoolean:
  case tyChar:
    break;
  default:
    ReportError(Err::BadCaseType);
  }
  // The labels are bytes: a wider selector is loaded whole so that its high byte can be tested.
  const bool wideSelector = selector.Typ == tyWord || selector.Typ == tyInteger;
  LoadCaseSelector(selector.Typ);
  const uint16_t dispatchLabel = NewLabelNumber();
  EmitLine(".jmp " + LabelText(dispatchLabel));
  Expect(syOf, Err::ExpectedOf);
  GetConstSymbol();
  OneCase(context, fsys, table, endLabel);
  while (Scanner.CurrentSymbol == sySemicolon) {
    GetConstSymbol();
    OneCase(context, fsys, table, endLabel);
  }
  EmitLabelLine(dispatchLabel);
  EmitCaseTable(table, wideSelector);
  if (Scanner.CurrentSymbol == syElse) {
    GetSymbol();
    Statement(context, fsys + TSymbolSet{sySemicolon, syEnd}, 0, 0);
    if (Scanner.CurrentSymbol == sySemicolon)
      GetSymbol();
  }
  EmitLabelLine(endLabel);
  Expect(syEnd, Err::ExpectedEnd);
  GetSymbol();
}

// with = "WITH" designator ("," designator)* "DO" stmt
void ParseWithStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel) {
  uint16_t opened = 0;
  do {
    GetSymbol();
    OpenWithRecord();
    ++opened;
  } while (Scanner.CurrentSymbol == syComma);
  Expect(syDo, Err::ExpectedDo);
  GetSymbol();
  Statement(context, fsys, breakLabel, continueLabel);
  CompilerTables.WithDepth = static_cast<uint16_t>(CompilerTables.WithDepth - opened);
}

// asm = "ASM" line* (up to a line holding "END;")
void ParseAsmStatement() {
  // The block ends within the file the word ASM stands in.
  const bool fromInclude = Reader.IncludeDepth > 0;
  while (NextAsmLine(fromInclude)) {
    if (UpperCase(LineText.CurrentLine).find("END;") != std::string::npos)
      break;
    RefuseUnheldCharacters();
    EmitRawLine(LineText.CurrentLine);
  }
  // Nothing more of the line that ended the block is read, nor of the line of the word ASM.
  Reader.CharIndex = 0;
  Reader.LineLength = 0;
  Reader.CurrentChar = ' ';
  Scanner.CurrentSymbol = sySemicolon;
}

bool FindWithField(uint16_t& index) {
  if (CompilerTables.WithDepth == 0)
    return false;
  uint16_t field = 0;
  int withLevel = 0;
  if (!FindWithFieldEntry(Scanner.CurrentIdent, field, withLevel))
    return false;
  index = field;
  LoadWithField(withLevel, field);
  return true;
}

// with-field = ident "^"? selector   (a field of an open WITH record, from after its name)
void ParseWithFieldFactor(const TSymbolSet& fsys, uint16_t fieldIndex, int withLevel, TItem& x) {
  // The field may stand inside the designator of another WITH field, whose mark must stay.
  const bool outerLocked = AddressMark.AddressMarkLocked;
  LoadWithField(withLevel, fieldIndex);
  const TIdentifierEntry& e = Entry(fieldIndex);
  x = TItem{e.Typ, static_cast<uint8_t>(e.IsPointer ? 1 : 0), e.Ref};
  ExpressionState.CaretSeen = false;
  uint16_t sizeId = fieldIndex;
  if (x.IsPointer)
    CheckCaretInFactor(x);
  // A dereferenced pointer field: what follows belongs to its target, not to the field.
  if (ExpressionState.CaretSeen)
    PushDerefWord();
  if (SelectorFollows()) {
    if (e.IsPointer && !ExpressionState.CaretSeen)
      ReportError(Err::ExpectedCaretOnRight);
    PushSelectedValue(fsys, x, sizeId);
  } else {
    const TItem object = x;
    CloseTypecast(x, sizeId);
    PushIndirectValue(CastReadItem(object, x), x);
    FinishCastValue(object, x);
  }
  AddressMark.AddressMarkLocked = outerLocked;
}
