/*
 * Wraps the position object of a Dictionary's guts in a C++ iterator, which lets a range-based for
 * walk the entries. Each iterator owns its position: a copy clones it and then moves
 * independently.
 */
#pragma once

#include <memory>
#include <utility>

#include "interfaces/VarDataGuts.h"

// A position in a Dictionary, valid while the dictionary lives and is not changed.
class VarDataIterator {
 public:
  // Refers to the stored key and value without copying them, so an Entry is good only as long as
  // the dictionary's entries are.
  struct Entry {
    const VarData& key;
    const VarData& value;
  };

  // Takes over `position`.
  explicit VarDataIterator(IDictionaryIterator* position) : position_(position) {}
  VarDataIterator(const VarDataIterator& other) : position_(other.position_->clone()) {}
  // Leaves `other` without a position; after that it may only be assigned to or destroyed.
  VarDataIterator(VarDataIterator&&) noexcept = default;
  VarDataIterator& operator=(VarDataIterator other) noexcept {
    position_ = std::move(other.position_);
    return *this;
  }
  ~VarDataIterator() = default;

  const VarData& key() const { return position_->key(); }
  const VarData& value() const { return position_->value(); }
  // A change made here shows in every copy that shares the dictionary.
  VarData& mutableValue() const { return position_->mutableValue(); }
  Entry operator*() const { return {key(), value()}; }

  VarDataIterator& operator++() {
    position_->next();
    return *this;
  }
  VarDataIterator& operator--() {
    position_->previous();
    return *this;
  }
  // Clones the position to return the old one, which the prefix form avoids.
  VarDataIterator operator++(int) {
    VarDataIterator before = *this;
    ++*this;
    return before;
  }
  VarDataIterator operator--(int) {
    VarDataIterator before = *this;
    --*this;
    return before;
  }

  bool operator==(const VarDataIterator& other) const {
    return position_->equals(*other.position_);
  }

 private:
  // The position is released through its own destroy(), not by delete.
  struct Destroy {
    void operator()(IDictionaryIterator* position) const { position->destroy(); }
  };

  std::unique_ptr<IDictionaryIterator, Destroy> position_;
};
