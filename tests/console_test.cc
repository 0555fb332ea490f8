// The console writer: what std::cout and std::cerr hand on, to a file or pipe
// unchanged, and on Windows to a console as wide text (watched through a fake
// console device).
#include "platform/console.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

TEST(Console, StandardErrorBecomesUnitBuffered) {
  std::cerr.unsetf(std::ios::unitbuf);
  Set_up_console_streams();
  EXPECT_TRUE(std::cerr.flags() & std::ios::unitbuf);
}

// Not a console: the Shift-JIS bytes arrive as written, whether through the
// standard streams or the writer itself.
TEST(Console, BytesToAFileStayAsTheyAre) {
  Set_up_console_streams();
  const std::string text = "全部一致 \x81\x40表\xFF\x81";
  ::testing::internal::CaptureStdout();
  std::cout << text << std::flush;
  EXPECT_TRUE(Write_standard_stream(Standard_stream::output, text));
  EXPECT_TRUE(std::cout.good());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), text + text);
  ::testing::internal::CaptureStderr();
  std::cerr << text;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), text);
}

#ifdef _WIN32

// A console that records what it is given, takes at most `chunk` characters a
// write and can be made to fail.
class Fake_console : public Console_device {
 public:
  bool Is_console(Standard_stream stream) override {
    ++asked;
    return stream == console_stream;
  }
  bool Write(Standard_stream stream, std::wstring_view text, std::size_t& written) override {
    if (fail) return false;
    written = std::min(text.size(), chunk);
    (stream == Standard_stream::output ? out : err).append(text.substr(0, written));
    ++writes;
    return true;
  }

  Standard_stream console_stream = Standard_stream::output;
  std::size_t chunk = 100000;
  bool fail = false;
  int asked = 0;
  int writes = 0;
  std::wstring out;
  std::wstring err;
};

class Console_device_test : public ::testing::Test {
 protected:
  void SetUp() override {
    Set_up_console_streams();
    Set_console_device(&console);
  }
  void TearDown() override {
    Set_console_device(nullptr);
    std::cout.clear();
  }
  Fake_console console;
};

TEST_F(Console_device_test, ShiftJisArrivesAsWideTextWhereverItIsCut) {
  struct Case {
    std::vector<std::string> pieces;
    std::wstring wide;
  };
  const Case cases[] = {
      {{"FILE COMPARE TOOL\n"}, L"FILE COMPARE TOOL\r\n"},
      {{"回目 : ", "1\n\n"}, L"\u56DE\u76EE : 1\r\n\r\n"},
      // A double-byte character cut between two writes, its trail byte 0x5C.
      {{"\x95", "\\\x83", "\x5C"}, L"\u8868\u30BD"},
      {{"ｱﾝﾏｯﾁ\r"}, L"\uFF71\uFF9D\uFF8F\uFF6F\uFF81\r"},
      // A lead byte at the end of a write waits, through an empty write, for its trail.
      {{"a\x82", "", "\xA0\xA1"}, L"a\u3042\uFF61"},
  };
  for (const Case& c : cases) {
    console.out.clear();
    for (const std::string& piece : c.pieces)
      EXPECT_TRUE(Write_standard_stream(Standard_stream::output, piece));
    EXPECT_EQ(console.out, c.wide) << c.pieces[0];
  }
  EXPECT_EQ(console.asked, 1);
}

TEST_F(Console_device_test, TheStandardStreamsWriteThroughIt) {
  console.console_stream = Standard_stream::error;
  std::cerr << "* <compare> 17 "
            << "指定fileが存在しない" << '\n';
  EXPECT_EQ(console.err,
            L"* <compare> 17 \u6307\u5B9Afile\u304C\u5B58\u5728\u3057\u306A\u3044\r\n");
  EXPECT_EQ(console.out, L"");
}

// vergla-report's UTF-8 messages reach the console, and a file, as Shift-JIS.
TEST_F(Console_device_test, Utf8MessagesAreShownAsShiftJis) {
  // Not in a test macro, whose text of its arguments would have to be Shift-JIS.
  const std::u8string message = u8"結果 café\n";
  const std::u8string name = u8"表 é";
  EXPECT_TRUE(Write_standard_stream_utf8(Standard_stream::output,
                                         std::string(message.begin(), message.end())));
  EXPECT_EQ(console.out, L"\u7D50\u679C caf?\r\n");
  console.console_stream = Standard_stream::error;
  Set_console_device(&console);
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(
      Write_standard_stream_utf8(Standard_stream::output, std::string(name.begin(), name.end())));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "表 ?");
}

TEST_F(Console_device_test, ALongTextIsWrittenWholeInParts) {
  console.chunk = 1000;
  std::string text;
  std::wstring wide;
  for (int k = 0; k < 1500; ++k) {
    text += "表a";
    wide += L"\u8868a";
  }
  std::cout << text << std::flush;
  EXPECT_TRUE(std::cout.good());
  EXPECT_EQ(console.out, wide);
  EXPECT_EQ(console.writes, 3);
}

TEST_F(Console_device_test, AFailedWriteIsReported) {
  console.fail = true;
  EXPECT_FALSE(Write_standard_stream(Standard_stream::output, "a"));
  std::cout << "結果";
  EXPECT_TRUE(std::cout.bad());
  // Nothing to write is no failure.
  EXPECT_TRUE(Write_standard_stream(Standard_stream::output, ""));
}

#endif

}  // namespace
