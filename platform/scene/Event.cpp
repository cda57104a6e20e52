/*
 * Keeps listeners in the order added, each found again by its token or by owner and name, and
 * calls them through their owner's runtime.
 */
#include "platform/scene/Event.h"

#include <utility>

#include "platform/scene/Runtime.h"

namespace ow {

// Duplicates are accepted: the same owner and name added twice is called twice and needs two
// removals by name. Tokens start at 1.
Event::Token Event::addListener(Component& owner, std::string name, std::function<void()> call) {
  Token t = ++lastToken_;
  listeners_.push_back({t, Ref<Component>(owner), std::move(name), std::move(call)});
  return t;
}

bool Event::removeListener(const Component& owner, std::string_view name) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->owner.get() == &owner && it->name == name) {
      listeners_.erase(it);
      return true;
    }
  return false;
}

bool Event::removeListener(Token token) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->token == token) {
      listeners_.erase(it);
      return true;
    }
  return false;
}

bool Event::hasListener(const Component& owner, std::string_view name) const {
  for (auto& l : listeners_)
    if (l.owner.get() == &owner && l.name == name) return true;
  return false;
}

void Event::raise() const {
  // The copy also keeps a callback alive while it removes its own listener.
  std::vector<Listener> now = listeners_;
  for (auto& l : now) {
    Component* owner = l.owner.get();
    if (!owner) continue;  // its component is gone with its object or scene
    owner->runtime().guard(*owner, l.name.c_str(), l.call);
  }
}

}  // namespace ow
