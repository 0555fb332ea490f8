// The shortest-edit-script alignment alone, through T_Compare:
//  - records: two sequences of 1,000,000 records of about 80 bytes, where 1%
//    of the new side's records are changed, inserted or deleted at random
//    places (exact comparison, function 1);
//  - characters: two 80-byte records that differ in three characters, aligned
//    many times, as the tolerant record comparison and the character-level
//    comparison do for every differing record pair.
// Prints "figure-name: value unit" lines: wall time, the number of edits D of
// the path, the process's peak resident memory and the part of it the
// alignment added.
#include <sys/resource.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "align/t_compare.h"
#include "bench/bench_random.h"
#include "common/wk_char.h"
#include "common/wk_record.h"
#include "containers/int_node.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kEdits_per_10000 = 100;  // 1%

struct Random : Bench_random {
  Random() : Bench_random{0x243F6A8885A308D3ull} {}
};

std::string Random_record(Random& random) {
  std::string text(70 + random.Below(21), ' ');
  for (char& c : text) c = static_cast<char>(' ' + random.Below(95));
  return text;
}

void Add(T_Array_Save<Wk_Record>& array, const std::string& text) {
  auto* record = new Wk_Record;
  record->data_record = text;
  array.Add_element(record, 1);
}

double Peak_mib() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

double Now_seconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

void Records() {
  // The records go straight into the arrays, so that the peak before the
  // alignment is the arrays' own memory.
  Random random;
  T_Array_Save<Wk_Record> old_array(kRecords, "T old_x table ");
  for (int i = 0; i < kRecords; ++i) Add(old_array, Random_record(random));
  T_Array_Save<Wk_Record> new_array(kRecords + kRecords / 50, "T new_y table ");
  for (int i = 0; i < kRecords; ++i) {
    const std::string text(old_array.Get_element(i)->data_record);
    if (random.Below(10000) >= kEdits_per_10000) {
      Add(new_array, text);
      continue;
    }
    switch (random.Below(3)) {
      case 0:  // changed
        Add(new_array, Random_record(random));
        break;
      case 1:  // inserted before
        Add(new_array, Random_record(random));
        Add(new_array, text);
        break;
      default:  // deleted
        break;
    }
  }
  const int n = old_array.Get_cnt_element();
  const int m = new_array.Get_cnt_element();

  T_Compare<Wk_Record, Int_Node> aligner;
  int32_t* table;
  aligner.Get_index_table(n, table);
  const double peak_before = Peak_mib();
  const double start = Now_seconds();
  int32_t pairs = 0;
  const int result =
      aligner.Compare_Array_Bounded(2, 1, &old_array, &new_array, table, 1, 0, -1, &pairs);
  const double wall = Now_seconds() - start;
  const double peak_after = Peak_mib();
  aligner.Free_index_table(table);
  if (result != 4) std::fprintf(stderr, "unexpected result %d\n", result);
  // Along a path every step is a match or one edit, so D = N + M - 2 * pairs.
  std::printf("sed_records_1m_1pct_wall: %.3f s\n", wall);
  std::printf("sed_records_1m_1pct_edits: %lld edits\n",
              static_cast<long long>(n) + m - 2LL * pairs);
  std::printf("sed_records_1m_1pct_peak_rss: %.1f MiB\n", peak_after);
  std::printf("sed_records_1m_1pct_alignment_memory: %.1f MiB\n", peak_after - peak_before);
}

void Characters() {
  std::string old_text;
  for (int i = 0; i < 80; ++i) old_text += static_cast<char>('a' + i % 26);
  // One change, one insertion, one deletion.
  std::string new_text = old_text.substr(0, 10) + "X" + old_text.substr(11, 29) + "Y" +
                         old_text.substr(40, 30) + old_text.substr(71);
  T_Array_Save<Wk_Char> old_array(old_text.size(), " Wk_Char_tbl old");
  T_Array_Save<Wk_Char> new_array(new_text.size(), " Wk_Char_tbl new");
  Wk_Char work;
  Wk_Char::Set_tbl_from_string(work, 1, old_text, old_array);
  Wk_Char::Set_tbl_from_string(work, 1, new_text, new_array);
  T_Compare<Wk_Char, Int_Node> aligner;
  int32_t* table;
  aligner.Get_index_table(old_text.size(), table);
  constexpr int kRounds = 200000;
  long long checksum = 0;
  const double start = Now_seconds();
  for (int round = 0; round < kRounds; ++round) {
    checksum += aligner.Compare_Array(2, 1, &old_array, &new_array, table, 1, 0);
  }
  const double wall = Now_seconds() - start;
  aligner.Free_index_table(table);
  if (checksum != 4LL * kRounds) std::fprintf(stderr, "unexpected results\n");
  std::printf("sed_chars_80_per_alignment: %.2f us\n", wall / kRounds * 1e6);
}

}  // namespace

int main() {
  Characters();
  Records();
  return 0;
}
