/*
 * Cuts the pass file's text into names and takes single names apart by their fixed endings. The
 * base that Base_of_summary_name yields is what Parse_result_name needs to find where the number
 * starts, so the summary's name comes first.
 */
#include "report/pass_list.h"

#include "base/decimal.h"
#include "report/sjis_trim.h"

namespace {

constexpr std::string_view kSummary_suffix = "0.dat";
constexpr std::string_view kResult_suffix = ".dat";

// Reads a positive decimal number that fills `text` (at most 9 digits).
bool Read_whole_number(std::string_view text, int& value) {
  std::uint64_t number = 0;
  // Nine digits fit an int. Refusing a leading zero also refuses 0 itself, which leaves a range of
  // 0 free to mean "no range".
  if (text.size() > 9 || text.starts_with('0') || !Parse_decimal(text, number)) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

std::vector<std::string> Parse_pass_list(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view name = Trim_blanks(text.substr(start, comma - start));
    // A line feed after the last comma is no name: "A0.dat,A1.dat,\n" gives two.
    if (!name.empty() && name != "\n") names.emplace_back(name);
    start = comma + 1;
  }
  return names;
}

bool Base_of_summary_name(std::string_view summary, std::string& base) {
  if (summary.size() <= kSummary_suffix.size() ||
      summary.substr(summary.size() - kSummary_suffix.size()) != kSummary_suffix) {
    return false;
  }
  base = summary.substr(0, summary.size() - kSummary_suffix.size());
  return true;
}

bool Parse_result_name(std::string_view name, std::string_view base, int& number, int& range) {
  // The length test keeps base and suffix from overlapping and leaves at least one character
  // between them.
  if (name.size() <= base.size() + kResult_suffix.size() || name.substr(0, base.size()) != base ||
      name.substr(name.size() - kResult_suffix.size()) != kResult_suffix) {
    return false;
  }
  const std::string_view middle =
      name.substr(base.size(), name.size() - base.size() - kResult_suffix.size());
  const std::size_t dash = middle.find('-');
  range = 0;
  // With base "out", "out12-3.dat" leaves "12-3": number 12, range 3. Dashes inside the base don't
  // matter.
  if (dash == std::string_view::npos) return Read_whole_number(middle, number);
  return Read_whole_number(middle.substr(0, dash), number) &&
         Read_whole_number(middle.substr(dash + 1), range);
}
