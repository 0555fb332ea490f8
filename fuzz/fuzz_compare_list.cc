// Fuzz target: a compare list read by the list reader into comparison blocks
// (the block syntax, the key lines of each block and the check of every
// block at its end), then every stored block checked against what the block
// check promises, its line ranges checked against record counts, and its key
// definition and summary entry printed.
//
// The working folder holds old.txt and new.txt, so settings naming them find
// existing files; other names are only tested for existence.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/definition_reader.h"
#include "compare/compare_sub.h"
#include "fuzz/harness.h"

namespace {

const char* const kName = "compare_list.txt";

// What Check_Block guarantees of a block stored without error.
void Expect_sound_block(const Compare_Sub& block) {
  FUZZ_EXPECT(!block.name_file_old.empty() && !block.name_file_new.empty());
  FUZZ_EXPECT(block.sw_kind_compare_file == 1 || block.sw_kind_compare_file == 2);
  if (block.sw_kind_compare_file == 2) FUZZ_EXPECT(block.sw_kind_compare_record == 2);
  if (block.sw_kind_compare_file == 1) FUZZ_EXPECT(block.key_data.Get_kind_sep_pos().empty());
  FUZZ_EXPECT(block.sw_binary_file == 1 || block.sw_binary_file == 2);
  if (block.sw_binary_file == 1) {
    FUZZ_EXPECT(block.limit_size_record > 0);
    FUZZ_EXPECT(block.sw_byte_multi != 1);
  } else {
    FUZZ_EXPECT(block.sw_byte_multi == 1 || block.sw_byte_multi == 2);
  }
}

// What the key definition guarantees when it reports no error.
void Expect_sound_keys(const Key_Data& keys) {
  FUZZ_EXPECT(keys.Get_cnt_pos_len() >= 0 && keys.Get_cnt_pos_len() <= 20);
  if (keys.sw_error != 2) return;
  const std::string kind = keys.Get_kind_sep_pos();
  if (keys.Get_cnt_pos_len() > 0) FUZZ_EXPECT(kind == "POS" || kind == "SEP");
  for (int i = 0; i < keys.Get_cnt_pos_len(); ++i) {
    FUZZ_EXPECT(keys.Get_pos_col(i) >= 1);
    FUZZ_EXPECT(keys.Get_len(i) >= 0);
    FUZZ_EXPECT(keys.Get_pos_sep(i) >= 0);
    if (kind == "POS") FUZZ_EXPECT(keys.Get_pos_sep(i) == 0);
  }
}

void Check_ranges(Compare_Sub& block) {
  const int32_t count_old = 20;
  const int32_t count_new = 30;
  int position = 0;
  for (Range_Old_New_Compare* range = block.list_range.Get_first(); range != nullptr;
       range = block.list_range.Get_next()) {
    const int fits = range->Check_Relation(1, &count_old, &count_new, ++position);
    FUZZ_EXPECT(fits == 1 || fits == 2);
    if (fits == 2) {
      // A fitting range starts at a record and ends at or before the last one.
      FUZZ_EXPECT(range->Get_pos_old(1) >= 1 && range->Get_pos_new(1) >= 1);
      FUZZ_EXPECT(range->Get_pos_old(999) + range->Get_len_old(1, count_old) <= count_old);
      FUZZ_EXPECT(range->Get_pos_new(999) + range->Get_len_new(1, count_new) <= count_new);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Reset_process_state();
  Write_input(kName, std::string_view(reinterpret_cast<const char*>(data), size));
  {
    T_List_Save<Compare_Sub> blocks("Compare List");
    File_Basis console;  // never opened: its writes go to the silenced standard output
    try {
      Read_Definition_List(blocks, 1, 1, kName, 0, 0, 0, kUnit_compare, __LINE__, 200);
      int number = 0;
      for (Compare_Sub* block = blocks.Get_first(); block != nullptr; block = blocks.Get_next()) {
        FUZZ_EXPECT(block->sw_error == 0 || block->sw_error == 1);
        if (block->sw_error == 0) Expect_sound_block(*block);
        Expect_sound_keys(block->key_data);
        Check_ranges(*block);
        block->key_data.Print1(1, console);
        block->Print1(1, console, ++number, &blocks, nullptr, 0, 0);
      }
    } catch (const Fatal_end& end) {
      // Only an over-long record ends the reading.
      FUZZ_EXPECT(end.code == kExit_fatal);
    }
  }
  Reset_process_state();
  return 0;
}
