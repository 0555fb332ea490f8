// Key extraction speed: the key of every record is cut once per comparison, so
// it runs once for each record of both files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/file_basis.h"
#include "common/key_data.h"
#include "common/warning.h"
#include "common/wk_record.h"
#include "containers/int_pair.h"
#include "containers/t_list.h"

namespace {

// Feeds the definition lines in order to a single Key_Data, numbering them from 1; in each line a
// keyword and its values are split by tabs.
Key_Data Keys(const std::vector<std::string>& lines) {
  File_Basis console;
  Key_Data data;
  int record_no = 0;
  for (const std::string& line : lines) {
    data.Set_from_record(1, ++record_no, console, nullptr, 0, 0, 0, line);
  }
  return data;
}

// A CSV-like record of 12 fields with double-byte text in some of them.
std::string Record(int i) {
  std::string text;
  for (int field = 0; field < 12; ++field) {
    if (field > 0) text += ',';
    // Fields 0, 3, 6 and 9 hold three double-byte characters, the last with trail byte 0x5c, which
    // read alone is a backslash. Record(0) starts with these six bytes, then ",value1,value2,".
    text += field % 3 == 0 ? "\x82\xa0\x82\xa2\x83\x5c" : "value" + std::to_string(i + field);
  }
  return text;
}

void Run(benchmark::State& state, Key_Data& keys) {
  std::vector<Wk_Record> sources(1000);
  for (int i = 0; i < 1000; ++i) sources[i].data_record = Record(i);
  Wk_Record key;
  for (auto _ : state) {
    for (const Wk_Record& source : sources) {
      // A new list for each record keeps the positions of one key apart from those of the next;
      // building it is part of the measured time.
      T_List_Save<Int_Pair> positions;
      keys.Set_key_from_string(1, source, key, &positions, 1, "Old File");
      benchmark::DoNotOptimize(key.data_record.data());
    }
  }
  // One iteration cuts 1000 keys, so the item rate is keys per second.
  state.SetItemsProcessed(state.iterations() * 1000);
  warning_log.Discard_lines();
}

void BM_Separator_keys(benchmark::State& state) {
  Key_Data keys = Keys({"KEY_1_Kind_Sep_Pos\tSEP", "KEY_2_Id_Sep\t,", "KEY_4_SepPos_Len\t1\t0",
                        "KEY_4_SepPos_Len\t7\t0", "KEY_5_SepPos_Pos_Len\t10\t2\t3"});
  Run(state, keys);
}
BENCHMARK(BM_Separator_keys);

void BM_Position_keys(benchmark::State& state) {
  // Record(0), the shortest, has 85 bytes, so positions up to 30 exist in every record.
  Key_Data keys = Keys({"KEY_1_Kind_Sep_Pos\tPOS", "KEY_3_Pos_Len\t1\t8", "KEY_3_Pos_Len\t20\t10"});
  Run(state, keys);
}
BENCHMARK(BM_Position_keys);

void BM_Unmatch_keys(benchmark::State& state) {
  Key_Data keys = Keys({"KEY_1_Kind_Sep_Pos\tUNMATCH\t2"});
  Run(state, keys);
}
BENCHMARK(BM_Unmatch_keys);

}  // namespace

BENCHMARK_MAIN();
