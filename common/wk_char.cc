#include "common/wk_char.h"

#include <new>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "containers/t_array.h"
#include "platform/lead_byte.h"

Wk_Char::Wk_Char() { C_Init(); }

Wk_Char::~Wk_Char() { C_End(); }

void Wk_Char::C_Init() { data_char.clear(); }

void Wk_Char::C_End() {}

// Arrays of characters may call this freely; there is nothing to do.
void Wk_Char::Array_Process1() {}

namespace {

// The entry is made in the table's reserved block while it has room, else on
// its own.
void Append_copy(const Wk_Char& work, T_Array_Save<Wk_Char>& table) {
  Wk_Char* entry = table.Make_in_block(work);
  if (entry == nullptr) entry = New_or_fatal<Wk_Char>(kUnit_common, __LINE__, work);
  table.Add_element(entry, 1);
}

}  // namespace

void Wk_Char::Set_tbl_from_string(Wk_Char& work, int mode, std::string_view text,
                                  T_Array_Save<Wk_Char>& table) {
  const std::size_t n = text.size();
  // One entry per byte, all in one allocation: a long record's table would
  // otherwise cost a heap block per byte.
  table.Reserve_element_block(static_cast<int>(n));
  std::size_t i = 0;
  while (i < n) {
    // A lead byte in the last position has no trail byte: it becomes a
    // one-byte entry like any other byte.
    if (mode == 1 && i + 1 < n && Is_lead_byte(static_cast<unsigned char>(text[i]))) {
      work.data_char.assign(text, i, 2);
      Append_copy(work, table);
      work.data_char = Placeholder(text[i], text[i + 1]);
      Append_copy(work, table);
      i += 2;
    } else {
      work.data_char.assign(1, text[i]);
      Append_copy(work, table);
      i += 1;
    }
  }
}

std::string Wk_Char::Placeholder(char lead, char trail) {
  std::string text("2");
  text += lead;
  text += trail;
  return text;
}

int Wk_Char::compare1(int mode, const Wk_Char& other) const {
  if (mode != 1) {
    (Fatal(kUnit_common, __LINE__) << " Wk_Char compare1 no エラー  ").Pause_exit();
  }
  // std::string compares its bytes as unsigned values, and a proper prefix first.
  const int order = data_char.compare(other.data_char);
  return order < 0 ? 1 : (order == 0 ? 2 : 3);
}

int Wk_Char::compare1(int mode, const Wk_Char& other, int /*extra*/) const {
  return compare1(mode, other);
}

int Wk_Char::SeT_From_Word(int mode, const std::string& word) {
  if (mode != 1) {
    (Fatal(kUnit_common, __LINE__) << " Wk_Char::SeT_From_Word para 1 エラー ").Pause_exit();
  }
  data_char = word;
  return 1;
}

void Wk_Char::Print1_Header(int mode, File_Basis& file) {
  switch (mode) {
    case 1:
      file.Get_stream() << "    ＜＜ Wk_Char　一覧 ＞＞  ";
      file.Put_Separate(2, 1);
      file.Get_stream() << "no";
      file.Put_Separate(1, 1);
      file.Get_stream() << "string ";
      file.Put_Separate(2, 1);
      return;
    case 999:
      return;
    default:
      (Fatal(kUnit_common, __LINE__) << " Wk_Char Print1_Header no エラー  ").Pause_exit();
  }
}

void Wk_Char::print1(int mode, File_Basis& file, int index) {
  switch (mode) {
    case 1:
      file.Get_stream() << index;
      file.Put_Separate(1, 1);
      file.Get_stream() << data_char;
      file.Put_Separate(2, 1);
      return;
    case 999:
      file.Get_stream() << data_char;
      file.Put_Separate(2, 1);
      return;
    default:
      (Fatal(kUnit_common, __LINE__) << " Wk_Char print1 no エラー   ").Pause_exit();
  }
}
