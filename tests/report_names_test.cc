// vergla-report given Japanese names on its command line: the folder of a run
// and the page's name after -o. On Windows the arguments are read as wide
// text, so the names work under any ANSI code page; its messages name them,
// in Shift-JIS there (standard output and error are files here, never a
// console).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"
#include "tests/host_support.h"
#include "tests/report_files.h"

namespace {

namespace fs = std::filesystem;

fs::path Host(const char8_t* name) { return fs::path(std::u8string(name)); }

// How the program prints a name: in Shift-JIS on Windows (the narrow literal),
// like every text of the tool, as UTF-8 on POSIX.
std::string Printed([[maybe_unused]] const std::string& shift_jis,
                    [[maybe_unused]] const std::u8string& utf8) {
#ifdef _WIN32
  return shift_jis;
#else
  return std::string(utf8.begin(), utf8.end());
#endif
}

class ReportNames : public ::testing::Test {
 protected:
  void SetUp() override {
    program = e2e::Program_of_this_build("report", "vergla-report");
    ASSERT_FALSE(program.empty()) << "no vergla-report in the build tree";
    root = Make_temp_dir("vergla_report_names_");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // Runs the program in `root`; a POSIX host names files in UTF-8 here.
  e2e::Run_result Run(const std::vector<fs::path>& arguments) {
    e2e::Process process;
    process.program = program;
    process.arguments = arguments;
    process.folder = root;
    process.out_path = root + "/out.txt";
    process.err_path = root + "/err.txt";
    process.environment = {{"LC_ALL", "C.UTF-8"}};
    e2e::Run_result result;
    result.exit_code = e2e::Run_process(process);
    result.out = Read_text_file(process.out_path);
    result.err = Read_text_file(process.err_path);
    return result;
  }

  // A run of one block whose files have Japanese names, in the folder
  // `folder` (a host name relative to `root`).
  void Write_run(const fs::path& folder) {
    const fs::path run = fs::path(root) / folder;
    fs::create_directory(run);
    Write_file(run / "Pass.dat", "結果0.dat,結果1.dat,");
    Write_file(run / Host(u8"結果0.dat"),
               "実行環境 出力FILE  結果 比較対象指定FILE  list.txt\n       compare cnt :  1\n \n "
               "LIST :  Compare List\n" +
                   report_files::Header(1, "不一致") + std::string(90, '=') + "\n \n");
    Write_file(run / Host(u8"結果1.dat"),
               report_files::Result(1, {report_files::Equal_line(1, "a")}));
  }

  std::string program;
  std::string root;
};

TEST_F(ReportNames, AJapaneseFolderGetsItsPageBesideItsFiles) {
  Write_run(Host(u8"結果フォルダ"));
  const e2e::Run_result result = Run({Host(u8"結果フォルダ")});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const fs::path page = Host(u8"結果フォルダ") / Host(u8"結果.html");
  EXPECT_EQ(result.out, Printed("結果フォルダ\\結果.html", u8"結果フォルダ/結果.html") + "\n");
  EXPECT_NE(Read_file(fs::path(root) / page).find("<html lang=\"ja\">"), std::string::npos);
}

// The page gets the name as given; the message shows a character that code
// page 932 lacks as '?' on Windows.
TEST_F(ReportNames, APageNameIsWrittenAsGiven) {
  Write_run(Host(u8"結果フォルダ"));
  struct Case {
    const char8_t* name;
    std::string shift_jis;
  };
  const Case cases[] = {{u8"比較結果.html", "比較結果.html"}, {u8"résumé.html", "r?sum?.html"}};
  for (const Case& c : cases) {
    const e2e::Run_result result = Run({"-o", Host(c.name), Host(u8"結果フォルダ")});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, Printed(c.shift_jis, c.name) + "\n");
    EXPECT_TRUE(fs::exists(fs::path(root) / Host(c.name)));
  }
  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.path().extension() == ".html") written.push_back(entry.path().filename());
  std::sort(written.begin(), written.end());
  const std::vector<fs::path> expected = {Host(cases[1].name), Host(cases[0].name)};
  EXPECT_EQ(written, expected);
}

TEST_F(ReportNames, AMissingJapaneseFolderIsNamedInTheMessage) {
  const e2e::Run_result result = Run({Host(u8"無いフォルダ")});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err,
            "vergla-report: " + Printed("無いフォルダ", u8"無いフォルダ") + " is not a folder\n");
  EXPECT_EQ(result.out, "");
}

}  // namespace
