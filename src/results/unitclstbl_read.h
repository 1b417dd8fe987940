#pragma once
// Pieces shared by the two readers of results files.
#include <cstdint>
#include <string>
#include <string_view>

namespace results::detail {

// The results file's path with ".sdf" for its extension when that exists, else empty.
std::string DefaultSDPath(const std::string& Nme);

// A file that breaks the table's limits: the message names the 1-based line.
[[noreturn]] void ThrowLine(int64_t line, const std::string& what);

// StrToInt and StrToFloat of the text layer, with the same results and errors; the plain
// forms that fill a results file are read without its general path.
int32_t ParseInt(std::string_view s);
double ParseFloat(std::string_view s);
// The same, for a field inside a buffer that may be read up to `readableEnd`.
double ParseFloat(std::string_view s, const char* readableEnd);

} // namespace results::detail
