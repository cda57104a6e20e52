#pragma once
// The runtime's own error: thrown when a component uses an absent reference, reads a list past
// its end or draws a queued random value its limits exclude. The runtime catches it at the edge
// of the call into the component, logs one error line and goes on with the next call.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ow {

class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MissingReference : public Fault {
 public:
  explicit MissingReference(const std::string& what) : Fault("missing reference: " + what) {}
};

class IndexOutOfRange : public Fault {
 public:
  IndexOutOfRange(std::size_t index, std::size_t size)
      : Fault("index " + std::to_string(index) + " is out of range (list holds " + std::to_string(size) +
              ")") {}
};

// A value queued for a random draw (by a test or `--rolls`) that the draw's limits exclude.
class QueuedValueOutOfRange : public Fault {
 public:
  QueuedValueOutOfRange(std::int32_t value, std::int32_t min, std::int32_t max)
      : Fault("queued value " + std::to_string(value) + " lies outside the draw's range [" +
              std::to_string(min) + ", " + std::to_string(max) + ")") {}
};

}  // namespace ow
