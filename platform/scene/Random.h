#pragma once
// The runtime's random generator: PCG32 (XSH RR), with a fixed state before the first seeding.
// Range calls are uniform without modulo bias. Tests and `--rolls` can queue values that the
// range calls return first; a queued value the call could not have drawn is a fault.
#include <cstdint>
#include <deque>

namespace ow {

class Random {
 public:
  Random();
  void seed(std::int32_t value);
  // Uniform integer in [min, max); returns min when the range is empty.
  std::int32_t range(std::int32_t min, std::int32_t max);
  std::uint32_t next();
  // Values the next range calls return, in order, before the generator is asked again. A range
  // call whose queued value lies outside [min, max) (min for an empty range) throws
  // QueuedValueOutOfRange, so that a draw asked for the wrong limits shows.
  void queue(std::int32_t value) { queued_.push_back(value); }
  void clearQueue() { queued_.clear(); }
  std::size_t queued() const { return queued_.size(); }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
  std::deque<std::int32_t> queued_;
};

}  // namespace ow
