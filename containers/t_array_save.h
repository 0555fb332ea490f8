// T_Array_Save: the owning array. Every element in its slots is deleted with
// it (elements made in a block go with their block), and then the bytes it
// keeps for them; Copy_from fills it with copies of another array's elements.
//
// Holds the records of a compared file (which view the bytes of that file,
// kept here) and the character table of a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "containers/t_array.h"

template <class T>
class T_Array_Save : public T_Array<T> {
 public:
  T_Array_Save(int limit_array, const std::string& name) : T_Array<T>(limit_array, name) {}
  ~T_Array_Save() override {
    if (sw_own_elements != 1) return;
    for (int k = 0; k < this->limit_array; ++k) {
      T* element = this->elements[k];
      if (!Is_in_block(element)) delete element;
    }
    for (Block& block : blocks) Free_block(block);
  }

  // Room for `count` elements in one allocation, made one at a time with
  // Make_in_block: a loader that knows how many elements are coming makes each
  // one where it stays, moved from its work element, and the room it leaves
  // unused is never constructed.
  void Reserve_element_block(int count) {
    if (count > 0) Reserve_block(count);
  }
  // Makes an element from `args` in the room of the last reserved block and
  // returns it, or returns null when that room is used up (or none was
  // reserved). The element is not yet in a slot: hand it over with Add_element.
  template <class... Args>
  T* Make_in_block(Args&&... args) {
    if (blocks.empty() || blocks.back().made == blocks.back().capacity) return nullptr;
    return Construct_in(blocks.back(), std::forward<Args>(args)...);
  }

  // Keeps `bytes` until the elements are gone: the storage that elements view.
  void Keep_bytes(std::shared_ptr<const char[]> bytes) {
    if (!bytes) return;
    try {
      kept_bytes.push_back(std::move(bytes));
    } catch (const std::bad_alloc&) {
      Memory_failure(kUnit_array, __LINE__, sizeof(bytes));
    }
  }

  // Keeps every byte storage `other` keeps too: for elements of this array
  // that view the bytes of elements of `other`.
  void Keep_bytes_of(const T_Array_Save& other) {
    for (const auto& bytes : other.kept_bytes) Keep_bytes(bytes);
  }

  // Appends a copy of every element of `source`, in slot order, with its slot's
  // tag; empty source slots are skipped.
  void Copy_from(const T_Array<T>& source) {
    const int limit = source.Get_limit_array();
    T* const* elements = source.Get_elements();
    for (int k = 0; k < limit; ++k) {
      if (elements[k] == nullptr) continue;
      p_new_element = New_or_fatal<T>(kUnit_array, __LINE__, *elements[k]);
      this->Add_element(p_new_element, source.Get_tag(k));
    }
  }

 private:
  // One allocation of `capacity` elements, of which the first `made` exist.
  struct Block {
    T* first;
    int capacity;
    int made;
  };

  Block& Reserve_block(int count) {
    T* first = nullptr;
    try {
      first = std::allocator<T>().allocate(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      Memory_failure(kUnit_array, __LINE__, sizeof(T) * static_cast<std::size_t>(count));
    }
    blocks.push_back(Block{first, count, 0});
    return blocks.back();
  }

  template <class... Args>
  static T* Construct_in(Block& block, Args&&... args) {
    T* element =
        ::new (static_cast<void*>(block.first + block.made)) T(std::forward<Args>(args)...);
    ++block.made;
    return element;
  }

  static void Free_block(Block& block) {
    std::destroy_n(block.first, block.made);
    std::allocator<T>().deallocate(block.first, static_cast<std::size_t>(block.capacity));
  }

  bool Is_in_block(const T* element) const {
    const std::less<const T*> before;
    for (const Block& block : blocks) {
      if (!before(element, block.first) && before(element, block.first + block.capacity)) {
        return true;
      }
    }
    return false;
  }

  int32_t sw_own_elements = 1;
  T* p_new_element = nullptr;
  std::vector<Block> blocks;
  // Freed after the destructor has deleted the elements, which view them.
  std::vector<std::shared_ptr<const char[]>> kept_bytes;
};
