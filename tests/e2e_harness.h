// Harness of the end-to-end tests: runs the real vergla binary in a fresh
// folder and compares the files it writes with expectations written by hand.
//
// The binary is VERGLA_BINARY (set by a native test build), else entry/vergla
// of the build tree the test runs from. Each run happens in its own temporary
// folder, with standard input closed (tests/process_runner.h). On POSIX, PATH is
// led by a folder holding a fake xdg-open that records what the tool asks to
// open, and LC_ALL is the folder's `locale` (the C locale unless a test picks
// another), whose codeset decides how the tool names files on the host. The
// shell's open action of Windows leaves nothing a test can read, so there
// EXPECT_OPENED checks nothing.
//
// Files and console texts are read with their line ends normalised (the tool
// writes the platform's). Expected file texts may hold three masks: kDate_line
// (a whole line: the date-time line of a result header, " <date-time> "),
// kSeconds (the digits of a processing time) and kLine_no (the 4-column line
// number of a warning line, which follows the source code and not the input).
// Expected texts are narrow literals, so they are Shift-JIS like the output.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/cp932_text.h"
#include "tests/host_support.h"
#include "tests/process_runner.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace e2e {

inline const std::string kDate_line =
    "\x01"
    "DATE\x01";
inline const std::string kSeconds =
    "\x01"
    "SEC\x01";
inline const std::string kLine_no =
    "\x01"
    "LINE\x01";

struct Run_result {
  int exit_code = kKilled;
  std::string out;
  std::string err;
};

// Shift-JIS bytes shown as UTF-8, for readable failure messages.
inline std::string Readable(const std::string& sjis) { return Cp932_to_utf8(sjis); }

inline std::vector<std::string> Split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (start == text.size()) break;
  }
  return lines;
}

// True when `actual` reads exactly as `expected`, masks aside.
inline bool Matches_masked(const std::string& expected, const std::string& actual) {
  std::size_t e = 0;
  std::size_t a = 0;
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  while (e < expected.size()) {
    if (expected.compare(e, kDate_line.size(), kDate_line) == 0) {
      const auto end = actual.find('\n', a);
      if (end == std::string::npos || end - a < 3 || actual[a] != ' ' || actual[end - 1] != ' ')
        return false;
      a = end;
      e += kDate_line.size();
    } else if (expected.compare(e, kSeconds.size(), kSeconds) == 0) {
      const std::size_t begin = a;
      while (a < actual.size() && is_digit(actual[a])) ++a;
      if (a == begin) return false;
      e += kSeconds.size();
    } else if (expected.compare(e, kLine_no.size(), kLine_no) == 0) {
      if (a + 4 > actual.size()) return false;
      std::size_t k = a;
      while (k < a + 3 && actual[k] == ' ') ++k;
      for (; k < a + 4; ++k)
        if (!is_digit(actual[k])) return false;
      a += 4;
      e += kLine_no.size();
    } else {
      if (a >= actual.size() || actual[a] != expected[e]) return false;
      ++a;
      ++e;
    }
  }
  return a == actual.size();
}

// A result or summary text with what differs from one run to the next
// masked, for comparing two runs: the date-time lines and the processing times.
// The text may be read as it stands: a CR that ends a line is kept after the
// line's mask.
inline std::string Without_times(const std::string& text) {
  std::string masked;
  for (std::string line : Split_lines(text)) {
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    // The locale's date and time: ASCII letters, digits, blanks, '/' and ':'.
    bool date = line.size() > 2 && line.front() == ' ' && line.back() == ' ' &&
                std::count(line.begin(), line.end(), ':') == 2;
    for (const char c : line) {
      const bool ascii_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      date = date && (ascii_letter || (c >= '0' && c <= '9') || c == ' ' || c == '/' || c == ':');
    }
    if (date) line = "<date>";
    if (line.find("処理時間") != std::string::npos) {
      for (char& c : line)
        if (c >= '0' && c <= '9') c = '#';
    }
    masked += line + (cr ? "\r\n" : "\n");
  }
  return masked;
}

// The first line where the two texts part, for the failure message.
inline std::string Describe_difference(const std::string& expected, const std::string& actual) {
  const auto want = Split_lines(expected);
  const auto got = Split_lines(actual);
  for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
    const std::string w = i < want.size() ? want[i] : "<missing>";
    const std::string g = i < got.size() ? got[i] : "<missing>";
    if (!Matches_masked(w, g)) {
      return "line " + std::to_string(i + 1) + "\n  expected: [" + Readable(w) +
             "]\n  actual:   [" + Readable(g) + "]";
    }
  }
  return "the texts differ in their masks or line ends";
}

#define EXPECT_FILE_TEXT(expected, actual)                 \
  EXPECT_TRUE(::e2e::Matches_masked((expected), (actual))) \
      << ::e2e::Describe_difference((expected), (actual))

// What the tool asked to open, one argument a line (POSIX only, see above).
#ifdef _WIN32
#define EXPECT_OPENED(folder, expected) (void)(folder)
#else
#define EXPECT_OPENED(folder, expected) EXPECT_EQ((folder).Opened(), (expected))
#endif

// The program `name` in `folder` of the build tree this test runs from
// ("vergla.exe" for "vergla" on Windows); empty when it is not there.
inline std::string Program_of_this_build(const std::string& folder, const std::string& name) {
  std::error_code ignored;
#ifdef _WIN32
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  const auto self = std::filesystem::path(std::wstring(module, length));
  const auto beside = self.parent_path() / ".." / folder / (name + ".exe");
#else
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ignored);
  const auto beside = self.parent_path() / ".." / folder / name;
#endif
  return std::filesystem::exists(beside, ignored) ? beside.string() : std::string();
}

// A fresh folder for one run of the tool.
class Folder {
 public:
  Folder() {
    root = Make_temp_dir("vergla_e2e_");
    work = root + "/work";
    bin = root + "/bin";
    std::filesystem::create_directory(work);
    std::filesystem::create_directory(bin);
#ifndef _WIN32
    const std::string opener = bin + "/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << root
                          << "/opened.txt'; done\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
#endif
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string Path(const std::string& name) const { return work + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    const auto path = std::filesystem::path(Path(name));
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  // A text file the tool wrote, its line ends normalised.
  std::string Read(const std::string& name) const { return Read_text_file(Path(name)); }
  // What the tool asked to open, one argument a line.
  std::string Opened() const { return Read_text_file(root + "/opened.txt"); }

  // The run of the binary in the work folder with standard input closed, its
  // standard output and error into files beside the work folder, and the
  // folder's `environment` added (for a test that starts it its own way).
  Process Prepared() const {
    Process process;
    process.program = Binary();
    if (process.program.empty())
      ADD_FAILURE() << "VERGLA_BINARY is not set and no entry/vergla beside the tests";
    process.folder = work;
    process.out_path = root + "/stdout.txt";
    process.err_path = root + "/stderr.txt";
#ifndef _WIN32
    const char* old_path = std::getenv("PATH");
    process.environment = {{"PATH", bin + ":" + (old_path != nullptr ? old_path : "/usr/bin:/bin")},
                           {"LC_ALL", locale}};
#endif
    process.environment.insert(process.environment.end(), environment.begin(), environment.end());
    return process;
  }

  // Runs the binary as Prepared says.
  Run_result Run() const {
    Run_result result;
    const Process process = Prepared();
    if (process.program.empty()) return result;
    result.exit_code = Run_process(process);
    if (result.exit_code == kKilled) ADD_FAILURE() << "vergla was killed or ran over 60 s";
    result.out = Read_text_file(process.out_path);
    result.err = Read_text_file(process.err_path);
    return result;
  }

  std::string root;
  std::string work;
  std::string bin;
  std::string locale = "C";
  std::vector<std::pair<std::string, std::string>> environment;  // added for the run

 private:
  // VERGLA_BINARY, else the binary of the same build tree as this test.
  static std::string Binary() {
    if (const char* set = std::getenv("VERGLA_BINARY")) return set;
    return Program_of_this_build("entry", "vergla");
  }
};

// ---- Expected texts, built from the documented layouts.

inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// "%-14s  %4d  %-50s" and the values of one warning line; the line number is masked.
inline std::string Warning_line(const std::string& unit, const std::string& message,
                                const std::string& value1 = " ", const std::string& value2 = " ") {
  std::string line = unit;
  if (line.size() < 14) line.append(14 - line.size(), ' ');
  line += "  " + kLine_no + "  " + message;
  if (message.size() < 50) line.append(50 - message.size(), ' ');
  if (value1 != " ") line += " : " + value1;
  if (value2 != " ") line += " : " + value2;
  return line;
}

// The warning file: the list heading, then the lines as given.
inline std::string Warning_file(std::initializer_list<std::string> lines) {
  return " LIST : \t \n" + Lines(lines);
}

// One record line of a result body: 17 TAB-ended columns and a final space.
struct Record_line {
  std::string code{};
  std::string unmatch_new{}, unmatch_old{};  // both empty when both counts are 0
  std::string number_new{}, data_new{};
  std::string number_old{}, data_old{};
  std::string match_new{}, match_old{};
  std::string hex_new_upper{}, hex_new_lower{}, hex_old_upper{}, hex_old_lower{};
  std::string match_byte_new{}, match_byte_old{};
  std::string unmatched_new{}, unmatched_old{};

  std::string Text() const {
    std::string line;
    for (const std::string* column :
         {&code, &unmatch_new, &unmatch_old, &number_new, &data_new, &number_old, &data_old,
          &match_new, &match_old, &hex_new_upper, &hex_new_lower, &hex_old_upper, &hex_old_lower,
          &match_byte_new, &match_byte_old, &unmatched_new, &unmatched_old}) {
      line += *column + "\t";
    }
    return line + " ";
  }
};

inline std::string All_match_box(bool in_range) {
  return Lines({" ", "   ", " ********************************************************** ",
                " *                                                        * ",
                in_range ? " *    範囲指定内　全件MATCH                               * "
                         : " *    全件　MATCH                                         * ",
                " *                                                        * ",
                " ********************************************************** "});
}

inline std::string Body(std::initializer_list<Record_line> lines) {
  std::string text = " \n";
  for (const auto& line : lines) text += line.Text() + "\n";
  return text;
}

struct Line_range {
  int pos_old, len_old, pos_new, len_new;
};

// What the header of a result file (or of a summary entry) shows.
struct Header {
  int number = 1;
  std::string verdict;
  std::string name_new, name_old;
  int count_new = 0, count_old = 0;
  int window_new = 0, window_old = 0;  // 0: no window
  int binary_size = 0;                 // 0: text files
  std::string match_key = "0", match_all = "0", unmatch_new = "0", unmatch_old = "0";
  std::string unmatched_ranges_new = " ", unmatched_ranges_old = " ";
  std::string kind_file, kind_record;  // "SW_SIMPLE_COMPARE", "SW_SED_COMPARE" or empty
  std::string char_replace = ".";
  int byte_multi = 1;
  bool hex = false;
  bool has_current_range = false;
  Line_range current_range{};
  std::vector<Line_range> ranges;
  std::vector<std::string> key_lines;  // the key definition print

  std::string Common() const {
    std::string t;
    t += "==========================   回目  " + std::to_string(number) + " " + verdict + "\n";
    t += " \n" + kDate_line + "\n";
    auto file_line = [&](const char* label, const std::string& name, int count, int window) {
      t += std::string(label) + " " + name + "  ﾚｺｰﾄﾞ件数  :  " + std::to_string(count) + " ";
      if (window != 0) t += " ( " + std::to_string(window) + " ) ";
      t += " \n";
    };
    file_line(" --- 新ﾌｧｨﾙ名           : ", name_new, count_new, window_new);
    file_line(" --- 旧ﾌｧｲﾙ名           : ", name_old, count_old, window_old);
    if (binary_size != 0) t += " --- Binary Record Size :  " + std::to_string(binary_size) + "\n";
    t += "    Key単位　ﾏｯﾁ件数　  :  " + match_key + "  ﾚｺｰﾄﾞ単位　ﾏｯﾁ件数 :  " + match_all + "\n";
    t += "    新ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数   :  " + unmatch_new + "  旧ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数  :  " + unmatch_old +
         "\n";
    t += "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  " + unmatched_ranges_new + "\n";
    t += "    旧ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  " + unmatched_ranges_old + "\n";
    if (!kind_file.empty())
      t += "    ｺﾝﾍﾟｱｰ 種類 ファイル:  sw_kind_compare_file  :  " + kind_file + "\n";
    if (!kind_record.empty())
      t += "    ｺﾝﾍﾟｱｰ 種類　ﾚｺｰﾄﾞ　:  sw_kind_compare_record  :  " + kind_record + "\n";
    t += "    表示不可文字置換　  :  " + char_replace + "\n";
    if (byte_multi == 1) t += "    漢字１文字1でカウント  :  sw_byte_multi  :  SW_YES\n";
    if (byte_multi == 2) t += "    漢字１文字2でカウント  :  sw_byte_multi  :  SW_NO\n";
    if (hex) t += "    Hex Print              :  sw_hex_print  :  SW_YES\n";
    t += "    処理時間            :  " + kSeconds + "\n";
    if (has_current_range) {
      const Line_range& r = current_range;
      t += "         --- 範囲指定　: 新　位置　 " + std::to_string(r.pos_new) + "  　長さ  " +
           std::to_string(r.len_new) + "  \n";
      t += "                       : 旧　位置　 " + std::to_string(r.pos_old) + "  　長さ  " +
           std::to_string(r.len_old) + "  \n";
    } else {
      std::string new_side = "         --- 範囲指定　: 新　位置-長さ　 ";
      std::string old_side = "                       : 旧　位置-長さ　 ";
      for (const auto& r : ranges) {
        new_side += " ( " + std::to_string(r.pos_new) + " - " + std::to_string(r.len_new) + " ) ";
        old_side += " ( " + std::to_string(r.pos_old) + " - " + std::to_string(r.len_old) + " ) ";
      }
      t += new_side + " \n" + old_side + " \n";
    }
    for (const auto& line : key_lines) t += line + "\n";
    return t;
  }

  // The header of a result file.
  std::string Result_file() const {
    std::string t = Common() + " \n";
    t += "識別\t新unmatch cnt \t旧unmatch cnt\t番号\t--- 新ﾌｧｨﾙ data   -----\t番号\t"
         "--- 旧ﾌｧｲﾙ data   -----\t新ﾌｧｨﾙ ﾏｯﾁ部分\t旧ﾌｧｲﾙ ﾏｯﾁ部分\t";
    if (binary_size != 0 || hex) {
      t += " --- 新ﾌｧｨﾙ data upper hex  \t --- 新ﾌｧｨﾙ data lower hex  \t"
           " --- 旧ﾌｧｨﾙ data upper hex  \t --- 旧ﾌｧｨﾙ data lower hex  \t"
           " --- 新ﾌｧｨﾙ hex ﾏｯﾁ部分\t --- 旧ﾌｧｨﾙ hex ﾏｯﾁ部分\t";
    } else {
      t += "\t\t\t\t\t\t";
    }
    t += "新ﾌｧｨﾙ ｱﾝﾏｯﾁ部分\t旧ﾌｧｲﾙ ｱﾝﾏｯﾁ部分\t \n";
    t += "<< 識別 0 : unmatch , 10 : match ,11 : key match , 12 : simple macth 20 : unmatch>>\n";
    return t;
  }

  // The entry of the comparison in the summary file.
  std::string Summary_entry() const { return Common() + std::string(90, '=') + "\n \n"; }
};

// The key definition print without any key line.
inline std::vector<std::string> Key_lines(const std::string& kind = "未指定",
                                          const std::string& separator = "未指定",
                                          std::initializer_list<std::string> entries = {},
                                          const std::string& unmatch = "未指定") {
  std::vector<std::string> lines = {
      "         --- Key指定              ", "             kind_sep_pos       :  " + kind,
      "             ｾﾊﾟﾚｰﾀ文字         :  " + separator, "             Key指定情報　ｴﾗｰ   :  無し",
      "             SEP位置 + 位置　+ 長さ   : "};
  lines.insert(lines.end(), entries.begin(), entries.end());
  lines.push_back(
      "             Unmatch 指定情報  :  " + unmatch +
      " Unmatch 指定数以下の時Keyマッチしたものとして処理: 連続Spaceは１個のSpaceとして処理");
  return lines;
}

inline std::string Key_entry(int n, int pos_sep, int pos_col, int len) {
  return "                                           ( " + std::to_string(n) +
         " )  pos_sep   :  " + std::to_string(pos_sep) +
         "  pos_col    :  " + std::to_string(pos_col) + "  len       :  " + std::to_string(len);
}

// The summary file: the three header lines and the list of entries.
inline std::string Summary(const std::string& output, const std::string& list, int compare,
                           int match, int error, int unknown,
                           std::initializer_list<std::string> entries) {
  std::string t = "実行環境 出力FILE  " + output + " 比較対象指定FILE  " + list + "\n";
  t += std::string("     ") + " " + " compare cnt : " + " " + std::to_string(compare) +
       "  match cnt   :  " + std::to_string(match) +
       "  unmatch cnt   :  " + std::to_string(compare - match - error - unknown) +
       "  error cnt   :  " + std::to_string(error) + "  不明 cnt   :  " + std::to_string(unknown) +
       "\n";
  t += " \n LIST :  Compare List\n";
  for (const auto& entry : entries) t += entry;
  return t;
}

// envdef2.dat naming list.txt, the base R and the warning file w.txt.
inline const std::string kEnvdef =
    "NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw.txt\n";

inline const std::string kWorkbook = "比較リスト作成.xlsm";

}  // namespace e2e
