/*
 * Draws repeatable 32-bit numbers from a 64-bit state and maps them evenly onto integer ranges.
 * The seed fixes the whole sequence; range hands out queued values before touching the generator,
 * while next ignores the queue.
 */
#include "platform/scene/Random.h"

#include "platform/scene/Fault.h"

namespace ow {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kStream = 1442695040888963407ull;
}  // namespace

Random::Random() { seed(0); }

void Random::seed(std::int32_t value) {
  state_ = 0;
  increment_ = kStream | 1u;
  next();
  state_ += static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) ^ 0x853c49e6748fea9bull;
  next();
}

std::uint32_t Random::next() {
  std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift below 32: with rot 0 it shifts by 0.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::int32_t Random::range(std::int32_t min, std::int32_t max) {
  if (!queued_.empty()) {
    const std::int32_t value = queued_.front();
    queued_.pop_front();
    const bool drawable = max <= min ? value == min : value >= min && value < max;
    if (!drawable) throw QueuedValueOutOfRange(value, min, max);
    return value;
  }
  if (max <= min) return min;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Reject the low values that would make some results more likely than others.
  std::uint32_t threshold = (0u - span) % span;
  // For a span of 10 the threshold is 6: dropping 0 to 5 leaves 4294967290 values, exactly
  // 429496729 for each result.
  for (;;) {
    std::uint32_t r = next();
    if (r >= threshold) return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + r % span);
  }
}

}  // namespace ow
