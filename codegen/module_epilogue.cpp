/*
 * Writes the end of a module's assembly text, and the data lines that typed constants use.
 * FinishModule runs in a fixed order: shared address routines, the CONST section, then a DATA
 * section with DEF lines for device definitions and storage or EQU lines for user symbols, then
 * the WITH pointer cells and END. CodeGen.InE2Data records the current data section, so
 * SelectSection writes a switch only when the section changes. CodeGen.ShareOffset advances
 * through a sharing region as its members are placed. Each DS line adds its size to the data or E2
 * data total.
 */
#include "codegen/module_epilogue.h"

#include "codegen/address_sharing.h"
#include "codegen/asm_names.h"
#include "codegen/routine_entry.h"
#include "front/asm_output.h"
#include "front/compiler_tables.h"
#include "front/device_state.h"
#include "platform/globals.h"

#include <cstdio>

namespace {

// Four upper-case hexadecimal digits and "H", without the leading "0" of code lines: the
// assembler reads a number that begins with a letter in these address lines as a number.
std::string AddressHex(uint16_t value) {
  // The result is at most five characters plus the terminator; 0x1F gives "001FH".
  char text[8];
  std::snprintf(text, sizeof text, "%04XH", static_cast<unsigned>(value));
  return text;
}

// The id is used as a table index with no range check.
const TIdentifierEntry& Entry(int32_t id) {
  return CompilerTables.IdentifierTable[static_cast<size_t>(id)];
}

// A type with a fixed size takes its TypeSize. Arrays, records, string constants and sharing
// regions take the entry's declared Size. Any other type gives 0.
uint16_t StorageSize(const TIdentifierEntry& entry) {
  if (TypeSize(entry.Typ) != 0)
    return TypeSize(entry.Typ);
  switch (entry.Typ) {
  case tyArray:
  case tyRecord:
  case tyStringConst:
  case tyTShare:
    return entry.Size;
  default:
    return 0;
  }
}

void EmitDeviceDefinitions() {
  // Device definitions run from DeviceDefBase up to, but not including, the last id of block 1,
  // capped at MaxIdentifier, with negative ids skipped. Only those at an absolute address get a
  // line; one at 0x25 gives "<name>\tDEF 0025H".
  const int32_t last = CompilerTables.BlockTable[1].Last;
  for (int32_t id = DeviceDefinition.DeviceDefBase; id < last && id <= MaxIdentifier; ++id) {
    if (id < 0)
      continue;
    if (Entry(id).AbsKind == TAbsKind::Address)
      EmitRawLine(SymbolAsmName(static_cast<uint16_t>(id)) + "\tDEF " + AddressHex(Entry(id).AbsTarget));
  }
}

// An alias: "<asmname>\tEQU <the target's asmname>". A target in another module (an EXTERNAL
// variable, a parameter of an EXTERNAL routine) goes by the name its module gives it.
void EmitAliasLine(uint16_t id) {
  const uint16_t target = static_cast<uint16_t>(Entry(id).AbsTarget);
  EmitRawLine(SymbolAsmName(id) + "\tEQU " + SymbolAsmName(target));
}

void EmitDataStorage(uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  // A pointer declared ABSOLUTE lives where it was placed, like any other variable, and so does
  // one over a VAR parameter, which holds the address the parameter holds. The cell of a function
  // declared ABSOLUTE over another is that function's cell.
  const bool hasCell = !entry.IsDynamic || ReturnsStructureThroughCell(id);
  // An absolute address always places the entry. An ABSOLUTE over another entry places it only
  // when the entry has a cell of its own.
  const bool placed = entry.AbsKind == TAbsKind::Address || (entry.AbsKind != TAbsKind::None && hasCell);
  // An unplaced pointer, or an entry whose HoldsValue is false, gets a two-byte cell in the
  // section its IsE2 selects.
  if (!placed && (entry.IsPointer || !entry.HoldsValue)) {
    EmitVariableStorage(id, 2, entry.IsE2);
  } else if (entry.AbsKind == TAbsKind::Address) {
    EmitRawLine(SymbolAsmName(id) + "\tEQU " + AddressHex(entry.AbsTarget));
  } else if (entry.AbsKind != TAbsKind::None && hasCell) {
    EmitAliasLine(id);
  } else if (entry.Typ == tyTShare) {
    EmitVariableStorage(id, entry.Size, false); // sharing regions always live in RAM
  } else if (entry.Typ != tyNone && entry.Typ != tyLabel) {
    // Labels and untyped entries get no line at all.
    EmitVariableStorage(id, StorageSize(entry), entry.IsE2);
  }
}

// The parameters of an external routine are named by the routine's module: they are imports.
int32_t EnterExternalParameters(int32_t id) {
  const TIdentifierEntry& routine = Entry(id);
  const int32_t lastParam = static_cast<int32_t>(routine.Blk) + routine.ParamCount;
  for (int32_t param = routine.Blk + 1; param <= LastParameterId(routine); ++param) {
    const TIdentifierEntry& entry = Entry(param);
    if (entry.Obj == ikVariable && !entry.Fld)
      CodeGen.ExternList.Add(OwnerScopedName(static_cast<uint16_t>(param)));
  }
  // The caller's loop continues after the returned id: for routine id 40 with Blk 40 and
  // ParamCount 3, it returns 43 and the loop resumes at 44.
  return lastParam > id ? lastParam : id;
}

void EmitUserSymbols() {
  const int32_t first = static_cast<int32_t>(CompilerTables.BlockTable[1].Last) + 1;
  // User identifiers begin just after block 1's last id.
  for (int32_t id = first; id <= CompilerTables.LastIdentifier && id <= MaxIdentifier; ++id) {
    const uint16_t index = static_cast<uint16_t>(id);
    const TIdentifierEntry& entry = Entry(id);
    const bool isVariable = entry.Obj == ikVariable;
    if ((isVariable || entry.Obj == ikFunction) && !entry.Fld && !entry.IsExternal && !entry.InFlash)
      EmitDataStorage(index);
    if (isVariable && !entry.Fld && entry.IsGlobal)
      AddGlobalName(SymbolAsmName(index));
    // Skipping past the parameter ids means those entries get no storage of their own here.
    if ((entry.Obj == ikProcedure || entry.Obj == ikFunction) && entry.IsExternal && entry.ParamCount > 0) {
      id = EnterExternalParameters(id);
      continue;
    }
    // Imported under the name the code uses for it.
    if (isVariable && entry.IsExternal)
      CodeGen.ExternList.Add(SymbolAsmName(index));
  }
}

void SelectSection(bool isE2) {
  // Because the switch is written only on a change, consecutive variables of one kind share a
  // single section directive.
  if (isE2 && !CodeGen.InE2Data) {
    EmitLine("E2DATA");
    CodeGen.InE2Data = true;
  } else if (!isE2 && CodeGen.InE2Data) {
    EmitLine("DATA");
    CodeGen.InE2Data = false;
  }
}

} // namespace

void FinishModule() {
  // The "\tDATA" line below opens RAM data directly, so the state must start as not E2;
  // ShareOffset starts a fresh run.
  CodeGen.InE2Data = false;
  CodeGen.ShareOffset = 0;
  // The exit is written only when the shared routines report that they wrote something.
  if (EmitSharedAddressRoutines())
    EmitAdrcExit();
  EmitConstSection();
  EmitRawLine("");
  EmitRawLine("");
  EmitRawLine("\tDATA");
  EmitRawLine("");
  EmitDeviceDefinitions();
  EmitUserSymbols();
  EmitRawLine("");
  EmitWithPointers();
  EmitRawLine("");
  EmitRawLine("\tEND");
  EmitRawLine("");
}

void EmitConstSection() {
  // With NoConst set, the directive is omitted but the constants are still written.
  if (!CodeGen.ConstList.empty() && !Globals.Options.NoConst)
    EmitLine("CONST");
  for (const TConstEntry& constant : CodeGen.ConstList) {
    // Each constant is a label, a length byte, then its characters. "AB" with Label 3 gives
    // "@@3:", "DB 2", "DB 'AB'"; passing 256 means no padding is added.
    EmitRawLine("@@" + std::to_string(constant.Label) + ":");
    EmitLine("DB " + std::to_string(constant.Text.size()));
    if (!constant.Text.empty())
      EmitStringData(constant.Text, 256);
  }
}

void EmitVariableStorage(uint16_t id, uint16_t size, bool isE2) {
  SelectSection(isE2);
  const TIdentifierEntry& entry = Entry(id);
  // A dynamic entry lives in a frame and gets no line here, unless its structure result goes
  // through a cell. The section switch above is still written.
  if (entry.IsDynamic && !ReturnsStructureThroughCell(id))
    return;
  // Members of a sharing region become EQUs at successive offsets. The first member resets the
  // offset to 0, so sizes 2 and 4 give +0 and +2, and the next member gets +6.
  if (entry.ShareVar != 0) {
    if (entry.ShareFirst)
      CodeGen.ShareOffset = 0;
    EmitRawLine(SymbolAsmName(id) + "\tEQU " + SymbolAsmName(entry.ShareVar) + "+" +
                std::to_string(CodeGen.ShareOffset));
    CodeGen.ShareOffset = static_cast<uint16_t>(CodeGen.ShareOffset + size);
    return;
  }
  EmitRawLine(SymbolAsmName(id) + ":\tDS " + std::to_string(size));
  if (CodeGen.InE2Data)
    CodeGen.E2DataSectionSize += size;
  else
    CodeGen.DataSectionSize += size;
}

void EmitWithPointers() {
  SelectSection(false);
  const std::string prefix = GetUnitPrefix();
  // There is one two-byte cell per counted WITH, always in RAM, such as "<prefix>WITHPTR0: DS 2".
  for (uint16_t n = 0; n < CodeGen.WithCellCount; ++n)
    EmitRawLine(prefix + "WITHPTR" + std::to_string(n) + ": DS 2");
}

void EmitDataConst(uint16_t size, int32_t value) {
  // DB and DW take the signed decimal value. DL takes the two's-complement bits in hex, so -1
  // gives "DL FFFFFFFFH". Size 3 with 0x012345 gives "DB 69,35,1".
  const uint32_t bits = static_cast<uint32_t>(value);
  switch (size) {
  case 1:
    EmitLine("DB " + std::to_string(value));
    break;
  case 2:
    EmitLine("DW " + std::to_string(value));
    break;
  case 3:
    // Three bytes, low first, on one line so that they stay together in program memory.
    EmitLine("DB " + std::to_string(bits & 0xFF) + "," + std::to_string(bits >> 8 & 0xFF) + "," +
             std::to_string(bits >> 16 & 0xFF));
    break;
  case 4: {
    char text[16];
    std::snprintf(text, sizeof text, "%08XH", static_cast<unsigned>(bits));
    EmitLine(std::string("DL ") + text);
    break;
  }
  default:
    break;
  }
}

void EmitAddressData(uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  if (entry.Obj == ikProcedure || entry.Obj == ikFunction)
    EmitLine("DCA @" + SymbolAsmName(id));
  else
    EmitLine("DW " + SymbolAsmName(id));
}

void EmitStringData(const std::string& s, uint16_t max) {
  if (s.empty())
    return;
  // MaxStringSize keeps the longest string written so far, capped at 0xFFFF.
  if (s.size() > CodeGen.MaxStringSize)
    CodeGen.MaxStringSize = static_cast<uint16_t>(s.size() > 0xFFFF ? 0xFFFF : s.size());
  std::string run;
  for (size_t position = 1; position <= s.size() && position <= max; ++position) {
    const unsigned char c = static_cast<unsigned char>(s[position - 1]);
    // Codes 20 to 127, other than the quote, gather into one quoted run. Any other byte gets its
    // own hex line, so "it's" gives "DB 'it'", "DB 27H" and "DB 's'".
    if (c >= 20 && c <= 127 && c != '\'') {
      run += static_cast<char>(c);
      continue;
    }
    if (!run.empty()) {
      EmitLine("DB '" + run + "'");
      run.clear();
    }
    char text[8];
    std::snprintf(text, sizeof text, "%02XH", static_cast<unsigned>(c));
    EmitLine(std::string("DB ") + text);
  }
  if (!run.empty())
    EmitLine("DB '" + run + "'");
  // Padding applies only when max is below 256. With s "AB" and max 5, this writes "DS 3".
  if (max < 256 && s.size() < max)
    EmitLine("DS " + std::to_string(max - s.size()));
}

void EmitStringDataPadded(const std::string& s, uint16_t declared) {
  // A zero size writes nothing. A longer s is cut to the declared size, and a shorter one is
  // padded here: "AB" declared as 4 gets "DS 2". An empty s still gets the full "DS".
  if (declared == 0)
    return;
  EmitStringData(s.substr(0, declared), 256);
  if (declared > s.size())
    EmitLine("DS " + std::to_string(declared - s.size()));
}
