// T_List: a doubly linked list of element pointers with two sentinels and one
// forward cursor. It never deletes its elements; used directly it is a
// non-owning view of another list (the range complement sorts such a view).
//
// The owning variant T_List_Save (containers/t_list_save.h, included at the end)
// is what almost every user wants; including this header provides both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/field_line.h"
#include "base/file_basis.h"
#include "containers/list_node.h"

template <class T>
class T_List {
 public:
  using Node = List_Node<T>;

  explicit T_List(const std::string& name = " ") : name_list(name) { Make_sentinels(); }
  T_List(const T_List&) = delete;
  T_List& operator=(const T_List&) = delete;
  ~T_List() { Free_nodes(); }

  // Appends `element` (never null) with tag 1; it becomes the current element.
  void Add(T* element) { Add_with_tag(element, 1); }

  // Forward walk with the single cursor; null past the last element. The
  // result is also kept as the current element.
  T* Get_first() {
    p_cursor = p_head;
    return Get_next();
  }
  T* Get_next() {
    if (p_cursor == p_tail || p_cursor->p_next == p_tail) {
      p_cursor = p_tail;
      p_current = nullptr;
    } else {
      p_cursor = p_cursor->p_next;
      p_current = p_cursor->p_element;
    }
    return p_current;
  }
  T* Get_current() const { return p_current; }

  // Backward steps: Set_cursor_tail puts the cursor on the last sentinel;
  // Get_prev moves it one link toward the first sentinel and returns that
  // element, or null once the first sentinel is reached.
  void Set_cursor_tail() {
    p_cursor = p_tail;
    p_current = nullptr;
  }
  T* Get_prev() {
    if (p_cursor != p_head) p_cursor = p_cursor->p_prev;
    p_current = p_cursor->p_element;
    return p_current;
  }

  // Puts the cursor on the first sentinel, so that Find searches the whole list.
  void Set_cursor_head() {
    p_cursor = p_head;
    p_current = nullptr;
  }
  // The link under the cursor (a sentinel before and after a walk).
  Node* Get_cursor_node() const { return p_cursor; }
  Node* Get_head_node() const { return p_head; }
  Node* Get_tail_node() const { return p_tail; }

  // Steps from the cursor to the next element e with e.compare1(function, key)
  // equal to 2 and returns it, the cursor on its link; null (cursor on the last
  // sentinel) when none follows.
  T* Find(int function, const T& key) {
    for (T* element = Get_next(); element != nullptr; element = Get_next()) {
      if (element->compare1(function, key) == 2) return element;
    }
    return nullptr;
  }

  // Exchange sort, ascending under compare1(function): a pair of links whose
  // elements compare 3 swap elements and tags; the links stay where they are.
  void Sort(int function) {
    for (Node* p = p_head->p_next; p != p_tail; p = p->p_next) {
      for (Node* q = p->p_next; q != p_tail; q = q->p_next) {
        if (p->p_element->compare1(function, *q->p_element) == 3) {
          std::swap(p->p_element, q->p_element);
          std::swap(p->tag, q->tag);
        }
      }
    }
  }

  // Frees every link and starts empty. The elements are not touched.
  void Clear() {
    Free_nodes();
    Make_sentinels();
  }

  // Takes the name of `source` and appends its element pointers in order, each
  // with its source link's tag: a view of the source's elements.
  void Assign_from(const T_List<T>& source) {
    name_list = source.name_list;
    const int32_t count = source.cnt;
    Node* node = source.p_head->p_next;
    for (int32_t k = 0; k < count; ++k, node = node->p_next) {
      Add_with_tag(node->p_element, node->tag);
    }
  }

  // " LIST : ", the name, then (type < 100 and not empty) the first element's
  // Print1_Header(function, file, p), then every element's
  // Print1(function, file, ordinal from 1, this list, p, tag, c).
  void Print1(int type, int function, File_Basis& file, void* p, int c) {
    (Field_line(file) << " LIST : " << name_list).End();
    if (cnt > 0 && type < 100) p_head->p_next->p_element->Print1_Header(function, file, p);
    int ordinal = 0;
    for (Node* node = p_head->p_next; node != p_tail; node = node->p_next) {
      node->p_element->Print1(function, file, ++ordinal, static_cast<const void*>(this), p,
                              node->tag, c);
    }
  }

  int Get_cnt() const { return cnt; }
  const std::string& Get_name() const { return name_list; }
  void Set_name(const std::string& name) { name_list = name; }

 protected:
  // Appends `element` with `tag` just before the last sentinel.
  void Add_with_tag(T* element, int32_t tag) {
    p_new_node = New_node();
    p_new_node->tag = tag;
    p_new_node->p_element = element;
    p_new_node->p_prev = p_tail->p_prev;
    p_new_node->p_next = p_tail;
    p_tail->p_prev->p_next = p_new_node;
    p_tail->p_prev = p_new_node;
    ++cnt;
    p_current = element;
  }

  Node* p_new_node = nullptr;
  std::string name_list;
  int32_t cnt = 0;
  T* p_current = nullptr;
  Node* p_head = nullptr;
  Node* p_tail = nullptr;
  Node* p_cursor = nullptr;

 private:
  static Node* New_node() { return New_or_fatal<Node>(kUnit_template, __LINE__); }
  void Make_sentinels() {
    p_head = New_node();
    p_tail = New_node();
    p_head->p_next = p_tail;
    p_tail->p_prev = p_head;
    cnt = 0;
    p_cursor = p_head;
    p_current = nullptr;
  }
  void Free_nodes() {
    Node* node = p_head;
    while (node != nullptr) {
      Node* next = node->p_next;
      delete node;
      node = next;
    }
    p_head = p_tail = p_cursor = p_new_node = nullptr;
    p_current = nullptr;
  }
};

#include "containers/t_list_save.h"
