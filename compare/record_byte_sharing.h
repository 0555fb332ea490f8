// The records of a new file made to view the bytes of the old file's records
// they equal, and the others copied, so that no record of the new file views
// that file's own bytes.
//
// The comparison driver loads a large new file this way (record_loader's
// Set_from_file with the old records to share with): once the new records are
// made, the new file's bytes are no longer needed and go, and the pages of a
// mapped new file are given back while it is loaded. In the files a block
// compares most new records equal old ones; the few others cost a copy.
//
// Which old record a new one equals is guessed, and every guess is checked
// byte for byte, so the guess decides only how much is shared, never what a
// record holds: the old records are walked in step with the new ones (the
// record after the last one shared, and a few beyond it for records the new
// file left out), and a new record found there moves the walk on; failing
// that, every sixteenth old record is looked up by its text code, which brings
// the walk back in step after a long run of added, removed or changed
// records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/record_text.h"
#include "common/wk_record.h"
#include "containers/t_array.h"

class Record_byte_sharing {
 public:
  // `old_records` and `new_records` must outlive this; `new_records` keeps the
  // bytes of `old_records` and the copies made here.
  Record_byte_sharing(const T_Array_Save<Wk_Record>& old_records,
                      T_Array_Save<Wk_Record>& new_records);
  Record_byte_sharing(const Record_byte_sharing&) = delete;
  Record_byte_sharing& operator=(const Record_byte_sharing&) = delete;

  // Makes `text`, a view, view the bytes of an old record that holds the same
  // bytes, or else a copy of them that the new array keeps; a text of its own
  // stays as it is.
  void Share(Record_text& text);

 private:
  // An old record found by its text code.
  struct Anchor {
    uint32_t code;
    int32_t index;  // -1: an empty entry
  };

  // The old record at `index` when it is a view of exactly `bytes`.
  bool Holds(int32_t index, std::string_view bytes) const;
  // The index of an old record that holds `bytes`, found in step or by its
  // code; -1 when there is none.
  int32_t Find(std::string_view bytes) const;
  int32_t Find_anchor(std::string_view bytes) const;
  void Add_anchor(int32_t index);
  // A copy of `bytes` in the new array's keeping.
  std::string_view Copy(std::string_view bytes);

  Wk_Record* const* old_;
  int32_t old_count_;
  T_Array_Save<Wk_Record>& new_records_;
  int32_t next_ = 0;  // the old record expected to equal the next new one
  std::vector<Anchor> anchors_;
  std::size_t anchor_mask_ = 0;
  // The room left for copies in the last block of copied bytes.
  char* copy_free_ = nullptr;
  std::size_t copy_left_ = 0;
};
