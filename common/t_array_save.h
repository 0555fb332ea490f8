// T_Array_Save: the owning array. Every element in its slots is deleted with
// it (elements made in a block with Make_element_block go with their block);
// Copy_from fills it with copies of another array's elements.
//
// Holds the records of a compared file and the character table of a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/t_array.h"

template <class T>
class T_Array_Save : public T_Array<T> {
 public:
  T_Array_Save(int limit_array, const std::string& name) : T_Array<T>(limit_array, name) {}
  ~T_Array_Save() override {
    if (sw_own_elements != 1) return;
    for (int k = 0; k < this->limit_array; ++k) {
      T* element = this->items[k].p_element;
      if (!Is_in_block(element)) delete element;
    }
    for (const Block& block : blocks) delete[] block.first;
  }

  // Creates `count` default-constructed elements in one allocation and returns
  // the first; the array frees them together at its end instead of one by one.
  // Loaders of many elements fill them and hand them over with Add_element.
  T* Make_element_block(int count) {
    if (count <= 0) return nullptr;
    T* first = new (std::nothrow) T[count];
    if (first == nullptr) {
      Memory_failure(kUnit_array, __LINE__, sizeof(T) * static_cast<std::size_t>(count));
    }
    blocks.push_back(Block{first, first + count});
    return first;
  }

  // Appends a copy of every element of `source`, in slot order, with its slot's
  // tag; empty source slots are skipped.
  void Copy_from(const T_Array<T>& source) {
    const int limit = source.Get_limit_array();
    const typename T_Array<T>::Slot* slots = source.Get_items();
    for (int k = 0; k < limit; ++k) {
      if (slots[k].p_element == nullptr) continue;
      p_new_element = new (std::nothrow) T(*slots[k].p_element);
      if (p_new_element == nullptr) Memory_failure(kUnit_array, __LINE__, sizeof(T));
      this->Add_element(p_new_element, slots[k].tag);
    }
  }

 private:
  struct Block {
    T* first;
    T* end;
  };

  bool Is_in_block(const T* element) const {
    const std::less<const T*> before;
    for (const Block& block : blocks) {
      if (!before(element, block.first) && before(element, block.end)) return true;
    }
    return false;
  }

  int32_t sw_own_elements = 1;
  T* p_new_element = nullptr;
  std::vector<Block> blocks;
};
