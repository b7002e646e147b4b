/*
 * Keeps failures and the next allowed time per address under one mutex. Callers ask WaitMs before
 * a try and report a wrong one to Failed; nothing here sleeps.
 */
#include "server/guess-throttle.h"

#include <algorithm>

namespace twoport::server {

std::int64_t GuessThrottle::WaitMs(const std::string& address, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto found = records_.find(address);
  if (found == records_.end()) return 0;
  return std::max<std::int64_t>(0, found->second.next_allowed - now);
}

void GuessThrottle::Failed(const std::string& address, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // Bounded: addresses quiet for kForgetMs go when the table grows.
  if (records_.size() > 100000) std::erase_if(records_, [&](const auto& r) { return now - r.second.last > kForgetMs; });
  Record& r = records_[address];
  if (now - r.last > kForgetMs) r.failures = 0;
  r.last = now;
  ++r.failures;
  if (r.failures > kFreeFailures) {
    // The 6th failure gives 0 doublings, 250 ms; the 11th gives 5, 8000 cut to 5000. The cap of 20
    // keeps the shift in range.
    const int doublings = std::min(r.failures - kFreeFailures - 1, 20);
    r.next_allowed = now + std::min(kMaxWaitMs, kFirstWaitMs << doublings);
  }
}

}  // namespace twoport::server
