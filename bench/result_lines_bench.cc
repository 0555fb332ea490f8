// Writing the body of a result file: record lines of equal pairs (the bulk of
// a large comparison), lines of differing pairs with their character-level
// comparison, and the same equal lines written item by item through the
// formatted stream, for comparison with the buffered line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/file_basis.h"
#include "compare/compare_sub.h"

namespace {

constexpr int kRecords = 100000;

std::string Text_of_record(int i) {
  std::string text = "2026-12-22 03:00:00 ACCOUNT ";
  text.append(std::to_string(100000 + i)).append(" BALANCE ");
  text.append(std::to_string(i * 37 % 100000)).append(" JPY ");
  // The text before this is 49 to 53 bytes long, depending on the digits of the balance; padding
  // gives every record the same 80 bytes.
  text.resize(80, 'x');
  return text;
}

std::unique_ptr<T_Array_Save<Wk_Record>> Records(bool changed) {
  auto array = std::make_unique<T_Array_Save<Wk_Record>>(kRecords, "T old_x table ");
  for (int i = 0; i < kRecords; ++i) {
    auto* record = new Wk_Record;
    record->data_record = Text_of_record(i);
    // Byte 40 is the C of "BALANCE" in every record, as the account number always has six digits.
    // Records 0, 10, 20 and so on get "BALAN#E", so 10,000 of the 100,000 pairs differ, by one
    // character each.
    if (changed && i % 10 == 0) record->data_record.Mutable_data()[40] = '#';
    array->Add_element(record, 1);
  }
  return array;
}

void Body(benchmark::State& state, bool changed) {
  auto old_array = Records(false);
  auto new_array = Records(changed);
  std::vector<int32_t> index(kRecords);
  // Pairs record i with record i directly, so no alignment runs and the loop times the writing
  // alone, with opening and closing the file.
  for (int i = 0; i < kRecords; ++i) index[i] = i;
  Compare_Sub sub;
  sub.sw_kind_compare_file = 1;
  sub.sw_byte_multi = 1;
  // Both tallies serve all iterations; they are not emptied between them.
  Unmatch_tally running_old, running_new;
  sub.p_Int_Pair_list_unmatch_old_x = &running_old;
  sub.p_Int_Pair_list_unmatch_new_y = &running_new;
  const std::string path = "/tmp/vergla_result_lines_bench.dat";
  for (auto _ : state) {
    File_Basis file;
    file.Open(3, path, "bench", __LINE__, 0);
    sub.Put_Result(1, file, old_array.get(), new_array.get(), index.data(), nullptr, nullptr);
    file.Close();
  }
  // Locals are destroyed in reverse order, so the tallies go before `sub`; clearing the pointers
  // keeps it from holding addresses of dead objects.
  sub.p_Int_Pair_list_unmatch_old_x = nullptr;
  sub.p_Int_Pair_list_unmatch_new_y = nullptr;
  state.SetItemsProcessed(state.iterations() * kRecords);
  std::remove(path.c_str());
}

void BM_equal_lines(benchmark::State& state) { Body(state, false); }
void BM_lines_with_one_pair_in_ten_differing(benchmark::State& state) { Body(state, true); }

// The same "10" lines written separator by separator through the stream.
void BM_equal_lines_item_by_item(benchmark::State& state) {
  auto records = Records(false);
  const std::string path = "/tmp/vergla_result_lines_bench_items.dat";
  for (auto _ : state) {
    File_Basis file;
    file.Open(3, path, "bench", __LINE__, 0);
    file.Set_Separate(1, '\t');
    for (int i = 0; i < kRecords; ++i) {
      const std::string_view text = records->Get_element(i)->data_record;
      // Separators 2 and 3 become line feeds at the end of each line, so they must be set back to
      // tabs before the next one.
      file.Set_Separate(2, '\t');
      file.Set_Separate(3, '\t');
      file.Get_stream_raw() << "10";
      for (int k = 0; k < 3; ++k) file.Put_Separate(1, 1);
      // Both sides take number and text from the same record, which makes the pair equal; numbers
      // are written from 1, so i = 0 gives 1 twice.
      for (int side = 0; side < 2; ++side) {
        file.Get_stream_raw() << i + 1;
        file.Put_Separate(1, 1);
        file.Get_stream_raw() << text;
        file.Put_Separate(2, 1);
      }
      for (int k = 0; k < 10; ++k) {
        // An empty string adds no bytes but still passes through the formatted stream, so each
        // empty item has its cost measured.
        file.Get_stream_raw() << "";
        file.Put_Separate(1, 1);
      }
      file.Set_Separate(2, '\n');
      file.Set_Separate(3, '\n');
      file.Put_empty_item();
      file.Put_Separate(3, 1);
    }
    file.Close();
  }
  // Counted per record as in Body, so that the two item rates can be compared directly.
  state.SetItemsProcessed(state.iterations() * kRecords);
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_equal_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_equal_lines_item_by_item)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lines_with_one_pair_in_ten_differing)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
