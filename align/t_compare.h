// T_Compare: the alignment of an old and a new array into an old-to-new index
// table, for records (the comparison driver aligns the records of two files or
// of a line range) and for characters (the record comparisons align the
// character tables of two records).
//
// Elements are compared only through the element type's compare1, which
// returns 1 (less), 2 (equal) or 3 (greater); two elements are aligned only
// when it returns 2. Kind 1 compares position by position with
// compare1(function, other); kind 2 finds a shortest edit script
// (Sed_align) with compare1(function, other, extra).
//
// Index tables are int32 arrays with one entry per position: >= 0 is the
// aligned position on the other side, any negative value an element aligned
// with nothing, so readers test for < 0. The position-by-position comparison
// writes -1 for an old element whose pair differs; the shortest edit script
// writes the aligned entries only and leaves the others as the caller filled
// them: -2 from Get_index_table, or -1 where the comparison driver fills its
// table before an alignment. Get_index_table allocates a table with new[];
// the caller frees it (Free_index_table or delete[]).
//
// The class has no data members; its second parameter plays no part.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "align/depth_lease.h"
#include "align/sed_alignment.h"
#include "align/sed_reduction.h"
#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/text_code.h"
#include "containers/t_array.h"
#include "platform/lead_byte.h"
#include "platform/parallel_parts.h"

// Alignment kinds.
inline constexpr int kSw_simple_compare = 1;
inline constexpr int kSw_sed_compare = 2;
inline constexpr int kSw_lcs_compare = 3;

// Results of Compare_Array beyond compare1's 1, 2, 3.
inline constexpr int kCompare_differ = 4;
inline constexpr int kCompare_empty = 5;
inline constexpr int kCompare_over_bound = 6;  // the bounded alignment needs more edits

// sw_translate: 2 turns aligned new positions into positions of the array
// that owns the new side's slots; 1 leaves them window-relative.
inline constexpr int kSw_translate_base = 2;

// The text whose byte equality is compare1 function 1 equality, for element
// types that have one: the alignment then compares the code of each text
// (Text_hash) first, computed here for every element it aligns.
template <class T>
concept Has_record_text = requires(const T& t) {
  { t.data_record.Bytes() } -> std::same_as<std::string_view>;
};
template <class T>
concept Has_char_text = requires(const T& t) {
  { t.data_char } -> std::convertible_to<const std::string&>;
};

template <class T>
std::string_view Exact_text(const T& element) {
  if constexpr (Has_record_text<T>) {
    return element.data_record;
  } else {
    return element.data_char;
  }
}

template <class T>
uint32_t Exact_code(const T& element) {
  return Text_hash(Exact_text(element));
}

// Hash tables of the two sides of an exact alignment, leased per nesting
// depth (Depth_lease) and reused from call to call.
struct Text_hash_tables {
  static constexpr const char* kLease_unit = kUnit_array;
  // Gives back the memory of a large alignment.
  void Finish();

  std::vector<uint32_t> old_side;
  std::vector<uint32_t> new_side;
  Sed_reduction reduction;
};

template <class T, class Int_Node_T>
class T_Compare {
 public:
  // An index table of `count` entries, every entry -2. A negative count is
  // reported as a table that cannot be allocated.
  void Get_index_table(int count, int32_t*& table) {
    // A table for no entry still gets one, so that it is never a null pointer.
    const int entries = count > 0 ? count : 1;
    const auto failure = [&] {
      (Fatal(kUnit_array, __LINE__) << "  int getmain error  ;  "
                                    << " lk_2_limit : " << count)
          .Pause_exit(kExit_fatal);
    };
    if (count < 0) failure();
    table = New_array_or<int32_t>(static_cast<std::size_t>(entries), failure);
    for (int i = 0; i < entries; ++i) table[i] = -2;
  }
  // Frees a table from Get_index_table; null is allowed. The pointer becomes null.
  void Free_index_table(int32_t*& table) {
    delete[] table;
    table = nullptr;
  }

  // Aligns old_array with new_array (kind 1 or 2) and fills index0_old_to_new
  // (one entry per old slot). Result: 5 when a side has no element (table
  // untouched); kind 1: 1, 2 or 3; kind 2: 2 for identical sequences, else 4.
  // `progress`, when given, observes the search of kind 2 (the record
  // alignment of a block shows it on the block's progress line; the
  // alignments of characters pass none).
  int Compare_Array(int kind, int function, T_Array<T>* old_array, T_Array<T>* new_array,
                    int32_t* index0_old_to_new, int sw_translate, int extra,
                    Sed_progress* progress = nullptr) {
    return Compare_Array_Bounded(kind, function, old_array, new_array, index0_old_to_new,
                                 sw_translate, extra, -1, nullptr, progress);
  }

  // Compare_Array with two additions: for kind 2 with max_edits >= 0 the
  // alignment gives up when its path needs more than max_edits edits and
  // returns 6 (the table content is then undefined); and *aligned_pairs, when
  // given, receives the number of aligned pairs (kind 2; 0 otherwise). Within
  // the bound, result and table are those of the unbounded call.
  int Compare_Array_Bounded(int kind, int function, T_Array<T>* old_array, T_Array<T>* new_array,
                            int32_t* index0_old_to_new, int sw_translate, int extra, int max_edits,
                            int32_t* aligned_pairs, Sed_progress* progress = nullptr) {
    if (aligned_pairs != nullptr) *aligned_pairs = 0;
    if (old_array->Get_cnt_element() <= 0 || new_array->Get_cnt_element() <= 0) {
      return kCompare_empty;
    }
    int result;
    switch (kind) {
      case kSw_simple_compare:
        result = Simple_compare(function, *old_array, *new_array, index0_old_to_new);
        break;
      case kSw_sed_compare:
        result = Sed_compare(function, *old_array, *new_array, index0_old_to_new, extra, max_edits,
                             aligned_pairs, progress);
        if (result == kCompare_over_bound) return result;
        break;
      case kSw_lcs_compare:
        (Fatal(kUnit_array, __LINE__) << "  SW_LCS_COMPARE mode 未対応  ;  ").Exit(kExit_structure);
      default:
        (Fatal(kUnit_array, __LINE__) << "  lk_1_function error  ;  " << kind)
            .Exit(kExit_structure);
    }
    if (sw_translate == kSw_translate_base) {
      const int32_t shift = new_array->Get_index1_begin() - 1;
      const int count = old_array->Get_cnt_element();
      for (int i = 0; i < count; ++i) {
        if (index0_old_to_new[i] >= 0) index0_old_to_new[i] += shift;
      }
    }
    return result;
  }

  // Fills new_to_old (prefilled by Get_index_table) with the inverse of the
  // first count_old entries of old_to_new. An entry at or beyond limit_new is
  // fatal.
  void Make_index_new_to_old(int count_old, int limit_new, const int32_t* old_to_new,
                             int32_t* new_to_old) {
    for (int i = 0; i < count_old; ++i) {
      const int32_t v = old_to_new[i];
      if (v < 0) continue;
      if (v >= limit_new) {
        Fatal::Raw() << " wkl_temp                   : " << v << '\n'
                     << " lk_3_limit_new : " << limit_new << '\n';
        (Fatal(kUnit_array, __LINE__) << " wkl_temp  >=  lk_3_limit_new   error    ")
            .Pause_exit(kExit_fatal);
      }
      new_to_old[v] = i;
    }
  }

  // Counts entries of `table` (one per byte of `text`): mode 1 the unaligned
  // characters (a double-byte character counts once), mode 2 the unaligned
  // bytes, mode 3 the aligned characters. A lead byte at the very end has no
  // trail byte and counts alone.
  int Count_index_table(int mode, const int32_t* table, std::string_view text) {
    if (mode < 1 || mode > 3) {
      (Fatal(kUnit_array, __LINE__) << "  lk_1_function error  ;  " << mode).Exit(kExit_structure);
    }
    const std::size_t size = text.size();
    int count = 0;
    std::size_t i = 0;
    while (i < size) {
      const bool counted = mode == 3 ? table[i] >= 0 : table[i] < 0;
      if (!counted) {
        ++i;
        continue;
      }
      ++count;
      const bool whole_character =
          mode != 2 && Is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < size;
      i += whole_character ? 2 : 1;
    }
    return count;
  }

 private:
  static int Simple_compare(int function, T_Array<T>& old_array, T_Array<T>& new_array,
                            int32_t* table) {
    const int old_last = old_array.Get_index_last();
    const int new_last = new_array.Get_index_last();
    if (&old_array == &new_array) {
      for (int i = 0; i <= old_last; ++i) table[i] = i;
      return 2;
    }
    int pending = 0;
    for (int i = 0; i <= old_last && i <= new_last; ++i) {
      T* p = old_array.Get_element(i);
      T* q = new_array.Get_element(i);
      int d;
      if (p == nullptr || q == nullptr) {
        d = p == nullptr ? (q == nullptr ? 2 : 1) : 3;
      } else {
        d = p->compare1(function, *q);
      }
      if (d == 2) {
        table[i] = i;
      } else {
        table[i] = -1;
        if (pending == 0) pending = d;
      }
    }
    if (pending != 0) return pending;
    return old_last < new_last ? 1 : (old_last > new_last ? 3 : 2);
  }

  static int Sed_compare(int function, T_Array<T>& old_array, T_Array<T>& new_array, int32_t* table,
                         int extra, int max_edits, int32_t* aligned_pairs, Sed_progress* progress) {
    const int32_t n = old_array.Get_cnt_element();
    const int32_t m = new_array.Get_cnt_element();
    T* const* old_elements = old_array.Get_elements();
    T* const* new_elements = new_array.Get_elements();
    const int64_t last_pass = max_edits < 0 ? kSed_unbounded : max_edits;
    Sed_result outcome;
    bool hashed = false;
    if constexpr (Has_record_text<T> || Has_char_text<T>) {
      if (function == 1) {
        hashed = Exact_sed(old_elements, n, new_elements, m, table, last_pass, progress, &outcome);
      }
    }
    if (!hashed) {
      // Both arrays are dense in practice; an empty slot matches nothing.
      auto equal = [&](int32_t x, int32_t y) {
        T* p = old_elements[x];
        T* q = new_elements[y];
        return p != nullptr && q != nullptr && p->compare1(function, *q, extra) == 2;
      };
      outcome = Sed_align(n, m, equal, table, last_pass, Sed_tuning(), progress);
    }
    if (!outcome.completed && last_pass >= 0) return kCompare_over_bound;
    if (aligned_pairs != nullptr) *aligned_pairs = outcome.pairs;
    const bool same = old_array.Get_index_last() == new_array.Get_index_last() &&
                      outcome.pairs == old_array.Get_index_last() + 1;
    return same ? 2 : kCompare_differ;
  }

  // Function 1 is byte equality of the element's text for records and
  // characters, so a hash of each text decides most comparisons with one
  // integer compare; equal hashes are confirmed on the texts, which keeps the
  // answer exactly compare1's. Elements whose code occurs nowhere on the other
  // side are discarded first (Sed_reduction explains why the result stays the
  // same).
  // False, without aligning, when a slot is empty (arrays are dense in
  // practice; compare1 then decides).
  static bool Exact_sed(T* const* old_elements, int32_t n, T* const* new_elements, int32_t m,
                        int32_t* table, int64_t last_pass, Sed_progress* progress,
                        Sed_result* outcome) {
    Depth_lease<Text_hash_tables> lease;
    Text_hash_tables& hashes = lease.Get();
    if (!Fill_hashes(old_elements, n, hashes.old_side) ||
        !Fill_hashes(new_elements, m, hashes.new_side)) {
      return false;
    }
    Sed_reduction& reduction = hashes.reduction;
    // The codes of the kept elements end up at the front of the two tables,
    // which the search then reads.
    reduction.Build(hashes.old_side.data(), n, hashes.new_side.data(), m);
    if (reduction.Keeps_all()) {
      const Hashed_equal equal{
          hashes.old_side.data(), hashes.new_side.data(), {}, {}, old_elements, new_elements};
      *outcome = Sed_align(n, m, equal, table, last_pass, Sed_tuning(), progress);
    } else {
      const Kept_equal equal{
          reduction.Old_codes(),     reduction.New_codes(), reduction.Old_positions(),
          reduction.New_positions(), old_elements,          new_elements};
      *outcome = reduction.Align(equal, table, last_pass, Sed_tuning(), progress);
    }
    return true;
  }

  // The equality of the exact alignment on the text codes: equal codes are
  // equal texts unless the code is a hash (kText_code_exact and above), which
  // the texts then decide. The search reads positions of its own sequences;
  // `Positions` maps them to the array slots: the identity for the whole
  // arrays, the kept positions of a reduction otherwise.
  template <class Positions>
  struct Code_equal {
    const uint32_t* old_hash;
    const uint32_t* new_hash;
    Positions old_position;
    Positions new_position;
    T* const* old_elements;
    T* const* new_elements;
    bool operator()(int32_t x, int32_t y) const {
      return old_hash[x] == new_hash[y] &&
             (old_hash[x] < kText_code_exact || Exact_text(*old_elements[old_position[x]]) ==
                                                    Exact_text(*new_elements[new_position[y]]));
    }
    // Equal codes: true whenever operator() is, without reading the texts.
    bool Likely(int32_t x, int32_t y) const { return old_hash[x] == new_hash[y]; }
  };
  struct Same_position {
    int32_t operator[](int32_t x) const { return x; }
  };
  using Hashed_equal = Code_equal<Same_position>;
  using Kept_equal = Code_equal<const int32_t*>;

  // The codes of the first `count` elements; false at an empty slot. The
  // records of a large file are coded in parts side by side.
  static bool Fill_hashes(T* const* elements, int32_t count, std::vector<uint32_t>& hashes) {
    try {
      hashes.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      Memory_failure(kUnit_array, __LINE__, static_cast<std::size_t>(count) * sizeof(uint32_t));
    }
    const int parts = Has_record_text<T> ? Parts_for(count, kRecords_per_part) : 1;
    if (parts == 1) return Fill_stretch(elements, 0, count, hashes.data());
    std::vector<char> filled(static_cast<std::size_t>(parts), 0);
    Run_parts(parts, [&](int part) {
      filled[static_cast<std::size_t>(part)] =
          Fill_stretch(elements, static_cast<int32_t>(Part_begin(count, parts, part)),
                       static_cast<int32_t>(Part_begin(count, parts, part + 1)), hashes.data());
    });
    return std::find(filled.begin(), filled.end(), 0) == filled.end();
  }

  // The smallest part of the records to code worth a thread of its own.
  static constexpr int64_t kRecords_per_part = int64_t{1} << 17;

  // The codes of elements begin .. end - 1; false at an empty slot. Each
  // element and its text sit somewhere on the heap: the loop asks for them
  // ahead of use, the element 16 and its text 8 iterations early.
  static bool Fill_stretch(T* const* elements, int32_t begin, int32_t end, uint32_t* hashes) {
    for (int32_t i = begin; i < end; ++i) {
      if (i + 16 < end && elements[i + 16] != nullptr) {
        __builtin_prefetch(elements[i + 16]);
      }
      if (i + 8 < end && elements[i + 8] != nullptr) {
        __builtin_prefetch(Exact_text(*elements[i + 8]).data());
      }
      if (elements[i] == nullptr) return false;
      hashes[i] = Exact_code(*elements[i]);
    }
    return true;
  }
};
