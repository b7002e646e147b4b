/*
 * Words each message when its error is constructed; ErrorBoxText punctuates only its own copy.
 */
#include "bench/errors.h"

namespace twoport {

namespace {
constexpr char kFullStop = '.';
}  // namespace

EConvertError::EConvertError(std::string_view text)
    : Exception("'" + std::string(text) + "' is not a valid floating point value") {}

EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}

EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}

EOverflow::EOverflow() : EMathError("Floating point overflow") {}

std::string ErrorBoxText(const Exception& error) {
  std::string text = error.Message();
  // Compared as unsigned, so that a message ending in a non-ASCII UTF-8 letter, last byte 0x80 or
  // above, still gets its stop where char is signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > kFullStop) text += kFullStop;
  return text;
}

}  // namespace twoport
