/*
 * Runs a handler and reports a thrown Exception; one that escapes ReportError terminates.
 */
#include "ui/shell/run-handler.h"

#include "bench/errors.h"
#include "ui/shell/report-error.h"

namespace twoport {

void RunHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const Exception& error) {
    ReportError(error);
  }
}

}  // namespace twoport
