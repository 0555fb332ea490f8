// The loaders of the record arrays: records from a file, key records from a
// record array.
#include "compare/record_loader.h"

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/definition_reader.h"
#include "common/record_text.h"
#include "compare/record_byte_sharing.h"
#include "platform/input_area.h"
#include "platform/mapped_file.h"

namespace {

// The line of every open of a compared file in the traces, whether the file
// is read or its read only traced.
constexpr int kRead_line = __LINE__;

// A heap copy of the work record, for an array that takes it over.
Wk_Record* New_copy(const Wk_Record& work) {
  return New_or_fatal<Wk_Record>(kUnit_array, __LINE__, work);
}

// Reads every record of the file (from `bytes` when they were read before) and
// offers it to a work record; `store` gets each work record that asks to be
// stored (and may take its text over). Shared by the loader and the counter so
// that both see exactly the same records. The records view the bytes, which
// are returned.
template <class Store>
std::shared_ptr<char[]> Read_records(int function, int record_code, const std::string& name,
                                     int size_record, const Input_bytes* bytes, void* owner,
                                     Store store) {
  File_Basis file;
  const int mode = Definition_file_mode(function);
  Input_bytes read_now;
  if (bytes != nullptr && bytes->read) {
    file.Open_on_bytes(mode, name, kUnit_compare, kRead_line, size_record, *bytes);
  } else {
    file.Open(mode, name, kUnit_compare, kRead_line, size_record);
    file.Read_whole_input(read_now, nullptr);
    bytes = &read_now;
  }
  Wk_Record work;
  const auto offer = [&](int, std::string_view text) {
    return work.Set_from_record(record_code, file, Record_text::View(text));
  };
  const int cnt_record = Read_into_work<std::string_view>(file, work, kUnit_compare, offer, store);
  if (work.Set_from_record(kFunction_end, cnt_record + 1, file, owner, 0, 0, 0, std::string()) ==
      kRecord_complete) {
    store(work);
  }
  file.Close();
  return bytes->data;
}

// The pages of a large input (mapped or read into an input area) that its
// loader has passed, given back a step at a time, so that a loader whose
// records keep none of the input's bytes holds few of its pages at once. The
// loader never reads bytes before the record it has come to.
class Pages_behind {
 public:
  // Nothing is given back of null bytes.
  explicit Pages_behind(const Input_bytes* bytes)
      : begin_(bytes != nullptr ? bytes->data.get() : nullptr),
        size_(bytes != nullptr ? bytes->size : 0) {}
  // The loader has come to `at`; any other address is let be.
  void Reached(const char* at) {
    const std::less<const char*> before;
    if (begin_ == nullptr || before(at, begin_) || !before(at, begin_ + size_)) return;
    const auto offset = static_cast<std::size_t>(at - begin_);
    if (offset - given_back_ < kStep) return;
    Release_mapped_pages(begin_ + given_back_, offset - given_back_);
    Release_input_area_pages(begin_ + given_back_, offset - given_back_);
    given_back_ = offset;
  }

 private:
  static constexpr std::size_t kStep = std::size_t{8} << 20;
  const char* begin_;
  std::size_t size_;
  std::size_t given_back_ = 0;
};

}  // namespace

void Set_from_file(T_Array_Save<Wk_Record>& array, int function, int record_code,
                   const std::string& name, int size_record, const Input_bytes* bytes,
                   const T_Array_Save<Wk_Record>* share_with) {
  // The array is sized to hold the whole file, so its records are made in one
  // block rather than one allocation each; a record beyond the free slots still
  // meets the array's own index check.
  const int free_slots = array.Get_limit_array() - (array.Get_index_last() + 1);
  array.Reserve_element_block(free_slots);
  std::optional<Record_byte_sharing> sharing;
  if (share_with != nullptr) sharing.emplace(*share_with, array);
  Pages_behind passed(sharing && bytes != nullptr && bytes->read ? bytes : nullptr);
  std::shared_ptr<char[]> viewed =
      Read_records(function, record_code, name, size_record, bytes, &array, [&](Wk_Record& work) {
        if (sharing) {
          passed.Reached(work.data_record.data());
          sharing->Share(work.data_record);
        }
        // Each stored record takes over the work record's text instead of
        // copying it. A full block leaves the work record alone: then it is
        // copied.
        Wk_Record* record = array.Make_in_block(std::move(work));
        if (record == nullptr) record = New_copy(work);
        array.Add_element(record, 1);
      });
  // Shared records view none of the file's bytes.
  if (!sharing) array.Keep_bytes(std::move(viewed));
}

int Count_from_file(int function, int record_code, const std::string& name, int size_record,
                    const Input_bytes* bytes) {
  int stored = 0;
  Read_records(function, record_code, name, size_record, bytes, nullptr,
               [&stored](Wk_Record&) { ++stored; });
  return stored;
}

int Count_known(int function, const std::string& name, int size_record, int records) {
  File_Basis file;
  file.Trace_known_read(Definition_file_mode(function), name, kUnit_compare, kRead_line,
                        size_record, records);
  return records;
}

void Set_from_array(T_Array_Save<Wk_Record>& array, int function, int self_code,
                    T_Array<Wk_Record>& source, Key_Data& key_definition,
                    T_List_Save<Int_Pair>* position_lists, const std::string& label) {
  const int count = source.Get_cnt_element();
  if (array.Get_limit_array() < count) {
    (Fatal(kUnit_compare, __LINE__)
     << "  lk_p3_array_from > limit_array  ERROR;  "
     << "\n lk_p3_array_from Get_cnt_element　" << count << "\n limit_array                     　"
     << array.Get_limit_array() << "\n")
        .Exit(kExit_structure);
  }
  if (function != 1) {
    (Fatal(kUnit_compare, __LINE__) << "  lk_1_function  ERROR ;  " << function)
        .Exit(kExit_structure);
  }
  // As in Set_from_file, the key records are made in one block, each taking
  // over the work record's key text: the key extraction sets the whole text
  // of the work record for every record, so what a record leaves behind in it
  // never matters.
  array.Reserve_element_block(count);
  Wk_Record work;
  for (int i = 0; i < count; ++i) {
    Wk_Record* record = source.Get_element(i);
    if (record == nullptr) continue;
    work.Set_from_self(self_code, record, &key_definition, &position_lists[i], 0, i + 1, label);
    Wk_Record* key = array.Make_in_block(std::move(work));
    if (key == nullptr) key = New_copy(work);
    array.Add_element(key, 1);
  }
}
