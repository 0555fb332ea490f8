// The one read of an input file: its bytes, its line ends, and its comparison
// with the bytes of another input.
#include "base/input_bytes.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Line ends as the record reader sees them, one byte at a time.
int64_t Reference_line_ends(const std::string& bytes) {
  int64_t ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') ++ends;
    if (bytes[i] == '\r') {
      ++ends;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
  }
  return ends;
}

Input_bytes Read(const std::string& text, std::size_t expected, const Input_bytes* same_as,
                 int64_t* line_ends = nullptr) {
  std::stringbuf source(text);
  Input_bytes bytes;
  const int64_t ends = Read_input_bytes(source, expected, same_as, bytes);
  if (line_ends != nullptr) *line_ends = ends;
  return bytes;
}

std::string_view View(const Input_bytes& bytes) { return {bytes.data.get(), bytes.size}; }

// Several megabytes of short lines with every kind of line end, so that CR LF
// pairs fall across the steps of the read.
std::string Mixed_lines(unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < 3'500'000) {
    bytes.append(random() % 9, 'x');
    const unsigned pick = random() % 3;
    bytes += pick == 0 ? "\n" : pick == 1 ? "\r\n" : "\r";
  }
  for (std::size_t step : {std::size_t{1} << 20, std::size_t{2} << 20, std::size_t{3} << 20}) {
    bytes[step - 1] = '\r';
    bytes[step] = '\n';
  }
  return bytes;
}

TEST(Input_bytes, TheWholeInputIsKeptAndItsLineEndsCountedWhateverSizeWasExpected) {
  const std::string big = Mixed_lines(3);
  for (const std::string& text : {std::string(), std::string("a\r"), std::string("\r\n\r"), big}) {
    for (const std::size_t expected : {std::size_t{0}, text.size(), text.size() / 3 + 1}) {
      int64_t ends = -1;
      const Input_bytes bytes = Read(text, expected, nullptr, &ends);
      EXPECT_TRUE(bytes.read);
      EXPECT_FALSE(bytes.same_as_other);
      EXPECT_EQ(View(bytes), text);
      EXPECT_EQ(ends, Reference_line_ends(text)) << text.size() << " " << expected;
    }
  }
}

// Short inputs of every length around the counter's vector steps (16 bytes,
// blocks of 4,080), of line feeds, carriage returns and other bytes mixed:
// their line ends, and whether they hold a carriage return at all.
TEST(Input_bytes, LineEndsAreCountedInInputsOfEveryLength) {
  std::mt19937 random(11);
  for (std::size_t length = 0; length < 8200; length += length < 300 ? 1 : 37) {
    std::string text(length, 'x');
    for (char& c : text) c = "\r\nx"[random() % 3];
    int64_t ends = -1;
    const Input_bytes bytes = Read(text, length, nullptr, &ends);
    ASSERT_EQ(ends, Reference_line_ends(text)) << length;
    ASSERT_EQ(bytes.has_cr, text.find('\r') != std::string::npos) << length;
  }
}

TEST(Input_bytes, AnInputEqualToTheOtherSharesItsBytesAndAnyOtherIsKeptWhole) {
  const std::string old_text = Mixed_lines(5);
  const Input_bytes old_bytes = Read(old_text, old_text.size(), nullptr);

  int64_t ends = -1;
  const Input_bytes same = Read(old_text, old_text.size(), &old_bytes, &ends);
  EXPECT_TRUE(same.same_as_other);
  EXPECT_EQ(same.data, old_bytes.data);
  EXPECT_EQ(ends, Reference_line_ends(old_text));

  std::string late_change = old_text;
  late_change[late_change.size() - 2] = 'y';
  const std::string longer = old_text + "z";
  const std::string prefix = old_text.substr(0, old_text.size() - 1);
  const std::string first_byte = "Q" + old_text.substr(1);
  for (const std::string& text : {late_change, longer, prefix, first_byte, std::string()}) {
    const Input_bytes bytes = Read(text, text.size(), &old_bytes, &ends);
    EXPECT_FALSE(bytes.same_as_other) << text.size();
    EXPECT_TRUE(bytes.read);
    EXPECT_NE(bytes.data, old_bytes.data);
    EXPECT_TRUE(View(bytes) == text) << text.size();
    EXPECT_EQ(ends, Reference_line_ends(text)) << text.size();
  }

  // An empty input is the same as another empty one.
  const Input_bytes empty = Read("", 0, nullptr);
  EXPECT_TRUE(Read("", 0, &empty).same_as_other);
  EXPECT_FALSE(Read("a", 1, &empty).same_as_other);
}

// Bytes taken as they stand (a mapped input) give what reading them gives:
// the line ends, and the other input's bytes when they are equal to them.
TEST(Input_bytes, BytesTakenAsTheyStandCountAndShareAsReadOnes) {
  const std::string old_text = Mixed_lines(7);
  const Input_bytes old_bytes = Read(old_text, old_text.size(), nullptr);
  std::string changed = old_text;
  changed[changed.size() / 2] = 'y';
  const std::string texts[] = {old_text, changed, old_text + "\r", "\n" + old_text, "", "a\r"};
  for (const std::string& text : texts) {
    for (const Input_bytes* same_as : {static_cast<const Input_bytes*>(nullptr), &old_bytes}) {
      std::shared_ptr<char[]> data(new char[std::max<std::size_t>(text.size(), 1)]);
      std::copy(text.begin(), text.end(), data.get());
      const Input_bytes read = Read(text, text.size(), same_as);
      Input_bytes taken;
      const int64_t ends = Take_input_bytes(data, text.size(), same_as, taken);
      EXPECT_EQ(ends, Reference_line_ends(text)) << text.size();
      EXPECT_EQ(taken.line_ends, ends);
      EXPECT_TRUE(taken.read);
      EXPECT_EQ(taken.same_as_other, read.same_as_other) << text.size();
      EXPECT_EQ(taken.data, read.same_as_other ? old_bytes.data : text.empty() ? nullptr : data);
      EXPECT_TRUE(View(taken) == text) << text.size();
    }
  }
}

Side_by_side Compare(const std::string& first, const std::string& second,
                     std::size_t line_limit = 100) {
  std::stringbuf first_source(first);
  std::stringbuf second_source(second);
  return Compare_inputs(first_source, second_source, line_limit);
}

// The longest run of bytes without a CR or LF, one byte at a time.
std::size_t Reference_longest_line(const std::string& bytes) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : bytes) {
    run = c == '\n' || c == '\r' ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(Input_bytes, EqualInputsReadSideBySideGiveTheSizeAndLineEndsOfEither) {
  for (const std::string& text :
       {std::string(), std::string("a"), std::string("a\r"), std::string("\r\n\r"),
        std::string("a\nb\r\nc\rd"), Mixed_lines(7)}) {
    const Side_by_side seen = Compare(text, text);
    EXPECT_TRUE(seen.equal) << text.size();
    EXPECT_EQ(seen.size, text.size());
    EXPECT_EQ(seen.line_ends, Reference_line_ends(text)) << text.size();
    EXPECT_FALSE(seen.long_line);
  }
}

TEST(Input_bytes, InputsThatDifferAnywhereOrInLengthAreNotEqual) {
  const std::string text = Mixed_lines(9);
  std::string last_byte = text;
  last_byte.back() = 'y';
  std::string first_byte = text;
  first_byte.front() = 'Q';
  for (const std::string& other :
       {last_byte, first_byte, text + "z", text.substr(0, text.size() - 1), std::string()}) {
    EXPECT_FALSE(Compare(text, other).equal) << other.size();
    EXPECT_FALSE(Compare(other, text).equal) << other.size();
  }
}

// Lines just short of the limit and at it, at the start, across the steps of
// the read and at the end, after every kind of line end.
TEST(Input_bytes, ALineOfTheLimitOrLongerIsFoundWhereverItLies) {
  constexpr std::size_t kLimit = 29900;
  const std::string lines = Mixed_lines(11);
  for (const std::size_t at : {std::size_t{0}, (std::size_t{1} << 20) - 10000, lines.size()}) {
    for (const std::string end : {"\n", "\r\n", "\r", ""}) {
      for (const std::size_t length : {kLimit - 1, kLimit, kLimit + 5}) {
        std::string text = lines;
        text.insert(at, end + std::string(length, 'x') + end);
        const Side_by_side seen = Compare(text, text, kLimit);
        ASSERT_TRUE(seen.equal);
        EXPECT_EQ(seen.long_line, Reference_longest_line(text) >= kLimit)
            << at << " " << end.size() << " " << length;
        // Without a line end the run may go on into the lines around it.
        if (!end.empty()) {
          EXPECT_EQ(seen.long_line, length >= kLimit);
        }
      }
    }
  }
  EXPECT_TRUE(Compare(std::string(10, 'x'), std::string(10, 'x'), 10).long_line);
  EXPECT_FALSE(Compare(std::string(9, 'x'), std::string(9, 'x'), 10).long_line);
}

}  // namespace
