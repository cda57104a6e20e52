#pragma once
// The runtime's own error: thrown when a component uses an absent reference or reads a list
// past its end. The runtime catches it at the edge of the call into the component, logs one
// error line and goes on with the next call.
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

}  // namespace ow
