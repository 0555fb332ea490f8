// Construction, copy and reset of a comparison block.
#include "compare/compare_sub.h"

int32_t Compare_Sub::sw_block_open = 2;
int32_t Compare_Sub::cnt_block = 1;

Compare_Sub::Compare_Sub() { C_Init(); }

// Skips C_Init: the initializers in the class definition give the members their start values, and
// the assignment then overwrites them. Keep those initializers in step with C_Init.
Compare_Sub::Compare_Sub(const Compare_Sub& other) : Node_Basis(other) { *this = other; }

// The list reader stores a block as a copy of its work object: every member,
// the key definition included, and its own copies of the line ranges.
Compare_Sub& Compare_Sub::operator=(const Compare_Sub& other) {
  // Without this test, a self-assignment would clear list_range below before copying from it, and
  // the ranges would be lost.
  if (this == &other) return *this;
  Node_Basis::operator=(other);
  cnt_file_old = other.cnt_file_old;
  cnt_file_new = other.cnt_file_new;
  cnt_match_all = other.cnt_match_all;
  cnt_match_key = other.cnt_match_key;
  cnt_unmatch_old = other.cnt_unmatch_old;
  cnt_unmatch_new = other.cnt_unmatch_new;
  limit_size_record = other.limit_size_record;
  key_data = other.key_data;
  result_text = other.result_text;
  name_file_old = other.name_file_old;
  name_file_new = other.name_file_new;
  sw_kind_compare_file = other.sw_kind_compare_file;
  sw_kind_compare_record = other.sw_kind_compare_record;
  char_replace = other.char_replace;
  sw_byte_multi = other.sw_byte_multi;
  sw_binary_file = other.sw_binary_file;
  sw_hex_print = other.sw_hex_print;
  time_start = other.time_start;
  time_end = other.time_end;
  // Working members are null whenever a block is copied; they are taken as they are.
  p_Int_Pair_list_key_old_x = other.p_Int_Pair_list_key_old_x;
  p_Int_Pair_list_key_new_y = other.p_Int_Pair_list_key_new_y;
  p_Int_Pair_list_key_old_x_virtual = other.p_Int_Pair_list_key_old_x_virtual;
  p_Int_Pair_list_key_new_y_virtual = other.p_Int_Pair_list_key_new_y_virtual;
  p_Int_Pair_list_unmatch_old_x = other.p_Int_Pair_list_unmatch_old_x;
  p_Int_Pair_list_unmatch_new_y = other.p_Int_Pair_list_unmatch_new_y;
  p_Wk_Record_tbl_old_x = other.p_Wk_Record_tbl_old_x;
  p_Wk_Record_tbl_new_y = other.p_Wk_Record_tbl_new_y;
  p_Wk_Record_tbl_key_old_x = other.p_Wk_Record_tbl_key_old_x;
  p_Wk_Record_tbl_key_new_y = other.p_Wk_Record_tbl_key_new_y;
  p_Wk_Record_tbl_old_x_virtual = other.p_Wk_Record_tbl_old_x_virtual;
  p_Wk_Record_tbl_new_y_virtual = other.p_Wk_Record_tbl_new_y_virtual;
  p_Wk_Record_tbl_old_x_key_virtual = other.p_Wk_Record_tbl_old_x_key_virtual;
  p_Wk_Record_tbl_new_y_key_virtual = other.p_Wk_Record_tbl_new_y_key_virtual;
  p_Wk_Record_tbl_compare_old_x = other.p_Wk_Record_tbl_compare_old_x;
  p_Wk_Record_tbl_compare_new_y = other.p_Wk_Record_tbl_compare_new_y;
  // Emptied first, since appending alone would leave the target's earlier ranges in front of the
  // copied ones. The aligner is not assigned: each block keeps its own.
  list_range.Clear();
  list_range.Append_copies(other.list_range);
  return *this;
}

Compare_Sub::~Compare_Sub() { C_End(); }

// Serves both construction and the reset of a block object for its next use. The static members
// sw_block_open and cnt_block are left alone because they belong to the reading as a whole, and so
// is the aligner. A new data member needs a line here and one in operator=, or a value from the
// previous block carries over.
void Compare_Sub::C_Init() {
  cnt_file_old = 0;
  cnt_file_new = 0;
  cnt_match_all = 0;
  cnt_match_key = 0;
  cnt_unmatch_old = 0;
  cnt_unmatch_new = 0;
  limit_size_record = 0;
  key_data.C_Init();
  result_text.clear();
  name_file_old.clear();
  name_file_new.clear();
  sw_kind_compare_file = 0;
  sw_kind_compare_record = 0;
  char_replace = '.';
  sw_byte_multi = 0;
  sw_binary_file = 2;
  sw_hex_print = 2;
  time_start = 0;
  time_end = 0;
  p_Int_Pair_list_key_old_x = nullptr;
  p_Int_Pair_list_key_new_y = nullptr;
  p_Int_Pair_list_key_old_x_virtual = nullptr;
  p_Int_Pair_list_key_new_y_virtual = nullptr;
  p_Int_Pair_list_unmatch_old_x = nullptr;
  p_Int_Pair_list_unmatch_new_y = nullptr;
  p_Wk_Record_tbl_old_x = nullptr;
  p_Wk_Record_tbl_new_y = nullptr;
  p_Wk_Record_tbl_key_old_x = nullptr;
  p_Wk_Record_tbl_key_new_y = nullptr;
  p_Wk_Record_tbl_old_x_virtual = nullptr;
  p_Wk_Record_tbl_new_y_virtual = nullptr;
  p_Wk_Record_tbl_old_x_key_virtual = nullptr;
  p_Wk_Record_tbl_new_y_key_virtual = nullptr;
  p_Wk_Record_tbl_compare_old_x = nullptr;
  p_Wk_Record_tbl_compare_new_y = nullptr;
  list_range.Clear();  // deletes the ranges of the previous block
  // The neutral value is 0 here, unlike the 2 that Compare_Main starts with.
  sw_error = 0;
}

// Nothing to release: the working pointers refer to objects owned by the driver, and the strings
// and list_range are cleaned up by their own destructors.
void Compare_Sub::C_End() {}
