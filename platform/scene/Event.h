#pragma once
// An event with listeners: a button's click, the pause manager's pause and continue, the
// settings screen's close. Listeners belong to a component and carry a name, so the owner can
// take exactly its own listener off again. Each listener runs inside the runtime's guard: a
// failing one ends with one error line naming its owner and its name, and the others still run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace ow {

class Event {
 public:
  using Token = std::uint64_t;

  Event() = default;
  // A copied component starts with no listeners: they were added to the original.
  Event(const Event&) {}
  Event& operator=(const Event&) = delete;

  Token addListener(Component& owner, std::string name, std::function<void()> call);
  // Takes off the first listener of `owner` with that name; false when there was none.
  bool removeListener(const Component& owner, std::string_view name);
  bool removeListener(Token token);
  bool hasListener(const Component& owner, std::string_view name) const;
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls the listeners in the order added. The list is taken as it stands when raised, so a
  // listener that adds or removes listeners changes the next raise, not this one.
  void raise() const;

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
