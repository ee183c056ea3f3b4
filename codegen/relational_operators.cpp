/*
 * Emits the comparison of the top two operands. Each public emitter picks a runtime routine, and a
 * family helper loads both operands into that routine's registers, widens signed operands where
 * the type codes ask, writes the tagged call and pushes a byte result. The loads must come before
 * the sign extension, which reads the low bytes they set, and both must come before the call. The
 * operand stack ends each comparison one entry shorter.
 */
#include "codegen/relational_operators.h"

#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"

namespace {

// Selects the register layout that LoadComparedOperands uses; String loads nothing into registers.
enum class TFamily { Byte, Word, Long, Single, String };

void LoadComparedOperands(TFamily family) {
  // The top operand first: with both on the run-time stack the first pop takes the right one.
  switch (family) {
  case TFamily::Byte:
    LoadOperandByte(1, TByteRegister::R20);
    LoadOperandByte(2, TByteRegister::R16);
    break;
  case TFamily::Word:
    LoadOperandWord(1, TRegisterPair::WB);
    LoadOperandWord(2, TRegisterPair::WA);
    break;
  case TFamily::Long:
    LoadOperandLong(1, TRegisterGroup::LB);
    LoadOperandLong(2, TRegisterGroup::LA);
    break;
  // SINGLE is the one family loaded crosswise: the right operand goes into LA and the left into
  // LB.
  case TFamily::Single:
    LoadOperandLong(1, TRegisterGroup::LA);
    LoadOperandLong(2, TRegisterGroup::LB);
    break;
  // String operands stay on the run-time stack for the routine; only their operand-stack entries
  // are dropped.
  case TFamily::String:
    break;
  }
  // Drops both compared entries once they are loaded; CallCompare then pushes the byte result, so
  // the stack depth falls by one.
  DropOperands(2);
}

// The call with its boolean tag, the byte push and the result operand.
void CallCompare(const std::string& routine) {
  EmitTagged(LineTag::BooleanCall, ".call " + routine);
  UseExternName(routine);
  RegAddLastRoutine();
  PushResult(OperandClass::Byte);
}

void CompareBytes(const char* routine) {
  LoadComparedOperands(TFamily::Byte);
  CallCompare(routine);
}

void CompareWords(const char* routine, TTypeCode leftTyp, TTypeCode rightTyp) {
  LoadComparedOperands(TFamily::Word);
  // The extension reads the sign bits of R16 and R20, so it must follow the loads that set them.
  SignExtendShortintToWord(leftTyp, rightTyp);
  CallCompare(routine);
}

void CompareLongs(const char* routine, TTypeCode leftTyp, TTypeCode rightTyp) {
  LoadComparedOperands(TFamily::Long);
  // Only the SHORTINT and INTEGER type codes produce lines; any other code leaves its group
  // unchanged.
  SignExtendToLong(leftTyp, rightTyp);
  CallCompare(routine);
}

void CompareSingles(const char* routine) {
  LoadComparedOperands(TFamily::Single);
  CallCompare(routine);
}

void CompareStrings(const char* routine) {
  LoadComparedOperands(TFamily::String);
  CallCompare(routine);
}

// A SHORTINT in the group's lowest byte, or an INTEGER in its low pair, sign-extended into all
// four bytes.
void ExtendOneToLong(TTypeCode typ, TRegisterGroup group) {
  const int r0 = LowRegister(group);
  if (typ != tyShortInt && typ != tyInteger)
    return;
  // For a SHORTINT in LB, r0 is 20 and top is 20, so R21..R23 get the fill; for an INTEGER, top is
  // 21 and only R22..R23 are filled.
  const int top = typ == tyShortInt ? r0 : r0 + 1;
  // sbrc skips the 0FFH load when bit 7 of the top byte is clear, so R24 ends as 0 or 0FFH; an
  // INTEGER -2 (0FFFEH) fills R22 and R23 with 0FFH.
  EmitLine("ldi R24,0 ;sign extend");
  EmitLine("sbrc R" + std::to_string(top) + ",7");
  EmitLine("ldi R24,0FFH");
  for (int r = top + 1; r <= r0 + 3; ++r)
    EmitLine("mov R" + std::to_string(r) + ",R24");
}

} // namespace

void SignExtendToLong(TTypeCode aTyp, TTypeCode bTyp) {
  ExtendOneToLong(aTyp, TRegisterGroup::LA);
  ExtendOneToLong(bTyp, TRegisterGroup::LB);
}

void SignExtendShortintToWord(TTypeCode leftTyp, TTypeCode rightTyp) {
  if (leftTyp == tyShortInt) {
    // R16 holding 0FFH (SHORTINT -1) gives R17 0FFH and WA 0FFFFH, which the signed routines read
    // as -1 and the unsigned ones as 65535.
    EmitLine("ldi R17,0 ;sign extend");
    EmitLine("sbrc R16,7");
    EmitLine("ldi R17,0FFH");
  }
  if (rightTyp == tyShortInt) {
    EmitLine("ldi R21,0 ;sign extend");
    EmitLine("sbrc R20,7");
    EmitLine("ldi R21,0FFH");
  }
}

void EmitCompareByteEqual() { CompareBytes(Runtime::Bequ); }
void EmitCompareByteNotEqual() { CompareBytes(Runtime::Bnotequ); }
void EmitCompareByteLess() { CompareBytes(Runtime::Bless); }
void EmitCompareByteLessOrEqual() { CompareBytes(Runtime::Blessorequ); }
void EmitCompareByteGreater() { CompareBytes(Runtime::Bgreater); }
void EmitCompareByteGreaterOrEqual() { CompareBytes(Runtime::Bgreaterorequ); }

// Two SHORTINTs compare equal as their zero-extended bytes; a SHORTINT against a wider operand
// needs its sign, or -1 would differ from the INTEGER -1 and from the WORD 65535 it assigns.
void EmitCompareWordEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  // This spares the six extension lines; a SHORTINT paired with any other type code still gets its
  // sign.
  if (leftTyp == tyShortInt && rightTyp == tyShortInt)
    leftTyp = rightTyp = tyNone;
  CompareWords(Runtime::Equ, leftTyp, rightTyp);
}
void EmitCompareWordNotEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  if (leftTyp == tyShortInt && rightTyp == tyShortInt)
    leftTyp = rightTyp = tyNone;
  CompareWords(Runtime::Notequ, leftTyp, rightTyp);
}
// A SHORTINT against a WORD is compared as the WORD that assigning it would give: -1 as 65535.
void EmitCompareWordLess(TTypeCode leftTyp, TTypeCode rightTyp) { CompareWords(Runtime::Less, leftTyp, rightTyp); }
void EmitCompareWordLessOrEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareWords(Runtime::Lessorequ, leftTyp, rightTyp);
}
void EmitCompareWordGreater(TTypeCode leftTyp, TTypeCode rightTyp) { CompareWords(Runtime::Greater, leftTyp, rightTyp); }
void EmitCompareWordGreaterOrEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareWords(Runtime::Greaterorequ, leftTyp, rightTyp);
}

// With leftTyp tyShortInt and rightTyp tyInteger, only R17 is filled, since the INTEGER already
// occupies its whole pair.
void EmitCompareIntegerLess(TTypeCode leftTyp, TTypeCode rightTyp) { CompareWords(Runtime::Iless, leftTyp, rightTyp); }
void EmitCompareIntegerLessOrEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareWords(Runtime::Ilessorequ, leftTyp, rightTyp);
}
void EmitCompareIntegerGreater(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareWords(Runtime::Igreater, leftTyp, rightTyp);
}
void EmitCompareIntegerGreaterOrEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareWords(Runtime::Igreaterorequ, leftTyp, rightTyp);
}

// Equality of a SINGLE compares the bits; only the integer types are widened.
void EmitCompareLongintEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareLongs(Runtime::LongEqu, leftTyp, rightTyp);
}
void EmitCompareLongintNotEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareLongs(Runtime::LongNotequ, leftTyp, rightTyp);
}
void EmitCompareLongintLess(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareLongs(Runtime::LongLess, leftTyp, rightTyp);
}
void EmitCompareLongintLessOrEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareLongs(Runtime::LongLessorequ, leftTyp, rightTyp);
}
void EmitCompareLongintGreater(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareLongs(Runtime::LongGreater, leftTyp, rightTyp);
}
void EmitCompareLongintGreaterOrEqual(TTypeCode leftTyp, TTypeCode rightTyp) {
  CompareLongs(Runtime::LongGreaterorequ, leftTyp, rightTyp);
}

void EmitCompareSingleLess() { CompareSingles(Runtime::Singleless); }
void EmitCompareSingleLessOrEqual() { CompareSingles(Runtime::Singlelessorequ); }
void EmitCompareSingleGreater() { CompareSingles(Runtime::Singlegreater); }
void EmitCompareSingleGreaterOrEqual() { CompareSingles(Runtime::Singlegreaterorequ); }

void EmitCompareStringEqual() { CompareStrings(Runtime::Sequ); }
void EmitCompareStringNotEqual() { CompareStrings(Runtime::Snotequ); }
void EmitCompareStringLess() { CompareStrings(Runtime::Sless); }
void EmitCompareStringLessOrEqual() { CompareStrings(Runtime::Slessorequ); }
void EmitCompareStringGreater() { CompareStrings(Runtime::Sgreater); }
void EmitCompareStringGreaterOrEqual() { CompareStrings(Runtime::Sgreaterorequ); }
