// The definition readers: fill an object, or a list of objects, from the
// records of a definition file through the object's Set_from_record.
//
// Every record is handed over with function code 1 and its record number
// (counting from 1, every record included); at the end of input the object is
// called once more with 9999. The list reader stores a copy of its work element
// whenever that answers 1 (complete) and resets it, resets it without storing on
// 3, goes on at 2; any other answer is fatal.
#pragma once

#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "containers/node_basis.h"
#include "containers/t_list.h"

// File kinds 1..1000 are text files; others are binary files of `size_record`.
inline int Definition_file_mode(int file_kind) {
  return (file_kind >= 1 && file_kind <= 1000) ? File_Basis::kIn_text : File_Basis::kIn_binary;
}
inline void Open_definition_file(File_Basis& file, int file_kind, const std::string& name,
                                 const char* unit, int line, int size_record) {
  file.Open(Definition_file_mode(file_kind), name, unit, line, size_record);
}

// Ends the process (unit `unit`) unless `code` is one of the three answers of
// Set_from_record.
inline void Check_record_answer(int code, const char* unit) {
  if (code == kRecord_complete || code == kRecord_taken || code == kRecord_discard) return;
  (Fatal(unit, __LINE__) << "  Set_from_record return code error  ; return cd : " << code)
      .Pause_exit(kExit_fatal);
}

// The next record of `file` as a copy or as a view of its bytes: 2 = a
// record, 1 = end of input.
inline int Next_record(File_Basis& file, std::string& text) { return file.Get_record(text); }
inline int Next_record(File_Basis& file, std::string_view& text) {
  return file.Get_record_view(text);
}

// The loop of every reader that fills a container from a file: `offer`
// (record number from 1, record text of type Text) hands each record of the
// open `file` to the work element and gives its answer; an answer of 1
// (complete) hands the work element to `store`, and every answer but 2
// (taken) resets it. Any other answer is fatal for `unit`. Returns the number
// of records.
template <class Text, class T, class Offer, class Store>
int Read_into_work(File_Basis& file, T& work, const char* unit, Offer offer, Store store) {
  Text record{};
  int record_no = 0;
  while (Next_record(file, record) != 1) {
    ++record_no;
    const int answer = offer(record_no, record);
    Check_record_answer(answer, unit);
    if (answer == kRecord_complete) store(work);
    if (answer != kRecord_taken) work.Reset_for_reuse();
  }
  return record_no;
}

template <class T>
void Read_Definition(T& object, int file_kind, int function, const std::string& name,
                     const char* unit, int line, int size_record) {
  File_Basis file;
  Open_definition_file(file, file_kind, name, unit, line, size_record);
  std::string record;
  int record_no = 0;
  for (;;) {
    ++record_no;
    if (file.Get_record(record) == 1) break;
    Check_record_answer(object.Set_from_record(function, record_no, file, nullptr, 0, 0, 0, record),
                        kUnit_template);
  }
  object.Set_from_record(kFunction_end, record_no, file, nullptr, 0, 0, 0, record);
  file.Close();
}

template <class T>
void Read_Definition_List(T_List_Save<T>& list, int file_kind, int function,
                          const std::string& name, int x, int y, int z, const char* unit, int line,
                          int size_record) {
  File_Basis file;
  Open_definition_file(file, file_kind, name, unit, line, size_record);
  T work;
  const auto store = [&list](T& complete) { list.Add_copy(complete); };
  const auto offer = [&](int record_no, const std::string& record) {
    return work.Set_from_record(function, record_no, file, &list, x, y, z, record);
  };
  const int cnt_record = Read_into_work<std::string>(file, work, kUnit_template, offer, store);
  // The end call counts one more than the records and the end of input.
  if (work.Set_from_record(kFunction_end, cnt_record + 2, file, &list, x, y, z, std::string()) ==
      kRecord_complete) {
    store(work);
  }
  file.Close();
}
