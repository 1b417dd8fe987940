#include "errors.h"

namespace common {

std::string ListIndexMessage(int64_t index) {
    return "List index (" + std::to_string(index) + ") out of bounds";
}

std::string InvalidIntegerMessage(std::string_view text) {
    return "\"" + std::string(text) + "\" is an invalid integer";
}

std::string InvalidFloatMessage(std::string_view text) {
    return "\"" + std::string(text) + "\" is an invalid float";
}

std::string OpenFileMessage(std::string_view path) {
    return "Unable to open file \"" + std::string(path) + "\"";
}

std::string CreateFileMessage(std::string_view path) {
    return "Unable to create file \"" + std::string(path) + "\"";
}

void ThrowListIndex(int64_t index) { throw EListError(ListIndexMessage(index)); }
void ThrowStringListIndex(int64_t index) { throw EStringListError(ListIndexMessage(index)); }

} // namespace common
