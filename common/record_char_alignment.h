// The character alignment of one old/new record pair: which bytes of the two
// records align, a Shift-JIS double-byte character matched only as a whole,
// key fields left out of the alignment and counted as matched.
//
// The character-level comparison of the comparison engine
// (compare/record_char_compare) turns it into the result columns of a pair
// that differs; the report page (report/sed_pairing) marks with it the
// characters that differ in the record lines it pairs, so both read the same
// ranges. The trace points of the comparison read the intermediate lists and
// tables between the steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/wk_char.h"
#include "containers/int_pair.h"
#include "containers/t_array_save.h"
#include "containers/t_list_save.h"

class Record_char_alignment {
 public:
  using Pair_list = T_List_Save<Int_Pair>;

  // Cuts the key ranges (null: no key fields) to the records, finds the
  // non-key stretches of each side and builds the character tables and the
  // two index tables (every entry -2). `multi`: a double-byte character is
  // one unit. Neither text may be empty; both must outlive the object.
  Record_char_alignment(const std::string& old_text, const std::string& new_text,
                        const Pair_list* key_old, const Pair_list* key_new, bool multi);
  ~Record_char_alignment();
  Record_char_alignment(const Record_char_alignment&) = delete;
  Record_char_alignment& operator=(const Record_char_alignment&) = delete;

  // Aligns the i-th non-key stretch of the old record with the i-th of the
  // new one, with alignment kind `kind` (0: the edit-script alignment);
  // stretches beyond the shorter list stay unmatched. Fills both index
  // tables. Returns the last alignment's result code, 5 when none ran.
  int Align(int kind);

  // After Align: a side's matched ranges, its key ranges included, sorted and
  // joined into disjoint ranges in position order.
  std::unique_ptr<Pair_list> Matched_old() const;
  std::unique_ptr<Pair_list> Matched_new() const;

  // The key ranges as cut to the record (null without key fields) and the
  // non-key stretches, for the trace of the comparison.
  Pair_list* Keys_old() const { return keys_old_.get(); }
  Pair_list* Keys_new() const { return keys_new_.get(); }
  Pair_list* Not_key_old() const { return not_key_old_.get(); }
  Pair_list* Not_key_new() const { return not_key_new_.get(); }
  const int32_t* Old_to_new() const { return old_to_new_.get(); }
  const int32_t* New_to_old() const { return new_to_old_.get(); }
  int Old_length() const { return len_old_; }
  int New_length() const { return len_new_; }

 private:
  std::unique_ptr<Pair_list> Matched(const int32_t* index0, int count, const Pair_list* keys) const;

  const std::string& old_text_;
  const std::string& new_text_;
  bool multi_;
  int len_old_;
  int len_new_;
  std::unique_ptr<Pair_list> keys_old_;
  std::unique_ptr<Pair_list> keys_new_;
  std::unique_ptr<Pair_list> not_key_old_;
  std::unique_ptr<Pair_list> not_key_new_;
  std::unique_ptr<T_Array_Save<Wk_Char>> table_old_;
  std::unique_ptr<T_Array_Save<Wk_Char>> table_new_;
  std::unique_ptr<int32_t[]> old_to_new_;
  std::unique_ptr<int32_t[]> new_to_old_;
};

// Appends to `list` one range per maximal run of consecutive positions below
// `count` whose index table entries are >= 0.
void Add_match_ranges(const int32_t* index0, int count, T_List_Save<Int_Pair>& list);

// Appends to `out` the ranges of `in` sorted by position, then length, with
// ranges that touch, overlap or nest joined into one.
void Merge_ranges(T_List_Save<Int_Pair>& in, T_List_Save<Int_Pair>& out);

// The gaps that the disjoint, sorted `matched` ranges leave in a record of
// `size` bytes, in position order.
std::vector<Int_Pair> Unmatched_gaps(T_List_Save<Int_Pair>& matched, int size);

// The width in bytes of the character at byte i of `text`: 2 for a lead byte
// followed by a byte when double-byte characters count as one (`multi`), else
// 1; a lead byte in the last position stands alone.
int Char_width(const std::string& text, std::size_t i, bool multi);
