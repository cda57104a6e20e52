/*
 * Gives types readable names for error lines and hands out the numbered slots behind handles,
 * where a generation tells a slot's present target from its earlier ones.
 */
#include "platform/scene/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ow {

std::string readableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::uint32_t HandleTable::acquire(Referent* r) {
  std::uint32_t index;
  if (!free_.empty()) {
    // The slot freed last is reused first: slot 3 released at generation 1 returns at 2, so an old
    // (3, 1) handle finds nothing.
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].target = r;
  r->generation_ = slots_[index].generation;
  return index;
}

void HandleTable::release(std::uint32_t index) {
  Slot& s = slots_[index];
  s.target = nullptr;
  ++s.generation;  // every old handle to this slot is now absent
  free_.push_back(index);
}

}  // namespace ow
