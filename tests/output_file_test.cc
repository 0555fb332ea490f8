// An output file of the program: the line ends of a text output, the bytes
// it keeps in memory for the result file, and a file made only beyond its
// budget.
#include "platform/output_file.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/host_support.h"

namespace {

// A text output written in one large piece holds each line end the platform's
// way, also where an LF is the last or the first byte of one of the pieces
// (512 KiB) that the conversion takes at a time; a binary output holds the
// bytes as they stand.
TEST(Output_file_test, ALargeTextOutputEndsEachLineOnce) {
  const std::string dir = Make_temp_dir("crlf_");
  const std::size_t piece = std::size_t{512} << 10;
  std::string text = std::string(piece - 1, 'x') + "\n\n" + std::string(piece - 2, 'y') + "\n";
  text += std::string(3 * piece, 'z') + "\nend";
  for (const bool as_text : {true, false}) {
    const std::filesystem::path path = dir + "/out.txt";
    Output_file file;
    char area[4096];
    file.Use_buffer(area, sizeof area);
    ASSERT_TRUE(file.Open(path, false, as_text));
    file.sputn("head\n", 5);
    file.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_TRUE(file.Close());
    std::string expected;
    for (const char ch : "head\n" + text) {
      expected += ch == '\n' && as_text ? kText_line_end : std::string(1, ch);
    }
    EXPECT_TRUE(Read_file(path) == expected) << as_text;
  }
  std::filesystem::remove_all(dir);
}

// What a file keeps is the bytes as given, whole while they fit the budget
// (below and at it), dropped beyond it (above it, also by a last small
// write); the file holds the same bytes either way.
TEST(Output_file_test, WrittenBytesAreKeptWithinTheBudget) {
  const std::string dir = Make_temp_dir("keep_");
  const std::filesystem::path path = dir + "/out.txt";
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  const std::size_t size = text.size();
  for (const std::size_t budget : {std::size_t{0}, size - 1, size, size + 1, 4 * size}) {
    Output_file file;
    char area[1000];
    file.Use_buffer(area, sizeof area);
    ASSERT_TRUE(file.Open(path, false, true));
    EXPECT_EQ(file.Kept(), nullptr);
    file.Keep_written(budget);
    // In pieces of every size: gathered, and larger than the area.
    for (std::size_t at = 0, piece = 1; at < size; at += piece, piece = piece * 3 % 2900 + 1) {
      const std::size_t length = std::min(piece, size - at);
      file.sputn(text.data() + at, static_cast<std::streamsize>(length));
    }
    ASSERT_TRUE(file.Close());
    if (budget >= size) {
      ASSERT_NE(file.Kept(), nullptr) << budget;
      std::string kept;
      for (const std::string& piece : *file.Kept()) kept += piece;
      EXPECT_TRUE(kept == text) << budget;
    } else {
      EXPECT_EQ(file.Kept(), nullptr) << budget;
    }
    EXPECT_TRUE(Read_text_file(path) == text) << budget;
    // A new open keeps nothing until asked.
    ASSERT_TRUE(file.Open(path, false, true));
    EXPECT_EQ(file.Kept(), nullptr);
    file.Close();
  }
  std::filesystem::remove_all(dir);
}

// A deferred file within its budget is never made, and its bytes are only
// kept; beyond it the file is made with every byte written (line ends the
// platform's way), also those kept before, and the copy is dropped.
TEST(Output_file_test, ADeferredFileIsMadeOnlyBeyondItsBudget) {
  const std::string dir = Make_temp_dir("deferred_");
  const std::filesystem::path path = dir + "/out.txt";
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  const std::size_t size = text.size();
  for (const std::size_t budget : {std::size_t{1}, size - 1, size, 4 * size}) {
    std::filesystem::remove(path);
    Output_file file;
    char area[1000];
    file.Use_buffer(area, sizeof area);
    file.Open_deferred(path, true, budget);
    for (std::size_t at = 0, piece = 1; at < size; at += piece, piece = piece * 3 % 2900 + 1) {
      file.sputn(text.data() + at, static_cast<std::streamsize>(std::min(piece, size - at)));
    }
    ASSERT_TRUE(file.Close()) << budget;
    const bool fits = budget >= size;
    EXPECT_EQ(file.Created(), !fits) << budget;
    EXPECT_EQ(std::filesystem::exists(path), !fits) << budget;
    if (fits) {
      // Taken, the pieces hold no more memory than their bytes need.
      std::string kept;
      std::size_t capacity = 0;
      for (const std::string& piece : file.Take_kept()) {
        kept += piece;
        capacity += piece.capacity();
      }
      EXPECT_TRUE(kept == text) << budget;
      EXPECT_LT(capacity, 2 * size) << budget;
      EXPECT_EQ(file.Kept(), nullptr);
    } else {
      EXPECT_EQ(file.Kept(), nullptr) << budget;
      EXPECT_TRUE(Read_text_file(path) == text) << budget;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
