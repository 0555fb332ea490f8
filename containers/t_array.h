// T_Array: a fixed-capacity table of slots {tag, element pointer}; the table
// never grows and the array never deletes its elements.
//
// Holds the records of a compared file and the characters of a record; the
// alignment reads both sides through it (Get_elements gives hot loops the
// element pointers of the slots). The table keeps the pointers of all slots in
// one array and their tags in another, made only once a filled slot gets a tag
// other than the one every filled slot has had so far: the record and
// character arrays give every element the same tag, so their slots take the
// 8 bytes of the pointer alone, and the records of a large file each have a
// slot. The owning variant T_Array_Save and the window
// T_Array_Virtual are included at the end, so this header provides all three.
//
// One walk cursor per array: Get_first/Get_next visit every slot, empty ones
// included, and return 2 while on a slot (the element, possibly null, is in
// Get_current()) and 1 past the end. Get_next_to_last stops after the highest
// filled slot instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/field_line.h"
#include "base/file_basis.h"

template <class T>
class T_Array_Virtual;

template <class T>
class T_Array {
 public:
  // The memory of one slot of an array whose elements all have one tag: the
  // element pointer.
  static constexpr std::size_t kSlot_bytes = sizeof(T*);

  // Walk results.
  static constexpr int kOn_slot = 2;
  static constexpr int kPast_end = 1;

  T_Array(int limit_array, const std::string& name) : name_array(name) {
    if (limit_array <= 0) {
      (Fatal(kUnit_array, __LINE__) << "  lk_2_limit_array <= 0 error  ;  " << limit_array)
          .Exit(kExit_structure);
    }
    elements = New_array_or<T*>(static_cast<std::size_t>(limit_array),
                                [&] { Slot_table_failure(limit_array); });
    for (int k = 0; k < limit_array; ++k) elements[k] = nullptr;
    this->limit_array = limit_array;
    p_current = elements[0];
  }
  T_Array(const T_Array&) = delete;
  T_Array& operator=(const T_Array&) = delete;
  virtual ~T_Array() {
    if (sw_own_items != 1) return;
    delete[] elements;
    delete[] tags;
  }

  int Get_cnt_element() const { return cnt_element; }
  int Get_limit_array() const { return limit_array; }
  int Get_index_last() const { return index_last; }
  int Get_index1_begin() const { return index1_begin; }
  const std::string& Get_name() const { return name_array; }
  void Set_name(const std::string& name) { name_array = name; }

  // The element of slot `index`; null for an empty slot or an index outside
  // the table.
  T* Get_element(int index) const {
    if (index < 0 || index >= limit_array) return nullptr;
    return elements[index];
  }
  // The tag of slot `index`; 0 outside the table.
  int Get_tag(int index) const {
    if (index < 0 || index >= limit_array) return 0;
    return tag_owner->Tag_at(index + tag_offset);
  }
  // The element pointers of the slots: Get_limit_array() of them, null for an
  // empty slot.
  T* const* Get_elements() const { return elements; }

  // Fills slot `index` (0 <= index < limit) with {tag, element}; an element
  // already there is replaced, not deleted. An index outside the table is fatal.
  void Put_element(int index, T* element, int tag) {
    if (index < 0 || index >= limit_array) {
      (Fatal::Raw() << "  T_Array memory index over  limit ; limit_array : " << limit_array
                    << "\n                                     lk_2_index0 : " << index << "\n  "
                    << kUnit_array << "  " << __LINE__)
          .Pause_exit(kExit_fatal);
    }
    if (elements[index] == nullptr) ++cnt_element;
    if (index > index_last) index_last = index;
    elements[index] = element;
    tag_owner->Set_tag(index + tag_offset, element != nullptr, tag);
  }
  // Fills the slot after the highest filled one.
  void Add_element(T* element, int tag) { Put_element(index_last + 1, element, tag); }

  int Get_first() {
    index_cursor = 0;
    sw_first = 1;
    status_cursor = kOn_slot;
    return Get_next();
  }
  int Get_next() {
    if (sw_first == 1) {
      sw_first = 2;
    } else if (index_cursor < limit_array) {
      ++index_cursor;
    }
    index_mark = index_cursor;
    if (index_cursor < limit_array) {
      p_current = elements[index_cursor];
      status_cursor = kOn_slot;
    } else {
      p_current = nullptr;
      status_cursor = kPast_end;
    }
    return status_cursor;
  }
  // Like Get_next, but a step beyond the highest filled slot returns 1 with no
  // element and leaves the cursor where it is.
  int Get_next_to_last() {
    if (sw_first != 1 && index_cursor + 1 > index_last) {
      p_current = nullptr;
      return kPast_end;
    }
    return Get_next();
  }
  T* Get_current() const { return p_current; }
  int Get_index_cursor() const { return index_cursor; }

  // Type 1: " ARRAY : ", the name, the element type's header, then each slot
  // up to the highest filled one: `group` before the first element of every
  // group of `group_size` slots and the element's Print1(kind, file, ordinal,
  // this array, p, tag, 0), or " NuLL " for an empty slot; a space closes each
  // group. Other types are fatal.
  void Print1(int type, int kind, File_Basis& file, void* p, const std::string& group,
              int group_size) {
    if (type != 1) {
      (Fatal(kUnit_array, __LINE__) << "  print no error  ; no  : " << type)
          .Pause_exit(kExit_fatal);
    }
    (Field_line(file) << " ARRAY : " << name_array).End();
    int status = Get_first();
    if (status == kOn_slot) Print_element_header(kind, file, p);
    int ordinal = 0;
    int in_group = 0;
    while (status == kOn_slot) {
      ++ordinal;
      if (p_current != nullptr) {
        if (in_group == 0) file.Get_stream() << group;
        p_current->Print1(kind, file, ordinal, static_cast<const void*>(this), p,
                          Get_tag(index_cursor), 0);
      } else {
        file.Get_stream() << " NuLL ";
      }
      if (++in_group == group_size) {
        file.Put_empty_item();
        in_group = 0;
      }
      status = Get_next_to_last();
    }
  }

 protected:
  friend class T_Array_Virtual<T>;

  // A window: no table of its own; T_Array_Virtual fills in the rest.
  explicit T_Array(const std::string& name) : name_array(name) {}

  std::string name_array;
  int32_t index1_begin = 1;
  int32_t cnt_element = 0;
  int32_t index_cursor = 0;
  int32_t index_last = -1;
  int32_t limit_array = 0;
  int32_t index_mark = -1;
  int32_t status_cursor = kOn_slot;
  int32_t sw_own_items = 1;
  int32_t sw_first = 1;
  T* p_current = nullptr;
  T** elements = nullptr;  // the slots' element pointers
  // The array whose tags these slots' are (a window's base), and where this
  // array's slot 0 is among them.
  T_Array* tag_owner = this;
  int32_t tag_offset = 0;

 private:
  // The slots' tags, null while every filled slot has `common_tag` and every
  // empty one 0 (tags of an array with a table of its own).
  int32_t* tags = nullptr;
  int32_t common_tag = 0;
  bool common_tag_set = false;

  [[noreturn]] static void Slot_table_failure(int limit_array) {
    (Fatal(kUnit_array, __LINE__) << "  int getmain error  ;  "
                                  << static_cast<long long>(limit_array) * 8)
        .Exit(kExit_structure);
  }

  int Tag_at(int index) const {
    if (tags != nullptr) return tags[index];
    return elements[index] != nullptr ? common_tag : 0;
  }
  // Gives slot `index`, now filled or not, tag `tag`: the tag table is made
  // when the slot's tag is not the one its kind of slot has without it.
  void Set_tag(int index, bool filled, int tag) {
    if (tags == nullptr) {
      if (filled && !common_tag_set) {
        common_tag = tag;
        common_tag_set = true;
      }
      if (tag == (filled ? common_tag : 0)) return;
      Make_tag_table();
    }
    tags[index] = tag;
  }
  void Make_tag_table() {
    int32_t* table = New_array_or<int32_t>(static_cast<std::size_t>(limit_array),
                                           [&] { Slot_table_failure(limit_array); });
    for (int k = 0; k < limit_array; ++k) table[k] = elements[k] != nullptr ? common_tag : 0;
    tags = table;
  }

  // The header is the element type's; it is asked of the first element, or of
  // a fresh element when the array holds none.
  void Print_element_header(int kind, File_Basis& file, void* p) {
    for (int k = 0; k <= index_last; ++k) {
      if (elements[k] != nullptr) {
        elements[k]->Print1_Header(kind, file, p);
        return;
      }
    }
    T header_source;
    header_source.Print1_Header(kind, file, p);
  }
};

#include "containers/t_array_save.h"
#include "containers/t_array_virtual.h"
