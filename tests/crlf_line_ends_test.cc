// The CR LF line ends made in the program's own buffer.
#include "platform/crlf_line_ends.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Crlf(const std::string& text) {
  std::unique_ptr<char[]> out(new char[2 * text.size() + 1]);
  return std::string(out.get(), Put_crlf_line_ends(text.data(), text.size(), out.get()));
}

TEST(Crlf_line_ends_test, EachLfGetsOneCrBeforeIt) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"\n", "\r\n"},
      {"a\nb\n\n", "a\r\nb\r\n\r\n"},
      // A CR already before an LF, and a lone CR, are bytes like any other.
      {"a\r\nb\rc", "a\r\r\nb\rc"},
      {std::string("x\0\n\x1A", 4), std::string("x\0\r\n\x1A", 5)},
  };
  for (const auto& c : cases) EXPECT_EQ(Crlf(c.text), c.expected) << c.text;
}

}  // namespace
