#pragma once
// The working registers of generated code, low byte first: the byte registers R16 and R20, the
// pairs WA (R17:R16), WB (R21:R20), X (R27:R26) and Z (R31:R30), and the groups LA (R19..R16)
// with its low pair WA and LB (R23..R20) with its low pair WB. The names are those of the
// assembler's pseudo-instructions (".ldw WA,...", ".STL LB,...").

#include <cstdint>

enum class TByteRegister : uint8_t { R16, R20 };
enum class TRegisterPair : uint8_t { WA, WB, X, Z };
enum class TRegisterGroup : uint8_t { LA, LB };

constexpr int RegisterNumber(TByteRegister reg) {
  return reg == TByteRegister::R20 ? 20 : 16;
}

constexpr int LowRegister(TRegisterPair pair) {
  switch (pair) {
  case TRegisterPair::WB: return 20;
  case TRegisterPair::X: return 26;
  case TRegisterPair::Z: return 30;
  default: return 16;
  }
}

constexpr int HighRegister(TRegisterPair pair) {
  return LowRegister(pair) + 1;
}

constexpr const char* PairName(TRegisterPair pair) {
  switch (pair) {
  case TRegisterPair::WB: return "WB";
  case TRegisterPair::X: return "X";
  case TRegisterPair::Z: return "Z";
  default: return "WA";
  }
}

constexpr int LowRegister(TRegisterGroup group) {
  return group == TRegisterGroup::LB ? 20 : 16;
}

constexpr TRegisterPair LowPair(TRegisterGroup group) {
  return group == TRegisterGroup::LB ? TRegisterPair::WB : TRegisterPair::WA;
}
