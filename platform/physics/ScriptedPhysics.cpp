/*
 * Holds the pairs that currently touch or overlap and, each step, hands copies to the tracker,
 * which works out what began, lasted or ended.
 */
#include "platform/physics/ScriptedPhysics.h"

#include <algorithm>

namespace ow {

void ScriptedPhysics::set(std::vector<ColliderPair>& list, Collider& a, Collider& b, bool on) {
  // makePair orders by serial, so (a, b) and (b, a) are the same entry.
  ColliderPair p = makePair(a, b);
  auto it = std::find_if(list.begin(), list.end(), [&](auto& q) { return q.sameAs(p); });
  if (on && it == list.end()) list.push_back(p);
  if (!on && it != list.end()) list.erase(it);
}

void ScriptedPhysics::step(Runtime& rt, float) {
  ++steps_;
  // The tracker sorts its input and swaps it away; the standing lists must survive.
  scratchC_.assign(contacts_.begin(), contacts_.end());
  scratchO_.assign(overlaps_.begin(), overlaps_.end());
  auto gone = [](const ColliderPair& p) { return !p.a.present() || !p.b.present(); };
  scratchC_.erase(std::remove_if(scratchC_.begin(), scratchC_.end(), gone), scratchC_.end());
  scratchO_.erase(std::remove_if(scratchO_.begin(), scratchO_.end(), gone), scratchO_.end());
  tracker_.report(rt, scratchC_, scratchO_);
}

void ScriptedPhysics::sceneUnloading(Runtime&, Scene&) {
  contacts_.clear();
  overlaps_.clear();
  tracker_.clear();
}

}  // namespace ow
