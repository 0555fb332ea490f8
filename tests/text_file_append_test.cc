#include "platform/text_file_append.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/output_failure_seam.h"
#include "tests/host_support.h"

namespace {

class Text_file_append_test : public ::testing::Test {
 protected:
  void SetUp() override { dir = Make_temp_dir("append_"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A text file written as the program writes one: through a text-mode stream.
  std::string Text_file(const std::string& name, const std::string& text) const {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  std::string dir;
};

// Every line of the result ends exactly once the platform's way, whatever the
// lines hold (a lone CR, a byte 0x1A, a zero byte) and wherever a line end falls
// against the copy's buffer.
TEST_F(Text_file_append_test, LinesFollowTheHeadWithOneLineEndEach) {
  const std::string odd_line = std::string("cr\rsub\x1A") + '\0' + "end";
  std::string long_lines;
  for (int i = 0; i < 200000; ++i) long_lines += std::string(i % 13, 'x') + "\n";
  const struct {
    const char* label;
    std::string body;
  } cases[] = {
      {"short", "a\nb\n\n"},
      {"odd bytes", odd_line + "\n"},
      {"empty", ""},
      {"long", long_lines},
      // On Windows the CR of this line end is the last byte of the copy's
      // first 1 MiB read.
      {"straddling", std::string((1 << 20) - 1, 'x') + "\n" + "y\n"},
  };
  for (const auto& c : cases) {
    const std::string to = Text_file("to.txt", "head\n");
    std::string reason;
    ASSERT_TRUE(Append_text_file(Text_file("from.txt", c.body), to, reason)) << c.label;
    std::string expected = "head" + kText_line_end;
    for (const char ch : c.body) expected += ch == '\n' ? kText_line_end : std::string(1, ch);
    EXPECT_TRUE(Read_file(to) == expected) << c.label;
  }
}

TEST_F(Text_file_append_test, MissingFileAppendsNothing) {
  const std::string to = Text_file("to.txt", "head\n");
  std::string reason;
  EXPECT_FALSE(Append_text_file(dir + "/missing.txt", to, reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_FALSE(Append_text_file(Text_file("from.txt", "a\n"), dir + "/missing.txt", reason));
  EXPECT_EQ(Read_text_file(to), "head\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/missing.txt"));
}

// A write or the close of the copy that fails is reported with its reason.
TEST_F(Text_file_append_test, AFailedWriteOrCloseIsReported) {
  for (const long failing_call : {1, 2}) {
    const std::string to = Text_file("to.txt", "head\n");
    std::string reason;
    Fail_output_call(failing_call);
    EXPECT_FALSE(Append_text_file(Text_file("from.txt", "a\n"), to, reason)) << failing_call;
    Fail_output_call(0);
    EXPECT_EQ(reason, "No space left on device") << failing_call;
  }
}

}  // namespace
