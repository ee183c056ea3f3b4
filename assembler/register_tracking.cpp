#include "assembler/register_tracking.h"

TRegisterTrackingState RegisterTracking;


const uint32_t RegisterBitMasks[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,  1u << 9,  1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15,
    1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23,
    1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

void ClearRegisterTracking() {
  RegisterTracking.TrackingList.clear();
  RegisterTracking.InterruptReport.clear();
  RegisterTracking.CurrentTracking = -1;
}

void ResetModuleTracking() { RegisterTracking.CurrentTracking = -1; }

std::string TrackingFullName(const std::string& name, int moduleNumber) {
  if (!name.empty() && name[0] == '#') return name;
  return std::string("!!") + static_cast<char>(64 + moduleNumber) + name;
}

int32_t FindTrackingVariable(const std::string& fullName) {
  const auto& list = RegisterTracking.TrackingList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == fullName) return static_cast<int32_t>(i);
  return -1;
}

void MarkRegisterUsed(uint8_t r) {
  const int32_t current = RegisterTracking.CurrentTracking;
  if (current < 0 || current >= static_cast<int32_t>(RegisterTracking.TrackingList.size())) return;
  RegisterTracking.TrackingList[current].Mask |= RegisterBitMasks[r & 31];
}

// The handlers below read their operands through the operand reader; until it is in place they
// accept nothing.
bool CheckRegisterOperand() { return false; }
void AsmDirectiveREGUSE() {}
void AsmDirectiveREGEND() {}
void AsmDirectiveREGNOT() {}
void AsmDirectiveREGADD() {}
void AsmPseudoPUSH() {}
void AsmPseudoPOP() {}
