#pragma once
// The five error kinds of the text layer. Nothing below the window catches them;
// the window's central error box reports them with their message.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
};
class EListError : public Exception {
  public:
    using Exception::Exception;
};
class EStringListError : public Exception {
  public:
    using Exception::Exception;
};
class EFOpenError : public Exception {
  public:
    using Exception::Exception;
};
class EFCreateError : public Exception {
  public:
    using Exception::Exception;
};

// "List index (%d) out of bounds"
std::string ListIndexMessage(int64_t index);
// "\"%s\" is an invalid integer" / "\"%s\" is an invalid float"
std::string InvalidIntegerMessage(std::string_view text);
std::string InvalidFloatMessage(std::string_view text);
// "Unable to open file \"%s\"" / "Unable to create file \"%s\""
std::string OpenFileMessage(std::string_view path);
std::string CreateFileMessage(std::string_view path);

[[noreturn]] void ThrowListIndex(int64_t index);       // EListError (record list)
[[noreturn]] void ThrowStringListIndex(int64_t index); // EStringListError (string lists)

} // namespace common
