// Reading one block of the compare list: its settings, their errors and the
// check of the block as a whole.
#include <new>
#include <string>
#include <vector>

#include "base/allocation.h"
#include "base/decimal.h"
#include "base/diagnostics.h"
#include "base/text_helpers.h"
#include "common/record_words.h"
#include "common/warning.h"
#include "common/warning_group.h"
#include "compare/compare_sub.h"

namespace {

// A code given by the first character of a value: '1' gives 1, '3' gives 2,
// anything else (an empty value too) 0.
int32_t Code_of(const std::string& value) {
  if (value.empty()) return 0;
  // Only the first character counts, so "12" gives 1 just as "1" does.
  if (value[0] == '1') return 1;
  if (value[0] == '3') return 2;
  return 0;
}

bool Is_end_record(const std::string& record) {
  return record.size() >= 2 && record[0] == '/' && record[1] == '*';
}

}  // namespace

// Takes the records of a block one at a time, giving kRecord_taken while the block goes on and the
// answer of Check_Block when it ends. A bad setting is not returned to the caller: it is logged
// and kept in sw_error, so the records after it are still read and their errors reported too.
int Compare_Sub::Set_from_record(int function, int record_no, File_Basis& file, void* owner, int x,
                                 int y, int z, const std::string& record) {
  // The end of the input closes the last block, which therefore needs no end record.
  if (function == kFunction_end) return Check_Block();
  if (function != kFunction_record) {
    (Fatal(kUnit_compare, __LINE__) << " "
                                    << " Data_Change para 1 error    "
                                    << " lk_1_function : " << function)
        .Pause_exit();
  }
  // Skipped before sw_block_open is touched, so blank records and those starting with '@' do not
  // open a block.
  if (record.empty() || record[0] == '@') return kRecord_taken;
  if (Is_end_record(record)) {
    // sw_block_open is 1 from the first setting until the end record, then 2. An end record before
    // any setting, or a second one in a row, is passed over without a check.
    if (sw_block_open != 1) return kRecord_taken;
    sw_block_open = 2;
    return Check_Block();
  }
  sw_block_open = 1;

  // The branches below index words[0] to words[4] without a size test, so they rely on getting
  // five entries even from a short record such as a bare SW_HEX_PRINT.
  const std::vector<std::string> words = Get_leading_words(record, 5);
  const std::string& key = words[0];
  const std::string& value = words[1];
  // Reports one error of this record: its first line, then the closing pair.
  auto report = [&](int line, const std::string& message, const std::string& value1,
                    const std::string& value2) {
    warning_log.Put_Warning(1, kUnit_compare, line, message, value1, value2);
    Put_Warning_Input_Close(kUnit_compare, line, record, record_no);
    // Compare_as tests this flag before it loads anything and then writes only the header of the
    // result file.
    sw_error = 1;
  };

  if (key == "NAME_FILE_NEW_COMPARE") {
    // The first accepted name stays; a second one is reported beside it and dropped. A name that
    // fails the checks below is not stored, so a later record can still supply one without
    // counting as a duplicate, though sw_error stays set.
    if (!name_file_new.empty()) {
      report(__LINE__, " NAME_FILE_NEW_COMPARE : 重複指定エラー 　　      ", name_file_new, value);
    } else if (Is_not_a_file(value)) {
      report(__LINE__, " NAME_FILE_NEW_COMPARE : 通常のfileではない       ", value, kNo_value);
    } else if (Is_file_exist(value) != 1) {
      report(__LINE__, " NAME_FILE_NEW_COMPARE : 指定fileが存在しない     ", value, kNo_value);
    } else {
      name_file_new = value;
    }
  } else if (key == "NAME_FILE_OLD_COMPARE") {
    if (!name_file_old.empty()) {
      report(__LINE__, " NAME_FILE_OLD_COMPARE : 重複指定エラー           ", name_file_old, value);
    } else if (Is_not_a_file(value)) {
      report(__LINE__, " NAME_FILE_OLD_COMPARE : 通常のfileではない       ", value, kNo_value);
    } else if (Is_file_exist(value) != 1) {
      report(__LINE__, " NAME_FILE_OLD_COMPARE : 指定fileが存在しない     ", value, kNo_value);
    } else {
      name_file_old = value;
    }
  } else if (key == "SW_HEX_PRINT") {
    // The value is not looked at: the keyword alone turns this on.
    sw_hex_print = 1;
  } else if (key == "SW_KIND_COMPARE_FILE") {
    // Nonzero doubles as "already given". With "1" and then "3", the code stays 1 and the second
    // record is reported; after an invalid value it is still 0, so the next record is taken as the
    // first.
    if (sw_kind_compare_file != 0) {
      report(__LINE__, " SW_KIND_COMPARE_FILE : 重複指定エラー          ",
             std::to_string(sw_kind_compare_file), value);
    } else if ((sw_kind_compare_file = Code_of(value)) == 0) {
      report(__LINE__, " SW_KIND_COMPARE_FILE : 指定エラー               ", value, kNo_value);
    }
  } else if (key == "SW_KIND_COMPARE_RECORD") {
    if (sw_kind_compare_record != 0) {
      report(__LINE__, " SW_KIND_COMPARE_RECORD : 重複 指定エラー         ",
             std::to_string(sw_kind_compare_record), value);
    } else if ((sw_kind_compare_record = Code_of(value)) == 0) {
      report(__LINE__, " SW_KIND_COMPARE_RECORD  : 指定エラー             ", value, kNo_value);
    }
  } else if (key == "CHAR_REPLACE") {
    if (value.empty()) {
      report(__LINE__, " CHAR_REPLACE : NULL エラー                       ", value, kNo_value);
    } else {
      // Only the first byte is taken, so a double-byte character never is.
      char_replace = value[0];
      // The byte is stored before this test, so "ab" leaves 'a' in char_replace as well as the
      // error.
      if (value.size() > 1) {
        report(__LINE__, " CHAR_REPLACE : 2バイト　以上 エラー         (Id) ", value, kNo_value);
      }
    }
  } else if (key == "SW_BYTE_MULTI") {
    // No duplicate test here: the last record wins, so "1" followed by "3" leaves 2, and an
    // invalid value puts the code back to 0.
    if ((sw_byte_multi = Code_of(value)) == 0) {
      report(__LINE__, " SW_BYTE_MULTI  : 指定エラー                      ", value, kNo_value);
    }
  } else if (key == "RANGE_OLD_NEW") {
    // Positions count from 1; Range_work subtracts 1 when it opens its windows. Whether a range
    // fits the files is checked only in Ranges_fit, once the records have been counted.
    int32_t pos_old = 0, len_old = 0, pos_new = 0, len_new = 0;
    if (Parse_decimal_int32(words[1], pos_old) && Parse_decimal_int32(words[2], len_old) &&
        Parse_decimal_int32(words[3], pos_new) && Parse_decimal_int32(words[4], len_new)) {
      auto* range = New_or_fatal<Range_Old_New_Compare>(kUnit_template, __LINE__, pos_old, len_old,
                                                        pos_new, len_new);
      // Ranges add up instead of replacing each other, and Compare_ranges takes them in list
      // order, writing a result file for each.
      list_range.Add(range);
    } else {
      report(__LINE__, " RANGE_OLD_NEW  : 数字 以外のエラー               ", kNo_value, kNo_value);
    }
  } else if (key == "SW_BINARY_FILE") {
    int32_t size = 0;
    // This becomes 1 only with a nonzero size, so a record rejected for its size does not make the
    // next one a duplicate.
    if (sw_binary_file == 1) {
      report(__LINE__, " SW_BINARY_FILE : 重複指定 エラー                ",
             std::to_string(limit_size_record), record);
    } else if (!Parse_decimal_int32(value, size)) {
      report(__LINE__, " limit_size_record : 数字 以外エラー              ", value, kNo_value);
    } else {
      limit_size_record = size;
      // A size of 0 leaves sw_binary_file unset, so the checks in Check_Block go on treating the
      // block as text.
      if (size != 0) {
        sw_binary_file = 1;
      } else {
        report(__LINE__, " limit_size_record : 0 エラー                     ", value, kNo_value);
      }
    }
  } else {
    // Keywords not known above are offered to key_data, and an answer of 2 is reported as an
    // unknown card. key_data has an sw_error of its own, which Compare_as tests beside this one.
    const int answer =
        key_data.Set_from_record(kFunction_record, record_no, file, owner, x, y, z, record);
    if (answer == 2) {
      report(__LINE__, " 指定カード　識別　エラー                         ", kNo_value, kNo_value);
    } else if (sw_kind_compare_file == kSw_simple_compare) {
      // Reached only when SW_KIND_COMPARE_FILE came before the key record; Check_Block catches the
      // opposite order.
      report(__LINE__, " SW_SIMPLE_COMPAREではKEY指定不可エラー  (Logic)  ",
             std::to_string(sw_kind_compare_file), kNo_value);
    }
  }
  return kRecord_taken;
}

// Checks what no single record can show, namely missing settings and settings that exclude each
// other, and fills in defaults. It gives 2 for a block that names nothing and 1 for any other,
// even one with errors.
int Compare_Sub::Check_Block() {
  // A block that names nothing is not stored; whatever it set carries over
  // into the next block.
  if (name_file_old.empty() && name_file_new.empty() && sw_kind_compare_file == 0 &&
      sw_kind_compare_record == 0 && sw_byte_multi == 0) {
    return 2;
  }
  // All three settings are listed whichever is missing; the empty name or the 0 shows which.
  if (name_file_old.empty() || name_file_new.empty() || sw_kind_compare_file == 0) {
    warning_log.Put_Warning(
        1, kUnit_compare, __LINE__,
        " NAME_FILE_OLD OR NAME_FILE_NEW OR  SW_KIND_COMPARE_FILE 未指定 エラー  ", kNo_value,
        kNo_value);
    warning_log.Put_Warning(
        1, kUnit_compare, __LINE__,
        "                                                        (NAME_FILE_OLD) ", name_file_old,
        kNo_value);
    warning_log.Put_Warning(
        1, kUnit_compare, __LINE__,
        "                                                        (NAME_FILE_NEW) ", name_file_new,
        kNo_value);
    // The first argument is 2 on the last line of each message in this method and 1 on the lines
    // before it.
    warning_log.Put_Warning_Int(
        2, kUnit_compare, __LINE__,
        "                                                 (SW_KIND_COMPARE_FILE) ",
        sw_kind_compare_file, kNo_value);
    // No return here, so the remaining checks run and one pass reports every conflict.
    sw_error = 1;
  }
  // Empty when the block has no key, the same test by which Compare_as decides whether to build
  // key records.
  const std::string kind = key_data.Get_kind_sep_pos();
  if (sw_kind_compare_file == kSw_simple_compare && !kind.empty()) {
    warning_log.Put_Warning_Int(
        1, kUnit_compare, __LINE__,
        " SIMPLE_COMPAREではKEY指定不可エラー       (SW_KIND_COMPARE_FILE) ", sw_kind_compare_file,
        kNo_value);
    warning_log.Put_Warning(2, kUnit_compare, __LINE__,
                            "                                                         (Key種類) ",
                            kind, kNo_value);
    sw_error = 1;
  }
  if (sw_kind_compare_file == kSw_sed_compare) {
    if (sw_kind_compare_record != 0) {
      warning_log.Put_Warning(
          1, kUnit_compare, __LINE__,
          " SW_KIND_COMPARE_FILEがSED_COMPAREの時SW_KIND_COMPARE_RECORD指定不可エラー", kNo_value,
          kNo_value);
      warning_log.Put_Warning_Int(
          1, kUnit_compare, __LINE__,
          "                                             (SW_KIND_COMPARE_FILE) ",
          sw_kind_compare_file, kNo_value);
      warning_log.Put_Warning_Int(
          2, kUnit_compare, __LINE__,
          "                                           (SW_KIND_COMPARE_RECORD) ",
          sw_kind_compare_record, kNo_value);
      sw_error = 1;
    } else {
      // The record kind follows from the file kind here. The test above cannot tell this value
      // from one given in the list, so a second call on the same settings would report it as an
      // error.
      sw_kind_compare_record = kSw_sed_compare;
    }
  }
  if (sw_binary_file == 1) {
    // Only code 1 conflicts with a binary file; 2 passes, and 0 stays 0 because the default below
    // is for text blocks.
    if (sw_byte_multi == 1) {
      warning_log.Put_Warning_Int(
          1, kUnit_compare, __LINE__,
          " Binary File 指定の時はsw_byte_multi指定不可エラー (SW_BINARY_FILE)", sw_binary_file,
          kNo_value);
      warning_log.Put_Warning_Int(
          2, kUnit_compare, __LINE__,
          "                                                    (SW_BYTE_MULTI)", sw_byte_multi,
          kNo_value);
      sw_error = 1;
    }
  } else if (sw_byte_multi == 0) {
    sw_byte_multi = 1;
  }
  // A block with errors is counted as well; Compare_as still writes it a result file, holding the
  // header alone.
  ++cnt_block;
  warning_log.Set_Heading(kBlock_heading + std::to_string(cnt_block));
  return 1;
}
