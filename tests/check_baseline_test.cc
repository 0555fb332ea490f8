// The baseline of a check: how a difference is written as a line, how a
// baseline file is read back, and how its entries are taken by differences.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "report/baseline_file.h"

namespace {

// Narrow literals are Shift-JIS in this program, so expected UTF-8 text has to come from a u8
// literal. Its char8_t type needs the cast.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(CheckBaseline, FieldsAreDecodedAndEscapedOneWayOnly) {
  const struct {
    std::string sjis, field;
  } cases[] = {
      {"plain text", "plain text"},
      {"大阪 曇り", U8(u8"大阪 曇り")},
      {"a\tb", "a\\tb"},
      {"C:\\dir", "C:\\\\dir"},
      {"\\x81", "\\\\x81"},     // the text "\x81" ...
      {"a\x81 b", "a\\x81 b"},  // ... and the byte 0x81 that does not decode differ
      {"\x01z\x7F", "\\x01z\\x7F"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Baseline_field(c.sjis), c.field) << c.field;
}

TEST(CheckBaseline, ReadsEntriesSkipsCommentsAndNamesABadLine) {
  std::vector<Baseline_entry> entries;
  std::string error;
  ASSERT_TRUE(Parse_baseline(std::string(kBaseline_heading) +
                                 "\r\nold.txt\tnew.txt\t11\tabc\tabd\r\n\n"
                                 "# accepted by hand\nold.txt\tnew.txt\t0\t\tnew line\n",
                             entries, error))
      << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].line, 2);
  EXPECT_EQ(entries[0].code, "11");
  EXPECT_EQ(entries[0].new_text, "abd");
  EXPECT_EQ(entries[1].line, 5);
  EXPECT_EQ(entries[1].old_text, "");
  EXPECT_EQ(Baseline_line(entries[1]), "old.txt\tnew.txt\t0\t\tnew line");

  // Four fields, six fields, and five fields with an empty line code. Empty texts are allowed, an
  // empty code is not.
  for (const std::string bad : {"a\tb\t11\tc\n", "a\tb\t11\tc\td\te\n", "a\tb\t\tc\td\n"}) {
    EXPECT_FALSE(Parse_baseline("# heading\n" + bad, entries, error)) << bad;
    EXPECT_EQ(error.rfind("line 2: not a difference", 0), 0u) << error;
  }
}

// Equal entries are kept apart, so two equal lines accept two equal differences. Take returns the
// line of the entry it used up, or 0 when none is left.
TEST(CheckBaseline, EachEntryIsTakenOnceAndTheRestAreStale) {
  std::vector<Baseline_entry> entries;
  std::string error;
  ASSERT_TRUE(
      Parse_baseline("o\tn\t20\tx\t\n"
                     "o\tn\t20\tx\t\n"
                     "o\tn\t11\ta\tb\n"
                     "o\tn\t0\t\tgone\n",
                     entries, error));
  Baseline_matcher matcher(entries);
  // The line number 0 plays no part in the match; names, code and texts do.
  const Baseline_entry x{"o", "n", "20", "x", "", 0};
  EXPECT_EQ(matcher.Take(x), 1);
  EXPECT_EQ(matcher.Take(x), 2);
  EXPECT_EQ(matcher.Take(x), 0) << "a third equal difference is new";
  EXPECT_EQ(matcher.Take({"o", "n", "12", "a", "b", 0}), 0) << "the line code counts";
  EXPECT_EQ(matcher.Take({"o", "n", "11", "a", "b", 0}), 3);
  const std::vector<const Baseline_entry*> stale = matcher.Untaken();
  ASSERT_EQ(stale.size(), 1u);
  EXPECT_EQ(stale[0]->line, 4);
}

}  // namespace
