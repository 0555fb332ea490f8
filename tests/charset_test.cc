#include <string_view>

#include "gtest/gtest.h"

namespace {

// Narrow literals are compiled to Shift-JIS, whatever the encoding of the source.
TEST(Charset, JapaneseLiteralsAreShiftJis) {
  constexpr std::string_view text = "全部一致";
  constexpr std::string_view expected = "\x91\x53\x95\x94\x88\xEA\x92\x76";
  EXPECT_EQ(text, expected);
  constexpr std::string_view space = "　";
  EXPECT_EQ(space, "\x81\x40");
}

}  // namespace
