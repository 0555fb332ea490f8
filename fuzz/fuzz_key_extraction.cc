// Fuzz target: the key definition of a block read line by line, then the key
// of every following record cut out under it.
//
// Input: one byte of options, then lines split at line feeds. The lines up to
// the first empty one are the block's lines, handed to the key definition as
// the block reader hands them; every later line is a source record, with the
// old and the new side taking turns. Options: bit 0 selects the separator
// trace point, bit 1 cuts without a position list.
//
// Checked for every record: each (position, length) pair lies inside the
// record; the key begins with the fields those pairs name, side by side (for
// "SEP" the computed lengths of open fields follow them); an "UNMATCH" key is
// the record without runs of spaces. Consecutive "UNMATCH" keys are also
// compared within the unmatched tolerance.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_basis.h"
#include "common/key_data.h"
#include "common/wk_record.h"
#include "containers/int_pair.h"
#include "containers/t_list.h"
#include "fuzz/harness.h"
#include "platform/lead_byte.h"

namespace {

constexpr int kSeparator_trace_point = 8;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The record with every run of ASCII spaces outside double-byte characters
// shortened to one: checked by its two defining properties.
void Expect_spaces_collapsed(std::string_view source, std::string_view key) {
  std::string source_without, key_without;
  for (const char c : source) {
    if (c != ' ') source_without += c;
  }
  for (const char c : key) {
    if (c != ' ') key_without += c;
  }
  FUZZ_EXPECT(source_without == key_without);
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (Is_lead_byte(static_cast<unsigned char>(key[i]))) {
      ++i;
      continue;
    }
    FUZZ_EXPECT(!(key[i] == ' ' && i + 1 < key.size() && key[i + 1] == ' '));
  }
}

void Expect_key(const Key_Data& keys, std::string_view source, std::string_view key,
                T_List_Save<Int_Pair>* positions) {
  if (source.empty()) {
    FUZZ_EXPECT(key.empty());
    if (positions != nullptr) FUZZ_EXPECT(positions->Get_cnt() == 0);
    return;
  }
  const std::string kind = keys.Get_kind_sep_pos();
  if (kind == "UNMATCH") {
    Expect_spaces_collapsed(source, key);
    if (positions != nullptr) FUZZ_EXPECT(positions->Get_cnt() == 0);
    return;
  }
  if (positions == nullptr) return;
  std::string fields;
  for (Int_Pair* pair = positions->Get_first(); pair != nullptr; pair = positions->Get_next()) {
    FUZZ_EXPECT(pair->Get_pos0() >= 0 && pair->Get_len() > 0);
    FUZZ_EXPECT(static_cast<int64_t>(pair->Get_pos0()) + pair->Get_len() <=
                static_cast<int64_t>(source.size()));
    fields.append(source.substr(pair->Get_pos0(), pair->Get_len()));
  }
  FUZZ_EXPECT(positions->Get_cnt() <= keys.Get_cnt_pos_len());
  if (kind == "SEP") {
    FUZZ_EXPECT(key.compare(0, fields.size(), fields) == 0);
  } else {
    FUZZ_EXPECT(key == fields);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  const uint8_t options = data[0];
  const std::vector<std::string> lines =
      Lines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  Reset_process_state();
  if ((options & 1) != 0) Select_trace_point(kSeparator_trace_point);
  {
    Key_Data keys;
    File_Basis console;  // never opened: its writes go to the silenced standard output
    std::size_t n = 0;
    for (; n < lines.size() && !lines[n].empty(); ++n) {
      const int answer =
          keys.Set_from_record(1, static_cast<int>(n + 1), console, nullptr, 0, 0, 0, lines[n]);
      FUZZ_EXPECT(answer == 1 || answer == 2);
    }
    FUZZ_EXPECT(keys.Set_from_record(9999, static_cast<int>(n + 1), console, nullptr, 0, 0, 0,
                                     std::string()) == 2);
    keys.Print1(1, console);

    Wk_Record previous_key;
    for (++n; n < lines.size(); ++n) {
      Wk_Record source;
      source.data_record = lines[n];
      Wk_Record key;
      T_List_Save<Int_Pair> positions("lk_p4_pos0_len_key_old_list");
      T_List_Save<Int_Pair>* list = (options & 2) != 0 ? nullptr : &positions;
      const char* label = n % 2 == 0 ? "Old File" : "New File";
      FUZZ_EXPECT(keys.Set_key_from_string(1, source, key, list, static_cast<int>(n), label) == 1);
      Expect_key(keys, lines[n], key.data_record, list);
      if (keys.Get_kind_sep_pos() == "UNMATCH") {
        // Within the tolerance the answer is "equal" or the exact answer; with
        // no tolerance it is the exact answer.
        for (const int limit : {0, keys.Get_unmatch_num()}) {
          if (limit < 0) continue;
          Wk_Record a = key;
          Wk_Record b = previous_key;
          const int exact = a.compare1(1, b);
          const int tolerant = a.compare1(101, b, limit);
          FUZZ_EXPECT(tolerant == exact || (limit > 0 && tolerant == 2));
        }
      }
      previous_key = key;
    }
  }
  Reset_process_state();
  return 0;
}
