// End to end: a run whose compare list, compared files and output base name
// have Japanese names. The definition files give the names in Shift-JIS; on
// disk they are the host's (UTF-8 under a UTF-8 locale), and every report
// shows them as the definition gave them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"
#include "tests/host_support.h"

namespace {

namespace fs = std::filesystem;

// The host's name of a file given here in UTF-8.
fs::path Host(const char8_t* name) { return fs::path(std::u8string(name)); }

// The file `name` of the folder's work directory.
fs::path In_work(const e2e::Folder& folder, const fs::path& name) {
  return fs::path(folder.work) / name;
}

using Host_names = std::vector<fs::path::string_type>;

Host_names Names_in(const e2e::Folder& folder) {
  Host_names names;
  for (const auto& entry : fs::directory_iterator(folder.work))
    names.push_back(entry.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(E2eJapaneseNames, TheFilesAreFoundAndWrittenUnderTheirHostNames) {
  e2e::Folder folder;
  folder.locale = "C.UTF-8";
  Write_file(In_work(folder, "envdef2.dat"),
             "NAME_FILE_COMPARE\t比較リスト.txt\nNAME_FILE_OUTPUT_COMPARE\t結果\n"
             "FILE_INFO1_WARNING_FILE\t警告.txt\n");
  Write_file(In_work(folder, Host(u8"比較リスト.txt")),
             "NAME_FILE_OLD_COMPARE\t旧データ.txt\nNAME_FILE_NEW_COMPARE\t新表.txt\n"
             "SW_KIND_COMPARE_FILE\t3\n/*\n");
  Write_file(In_work(folder, Host(u8"旧データ.txt")), "abc\ndef\n");
  Write_file(In_work(folder, Host(u8"新表.txt")), "abc\ndef\n");
  const e2e::Run_result run = folder.Run();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");

  // The reports show the names as the definition files give them.
  e2e::Header h;
  h.verdict = " 全部一致 ";
  h.name_new = "新表.txt";
  h.name_old = "旧データ.txt";
  h.count_new = 3;
  h.count_old = 3;
  h.kind_file = "SW_SED_COMPARE";
  h.kind_record = "SW_SED_COMPARE";
  h.key_lines = e2e::Key_lines();
  h.match_all = "3";
  EXPECT_FILE_TEXT(h.Result_file() + e2e::All_match_box(false),
                   Read_text_file(In_work(folder, Host(u8"結果1.dat"))));
  h.unmatched_ranges_new = "*****";
  h.unmatched_ranges_old = "*****";
  EXPECT_FILE_TEXT(e2e::Summary("結果", "比較リスト.txt", 1, 1, 0, 0, {h.Summary_entry()}),
                   Read_text_file(In_work(folder, Host(u8"結果0.dat"))));
  EXPECT_EQ(Read_file(In_work(folder, "Pass.dat")), "結果0.dat,結果1.dat,");
  EXPECT_EQ(Read_file(In_work(folder, Host(u8"警告.txt"))), "");

  // Nothing was created under a Shift-JIS name.
  Host_names expected;
  for (const char8_t* name :
       {u8"Debug.dat", u8"Pass.dat", u8"envdef2.dat", u8"新表.txt", u8"旧データ.txt",
        u8"比較リスト.txt", u8"結果0.dat", u8"結果1.dat", u8"結果tempfile.dat", u8"警告.txt"})
    expected.push_back(Host(name).native());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names_in(folder), expected);
#ifndef _WIN32
  EXPECT_OPENED(folder, Host(u8"比較リスト作成.xlsm").native() + "\n");
#endif
}

}  // namespace
