// The rules of a check: reading a rules file (UTF-8 or Shift-JIS, malformed
// rules named by line), file-name patterns, and the test that a differing
// pair lies wholly in ignored text.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "report/cp932_text.h"
#include "report/glob_match.h"
#include "report/ignored_text.h"
#include "report/rules_file.h"

namespace {

// A UTF-8 text from a u8 literal (narrow literals are Shift-JIS here).
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(CheckRules, MalformedRulesAreErrorsWithTheirLineNumber) {
  const struct {
    std::string text;
    std::string error_start;
  } cases[] = {
      {"ignore-columns 5-3\n", "line 1: ignore-columns"},
      {"ignore-columns 0-3\n", "line 1: ignore-columns"},
      {"ignore-columns 3\n", "line 1: ignore-columns"},
      {"ignore-columns 1-2 3-4\n", "line 1: ignore-columns"},
      {"# dates\n\n  ignore-columns x-\n", "line 3: ignore-columns"},
      {"ignore-field 0 ,\n", "line 1: ignore-field"},
      {"ignore-field 2 ab\n", "line 1: ignore-field"},
      {"ignore-field 2\n", "line 1: ignore-field"},
      {"ignore-pattern (unclosed\n", "line 1: ignore-pattern: not a regular expression"},
      {"ignore-pattern   \r\n", "line 1: ignore-pattern needs"},
      {"ignore-columns 1-2\r\nignore-colums 3-4\r\n", "line 2: unknown rule 'ignore-colums'"},
      {"block\n", "line 1: block needs"},
      {"block a.txt b.txt\n", "line 1: block needs"},
      {"ignore-pattern \x81 x", "neither UTF-8 nor Shift-JIS"},
  };
  for (const auto& c : cases) {
    Rule_set rules;
    std::string error;
    EXPECT_FALSE(Parse_rules(c.text, rules, error)) << c.text;
    // Compares only the start of the message, so its wording after that may change.
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(CheckRules, ReadsEachRuleWithItsScopeAndLine) {
  Rule_set rules;
  std::string error;
  // Rules above the first "block" line apply to each block; those below it belong to that pattern
  // until the next "block" line. The three bytes at the start are a UTF-8 byte order mark and must
  // not hide the comment sign behind them.
  ASSERT_TRUE(Parse_rules(U8(u8"\xEF\xBB\xBF# every block\n"
                             u8"ignore-columns 1-8   # the run date\n"
                             u8"block *_new.txt\n"
                             u8"ignore-field 2 \\t\n"
                             u8"ignore-field 3 、 # a Japanese comma\n"
                             u8"ignore-columns 40-\n"
                             u8"ignore-pattern  [0-9]{2}:[0-9]{2} #1\n"),
                          rules, error))
      << error;
  ASSERT_EQ(rules.scopes.size(), 2u);
  EXPECT_TRUE(rules.scopes[0].every_block);
  ASSERT_EQ(rules.scopes[0].rules.size(), 1u);
  EXPECT_EQ(rules.scopes[0].rules[0].line, 2);
  // Columns count from 1 and include both ends, so "1-8" covers eight characters.
  EXPECT_EQ(rules.scopes[0].rules[0].from, 1u);
  EXPECT_EQ(rules.scopes[0].rules[0].to, 8u);
  EXPECT_FALSE(rules.scopes[1].every_block);
  EXPECT_EQ(rules.scopes[1].glob, "*_new.txt");
  const std::vector<Ignore_rule>& scoped = rules.scopes[1].rules;
  ASSERT_EQ(scoped.size(), 4u);
  // The file has a backslash and a "t", two characters, which are read as one TAB.
  EXPECT_EQ(scoped[0].separator, U'\t');
  // The separator is held as one decoded character, so a Japanese comma counts as a single one
  // although it takes three bytes in UTF-8.
  EXPECT_EQ(scoped[1].separator, U'、');
  EXPECT_EQ(scoped[1].field, 3u);
  EXPECT_EQ(scoped[2].to, kTo_end);
  EXPECT_EQ(scoped[3].kind, Rule_kind::pattern);
  EXPECT_EQ(scoped[3].line, 7);
  // The pattern is the rest of the line: "#1" is part of it.
  EXPECT_TRUE(std::regex_search(std::wstring(L"at 10:30 #1"), *scoped[3].pattern));
  EXPECT_FALSE(std::regex_search(std::wstring(L"at 10:30"), *scoped[3].pattern));
}

// A pattern has to cover the whole name. "*" also crosses "/", and "?" needs exactly one
// character, where a Japanese character counts once whatever its length in UTF-8.
TEST(CheckRules, FileNamePatterns) {
  const struct {
    std::string pattern, name;
    bool matches;
  } cases[] = {
      {"*.txt", "data/old.txt", true},
      {"*.txt", "old.dat", false},
      {"data/?ld.txt", "data/old.txt", true},
      {"?", "", false},
      {"", "", true},
      {"*", "", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {U8(u8"売上?.txt"), U8(u8"売上表.txt"), true},
      {U8(u8"売上??.txt"), U8(u8"売上表.txt"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Glob_matches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(CheckRules, BlockScopeMatchesEitherName) {
  Rule_set rules;
  std::string error;
  ASSERT_TRUE(
      Parse_rules("ignore-columns 1-2\nblock *_new.txt\nignore-columns 5-\n"
                  "block other*\nignore-columns 9-\n",
                  rules, error));
  // Scopes add up instead of replacing one another: the common rule always counts, and each scope
  // whose pattern fits the old or the new name adds its own. "other.txt" with "b_new.txt" fits
  // both scopes and gets 1 + 1 + 1 = 3.
  EXPECT_EQ(Rules_for(rules, "a_old.txt", "a_new.txt").size(), 2u);  // the new name only
  EXPECT_EQ(Rules_for(rules, "a_new.txt", "b.txt").size(), 2u);
  EXPECT_EQ(Rules_for(rules, "x.txt", "y.txt").size(), 1u);
  EXPECT_EQ(Rules_for(rules, "other.txt", "b_new.txt").size(), 3u);
}

// Byte ranges from an unmatched text such as "{3-2}".
std::vector<Byte_range> Ranges(const std::string& text) {
  // In the text the first number is a byte position from 1 and the second a length, so "{6-4}"
  // means bytes 6 to 9. An empty text gives no range.
  std::vector<Byte_range> out;
  EXPECT_TRUE(Parse_unmatched_ranges(text, out)) << text;
  return out;
}

// Rules count characters while unmatched ranges count Shift-JIS bytes, so positions have to be
// converted. In "東京、晴れ、1" field 2 is characters 4 and 5 but bytes 7 to 10, hence "{7-4}". A
// separator belongs to no field.
TEST(CheckRules, APairIsIgnoredOnlyWhenEveryUnmatchedCharacterIsIgnored) {
  // Records are Shift-JIS (narrow literals); rules files UTF-8.
  const struct {
    const char* what;
    std::string rules;
    std::string old_text, old_unmatched, new_text, new_unmatched;
    // Both sides have to be covered, by one rule or by several together. With "[0-9]+" on "id
    // 12ab", bytes 4 and 5 are covered and 6 and 7 are not, so the pair still counts. A side
    // without unmatched bytes needs no cover, but a pair with none on either side is not ignored.
    bool ignored;
  } cases[] = {
      // "a漢b": position 3 is "b" (byte 4), not the trail byte of 漢.
      {"columns count a double-byte character once", "ignore-columns 3-3", "a漢b", "{4-1}", "a漢c",
       "{4-1}", true},
      {"columns across a double-byte character", "ignore-columns 2-2", "a漢b", "{2-2}", "a字b",
       "{2-2}", true},
      {"columns that stop before the difference", "ignore-columns 2-2", "a漢b", "{4-1}", "a漢c",
       "{4-1}", false},
      {"open columns", "ignore-columns 3-", "ab2024-12-24", "{3-10}", "ab2025-01-01", "{3-10}",
       true},
      {"columns past the record", "ignore-columns 20-30", "abc", "{3-1}", "abd", "{3-1}", false},
      {"an empty last field", "ignore-field 3 ,", "a,b,2024", "{5-4}", "a,b,", "", true},
      {"a field that is not there", "ignore-field 4 ,", "a,b,2024", "{5-4}", "a,b,", "", false},
      {"the separator itself differs", "ignore-field 2 ,", "a,b,c", "{4-1}", "a,b;c", "{4-1}",
       false},
      {"a TAB field", "ignore-field 2 \\t", "a\tx1\tc", "{4-1}", "a\tx2\tc", "{4-1}", true},
      {"a double-byte separator", U8(u8"ignore-field 2 、"), "東京、晴れ、1", "{7-4}",
       "東京、曇り、1", "{7-4}", true},
      {"a pattern covering the unmatched range only in part", "ignore-pattern [0-9]+", "id 12ab",
       "{4-4}", "id 34cd", "{4-4}", false},
      {"a pattern covering it whole", "ignore-pattern [0-9a-d]+", "id 12ab", "{4-4}", "id 34cd",
       "{4-4}", true},
      {"a pattern of Japanese characters", U8(u8"ignore-pattern 曇り|雪"), "大阪 曇り", "{6-4}",
       "大阪 雪", "{6-2}", true},
      {"a pattern's dot is one character", U8(u8"ignore-pattern 大阪 .$"), "大阪 雨", "{6-2}",
       "大阪 雪", "{6-2}", true},
      {"two rules together", "ignore-columns 1-1\nignore-pattern z$", "aXz", "{1-1}{3-1}", "bXy",
       "{1-1}{3-1}", false},
      {"two rules together, both sides covered", "ignore-columns 1-1\nignore-pattern [yz]$", "aXz",
       "{1-1}{3-1}", "bXy", "{1-1}{3-1}", true},
      {"no rule", "", "abc", "{3-1}", "abd", "{3-1}", false},
      {"no unmatched character", "ignore-columns 1-", "abc", "", "abc", "", false},
      {"an unmatched range past the record", "ignore-columns 1-", "abc", "{3-5}", "abd", "{3-1}",
       false},
  };
  for (const auto& c : cases) {
    Rule_set rules;
    std::string error;
    ASSERT_TRUE(Parse_rules(c.rules, rules, error)) << c.what << ": " << error;
    // Judge_pair is given pointers to these vectors, so they are named variables that live past
    // the call.
    const std::vector<Byte_range> old_ranges = Ranges(c.old_unmatched);
    const std::vector<Byte_range> new_ranges = Ranges(c.new_unmatched);
    const Ignore_verdict verdict = Judge_pair(Rules_for(rules, "old.txt", "new.txt"),
                                              {c.old_text, &old_ranges}, {c.new_text, &new_ranges});
    EXPECT_EQ(verdict.ignored, c.ignored) << c.what;
  }
}

TEST(CheckRules, AnIgnoredPairNamesTheRulesThatCoverIt) {
  Rule_set rules;
  std::string error;
  ASSERT_TRUE(
      Parse_rules("ignore-columns 1-1\nignore-columns 9-9\nignore-pattern z$\n", rules, error));
  // The ranges are bytes 1 and 3. The first rule covers one and the pattern the other, and neither
  // would be enough alone, so both lines are named.
  const std::vector<Byte_range> ranges = Ranges("{1-1}{3-1}");
  const Ignore_verdict verdict =
      Judge_pair(Rules_for(rules, "o", "n"), {"aXz", &ranges}, {"bXz", &ranges});
  ASSERT_TRUE(verdict.ignored);
  EXPECT_EQ(verdict.rule_lines, (std::vector<int>{1, 3}));  // line 2 covers nothing unmatched
}

TEST(CheckRules, AShiftJisRulesFileIsDecoded) {
  Rule_set rules;
  std::string error;
  // These bytes are not valid UTF-8, which makes the parser read the file as Shift-JIS. The
  // pattern can only match the record if both are decoded to the same characters.
  ASSERT_TRUE(Parse_rules("ignore-pattern 曇り\n", rules, error)) << error;  // Shift-JIS bytes
  const std::vector<Byte_range> old_ranges = Ranges("{6-4}");
  // The new record lacks the weather word altogether, so nothing is unmatched there and covering
  // the old side is enough.
  const std::vector<Byte_range> new_ranges;
  EXPECT_TRUE(
      Judge_pair(Rules_for(rules, "o", "n"), {"大阪 曇り", &old_ranges}, {"大阪 ", &new_ranges})
          .ignored);
}

}  // namespace
