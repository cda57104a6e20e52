#pragma once
// Handles to things the scene can destroy: scene objects, components, materials, clips,
// textures. A handle is present while it is set and its target lives; using an absent one
// throws MissingReference instead of touching freed memory.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/scene/Fault.h"

namespace ow {

class Referent;

// "ow::Light" for the type of a Light, for error lines.
std::string readableTypeName(const std::type_info& type);

// One table of live referents for the whole runtime (all game code runs on one thread).
class HandleTable {
 public:
  struct Slot {
    Referent* target = nullptr;
    std::uint32_t generation = 1;
  };
  // Every handle asks it on every use: kept inline.
  static HandleTable& global() {
    static HandleTable table;
    return table;
  }
  std::uint32_t acquire(Referent* r);
  void release(std::uint32_t index);
  Referent* lookup(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.target : nullptr;
  }

 private:
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Base of everything a handle can point at. Copies are new referents.
class Referent {
 public:
  // Acquired in the body: `acquire` sets generation_, which a member initializer would reset.
  Referent() { index_ = HandleTable::global().acquire(this); }
  Referent(const Referent&) : Referent() {}
  Referent& operator=(const Referent&) { return *this; }
  virtual ~Referent() { markDestroyed(); }

  // After this, every handle to the referent is absent, though the memory may live a little longer.
  void markDestroyed() {
    if (alive_) {
      alive_ = false;
      HandleTable::global().release(index_);
    }
  }
  bool alive() const { return alive_; }
  std::uint32_t handleIndex() const { return index_; }
  std::uint32_t handleGeneration() const { return generation_; }

 private:
  friend class HandleTable;
  std::uint32_t index_;
  std::uint32_t generation_ = 0;
  bool alive_ = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { assign(target); }
  Ref(T& target) { assign(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    assign(other.get());
  }

  T* get() const {
    Referent* r = HandleTable::global().lookup(index_, generation_);
    return r ? static_cast<T*>(r) : nullptr;
  }
  bool present() const { return get() != nullptr; }
  explicit operator bool() const { return present(); }
  T* operator->() const { return &require(); }
  T& operator*() const { return require(); }
  T& require() const {
    T* p = get();
    if (!p) throw MissingReference(readableTypeName(typeid(T)));
    return *p;
  }
  void reset() {
    index_ = kNone;
    generation_ = 0;
  }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  void assign(T* target) {
    if (target && target->alive()) {
      index_ = target->handleIndex();
      generation_ = target->handleGeneration();
    } else {
      reset();
    }
  }
  std::uint32_t index_ = kNone;
  std::uint32_t generation_ = 0;
};

}  // namespace ow
