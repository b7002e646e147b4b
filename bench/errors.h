// The errors a recalculation can raise, with their messages in one place.
//
// Every error carries its message; none ends in a full stop, ErrorBoxText
// adds one. Arithmetic faults derive from EMathError:
//
//   EConvertError("'0.2' is not a valid floating point value")  // bad field text
//   EInvalidOp    "Invalid floating point operation"            // 0/0, sqrt(-1), int64 out of range
//   EZeroDivide   "Floating point division by zero"             // x/0 with x != 0
//   EOverflow     "Floating point overflow"                     // a result beyond its format
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace twoport {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A parameter text that is not a number. The message holds the text exactly
// as the field had it, blanks included.
class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string_view text);
};

class EMathError : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp();
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide();
};

class EOverflow : public EMathError {
 public:
  EOverflow();
};

// The text of the error box: the message, with a "." appended unless the
// message is empty or its last byte is "." (46) or lower.
//   "Floating point overflow" -> "Floating point overflow."
//   "Done!"                   -> "Done!"
std::string ErrorBoxText(const Exception& error);

}  // namespace twoport
