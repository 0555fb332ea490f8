/*
 * Runs File_Basis against real files in a temporary folder that is made before and removed after
 * each test. Input goes through two paths, record by record and as views into a block read whole,
 * and both must give the same records; in both, result 2 means a record was delivered and 1 the
 * end of input. Opening and closing print traces, so the parent process captures standard output
 * around them, to keep the log quiet or to compare the text. Fatal ends run in the child of a
 * death test, where the exit status and the diagnostic are checked.
 */
#include "base/file_basis.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "common/warning.h"
#include "gtest/gtest.h"
#include "tests/fatal_output.h"
#include "tests/host_support.h"

namespace {

using Records = std::vector<std::string>;

class File_Basis_test : public ::testing::Test {
 protected:
  void SetUp() override { dir = Make_temp_dir("file_basis_"); }
  // Runs after a failed assertion too, so the files of one test cannot reach another.
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Path(const std::string& name) const { return dir + "/" + name; }

  // Replaces earlier content, so loops can reuse one name. The stream is a temporary that closes
  // at the end of its statement, so the bytes are on disk before the path is returned. Binary mode
  // keeps the line ends exactly as given on Windows as well.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Opens `path` quietly and returns every record up to the end of input,
  // checking that the end is reported as 1 with an empty text and stays so.
  Records Read_all(File_Basis& file, int mode, const std::string& path, int size_record) {
    ::testing::internal::CaptureStdout();
    // The caller's name and line are passed in because the open trace prints them. The file object
    // belongs to the test, so counters can be followed over several reads.
    file.Open(mode, path, "tester", 1, size_record);
    Records records;
    std::string text;
    while (file.Get_record(text) == 2) records.push_back(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(file.Get_sw_eof(), 1);
    // Asking again after the end must neither fail nor start over.
    EXPECT_EQ(file.Get_record(text), 1);
    file.Close();
    ::testing::internal::GetCapturedStdout();
    return records;
  }

  // The same read in one pass: the whole file into memory (its line ends
  // counted into `line_ends`), then every record viewed where it stands.
  Records Read_all_at_once(int mode, const std::string& path, int size_record, int64_t& line_ends) {
    // A new object for each read, so the input count compared below starts from zero.
    File_Basis file;
    ::testing::internal::CaptureStdout();
    file.Open(mode, path, "tester", 1, size_record);
    // Owns the memory the record views point into, so it has to outlive the reading loop. The
    // records returned are copies and do not depend on it.
    Input_bytes bytes;
    // The null pointer means there is no other input to share bytes with.
    line_ends = file.Read_whole_input(bytes, nullptr);
    Records records;
    std::string_view text;
    while (file.Get_record_view(text) == 2) records.emplace_back(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(file.Get_record_view(text), 1);
    EXPECT_EQ(file.Get_cnt_in(), static_cast<int>(records.size()));
    file.Close();
    ::testing::internal::GetCapturedStdout();
    return records;
  }

  std::string dir;
};

struct Text_case {
  const char* label;
  std::string bytes;
  Records records;
};

TEST_F(File_Basis_test, TextRecordsEndAtCrLfCrOrLf) {
  const std::string s299(299, 's');
  // The longest line accepted; one character more ends the run, as the test of overlong lines
  // shows.
  const std::string longest(29899, 'L');
  // A line end closes a record, and whatever follows the last one is a record too, even when
  // empty. So "a\r\r\nb" has two ends, a lone CR and a CR LF pair, and three records: "a", "" and
  // "b". The strings with a zero byte are built with an explicit length, since they would
  // otherwise stop at that byte.
  const Text_case cases[] = {
      {"final line end gives a last empty record", "a\nb\n", {"a", "b", ""}},
      {"last line without line end", "a\nb", {"a", "b"}},
      {"empty file", "", {""}},
      {"CR LF pairs", "a\r\nb\r\n", {"a", "b", ""}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"final lone CR", "a\r", {"a", ""}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR is two line ends", "\n\r", {"", "", ""}},
      {"zero bytes and Shift-JIS kept",
       std::string("x\0y\n\x82\xa0\x5c\n", 8),
       {std::string("x\0y", 3), "\x82\xa0\x5c", ""}},
      {"299 characters", s299 + "\n" + s299, {s299, s299}},
      {"longest line", longest + "\r\n" + longest, {longest, longest}},
  };
  for (const Text_case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Write("text.txt", c.bytes);
    File_Basis file;
    EXPECT_EQ(Read_all(file, File_Basis::kIn_text, path, 0), c.records);
    EXPECT_EQ(file.Get_cnt_in(), static_cast<int>(c.records.size()));

    int64_t line_ends = 0;
    EXPECT_EQ(Read_all_at_once(File_Basis::kIn_text, path, 0, line_ends), c.records);
    // For text, records are one more than line ends, and this includes the empty file with 0 ends
    // and 1 record.
    EXPECT_EQ(line_ends + 1, static_cast<int64_t>(c.records.size()));
  }
}

// Large files cross the read buffer's boundaries at every kind of place,
// between the CR and the LF of a pair included (the line lengths make a CR land
// on the last byte of buffers whose size is a power of two).
TEST_F(File_Basis_test, TextRecordsAcrossBufferBoundaries) {
  // With CR LF a line takes 3, 5, 17 or 257 bytes. These are odd, so the CR moves through the
  // positions of a buffer whose size is a power of two: with 3 bytes a CR stands at 3k + 1, and 3
  // * 2730 + 1 = 8191 is the last byte of the second 4096. With a single CR a line takes 2, 4, 16
  // or 256 bytes, and the CR falls on the end of such a buffer directly.
  for (const std::size_t length : {1, 3, 15, 255}) {
    for (const char* end : {"\r\n", "\r", "\n"}) {
      // A one-character end has its terminating zero at index 1, so a nonzero byte there means the
      // pair.
      SCOPED_TRACE(std::to_string(length) + " " + (end[1] ? "CRLF" : end[0] == '\r' ? "CR" : "LF"));
      const std::string line(length, 'x');
      // Sized for about 1.2 million bytes with CR LF, for example 400000 lines of length 1. The
      // single line ends give somewhat less.
      const std::size_t count = 1200000 / (length + 2);
      std::string bytes;
      for (std::size_t i = 0; i < count; ++i) bytes.append(line).append(end);
      const std::string path = Write("big.txt", bytes);
      File_Basis file;
      const Records records = Read_all(file, File_Basis::kIn_text, path, 0);
      // Stops the test on a wrong count, because the loop below indexes the records up to that
      // count.
      ASSERT_EQ(records.size(), count + 1);
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(records[i], line) << i;
      EXPECT_EQ(records.back(), "");

      int64_t line_ends = 0;
      EXPECT_EQ(Read_all_at_once(File_Basis::kIn_text, path, 0, line_ends), records);
      EXPECT_EQ(line_ends, static_cast<int64_t>(count));
    }
  }
}

// Large inputs are taken whole as small ones are; one equal to the other
// input shares its bytes, one that differs in its last byte keeps its own.
TEST_F(File_Basis_test, ALargeInputEqualToTheOtherSharesItsBytes) {
  // Grows past 3 MiB, with the current size written into the lines so that they differ from each
  // other.
  std::string text;
  while (text.size() < (3u << 20)) text += "line " + std::to_string(text.size()) + "\r\n";
  const std::string old_path = Write("old.txt", text);
  const std::string same_path = Write("same.txt", text);
  // Same size, and the final LF becomes "x". The CR before it still ends a line, so the number of
  // line ends is unchanged and the last byte alone tells the two files apart.
  const std::string other_path = Write("other.txt", text.substr(0, text.size() - 1) + "x");
  Input_bytes old_bytes;
  ASSERT_TRUE(File_Basis::Read_file_quietly(old_path, nullptr, old_bytes));
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(std::string_view(old_bytes.data.get(), old_bytes.size) == text);
  Input_bytes same;
  ASSERT_TRUE(File_Basis::Read_file_quietly(same_path, &old_bytes, same));
  EXPECT_TRUE(same.same_as_other);
  // Equal pointers, not just equal content: the second input refers to the block of the first.
  EXPECT_EQ(same.data, old_bytes.data);
  Input_bytes other;
  ASSERT_TRUE(File_Basis::Read_file_quietly(other_path, &old_bytes, other));
  EXPECT_FALSE(other.same_as_other);
  EXPECT_EQ(other.line_ends, old_bytes.line_ends);
  EXPECT_EQ(std::string_view(other.data.get(), other.size), Read(other_path));
}

#ifndef _WIN32
// A large input is mapped rather than read. When another program cuts it
// while its bytes are in use, the run ends with a diagnostic naming it, not
// by the signal the system raises.
TEST_F(File_Basis_test, AMappedInputCutWhileItIsInUseEndsTheRunNamingIt) {
  const std::string path = Write("cut.txt", std::string(3 << 20, 'c') + "\n");
  Input_bytes bytes;
  ASSERT_TRUE(File_Basis::Read_file_quietly(path, nullptr, bytes));
  // Leaves the first 4096 bytes. The last byte, at offset 3145728, now lies in a part of the
  // mapping with no file behind it, and touching it makes the system raise a signal.
  std::filesystem::resize_file(path, 4096);
  // The volatile read forces the access to take place. If it succeeded the child would leave with
  // 0 or 1, so status 2 can come from the diagnostic path alone.
  EXPECT_EXIT(
      {
        Input_at_end();
        const volatile char* last = bytes.data.get() + bytes.size - 1;
        std::exit(*last == '\n' ? 0 : 1);
      },
      ::testing::ExitedWithCode(2),
      Stderr_is("* <templateV02> #  file : " + path +
                " 読み込みエラー  ;  file shortened while it was read\n"));
}
#endif

TEST_F(File_Basis_test, OverlongTextLineIsFatal) {
  // One character above the longest accepted line. It is tried with a line end, at the end of the
  // file without one, and as the second record after a short one, which is why the child reads in
  // a loop.
  const std::string limit(29900, 'L');
  for (const std::string& bytes : {limit + "\n", limit, "short\n" + limit + "x\r\n"}) {
    const std::string path = Write("long.txt", bytes);
    // The pattern leaves the source line number and the printed address open, as neither can be
    // known here.
    EXPECT_EXIT(
        {
          Input_at_end();
          File_Basis file;
          file.Open(File_Basis::kIn_text, path, "tester", 1, 0);
          std::string text;
          while (file.Get_record(text) == 2) {
          }
        },
        ::testing::ExitedWithCode(2),
        "^\\* <templateV02> \\w+  wkl_cnt_over 100  : 100 lk_p1_area_input : 0x\\w+\n$");
  }
}

TEST_F(File_Basis_test, BinaryRecordsOfTheRecordSize) {
  // The literal is split after the zero byte because "\056" would be read as a single octal
  // escape. The ten bytes include CR, LF and zero, which are plain data in binary mode.
  const std::string ten(
      "0\r\n3\0"
      "56\n89",
      10);
  struct Case {
    int size;
    Records records;
  };
  // The last record holds what is left: size 4 gives 4, 4 and 2 bytes. When the size divides the
  // file, as 5 and 10 do, no empty record follows, unlike in text mode.
  const Case cases[] = {
      {4, {ten.substr(0, 4), ten.substr(4, 4), ten.substr(8)}},
      {5, {ten.substr(0, 5), ten.substr(5)}},
      {10, {ten}},
      {11, {ten}},
  };
  const std::string path = Write("ten.bin", ten);
  for (const Case& c : cases) {
    File_Basis file;
    EXPECT_EQ(Read_all(file, File_Basis::kIn_binary, path, c.size), c.records) << c.size;
    EXPECT_EQ(file.Get_cnt_in(), static_cast<int>(c.records.size())) << c.size;
    int64_t line_ends = 0;
    EXPECT_EQ(Read_all_at_once(File_Basis::kIn_binary, path, c.size, line_ends), c.records);
  }
  File_Basis empty;
  // An empty binary file has no record at all, whereas an empty text file has one empty record.
  EXPECT_EQ(Read_all(empty, File_Basis::kIn_binary, Write("empty.bin", ""), 4), Records{});
  EXPECT_EQ(empty.Get_cnt_in(), 0);
  int64_t line_ends = 0;
  EXPECT_EQ(Read_all_at_once(File_Basis::kIn_binary, Path("empty.bin"), 4, line_ends), Records{});
}

TEST_F(File_Basis_test, RereadReturnsTheLastRecordAndResultUncounted) {
  File_Basis file;
  ::testing::internal::CaptureStdout();
  file.Open(File_Basis::kIn_text, Write("t.txt", "a\nb"), "tester", 1, 0);
  std::string text;
  ASSERT_EQ(file.Get_record(text), 2);
  // The next call hands out "a" once more with the same result, and the count stays at 1. The call
  // after it goes on with "b".
  file.Set_reread();
  EXPECT_EQ(file.Get_record(text), 2);
  EXPECT_EQ(text, "a");
  EXPECT_EQ(file.Get_cnt_in(), 1);
  EXPECT_EQ(file.Get_record(text), 2);
  EXPECT_EQ(text, "b");
  EXPECT_EQ(file.Get_record(text), 1);
  file.Set_reread();
  // Filled on purpose: repeating the end of input has to clear the text as well as return 1 again.
  text = "stale";
  EXPECT_EQ(file.Get_record(text), 1);
  EXPECT_EQ(text, "");
  // Two records were counted; neither the repeated calls nor the end of input added to them.
  EXPECT_EQ(file.Get_cnt_in(), 2);
  file.Close();
  ::testing::internal::GetCapturedStdout();
}

TEST_F(File_Basis_test, ReopeningKeepsTheCounters) {
  const std::string path = Write("t.txt", "a\nb");
  File_Basis file;
  EXPECT_EQ(Read_all(file, File_Basis::kIn_text, path, 0), (Records{"a", "b"}));
  EXPECT_EQ(Read_all(file, File_Basis::kIn_text, path, 0), (Records{"a", "b"}));
  // Two records from each of the two reads: Open does not set the count back.
  EXPECT_EQ(file.Get_cnt_in(), 4);
}

TEST_F(File_Basis_test, ReadingAfterCloseFindsNothingReadAhead) {
  File_Basis file;
  ::testing::internal::CaptureStdout();
  file.Open(File_Basis::kIn_text, Write("t.txt", "a\nb\n"), "tester", 1, 0);
  std::string text;
  ASSERT_EQ(file.Get_record(text), 2);
  // Closed while "b" and the empty last record are still unread.
  file.Close();
  // The closed file still counts as input, so the call is not fatal. It behaves like an empty text
  // file, with one empty record and then the end, and "b" must not appear.
  EXPECT_EQ(file.Get_record(text), 2);
  EXPECT_EQ(text, "");
  EXPECT_EQ(file.Get_record(text), 1);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(File_Basis_test, OpenAndCloseTraces) {
  struct Case {
    int mode;
    const char* name;
    const char* count;
  };
  // The names are padded to 13 characters so the paths line up. Input modes report the records
  // read, output modes the record ends written.
  const Case cases[] = {
      {1, "IN TEXT      ", " cnt_in : 0"},  {2, "IN BINARY    ", " cnt_in : 0"},
      {3, "OUT TEXT     ", " cnt_out : 0"}, {4, "OUT BINARY   ", " cnt_out : 0"},
      {5, "APPEND TEXT  ", " cnt_out : 0"}, {6, "APPEND BINARY", " cnt_out : 0"},
  };
  // Has to exist beforehand, as the two input modes come first and do not create it.
  const std::string path = Write("f.dat", "");
  for (const Case& c : cases) {
    File_Basis file;
    ::testing::internal::CaptureStdout();
    file.Open(c.mode, path, "tester", 77, 0);
    file.Close();
    // The second close must print nothing; the expected text has one close line.
    file.Close();
    // Masking covers the number behind the unit tag. The caller's 77 at the end of the open line
    // stays and is compared as it is.
    EXPECT_EQ(Mask_line_numbers(::testing::internal::GetCapturedStdout()),
              std::string("  <templateV02> # File Open :  ") + c.name + " : " + path +
                  "  : tester : 77\n" + "  <templateV02> # File Close :                 " + path +
                  c.count + "\n");
  }
}

// A read known to yield a number of records is traced as reading them would
// be, for a file that does not even exist; other modes are refused.
TEST_F(File_Basis_test, AKnownReadTracesItsOpenAndItsCount) {
  const std::string path = Write("f.dat", "a\rb\r\nc");
  for (const int mode : {1, 2}) {
    // The real read supplies the expected trace, so the known read is measured against it and not
    // against a fixed text.
    File_Basis read;
    ::testing::internal::CaptureStdout();
    read.Open(mode, path, "tester", 77, 3);
    std::string_view record;
    while (read.Get_record_view(record) == 2) {
    }
    read.Close();
    const std::string traced = ::testing::internal::GetCapturedStdout();
    File_Basis known;
    ::testing::internal::CaptureStdout();
    known.Trace_known_read(mode, path, "tester", 77, 3, read.Get_cnt_in());
    // Compared without masking, so the source line numbers in the two traces must agree as well.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), traced);
    EXPECT_EQ(known.Get_cnt_in(), mode == 1 ? 3 : 2);  // six bytes: two binary records
    // No file was opened for the known read, so the object still writes to standard output.
    EXPECT_TRUE(known.Is_console());
  }
  File_Basis none;
  ::testing::internal::CaptureStdout();
  none.Trace_known_read(1, dir + "/missing.dat", "tester", 5, 0, 2);
  EXPECT_EQ(Mask_line_numbers(::testing::internal::GetCapturedStdout()),
            "  <templateV02> # File Open :  IN TEXT       : " + dir +
                "/missing.dat  : tester : 5\n  <templateV02> # File Close :                 " +
                dir + "/missing.dat cnt_in : 2\n");
  // Mode 3 is an output mode, and a known read accepts modes 1 and 2.
  EXPECT_EXIT(
      {
        Input_at_end();
        none.Trace_known_read(3, path, "tester", 5, 0, 2);
      },
      ::testing::ExitedWithCode(2),
      Stderr_is("* <templateV02> #  lk_1_Enum_open error  ;  3 tester : 5\n"));
}

// The reads that come before the records: no trace; a missing file or a
// folder cannot be read as a file; two files are read side by side only when
// both can be read and have one size.
TEST_F(File_Basis_test, QuietReadsTraceNothingAndReadOnlyFiles) {
  const std::string a = Write("a.dat", "x\ny\n");
  const std::string same = Write("same.dat", "x\ny\n");
  const std::string other = Write("other.dat", "x\nz\n");
  const std::string longer = Write("longer.dat", "x\ny\nz");
  const std::string missing = Path("missing.dat");
  ::testing::internal::CaptureStdout();
  Input_bytes bytes;
  EXPECT_TRUE(File_Basis::Read_file_quietly(a, nullptr, bytes));
  EXPECT_EQ(std::string(bytes.data.get(), bytes.size), "x\ny\n");
  EXPECT_EQ(bytes.line_ends, 2);
  for (const std::string& name : {missing, dir}) {
    EXPECT_FALSE(File_Basis::Read_file_quietly(name, nullptr, bytes)) << name;
    // The object still held the four bytes of the earlier read, so a failed read has to reset the
    // size.
    EXPECT_EQ(bytes.size, 0u);
    EXPECT_FALSE(File_Basis::Can_read_file(name)) << name;
  }
  EXPECT_TRUE(File_Basis::Can_read_file(a));
  // The part before the zero byte names a readable file, but the whole name must be judged.
  EXPECT_FALSE(File_Basis::Can_read_file(a + std::string(1, '\0') + "x"));
  Side_by_side seen;
  EXPECT_TRUE(File_Basis::Compare_files_quietly(a, same, seen));
  EXPECT_TRUE(seen.equal);
  EXPECT_EQ(seen.line_ends, 2);
  // The result says whether the two files could be compared, and the equal member says how it came
  // out. A difference between files of one size is therefore a success with equal false.
  EXPECT_TRUE(File_Basis::Compare_files_quietly(a, other, seen));
  EXPECT_FALSE(seen.equal);
  // A different size, a missing file and a folder are refused in either argument position.
  for (const std::string& name : {longer, missing, dir}) {
    EXPECT_FALSE(File_Basis::Compare_files_quietly(a, name, seen)) << name;
    EXPECT_FALSE(File_Basis::Compare_files_quietly(name, a, seen)) << name;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A fresh output replaces a file by a new one (a second name of the old file
// keeps its bytes); the text of a written file goes behind another's.
TEST_F(File_Basis_test, FreshOutputAndTheCopyOfOneFileBehindAnother) {
  const std::string kept = Write("kept.dat", "earlier");
  const std::string body_name = Path("body.dat");
  // Gives the old file a second name under which the output is about to be made. If the output
  // truncated the file in place, kept.dat would lose its text as well.
  std::filesystem::create_hard_link(kept, body_name);
  ::testing::internal::CaptureStdout();
  File_Basis body;
  body.Open_new(File_Basis::kOut_text, body_name, "tester", 1);
  body.Get_stream() << "b1";
  body.Put_Separate(2, 1);
  // Closed first, so that its text is completely on disk when it is appended below.
  body.Close();
  File_Basis result;
  result.Open(File_Basis::kOut_text, Path("result.dat"), "tester", 2, 0);
  result.Get_stream() << "h";
  result.Put_Separate(2, 1);
  // Adds the text after the "h" line already written, and body.dat keeps its own content.
  result.Append_text_of(body);
  result.Close();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Read(kept), "earlier");
  EXPECT_EQ(Read(body_name), "b1" + kText_line_end);
  EXPECT_EQ(Read(Path("result.dat")), "h" + kText_line_end + "b1" + kText_line_end);
}

TEST_F(File_Basis_test, OpenFailuresAreFatalWithoutPause) {
  // The folder "no" does not exist, so the output modes cannot create the file either.
  const std::string missing = Path("no/such.txt");
  struct Case {
    int mode;
    std::string message;
  };
  // Modes run from 1 to 6. The values 0 and 7, just outside, are refused with a different message
  // that does not name the file.
  const Case cases[] = {
      {1, " function : 1 file : " + missing + " cannot open  tester : 77"},
      {2, " function : 2 file : " + missing + " cannot open  tester : 77"},
      {4, " function : 4 file : " + missing + " cannot open  tester : 77"},
      {5, " function : 5 file : " + missing + " cannot open  tester : 77"},
      {0, " lk_1_Enum_open error  ;  0 tester : 77"},
      {7, " lk_1_Enum_open error  ;  7 tester : 77"},
  };
  for (const Case& c : cases) {
    // The whole of standard error is compared, so a pause prompt after the diagnostic would fail
    // the case.
    EXPECT_EXIT(
        {
          Input_at_end();
          File_Basis file;
          file.Open(c.mode, missing, "tester", 77, 0);
        },
        ::testing::ExitedWithCode(2), Stderr_is("* <templateV02> # " + c.message + "\n"))
        << c.mode;
  }
  // A directory is not a file to read (refused before it is opened) or write.
  for (const int mode : {1, 2, 3}) {
    // The read modes find out that the path is a folder and say so, while the output mode reports
    // the plain open failure.
    const char* refusal = mode == 3 ? " cannot open  " : " 通常のfileではない  ";
    EXPECT_EXIT(
        {
          Input_at_end();
          File_Basis file;
          file.Open(mode, dir, "tester", 77, 0);
        },
        ::testing::ExitedWithCode(2),
        Stderr_is("* <templateV02> #  function : " + std::to_string(mode) + " file : " + dir +
                  refusal + "tester : 77\n"))
        << mode;
  }
  // A name holding a NUL byte is never opened under the part before it.
  Write("cut.txt", "x");
  // Passed on as a C string, this name would end at the zero byte and mean the existing cut.txt.
  const std::string cut = Path("cut.txt") + std::string(1, '\0') + "x";
  for (const int mode : {1, 3, 5}) {
    EXPECT_EXIT(
        {
          Input_at_end();
          File_Basis file;
          file.Open(mode, cut, "tester", 77, 0);
        },
        ::testing::ExitedWithCode(2),
        Stderr_is("* <templateV02> #  function : " + std::to_string(mode) + " file : " + cut +
                  " cannot open  tester : 77\n"))
        << mode;
  }
  // The children share the file system with this process, so an output mode that had opened the
  // shortened name and truncated it would show here.
  EXPECT_EQ(Read(Path("cut.txt")), "x");
}

// The warning log is written by its static destructor after the fatal exit; the
// file it could not create must leave it writing to standard output.
TEST_F(File_Basis_test, FailedOpenLeavesWritesOnTheConsole) {
  // EXPECT_EXIT checks standard error alone, so the child sends its standard output to this file
  // for the parent to read afterwards.
  const std::string console = Path("console.txt");
  // The warning is stored before the log has a file. Setting the file then fails in mode 3 and
  // exits, and the destructor that runs during the exit still has that warning to write.
  EXPECT_EXIT(
      {
        Input_at_end();
        if (std::freopen(console.c_str(), "w", stdout) == nullptr) std::abort();
        warning_log.Put_Warning(1, "tester", 5, " collected before the failure", kNo_value,
                                kNo_value);
        warning_log.Set_Warning_File(1, Path("no/such/warning.txt"));
      },
      ::testing::ExitedWithCode(2),
      Stderr_is("* <templateV02> #  function : 3 file : " + Path("no/such/warning.txt") +
                " cannot open  common1v02 : #\n"));
  EXPECT_NE(Read(console).find(" collected before the failure"), std::string::npos)
      << Read(console);
}

TEST_F(File_Basis_test, ReadingWhatIsNotInputIsFatal) {
  const std::string out = Path("out.txt");
  // An object that was never opened reports mode 0.
  EXPECT_EXIT(
      {
        Input_at_end();
        File_Basis file;
        std::string text;
        file.Get_record(text);
      },
      ::testing::ExitedWithCode(2),
      Stderr_is("* <templateV02> #  sw_open_mode がinput ではない　error  ;  0\n"));
  // An object opened for text output is refused in the same way, with its mode 3 in the message.
  EXPECT_EXIT(
      {
        Input_at_end();
        File_Basis file;
        file.Open(File_Basis::kOut_text, out, "tester", 1, 0);
        std::string text;
        file.Get_record(text);
      },
      ::testing::ExitedWithCode(2),
      Stderr_is("* <templateV02> #  sw_open_mode がinput ではない　error  ;  3\n"));
}

TEST_F(File_Basis_test, SeparatorKindsAndRecordEndCounts) {
  struct Case {
    int kind;
    int mode;
    char written;  // 0: nothing
    int counted;
  };
  // Separator 1 is ',', 2 is a line feed, 3 is ';' and counted only when a line feed.
  const Case cases[] = {
      {1, 1, ',', 0}, {2, 1, '\n', 1}, {3, 1, ';', 0}, {4, 1, '\n', 1}, {4, 2, ',', 0},
      {5, 1, ';', 0}, {5, 2, ',', 0},  {6, 1, 0, 0},   {6, 2, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string path = Path("sep.txt");
    File_Basis file;
    ::testing::internal::CaptureStdout();
    // Binary output, so that a line feed is one byte in the file on Windows too.
    file.Open(File_Basis::kOut_binary, path, "tester", 1, 0);
    file.Set_Separate(1, ',');
    file.Set_Separate(2, '\n');
    file.Set_Separate(3, ';');
    EXPECT_EQ(file.Put_Separate(c.kind, c.mode), 0);
    EXPECT_EQ(file.Get_cnt_out(), c.counted) << c.kind << " " << c.mode;
    file.Close();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Read(path), c.written ? std::string(1, c.written) : "") << c.kind << " " << c.mode;
  }
  // Kinds end at 6. The kind is checked even though no file has been opened.
  EXPECT_EXIT(
      {
        Input_at_end();
        File_Basis file;
        file.Put_Separate(7, 1);
      },
      ::testing::ExitedWithCode(2), Stderr_is("* <templateV02> #  Enum_separate error  ;  7\n"));
}

TEST_F(File_Basis_test, RecordEndsAreCountedOnlyAfterSetSeparate) {
  const std::string path = Path("count.txt");
  File_Basis file;
  ::testing::internal::CaptureStdout();
  file.Open(File_Basis::kOut_text, path, "tester", 1, 0);
  // The default separator 2 does write line ends, but they are not counted until a line feed has
  // been set explicitly.
  for (int i = 0; i < 3; ++i) file.Put_Separate(2, 1);
  EXPECT_EQ(file.Get_cnt_out(), 0);
  // The count follows the character and not the separator number: separator 1 set to a line feed
  // counts as well. The count goes 0, 1, 2 and stays at 2 for the '|'.
  file.Set_Separate(1, '\n');
  file.Put_Separate(1, 1);
  file.Set_Separate(2, '\n');
  file.Put_Separate(2, 1);
  file.Set_Separate(2, '|');
  file.Put_Separate(2, 1);
  EXPECT_EQ(file.Get_cnt_out(), 2);
  EXPECT_EQ(file.Get_char_separate(2), '|');
  file.Close();
  ::testing::internal::GetCapturedStdout();
  // Three uncounted and two counted ends, all written as the platform's text line end.
  std::string five_ends;
  for (int i = 0; i < 5; ++i) five_ends += kText_line_end;
  EXPECT_EQ(Read(path), five_ends + "|");
}

TEST_F(File_Basis_test, StreamGivesEmptyTextTheWidthOfOne) {
  const std::string path = Path("width.txt");
  {
    // Lives in an inner block because its destructor closes the file and prints the close trace,
    // which must happen while the capture is still on.
    File_Basis file;
    ::testing::internal::CaptureStdout();
    file.Open(File_Basis::kOut_text, path, "tester", 1, 0);
    file.Get_stream() << "";
    // One space and not two: the width applies to the first insertion after Get_stream and is used
    // up by it.
    file.Get_stream() << ""
                      << "";
    // Longer than one character, so the width adds nothing. The raw stream below sets no width,
    // and an empty text leaves nothing there.
    file.Get_stream() << 42 << "abc";
    file.Get_stream_raw() << "";
    file.Get_stream() << -7;
    file.Write_bytes(std::string_view("\0\x82\xa0", 3));
    // The destructor closes and so flushes the file.
  }
  ::testing::internal::GetCapturedStdout();
  // Twelve bytes: two spaces, "42", "abc", "-7" and the three raw bytes. The length is given
  // because of the zero byte.
  EXPECT_EQ(Read(path), std::string("  42abc-7\0\x82\xa0", 12));
}

TEST_F(File_Basis_test, ConsoleModeBeforeOpenAndAfterClose) {
  const std::string path = Path("console.txt");
  File_Basis file;
  EXPECT_TRUE(file.Is_console());
  ::testing::internal::CaptureStdout();
  // Before the file is opened, the empty text, separator 1 and separator 2 reach the console as a
  // space, a tab and a line feed.
  file.Get_stream() << "";
  file.Put_Separate(1, 1);
  file.Put_Separate(2, 1);
  file.Open(File_Basis::kOut_text, path, "tester", 1, 0);
  EXPECT_FALSE(file.Is_console());
  file.Get_stream() << "in file";
  file.Close();
  file.Get_stream() << "after";
  const std::string console = Mask_line_numbers(::testing::internal::GetCapturedStdout());
  // The traces go to standard output even while the object writes to its file. The line feed sent
  // to the console beforehand does not raise the closing count.
  EXPECT_EQ(console,
            " \t\n  <templateV02> # File Open :  OUT TEXT      : " + path + "  : tester : 1\n" +
                "  <templateV02> # File Close :                 " + path + " cnt_out : 0\nafter");
  EXPECT_EQ(Read(path), "in file");
}

TEST_F(File_Basis_test, OutputModesTruncateOrAppend) {
  const std::string path = Write("modes.txt", "old\n");
  struct Case {
    int mode;
    std::string after;
  };
  // The cases build on each other and must run in this order. The first drops "old", the two
  // append modes each add a line, and the last one truncates again. Text modes write the
  // platform's line end, binary modes a bare line feed.
  const Case cases[] = {
      {File_Basis::kOut_text, "l1" + kText_line_end},
      {File_Basis::kAppend_text, "l1" + kText_line_end + "l1" + kText_line_end},
      {File_Basis::kAppend_binary, "l1" + kText_line_end + "l1" + kText_line_end + "l1\n"},
      {File_Basis::kOut_binary, "l1\n"},
  };
  for (const Case& c : cases) {
    File_Basis file;
    ::testing::internal::CaptureStdout();
    file.Open(c.mode, path, "tester", 1, 0);
    file.Get_stream() << "l1";
    file.Put_Separate(2, 1);
    file.Close();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Read(path), c.after) << c.mode;
  }
}

}  // namespace
