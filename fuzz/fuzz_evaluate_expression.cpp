// Arbitrary text into the constant-expression evaluator: it must never crash, read or write
// out of bounds, run into undefined behaviour or recurse without bound.
#include "base/expression_evaluator.h"
#include "platform/globals.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t value = size > 0 ? data[0] : 0;
  const bool ok = EvaluateExpression(value, text);
  if (!ok && value != 0)
    __builtin_trap();
  return 0;
}
