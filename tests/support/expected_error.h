#pragma once
// The compile error a test expects, by name, and the message line the compile shows for it last.

#include "front/compile_errors.h"

#include <cstddef>
#include <optional>
#include <string>

// A case's expected compile error; Compiles where the source must compile.
using TExpectedError = std::optional<Err>;
inline constexpr TExpectedError Compiles = std::nullopt;

inline std::string MessageOf(Err error) { return ErrorMessages[static_cast<size_t>(error)]; }
// "" where the case must compile: what the tests' error helpers return for a clean compile.
inline std::string MessageOf(TExpectedError error) { return error ? MessageOf(*error) : std::string(); }
