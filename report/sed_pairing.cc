/*
 * Turns the line codes of a block into rows of paired lines and marks the characters that differ
 * within a pair. Aligned_by_script tells from the block's header whether pairing applies, and
 * Char_options_of draws from the same header the options that Compare_changed_pair needs. Nothing
 * is kept between calls.
 */
#include "report/sed_pairing.h"

#include <string_view>

#include "common/record_char_alignment.h"
#include "report/result_file.h"

namespace {

constexpr int kOld_only = static_cast<int>(Line_code::old_only);
constexpr int kNew_only = static_cast<int>(Line_code::new_only);

bool In_run(int code) { return code == kOld_only || code == kNew_only; }

// The value of the header option whose value names `switch_name`, e.g.
// "sw_kind_compare_record : SW_SED_COMPARE" for "sw_kind_compare_record".
std::string_view Option_value(const Result_header& header, std::string_view switch_name) {
  // Options are matched by the start of their value, not by their key, and the first match wins.
  // The result, such as " : SW_SED_COMPARE", is a view into `header`, so it must not outlive it;
  // callers test only its end.
  for (const auto& option : header.options) {
    const std::string_view value = option.second;
    if (value.starts_with(switch_name)) return value.substr(switch_name.size());
  }
  return {};
}

// The order of the numbers matters: Aligned_by_script takes 2 and above as script alignment. An
// absent option arrives as an empty value and gives 0.
int Kind_of(std::string_view value) {
  if (value.ends_with("SW_SIMPLE_COMPARE")) return 1;
  if (value.ends_with("SW_SED_COMPARE")) return 2;
  if (value.ends_with("SW_LCS_COMPARE")) return 3;
  return 0;
}

std::vector<Byte_range> Ranges_of(const std::vector<Int_Pair>& gaps) {
  std::vector<Byte_range> ranges;
  ranges.reserve(gaps.size());
  for (const Int_Pair& gap : gaps) {
    ranges.push_back(
        {static_cast<std::size_t>(gap.Get_pos0()), static_cast<std::size_t>(gap.Get_len())});
  }
  return ranges;
}

}  // namespace

std::vector<Sed_row> Pair_changed_lines(const std::vector<int>& codes) {
  std::vector<Sed_row> rows;
  rows.reserve(codes.size());
  std::vector<std::size_t> olds;
  std::vector<std::size_t> news;
  const std::size_t n = codes.size();
  for (std::size_t i = 0; i < n;) {
    if (!In_run(codes[i])) {
      rows.push_back({i, kNo_line});
      ++i;
      continue;
    }
    olds.clear();
    news.clear();
    // Takes at least the line just tested, so the outer loop always moves on, and stops at the
    // first line of another code.
    for (; i < n && In_run(codes[i]); ++i) (codes[i] == kOld_only ? olds : news).push_back(i);
    const std::size_t pairs = std::min(olds.size(), news.size());
    for (std::size_t k = 0; k < pairs; ++k) rows.push_back({olds[k], news[k]});
    // At most one of these two loops adds rows, since `pairs` is the length of the shorter list.
    for (std::size_t k = pairs; k < olds.size(); ++k) rows.push_back({olds[k], kNo_line});
    for (std::size_t k = pairs; k < news.size(); ++k) rows.push_back({news[k], kNo_line});
  }
  return rows;
}

Char_options Char_options_of(const Result_header& header) {
  Char_options options;
  options.double_byte = Option_value(header, "sw_byte_multi").ends_with("SW_YES");
  options.record_kind = Kind_of(Option_value(header, "sw_kind_compare_record"));
  return options;
}

bool Aligned_by_script(const Result_header& header) {
  return Kind_of(Option_value(header, "sw_kind_compare_file")) >= 2;
}

Pair_marks Compare_changed_pair(const Record_line& old_line, const Record_line& new_line,
                                const Char_options& options) {
  // The marks are offsets into these bytes, so they fit only the same form of the record: hex-row
  // bytes and displayed text can differ.
  const std::string old_text =
      Record_bytes(old_line.old_data, old_line.old_upper_hex, old_line.old_lower_hex);
  const std::string new_text =
      Record_bytes(new_line.new_data, new_line.new_upper_hex, new_line.new_lower_hex);
  Pair_marks marks;
  if (old_text.empty() || new_text.empty()) {
    // Nothing to align: all of the other record differs.
    if (!old_text.empty()) marks.old_unmatched.push_back({0, old_text.size()});
    if (!new_text.empty()) marks.new_unmatched.push_back({0, new_text.size()});
  } else {
    Record_char_alignment alignment(old_text, new_text, nullptr, nullptr, options.double_byte);
    alignment.Align(options.record_kind);
    marks.old_unmatched =
        Ranges_of(Unmatched_gaps(*alignment.Matched_old(), static_cast<int>(old_text.size())));
    marks.new_unmatched =
        Ranges_of(Unmatched_gaps(*alignment.Matched_new(), static_cast<int>(new_text.size())));
  }
  return marks;
}
