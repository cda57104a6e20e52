#pragma once
// An event of the character kit (pause, continue, settings closed): listeners belong to a
// component and carry a name, so the owner can take exactly its own listener off again. Each
// listener runs inside the runtime's guard: a failing one ends with one error line naming its
// owner and its name, and the others still run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace ow {

class KitEvent {
 public:
  using Token = std::uint64_t;

  KitEvent() = default;
  // A copied component starts with no listeners: they were added to the original.
  KitEvent(const KitEvent&) {}
  KitEvent& operator=(const KitEvent&) = delete;

  Token addListener(Component& owner, std::string name, std::function<void()> call) {
    Token t = ++lastToken_;
    listeners_.push_back({t, Ref<Component>(owner), std::move(name), std::move(call)});
    return t;
  }
  // Takes off the first listener of `owner` with that name; false when there was none.
  bool removeListener(const Component& owner, std::string_view name) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->owner.get() == &owner && it->name == name) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  bool removeListener(Token token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->token == token) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  bool hasListener(const Component& owner, std::string_view name) const {
    for (auto& l : listeners_)
      if (l.owner.get() == &owner && l.name == name) return true;
    return false;
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls the listeners in the order added. The list is taken as it stands when raised, so a
  // listener that adds or removes listeners changes the next raise, not this one.
  void raise() const {
    std::vector<Listener> now = listeners_;
    for (auto& l : now) {
      Component* owner = l.owner.get();
      if (!owner) continue;  // its component is gone with its object or scene
      Runtime::current().guard(*owner, l.name.c_str(), l.call);
    }
  }

 private:
  struct Listener {
    Token token;
    Ref<Component> owner;
    std::string name;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
  Token lastToken_ = 0;
};

}  // namespace ow
