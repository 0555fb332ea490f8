// One byte position of a record in a character table.
//
// The character-level comparison works on tables with one entry per byte of a
// record, so that entry i always stands for byte i. A Shift-JIS double-byte
// character is compared as one unit: its two bytes stand at the lead-byte
// position, and the trail-byte position holds a placeholder. The record
// comparison (Wk_Record, the UNMATCH tolerance) and the character-level record
// comparison build such tables; the alignment template compares their entries.
#pragma once

#include <string>
#include <string_view>

#include "containers/node_basis.h"

class File_Basis;
template <class T>
class T_Array_Save;

class Wk_Char final : public Node_Basis {
 public:
  Wk_Char();
  Wk_Char(const Wk_Char& other) = default;
  Wk_Char& operator=(const Wk_Char& other) = default;
  ~Wk_Char();

  void C_Init() override;
  void C_End() override;
  void Array_Process1() override;

  // Appends one entry per byte of `text` to `table`, using `work` as the
  // template of every new entry (its data_char is overwritten). Mode 1 keeps a
  // double-byte character whole at its lead byte and puts a placeholder at its
  // trail byte; any other mode gives every byte an entry of its own.
  static void Set_tbl_from_string(Wk_Char& work, int mode, std::string_view text,
                                  T_Array_Save<Wk_Char>& table);

  // The placeholder of the trail byte of the double-byte character (lead,
  // trail): "2" followed by both bytes. It equals no one-byte entry, no
  // double-byte entry and no placeholder of another character.
  static std::string Placeholder(char lead, char trail);

  // Mode 1: 1 when this entry sorts before `other` as a byte string, 2 when
  // equal, 3 when after. The three-argument form is the one the edit-script
  // alignment calls; it ignores `extra`.
  int compare1(int mode, const Wk_Char& other) const;
  int compare1(int mode, const Wk_Char& other, int extra) const;

  // Mode 1 sets data_char to `word` and returns 1.
  int SeT_From_Word(int mode, const std::string& word);

  // Mode 1 writes the heading of a character listing; mode 999 nothing.
  void Print1_Header(int mode, File_Basis& file);
  // Mode 1 writes `index`, a field separator and data_char; mode 999 only
  // data_char; both end the record.
  void print1(int mode, File_Basis& file, int index);

  std::string data_char;
};
