/*
 * Runs a button's click listeners in the order added, working from a copy of the list and skipping
 * those whose owner is gone.
 */
#include "platform/ui/Widgets.h"

#include "platform/scene/Runtime.h"

namespace ow {

void Button::addClickListener(Component& owner, std::function<void()> listener) {
  listeners_.push_back({Ref<Component>(owner), std::move(listener)});
}

void Button::click() {
  std::vector<Listener> now = listeners_;  // a reaction may add listeners
  for (auto& l : now) {
    Component* owner = l.owner.get();
    if (!owner) continue;
    Runtime::current().guard(*owner, "click", l.call);
  }
}

}  // namespace ow
