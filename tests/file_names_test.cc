// Shift-JIS file names through every call that names a file: reading,
// testing, comparing, writing and opening, under each way the host names files.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "base/text_helpers.h"
#include "compare/compare_sub.h"
#include "platform/document_opener.h"
#include "platform/host_file_name.h"
#include "tests/host_support.h"
#ifndef _WIN32
#include "tests/scoped_locale.h"
#endif

namespace {

namespace fs = std::filesystem;
using Host_text = fs::path::string_type;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Reads the binary file `name` twice as the comparison driver reads a block's
// two files, quietly, the second time against the first: true when the second
// read found the same bytes.
bool Compares_as_same(const std::string& name) {
  Compare_Sub block;
  block.sw_binary_file = 1;
  block.limit_size_record = 4;
  Input_bytes first;
  Input_bytes second;
  block.Get_cnt_record(name, first, nullptr);
  block.Get_cnt_record(name, second, &first);
  return first.read && second.same_as_other;
}

// A name as a definition file gives it (narrow literals are Shift-JIS), and the
// name the file has on the host.
struct Name_case {
  const char* label;
  std::string name;
  std::string utf8;   // POSIX under a UTF-8 codeset
  std::wstring wide;  // Windows; empty where the ANSI code page decides
};

const Name_case kNames[] = {
    {"ASCII", "plain.txt", "plain.txt", L"plain.txt"},
    {"Japanese", "旧データ.txt", Utf8(u8"旧データ.txt"), L"旧データ.txt"},
    {"trail byte 0x5C", "表.txt", Utf8(u8"表.txt"), L"表.txt"},
    {"not Shift-JIS", "bad\x81 .txt", "bad\x81 .txt", L""},
};

std::string Shown(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<fs::path> opened;

void Record_document(const fs::path& document) { opened.push_back(document); }

class File_names : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = Make_temp_dir("vergla_names_");
    opened.clear();
    Set_document_launcher(Record_document);
  }
  void TearDown() override {
    Set_document_launcher(nullptr);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // The name the system is given for the file `name` of the folder.
  std::string In_dir(const std::string& name) const { return dir.string() + "/" + name; }

  std::vector<Host_text> Names_on_disk() const {
    std::vector<Host_text> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes `text` as one line to `name` through the record file; returns its traces.
  static std::string Write_line(const std::string& name, const std::string& text) {
    ::testing::internal::CaptureStdout();
    File_Basis file;
    file.Open(File_Basis::kOut_text, name, "test", 1, 0);
    file.Get_stream_raw() << text << '\n';
    file.Close();
    return ::testing::internal::GetCapturedStdout();
  }

  static std::string Read_line(const std::string& name) {
    ::testing::internal::CaptureStdout();
    File_Basis file;
    file.Open(File_Basis::kIn_text, name, "test", 1, 0);
    std::string text;
    file.Get_record(text);
    file.Close();
    ::testing::internal::GetCapturedStdout();
    return text;
  }

  // Writes, reads, compares and opens every name of the table; `expected`
  // gives the host name of each, empty where the host chooses it.
  void Expect_names_work(Host_text (*expected)(const Name_case&), const char* setting) {
    for (const Name_case& c : kNames) {
      SCOPED_TRACE(std::string(c.label) + ", " + setting);
      const std::string name = In_dir(c.name);
      const std::string traces = Write_line(name, "line");
      // Traces show the name as it was given, whatever the host calls the file.
      EXPECT_NE(traces.find(" File Open :  OUT TEXT      : " + name + "  : test : 1"),
                std::string::npos);
      const std::vector<Host_text> on_disk = Names_on_disk();
      ASSERT_EQ(on_disk.size(), 1u) << "one file, in the folder itself";
      const Host_text host = expected(c);
      if (!host.empty()) {
        EXPECT_EQ(on_disk[0], host);
      }

      EXPECT_EQ(Is_file_exist(name), 1);
      EXPECT_EQ(Read_line(name), "line");
      EXPECT_TRUE(Compares_as_same(name));
      Open_document(name);
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_TRUE(opened[0] == dir / on_disk[0]) << Shown(opened[0]);

      opened.clear();
      fs::remove(dir / on_disk[0]);
      EXPECT_EQ(Is_file_exist(name), 2);
    }
  }

  fs::path dir;
};

#ifdef _WIN32

// Whatever the ANSI code page is, a valid name is read as code page 932.
TEST_F(File_names, EveryNameIsWrittenReadAndOpenedUnderItsHostName) {
  Expect_names_work([](const Name_case& c) { return c.wide; }, "Windows");
}

#else

TEST_F(File_names, EveryNameIsWrittenReadAndOpenedUnderItsHostName) {
  {
    Scoped_locale utf8("C.UTF-8");
    Expect_names_work([](const Name_case& c) { return c.utf8; }, "UTF-8 codeset");
  }
  {
    Scoped_locale ascii("C");
    Expect_names_work([](const Name_case& c) { return c.name; }, "ASCII codeset");
  }
}

// A tree that still holds Shift-JIS names is read where it stands; what is
// written goes to the converted name, which reading then prefers.
TEST_F(File_names, AShiftJisNameOnDiskIsReadUntilTheConvertedNameExists) {
  Scoped_locale utf8("C.UTF-8");
  const std::string name = In_dir("旧データ.txt");
  const std::string converted = dir.string() + "/" + Utf8(u8"旧データ.txt");
  std::ofstream(name) << "old\n";

  EXPECT_EQ(Is_file_exist(name), 1);
  EXPECT_EQ(Read_line(name), "old");
  EXPECT_TRUE(Compares_as_same(name));
  Open_document(name);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].native(), name);

  Write_line(name, "new");
  EXPECT_EQ(Names_on_disk(), (std::vector<Host_text>{"旧データ.txt", Utf8(u8"旧データ.txt")}));
  EXPECT_EQ(Read_line(name), "new");
  Open_document(name);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].native(), converted);
}

#endif

}  // namespace
