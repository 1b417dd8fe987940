#pragma once
// The five error kinds of the text layer. Nothing below the window catches them;
// the window's central error box reports them with their message.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}
    // The whole message: what() ends at the first NUL byte, which a field read from a file may hold.
    const std::string& Message() const noexcept { return *message_; }

  private:
    std::shared_ptr<const std::string> message_; // shared: copying an exception must not throw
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
// A field read from a file as a message quotes it: whole up to 100 characters, else its first
// 100 followed by "...", so that a huge field cannot make a huge message.
std::string FieldText(std::string_view field);
// "\"%s\" is an invalid integer" / "\"%s\" is an invalid float", the text as FieldText gives it
std::string InvalidIntegerMessage(std::string_view text);
std::string InvalidFloatMessage(std::string_view text);
// "Unable to open file \"%s\"" / "Unable to create file \"%s\""
std::string OpenFileMessage(std::string_view path);
std::string CreateFileMessage(std::string_view path);

[[noreturn]] void ThrowListIndex(int64_t index);       // EListError (record list)
[[noreturn]] void ThrowStringListIndex(int64_t index); // EStringListError (string lists)

} // namespace common
