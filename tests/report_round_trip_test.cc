// Round trip: the files of real runs of the tool (the bundled examples and
// generated runs with keys, Shift-JIS text, hex columns and line ranges) read
// back by the report program's reader, every field it reads checked against
// the files and settings the run was given. The writer and the reader share
// one layout; this is where the two meet without a browser.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/lead_byte.h"
#include "report/record_line.h"
#include "report/run_report.h"
#include "tests/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::Folder;

using e2e::Line_range;  // 1-based positions; a length of 0 runs to the end

// One block of a compare list, and what its two files hold.
struct Given_block {
  std::string old_name, new_name;
  std::string old_bytes, new_bytes;
  bool old_missing = false;
  int kind_file = 3;    // 1: position by position, 3: edit script
  int kind_record = 0;  // 0: not given
  int binary_size = 0;  // 0: text files
  bool hex = false;
  int byte_multi = 0;       // 0: not given
  std::string key_pos_len;  // "position<TAB>length" of one key field, or empty
  std::vector<Line_range> ranges;

  std::string List_entry() const {
    std::string t = "NAME_FILE_OLD_COMPARE\t" + old_name + "\nNAME_FILE_NEW_COMPARE\t" + new_name +
                    "\nSW_KIND_COMPARE_FILE\t" + std::to_string(kind_file) + "\n";
    if (kind_record != 0) t += "SW_KIND_COMPARE_RECORD\t" + std::to_string(kind_record) + "\n";
    if (byte_multi != 0) t += "SW_BYTE_MULTI\t" + std::to_string(byte_multi) + "\n";
    if (binary_size != 0) t += "SW_BINARY_FILE\t" + std::to_string(binary_size) + "\n";
    if (hex) t += "SW_HEX_PRINT\t1\n";
    if (!key_pos_len.empty()) t += "KEY_1_Kind_Sep_Pos\tPOS\nKEY_3_Pos_Len\t" + key_pos_len + "\n";
    for (const Line_range& r : ranges) {
      t += "RANGE_OLD_NEW\t" + std::to_string(r.pos_old) + "\t" + std::to_string(r.len_old) + "\t" +
           std::to_string(r.pos_new) + "\t" + std::to_string(r.len_new) + "\n";
    }
    return t + "/*\n";
  }

  // The records of a file: its lines (the piece after the last line end
  // included), or its fixed-size records.
  std::vector<std::string> Records(const std::string& bytes) const {
    std::vector<std::string> records;
    if (binary_size != 0) {
      for (std::size_t at = 0; at < bytes.size(); at += binary_size) {
        records.push_back(bytes.substr(at, binary_size));
      }
      return records;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
      records.push_back(bytes.substr(start, end - start));
    }
    records.push_back(bytes.substr(start));
    return records;
  }
  // Text comparisons count a double-byte character once unless told not to.
  int Byte_multi() const { return byte_multi != 0 ? byte_multi : (binary_size != 0 ? 0 : 1); }
};

// A record's text as a data column shows it: unprintable bytes replaced by
// ".", double-byte characters kept whole when they count once.
std::string Shown(const std::string& record, bool multi) {
  std::string shown = record;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    if (multi && i + 1 < shown.size() && Is_lead_byte(c) &&
        static_cast<unsigned char>(shown[i + 1]) >= 0x20) {
      ++i;
    } else if (c < 0x20 || c > 0x7E) {
      shown[i] = '.';
    }
  }
  return shown;
}

std::string Hex_row(const std::string& record, int shift) {
  std::string row;
  for (const char c : record)
    row += "0123456789ABCDEF"[(static_cast<unsigned char>(c) >> shift) & 15];
  return row;
}

// The numbers in a text, in order.
std::vector<long> Numbers_in(const std::string& text) {
  std::vector<long> numbers;
  for (std::size_t k = 0; k < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    numbers.push_back(std::stol(text.substr(k, end - k)));
    k = end;
  }
  return numbers;
}

std::string Text_of(std::string_view view) { return std::string(view); }

bool Has_option(const Result_header& h, const std::string& label, const std::string& value) {
  return std::any_of(h.options.begin(), h.options.end(), [&](const auto& option) {
    return option.first == label && option.second.find(value) != std::string::npos;
  });
}

// One side of a comparison: the records of its window, 0-based.
struct Window {
  int first = 0, count = 0;
};

Window Window_of(int records, int pos, int len) {
  const int first = std::min(pos - 1, records);
  const int count = len == 0 ? records - first : std::min(len, records - first);
  return {first, count};
}

// The header lines every result file and summary entry of the block share.
void Check_common_header(const Given_block& g, int number, const Result_header& h) {
  EXPECT_EQ(h.number, number);
  EXPECT_EQ(h.new_name, g.new_name);
  // A block refused for a missing old file shows no old name.
  EXPECT_EQ(h.old_name, g.old_missing ? "" : g.old_name);
  if (!g.old_missing) {
    EXPECT_EQ(h.new_count, std::to_string(g.Records(g.new_bytes).size()));
    EXPECT_EQ(h.old_count, std::to_string(g.Records(g.old_bytes).size()));
  }
  EXPECT_EQ(h.binary_size, g.binary_size == 0 ? "" : std::to_string(g.binary_size));
  EXPECT_EQ(Has_option(h, "ｺﾝﾍﾟｱｰ 種類 ファイル",
                       g.kind_file == 1 ? "SW_SIMPLE_COMPARE" : "SW_SED_COMPARE"),
            true);
  // The records' comparison is by edit script unless the block says otherwise.
  EXPECT_TRUE(Has_option(h, "ｺﾝﾍﾟｱｰ 種類　ﾚｺｰﾄﾞ",
                         g.kind_record == 1 ? "SW_SIMPLE_COMPARE" : "SW_SED_COMPARE"));
  EXPECT_EQ(Has_option(h, "Hex Print", "SW_YES"), g.hex);
  EXPECT_EQ(Has_option(h, "漢字１文字1でカウント", "SW_YES"), g.Byte_multi() == 1);
  EXPECT_TRUE(Has_option(h, "表示不可文字置換", "."));
  // The key definition: its kind, and the position and length of the field.
  std::string keys;
  for (const std::string& line : h.key_lines) keys += line + "\n";
  EXPECT_EQ(keys.find("POS") != std::string::npos, !g.key_pos_len.empty()) << keys;
  if (!g.key_pos_len.empty()) {
    const std::vector<long> given = Numbers_in(g.key_pos_len);
    const std::size_t entry = keys.find("pos_col");
    ASSERT_NE(entry, std::string::npos) << keys;
    const std::vector<long> shown = Numbers_in(keys.substr(entry));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(std::vector<long>(shown.begin(), shown.begin() + 2), given);
  }
}

// The unmatched ranges of one side, counted over the record lines, as the
// header lists them: by position, then length; "*****" outside a comparison.
std::vector<long> Unmatched_list(const std::map<std::pair<long, long>, long>& tally) {
  std::vector<long> list;
  for (const auto& [range, count] : tally) {
    list.insert(list.end(), {range.first, range.second, count});
  }
  return list;
}

// One result file: header, column heads and body against the given files.
void Check_result(const Given_block& g, int number, const Line_range* range,
                  const Result_file& file) {
  SCOPED_TRACE("comparison " + std::to_string(number));
  const Result_header& h = file.header;
  Check_common_header(g, number, h);
  if (g.old_missing) {
    EXPECT_EQ(h.verdict, Verdict::parameter_error);
    EXPECT_EQ(file.body, Body_kind::none);
    EXPECT_EQ(h.new_unmatch_list, "*****");
    return;
  }
  EXPECT_EQ(file.hex_columns, g.hex || g.binary_size != 0);
  const std::vector<std::string> olds = g.Records(g.old_bytes);
  const std::vector<std::string> news = g.Records(g.new_bytes);
  Window old_window{0, static_cast<int>(olds.size())};
  Window new_window{0, static_cast<int>(news.size())};
  if (range != nullptr) {
    old_window = Window_of(old_window.count, range->pos_old, range->len_old);
    new_window = Window_of(new_window.count, range->pos_new, range->len_new);
    EXPECT_EQ(h.new_window, std::to_string(new_window.count));
    EXPECT_EQ(h.old_window, std::to_string(old_window.count));
    EXPECT_EQ(Numbers_in(h.new_range), (std::vector<long>{range->pos_new, range->len_new}));
    EXPECT_EQ(Numbers_in(h.old_range), (std::vector<long>{range->pos_old, range->len_old}));
  } else {
    EXPECT_EQ(h.new_window, "");
    EXPECT_EQ(Numbers_in(h.new_range), std::vector<long>{});
  }

  if (file.body == Body_kind::all_match) {
    EXPECT_EQ(h.verdict, Verdict::all_match);
    EXPECT_EQ(h.record_match_count, std::to_string(old_window.count));
    EXPECT_EQ(old_window.count, new_window.count);
    for (int k = 0; k < old_window.count; ++k) {
      EXPECT_EQ(olds[old_window.first + k], news[new_window.first + k]);
    }
    return;
  }
  ASSERT_EQ(file.body, Body_kind::records);
  EXPECT_EQ(file.unreadable, std::vector<std::size_t>{});
  const bool multi = g.Byte_multi() == 1;
  int next_old = old_window.first + 1;  // 1-based line numbers, each seen once, in order
  int next_new = new_window.first + 1;
  int equal = 0, differing = 0, old_only = 0, new_only = 0;
  std::map<std::pair<long, long>, long> tally_new, tally_old;
  for (const std::string_view text : file.lines) {
    Record_line line;
    ASSERT_TRUE(Parse_record_line(text, line)) << e2e::Readable(std::string(text));
    const bool has_old = line.code != Line_code::new_only;
    const bool has_new = line.code != Line_code::old_only;
    const auto check_side =
        [&](bool has, std::string_view number_text, std::string_view data, std::string_view upper,
            std::string_view lower, std::string_view unmatched, int& next,
            const std::vector<std::string>& records,
            std::map<std::pair<long, long>, long>& tally) -> const std::string* {
      if (!has) {
        EXPECT_EQ(number_text, "");
        EXPECT_EQ(data, "");
        return nullptr;
      }
      EXPECT_EQ(number_text, std::to_string(next));
      const std::string& record = records.at(next - 1);
      ++next;
      EXPECT_EQ(Text_of(data), Shown(record, multi));
      if (file.hex_columns) {
        EXPECT_EQ(Text_of(upper), Hex_row(record, 4));
        EXPECT_EQ(Text_of(lower), Hex_row(record, 0));
      }
      std::vector<Byte_range> ranges;
      EXPECT_TRUE(Parse_unmatched_ranges(unmatched, ranges)) << Text_of(unmatched);
      for (const Byte_range& r : ranges) {
        EXPECT_LE(r.pos0 + r.len, record.size());
        ++tally[{static_cast<long>(r.pos0) + 1, static_cast<long>(r.len)}];
      }
      return &record;
    };
    const std::string* old_record =
        check_side(has_old, line.old_number, line.old_data, line.old_upper_hex, line.old_lower_hex,
                   line.old_unmatched, next_old, olds, tally_old);
    const std::string* new_record =
        check_side(has_new, line.new_number, line.new_data, line.new_upper_hex, line.new_lower_hex,
                   line.new_unmatched, next_new, news, tally_new);
    switch (line.code) {
      case Line_code::equal:
        ++equal;
        EXPECT_EQ(*old_record, *new_record);
        break;
      case Line_code::key_match:
      case Line_code::positional:
        ++differing;
        EXPECT_NE(*old_record, *new_record);
        EXPECT_EQ(line.code, g.kind_file == 1 ? Line_code::positional : Line_code::key_match);
        // Two texts that differ have unmatched parts; against an empty record
        // nothing is compared.
        if (!old_record->empty() && !new_record->empty()) {
          EXPECT_FALSE(line.old_unmatched.empty() && line.new_unmatched.empty())
              << e2e::Readable(std::string(text));
        }
        break;
      case Line_code::old_only:
        ++old_only;
        break;
      case Line_code::new_only:
        ++new_only;
        break;
    }
  }
  // Every record of the window is on a line, once.
  EXPECT_EQ(next_old, old_window.first + old_window.count + 1);
  EXPECT_EQ(next_new, new_window.first + new_window.count + 1);
  EXPECT_EQ(h.verdict, Verdict::differ);
  EXPECT_EQ(h.record_match_count, std::to_string(equal));
  EXPECT_EQ(h.key_match_count, std::to_string(differing));
  EXPECT_EQ(h.old_unmatch_count, std::to_string(old_only));
  EXPECT_EQ(h.new_unmatch_count, std::to_string(new_only));
  EXPECT_EQ(Numbers_in(h.new_unmatch_list), Unmatched_list(tally_new));
  EXPECT_EQ(Numbers_in(h.old_unmatch_list), Unmatched_list(tally_old));
}

// Runs the tool on the blocks (the files already in the folder) and checks
// what the report reader reads of the run.
void Run_and_check(const Folder& folder, const std::string& list_name,
                   const std::vector<Given_block>& blocks) {
  std::string list;
  for (const Given_block& g : blocks) list += g.List_entry();
  folder.Write(list_name, list);
  const e2e::Run_result result = folder.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;

  Run_report run;
  std::string error;
  ASSERT_TRUE(Load_run(folder.work, run, error)) << error;
  EXPECT_EQ(run.problems, std::vector<std::string>{});
  ASSERT_EQ(run.blocks.size(), blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const Given_block& g = blocks[b];
    const Block_report& block = run.blocks[b];
    const int number = static_cast<int>(b) + 1;
    EXPECT_EQ(block.number, number);
    ASSERT_TRUE(block.in_summary);
    {
      SCOPED_TRACE("summary entry " + std::to_string(number));
      Check_common_header(g, number, block.entry);
      if (g.ranges.size() > 1) {
        EXPECT_EQ(block.entry.verdict, Verdict::ranges);
        EXPECT_EQ(block.entry.key_match_count, "*****");
      }
      EXPECT_EQ(block.entry.new_unmatch_list, "*****");
    }
    const std::size_t files = std::max<std::size_t>(g.ranges.size(), 1);
    ASSERT_EQ(block.results.size(), files);
    for (std::size_t r = 0; r < files; ++r) {
      const Range_result& result_file = block.results[r];
      ASSERT_TRUE(result_file.loaded) << result_file.problem;
      EXPECT_EQ(result_file.range, g.ranges.size() > 1 ? static_cast<int>(r) + 1 : 0);
      Check_result(g, number, g.ranges.empty() ? nullptr : &g.ranges[r], result_file.file);
    }
  }
}

std::string Examples_folder() {
  return (fs::path(__FILE__).parent_path().parent_path() / "examples").string();
}

TEST(ReportRoundTrip, TheExamplesReadBackAsTheyWereGiven) {
  Folder folder;
  fs::copy(Examples_folder(), folder.work,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const auto read = [&](const std::string& name) { return Read_file(folder.Path(name)); };
  const auto block = [&](const std::string& stem, int kind_file) {
    Given_block g;
    g.old_name = "data/" + stem + "_old.txt";
    g.new_name = "data/" + stem + "_new.txt";
    g.kind_file = kind_file;
    g.old_bytes = read(g.old_name);
    g.new_bytes = read(g.new_name);
    return g;
  };
  std::vector<Given_block> blocks = {block("same", 3), block("sed", 3), block("pos", 1),
                                     block("key", 3), block("sjis", 1)};
  blocks[2].kind_record = 3;
  blocks[3].key_pos_len = "1\t3";
  blocks[4].kind_record = 3;
  blocks[4].byte_multi = 1;
  Given_block binary = block("bin", 1);
  binary.old_name = "data/bin_old.dat";
  binary.new_name = "data/bin_new.dat";
  binary.old_bytes = read(binary.old_name);
  binary.new_bytes = read(binary.new_name);
  binary.kind_record = 3;
  binary.binary_size = 8;
  binary.hex = true;
  blocks.push_back(binary);
  Given_block ranges = block("range", 3);
  ranges.ranges = {{2, 3, 2, 3}, {5, 1, 5, 1}};
  blocks.push_back(ranges);
  Given_block missing = block("same", 3);
  missing.old_name = "data/missing.txt";
  missing.old_bytes.clear();
  missing.old_missing = true;
  blocks.push_back(missing);
  // The bundled list is the one the tool reads; the blocks above restate it.
  const std::string bundled = read("compare_list.txt");
  Run_and_check(folder, "compare_list.txt", blocks);
  for (const Given_block& g : blocks) {
    EXPECT_NE(bundled.find("NAME_FILE_OLD_COMPARE\t" + g.old_name + "\n"), std::string::npos);
  }
}

// Random records: ASCII words, with Shift-JIS characters when `sjis`.
class Record_maker {
 public:
  explicit Record_maker(std::uint32_t seed) : random_(seed) {}

  std::string Text(bool sjis) {
    static const char* const kJapanese[] = {"東京", "ｶﾅ", "漢字", "表示", "ソ", "データ"};
    std::string text;
    const int pieces = Below(6);
    for (int k = 0; k < pieces; ++k) {
      if (sjis && Below(3) == 0) {
        text += kJapanese[Below(6)];
      } else {
        text += static_cast<char>('a' + Below(4));
        if (Below(4) == 0) text += ' ';
      }
    }
    return text;
  }
  // A copy of `records` with some changed, deleted and inserted.
  std::vector<std::string> Edited(const std::vector<std::string>& records, bool sjis,
                                  bool keep_count) {
    std::vector<std::string> out;
    for (const std::string& record : records) {
      const int action = Below(8);
      if (action == 0) {
        out.push_back(record + Text(sjis));  // changed
      } else if (action == 1 && !keep_count) {
        continue;  // deleted
      } else if (action == 2 && !keep_count) {
        out.push_back(Text(sjis));  // inserted
        out.push_back(record);
      } else {
        out.push_back(record);
      }
    }
    return out;
  }
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

 private:
  std::mt19937 random_;
};

std::string Joined_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ReportRoundTrip, GeneratedRunsReadBackAsTheyWereGiven) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Record_maker maker(seed);
    Folder folder;
    folder.Write("envdef2.dat", e2e::kEnvdef);
    std::vector<Given_block> blocks;
    const auto text_block = [&](const std::string& stem, bool sjis, bool keep_count) {
      std::vector<std::string> old_lines;
      for (int k = 0; k < 20 + maker.Below(20); ++k) old_lines.push_back(maker.Text(sjis));
      Given_block g;
      g.old_name = stem + "_old.txt";
      g.new_name = stem + "_new.txt";
      g.old_bytes = Joined_lines(old_lines);
      g.new_bytes = Joined_lines(maker.Edited(old_lines, sjis, keep_count));
      return g;
    };
    // Edit script over ASCII text.
    blocks.push_back(text_block("sed", false, false));
    // Position by position over Shift-JIS text, characters counted once, in hex.
    Given_block sjis = text_block("sjis", true, true);
    sjis.kind_file = 1;
    sjis.kind_record = 3;
    sjis.byte_multi = 1;
    sjis.hex = true;
    blocks.push_back(sjis);
    // Records matched by a three-byte key: unique keys, some records changed
    // after the key, some left out.
    {
      std::vector<std::string> old_lines, new_lines;
      for (int k = 0; k < 30; ++k) {
        const std::string key = std::to_string(100 + k);
        const std::string rest = maker.Text(true);
        old_lines.push_back(key + rest);
        const int action = maker.Below(6);
        if (action == 0) continue;
        new_lines.push_back(key + (action == 1 ? rest + "x" : rest));
      }
      Given_block keys;
      keys.old_name = "key_old.txt";
      keys.new_name = "key_new.txt";
      keys.old_bytes = Joined_lines(old_lines);
      keys.new_bytes = Joined_lines(new_lines);
      keys.key_pos_len = "1\t3";
      blocks.push_back(keys);
    }
    // Binary records of six bytes, any byte value, in hex.
    {
      Given_block binary;
      binary.old_name = "bin_old.dat";
      binary.new_name = "bin_new.dat";
      for (int k = 0; k < 6 * 12; ++k) {
        const char byte = static_cast<char>(maker.Below(256));
        binary.old_bytes += byte;
        binary.new_bytes += maker.Below(10) == 0 ? static_cast<char>(byte ^ 0x21) : byte;
      }
      binary.kind_file = 1;
      binary.kind_record = 3;
      binary.binary_size = 6;
      binary.hex = true;
      blocks.push_back(binary);
    }
    // Line ranges, the last one running to the end of both files.
    Given_block ranges = text_block("range", true, false);
    ranges.ranges = {{2, 5, 3, 4}, {9, 0, 10, 0}};
    blocks.push_back(ranges);
    // One range alone: its result file has no range number.
    Given_block one_range = text_block("one", false, true);
    one_range.ranges = {{4, 3, 4, 3}};
    blocks.push_back(one_range);

    for (const Given_block& g : blocks) {
      folder.Write(g.old_name, g.old_bytes);
      folder.Write(g.new_name, g.new_bytes);
    }
    Run_and_check(folder, "list.txt", blocks);
  }
}

}  // namespace
