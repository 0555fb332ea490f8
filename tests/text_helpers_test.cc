#include "base/text_helpers.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// Splits `text` at TAB from position 0 the way the definition readers do and
// returns every word taken, up to the call that returns 1.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  int position = 0;
  std::string word = "stale";
  while (Get_word(text, position, '\t', word) == 2) words.push_back(word);
  EXPECT_EQ(word, "");
  return words;
}

struct Split_case {
  std::string text;
  std::vector<std::string> words;
};

void PrintTo(const Split_case& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class Get_word_split : public ::testing::TestWithParam<Split_case> {};

TEST_P(Get_word_split, TakesEveryWordWithoutBlanks) {
  EXPECT_EQ(Words(GetParam().text), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Get_word_split,
    ::testing::Values(Split_case{"A\t\tB", {"A", "", "B"}},
                      Split_case{"KEY\tmy file.dat", {"KEY", "myfile.dat"}},
                      Split_case{"  a b  \t c ", {"ab", "c"}},
                      // The full-width space goes wherever it stands; full-width letters stay.
                      Split_case{"　ａ　ｂ　\tX", {"ａｂ", "X"}}, Split_case{"A\t", {"A"}},
                      Split_case{"", {}}, Split_case{"\t", {""}},
                      // Only a whole full-width space goes: not a trail byte 0x81 before 0x40
                      // (the 0x82 0x81 of a full-width letter), not 0x81 before another byte,
                      // nor 0x81 cut off by the separator or the end of the text.
                      Split_case{"\x82\x81\x40\x81\x40@", {"\x82\x81@@"}},
                      Split_case{"\x81\x41 \x81", {"\x81\x41\x81"}},
                      Split_case{"\x81\t\x40", {"\x81", "@"}},
                      // Blanks after a double-byte character still go.
                      Split_case{"\x88\x9f \x88\x9f", {"\x88\x9f\x88\x9f"}}));

TEST(Get_word, PositionOutsideTheTextGivesOneAndAnEmptyWord) {
  for (int start : {-1, 3, 4}) {
    int position = start;
    std::string word = "stale";
    EXPECT_EQ(Get_word("abc", position, '\t', word), 1) << start;
    EXPECT_EQ(word, "");
    EXPECT_EQ(position, start);
  }
}

TEST(Get_word, MovesPastTheSeparatorOrOnePastTheEnd) {
  int position = 1;
  std::string word;
  EXPECT_EQ(Get_word("ab,cd", position, ',', word), 2);
  EXPECT_EQ(word, "b");
  EXPECT_EQ(position, 3);
  EXPECT_EQ(Get_word("ab,cd", position, ',', word), 2);
  EXPECT_EQ(word, "cd");
  EXPECT_EQ(position, 6);
}

TEST(Get_word, WordsOfAnyLengthAreTakenWhole) {
  const std::string long_word(100000, 'w');
  int position = 0;
  std::string word;
  EXPECT_EQ(Get_word(long_word + "\t x", position, '\t', word), 2);
  EXPECT_EQ(word, long_word);
  EXPECT_EQ(Get_word(long_word + "\t x", position, '\t', word), 2);
  EXPECT_EQ(word, "x");
}

TEST(Is_digit_all, AcceptsOnlyNonEmptyRunsOfDecimalDigits) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"007", 1}, {"0", 1},  {"123456789012345678901234567890", 1},
      {"", 2},    {"-1", 2}, {"+1", 2},
      {"1 ", 2},  {" 1", 2}, {"1.5", 2},
      {"1a", 2},  {"１", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Is_digit_all(c.text), c.expected) << c.text;
}

TEST(Is_file_exist, TellsWhetherTheFileCanBeOpenedForReading) {
  const std::string dir = Make_temp_dir();
  Write_file(dir + "/present.dat", "x");
  Write_file(dir + "/empty.dat", "");
  EXPECT_EQ(Is_file_exist(dir + "/present.dat"), 1);
  EXPECT_EQ(Is_file_exist(dir + "/empty.dat"), 1);
  EXPECT_EQ(Is_file_exist(dir + "/missing.dat"), 2);
  EXPECT_EQ(Is_file_exist(""), 2);
  EXPECT_EQ(Is_file_exist(dir), 2);  // a directory is no file
  // A NUL byte would end the name at the system: the name is no file, even
  // though the part before it is one.
  EXPECT_EQ(Is_file_exist(dir + "/present.dat" + std::string(1, '\0') + "x"), 2);
}

}  // namespace
