#pragma once
// Turns the pairs that touch after each physics step into reports: begin for new pairs, continue
// for pairs that touched the step before too, end for pairs that no longer touch; contacts first
// (begin, continue, end), then overlaps (begin, end). Each report goes to both parties.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace ow {

class Runtime;

struct ColliderPair {
  Ref<Collider> a, b;  // a.serial < b.serial
  std::uint64_t sa = 0, sb = 0;
  bool operator<(const ColliderPair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
  bool sameAs(const ColliderPair& o) const { return sa == o.sa && sb == o.sb; }
};
ColliderPair makePair(Collider& x, Collider& y);

class ContactTracker {
 public:
  ContactTracker();
  // Call once per physics step with every touching pair (any order, duplicates allowed).
  void report(Runtime& rt, std::vector<ColliderPair>& contacts, std::vector<ColliderPair>& overlaps);
  void clear();
  const std::vector<ColliderPair>& contacts() const { return lastContacts_; }
  const std::vector<ColliderPair>& overlaps() const { return lastOverlaps_; }

 private:
  void diff(Runtime& rt, std::vector<ColliderPair>& now, std::vector<ColliderPair>& last, bool contact);
  std::vector<ColliderPair> lastContacts_, lastOverlaps_;
  std::vector<ColliderPair> begun_, lasting_, ended_;
};

}  // namespace ow
