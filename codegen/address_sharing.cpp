#include "codegen/address_sharing.h"

#include "base/macro_store.h"
#include "codegen/address_arithmetic.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <cctype>
#include <string>

TAddressMark AddressMark;
TAddressCache AddressCache;
TAddressSharingState AddressSharing;

namespace {

std::string RoutineName(uint16_t n) {
  return "@@S" + std::to_string(n);
}

// A sequence of four or more stored lines becomes a routine at the module end; a shorter one
// is copied back in line and so never fills the cache cell.
bool BecomesRoutine(const TAddressSequence& s) {
  return s.Last - s.First > 2;
}

// The lines of code written since the mark. Debug markers and the echoed source travel with
// the source lines, not with the code: they take no part in the comparison and are not stored.
std::vector<std::string> NewLines() {
  std::vector<std::string> lines;
  const TAsmText& text = CodeGen.AsmOutput;
  for (size_t i = AddressMark.Lines; i < text.Count(); ++i)
    if (!IsSideLine(text.Text(i)))
      lines.push_back(text.Text(i));
  return lines;
}

// Bytes a line leaves on the run-time stack (negative: takes off).
int StackEffect(const std::string& line) {
  std::string word;
  for (size_t i = 1; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i)
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
  if (word == "push" || word == ".pushba")
    return 1;
  if (word == ".pushwa" || word == ".pushz")
    return 2;
  if (word == ".pushla")
    return 4;
  if (word == "pop" || word == ".popba" || word == ".popbb")
    return -1;
  if (word == ".popwa" || word == ".popwb")
    return -2;
  if (word == ".popla" || word == ".poplb")
    return -4;
  return 0;
}

// A routine can only be made of code that takes off the stack what it put there, its final
// push aside: a designator read inside another one whose mark stays (a WITH field's) may
// begin with the outer designator's pushed address.
bool StackBalanced(const std::vector<std::string>& lines) {
  int balance = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    balance += StackEffect(lines[i]);
    if (balance < 0)
      return false;
  }
  return balance == 0;
}

// The code written since the mark goes; the lines without code stay where they are.
void DeleteNewLines() {
  TAsmText& text = CodeGen.AsmOutput;
  for (size_t i = text.Count(); i-- > AddressMark.Lines;)
    if (!IsSideLine(text.Text(i)))
      text.Delete(i);
}

bool SameLines(const std::vector<std::string>& lines, const TAddressSequence& s) {
  const TTextLines& list = AddressCodeList();
  if (s.First < 0 || s.Last < s.First || static_cast<size_t>(s.Last) >= list.size())
    return false;
  if (lines.size() != static_cast<size_t>(s.Last - s.First + 1))
    return false;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] != list[static_cast<size_t>(s.First) + i])
      return false;
  return true;
}

int FindSequence(const std::vector<std::string>& lines) {
  for (uint16_t k = 0; k < AddressSharing.SequenceCount; ++k) {
    const TAddressSequence& s = AddressSharing.Sequences[k];
    if (s.First != EmptySequence && SameLines(lines, s))
      return k;
  }
  return -1;
}

// Code that may be reached from elsewhere (a label, or assembly text passed through) lies
// between the last fill of the cell and here.
bool BarrierSinceCacheFill(const TAddressCache& cache) {
  const TAsmText& text = CodeGen.AsmOutput;
  // Peephole deletions just before the fill may have moved it up a line or two; looking a
  // little further back can only forgo a reload, never allow a wrong one.
  const size_t from = cache.Line >= 2 ? cache.Line - 2 : 0;
  for (size_t i = from; i < text.Count(); ++i) {
    const std::string& line = text.Text(i);
    if (!line.empty() && line[0] != '\t' && line[0] != ';')
      return true;
  }
  return false;
}

void CallSequence(uint16_t n) {
  EmitLine(".call " + RoutineName(n));
  EmitRegAdd(RoutineName(n));
}

// Whether the cell still holds the address of sequence k where the designator's code began.
// A routine called in between (inside an index) must run again, so the code is called.
bool CellHoldsAtMark(uint16_t k) {
  const TAddressCache& cache = AddressMark.Cache;
  return cache.Invalidations == AddressCache.Invalidations && !cache.Fresh && cache.Valid && cache.Index == k &&
         BecomesRoutine(AddressSharing.Sequences[k]) && !BarrierSinceCacheFill(cache);
}

void NoteCacheFilled(uint16_t n) {
  AddressCache.Valid = true;
  AddressCache.Fresh = false;
  AddressCache.Index = n;
  AddressCache.Line = CodeGen.AsmOutput.Count();
}

// The address is now in Z: it replaces the designator on the operand stack, and keeps the
// designator's memory kind for the load through it.
void PushSharedAddress() {
  const uint8_t inFlash = OperandAt(1).InFlash;
  OperandStack.ExprInFlash = inFlash != 0;
  DropOperands(1);
  if (IsShortAddress()) {
    EmitTagged(LineTag::PushR30, "Push R30");
    PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, inFlash);
  } else {
    EmitTagged(LineTag::PushZ, ".PushZ");
    PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, inFlash);
  }
}

// Where a sequence leaves its address: named by the push it ends with.
enum class TAddressPlace { Z, R30, WA, BA };

TAddressPlace PlaceOf(const TAddressSequence& s) {
  const std::string& push = AddressCodeList()[static_cast<size_t>(s.Last)];
  if (push == "\t.PushZ")
    return TAddressPlace::Z;
  if (push == "\tPush R30")
    return TAddressPlace::R30;
  if (push == "\t.PushBA")
    return TAddressPlace::BA;
  return TAddressPlace::WA;
}

// The lines of the sequence without its final push, in place of a call and its RegAdd line.
// The code after the call expects the address in Z, so one left in R16 (and R17) is moved
// there.
void CopyBackInLine(size_t at, const TAddressSequence& s, bool shortMode) {
  const TTextLines& list = AddressCodeList();
  std::vector<std::string> lines(list.begin() + s.First, list.begin() + s.Last);
  if (shortMode)
    lines.push_back("\tclr R17");
  const TAddressPlace place = PlaceOf(s);
  if (place == TAddressPlace::R30)
    lines.push_back("\tclr R31");
  if (place == TAddressPlace::WA || place == TAddressPlace::BA) {
    lines.push_back("\tmov R30,R16");
    lines.push_back(place == TAddressPlace::WA ? "\tmov R31,R17" : "\tclr R31");
  }
  TAsmText& text = CodeGen.AsmOutput;
  for (size_t i = 0; i < lines.size(); ++i)
    text.Insert(at + i, lines[i]);
}

bool IsLoadLeftOut(const std::string& line) {
  for (const char* load : {"\t;ldi ", "\t;.ldw ", "\t;.ldwi "})
    if (line.compare(0, std::char_traits<char>::length(load), load) == 0)
      return true;
  return false;
}

// Line i of a sequence as its routine holds it. A load left out because the register already
// held its value when the sequence was first written relies on that register at the call:
// unless the load was done earlier in the sequence itself, the routine does it, since the call
// may take a form that changes Z on the way (the far .call of a device without CALL) and the
// register holds nothing the routine can count on.
std::string RoutineLine(const TAddressSequence& s, int32_t i) {
  const TTextLines& list = AddressCodeList();
  const std::string& line = list[static_cast<size_t>(i)];
  if (!IsLoadLeftOut(line))
    return line;
  const std::string load = "\t" + line.substr(2);
  for (int32_t j = s.First; j < i; ++j) {
    const std::string& earlier = list[static_cast<size_t>(j)];
    if (earlier == load || earlier == line)
      return line;
  }
  return load;
}

// The end of a routine. The common exit takes the address from R16, and from R17 unless the
// module works with 8-bit addresses; a sequence whose address is elsewhere or wider hands it
// over, or keeps it in the cell and returns itself.
void EndRoutine(const TAddressSequence& s, bool shortMode) {
  const TAddressPlace place = PlaceOf(s);
  const bool wide = place == TAddressPlace::Z || place == TAddressPlace::WA;
  if (shortMode && wide) {
    if (place == TAddressPlace::WA) {
      EmitRawLine("\tmov R30,R16");
      EmitRawLine("\tmov R31,R17");
    }
    EmitRawLine(std::string("\t.stw ") + Runtime::AdrCache + ",Z");
    EmitRawLine("\tret");
    return;
  }
  if (place == TAddressPlace::Z || place == TAddressPlace::R30) {
    EmitRawLine("\tmov R16,R30");
    if (place == TAddressPlace::Z)
      EmitRawLine("\tmov R17,R31");
  }
  if (!shortMode && !wide)
    EmitRawLine("\tclr R17");
  EmitLine("RegAdd ##,__AdrcExit");
  EmitRawLine("\t.jmp __AdrcExit");
}

} // namespace

TTextLines& AddressCodeList() {
  return MacroStore;
}

void ResetAddressMark() {
  AddressMark = TAddressMark{};
  AddressCache = TAddressCache{};
  AddressSharing.SequenceCount = 0;
  for (TAddressSequence& s : AddressSharing.Sequences)
    s = TAddressSequence{};
  AddressCodeList().clear();
}

void MarkAddressCode() {
  if (AddressMark.AddressMarkLocked)
    return;
  AddressMark.Lines = static_cast<uint32_t>(CodeGen.AsmOutput.Count());
  AddressMark.InstrCount = CodeGen.InstrCount;
  AddressMark.Cache = AddressCache;
}

void InvalidateAddressCache() {
  AddressCache.Valid = false;
  AddressCache.Fresh = true;
  ++AddressCache.Invalidations;
}

void ShareAddressCode(bool force) {
  TAddressSharingState& sharing = AddressSharing;
  if (sharing.SequenceCount >= MaxAddressSequences) {
    PushAddressInZ();
    return;
  }
  if (CodeGen.InstrCount == AddressMark.InstrCount)
    PushAddressInZ();
  if (!force && CodeGen.InstrCount < AddressMark.InstrCount + 4) {
    sharing.Sequences[sharing.SequenceCount++].First = EmptySequence;
    return;
  }
  const std::vector<std::string> lines = NewLines();
  if (!StackBalanced(lines)) {
    sharing.Sequences[sharing.SequenceCount++].First = EmptySequence;
    return;
  }
  const int match = FindSequence(lines);
  if (match >= 0) {
    const auto k = static_cast<uint16_t>(match);
    DeleteNewLines();
    CodeGen.InstrCount = AddressMark.InstrCount + 4;
    if (CellHoldsAtMark(k))
      EmitLine(std::string(".ldw Z,") + Runtime::AdrCache);
    else
      CallSequence(k);
    NoteCacheFilled(k);
    PushSharedAddress();
    return;
  }
  const uint16_t n = sharing.SequenceCount++;
  TAddressSequence& entry = sharing.Sequences[n];
  if (lines.empty()) {
    entry.First = EmptySequence;
    return;
  }
  TTextLines& list = AddressCodeList();
  entry.First = static_cast<int32_t>(list.size());
  list.insert(list.end(), lines.begin(), lines.end());
  entry.Last = static_cast<int32_t>(list.size()) - 1;
  DeleteNewLines();
  CallSequence(n);
  NoteCacheFilled(n);
  PushSharedAddress();
}

bool EmitSharedAddressRoutines() {
  const TAddressSharingState& sharing = AddressSharing;
  const bool shortMode = IsShortAddress();
  bool madeRoutine = false;
  for (uint16_t k = 0; k < sharing.SequenceCount; ++k) {
    const TAddressSequence& s = sharing.Sequences[k];
    if (s.First == EmptySequence || !BecomesRoutine(s))
      continue;
    EmitRawLine(RoutineName(k) + ":");
    EmitLine("RegUse " + RoutineName(k));
    for (int32_t i = s.First; i < s.Last; ++i)
      EmitRawLine(RoutineLine(s, i));
    EndRoutine(s, shortMode);
    EmitLine("RegEnd");
    madeRoutine = true;
  }
  TAsmText& text = CodeGen.AsmOutput;
  for (uint16_t k = 0; k < sharing.SequenceCount; ++k) {
    const TAddressSequence& s = sharing.Sequences[k];
    if (s.First == EmptySequence || BecomesRoutine(s))
      continue;
    const std::string call = "\t.call " + RoutineName(k);
    for (size_t i = 0; i < text.Count(); ++i) {
      if (!SameText(text.Text(i), call))
        continue;
      text.Delete(i);
      if (i < text.Count())
        text.Delete(i);
      CopyBackInLine(i, s, shortMode);
    }
  }
  return madeRoutine;
}

void EmitAdrcExit() {
  UseExternName(Runtime::AdrCache);
  EmitLine("RegUse __AdrcExit");
  EmitRawLine("__AdrcExit:");
  EmitRawLine("\tmov R30,R16");
  EmitRawLine(IsShortAddress() ? "\tclr R31" : "\tmov R31,R17");
  EmitRawLine(std::string("\t.stw ") + Runtime::AdrCache + ",Z");
  EmitRawLine("\tret");
  EmitLine("RegEnd");
}
