// The report's pairing of the old-only and new-only lines of an edit-script
// block, and the marks of a changed pair: the tool's own character
// comparison, a double-byte character whole.
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "compare/compare_sub.h"
#include "report/record_line.h"
#include "report/result_file.h"
#include "report/result_header.h"
#include "report/sed_pairing.h"
#include "tests/report_files.h"

namespace {

// Checks how the report pairs the changed lines of a block and marks what differs inside a pair.
// Pair_changed_lines is fed bare line codes and must return rows of line indexes;
// Compare_changed_pair is fed record lines and must return unmatched byte ranges for both sides.
// Record lines only view their text, so the builders here store it through Keep first. The last
// test runs the same random texts through Compare_Sub::Compare_Record_Char and demands equal
// ranges, which ties the report to the tool.
constexpr int E = 10;  // equal pair
constexpr int K = 11;  // paired, different
constexpr int O = 20;  // old only
constexpr int N = 0;   // new only
constexpr int U = kUnreadable;
constexpr std::size_t X = kNo_line;

TEST(ReportSedPairing, PairsTheKthOldOnlyLineWithTheKthNewOnlyLineOfARun) {
  struct Case {
    const char* what;
    std::vector<int> codes;
    std::vector<Sed_row> rows;
  };
  // In a paired row the old line's index comes first. Traced for "interleaved": old-only lines sit
  // at 0 and 2, new-only lines at 1, 3 and 4, so first meets first as {0, 1}, second meets second
  // as {2, 3}, and 4 is left with X.
  const Case cases[] = {
      {"equal lengths", {E, O, O, N, N, E}, {{0, X}, {1, 3}, {2, 4}, {5, X}}},
      {"more old than new", {O, O, O, N, K}, {{0, 3}, {1, X}, {2, X}, {4, X}}},
      {"more new than old", {O, N, N, N}, {{0, 1}, {2, X}, {3, X}}},
      {"interleaved", {O, N, O, N, N}, {{0, 1}, {2, 3}, {4, X}}},
      {"runs apart", {O, E, N, K, O, N}, {{0, X}, {1, X}, {2, X}, {3, X}, {4, 5}}},
      {"an unreadable line ends a run", {O, U, N}, {{0, X}, {1, X}, {2, X}}},
      {"one side only", {N, N}, {{0, X}, {1, X}}},
      {"no lines", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pair_changed_lines(c.codes), c.rows) << c.what;
  }
}

// The texts that the test's record lines view.
std::string_view Keep(const std::string& text) {
  // A deque leaves its elements in place when it grows at the end, so views handed out earlier
  // stay valid; a vector would move the strings and leave the views dangling.
  static std::deque<std::string> kept;
  return kept.emplace_back(text);
}

Record_line Old_only(const std::string& data, std::string upper = "", std::string lower = "") {
  Record_line line;
  line.code = Line_code::old_only;
  line.old_number = "1";
  line.old_data = Keep(data);
  line.old_upper_hex = Keep(upper);
  line.old_lower_hex = Keep(lower);
  return line;
}

Record_line New_only(const std::string& data, std::string upper = "", std::string lower = "") {
  Record_line line;
  line.code = Line_code::new_only;
  line.new_number = "1";
  line.new_data = Keep(data);
  line.new_upper_hex = Keep(upper);
  line.new_lower_hex = Keep(lower);
  return line;
}

using Ranges = std::vector<Byte_range>;

TEST(ReportSedPairing, MarksTheCharactersThatDiffer) {
  struct Case {
    const char* what;
    std::string old_text, new_text;
    bool double_byte;
    Ranges old_marks, new_marks;
  };
  // Marks are byte offsets from 0 with a byte length, even when characters are counted whole:
  // after the one-byte X the double-byte character fills bytes 1 and 2, hence {1, 2}.
  const Case cases[] = {
      {"one digit", "427626", "427627", true, {{5, 1}}, {{5, 1}}},
      {"an inserted word", "ab cd", "ab xy cd", true, {}, {{3, 3}}},
      // あ and い share their lead byte: counted whole, the character differs
      // as a whole; counted by bytes, only the trail byte differs.
      {"a double-byte character, whole", "Xあ", "Xい", true, {{1, 2}}, {{1, 2}}},
      {"a double-byte character, by bytes", "Xあ", "Xい", false, {{2, 1}}, {{2, 1}}},
      {"all different", "abc", "xyz", true, {{0, 3}}, {{0, 3}}},
      {"an empty old record", "", "abc", true, {}, {{0, 3}}},
  };
  for (const Case& c : cases) {
    const Pair_marks marks =
        Compare_changed_pair(Old_only(c.old_text), New_only(c.new_text), {c.double_byte, 0});
    EXPECT_EQ(marks.old_unmatched, c.old_marks) << c.what;
    EXPECT_EQ(marks.new_unmatched, c.new_marks) << c.what;
  }
}

// A hex row holds one digit per byte, so a byte is read down the column: 06 over 12 gives 01 62.
// The shown data is equal on both sides and would yield no mark.
TEST(ReportSedPairing, ComparesTheBytesOfTheHexRowsNotTheReplacedData) {
  // Bytes 01 62 against 02 62, both shown as ".b".
  const Pair_marks marks =
      Compare_changed_pair(Old_only(".b", "06", "12"), New_only(".b", "06", "22"), {false, 0});
  EXPECT_EQ(marks.old_unmatched, (Ranges{{0, 1}}));
  EXPECT_EQ(marks.new_unmatched, (Ranges{{0, 1}}));
}

TEST(ReportSedPairing, ReadsTheBlockOptionsFromItsHeader) {
  Result_file file;
  file.text = report_files::Result(1, {});
  std::string error;
  ASSERT_TRUE(Parse_result_file(file, error)) << error;
  EXPECT_TRUE(Aligned_by_script(file.header));
  EXPECT_FALSE(Char_options_of(file.header).double_byte);
  EXPECT_EQ(Char_options_of(file.header).record_kind, 0);

  // The labels x, y and z are arbitrary, so the expected settings have to come from the second
  // strings.
  file.header.options = {{"x", "sw_kind_compare_file  :  SW_SIMPLE_COMPARE"},
                         {"y", "sw_kind_compare_record  :  SW_LCS_COMPARE"},
                         {"z", "sw_byte_multi  :  SW_YES"}};
  EXPECT_FALSE(Aligned_by_script(file.header));
  EXPECT_TRUE(Char_options_of(file.header).double_byte);
  EXPECT_EQ(Char_options_of(file.header).record_kind, 3);
}

// The marks are what the tool's character comparison writes as the pair's
// unmatched texts, had it aligned the two records.
std::string As_unmatched_text(const Ranges& ranges) {
  std::string text;
  for (const Byte_range& r : ranges) {
    // The tool counts positions from 1: the range {2, 1} becomes "{3-1}".
    text += "{" + std::to_string(r.pos0 + 1) + "-" + std::to_string(r.len) + "}";
  }
  return text;
}

TEST(ReportSedPairing, MarksAreTheToolsUnmatchedRangesOnRandomPairs) {
  // The lone 0x81 is a Shift_JIS lead byte: it can pair with the first byte of the next unit or
  // end the text without a trail byte.
  const std::vector<std::string> units = {"a", "b", "c", "あ", "い", "ｱ", "\x81", "7"};
  // A fixed seed repeats the same texts on a rerun, so a failure can be reproduced.
  std::mt19937 random(16);
  const auto text = [&](int max_units) {
    std::string t;
    const int n = std::uniform_int_distribution<int>(1, max_units)(random);
    for (int k = 0; k < n; ++k) t += units[random() % units.size()];
    return t;
  };
  for (const int multi : {1, 2}) {
    Compare_Sub sub;
    sub.sw_kind_compare_file = 2;
    sub.sw_kind_compare_record = 2;
    sub.sw_byte_multi = multi;
    for (int round = 0; round < 2000; ++round) {
      const std::string old_text = text(12);
      const std::string new_text = text(12);
      std::string match_old, match_new, byte_old, byte_new, unmatch_old, unmatch_new;
      int count_old = 0;
      int count_new = 0;
      sub.Compare_Record_Char(old_text, new_text, nullptr, nullptr, match_old, match_new, count_old,
                              count_new, byte_old, byte_new, unmatch_old, unmatch_new, nullptr,
                              nullptr);
      // These options must mirror the settings of sub: multi 1 counts a double-byte character
      // once, and 2 is the record kind set above.
      const Pair_marks marks =
          Compare_changed_pair(Old_only(old_text), New_only(new_text), {multi == 1, 2});
      ASSERT_EQ(As_unmatched_text(marks.old_unmatched), unmatch_old) << old_text << "|" << new_text;
      ASSERT_EQ(As_unmatched_text(marks.new_unmatched), unmatch_new) << old_text << "|" << new_text;
    }
  }
}

}  // namespace
