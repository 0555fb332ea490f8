// Fuzz target: the character-level comparison of one old and one new record.
//
// Input: one byte of options, two bytes (least significant first) for the
// length of the old text, then with key fields a byte of counts and two bytes
// per field, then the old text, and the new text to the end. Options: bit 0
// counts a double-byte character once (sw_byte_multi 1) or twice (2); bits
// 1-2 the comparison inside records (0 not given, 1 positional, 2 and 3 the
// edit script); bit 3 gives key fields; bits 4-5 select trace point 6 or 7.
// Key fields are what the key extraction hands over: up to four (position,
// length) pairs per record (the low and the high half of the count byte,
// modulo 5), each inside the record, in any order, possibly overlapping; the
// two bytes of a field place it by fractions of the record.
//
// Checked for each side: the matched byte ranges and the unmatched ranges
// are well formed, ordered, and together cover the record exactly once; the
// unmatched count is the record's characters less the matched ones; the
// running list holds each unmatched range once more. Without key fields both
// sides match the same number of bytes, and equal records match whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/file_basis.h"
#include "compare/compare_sub.h"
#include "compare/unmatch_tally.h"
#include "containers/int_pair.h"
#include "containers/t_list.h"
#include "fuzz/harness.h"
#include "platform/lead_byte.h"

namespace {

using Ranges = std::vector<std::pair<long long, long long>>;  // 1-based first and last

long long Count_chars(const std::string& text, bool multi) {
  if (!multi) return static_cast<long long>(text.size());
  long long count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    i += i + 1 < text.size() && Is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return count;
}

// Reads a decimal number at `pos` and moves past it.
long long Number(const std::string& text, std::size_t& pos) {
  FUZZ_EXPECT(pos < text.size() && text[pos] >= '0' && text[pos] <= '9');
  long long value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos++] - '0');
    FUZZ_EXPECT(value < (1LL << 40));
  }
  return value;
}

void Expect_char(const std::string& text, std::size_t& pos, char c) {
  FUZZ_EXPECT(pos < text.size() && text[pos] == c);
  ++pos;
}

// "first,last," for each range.
Ranges Matched(const std::string& text) {
  Ranges ranges;
  for (std::size_t pos = 0; pos < text.size();) {
    const long long first = Number(text, pos);
    Expect_char(text, pos, ',');
    const long long last = Number(text, pos);
    Expect_char(text, pos, ',');
    ranges.emplace_back(first, last);
  }
  return ranges;
}

// "{first-length}" for each range.
Ranges Unmatched(const std::string& text) {
  Ranges ranges;
  for (std::size_t pos = 0; pos < text.size();) {
    Expect_char(text, pos, '{');
    const long long first = Number(text, pos);
    Expect_char(text, pos, '-');
    const long long length = Number(text, pos);
    Expect_char(text, pos, '}');
    FUZZ_EXPECT(length >= 1);
    ranges.emplace_back(first, first + length - 1);
  }
  return ranges;
}

long long Total(const Ranges& ranges) {
  long long total = 0;
  for (const auto& [first, last] : ranges) total += last - first + 1;
  return total;
}

// Ordered, disjoint ranges inside 1..size.
void Expect_ordered(const Ranges& ranges, long long size) {
  long long end = 0;
  for (const auto& [first, last] : ranges) {
    FUZZ_EXPECT(first > end && first <= last && last <= size);
    end = last;
  }
}

// Matched and unmatched byte ranges cover 1..size, each byte once.
void Expect_cover(const Ranges& matched, const Ranges& unmatched, long long size) {
  Expect_ordered(matched, size);
  Expect_ordered(unmatched, size);
  std::vector<char> covered(static_cast<std::size_t>(size), 0);
  for (const Ranges* ranges : {&matched, &unmatched}) {
    for (const auto& [first, last] : *ranges) {
      for (long long b = first; b <= last; ++b) FUZZ_EXPECT(covered[b - 1]++ == 0);
    }
  }
  for (const char c : covered) FUZZ_EXPECT(c == 1);
}

struct Side {
  std::string text;
  T_List_Save<Int_Pair> keys;
  Unmatch_tally running;
  std::string match, match_byte, unmatch;
  int unmatch_cnt = -1;
};

// The input, taken from the front.
struct Input {
  const uint8_t* data;
  std::size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string Text(std::size_t length) {
    length = std::min(length, size);
    std::string text(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
    return text;
  }
};

// `count` fields of two bytes each, placed inside the side's text.
void Take_keys(const std::vector<uint8_t>& bytes, std::size_t& next, int count, Side& side) {
  const long long size = static_cast<long long>(side.text.size());
  for (int k = 0; k < count; ++k, next += 2) {
    if (size == 0) continue;
    const int pos0 = static_cast<int>(bytes[next] * size / 256);
    const int len = 1 + static_cast<int>(bytes[next + 1] * (size - pos0 - 1) / 255);
    side.keys.Add_copy(Int_Pair(pos0, len));
  }
}

// The checks of one side; returns the number of matched bytes.
long long Expect_side(Side& side, bool multi) {
  const long long size = static_cast<long long>(side.text.size());
  const std::string& byte_text = multi ? side.match_byte : side.match;
  if (!multi) FUZZ_EXPECT(side.match_byte.empty());
  const Ranges matched_bytes = Matched(byte_text);
  const Ranges unmatched = Unmatched(side.unmatch);
  Expect_cover(matched_bytes, unmatched, size);
  const Ranges matched_chars = Matched(side.match);
  Expect_ordered(matched_chars, Count_chars(side.text, multi));
  FUZZ_EXPECT(side.unmatch_cnt == Count_chars(side.text, multi) - Total(matched_chars));
  FUZZ_EXPECT(side.unmatch_cnt >= 0);

  long long tags = 0;
  for (Int_Pair* r = side.running.Get_first(); r != nullptr; r = side.running.Get_next()) {
    bool found = false;
    for (const auto& [first, last] : unmatched) {
      found = found || (r->Get_pos0() == first - 1 && r->Get_len() == last - first + 1);
    }
    FUZZ_EXPECT(found);
    tags += side.running.Get_cursor_node()->tag;
  }
  FUZZ_EXPECT(tags == static_cast<long long>(unmatched.size()));
  return Total(matched_bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Input input{data, size};
  const uint8_t options = input.Byte();
  const bool multi = (options & 1) != 0;
  const int record_kind = std::min((options >> 1) & 3, 2);
  const bool with_keys = (options & 8) != 0;
  const std::size_t old_length = input.Byte() + (std::size_t{input.Byte()} << 8);
  int count_old = 0, count_new = 0;
  std::vector<uint8_t> key_bytes;
  if (with_keys) {
    const uint8_t counts = input.Byte();
    count_old = (counts & 15) % 5;
    count_new = (counts >> 4) % 5;
    for (int k = 0; k < 2 * (count_old + count_new); ++k) key_bytes.push_back(input.Byte());
  }
  Side old_side, new_side;
  old_side.text = input.Text(old_length);
  new_side.text = input.Text(input.size);
  std::size_t next = 0;
  Take_keys(key_bytes, next, count_old, old_side);
  Take_keys(key_bytes, next, count_new, new_side);

  Reset_process_state();
  if ((options & 0x30) == 0x10) Select_trace_point(6);
  if ((options & 0x30) == 0x20) Select_trace_point(7);
  {
    Compare_Sub block;
    block.sw_byte_multi = multi ? 1 : 2;
    block.sw_kind_compare_record = record_kind;
    block.p_Int_Pair_list_unmatch_old_x = &old_side.running;
    block.p_Int_Pair_list_unmatch_new_y = &new_side.running;
    block.Compare_Record_Char(old_side.text, new_side.text, with_keys ? &old_side.keys : nullptr,
                              with_keys ? &new_side.keys : nullptr, old_side.match, new_side.match,
                              old_side.unmatch_cnt, new_side.unmatch_cnt, old_side.match_byte,
                              new_side.match_byte, old_side.unmatch, new_side.unmatch);
    block.p_Int_Pair_list_unmatch_old_x = nullptr;
    block.p_Int_Pair_list_unmatch_new_y = nullptr;
  }
  if (old_side.text.empty() || new_side.text.empty()) {
    for (Side* side : {&old_side, &new_side}) {
      FUZZ_EXPECT(side->match.empty() && side->match_byte.empty() && side->unmatch.empty());
      FUZZ_EXPECT(side->unmatch_cnt == Count_chars(side->text, multi));
      FUZZ_EXPECT(side->running.Get_cnt() == 0);
    }
  } else {
    const long long matched_old = Expect_side(old_side, multi);
    const long long matched_new = Expect_side(new_side, multi);
    if (!with_keys) {
      FUZZ_EXPECT(matched_old == matched_new);
      if (old_side.text == new_side.text) {
        FUZZ_EXPECT(old_side.unmatch.empty() && new_side.unmatch.empty());
      }
    }
  }
  Reset_process_state();
  return 0;
}
