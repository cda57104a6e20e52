#pragma once
// A fault in a scene file, thrown by the reader (platform/sceneio/SceneFile.cpp) and caught at its
// edge. The catch lives in a file of its own: built for the web, only a file that catches pays
// for catching, on every call it makes, and the reader makes many.
#include <functional>
#include <string>

namespace ow {

struct SceneFault {
  std::string pointer;  // where in the file (a JSON pointer; empty for the whole file)
  std::string what;
};

// Runs `read`; a SceneFault it throws, or any other exception (then with no pointer), comes back
// in `fault` and the answer is false.
bool readCatchingFaults(const std::function<void()>& read, SceneFault& fault);

}  // namespace ow
