// One link of the doubly linked lists (T_List, T_List_Save).
//
// The two sentinels of a list are links without an element. The tag travels
// with the element: 1 for a link made by Add, the source's tag for a copy, and
// callers may count in it (the character comparison counts how often a range
// was recorded).
#pragma once

#include <cstdint>

template <class T>
struct List_Node {
  int32_t tag = 0;
  T* p_element = nullptr;
  List_Node* p_next = nullptr;
  List_Node* p_prev = nullptr;
};
