// The record comparison with an unmatched-character tolerance (compare1 mode
// 101), call by call, on 80-byte records:
//  - similar: records that differ in three characters, limit 3 (the pair is
//    equal within the tolerance; the character alignment runs to its end);
//  - dissimilar: unrelated records of the same length, limit 3 (decided from
//    the characters' first bytes, without any character table), next to the
//    same comparison aligned in full for reference;
//  - shuffled: the same characters in another order, limit 3 (the alignment
//    stops once more than 4 x limit edits are needed), next to the full
//    alignment;
//  - lengths: records whose character counts differ by more than the limit.
// "fresh" pairs build both character tables in the call; "kept" pairs reuse the
// tables of an earlier call. Finally a record alignment with the tolerance:
// 20,000 records against a copy with 1% of the records changed in two
// characters and 1% replaced by unrelated ones. Prints "figure-name: value
// unit" lines.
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
#include "containers/t_array.h"

namespace {

struct Random : Bench_random {
  Random() : Bench_random{0x9E3779B97F4A7C15ull} {}
};

double Seconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

std::string Random_text(Random& random, int length) {
  std::string text(length, ' ');
  for (char& c : text) c = static_cast<char>('!' + random.Below(94));
  return text;
}

std::string Changed(Random& random, std::string text, int changes) {
  for (int i = 0; i < changes; ++i) text[random.Below(static_cast<int>(text.size()))] = '~';
  return text;
}

struct Pair {
  Wk_Record old_record;
  Wk_Record new_record;
};

enum class Kind { similar, unrelated, shuffled };

std::vector<Pair> Make_pairs(int count, Kind kind, int new_length) {
  Random random;
  std::vector<Pair> pairs(count);
  for (Pair& pair : pairs) {
    std::string old_text = Random_text(random, 80);
    std::string new_text;
    switch (kind) {
      case Kind::similar:
        new_text = Changed(random, old_text, 3);
        break;
      case Kind::unrelated:
        new_text = Random_text(random, new_length);
        break;
      case Kind::shuffled:
        new_text = old_text;
        for (int i = static_cast<int>(new_text.size()) - 1; i > 0; --i) {
          std::swap(new_text[i], new_text[random.Below(i + 1)]);
        }
        break;
    }
    pair.old_record.data_record = old_text;
    pair.new_record.data_record = new_text;
  }
  return pairs;
}

// Nanoseconds per call of compare1(101) over all pairs; `sink` keeps the
// results alive.
double Time_tolerant(std::vector<Pair>& pairs, int limit, long& sink) {
  const double start = Seconds();
  for (Pair& pair : pairs) sink += pair.old_record.compare1(101, pair.new_record, limit);
  return (Seconds() - start) * 1e9 / static_cast<double>(pairs.size());
}

// The same decision from a full alignment of both tables (no shortcut).
double Time_full(std::vector<Pair>& pairs, int limit, long& sink) {
  T_Compare<Wk_Char, Int_Node> aligner;
  const double start = Seconds();
  for (Pair& pair : pairs) {
    T_Array_Save<Wk_Char>& old_table = *pair.old_record.Wk_Char_tbl;
    T_Array_Save<Wk_Char>& new_table = *pair.new_record.Wk_Char_tbl;
    const std::string_view old_text = pair.old_record.data_record;
    const std::string_view new_text = pair.new_record.data_record;
    int32_t* old_to_new = nullptr;
    int32_t* new_to_old = nullptr;
    aligner.Get_index_table(static_cast<int>(old_text.size()), old_to_new);
    aligner.Get_index_table(static_cast<int>(new_text.size()), new_to_old);
    aligner.Compare_Array(2, 1, &old_table, &new_table, old_to_new, 1, limit);
    aligner.Make_index_new_to_old(static_cast<int>(old_text.size()),
                                  static_cast<int>(new_text.size()), old_to_new, new_to_old);
    sink += aligner.Count_index_table(1, old_to_new, old_text) <= limit &&
            aligner.Count_index_table(1, new_to_old, new_text) <= limit;
    aligner.Free_index_table(old_to_new);
    aligner.Free_index_table(new_to_old);
  }
  return (Seconds() - start) * 1e9 / static_cast<double>(pairs.size());
}

// Gives every record of `pairs` that has none its character table.
void Build_tables(std::vector<Pair>& pairs) {
  for (Pair& pair : pairs) {
    for (Wk_Record* record : {&pair.old_record, &pair.new_record}) {
      if (record->Wk_Char_tbl != nullptr) continue;
      const int size = static_cast<int>(record->data_record.size());
      record->Wk_Char_tbl = new T_Array_Save<Wk_Char>(size > 0 ? size : 1, " ");
      Wk_Char work;
      Wk_Char::Set_tbl_from_string(work, 1, record->data_record, *record->Wk_Char_tbl);
    }
  }
}

// Seconds for Compare_Array(2, 101, ..., limit 2) of `count` records.
double Time_record_alignment(int count, long& sink) {
  Random random;
  T_Array_Save<Wk_Record> old_records(count, "T old_x table ");
  T_Array_Save<Wk_Record> new_records(count, "T new_y table ");
  for (int i = 0; i < count; ++i) {
    auto* old_record = new Wk_Record;
    old_record->data_record = Random_text(random, 80);
    auto* new_record = new Wk_Record;
    const int dice = random.Below(100);
    const std::string old_text(old_record->data_record);
    new_record->data_record = dice == 0   ? Changed(random, old_text, 2)
                              : dice == 1 ? Random_text(random, 80)
                                          : old_text;
    old_records.Add_element(old_record, 1);
    new_records.Add_element(new_record, 1);
  }
  T_Compare<Wk_Record, Int_Node> aligner;
  int32_t* old_to_new = nullptr;
  aligner.Get_index_table(count, old_to_new);
  const double start = Seconds();
  sink += aligner.Compare_Array(2, 101, &old_records, &new_records, old_to_new, 1, 2);
  const double seconds = Seconds() - start;
  aligner.Free_index_table(old_to_new);
  return seconds;
}

}  // namespace

int main() {
  constexpr int kPairs = 20000;
  constexpr int kLimit = 3;
  long sink = 0;

  std::vector<Pair> similar = Make_pairs(kPairs, Kind::similar, 80);
  std::printf("similar-fresh: %.0f ns/call\n", Time_tolerant(similar, kLimit, sink));
  std::printf("similar-kept: %.0f ns/call\n", Time_tolerant(similar, kLimit, sink));

  std::vector<Pair> dissimilar = Make_pairs(kPairs, Kind::unrelated, 80);
  std::printf("dissimilar: %.0f ns/call\n", Time_tolerant(dissimilar, kLimit, sink));
  Build_tables(dissimilar);
  std::printf("dissimilar-full-alignment-kept: %.0f ns/call\n",
              Time_full(dissimilar, kLimit, sink));

  std::vector<Pair> shuffled = Make_pairs(kPairs, Kind::shuffled, 80);
  std::printf("shuffled-fresh: %.0f ns/call\n", Time_tolerant(shuffled, kLimit, sink));
  std::printf("shuffled-kept: %.0f ns/call\n", Time_tolerant(shuffled, kLimit, sink));
  std::printf("shuffled-full-alignment-kept: %.0f ns/call\n", Time_full(shuffled, kLimit, sink));

  std::vector<Pair> lengths = Make_pairs(kPairs, Kind::unrelated, 40);
  std::printf("lengths-differ: %.0f ns/call\n", Time_tolerant(lengths, kLimit, sink));

  std::printf("record-alignment-20000-limit-2: %.3f s\n", Time_record_alignment(20000, sink));

  std::printf("checksum: %ld\n", sink);
  return 0;
}
