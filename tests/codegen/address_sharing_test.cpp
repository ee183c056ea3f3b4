// The sharing of address code as the text shows it: which sequences are stored, called,
// reloaded from the cache cell, left in line or copied back at the module end.
#include "codegen/address_sharing.h"
#include "codegen/operand_stack.h"
#include "codegen/variable_pushes.h"
#include "codegen_fixture.h"

#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

// Builds expected output the way AsmOutput stores it: empty lines and labels ending in ':' stay
// flush left, and every other line gets a leading tab.
Lines_t Tabbed(const Lines_t& lines) {
  Lines_t tabbed;
  for (const std::string& line : lines)
    tabbed.push_back(line.empty() || line.back() == ':' ? line : "\t" + line);
  return tabbed;
}

class AddressSharingTest : public CodeGenTest {
protected:
  // Each test starts with register-use block @M and an invalidated address cache, so a test's
  // first designator is never reloaded from the cache.
  void SetUp() override {
    CodeGenTest::SetUp();
    CodeGen.RegUseBlock = "@M";
    InvalidateAddressCache();
  }
  // Address code of the given instruction lines ending with its push, handed over as a
  // designator.
  static void Designator(const Lines_t& code, bool force = false, uint8_t inFlash = 0) {
    // The mark must precede the address lines so ShareAddressCode sees where the sequence starts.
    // The tagged .PushWA and the operand entry then follow, in that order.
    MarkAddressCode();
    for (const std::string& line : code)
      EmitLine(line);
    EmitTagged(LineTag::PushWA, ".PushWA");
    PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, inFlash);
    ShareAddressCode(force);
  }
  // Returns the lines from index first on; it isolates what the module-end emitters append after
  // the statement code.
  static Lines_t LinesFrom(size_t first) {
    const Lines_t all = Lines();
    return Lines_t(all.begin() + static_cast<long>(first), all.end());
  }
};

// Six lines, long enough to be stored as a routine. Its three-line prefix stays in line, as
// ShortCodeStaysInLineAndSpendsItsSlot shows.
const Lines_t ElementOfA = {".ldw WA,M|I", "lsl R16", "rol R17", ".ldwi WB,M|A+0", "add R16,R20", "adc R17,R21"};

// The first use calls @@S0. The second use in the same statement reloads Z from _ADRCache_ instead
// of calling. After InvalidateAddressCache the third use calls again.
TEST_F(AddressSharingTest, ARepeatedSequenceIsOneRoutineCalledOrReloadedWithinAStatement) {
  Designator(ElementOfA);
  Designator(ElementOfA);
  InvalidateAddressCache(); // the next statement
  Designator(ElementOfA);
  EXPECT_EQ(Lines(), Tabbed({".call @@S0", "RegAdd @M,@@S0", ".PushZ", ".ldw Z,_ADRCache_", ".PushZ", ".call @@S0",
                             "RegAdd @M,@@S0", ".PushZ"}));
  // The designator keeps its Word class on the stack after sharing.
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Word);
  EXPECT_EQ(OperandAt(1).Kind, OperandKind::OnStack);

  const size_t end = Lines().size();
  // @@S0 is written once and ends by jumping to __AdrcExit. That exit copies R16:R17 into Z,
  // stores Z in _ADRCache_ and returns, and the cache cell is added to the externals.
  ASSERT_TRUE(EmitSharedAddressRoutines());
  EmitAdrcExit();
  Lines_t expected = {"@@S0:", "RegUse @@S0"};
  expected.insert(expected.end(), ElementOfA.begin(), ElementOfA.end());
  for (const char* line : {"RegAdd ##,__AdrcExit", ".jmp __AdrcExit", "RegEnd", "RegUse __AdrcExit", "__AdrcExit:",
                           "mov R30,R16", "mov R31,R17", ".stw _ADRCache_,Z", "ret", "RegEnd"})
    expected.push_back(line);
  EXPECT_EQ(LinesFrom(end), Tabbed(expected));
  EXPECT_TRUE(CodeGen.ExternList.Contains("_ADRCache_"));
}

// A different sequence takes the next slot, @@S1. After it, or after a label line, a repeat of
// ElementOfA is called again rather than reloaded from the cache.
TEST_F(AddressSharingTest, AnotherSequenceOrALabelInBetweenMeansACallAgain) {
  Designator(ElementOfA);
  Designator({".ldw WA,M|J", "lsl R16", "rol R17", ".ldwi WB,M|A+0", "add R16,R20", "adc R17,R21"});
  Designator(ElementOfA);
  EmitRawLine("@@7:");
  Designator(ElementOfA);
  EXPECT_EQ(Lines(), Tabbed({".call @@S0", "RegAdd @M,@@S0", ".PushZ", ".call @@S1", "RegAdd @M,@@S1", ".PushZ",
                             ".call @@S0", "RegAdd @M,@@S0", ".PushZ", "@@7:", ".call @@S0", "RegAdd @M,@@S0",
                             ".PushZ"}));
}

TEST_F(AddressSharingTest, ShortCodeStaysInLineAndSpendsItsSlot) {
  // Three lines stay in line with their .PushWA yet use slot 0. The two later sequences are
  // therefore numbered @@S1 and @@S2, and SequenceCount reaches 3.
  Designator({".ldw WA,M|I", "lsl R16", "rol R17"});
  EXPECT_EQ(Lines(), Tabbed({".ldw WA,M|I", "lsl R16", "rol R17", ".PushWA"}));
  // Only the first lines of a stored sequence are no match for it either.
  Designator(ElementOfA);
  // The five-line prefix does not match the stored six lines, so it gets a routine of its own.
  Designator(Lines_t(ElementOfA.begin(), ElementOfA.end() - 1));
  const Lines_t all = Lines();
  EXPECT_EQ(Lines_t(all.end() - 6, all.end()),
            Tabbed({".call @@S1", "RegAdd @M,@@S1", ".PushZ", ".call @@S2", "RegAdd @M,@@S2", ".PushZ"}));
  EXPECT_EQ(AddressSharing.SequenceCount, 3);
}

TEST_F(AddressSharingTest, AForcedShortSequenceIsCopiedBackWhereverItWasCalled) {
  // Forcing routes even this short record address load through @@S0. At the module end
  // EmitSharedAddressRoutines returns false and copies the sequence back over each call and its
  // RegAdd line.
  Globals.Options.LowStructures = true;
  TIdentifierEntry& r = Add("R", ikVariable, tyRecord);
  r.Size = 4;
  const uint16_t id = Last();
  for (int statement = 0; statement < 2; ++statement) {
    InvalidateAddressCache();
    MarkAddressCode();
    PushAddress(id);
    ShareAddressCode(true);
  }
  EXPECT_EQ(Lines(), Tabbed({".call @@S0", "RegAdd @M,@@S0", "Push R30", ".call @@S0", "RegAdd @M,@@S0", "Push R30"}));
  EXPECT_FALSE(EmitSharedAddressRoutines());
  EXPECT_EQ(Lines(), Tabbed({".ldwi Z,M|R+0", "clr R17", "Push R30", ".ldwi Z,M|R+0", "clr R17", "Push R30"}));
}

// With all structures in the first 256 bytes the common exit clears Z's high byte; an address
// into program memory, computed on 16 bits, must keep it.
TEST_F(AddressSharingTest, InAModuleOfByteAddressesAWideSequenceKeepsItsHighByte) {
  // The byte sequence ends at the common exit, which clears R31. The flash designator (InFlash 1)
  // gets its own exit lines that move R17 into R31 instead.
  Globals.Options.LowStructures = true;
  const Lines_t byteElement = {".ldb R16,M|J", ".ldwi WB,M|A+0", "add R16,R20", "add R16,R20"};
  MarkAddressCode();
  for (const std::string& line : byteElement)
    EmitLine(line);
  EmitTagged(LineTag::PushBA, ".PushBA");
  PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
  ShareAddressCode(false);
  Designator(ElementOfA, false, 1);
  EXPECT_EQ(OperandAt(1).InFlash, 1);
  OperandStack.ExprInFlash = false; // the module's last expression read RAM
  EXPECT_EQ(Lines(), Tabbed({".call @@S0", "RegAdd @M,@@S0", "Push R30", ".call @@S1", "RegAdd @M,@@S1", ".PushZ"}));
  const size_t end = Lines().size();
  ASSERT_TRUE(EmitSharedAddressRoutines());
  EmitAdrcExit();
  Lines_t expected = {"@@S0:", "RegUse @@S0"};
  expected.insert(expected.end(), byteElement.begin(), byteElement.end());
  for (const char* line : {"RegAdd ##,__AdrcExit", ".jmp __AdrcExit", "RegEnd", "@@S1:", "RegUse @@S1"})
    expected.push_back(line);
  expected.insert(expected.end(), ElementOfA.begin(), ElementOfA.end());
  for (const char* line : {"mov R30,R16", "mov R31,R17", ".stw _ADRCache_,Z", "ret", "RegEnd", "RegUse __AdrcExit",
                           "__AdrcExit:", "mov R30,R16", "clr R31", ".stw _ADRCache_,Z", "ret", "RegEnd"})
    expected.push_back(line);
  EXPECT_EQ(LinesFrom(end), Tabbed(expected));
}

TEST_F(AddressSharingTest, AfterTheLastSlotAddressesArePushedInLine) {
  // Count is reset each time so the operand stack does not grow while the MaxAddressSequences
  // one-line sequences use up every slot.
  for (int n = 0; n < MaxAddressSequences; ++n) {
    OperandStack.Count = 0;
    Designator({"lsl R16"});
  }
  // Clearing the output leaves only the last designator's lines to check. That designator is
  // emitted in line, then moved from R17:R16 into Z and pushed, and there are no routines to
  // write.
  CodeGen.AsmOutput.Clear();
  OperandStack.Count = 0;
  Designator(ElementOfA);
  Lines_t expected = ElementOfA;
  expected.push_back("mov R31,R17");
  expected.push_back("mov R30,R16");
  expected.push_back(".PushZ");
  EXPECT_EQ(Lines(), Tabbed(expected));
  EXPECT_FALSE(EmitSharedAddressRoutines());
}

} // namespace
