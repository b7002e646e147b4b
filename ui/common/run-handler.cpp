/*
 * Catches by reference, so a derived error reaches ReportError whole; an exception from the
 * reporter ends the program.
 */
#include "ui/common/run-handler.h"

#include "bench/errors.h"
#include "ui/common/report-error.h"

namespace twoport {

void RunHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const Exception& error) {
    ReportError(error);
  }
}

}  // namespace twoport
