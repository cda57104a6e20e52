#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/scene/Runtime.h"

namespace ow {

ColliderPair makePair(Collider& x, Collider& y) {
  ColliderPair p;
  if (x.serial < y.serial) {
    p.a = Ref<Collider>(x), p.b = Ref<Collider>(y), p.sa = x.serial, p.sb = y.serial;
  } else {
    p.a = Ref<Collider>(y), p.b = Ref<Collider>(x), p.sa = y.serial, p.sb = x.serial;
  }
  return p;
}

ContactTracker::ContactTracker() {
  for (auto* v : {&lastContacts_, &lastOverlaps_, &begun_, &lasting_, &ended_}) v->reserve(256);
}

void ContactTracker::clear() {
  lastContacts_.clear();
  lastOverlaps_.clear();
}

namespace {
using Event = Runtime::ContactEvent;

// Reports one event of a pair to both parties: each collider's object, and its body's object
// when that is another one. The other party of a contact is named by its body's object, the
// other party of an overlap by the other collider's own object.
void tell(Runtime& rt, Event e, const ColliderPair& p, bool contact) {
  Collider* a = p.a.get();
  Collider* b = p.b.get();
  if (!a || !b) return;
  SceneObject& ownerA = contactOwner(*a);
  SceneObject& ownerB = contactOwner(*b);
  SceneObject* objA = &a->object();
  SceneObject* objB = &b->object();
  // Most pairs (a can on the floor, a can on a can) have nobody listening on either side.
  const bool hearA = objA->hearsContacts() || (&ownerA != objA && ownerA.hearsContacts());
  const bool hearB = objB->hearsContacts() || (&ownerB != objB && ownerB.hearsContacts());
  if (!hearA && !hearB) return;
  Contact toA{Ref<SceneObject>(contact ? ownerB : *objB), Ref<Component>(*b)};
  Contact toB{Ref<SceneObject>(contact ? ownerA : *objA), Ref<Component>(*a)};
  if (hearA) {
    rt.deliver(e, *objA, toA);
    if (&ownerA != objA && p.a.present()) rt.deliver(e, ownerA, toA);
  }
  if (hearB) {
    if (p.b.present()) rt.deliver(e, *objB, toB);
    if (&ownerB != objB && p.b.present()) rt.deliver(e, ownerB, toB);
  }
}
}  // namespace

void ContactTracker::diff(Runtime& rt, std::vector<ColliderPair>& now, std::vector<ColliderPair>& last,
                          bool contact) {
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.sameAs(y); }), now.end());
  begun_.clear();
  lasting_.clear();
  ended_.clear();
  std::size_t i = 0, j = 0;
  while (i < now.size() || j < last.size()) {
    if (j == last.size() || (i < now.size() && now[i] < last[j])) {
      begun_.push_back(now[i++]);
    } else if (i == now.size() || last[j] < now[i]) {
      ended_.push_back(last[j++]);
    } else {
      lasting_.push_back(now[i++]);
      ++j;
    }
  }
  if (contact) {
    for (auto& p : begun_) tell(rt, Event::ContactBegin, p, true);
    for (auto& p : lasting_) tell(rt, Event::ContactContinue, p, true);
    for (auto& p : ended_) tell(rt, Event::ContactEnd, p, true);
  } else {
    for (auto& p : begun_) tell(rt, Event::OverlapBegin, p, false);
    for (auto& p : ended_) tell(rt, Event::OverlapEnd, p, false);
  }
  last.swap(now);
}

void ContactTracker::report(Runtime& rt, std::vector<ColliderPair>& contacts,
                            std::vector<ColliderPair>& overlaps) {
  diff(rt, contacts, lastContacts_, true);
  diff(rt, overlaps, lastOverlaps_, false);
}

}  // namespace ow
