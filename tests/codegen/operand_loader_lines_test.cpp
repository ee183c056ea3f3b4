#include "codegen/asm_names.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen_fixture.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

// Every loader into every register it takes, for every class and kind of operand and the places
// an operand may live in, compared with the lines kept in fixtures/codegen/operand_loader_lines.txt
// (one line per load: what it is, then each line written after a TAB). A change to any of the
// loaders' sequences shows here as a difference to review; on one, the lines written now are
// left beside the test binary for a diff.

namespace {

struct TLoaderInto {
  const char* Name;
  std::function<void()> Load; // of the operand at depth 1
};

// Where the operand's identifier lives, whether what it designates is in program memory, and
// the offset of an address.
struct TVariant {
  const char* Place;
  uint8_t InFlash;
  int32_t Offset;
};

class OperandLoaderLinesTest : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    const uint16_t outerRoutine = Routine("Q");
    const uint16_t routine = Routine("P");
    CompilerTables.CurrentLevel = 3;
    FrameLevels.LevelParamSize[2] = 12;
    FrameLevels.LevelParamSize[3] = 100;
    Places["global"] = Variable("G", 0);
    Places["typed constant"] = Variable("C", 0);
    CompilerTables.IdentifierTable[Places["typed constant"]].InFlash = true;
    // Displacements where a byte, a word and a long still fit the "ldd" reach or no longer do.
    for (int displacement : {5, 61, 63, 64})
      Places["frame at " + std::to_string(displacement)] =
          Variable("V" + std::to_string(displacement), routine, 3, static_cast<uint16_t>(100 - displacement));
    Places["outer frame"] = Variable("U", outerRoutine, 2, 6);
  }
  void TearDown() override {
    DeviceDefinition.AdvancedLpm = false;
    FrameLevels = TFrameLevels{};
    CodeGenTest::TearDown();
  }
  uint16_t Routine(const std::string& name) {
    Add(name, ikProcedure, tyNone);
    return Last();
  }
  // A frame variable when level is not 0.
  uint16_t Variable(const std::string& name, uint16_t owner, uint8_t level = 0, uint16_t frameOffset = 0) {
    TIdentifierEntry& entry = Add(name, ikVariable, tyWord, owner);
    entry.Lev = level;
    entry.IsDynamic = level != 0;
    entry.FrameOffset = frameOffset;
    return Last();
  }

  // The variants worth loading for a class and kind: a variable from every place it may live
  // in; a pointer from those places too, pointing into RAM, and from two of them into program
  // memory; an address of each kind of place, in either memory, with and without a field
  // offset. Operands that name nothing, and those that load nothing, need one variant.
  static std::vector<TVariant> Variants(TOperandClass cls, TOperandKind kind) {
    const bool address = cls == OperandClass::Address;
    const bool reads = cls <= OperandClass::Long;
    if (address && kind == OperandKind::OnStack) {
      std::vector<TVariant> variants;
      for (const char* place : {"global", "typed constant", "frame at 5", "frame at 64", "outer frame"})
        for (uint8_t inFlash : {0, 1})
          for (int32_t offset : {0, -2})
            variants.push_back({place, inFlash, offset});
      return variants;
    }
    if (address)
      return {{"global", 0, 0}, {"global", 0, -2}, {"global", 1, 0}, {"global", 1, -2}};
    if (reads && kind == OperandKind::Variable) {
      std::vector<TVariant> variants;
      for (const char* place : {"global", "typed constant", "frame at 5", "frame at 61", "frame at 63",
                                "frame at 64", "outer frame"})
        variants.push_back({place, 0, 0});
      return variants;
    }
    if (reads && kind == OperandKind::Indirect)
      return {{"global", 0, 0},     {"global", 1, 0},      {"typed constant", 0, 0}, {"frame at 5", 0, 0},
              {"frame at 5", 1, 0}, {"frame at 63", 0, 0}, {"outer frame", 0, 0}};
    return {{"global", 0, 0}};
  }

  // One load: the lines written, each after a TAB and with its tag when it has one; and then
  // what else the load changed.
  static std::pair<std::string, std::string> Load(const TLoaderInto& loader, const TOperandEntry& entry,
                                                  bool advancedLpm, const std::vector<std::string>& before,
                                                  bool twice) {
    ResetCodeGen();
    CodeGen.RegUseBlock = "@M|P";
    DeviceDefinition.AdvancedLpm = advancedLpm;
    EmitRawLine("; the first line, which the search for a recent load never examines");
    for (const std::string& line : before)
      EmitTagged(line == ".PushWA" ? LineTag::PushWA : LineTag::None, line);
    PushOperand(entry.Value, entry.Offset, entry.Class, entry.Kind, entry.InFlash);
    OperandStack.CodePointerFlag = 1;
    OperandStack.ExprInFlash = entry.InFlash == 0;
    loader.Load();
    if (twice)
      loader.Load();
    std::string lines;
    for (size_t i = 1; i < CodeGen.AsmOutput.Count(); ++i) {
      lines += CodeGen.AsmOutput.Text(i);
      if (CodeGen.AsmOutput.Tag(i) != LineTag::None)
        lines += " {tag " + std::to_string(static_cast<int>(CodeGen.AsmOutput.Tag(i))) + "}";
    }
    std::string changed;
    if (OperandStack.CodePointerFlag == 0)
      changed += " {CodePointerFlag cleared}";
    if (OperandStack.ExprInFlash != (entry.InFlash == 0))
      changed += " {ExprInFlash from the entry}";
    for (const std::string& name : CodeGen.ExternList.Names())
      changed += " {extern " + name + "}";
    return {lines, changed};
  }

  // Every case of one loader: the load alone; with AdvancedLpm when that changes it; the same
  // load written twice when the second differs from the first; and for a value on the stack,
  // the load right after a ".PushWA" when the peephole changes it.
  std::string Cases(const TLoaderInto& loader) {
    std::string text;
    const auto add = [&](const std::string& heading, const TOperandEntry& entry) {
      const auto alone = Load(loader, entry, false, {}, false);
      text += heading + ":" + alone.first + alone.second + "\n";
      const auto lpm = Load(loader, entry, true, {}, false);
      if (lpm != alone)
        text += heading + ", AdvancedLpm:" + lpm.first + lpm.second + "\n";
      const auto twice = Load(loader, entry, false, {}, true);
      if (twice.first != alone.first + alone.first)
        text += heading + ", twice:" + twice.first + "\n";
      if (entry.Kind != OperandKind::OnStack)
        return;
      std::vector<std::string> pushed(6, "nop");
      pushed.push_back(".PushWA");
      const auto afterPush = Load(loader, entry, false, pushed, false);
      if (afterPush != alone)
        text += heading + ", after .PushWA:" + afterPush.first + afterPush.second + "\n";
    };
    for (TOperandClass cls = 0; cls <= OperandClass::Address; ++cls) {
      for (TOperandKind kind = 0; kind <= OperandKind::Parameter; ++kind) {
        const std::string heading =
            std::string(loader.Name) + " class " + std::to_string(cls) + " kind " + std::to_string(kind);
        TOperandEntry entry;
        entry.Class = cls;
        entry.Kind = kind;
        if (kind == OperandKind::Constant || kind == OperandKind::Literal) {
          entry.Value = -19088744; // 0FEDCBA98H: every byte different
          add(heading, entry);
          continue;
        }
        if (cls != OperandClass::Address && kind != OperandKind::Variable && kind != OperandKind::Indirect) {
          add(heading, entry);
          continue;
        }
        for (const TVariant& variant : Variants(cls, kind)) {
          entry.Value = Places.at(variant.Place);
          entry.InFlash = variant.InFlash;
          entry.Offset = variant.Offset;
          add(heading + ", " + variant.Place + (variant.InFlash ? ", in flash" : "") +
                  (variant.Offset != 0 ? ", offset " + std::to_string(variant.Offset) : ""),
              entry);
        }
      }
    }
    return text;
  }

  std::map<std::string, uint16_t> Places;
};

TEST_F(OperandLoaderLinesTest, EveryLoadWritesTheLinesKeptInTheFixture) {
  const TLoaderInto loaders[] = {
      {"LoadOperandByte R16", [] { LoadOperandByte(1, TByteRegister::R16); }},
      {"LoadOperandByte R20", [] { LoadOperandByte(1, TByteRegister::R20); }},
      {"LoadOperandWord WA", [] { LoadOperandWord(1, TRegisterPair::WA); }},
      {"LoadOperandWord WB", [] { LoadOperandWord(1, TRegisterPair::WB); }},
      {"LoadOperandWord Z", [] { LoadOperandWord(1, TRegisterPair::Z); }},
      {"LoadOperandLong LA", [] { LoadOperandLong(1, TRegisterGroup::LA); }},
      {"LoadOperandLong LB", [] { LoadOperandLong(1, TRegisterGroup::LB); }},
      {"LoadOperandPair WA", [] { LoadOperandPair(1, TRegisterPair::WA, false); }},
      {"LoadOperandPair WB", [] { LoadOperandPair(1, TRegisterPair::WB, false); }},
      {"LoadOperandPair X", [] { LoadOperandPair(1, TRegisterPair::X, false); }},
      {"LoadOperandPair Z", [] { LoadOperandPair(1, TRegisterPair::Z, false); }},
  };
  std::string got;
  for (const TLoaderInto& loader : loaders)
    got += Cases(loader);

  std::ifstream in(QUILLON_FIXTURES "/codegen/operand_loader_lines.txt", std::ios::binary);
  ASSERT_TRUE(in) << "fixtures/codegen/operand_loader_lines.txt is missing";
  std::ostringstream kept;
  kept << in.rdbuf();
  if (got == kept.str())
    return;
  std::ofstream("operand_loader_lines.txt", std::ios::binary) << got;
  std::istringstream gotLines(got);
  std::istringstream keptLines(kept.str());
  std::string g;
  std::string k;
  for (int line = 1;; ++line) {
    const bool moreGot = static_cast<bool>(std::getline(gotLines, g));
    const bool moreKept = static_cast<bool>(std::getline(keptLines, k));
    if (g != k || moreGot != moreKept) {
      ADD_FAILURE() << "line " << line << ": kept \"" << k << "\", got \"" << g
                    << "\"; all lines written now are in operand_loader_lines.txt in the test's folder";
      return;
    }
    if (!moreGot)
      return;
  }
}

} // namespace
