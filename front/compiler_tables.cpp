#include "front/compiler_tables.h"

#include <algorithm>
#include <unordered_map>

#include "front/compile_errors.h"
#include "front/directives.h"
#include "front/symbol_reader.h"
#include "front/unit_interface.h"

constinit TIdentifierTable IdentifierTableRoom{};
constinit TCompilerTables CompilerTables;

namespace {

// A look-up aid beside a block's chain: the latest entry of each name among the chain's entries
// up to `IndexedLast`. Entries only ever join a chain at its head, so the index catches up by
// walking from the head down to `IndexedLast`; a chain that does not lead there is indexed anew.
struct TBlockNameIndex {
  uint16_t IndexedLast = 0;
  std::unordered_map<std::string, uint16_t> Latest;
};

// Name look-up per block, so that finding a name costs the same however long the chains are;
// emptied with the tables it mirrors.
std::array<TBlockNameIndex, MaxBlock + 1> BlockNames{};

bool ValidIndex(int32_t index) {
  return index >= 0 && index <= CompilerTables.LastIdentifier && index <= MaxIdentifier;
}

// The name of entry index; entries always have a name, but a damaged index must not crash.
const std::string& EntryName(const TIdentifierEntry& entry) {
  static const std::string empty;
  const auto& names = CompilerTables.IdentifierNames;
  return entry.NameIndex < names.size() ? names[entry.NameIndex] : empty;
}

// The block visible at level, 0 when the level is outside the display.
int32_t DisplayBlock(int level) {
  if (level < 0 || level > MaxLevel)
    return 0;
  int32_t block = CompilerTables.Display[level];
  return block >= 1 && block <= MaxBlock ? block : 0;
}

// Collects the entries of a chain from `head` while their indexes stay above `stopAbove`, newest
// first; returns the index the walk stopped at. A chain links each entry to an older one, so a
// link that does not go back, or an index past the table, can only come from a damaged table and
// ends the chain there.
uint16_t WalkChain(uint16_t head, uint16_t stopAbove, std::vector<uint16_t>& entries) {
  uint16_t index = head;
  uint32_t previous = MaxIdentifier + 1;
  while (index > stopAbove) {
    if (index >= previous)
      return 0;
    entries.push_back(index);
    previous = index;
    index = CompilerTables.IdentifierTable[index].Link;
  }
  return index;
}

// Brings the block's name index up to the head of its chain.
void CatchUpBlockNames(int32_t block) {
  TBlockNameIndex& names = BlockNames[block];
  const uint16_t head = CompilerTables.BlockTable[block].Last;
  if (head == names.IndexedLast)
    return;
  std::vector<uint16_t> newer;
  if (WalkChain(head, names.IndexedLast, newer) != names.IndexedLast) {
    names.Latest.clear();
    newer.clear();
    WalkChain(head, 0, newer);
  }
  // Oldest first, so that a later entry of the same name takes the place of an earlier one.
  for (auto at = newer.rbegin(); at != newer.rend(); ++at)
    names.Latest[EntryName(CompilerTables.IdentifierTable[*at])] = *at;
  names.IndexedLast = head;
}

// The latest entry of name in the chain of block, 0 when the chain holds none.
uint16_t LatestInBlock(int32_t block, const std::string& name) {
  CatchUpBlockNames(block);
  const auto& latest = BlockNames[block].Latest;
  const auto found = latest.find(name);
  return found == latest.end() ? 0 : found->second;
}

// Searches the chain of every level from `level` down to 0 for name; 0 when none holds it.
uint16_t SearchLevels(const std::string& name, int level) {
  for (int l = std::min(level, MaxLevel); l >= 0; --l) {
    const int32_t block = DisplayBlock(l);
    if (block == 0)
      continue;
    if (const uint16_t index = LatestInBlock(block, name))
      return index;
  }
  return 0;
}

int32_t AppendIdentifier(const std::string& name) {
  if (CompilerTables.LastIdentifier >= MaxIdentifier)
    Fatal(TFatalTable::Identifiers);
  auto& tables = CompilerTables;
  ++tables.LastIdentifier;
  tables.UsedIdentifiers = std::max(tables.UsedIdentifiers, tables.LastIdentifier + 1);
  TIdentifierEntry& entry = tables.IdentifierTable[tables.LastIdentifier];
  entry = TIdentifierEntry{};
  entry.NameIndex = static_cast<uint16_t>(tables.IdentifierNames.size());
  tables.IdentifierNames.push_back(name);
  entry.Key = NameKey(name);
  return tables.LastIdentifier;
}

void ClearBlockNames() {
  for (TBlockNameIndex& names : BlockNames) {
    names.IndexedLast = 0;
    names.Latest.clear();
  }
}

} // namespace

void ResetIdentifierTables() {
  auto& tables = CompilerTables;
  const int32_t used = std::clamp(std::max(tables.UsedIdentifiers, tables.LastIdentifier + 1), 0, MaxIdentifier + 1);
  std::fill_n(tables.IdentifierTable.begin(), used, TIdentifierEntry{});
  tables.UsedIdentifiers = 0;
  tables.IdentifierNames.clear();
  tables.LastIdentifier = -1;
  tables.ArrayTable.fill(TArrayEntry{});
  tables.LastArray = 0;
  tables.LastBlock = 1;
  tables.Display.fill(0);
  tables.Display[0] = 1;
  tables.CurrentLevel = 0;
  tables.CurrentProcedure = 0;
  tables.WithStack.fill(TWithEntry{});
  tables.WithDepth = 0;
  ClearBlockNames();
}

void ClearBlockTable() {
  CompilerTables.BlockTable.fill(TBlockEntry{});
  ClearBlockNames();
}

uint16_t NameKey(const std::string& name) {
  if (name.empty())
    return 0;
  uint16_t key = static_cast<uint16_t>(name.size() & 0xFFFF);
  key |= static_cast<uint16_t>(static_cast<uint8_t>(name[0]) << 8);
  if (name.size() > 1)
    key |= static_cast<uint8_t>(name[1]);
  return key;
}

void DeleteLastChar(std::string& text) {
  if (!text.empty())
    text.pop_back();
}

int32_t EnterIdentifier(const std::string& name, TIdentifierKind kind, int level) {
  if (CompilerTables.LastIdentifier >= MaxIdentifier)
    Fatal(TFatalTable::Identifiers);
  const int32_t block = DisplayBlock(level);
  if (block == 0)
    Fatal(TFatalTable::Levels);
  TBlockEntry& owner = CompilerTables.BlockTable[block];
  if (LatestInBlock(block, name) != 0)
    ReportError(Err::MultipleDefinition);
  const int32_t newIndex = AppendIdentifier(name);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[newIndex];
  entry.Link = owner.Last;
  entry.Obj = kind;
  entry.Lev = static_cast<uint8_t>(level);
  if (kind == ikVariable)
    entry.IsDynamic = level >= 2 && Directives.DynamicVars;
  entry.Blk = CompilerTables.CurrentProcedure;
  entry.ShareVar = Directives.SharingActive ? Directives.ShareVariable : 0;
  if (kind == ikVariable || kind == ikFunction) {
    entry.ShareFirst = Directives.ShareFirstPending;
    Directives.ShareFirstPending = false;
  }
  owner.Last = static_cast<uint16_t>(newIndex);
  return newIndex;
}

int32_t EnterVariable(int level) {
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::ExpectedIdentifier);
  if (level < 3)
    WriteInterface(Scanner.CurrentIdent);
  const int32_t index = EnterIdentifier(Scanner.CurrentIdent, ikVariable, level);
  GetSymbol();
  return index;
}

int32_t EnterStandard(const std::string& name, TIdentifierKind kind, TTypeCode typ,
                      uint16_t number, uint16_t ref) {
  const int32_t previous = CompilerTables.LastIdentifier;
  const int32_t index = AppendIdentifier(name);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[index];
  entry.Link = static_cast<uint16_t>(previous < 0 ? 0 : previous);
  entry.Obj = kind;
  entry.Typ = typ;
  entry.Ref = ref;
  entry.HoldsValue = true;
  entry.Lev = 0;
  entry.Adr = number;
  entry.Value = number;
  entry.Size = number;
  return index;
}

int32_t EnterBlock() {
  auto& tables = CompilerTables;
  if (tables.LastBlock >= MaxBlock)
    Fatal(TFatalTable::Procedures);
  ++tables.LastBlock;
  tables.BlockTable[tables.LastBlock].Last = 0;
  tables.BlockTable[tables.LastBlock].LastPar = 0;
  return tables.LastBlock;
}

int32_t EnterArray(TTypeCode indexType, int32_t low, int32_t high) {
  // A low bound below the INTEGER range is fine: the index code subtracts the low 16 bits of
  // the bound from those of the index, which gives the element's number all the same.
  if (low > high || low > 65535 || high > 65535)
    ReportError(Err::IllegalArrayBounds);
  auto& tables = CompilerTables;
  if (tables.LastArray >= MaxArray)
    Fatal(TFatalTable::Arrays);
  ++tables.LastArray;
  TArrayEntry& entry = tables.ArrayTable[tables.LastArray];
  entry = TArrayEntry{};
  entry.InxTyp = indexType;
  entry.Low = low;
  entry.High = high;
  return tables.LastArray;
}

void SetDisplay(int level, int32_t block) {
  if (level < 0 || level > MaxLevel)
    Fatal(TFatalTable::Levels);
  CompilerTables.Display[level] = block;
}

void PushWithRecord(uint16_t recordType, uint16_t addressSequence) {
  auto& tables = CompilerTables;
  if (tables.WithDepth >= MaxWithDepth)
    Fatal(TFatalTable::Levels);
  tables.WithStack[tables.WithDepth] = TWithEntry{recordType, addressSequence};
  ++tables.WithDepth;
}

uint16_t LookupIdentifier(const std::string& name, bool mustExist, bool noE2, int level) {
  const uint16_t index = SearchLevels(name, level);
  if (index == 0) {
    if (mustExist)
      ReportError(Err::UndefinedIdentifier);
    return 0;
  }
  if (noE2 && CompilerTables.IdentifierTable[index].IsE2)
    ReportError(Err::DirectE2Access);
  return index;
}

uint16_t FindIdentifier(const std::string& name) {
  if (CompilerTables.CurrentLevel == 0)
    return 0;
  return SearchLevels(name, CompilerTables.CurrentLevel);
}

std::string IdentifierName(int32_t index) {
  if (!ValidIndex(index))
    return "";
  return EntryName(CompilerTables.IdentifierTable[index]);
}

int32_t LastParameterId(const TIdentifierEntry& routine) {
  return std::min<int32_t>(int32_t{routine.Blk} + routine.ParamCount, CompilerTables.LastIdentifier);
}

bool FindWithFieldEntry(const std::string& name, uint16_t& index, int& withLevel) {
  const auto& tables = CompilerTables;
  for (int level = std::min<int>(tables.WithDepth, MaxWithDepth) - 1; level >= 0; --level) {
    const int32_t first = tables.WithStack[level].RecordType + 1;
    // The fields of a record declared inside this one stand among its fields; they are chained
    // to each other, not to the record's own fields, and are not its fields.
    int32_t lastOwnField = first;
    for (int32_t field = first; field <= tables.LastIdentifier && tables.IdentifierTable[field].Fld; ++field) {
      if (field != first && tables.IdentifierTable[field].Link != lastOwnField)
        continue;
      lastOwnField = field;
      if (EntryName(tables.IdentifierTable[field]) == name) {
        index = static_cast<uint16_t>(field);
        withLevel = level;
        return true;
      }
    }
  }
  return false;
}

bool IsStringType(TTypeCode typ, uint16_t ref) {
  return typ == tyArray && ref <= MaxArray && CompilerTables.ArrayTable[ref].ElTyp == tyChar;
}

bool IsStringIdentifier(int32_t index) {
  if (!ValidIndex(index))
    return false;
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[index];
  return IsStringType(entry.Typ, entry.Ref);
}

bool StringElementRef(int32_t index, uint16_t& ref) {
  if (!ValidIndex(index))
    return false;
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[index];
  ref = entry.Ref;
  if (entry.Typ != tyArray)
    return false;
  // Arrays of arrays lead to the innermost element type; each step goes to another entry, and
  // the bound keeps a self-referencing entry from looping.
  for (int steps = 0; steps <= MaxArray; ++steps) {
    if (ref > MaxArray)
      return false;
    const TArrayEntry& array = CompilerTables.ArrayTable[ref];
    if (array.ElTyp == tyChar)
      return true;
    if (array.ElTyp != tyArray)
      return false;
    ref = array.ElRef;
  }
  return false;
}
