#include "codegen/push_pop_elimination.h"

#include "codegen/line_registers.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

// How one pop routine treats a push it finds: nullopt when it does not handle the tag,
// otherwise the lines that take the push's place (none: the push is simply deleted).
struct TPushMatch {
  TLineTag Tag;
  Lines_t Replacement;
};

struct TPopRule {
  size_t Window;
  bool NeedsSevenLines; // the accumulator pops search only in a text of 7 lines of code or more
  std::vector<const char*> StopWords;
  TRegisterSet Destination;
  std::vector<TPushMatch> Matches;
};

std::optional<Lines_t> ReplacementFor(const TPopRule& rule, TLineTag tag) {
  for (const TPushMatch& match : rule.Matches)
    if (match.Tag == tag)
      return match.Replacement;
  return std::nullopt;
}

// The nine characters after a line's first (its TAB).
std::string LineHead(const std::string& line) {
  return line.size() < 2 ? std::string() : line.substr(1, 9);
}

bool HasStopWord(const TPopRule& rule, const std::string& line) {
  const std::string head = LineHead(line);
  for (const char* word : rule.StopWords)
    if (head.find(word) != std::string::npos)
      return true;
  return false;
}

TRegisterSet RegistersChangedBy(const Lines_t& replacement, TRegisterSet destination) {
  TRegisterSet changed = 0;
  for (const std::string& line : replacement) {
    const TLineRegisterUse use = LineRegisterUse(line);
    changed |= use.IsCall ? destination : use.Written;
  }
  return changed;
}

struct TFoundPush {
  size_t Index;
  Lines_t Replacement;
};

// The matching push within the rule's window, when removing it keeps the program's meaning:
// the lines between the push and the pop must not change the destination, must not read a
// register the replacement sets earlier than the pop would have, and must not touch the stack
// or be a place code can jump to (the push would then belong to another pop). Lines without
// code are passed over: they neither count in the window nor stop the search.
std::optional<TFoundPush> FindPush(const TPopRule& rule) {
  const TAsmText& text = CodeGen.AsmOutput;
  if (rule.NeedsSevenLines && text.CodeLineFromEnd(7) == std::string::npos)
    return std::nullopt;
  TRegisterSet written = 0;
  TRegisterSet named = 0;
  bool callBetween = false;
  size_t index = text.LastCodeLine();
  for (size_t examined = 0; examined < rule.Window && index != std::string::npos;
       ++examined, index = text.CodeLineBefore(index)) {
    const std::string& line = text.Text(index);
    if (std::optional<Lines_t> replacement = ReplacementFor(rule, text.Tag(index))) {
      const TRegisterSet early = RegistersChangedBy(*replacement, rule.Destination);
      if ((written & rule.Destination) != 0 || (named & early) != 0 || (callBetween && !replacement->empty()))
        return std::nullopt;
      return TFoundPush{index, *replacement};
    }
    const TLineRegisterUse use = LineRegisterUse(line);
    if (use.IsStackOp || use.IsBarrier || HasStopWord(rule, line))
      return std::nullopt;
    written |= use.Written;
    named |= use.Named;
    callBetween = callBetween || use.IsCall;
  }
  return std::nullopt;
}

void ReplacePush(size_t index, const Lines_t& replacement) {
  CodeGen.AsmOutput.Delete(index);
  for (size_t i = 0; i < replacement.size(); ++i)
    CodeGen.AsmOutput.Insert(index + i, replacement[i]);
}

bool PopOrEliminate(const TPopRule& rule, const Lines_t& popLines, TLineTag popTag) {
  if (const std::optional<TFoundPush> found = FindPush(rule)) {
    ReplacePush(found->Index, found->Replacement);
    return false;
  }
  for (const std::string& line : popLines) {
    if (popTag != LineTag::None)
      EmitTagged(popTag, line);
    else
      EmitLine(line);
  }
  return true;
}

TRegisterSet Registers(const char* name) {
  return RegisterNameSet(name);
}

const std::vector<const char*> AccumulatorAStops = {"R16", "BA", "WA", "LA", ".call"};

} // namespace

bool EmitPopBA() {
  static const TPopRule rule{6, true, AccumulatorAStops, Registers("BA"),
                             {{LineTag::PushBA, {}}, {LineTag::PushWA, {}}, {LineTag::PushLA, {}}}};
  return PopOrEliminate(rule, {".PopBA"}, LineTag::PopBA);
}

bool EmitPopBB() {
  TAsmText& text = CodeGen.AsmOutput;
  const auto isPush = [&](size_t index) {
    const TLineTag tag = text.Tag(index);
    return tag == LineTag::PushBA || tag == LineTag::PushWA || tag == LineTag::PushLA;
  };
  const size_t push = text.LastCodeLine();
  if (push != std::string::npos && isPush(push)) {
    // The push is the last line: the load that produced the value can often load R20 itself.
    text.Delete(push);
    const size_t load = text.CodeLineBefore(push);
    if (load != std::string::npos && text.Text(load) == "\tld R16,Z") {
      text.SetText(load, "\tld R20,Z");
    } else if (load != std::string::npos && LineHead(text.Text(load)) == ".ldb R16,") {
      text.SetText(load, "\t.ldb R20," + text.Text(load).substr(10));
    } else {
      text.Insert(push, "\tmov R20,R16");
    }
    return false;
  }
  // The push one line further back: the value is copied where the push was, which holds
  // whatever the line after it does to R16, as long as that line leaves R20 alone.
  static const TPopRule rule{2, false, {}, Registers("BB"),
                             {{LineTag::PushBA, {"\tmov R20,R16"}},
                              {LineTag::PushWA, {"\tmov R20,R16"}},
                              {LineTag::PushLA, {"\tmov R20,R16"}}}};
  return PopOrEliminate(rule, {".PopBB"}, LineTag::PopBB);
}

bool EmitPopR30() {
  static const TPopRule rule{2, false, {}, Registers("R30"),
                             {{LineTag::PushBA, {"\tmov R30,R16"}},
                              {LineTag::PushWA, {"\tmov R30,R16"}},
                              {LineTag::PushLA, {"\tmov R30,R16"}}}};
  return PopOrEliminate(rule, {"pop R30"}, LineTag::None);
}

bool EmitPopWA() {
  static const TPopRule rule{6, true, AccumulatorAStops, Registers("WA"),
                             {{LineTag::PushBA, {"\tclr R17"}},
                              {LineTag::PushWA, {}},
                              {LineTag::PushLA, {}},
                              {LineTag::PushZ, {"\tmov R17,R31", "\tmov R16,R30"}}}};
  return PopOrEliminate(rule, {".PopWA"}, LineTag::PopWA);
}

bool EmitPopWB() {
  static const TPopRule rule{5, false, {"R20", "R21", "WB", "LB", ".call"}, Registers("WB"),
                             {{LineTag::PushBA, {"\tclr R21", "\tmov R20,R16"}},
                              {LineTag::PushWA, {"\tmov R21,R17", "\tmov R20,R16"}},
                              {LineTag::PushLA, {"\tmov R21,R17", "\tmov R20,R16"}}}};
  return PopOrEliminate(rule, {".PopWB"}, LineTag::PopWB);
}

bool EmitPopZ() {
  static const TPopRule rule{5, false, {".call", ".ldwi Z", ".ldw Z"}, Registers("Z"),
                             {{LineTag::PushBA, {"\tclr R31", "\tmov R30,R16"}},
                              {LineTag::PushWA, {"\tmov R31,R17", "\tmov R30,R16"}},
                              {LineTag::PushLA, {"\tmov R31,R17", "\tmov R30,R16"}},
                              {LineTag::PushR30, {"\tclr R31"}},
                              {LineTag::PushZ, {}}}};
  return PopOrEliminate(rule, {"pop R30", "pop R31"}, LineTag::None);
}

bool EmitPopX() {
  static const TPopRule rule{5, false, {".call"}, Registers("X"),
                             {{LineTag::PushBA, {"\tclr R27", "\tmov R26,R16"}},
                              {LineTag::PushWA, {"\tmov R27,R17", "\tmov R26,R16"}},
                              {LineTag::PushLA, {"\tmov R27,R17", "\tmov R26,R16"}},
                              {LineTag::PushZ, {"\tmov R27,R31", "\tmov R26,R30"}}}};
  return PopOrEliminate(rule, {"pop R26", "pop R27"}, LineTag::None);
}

bool EmitPopLA() {
  static const TPopRule rule{6, true, AccumulatorAStops, Registers("LA"),
                             {{LineTag::PushBA, {"\tclr R17", "\tclr R18", "\tclr R19"}},
                              {LineTag::PushWA, {"\tclr R18", "\tclr R19"}},
                              {LineTag::PushLA, {}}}};
  return PopOrEliminate(rule, {".PopLA"}, LineTag::PopLA);
}

bool EmitPopLB() {
  // A long read from program memory into LA just before the push can read into LB instead;
  // any other long value is copied by the runtime.
  static const TPopRule rule{6, true, {"R20", "R21", "WB", "LB", ".call"}, Registers("LB"),
                             {{LineTag::PushBA, {"\tclr R21", "\tclr R22", "\tclr R23", "\tmov R20,R16"}},
                              {LineTag::PushWA, {"\tclr R23", "\tclr R22", "\tmov R21,R17", "\tmov R20,R16"}},
                              {LineTag::PushLA, {std::string("\t.call ") + Runtime::MOVLBLA}}}};
  const std::optional<TFoundPush> found = FindPush(rule);
  if (!found) {
    EmitTagged(LineTag::PopLB, ".PopLB");
    return true;
  }
  TAsmText& text = CodeGen.AsmOutput;
  if (text.Tag(found->Index) != LineTag::PushLA) {
    ReplacePush(found->Index, found->Replacement);
    return false;
  }
  text.Delete(found->Index);
  const size_t load = text.CodeLineBefore(found->Index);
  if (load != std::string::npos && text.Text(load) == std::string("\t.callz ") + Runtime::LDLCLA) {
    text.SetText(load, std::string("\t.callz ") + Runtime::LDLCLB);
    UseExternName(Runtime::LDLCLB);
  } else {
    text.Insert(found->Index, std::string("\t.call ") + Runtime::MOVLBLA);
    UseExternName(Runtime::MOVLBLA);
  }
  RegAddLastRoutine();
  return false;
}
