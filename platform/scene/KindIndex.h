#pragma once
// The live components of one kind in a scene, in creation order, found again only when the
// scene's objects or components have come or gone: for a question asked every frame or every
// step, which would otherwise look through every component of the scene each time.
#include <cstdint>
#include <vector>

#include "platform/scene/Scene.h"

namespace ow {

template <class T>
class KindIndex {
 public:
  const std::vector<const T*>& in(const Scene& scene) {
    if (scene.serial() != serial_ || scene.structureEpoch() != epoch_) {
      serial_ = scene.serial();
      epoch_ = scene.structureEpoch();
      found_.clear();
      for (const Component* c : scene.components())
        if (const auto* t = dynamic_cast<const T*>(c); t && t->alive()) found_.push_back(t);
    }
    return found_;
  }

 private:
  std::uint64_t serial_ = 0;  // no scene's serial
  std::uint64_t epoch_ = 0;
  std::vector<const T*> found_;
};

}  // namespace ow
