// T_Array_Save: the owning array. Every element in its slots is deleted with
// it; Copy_from fills it with copies of another array's elements.
//
// Holds the records of a compared file and the character table of a record.
#pragma once

#include <new>
#include <string>

#include "common/diagnostics.h"
#include "common/t_array.h"

template <class T>
class T_Array_Save : public T_Array<T> {
 public:
  T_Array_Save(int limit_array, const std::string& name) : T_Array<T>(limit_array, name) {}
  ~T_Array_Save() override {
    if (sw_own_elements != 1) return;
    for (int k = 0; k < this->limit_array; ++k) delete this->items[k].p_element;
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
  int32_t sw_own_elements = 1;
  T* p_new_element = nullptr;
};
