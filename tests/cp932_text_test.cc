#include "report/cp932_text.h"

#include <string>
#include <string_view>

#include "gtest/gtest.h"

namespace {

// UTF-8 bytes of a u8 literal as a plain string (narrow literals are Shift-JIS).
std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

TEST(Cp932Text, DecodesIntoUtf8) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"abc\t~\\", "abc\t~\\"},
      {"全部一致", U8(u8"全部一致")},
      {"\xB1\xDF", U8(u8"ｱﾟ")},           // half-width katakana are single bytes
      {"\x81\x60", U8(u8"\uFF5E")},       // the code page's wave dash
      {"\x87\x40\x88\x9F", U8(u8"①亜")},  // a row-13 character and the first kanji
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932_to_utf8(c.cp932), c.utf8);
  }
}

TEST(Cp932Text, DuplicateCodesDecodeToOneCharacter) {
  EXPECT_EQ(Cp932_to_utf8("\x87\x90"), U8(u8"≒"));
  EXPECT_EQ(Cp932_to_utf8("\x81\xE0"), U8(u8"≒"));
  EXPECT_EQ(Cp932_to_utf8("\xFA\x40"), U8(u8"ⅰ"));
  EXPECT_EQ(Cp932_to_utf8("\xEE\xEF"), U8(u8"ⅰ"));
  EXPECT_EQ(Cp932_to_utf8("\xFC\x4B"), U8(u8"\u9ED1"));  // the last assigned pair
}

TEST(Cp932Text, BytesThatDoNotDecodeAreShownNotDropped) {
  struct Case {
    std::string cp932;
    std::string utf8;
    int first_length;
  };
  const Case cases[] = {
      {"\x85\x40", "\\x85\\x40", 2},  // unassigned pair: one unit of two bytes
      {"\x81", "\\x81", 1},           // lead byte at the end
      {"\x81\x0A"
       "b",
       "\\x81\nb", 1},  // lead byte before a byte that cannot trail
      {"\xEF\xFC\x41", "\\xEF\\xFCA", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932_to_utf8(c.cp932), c.utf8);
    const Cp932_char first = Read_cp932_char(c.cp932, 0);
    EXPECT_FALSE(first.decoded);
    EXPECT_EQ(first.length, c.first_length);
  }
}

// Every pair the code page assigns decodes to one character of two bytes,
// which UTF-8 writes in two or three bytes.
TEST(Cp932Text, EveryAssignedPairDecodesToOneCharacter) {
  int assigned = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead == 0xA0) lead = 0xE0;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const Cp932_char c = Read_cp932_char(pair, 0);
      if (!c.decoded) continue;
      ++assigned;
      ASSERT_EQ(c.length, 2);
      ASSERT_GE(c.code_point, 0x80u) << lead << " " << trail;
      std::string utf8;
      Append_utf8(c.code_point, utf8);
      ASSERT_EQ(Cp932_to_utf8(pair), utf8);
      ASSERT_GE(utf8.size(), 2u);
      ASSERT_LE(utf8.size(), 3u);
    }
  }
  EXPECT_EQ(assigned, 9604);
}

}  // namespace
