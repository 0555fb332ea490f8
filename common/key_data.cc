/*
 * Builds a key definition from its lines: a kind, then a separator with field positions, plain
 * column positions, or an unmatched-character limit. Set_from_record checks the order of the KEY_
 * lines and passes the words on to Set_kind, Set_separator or Add_entry. The kind decides which
 * later lines count as misplaced, so it has to arrive first. Mistakes do not stop the reading:
 * they are logged as warnings and leave sw_error at 1, which Print1 shows with the collected
 * values.
 */
#include "common/key_data.h"

#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/diagnostics.h"
#include "base/field_line.h"
#include "base/file_basis.h"
#include "common/record_words.h"
#include "common/result_format.h"
#include "common/warning.h"
#include "common/warning_group.h"

namespace {

// The number of the key line that `word` names (1 to 5), or 0 for none.
int Key_line_number(const std::string& word) {
  // The whole word has to match: KEY_3_Pos_Len at index 2 gives 3, a bare KEY_3 gives 0.
  static const char* const kNames[] = {"KEY_1_Kind_Sep_Pos", "KEY_2_Id_Sep", "KEY_3_Pos_Len",
                                       "KEY_4_SepPos_Len", "KEY_5_SepPos_Pos_Len"};
  for (int k = 0; k < 5; ++k) {
    if (word == kNames[k]) return k + 1;
  }
  return 0;
}

// Length of the prefix ("KEY_" and a digit) that orders the key lines.
constexpr std::size_t kPrefix_length = 5;

}  // namespace

Key_Data::Key_Data() { C_Init(); }

Key_Data::~Key_Data() { C_End(); }

// Empty kind, separator 0 and unmatch_num -1 stand for "not given"; the duplicate checks and
// Print1 test for these values. sw_error 2 means no error.
void Key_Data::C_Init() {
  kind_sep_pos.clear();
  id_separate = 0;
  // The refused-entry slot is set as well, so that copies never carry
  // indeterminate values; nothing reads it.
  for (int i = 0; i < kTable_slots; ++i) {
    pos_sep[i] = kNot_given;
    pos_col[i] = kNot_given;
    len[i] = kNot_given;
  }
  cnt_pos_len = 0;
  unmatch_num = -1;
  sw_error = 2;
  prev_id.clear();
}

void Key_Data::C_End() {}

// Logs the message and value, then the input record with its number. No reading step sets sw_error
// back to 2, so one report marks the definition until C_Init runs.
void Key_Data::Report(int line, const std::string& message, const std::string& value,
                      const std::string& record, int record_no) {
  warning_log.Put_Warning(1, kUnit_common, line, message, value, kNo_value);
  Put_Warning_Input_Close(kUnit_common, line, record, record_no);
  sw_error = 1;
}

int Key_Data::Set_from_record(int function, int record_no, File_Basis& /*file*/, void* /*owner*/,
                              int /*x*/, int /*y*/, int /*z*/, const std::string& record) {
  // The end call checks nothing, so input without a single key line finishes with sw_error still
  // 2.
  if (function == kFunction_end) return kRecord_taken;
  if (function != kFunction_record) {
    (Fatal::Raw() << kUnit_common << " : " << __LINE__
                  << " Key_Data::Set_from_record para no 1 エラー  " << function)
        .Pause_exit();
  }

  const std::vector<std::string> words = Get_leading_words(record, 4);
  const std::string& first = words[0];

  if (first.compare(0, 4, "KEY_") == 0) {
    const std::string id = first.substr(0, kPrefix_length);
    // Equal prefixes pass, which lets several KEY_3 lines each add an entry, while KEY_3 after
    // KEY_4 is refused. A refused line leaves prev_id at the higher prefix.
    if (id < prev_id) {
      warning_log.Put_Warning(1, kUnit_common, __LINE__,
                              " KEY_?  Record の ? 部分の数字が昇順でない エラー ", first,
                              kNo_value);
      warning_log.Put_Warning(1, kUnit_common, __LINE__,
                              "                                             (Id) ", id, kNo_value);
      warning_log.Put_Warning(1, kUnit_common, __LINE__,
                              "                                        (Prev Id) ", prev_id,
                              kNo_value);
      Put_Warning_Input_Close(kUnit_common, __LINE__, record, record_no);
      sw_error = 1;
      return 1;
    }
    prev_id = id;
  }

  const int key_line = Key_line_number(first);
  // An unknown name is skipped without a warning, but one starting with KEY_ has already moved
  // prev_id: after KEY_9, a KEY_3 line is out of order.
  if (key_line == 0) return 2;
  if (key_line == 1) {
    Set_kind(words, record, record_no);
  } else if (key_line == 2) {
    Set_separator(words, record, record_no);
  } else {
    Add_entry(key_line, words, record, record_no);
  }
  // A line with errors gets the same answer as a good one, so a caller learns of errors from
  // sw_error.
  return 1;
}

void Key_Data::Set_kind(const std::vector<std::string>& words, const std::string& record,
                        int record_no) {
  const std::string& kind = words[1];
  if (kind != kKind_sep && kind != kKind_pos && kind != kKind_unmatch) {
    Report(__LINE__, " Key種類          　 エラー (SEP , POS, UNMATCH)  ", kind, record, record_no);
    return;
  }
  // The first kind stays in force; a second KEY_1 line is reported and changes nothing.
  if (!kind_sep_pos.empty()) {
    Report(__LINE__, " Key種類 重複指定 エラー                (Key種類) ", kind_sep_pos, record,
           record_no);
    return;
  }
  kind_sep_pos = kind;
  if (kind != kKind_unmatch) return;
  if (!Parse_decimal_int32(words[2], unmatch_num)) {
    Report(__LINE__, " Key Unmatch not 数字 エラー           (指定数字) ", words[2], record,
           record_no);
  }
}

void Key_Data::Set_separator(const std::vector<std::string>& words, const std::string& record,
                             int record_no) {
  // Unlike a repeated kind, a repeated separator is reported and then still processed, so a valid
  // new character replaces the old one. One line can therefore raise several reports.
  if (id_separate != 0) {
    Report(__LINE__, " Id_Separate 重複指定 エラー             (Sep Id) ",
           std::string(1, id_separate), record, record_no);
  }
  const std::string& separator = words[1];
  if (kind_sep_pos != kKind_sep) {
    Report(__LINE__, " Key種類がSEPでない エラー              (Key種類) ", kind_sep_pos, record,
           record_no);
  }
  if (separator.empty()) {
    Report(__LINE__, " Id_Separate 指定なし エラー              (SepId) ", separator, record,
           record_no);
    id_separate = 0;
  } else if (separator == "TAB") {
    id_separate = '\t';
  } else if (separator.size() == 1) {
    id_separate = separator[0];
  } else {
    Report(__LINE__, " Id_Separate  2バイト　以上 エラー           (Id) ", separator, record,
           record_no);
  }
}

bool Key_Data::Read_number(const std::string& word, int32_t minimum, const char* not_number,
                           const char* too_small, int32_t& value, const std::string& record,
                           int record_no) {
  // The number goes into value only after both checks pass; a refused word leaves value as it was.
  int32_t number = 0;
  if (!Parse_decimal_int32(word, number)) {
    Report(__LINE__, not_number, word, record, record_no);
    return false;
  }
  if (number < minimum) {
    Report(__LINE__, too_small, word, record, record_no);
    return false;
  }
  value = number;
  return true;
}

void Key_Data::Add_entry(int key_line, const std::vector<std::string>& words,
                         const std::string& record, int record_no) {
  // This is the slot just past the counted entries. With the table full it equals
  // kLimit_pos_len_table, so the arrays need at least one slot more than the limit.
  const int slot = cnt_pos_len;
  bool kept = true;

  if (key_line == 3) {
    if (kind_sep_pos != kKind_pos) {
      Report(__LINE__, " Key種類がPOSでない エラー              (Key種類) ", kind_sep_pos, record,
             record_no);
      kept = false;
    }
  } else if (kind_sep_pos != kKind_sep) {
    Report(__LINE__, " Key種類がSEPでない エラー              (Key種類) ", kind_sep_pos, record,
           record_no);
    // A KEY_4 line keeps its entry under a wrong kind; the error is noted.
    if (key_line == 5) kept = false;
  }

  // After the name, KEY_5 with 2 3 4 gives pos_sep 2, pos_col 3, len 4; KEY_4 with 2 4 gives 2, 1,
  // 4; KEY_3 with 3 4 gives 0, 3, 4.
  std::size_t next_word = 1;
  if (key_line == 3) {
    pos_sep[slot] = 0;
  } else {
    // The &= evaluates its right side even when kept is already false, so every number on the line
    // is checked and reported, and next_word advances correctly.
    kept &= Read_number(words[next_word++], 0, " Key 位置指定 SepPos Not 数字 エラー       (位置) ",
                        " Key 位置指定 SepPos < 0 エラー            (位置) ", pos_sep[slot], record,
                        record_no);
  }
  if (key_line == 4) {
    pos_col[slot] = 1;
  } else {
    const char* not_number = key_line == 3 ? " Key 位置指定 Pos not 数字 エラー          (位置) "
                                           : " Key 位置指定 Pos Not 数字 エラー          (位置) ";
    kept &= Read_number(words[next_word++], 1, not_number,
                        " Key 位置指定 Pos <= 0  エラー             (位置) ", pos_col[slot], record,
                        record_no);
  }
  kept &= Read_number(words[next_word], 0, " Key Len Not 数字 エラー                   (長さ) ",
                      " Key Len < 0 エラー                        (長さ) ", len[slot], record,
                      record_no);

  // Clears a partly filled slot; the count has not moved, so the next entry line uses the same
  // slot.
  if (!kept) {
    pos_sep[slot] = kNot_given;
    pos_col[slot] = kNot_given;
    len[slot] = kNot_given;
  } else if (cnt_pos_len == kLimit_pos_len_table) {
    // Only a line that passed its checks gets here. The count stays at the limit, which leaves
    // this entry out of the table.
    warning_log.Put_Warning_Int(1, kUnit_common, __LINE__,
                                " key table over  エラー : limit_pos_len_table  ",
                                kLimit_pos_len_table, record);
    sw_error = 1;
  } else {
    ++cnt_pos_len;
  }
}

namespace {

const char* const kNot_given_text = "未指定";

std::string Table_value(int32_t value) {
  return value == Key_Data::kNot_given ? kNot_given_text : std::to_string(value);
}

}  // namespace

// Print1 handles 0 before calling this; for 0 the result would be a single NUL character.
std::string Key_Data::Separator_text() const {
  if (id_separate == '\t') return "TAB";
  return std::string(1, id_separate);
}

void Key_Data::Print1(int mode, File_Basis& file) const {
  if (mode != 1) {
    (Fatal(kUnit_common, __LINE__) << "  Key_Data::Print1 function エラー  "
                                   << " lk_1_function : " << mode)
        .Pause_exit();
  }
  (Field_line(file) << result_format::kKey_title).End();
  (Field_line(file) << "             kind_sep_pos       : "
                    << (kind_sep_pos.empty() ? kNot_given_text : kind_sep_pos))
      .End();
  (Field_line(file) << "             ｾﾊﾟﾚｰﾀ文字         : "
                    << (id_separate == 0 ? kNot_given_text : Separator_text()))
      .End();
  (Field_line(file) << "             Key指定情報　ｴﾗｰ   : " << (sw_error == 1 ? "有り" : "無し"))
      .End();
  (Field_line(file) << "             SEP位置 + 位置　+ 長さ   : ").End();
  for (int i = 0; i < cnt_pos_len; ++i) {
    (Field_line(file) << "                                           (" << i + 1 << ")"
                      << " pos_sep   : " << Table_value(pos_sep[i]) << " pos_col    : "
                      << Table_value(pos_col[i]) << " len       : " << Table_value(len[i]))
        .End();
  }
  (Field_line(file)
   << "             Unmatch 指定情報  : "
   << (unmatch_num < 0 ? kNot_given_text : std::to_string(unmatch_num))
   << "Unmatch 指定数以下の時Keyマッチしたものとして処理: 連続Spaceは１個のSpaceとして処理")
      .End();
}
