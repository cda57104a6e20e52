/*
 * Wraps a std::vector so that operator[] checks its index on every access, while iterators and
 * items() reach the vector with no such check.
 */
#pragma once
// An ordered list whose indexing is checked: reading past the end throws IndexOutOfRange.
#include <initializer_list>
#include <vector>

#include "platform/scene/Fault.h"

namespace ow {

template <class T>
class List {
 public:
  List() = default;
  List(std::initializer_list<T> items) : items_(items) {}
  explicit List(std::vector<T> items) : items_(std::move(items)) {}

  T& operator[](std::size_t i) {
    // The index is unsigned, so a negative one such as -1 turns into a huge value and is refused
    // here as well.
    if (i >= items_.size()) throw IndexOutOfRange(i, items_.size());
    return items_[i];
  }
  const T& operator[](std::size_t i) const {
    if (i >= items_.size()) throw IndexOutOfRange(i, items_.size());
    return items_[i];
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // May reallocate, after which references and iterators taken earlier are invalid.
  void push_back(T v) { items_.push_back(std::move(v)); }
  void clear() { items_.clear(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }

 private:
  std::vector<T> items_;
};

}  // namespace ow
