/*
 * Builds the texts of the error messages and throws the two list-index errors. Each message is put
 * together by Joined. Number texts pass through FieldText, while file paths are quoted whole.
 */
#include "errors.h"

#include <initializer_list>

namespace common {

std::string ListIndexMessage(int64_t index) {
    return "List index (" + std::to_string(index) + ") out of bounds";
}

namespace {

constexpr std::size_t kFieldMax = 100;
constexpr std::string_view kCut = "...";

// Built by appending: the concatenation of literals and temporaries draws a false -Wrestrict
// from GCC 12 in optimised builds.
std::string Joined(std::initializer_list<std::string_view> parts) {
    // Summing the sizes first lets reserve allocate once, so no append has to regrow the string.
    std::size_t n = 0;
    for (std::string_view p : parts)
        n += p.size();
    std::string s;
    s.reserve(n);
    for (std::string_view p : parts)
        s.append(p);
    return s;
}

} // namespace

std::string FieldText(std::string_view field) {
    // A 150-character field gives its first 100 characters and "...", 103 in all. A field of
    // exactly 100 stays whole.
    if (field.size() <= kFieldMax) return std::string(field);
    return Joined({field.substr(0, kFieldMax), kCut});
}

std::string InvalidIntegerMessage(std::string_view text) {
    return Joined({"\"", FieldText(text), "\" is an invalid integer"});
}

std::string InvalidFloatMessage(std::string_view text) {
    return Joined({"\"", FieldText(text), "\" is an invalid float"});
}

std::string OpenFileMessage(std::string_view path) {
    return Joined({"Unable to open file \"", path, "\""});
}

std::string CreateFileMessage(std::string_view path) {
    return Joined({"Unable to create file \"", path, "\""});
}

void ThrowListIndex(int64_t index) { throw EListError(ListIndexMessage(index)); }
void ThrowStringListIndex(int64_t index) { throw EStringListError(ListIndexMessage(index)); }

} // namespace common
