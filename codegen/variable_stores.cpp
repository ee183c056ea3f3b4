/*
 * Generates the stores of assignments and parameter writes. The value on top of the operand stack
 * goes into a named or stack-frame variable, through the pointer a VAR parameter holds, or through
 * an address lying one deeper on the operand stack. Scalars are loaded into the A registers (B in
 * StoreIndirectFromB) and written with direct, Y-relative or Z-relative stores, while strings and
 * blocks go through runtime routines with Z as source or destination and X as destination. Before
 * a string store, the string push just emitted may be cut from the output and replaced, using the
 * StringPush state the pushing code left. SHORTINT and INTEGER values are sign-extended and
 * re-entered before a wider store.
 */
#include "codegen/variable_stores.h"

#include "codegen/asm_names.h"
#include "codegen/constant_operands.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/relational_operators.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/directives.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An id above MaxIdentifier reads entry 0 instead of running past the table.
const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

// An OnStack operand of class Address is an address rather than a pushed value, so it does not
// count.
bool TopOnRunTimeStack() {
  const TOperandEntry& top = OperandAt(1);
  return top.Kind == OperandKind::OnStack && top.Class != OperandClass::Address;
}

uint8_t InFlashFlag() {
  return OperandStack.ExprInFlash ? 1 : 0;
}

void Drop() {
  DropOperands(1);
}

// The value brought onto the run-time stack in its group's width, so that the store pops it.
void PrePush(TTypeCode sourceTyp, TTypeCode targetTyp, int32_t value) {
  if (IsByteGroup(sourceTyp)) {
    LoadOperandByte(1, TByteRegister::R16);
    Drop();
    PushOperand(value, 0, OperandClass::Byte, OperandKind::OnStack, InFlashFlag());
    EmitTagged(LineTag::PushBA, ".PushBA");
  } else if (IsWordGroup(sourceTyp)) {
    LoadOperandWord(1, TRegisterPair::WA);
    Drop();
    PushOperand(value, 0, OperandClass::Word, OperandKind::OnStack, InFlashFlag());
    EmitTagged(LineTag::PushWA, ".PushWA");
  } else if (sourceTyp == tyTriplet || IsLongGroup(sourceTyp)) {
    LoadOperandLong(1, TRegisterGroup::LA);
    Drop();
    PushOperand(value, 0, OperandClass::Long, OperandKind::OnStack, InFlashFlag());
    EmitTagged(LineTag::PushLA, ".PushLA");
  } else if (sourceTyp == tyArray && targetTyp == tyArray) {
    LoadOperandPair(1, TRegisterPair::Z, false);
    Drop();
    // The pushed string is marked neither empty nor in program memory, so StoreString takes none
    // of its shortcuts for it.
    EmitRuntimeCall(OperandStack.ExprInFlash ? Runtime::PushCString : Runtime::PushString);
    StringPush.LastStringEmpty = false;
    StringPush.LastStringInFlash = false;
    PushOperand(value, 0, OperandClass::Array, OperandKind::OnStack, InFlashFlag());
  }
}

// The destination's address into pair (Z or X): a frame variable relative to Y, else by name.
void FrameOrNameAddress(uint16_t id, TRegisterPair pair) {
  if (IsOuterFrameVariable(id)) {
    EmitOuterFrameAddress(id, pair);
    return;
  }
  // Y (R28:R29) is the frame base; the displacement is added to it with carry into the high
  // register.
  if (IsFrameVariable(id)) {
    const bool z = pair == TRegisterPair::Z;
    EmitLine(std::string(".ldwi ") + PairName(pair) + "," + FrameDisplacementText(id));
    EmitLine(z ? "add R30,R28" : "add R26,R28");
    EmitLine(z ? "adc R31,R29" : "adc R27,R29");
    return;
  }
  EmitLine(std::string(".ldwi ") + PairName(pair) + "," + SymbolAsmName(id));
}

// The pointer a VAR parameter (or pointer variable) holds, into Z or X. A parameter in a stack
// frame holds it in its slot, as the loaders read it.
void HeldPointer(uint16_t id, TRegisterPair pair) {
  const std::string name = PairName(pair);
  if (!IsFrameVariable(id) && Entry(id).InFlash) {
    // A typed constant holds it in program memory, read through Z, which keeps what it held
    // for X.
    if (pair == TRegisterPair::X) {
      EmitLine("push R30");
      EmitLine("push R31");
    }
    EmitLine(".ldwi Z," + SymbolAsmName(id));
    ReadProgramWordThroughZ(pair);
    if (pair == TRegisterPair::X) {
      EmitLine("pop R31");
      EmitLine("pop R30");
    }
    return;
  }
  if (!IsFrameVariable(id)) {
    EmitLine(".ldw " + name + "," + SymbolAsmName(id));
    return;
  }
  // R26 is X's low register, R30 Z's.
  const int lo = pair == TRegisterPair::X ? 26 : 30;
  if (IsOuterFrameVariable(id)) {
    EmitOuterFrameAddress(id, pair);
    // The low byte goes to R0 first: loading it straight into the pair's low register would change
    // the pointer before its high byte is read.
    EmitLine("ld R0," + name + "+");
    EmitLine("ld R" + std::to_string(lo + 1) + "," + name);
    EmitLine("mov R" + std::to_string(lo) + ",R0");
    return;
  }
  // When both bytes lie within ldd's displacement range, they are read straight from Y.
  if (FrameOffsetFits(id, 2)) {
    const std::string d = FrameDisplacementText(id);
    EmitLine("ldd R" + std::to_string(lo) + ",Y+" + d);
    EmitLine("ldd R" + std::to_string(lo + 1) + ",Y+" + d + "+1");
    return;
  }
  // Otherwise FrameRelPtr is called with the displacement in Z. For X the result is moved there,
  // and Z's former contents come back from the stack.
  if (pair == TRegisterPair::X) {
    EmitLine("push R30");
    EmitLine("push R31");
  }
  EmitLine(".ldwi Z," + FrameDisplacementText(id));
  EmitLine(std::string(".callz ") + Runtime::FrameRelPtr);
  UseExternName(Runtime::FrameRelPtr);
  if (pair == TRegisterPair::X) {
    EmitLine("mov R26,R30");
    EmitLine("mov R27,R31");
    EmitLine("pop R31");
    EmitLine("pop R30");
  }
}

// Reports an error whenever ExprInFlash is set at the time of the call, that is, when the operand
// last loaded lies in program memory.
void CheckDestination() {
  if (OperandStack.ExprInFlash)
    ReportError(Err::DestinationInProgramMemory);
}

// Expects the destination in Z and the value in the A registers, stored low byte first; TRIPLET
// and long go through runtime routines.
void StoreThroughZ(TTypeCode typ) {
  if (IsByteGroup(typ)) {
    EmitLine("st Z,R16");
  } else if (IsWordGroup(typ)) {
    EmitLine("st Z+,R16");
    EmitLine("st Z,R17");
  } else if (typ == tyTriplet) {
    EmitRuntimeCall(Runtime::STTLA);
  } else if (IsLongGroup(typ)) {
    EmitRuntimeCall(Runtime::STLLA);
  }
}

// Every type outside the byte and word groups is loaded as a long into LA, which covers TRIPLET.
void LoadValueA(TTypeCode typ) {
  if (IsByteGroup(typ))
    LoadOperandByte(1, TByteRegister::R16);
  else if (IsWordGroup(typ))
    LoadOperandWord(1, TRegisterPair::WA);
  else
    LoadOperandLong(1, TRegisterGroup::LA);
}

// Deletes lines first..Count-1 and gives back the ones after the string push (the
// destination's address load and the maximum length), which stay valid without it.
std::vector<TAsmLine> CutPushLines(size_t first) {
  TAsmText& text = CodeGen.AsmOutput;
  size_t keepFrom = first + 2;
  if (keepFrom < text.Count() && text.Text(keepFrom).compare(0, 8, "\tRegAdd ") == 0)
    ++keepFrom;
  std::vector<TAsmLine> kept(text.Lines().begin() + static_cast<std::ptrdiff_t>(keepFrom), text.Lines().end());
  while (text.Count() > first)
    text.Delete(text.Count() - 1);
  return kept;
}

void Restore(const std::vector<TAsmLine>& lines) {
  for (const TAsmLine& line : lines)
    CodeGen.AsmOutput.Add(line.Text, line.Tag);
}

bool IsCodeLine(const TAsmLine& line) { return !IsSideLine(line.Text); }

bool IsLengthLoad(const TAsmLine& line) {
  return line.Text.compare(0, 9, "\tldi R16,") == 0;
}

// The empty constant just pushed: its push is cut and the destination's length byte cleared.
bool StoreEmptyString() {
  const TAsmText& text = CodeGen.AsmOutput;
  // The load line is sought among the second to fourth code lines from the end. If none matches,
  // nothing is cut, and false leaves the ordinary pop to the caller.
  for (size_t back = 2; back <= 4; ++back) {
    const size_t index = text.CodeLineFromEnd(back);
    if (index == std::string::npos)
      break;
    if (text.Text(index) != StringPush.LastStringLoadLine)
      continue;
    std::vector<TAsmLine> kept = CutPushLines(index);
    // The last kept code line, if it loads R16, is the maximum length, which clearing the length
    // byte does not need. base() of the next reverse iterator is that line's forward position.
    const auto length = std::find_if(kept.rbegin(), kept.rend(), IsCodeLine);
    if (length != kept.rend() && IsLengthLoad(*length))
      kept.erase(std::next(length).base());
    Restore(kept);
    // Z still holds the destination from the kept lines, so a zero length byte makes it empty.
    EmitLine("clr R16");
    EmitLine("st Z,R16");
    return true;
  }
  return false;
}

// A constant in program memory just pushed: its push is cut and the runtime copies it straight
// from program memory into the destination.
bool StoreFlashString() {
  const TAsmText& text = CodeGen.AsmOutput;
  // Under RegTrack the search reaches one code line further back.
  const size_t reach = Directives.RegTrack ? 5 : 4;
  const std::string load = "\t.ldwi Z," + StringPush.LastStringLabel;
  for (size_t back = 2; back <= reach; ++back) {
    const size_t index = text.CodeLineFromEnd(back);
    if (index == std::string::npos)
      break;
    if (text.Text(index) != load)
      continue;
    const std::vector<TAsmLine> kept = CutPushLines(index);
    const std::string destination = "\t.ldwi Z,";
    const auto address = std::find_if(kept.begin(), kept.end(), IsCodeLine);
    // When the destination was loaded into Z by name, that load becomes a load of X, and the
    // source label takes Z. Lines before and after it, including the R16 maximum length, keep
    // their order.
    if (address != kept.end() && address->Text.compare(0, destination.size(), destination) == 0) {
      Restore({kept.begin(), address});
      EmitLine(".ldwi Z," + StringPush.LastStringLabel);
      EmitLine(".ldwi X," + address->Text.substr(destination.size()));
      Restore({std::next(address), kept.end()});
    } else {
      // Otherwise the kept lines computed the destination into Z, so it is moved into X before Z
      // is reloaded with the source label.
      Restore(kept);
      EmitLine("mov R26,R30");
      EmitLine("mov R27,R31");
      EmitLine(".ldwi Z," + StringPush.LastStringLabel);
    }
    EmitRuntimeCall(Runtime::MoveStringCtoD);
    return true;
  }
  return false;
}

// Source in Z, destination in X, WA the byte count; CMove reads the source from program memory.
void CopyBlock(uint16_t size, bool fromFlash) {
  EmitLine(".ldwi WA," + std::to_string(size));
  EmitRuntimeCall(fromFlash ? Runtime::CMove : Runtime::Move);
}

// The size of an array or record target: its size identifier's, or for an element type that
// has no identifier, the array's own.
uint16_t BlockSize(uint16_t id, TTypeCode typ, uint16_t ref) {
  // A size identifier whose Size is 0 falls back to the array table; with neither, 0 is returned.
  if (id != 0 && Entry(id).Size != 0)
    return Entry(id).Size;
  if (typ == tyArray && ref <= MaxArray)
    return CompilerTables.ArrayTable[ref].Size;
  return 0;
}

} // namespace

// A byte on the run-time stack is loaded as a pair into Z, pushed with .PushZ and re-entered as a
// Word that keeps its InFlash flag. Any other top operand, or an empty stack, is left alone.
void WidenShortAddress() {
  if (OperandStack.Count == 0)
    return;
  const TOperandEntry& top = OperandAt(1);
  if (top.Kind != OperandKind::OnStack || top.Class != OperandClass::Byte)
    return;
  const uint8_t inFlash = top.InFlash;
  LoadOperandPair(1, TRegisterPair::Z, false);
  Drop();
  EmitTagged(LineTag::PushZ, ".PushZ");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, inFlash);
}

bool WidenSignedValue(TTypeCode sourceTyp, TTypeCode targetTyp) {
  // Only SHORTINT (1 byte) and INTEGER (2) widen: to 2 for a word-group target, to 4 for TRIPLET
  // or long. E.g. SHORTINT into LONGINT gives 1 < 4: the byte is sign-extended into LA and pushed
  // as a Long, while INTEGER into WORD gives 2 <= 2 and returns false.
  const int sourceWidth = sourceTyp == tyShortInt ? 1 : sourceTyp == tyInteger ? 2 : 0;
  const int targetWidth = IsWordGroup(targetTyp)                            ? 2
                          : targetTyp == tyTriplet || IsLongGroup(targetTyp) ? 4
                                                                               : 0;
  if (sourceWidth == 0 || targetWidth <= sourceWidth || OperandStack.Count == 0)
    return false;
  const TOperandEntry& top = OperandAt(1);
  if (top.Class == OperandClass::Address || top.Class > OperandClass::Number)
    return false;
  // A Number class, or a Constant or Literal kind, counts as a literal.
  const bool literal = top.Class == OperandClass::Number || top.Kind == OperandKind::Constant ||
                       top.Kind == OperandKind::Literal;
  // An operand already wider than its type was widened before (a store that follows a
  // conversion); extending it again would read the wrong byte.
  if (!literal && ClassWidth(top.Class) > sourceWidth)
    return false;
  // Value and InFlash are saved before the drop, for the entry that replaces it.
  const uint8_t inFlash = top.InFlash;
  const int32_t value = top.Value;
  if (literal) {
    // A literal holds its signed number: loading it at the wider size is its extension.
    if (targetWidth == 2)
      LoadOperandWord(1, TRegisterPair::WA);
    else
      LoadOperandLong(1, TRegisterGroup::LA);
  } else if (sourceWidth == 1) {
    LoadOperandByte(1, TByteRegister::R16);
  } else {
    LoadOperandWord(1, TRegisterPair::WA);
  }
  Drop();
  if (!literal) {
    if (targetWidth == 2)
      SignExtendShortintToWord(sourceTyp, tyNone);
    else
      SignExtendToLong(sourceTyp, tyNone);
  }
  // The widened value replaces the top operand on the run-time stack, so StoreVariable's later
  // TopOnRunTimeStack test finds it already pushed.
  if (targetWidth == 2) {
    PushOperand(value, 0, OperandClass::Integer, OperandKind::OnStack, inFlash);
    EmitTagged(LineTag::PushWA, ".PushWA");
  } else {
    PushOperand(value, 0, OperandClass::Long, OperandKind::OnStack, inFlash);
    EmitTagged(LineTag::PushLA, ".PushLA");
  }
  return true;
}

void WidenCastValue(TTypeCode objectTyp, TTypeCode castTyp) {
  const bool toTriplet = castTyp == tyTriplet;
  // A REAL cast does nothing. A TRIPLET cast is widened as to LONGINT, and any other cast returns
  // after the widening alone.
  if (castTyp == tyReal || !WidenSignedValue(objectTyp, toTriplet ? tyLongInt : castTyp) || !toTriplet)
    return;
  // A TRIPLET holds the low three bytes of the widened value.
  LoadOperandLong(1, TRegisterGroup::LA);
  Drop();
  // R19, the fourth byte of LA, is cleared, so the long pushed holds only the three low bytes.
  EmitLine("clr R19");
  PushOperand(0, 0, OperandClass::Long, OperandKind::OnStack, 0);
  EmitTagged(LineTag::PushLA, ".PushLA");
}

// Depth 1 is the value, depth 2 the address. The value reaches the A registers through a tagged
// push and pop, then Z takes the address; the operands stay entered, and non-scalar types emit
// nothing.
void StoreIndirect(TTypeCode typ) {
  if (IsByteGroup(typ)) {
    LoadOperandByte(1, TByteRegister::R16);
    EmitTagged(LineTag::PushBA, ".PushBA");
    EmitPopBA();
  } else if (IsWordGroup(typ)) {
    LoadOperandWord(1, TRegisterPair::WA);
    EmitTagged(LineTag::PushWA, ".PushWA");
    EmitPopWA();
  } else if (typ == tyTriplet || IsLongGroup(typ)) {
    LoadOperandLong(1, TRegisterGroup::LA);
    EmitTagged(LineTag::PushLA, ".PushLA");
    EmitPopLA();
  } else {
    return;
  }
  LoadOperandPair(2, TRegisterPair::Z, false);
  StoreThroughZ(typ);
}

// Here the value is held in the B registers while Z is loaded. Each byte is stored low first with
// post-increment, except the last.
void StoreIndirectFromB(TTypeCode typ, uint16_t ref, uint16_t id) {
  if (IsByteGroup(typ) || IsWordGroup(typ) || typ == tyTriplet || IsLongGroup(typ)) {
    if (IsByteGroup(typ))
      LoadOperandByte(1, TByteRegister::R20);
    else if (IsWordGroup(typ))
      LoadOperandWord(1, TRegisterPair::WB);
    else
      LoadOperandLong(1, TRegisterGroup::LB);
    LoadOperandPair(2, TRegisterPair::Z, false);
    CheckDestination();
    EmitLine(IsByteGroup(typ) ? "st Z,R20" : "st Z+,R20");
    if (IsByteGroup(typ))
      return;
    EmitLine(IsWordGroup(typ) ? "st Z,R21" : "st Z+,R21");
    if (IsWordGroup(typ))
      return;
    EmitLine(typ == tyTriplet ? "st Z,R22" : "st Z+,R22");
    if (typ != tyTriplet)
      EmitLine("st Z,R23");
    return;
  }
  if (IsStringType(typ, ref)) {
    // The array's size counts the length byte, so size 21 puts a maximum length of 20 in R16.
    const std::string maxLength = "ldi R16," + std::to_string(static_cast<int>(CompilerTables.ArrayTable[ref].Size) - 1);
    const TOperandEntry& address = OperandAt(2);
    // When the destination address was pushed onto the run-time stack, its own InFlash decides the
    // check, and PopStringWA is followed by a tagged .PopWA.
    if (address.Kind == OperandKind::OnStack && address.Class != OperandClass::Address) {
      OperandStack.ExprInFlash = address.InFlash != 0;
      CheckDestination();
      EmitLine(maxLength);
      EmitLine(std::string(".call ") + Runtime::PopStringWA);
      UseExternName(Runtime::PopStringWA);
      RegAddLastRoutine();
      EmitTagged(LineTag::PopWA, ".PopWA");
      return;
    }
    LoadOperandPair(2, TRegisterPair::Z, false);
    CheckDestination();
    EmitLine(maxLength);
    StoreString(id);
    return;
  }
  if (typ != tyArray && typ != tyRecord)
    return;
  LoadOperandPair(1, TRegisterPair::Z, false);
  // ExprInFlash is read between the two loads: it gives the source's memory, and CheckDestination
  // afterwards tests the destination.
  const bool fromFlash = OperandStack.ExprInFlash;
  LoadOperandPair(2, TRegisterPair::X, false);
  CheckDestination();
  CopyBlock(BlockSize(id, typ, ref), fromFlash);
}

void StoreString(uint16_t /*id*/) {
  // Z must hold the destination and R16 its maximum length. The empty shortcut needs a recorded
  // load line, the flash one a recorded label; when neither finds its lines, PopString copies the
  // string off the run-time stack.
  if (StringPush.LastStringEmpty && !StringPush.LastStringLoadLine.empty() && StoreEmptyString())
    return;
  if (!StringPush.LastStringEmpty && StringPush.LastStringInFlash && !StringPush.LastStringLabel.empty() &&
      StoreFlashString())
    return;
  EmitRuntimeCall(Runtime::PopString);
}

void StoreVariable(TTypeCode targetTyp, TTypeCode sourceTyp, uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  if (entry.IsPointer)
    targetTyp = tyWord;
  const bool targetIsString = IsStringType(targetTyp, entry.Ref);
  WidenSignedValue(sourceTyp, targetTyp);
  // Targets from tyByte to tyChar in type order, and arrays, are pushed first when not yet on the
  // run-time stack, with id as the entry's value.
  if (((targetTyp >= tyByte && targetTyp <= tyChar) || targetTyp == tyArray) && !TopOnRunTimeStack())
    PrePush(sourceTyp, targetIsString ? tyArray : tyNone, id);

  const bool frame = IsFrameVariable(id);
  int width = 0;
  if (IsByteGroup(targetTyp))
    width = 1;
  else if (IsWordGroup(targetTyp))
    width = 2;
  else if (targetTyp == tyTriplet)
    width = 3;
  else if (IsLongGroup(targetTyp))
    width = 4;
  if (width > 0) {
    LoadValueA(targetTyp);
    Drop();
    if (!frame) {
      const std::string name = SymbolAsmName(id);
      // Outside a frame, a byte or word is stored by name, while TRIPLET and long get the address
      // in Z for StoreThroughZ.
      if (width == 1)
        EmitLine(".stb " + name + ",R16");
      else if (width == 2)
        EmitLine(".stw " + name + ",WA");
      else
        EmitLine(".ldwi Z," + name);
      if (width > 2)
        StoreThroughZ(targetTyp);
      return;
    }
    if (IsOuterFrameVariable(id)) {
      EmitOuterFrameAddress(id, TRegisterPair::Z);
      StoreThroughZ(targetTyp);
      return;
    }
    const std::string d = FrameDisplacementText(id);
    // Byte i goes from R16+i to Y+d+i; a long at displacement d gives std Y+d,R16 through std
    // Y+d+3,R19.
    if (FrameOffsetFits(id, static_cast<uint16_t>(width))) {
      for (int i = 0; i < width; ++i)
        EmitLine("std Y+" + d + (i == 0 ? "" : "+" + std::to_string(i)) + ",R" + std::to_string(16 + i));
      return;
    }
    // Beyond std's range, FrameRel is called with the displacement in Z before StoreThroughZ.
    EmitLine(".ldwi Z," + d);
    EmitRuntimeCall(Runtime::FrameRel);
    StoreThroughZ(targetTyp);
    return;
  }
  if (targetIsString) {
    FrameOrNameAddress(id, TRegisterPair::Z);
    // Size counts the length byte, so Size-1 is the maximum length expected in R16.
    EmitLine("ldi R16," + std::to_string(static_cast<int>(entry.Size) - 1));
    StoreString(id);
    Drop();
    return;
  }
  // The source address comes from depth 1, and entry.Size bytes are copied to the variable's
  // address in X.
  if (targetTyp == tyArray || targetTyp == tyRecord) {
    LoadOperandPair(1, TRegisterPair::Z, false);
    Drop();
    const bool fromFlash = OperandStack.ExprInFlash;
    FrameOrNameAddress(id, TRegisterPair::X);
    CopyBlock(entry.Size, fromFlash);
    if (targetTyp == tyArray)
      Drop();
    return;
  }
  // Any other target pops a word into WA and stores it low byte first.
  EmitTagged(LineTag::PopWA, ".PopWA");
  FrameOrNameAddress(id, TRegisterPair::Z);
  EmitLine("st Z+,R16");
  EmitLine("st Z,R17");
  Drop();
}

void StoreVarParam(TTypeCode typ, uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  // These types are pushed, with entry value 0, when not already on the run-time stack.
  const bool prePushed = typ == tyByte || typ == tyWord || typ == tyInteger || typ == tyLongInt ||
                         typ == tyBoolean || typ == tyReal || typ == tyChar;
  if (prePushed && !TopOnRunTimeStack())
    PrePush(typ, tyNone, 0);
  if (IsByteGroup(typ) || IsWordGroup(typ) || typ == tyTriplet || IsLongGroup(typ)) {
    LoadValueA(typ);
    Drop();
    // The value is in A before HeldPointer fills Z with the address the parameter holds.
    HeldPointer(id, TRegisterPair::Z);
    StoreThroughZ(typ);
    return;
  }
  if (IsStringType(typ, entry.Ref)) {
    HeldPointer(id, TRegisterPair::Z);
    // PointeeSize is the referred string's size including its length byte.
    EmitLine("ldi R16," + std::to_string(static_cast<int>(entry.PointeeSize) - 1));
    StoreString(id);
    Drop();
    return;
  }
  if (typ != tyArray && typ != tyRecord)
    return;
  LoadOperandPair(1, TRegisterPair::Z, false);
  Drop();
  const bool fromFlash = OperandStack.ExprInFlash;
  // The destination is the pointer the parameter holds, loaded into X, and PointeeSize bytes are
  // copied.
  HeldPointer(id, TRegisterPair::X);
  CopyBlock(entry.PointeeSize, fromFlash);
  if (typ == tyArray)
    Drop();
}
