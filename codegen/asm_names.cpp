/*
 * Turns identifiers into assembly names and frame variables into Y-relative displacements or
 * pointers in X or Z. A name is built from the module name (under scoped names), the owning
 * block's name and the identifier, each joined by "|". A further leading "|" is added when the
 * whole text would read as a number or register. Displacements and frame walks read the per-level
 * parameter sizes, local sizes and routines in FrameLevels, so those must be filled for the levels
 * in use. A variable in an outer frame is reached by following frame links out from Y, and each
 * routine whose link is read is marked as needing a true one.
 */
#include "codegen/asm_names.h"

#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/module_state.h"
#include "platform/file_names.h"

#include <algorithm>
#include <string_view>

TFrameLevels FrameLevels;

namespace {

// An owner equal to the identifier itself counts as no owner, so a block does not prefix its own
// name.
bool HasOwner(uint16_t id) {
  const uint16_t owner = CompilerTables.IdentifierTable[id].Blk;
  return owner != 0 && owner != id;
}

std::string OwnerPrefix(uint16_t id) {
  return HasOwner(id) ? IdentifierName(CompilerTables.IdentifierTable[id].Blk) + "|" : std::string();
}

// At least one hexadecimal digit, and a value that fits 32 bits.
bool IsHexNumberText(std::string_view digits) {
  if (digits.empty())
    return false;
  uint64_t value = 0;
  // Only upper-case digits are accepted, as callers pass upper-cased text; the running check stops
  // nine or more digits of value above 0xFFFFFFFF.
  for (char c : digits) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
      return false;
    value = value * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    if (value > 0xFFFFFFFFull)
      return false;
  }
  return true;
}

// The number forms a Pascal name can take ("<hex digits>H", "X<hex digits>", "B" and "H"; the
// others begin with a digit) and the register names "R0" to "R31".
bool ReadsAsNumberOrRegister(const std::string& name) {
  const std::string upper = UpperCase(name);
  const std::string_view text(upper);
  if (text == "B" || text == "H")
    return true;
  if (text.size() >= 2 && text.back() == 'H' && IsHexNumberText(text.substr(0, text.size() - 1)))
    return true;
  if (text.size() >= 2 && text[0] == 'X' && IsHexNumberText(text.substr(1)))
    return true;
  // One or two digits after R: "R07" gives 7 and counts as a register, "R32" does not.
  if (text.size() >= 2 && text.size() <= 3 && text[0] == 'R' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::stoi(std::string(text.substr(1))) < 32;
  return false;
}

std::string NonExternalPrefix(uint16_t id) {
  const std::string module = Directives.ScopedNames ? Module.ProgramName + "|" : std::string();
  return module + OwnerPrefix(id);
}

} // namespace

std::string SymbolAsmName(uint16_t id) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  if (entry.IsExternal) {
    if (entry.Obj == ikProcedure || entry.Obj == ikFunction)
      return IdentifierName(id);
    return OwnerScopedName(id);
  }
  return NumberSafeAsmName(id, NonExternalPrefix(id) + IdentifierName(id));
}

std::string NumberSafeAsmName(uint16_t id, const std::string& name) {
  const TIdentifierKind kind = CompilerTables.IdentifierTable[id].Obj;
  // Routine names are never guarded, since they are always written after "@", as in EmitProcLabel
  // and EmitJumpToProc.
  if (kind == ikProcedure || kind == ikFunction || !ReadsAsNumberOrRegister(name))
    return name;
  return "|" + name;
}

std::string SymbolScopePrefix(uint16_t id) {
  if (CompilerTables.IdentifierTable[id].IsExternal)
    return std::string();
  return NonExternalPrefix(id);
}

std::string OwnerScopedName(uint16_t id) {
  return NumberSafeAsmName(id, OwnerPrefix(id) + IdentifierName(id));
}

int16_t FrameDisplacement(uint16_t id) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  // Level 2 is the lowest level summed, so a variable with Lev below 2 is measured from the
  // level-2 frame.
  const int lowest = entry.Lev > 2 ? entry.Lev : 2;
  uint16_t sum = 0;
  uint16_t previous = 0;
  // Each level adds its parameters, 4 bytes and the locals of the level above it. With current
  // level 4 and Lev 3 the sum is P4+4 + P3+4+L4; subtracting FrameOffset and 4 gives
  // P4+P3+L4+4-FrameOffset. With current level 3 and parameter size 6, offset 2 gives 4.
  for (int level = static_cast<int>(CompilerTables.CurrentLevel); level >= lowest && level <= 7; --level) {
    sum = static_cast<uint16_t>(sum + FrameLevels.LevelParamSize[level] + 4 + previous);
    previous = FrameLevels.LevelLocalSize[level];
  }
  return static_cast<int16_t>(static_cast<uint16_t>(sum - entry.FrameOffset - 4));
}

std::string FrameDisplacementText(uint16_t id) {
  if (!CompilerTables.IdentifierTable[id].IsDynamic)
    return SymbolAsmName(id);
  // The displacement is a bare number, so the variable's name goes out as a comment line for the
  // reader of the assembly text.
  EmitLine(";" + NonExternalPrefix(id) + IdentifierName(id));
  return std::to_string(FrameDisplacement(id));
}

bool FrameOffsetFits(uint16_t id, uint16_t size) {
  if (!CompilerTables.IdentifierTable[id].IsDynamic || IsOuterFrameVariable(id))
    return false;
  // This is the 0..63 reach of Y+q: displacement 60 with size 4 ends at 63 and fits, while size 5
  // does not.
  return FrameDisplacement(id) + static_cast<int>(size) - 1 <= 63;
}

bool IsOuterFrameVariable(uint16_t id) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  return entry.IsDynamic && entry.Lev >= 2 && entry.Lev < CompilerTables.CurrentLevel;
}

// A frame, from low to high addresses: the caller's Y, the return address, the variables, the
// parameters and, in a nested routine, the link: the top of the frame of the routine around
// it. A function's result lies above all of them.
void EmitFrameTop(int levelsOut, TRegisterPair pair) {
  const bool x = pair == TRegisterPair::X;
  const std::string name = x ? "X" : "Z";
  const std::string lo = x ? "R26" : "R30";
  const std::string hi = x ? "R27" : "R31";
  const size_t level = CompilerTables.CurrentLevel <= 7 ? CompilerTables.CurrentLevel : 7;
  const uint16_t frameBytes = FrameLevels.LevelParamSize[level];
  // The link of each routine passed on the way is read: its callers must hand over a true one.
  for (int i = 0; i < levelsOut && static_cast<int>(level) - i >= 2; ++i)
    CompilerTables.IdentifierTable[FrameLevels.Routine[level - static_cast<size_t>(i)]].FollowsFrameLink = true;
  const auto followLink = [&] {
    // The low byte is held in R0 so the pointer stays intact until its high byte has been read.
    EmitLine("ld R0," + name + "+");
    EmitLine("ld " + hi + "," + name);
    EmitLine("mov " + lo + ",R0");
  };
  // The link lies at the top of the parameters, so when it is in reach one ldd pair loads it
  // directly and takes the first step out. Otherwise the top is computed into the pointer and the
  // link is read through it.
  if (levelsOut > 0 && frameBytes + 1 <= 63) {
    EmitLine("ldd " + lo + ",Y+" + std::to_string(frameBytes));
    EmitLine("ldd " + hi + ",Y+" + std::to_string(frameBytes) + "+1");
  } else {
    EmitLine(".ldwi " + name + "," + std::to_string(frameBytes));
    EmitLine("add " + lo + ",R28");
    EmitLine("adc " + hi + ",R29");
    if (levelsOut > 0)
      followLink();
  }
  for (int i = 1; i < levelsOut; ++i)
    followLink();
}

uint16_t FrameChainBreak(int reachedLevel) {
  const int current = std::min<int>(CompilerTables.CurrentLevel, 7);
  // Search from the current level outward down to, but not including, the level being reached; 0
  // means every routine on the way keeps a link.
  for (int level = current; level > reachedLevel && level >= 2; --level) {
    const uint16_t routine = FrameLevels.Routine[static_cast<size_t>(level)];
    if (!CompilerTables.IdentifierTable[routine].HasFrameLink)
      return routine;
  }
  return 0;
}

void EmitOuterFrameAddress(uint16_t id, TRegisterPair pair) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  // A routine without a frame keeps no link, so neither it nor the routines nested in it know
  // where the frames around it lie.
  if (const uint16_t breaker = FrameChainBreak(entry.Lev))
    ReportCustomError("Cannot reach " + IdentifierName(id) + " in the frame of " +
                      IdentifierName(FrameLevels.Routine[std::min<size_t>(entry.Lev, 7)]) + " from " +
                      IdentifierName(breaker) + ", which has no frame: compile " + IdentifierName(breaker) +
                      " under {#K+}");
  EmitLine(";" + NonExternalPrefix(id) + IdentifierName(id));
  EmitFrameTop(static_cast<int>(CompilerTables.CurrentLevel) - entry.Lev, pair);
  // Variables lie below the frame top, so the offset is subtracted from the pointer.
  if (entry.FrameOffset != 0) {
    const bool x = pair == TRegisterPair::X;
    const std::string offset = std::to_string(entry.FrameOffset);
    EmitLine(std::string("subi ") + (x ? "R26" : "R30") + ",.lo(" + offset + ")");
    EmitLine(std::string("sbci ") + (x ? "R27" : "R31") + ",.hi(" + offset + ")");
  }
}

std::string GetUnitPrefix() {
  return Directives.ScopedNames ? Module.ProgramName + "|" : std::string();
}

void EmitProcLabel(uint16_t id) {
  // Written raw, so the label line carries no leading TAB.
  EmitRawLine("@" + SymbolAsmName(id) + ":");
}

void EmitJumpToProc(uint16_t id) {
  EmitLine(".jmp @" + SymbolAsmName(id));
}
