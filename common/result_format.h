// The layout of a result file and of a block's entry in the summary list: the
// labels of the header lines, the verdicts, the column heads and the legend
// of the record lines, the codes of their first column and the all-match box.
//
// The comparison writes these texts (compare/result_header, result_lines,
// and the key definition's lines in common/key_data) and the report program
// reads them back (report/result_header, record_line, result_file); both take
// them from here, so that the two cannot drift apart. Every text is a narrow
// literal, Shift-JIS like the files. A header line is written as Field_line
// items, so a label and its value are apart by one separator.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace result_format {

// The first line: the label, the comparison number and the verdict.
inline constexpr std::string_view kTitle = "==========================   回目 ";
inline constexpr std::string_view kVerdict_all_match = " 全部一致 ";
inline constexpr std::string_view kVerdict_differ = "不一致";
inline constexpr std::string_view kVerdict_parameter_error = " パラメータ　エラー ";
// Stands for a value that is not known: the verdict and the counts of a
// summary entry of a block with several line ranges, an unmatched-range list
// outside a comparison.
inline constexpr std::string_view kStars = "*****";

// The file lines: the label, the name, the count label, the record count and,
// within a line range, the range's record count in parentheses.
inline constexpr std::string_view kNew_file = " --- 新ﾌｧｨﾙ名           : ";
inline constexpr std::string_view kOld_file = " --- 旧ﾌｧｲﾙ名           : ";
inline constexpr std::string_view kRecord_count = " ﾚｺｰﾄﾞ件数  : ";
inline constexpr std::string_view kBinary_size = " --- Binary Record Size : ";

// The count lines, two values each, and the unmatched-range lists.
inline constexpr std::string_view kKey_match = "    Key単位　ﾏｯﾁ件数　  : ";
inline constexpr std::string_view kRecord_match = " ﾚｺｰﾄﾞ単位　ﾏｯﾁ件数 : ";
inline constexpr std::string_view kNew_unmatch = "    新ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数   : ";
inline constexpr std::string_view kOld_unmatch = " 旧ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数  : ";
inline constexpr std::string_view kNew_unmatch_list = "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ : ";
inline constexpr std::string_view kOld_unmatch_list = "    旧ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ : ";

// The option lines ("label : value"), each present only when it applies.
inline constexpr std::string_view kKind_file = "    ｺﾝﾍﾟｱｰ 種類 ファイル: ";
inline constexpr std::string_view kKind_record = "    ｺﾝﾍﾟｱｰ 種類　ﾚｺｰﾄﾞ　: ";
inline constexpr std::string_view kReplacement = "    表示不可文字置換　  : ";
inline constexpr std::string_view kMulti_byte_one = "    漢字１文字1でカウント  : ";
inline constexpr std::string_view kMulti_byte_two = "    漢字１文字2でカウント  : ";
inline constexpr std::string_view kHex_print = "    Hex Print              : ";
inline constexpr std::string_view kSeconds = "    処理時間            : ";

// The two range lines: a label, then "位置　<p> 　長さ <n>" for the current
// range or " (<p>-<n>)" for each range of the block.
inline constexpr std::string_view kNew_range = "         --- 範囲指定　: ";
inline constexpr std::string_view kOld_range = "                       : ";
inline constexpr std::string_view kNew_range_one = "新　位置　";
inline constexpr std::string_view kOld_range_one = "旧　位置　";
inline constexpr std::string_view kRange_length = " 　長さ ";
inline constexpr std::string_view kNew_range_all = "新　位置-長さ　";
inline constexpr std::string_view kOld_range_all = "旧　位置-長さ　";

// The first line of the key definition, which ends the header.
inline constexpr std::string_view kKey_title = "         --- Key指定              ";

// A summary entry ends with a rule of this many "=".
inline constexpr std::size_t kRule_width = 90;

// The column heads of the record lines, in column order: before the hex
// columns, the six hex heads (empty without hex columns), after them.
inline constexpr std::array<std::string_view, 9> kHeads_front = {
    "識別", "新unmatch cnt ",          "旧unmatch cnt",  "番号",          "--- 新ﾌｧｨﾙ data   -----",
    "番号", "--- 旧ﾌｧｲﾙ data   -----", "新ﾌｧｨﾙ ﾏｯﾁ部分", "旧ﾌｧｲﾙ ﾏｯﾁ部分"};
inline constexpr std::array<std::string_view, 6> kHeads_hex = {
    " --- 新ﾌｧｨﾙ data upper hex  ", " --- 新ﾌｧｨﾙ data lower hex  ", " --- 旧ﾌｧｨﾙ data upper hex  ",
    " --- 旧ﾌｧｨﾙ data lower hex  ", " --- 新ﾌｧｨﾙ hex ﾏｯﾁ部分",      " --- 旧ﾌｧｨﾙ hex ﾏｯﾁ部分"};
inline constexpr std::array<std::string_view, 2> kHeads_back = {"新ﾌｧｨﾙ ｱﾝﾏｯﾁ部分",
                                                                "旧ﾌｧｲﾙ ｱﾝﾏｯﾁ部分"};
// A record line has one column per head, each ended by a TAB, and a closing
// space.
inline constexpr std::size_t kColumns =
    kHeads_front.size() + kHeads_hex.size() + kHeads_back.size();

// The line under the column heads.
inline constexpr std::string_view kLegend =
    "<< 識別 0 : unmatch , 10 : match ,11 : key match , 12 : simple macth 20 : unmatch>>";

// The body of a comparison whose records are all equal: the box, its middle
// line saying whether a line range was compared.
inline constexpr std::string_view kBox_open = "   ";
inline constexpr std::string_view kBox_rule =
    " ********************************************************** ";
inline constexpr std::string_view kBox_blank =
    " *                                                        * ";
inline constexpr std::string_view kBox_all_match =
    " *    全件　MATCH                                         * ";
inline constexpr std::string_view kBox_range_all_match =
    " *    範囲指定内　全件MATCH                               * ";
// The lines of the box, kBox_open included; the middle one is the fourth.
inline constexpr std::size_t kBox_lines = 6;
inline constexpr std::size_t kBox_middle = 3;

}  // namespace result_format

// The codes of a record line's first column.
enum class Line_code {
  new_only = 0,     // a new record aligned with nothing
  equal = 10,       // an aligned pair of equal records
  key_match = 11,   // an unequal pair aligned by edit script (or by key)
  positional = 12,  // an unequal pair aligned by position
  old_only = 20,    // an old record aligned with nothing
};

inline constexpr std::array<Line_code, 5> kLine_codes = {
    Line_code::new_only, Line_code::equal, Line_code::key_match, Line_code::positional,
    Line_code::old_only};

// The code's text as the first column holds it.
constexpr const char* Line_code_text(Line_code code) {
  switch (code) {
    case Line_code::new_only:
      return "0";
    case Line_code::equal:
      return "10";
    case Line_code::key_match:
      return "11";
    case Line_code::positional:
      return "12";
    case Line_code::old_only:
      break;
  }
  return "20";
}
