// Result, summary and pass files written by hand, for the tests of the report
// program. The texts are narrow literals, so they are Shift-JIS like the files
// the comparison writes.
#pragma once

#include <string>
#include <vector>

namespace report_files {

// The header of comparison `number` with the verdict text as written (" 全部一致 ",
// "不一致", " パラメータ　エラー ", "*****"), as a result file holds it.
inline std::string Header(int number, const std::string& verdict) {
  return "==========================   回目  " + std::to_string(number) + " " + verdict +
         "\n"
         " \n"
         " Thu Dec 24 20:32:23 2026 \n"
         " --- 新ﾌｧｨﾙ名           :  new.txt  ﾚｺｰﾄﾞ件数  :  6  ( 3 )  \n"
         " --- 旧ﾌｧｲﾙ名           :  old.txt  ﾚｺｰﾄﾞ件数  :  5  \n"
         "    Key単位　ﾏｯﾁ件数　  :  1  ﾚｺｰﾄﾞ単位　ﾏｯﾁ件数 :  2\n"
         "    新ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数   :  1  旧ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数  :  0\n"
         "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  {2-1} 1件 / \n"
         "    旧ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  {2-1} 1件 / {5-2} 3件 / \n"
         "    ｺﾝﾍﾟｱｰ 種類 ファイル:  sw_kind_compare_file  :  SW_SED_COMPARE\n"
         "    表示不可文字置換　  :  .\n"
         "    処理時間            :  7\n"
         "         --- 範囲指定　: 新　位置　 2  　長さ  3  \n"
         "                       : 旧　位置　 2  　長さ  3  \n"
         "         --- Key指定              \n"
         "             kind_sep_pos       :  未指定\n";
}

// The column heads and the legend that follow the header.
inline std::string Heads(bool hex) {
  return std::string(
             " \n識別\t新unmatch cnt \t旧unmatch cnt\t番号\t--- 新ﾌｧｨﾙ data   -----\t番号\t"
             "--- 旧ﾌｧｲﾙ data   -----\t新ﾌｧｨﾙ ﾏｯﾁ部分\t旧ﾌｧｲﾙ ﾏｯﾁ部分\t") +
         (hex ? " --- 新ﾌｧｨﾙ data upper hex  \t --- 新ﾌｧｨﾙ data lower hex  \t --- 旧ﾌｧｨﾙ data "
                "upper hex  \t --- 旧ﾌｧｨﾙ data lower hex  \t --- 新ﾌｧｨﾙ hex ﾏｯﾁ部分\t --- "
                "旧ﾌｧｨﾙ hex ﾏｯﾁ部分\t"
              : "\t\t\t\t\t\t") +
         "新ﾌｧｨﾙ ｱﾝﾏｯﾁ部分\t旧ﾌｧｲﾙ ｱﾝﾏｯﾁ部分\t \n"
         "<< 識別 0 : unmatch , 10 : match ,11 : key match , 12 : simple macth 20 : unmatch>>\n";
}

// A whole result file with these record lines (each without its line feed).
inline std::string Result(int number, const std::vector<std::string>& lines, bool hex = false) {
  std::string text = Header(number, "不一致") + Heads(hex) + " \n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// An equal pair of text records on line `number` of both files.
inline std::string Equal_line(int number, const std::string& text) {
  const std::string n = std::to_string(number);
  return "10\t\t\t" + n + "\t" + text + "\t" + n + "\t" + text + "\t\t\t\t\t\t\t\t\t\t\t ";
}

// A differing pair: new and old text with their unmatched texts.
inline std::string Changed_line(int number, const std::string& new_text,
                                const std::string& old_text, const std::string& new_unmatched,
                                const std::string& old_unmatched) {
  const std::string n = std::to_string(number);
  return "11\t1\t1\t" + n + "\t" + new_text + "\t" + n + "\t" + old_text +
         "\t1,1,\t1,1,\t\t\t\t\t\t\t" + new_unmatched + "\t" + old_unmatched + "\t ";
}

}  // namespace report_files
