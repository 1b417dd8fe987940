#pragma once
// Path pieces as the program names them.
#include <string>
#include <string_view>

namespace common {

// From the last "." to the end, dot included, when no "/" or "\" follows that dot; else empty.
std::string ExtractFileExt(std::string_view path);
// Everything up to and including the last "/" or "\", or empty.
std::string ExtractFilePath(std::string_view path);
// Absolute path against the current directory: "\" becomes "/"; resolves ".", "..", a leading
// "~" (HOME); the empty path gives the current directory followed by "/".
std::string ExpandFileName(std::string_view path);
// True for files and folders alike.
bool FileExists(const std::string& path);

} // namespace common
