#pragma once
// FNV-1a, 64 bits: a stable fingerprint of a file's bytes, for tests that pin whole outputs.

#include <cstdint>
#include <string>

inline uint64_t Fingerprint(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}
