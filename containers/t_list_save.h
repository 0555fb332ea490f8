// T_List_Save: the owning list. Its elements are deleted with the list (and by
// Clear); Add hands an element over, Add_copy, Append_copies and Assign_from
// store copies made with the element type's copy constructor.
//
// Default-constructible (name " "), so owners can allocate arrays of lists.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "containers/t_list.h"

template <class T>
class T_List_Save : public T_List<T> {
  using Base = T_List<T>;
  using Node = typename Base::Node;

 public:
  explicit T_List_Save(const std::string& name = " ") : Base(name) {}
  ~T_List_Save() { Delete_elements(); }

  // Appends a copy of `element` (tag 1) and returns the copy.
  T* Add_copy(const T& element) { return Add_copy_with_tag(element, 1); }

  // Appends a copy of every element of `source`, in order, with its tag.
  void Append_copies(const T_List<T>& source) {
    const int32_t count = source.Get_cnt();
    Node* node = source.Get_head_node()->p_next;
    for (int32_t k = 0; k < count; ++k, node = node->p_next) {
      Add_copy_with_tag(*node->p_element, node->tag);
    }
  }

  // Takes the name of `source` and appends copies of its elements with their tags.
  void Assign_from(const T_List<T>& source) {
    this->Set_name(source.Get_name());
    Append_copies(source);
  }

  // Deletes every element, then frees every link and starts empty.
  void Clear() {
    Delete_elements();
    Base::Clear();
  }

 private:
  T* Add_copy_with_tag(const T& element, int32_t tag) {
    p_new_element = New_or_fatal<T>(kUnit_template, __LINE__, element);
    this->Add_with_tag(p_new_element, tag);
    return p_new_element;
  }
  void Delete_elements() {
    for (Node* node = this->p_head->p_next; node != this->p_tail; node = node->p_next) {
      delete node->p_element;
      node->p_element = nullptr;
    }
  }

  T* p_new_element = nullptr;
};
