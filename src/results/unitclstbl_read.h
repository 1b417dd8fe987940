#pragma once
// Pieces shared by the two readers of results files.
#include <cstdint>
#include <string>

namespace results::detail {

// The results file's path with ".sdf" for its extension when that exists, else empty.
std::string DefaultSDPath(const std::string& Nme);

// A file that breaks the table's limits: the message names the 1-based line.
[[noreturn]] void ThrowLine(int64_t line, const std::string& what);

} // namespace results::detail
