// Loading record arrays: the records of a compared file, and the key records
// cut from them.
//
// The comparison driver fills its two record arrays with Set_from_file and,
// when the block matches by key, the two key arrays with Set_from_array. Both
// follow the record-driven protocol: a work Wk_Record is handed each record and
// decides what is stored. Count_from_file reads a file exactly as Set_from_file
// does (the same traces, counts and fatal conditions) but keeps nothing; the
// driver uses it when the records themselves are not needed, and Count_known
// when even their number was learnt without the record file.
//
// A file is read once, whole: the records are views into its bytes, which the
// array keeps. Bytes
// read before (Compare_Sub::Get_cnt_record) are used as they are, so that the
// file is not read again; the record file still traces its open and close.
#pragma once

#include <string>

#include "base/input_bytes.h"
#include "common/key_data.h"
#include "common/wk_record.h"
#include "containers/int_pair.h"
#include "containers/t_array.h"
#include "containers/t_list.h"

// Function codes of Set_from_file: text files use 1..1000, binary files the rest.
inline constexpr int kLoad_text = 1;
inline constexpr int kLoad_binary = 1001;

// Appends every record of file `name` to the empty `array`: function 1..1000
// reads text lines, other codes binary records of `size_record` bytes;
// `record_code` is handed to Wk_Record::Set_from_record. `bytes`, when given
// and read, are the bytes of the file read before. With `share_with` (the
// records of the old file, which must outlive `array`'s records) the records
// view the bytes of equal old records or copies of their own
// (Record_byte_sharing), so that `array` keeps none of the file's bytes, and
// the pages of mapped `bytes` are given back behind the loader.
void Set_from_file(T_Array_Save<Wk_Record>& array, int function, int record_code,
                   const std::string& name, int size_record, const Input_bytes* bytes = nullptr,
                   const T_Array_Save<Wk_Record>* share_with = nullptr);

// Reads file `name` (or `bytes`, as above) as Set_from_file would and returns
// how many records it would store, storing none.
int Count_from_file(int function, int record_code, const std::string& name, int size_record,
                    const Input_bytes* bytes = nullptr);

// Traces the read of file `name` as Count_from_file would when the file is
// known to yield `records` records (and to meet no fatal condition), without
// reading it; returns `records`.
int Count_known(int function, const std::string& name, int size_record, int records);

// Function 1: appends to the empty `array` the key record of every record of
// `source` (slot i from source slot i), appending the key's pieces to
// position_lists[i]; `label` ("Old File"/"New File") names the side in warnings.
void Set_from_array(T_Array_Save<Wk_Record>& array, int function, int self_code,
                    T_Array<Wk_Record>& source, Key_Data& key_definition,
                    T_List_Save<Int_Pair>* position_lists, const std::string& label);
