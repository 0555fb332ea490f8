/*
 * Reads the header block line by line, recognising each line by the label it starts with and
 * storing the trimmed rest in the matching member. The first line and the date have fixed places;
 * after them the labels may come in any order, until the key definition begins and takes all lines
 * up to the end of the header. A line with no known label is kept as an option. One loop serves
 * both result files and summary entries, which differ only in how the header ends and where `next`
 * is left.
 */
#include "report/result_header.h"

#include "base/decimal.h"
#include "common/result_format.h"
#include "report/sjis_trim.h"

namespace {

namespace rf = result_format;

// A result file's header is followed by an empty line and the column heads.
const std::string kColumn_heads = std::string(rf::kHeads_front[0]) + '\t';

// The exact width matters as well as the character: a shorter or longer run of "=" does not end a
// summary entry.
bool Is_rule(std::string_view line) {
  return line.size() == rf::kRule_width && line.find_first_not_of('=') == std::string_view::npos;
}

// The words are trimmed on both sides of the comparison, since some of the constants carry blanks
// around them. An unknown word fails and leaves `verdict` as it was.
bool Read_verdict(std::string_view text, Verdict& verdict) {
  const std::string_view word = Trim_blanks(text);
  if (word == Trim_blanks(rf::kVerdict_all_match)) {
    verdict = Verdict::all_match;
  } else if (word == Trim_blanks(rf::kVerdict_differ)) {
    verdict = Verdict::differ;
  } else if (word == Trim_blanks(rf::kVerdict_parameter_error)) {
    verdict = Verdict::parameter_error;
  } else if (word == rf::kStars) {
    verdict = Verdict::ranges;
  } else {
    return false;
  }
  return true;
}

// Line 1: the number and the verdict after the label.
bool Read_first_line(std::string_view rest, Result_header& out) {
  std::size_t position = 0;
  while (position < rest.size() && rest[position] == ' ') ++position;
  const std::size_t digits = Leading_digits(rest.substr(position));
  std::uint64_t number = 0;
  // Nine digits give at most 999999999, which fits an int. In "  12 X" the number starts at
  // position 2 and has 2 digits, so the verdict is read from position 4.
  if (digits > 9 || !Parse_decimal(rest.substr(position, digits), number)) return false;
  out.number = static_cast<int>(number);
  return Read_verdict(rest.substr(position + digits), out.verdict);
}

// Lines 4 and 5: the file name, the record count and the window count.
bool Read_file_line(std::string_view rest, std::string& name, std::string& count,
                    std::string& window) {
  const std::string marker = " " + std::string(rf::kRecord_count) + " ";
  // Searched from the end, because the file name stands before the marker and could contain the
  // same text.
  const std::size_t at = rest.rfind(marker);
  if (at == std::string_view::npos) return false;
  name = Trim_blanks(rest.substr(0, at));
  std::string_view tail = rest.substr(at + marker.size());
  const std::size_t space = tail.find(' ');
  // Without a blank `space` is npos, and the whole tail becomes the count.
  count = tail.substr(0, space);
  const std::size_t open = tail.find('(');
  const std::size_t close = tail.find(')');
  window.clear();
  // For a tail of "120 (100)" the count is "120", the parentheses are at 4 and 8, and the window
  // is the three characters from 5, "100". Without a proper pair of parentheses the window stays
  // empty.
  if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
    window = Trim_blanks(tail.substr(open + 1, close - open - 1));
  }
  return true;
}

// Lines 7 and 8: two values on either side of the second label.
bool Read_two_values(std::string_view rest, std::string_view middle, std::string& first,
                     std::string& second) {
  const std::string marker = " " + std::string(middle) + " ";
  const std::size_t at = rest.find(marker);
  if (at == std::string_view::npos) return false;
  first = Trim_blanks(rest.substr(0, at));
  second = Trim_blanks(rest.substr(at + marker.size()));
  return true;
}

// An option line: label up to its colon, value after it.
std::pair<std::string, std::string> Read_option(std::string_view line) {
  // Only the first colon divides, so "A: b:c" gives the label "A" and the value "b:c".
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {std::string(Trim_blanks(line)), ""};
  return {std::string(Trim_blanks(line.substr(0, colon))),
          std::string(Trim_blanks(line.substr(colon + 1)))};
}

// `index` counts from 0 while the message counts from 1. The result is false so that callers can
// return it directly.
bool Fail(std::string& error, std::size_t index, const char* what) {
  error = "line " + std::to_string(index + 1) + ": " + what;
  return false;
}

}  // namespace

bool Parse_result_header(const std::vector<std::string_view>& lines, std::size_t first,
                         bool summary_entry, Result_header& out, std::size_t& next,
                         std::string& error) {
  // Clears what an earlier call left in `out`, so no value of another header survives. After a
  // failure `out` may be partly filled.
  out = Result_header{};
  if (first >= lines.size() || !lines[first].starts_with(rf::kTitle) ||
      !Read_first_line(lines[first].substr(rf::kTitle.size()), out)) {
    return Fail(error, first, "not the first line of a result header");
  }
  // The date is two lines below the title, so that line must exist before it is read.
  if (first + 2 >= lines.size()) return Fail(error, first, "the header ends early");
  out.date = Trim_blanks(lines[first + 2]);
  bool in_key = false;
  bool file_lines = false;
  for (std::size_t k = first + 3; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    // The end is tested before any label, since the key definition would otherwise swallow it. In
    // a result file the " " line alone is not enough: the column heads must follow it, so such a
    // line can also occur within the header.
    const bool end = summary_entry ? Is_rule(line)
                                   : (line == " " && k + 1 < lines.size() &&
                                      lines[k + 1].starts_with(kColumn_heads));
    if (end) {
      // The flag is set by the new file's line, so a header without that line is refused.
      if (!file_lines) return Fail(error, k, "the header has no file lines");
      // The summary's rule is skipped, but a result file's empty line is not: the caller finds the
      // column heads at next + 1.
      next = summary_entry ? k + 1 : k;
      return true;
    }
    // Once the key title is seen `in_key` stays set, so later lines are kept as written even if
    // they begin like a known label.
    if (in_key || line.starts_with(rf::kKey_title)) {
      in_key = true;
      out.key_lines.emplace_back(line);
    } else if (line.starts_with(rf::kNew_file)) {
      if (!Read_file_line(line.substr(rf::kNew_file.size()), out.new_name, out.new_count,
                          out.new_window)) {
        return Fail(error, k, "a file line without a record count");
      }
      file_lines = true;
    } else if (line.starts_with(rf::kOld_file)) {
      if (!Read_file_line(line.substr(rf::kOld_file.size()), out.old_name, out.old_count,
                          out.old_window)) {
        return Fail(error, k, "a file line without a record count");
      }
    } else if (line.starts_with(rf::kBinary_size)) {
      out.binary_size = Trim_blanks(line.substr(rf::kBinary_size.size()));
    } else if (line.starts_with(rf::kKey_match)) {
      if (!Read_two_values(line.substr(rf::kKey_match.size()), rf::kRecord_match,
                           out.key_match_count, out.record_match_count)) {
        return Fail(error, k, "a count line without its second count");
      }
    } else if (line.starts_with(rf::kNew_unmatch)) {
      if (!Read_two_values(line.substr(rf::kNew_unmatch.size()), rf::kOld_unmatch,
                           out.new_unmatch_count, out.old_unmatch_count)) {
        return Fail(error, k, "a count line without its second count");
      }
    } else if (line.starts_with(rf::kNew_unmatch_list)) {
      out.new_unmatch_list = Trim_blanks(line.substr(rf::kNew_unmatch_list.size()));
    } else if (line.starts_with(rf::kOld_unmatch_list)) {
      out.old_unmatch_list = Trim_blanks(line.substr(rf::kOld_unmatch_list.size()));
    } else if (line.starts_with(rf::kSeconds)) {
      out.seconds = Trim_blanks(line.substr(rf::kSeconds.size()));
    } else if (line.starts_with(rf::kNew_range)) {
      out.new_range = Trim_blanks(line.substr(rf::kNew_range.size()));
    } else if (line.starts_with(rf::kOld_range)) {
      out.old_range = Trim_blanks(line.substr(rf::kOld_range.size()));
    } else {
      out.options.push_back(Read_option(line));
    }
  }
  // At least three lines from `first` on exist here, so size() - 1 cannot wrap; the message names
  // the last line.
  return Fail(error, lines.size() - 1, "the header does not end");
}
