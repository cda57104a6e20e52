/*
 * Runs a reader callback and turns a SceneFault or standard exception it throws into a returned
 * fault.
 */
#include "platform/sceneio/SceneFault.h"

#include <exception>

namespace ow {

bool readCatchingFaults(const std::function<void()>& read, SceneFault& fault) {
  try {
    read();
    return true;
  } catch (const SceneFault& f) {
    fault = f;
  } catch (const std::exception& e) {
    fault = {{}, e.what()};
  }
  return false;
}

}  // namespace ow
