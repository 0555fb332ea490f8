// One record of a compared file, with its character table built on demand.
//
// The comparison driver loads the records of the old and the new file into
// arrays of Wk_Record (Set_from_record) and cuts their keys into key records
// (Set_from_self); the record alignment compares them with compare1, exactly
// (mode 1) or within the UNMATCH tolerance (mode 101, which builds and keeps a
// character table on each record). The result report prints records with
// print1 after Char_Replace has made them printable, and the warning log keeps
// its lines as records.
#pragma once

#include <string>

#include "common/record_text.h"
#include "containers/node_basis.h"

class File_Basis;
class Int_Pair;
class Wk_Char;
template <class T>
class T_Array_Save;
template <class T>
class T_List_Save;

class Wk_Record final : public Node_Basis {
 public:
  Wk_Record();
  // A copy gets its own copy of the source's character table, if any.
  Wk_Record(const Wk_Record& other);
  Wk_Record& operator=(const Wk_Record& other);
  // Takes over the text and the character table of `other`, which is left
  // with an empty text and no table: the loaders move each finished work
  // record into the array instead of copying it.
  Wk_Record(Wk_Record&& other) noexcept;
  ~Wk_Record();

  void C_Init() override;
  void C_End() override;
  // Not available for records: always fatal.
  void Array_Process1() override;

  // Code 1 takes `record` as the text (2 and an empty text when `file` is at
  // its end, so nothing is stored); code 9999 returns 2.
  int Set_from_record(int function, int record_no, File_Basis& file, void* owner, int x, int y,
                      int z, const std::string& record) override;
  // The same protocol for the file loaders, which hand over each record as a
  // view into the bytes of its file: code 1 takes `record` over.
  int Set_from_record(int function, File_Basis& file, Record_text&& record);
  // Puts the key of `source` (a Wk_Record) under the key definition `key_definition`
  // (a Key_Data) into this record and appends the key's (position, length)
  // pairs to `positions`; returns 1.
  int Set_from_self(int function, Node_Basis* source, Node_Basis* key_definition,
                    T_List_Save<Int_Pair>* positions, int unused, int record_no,
                    const std::string& label) override;

  // 1 = this record sorts before `other`, 2 = equal, 3 = after. The two-argument
  // form knows mode 1 (exact) only. The three-argument form also knows mode
  // 101: records that differ in at most `limit` characters on each side count
  // as equal; it builds the character tables of both records and keeps them.
  int compare1(int mode, const Wk_Record& other) const;
  int compare1(int mode, Wk_Record& other, int limit);

  // Column heads of a record listing: kind 1 and 2 write a line, 3 to 5 nothing.
  void Print1_Header(int kind, File_Basis& file);
  // The form the list and array prints call on their first element.
  void Print1_Header(int kind, File_Basis& file, void* p);
  // Writes the record in form `kind` 1 to 6 (number `number` in kind 1).
  // Kind 1 is a line of an array listing: no number for 0, and the text with
  // a minimum width of one. Kinds 4 to 6 make up the hexadecimal columns of
  // report lines and write no minimum width: an empty record writes nothing.
  void print1(int kind, File_Basis& file, int number) const;
  // The form the list print calls for each element: print1 (function, file, number).
  void Print1(int function, File_Basis& file, int number, const void* list, void* p, int tag,
              int c);

  // Rewrites data_record for printing: mode 1 replaces every byte `a` by `b`,
  // mode 2 every byte outside 0x20-0x7E, mode 3 likewise but keeps double-byte
  // characters.
  void Char_Replace(int mode, char a, char b);

  // The loaders' records view the bytes of their file; see Record_text.
  Record_text data_record;
  // Built from data_record by compare1 mode 101; null until then. Owned.
  T_Array_Save<Wk_Char>* Wk_Char_tbl = nullptr;

 private:
  // The table of data_record, built when absent; `failure_label` names the
  // record in the allocation diagnostic.
  T_Array_Save<Wk_Char>& Char_table(const char* name, const char* failure_label);
  // Gives this record its own copy of the table of `source`, if it has one.
  void Copy_char_table(const Wk_Record& source);
  // Forgets a table that no longer describes data_record.
  void Drop_char_table();
};
