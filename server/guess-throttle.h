// Slowed guessing of sign-in codes, per address: the first few wrong codes
// from an address cost nothing (a lab's typing), then each one makes the
// next try from that address wait twice as long, up to kMaxWaitMs; ten
// quiet minutes forget them. Never a lock-out: a lab whose computers share
// one address behind NAT waits at most a few seconds; the codes' 80 bits are
// the real guard.
//
//   5 wrong codes from 10.0.0.1        -> WaitMs(10.0.0.1) = 0
//   the 6th                            -> 250, the 7th 500, … at most 5000
//   a try from 10.0.0.2                -> 0
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace twoport::server {

class GuessThrottle {
 public:
  static constexpr int kFreeFailures = 5;
  static constexpr std::int64_t kFirstWaitMs = 250;
  static constexpr std::int64_t kMaxWaitMs = 5000;
  static constexpr std::int64_t kForgetMs = std::int64_t{10} * 60 * 1000;

  // How long a try from `address` must still wait at `now` (ms); 0: go on.
  std::int64_t WaitMs(const std::string& address, std::int64_t now);
  void Failed(const std::string& address, std::int64_t now);

 private:
  struct Record {
    int failures = 0;
    std::int64_t last = 0, next_allowed = 0;
  };
  std::mutex mutex_;
  std::map<std::string, Record> records_;
};

}  // namespace twoport::server
