// The loaders of the record arrays: records from a file, key records from a
// record array.
#include "compare/record_loader.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/definition_reader.h"
#include "common/record_text.h"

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

}  // namespace

void Set_from_file(T_Array_Save<Wk_Record>& array, int function, int record_code,
                   const std::string& name, int size_record, const Input_bytes* bytes) {
  // The array is sized to hold the whole file, so its records are made in one
  // block rather than one allocation each; a record beyond the free slots still
  // meets the array's own index check.
  const int free_slots = array.Get_limit_array() - (array.Get_index_last() + 1);
  array.Reserve_element_block(free_slots);
  array.Keep_bytes(
      Read_records(function, record_code, name, size_record, bytes, &array, [&](Wk_Record& work) {
        // Each stored record takes over the work
        // record's text instead of copying it. A full
        // block leaves the work record alone: then it
        // is copied.
        Wk_Record* record = array.Make_in_block(std::move(work));
        if (record == nullptr) record = New_copy(work);
        array.Add_element(record, 1);
      }));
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
