// The key definition of one comparison block.
//
// Says how the records of the old and the new file are matched by key: by key
// fields at fixed byte positions ("POS"), by fields found behind a separator
// byte ("SEP"), or by tolerating a number of unmatched characters ("UNMATCH").
// The block reader hands it every line that is no other setting of the block;
// it takes the KEY_ lines, reports their errors to the warning log and keeps
// what was valid. The comparison driver cuts keys with Set_key_from_string,
// and the result report prints it with Print1.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "containers/node_basis.h"

class File_Basis;
class Int_Pair;
class Wk_Record;
template <class T>
class T_List_Save;

class Key_Data final : public Node_Basis {
 public:
  // At most this many key entries are kept; the tables have one slot more,
  // which receives a refused entry and is never read.
  static constexpr int kLimit_pos_len_table = 20;
  static constexpr int kTable_slots = kLimit_pos_len_table + 1;
  // Table value of a position or length that was not given.
  static constexpr int32_t kNot_given = -999;
  // What the entry accessors give outside the stored entries.
  static constexpr int32_t kNo_entry = -9;
  // The key kinds.
  static constexpr const char* kKind_sep = "SEP";
  static constexpr const char* kKind_pos = "POS";
  static constexpr const char* kKind_unmatch = "UNMATCH";

  Key_Data();
  Key_Data(const Key_Data&) = default;
  Key_Data& operator=(const Key_Data&) = default;
  ~Key_Data();

  void C_Init() override;
  void C_End() override;

  // Code 1: examines one line of the block; 2 = no key line, 1 = a key line
  // (valid or not). Code 9999: 2. Other codes are fatal.
  int Set_from_record(int function, int record_no, File_Basis& file, void* owner, int x, int y,
                      int z, const std::string& record) override;

  // Mode 1 writes the key definition to `file` (the console in console mode).
  void Print1(int mode, File_Basis& file) const;

  // Code 1: puts the key text of `source` into `destination` and, when
  // `positions` is given, appends one (position, length) pair per key field.
  // `record_no` and `label` ("Old File"/"New File") appear in warnings.
  int Set_key_from_string(int function, const Wk_Record& source, Wk_Record& destination,
                          T_List_Save<Int_Pair>* positions, int record_no,
                          const std::string& label);

  std::string Get_kind_sep_pos() const { return kind_sep_pos; }
  char Get_id_separate() const { return id_separate; }
  int32_t Get_cnt_pos_len() const { return cnt_pos_len; }
  int32_t Get_unmatch_num() const { return unmatch_num; }
  // Entry i (0-based); kNo_entry when i is not a stored entry.
  int32_t Get_pos_sep(int i) const { return Is_entry(i) ? pos_sep[i] : kNo_entry; }
  int32_t Get_pos_col(int i) const { return Is_entry(i) ? pos_col[i] : kNo_entry; }
  int32_t Get_len(int i) const { return Is_entry(i) ? len[i] : kNo_entry; }

 private:
  bool Is_entry(int i) const { return i >= 0 && i < cnt_pos_len; }

  // Handlers of the key lines; `words` are the leading words of `record`.
  void Set_kind(const std::vector<std::string>& words, const std::string& record, int record_no);
  void Set_separator(const std::vector<std::string>& words, const std::string& record,
                     int record_no);
  // A KEY_3, KEY_4 or KEY_5 line (`key_line` 3, 4 or 5): one new entry.
  void Add_entry(int key_line, const std::vector<std::string>& words, const std::string& record,
                 int record_no);
  // Reads a number of at least `minimum` into `value`; otherwise reports the
  // word with the matching message and answers false.
  bool Read_number(const std::string& word, int32_t minimum, const char* not_number,
                   const char* too_small, int32_t& value, const std::string& record, int record_no);
  // One error group: the message with its value, then the record and its number.
  void Report(int line, const std::string& message, const std::string& value,
              const std::string& record, int record_no);
  // The separator as written in reports: "TAB" for a TAB, else the byte.
  std::string Separator_text() const;
  // The description of entry i that closes a key extraction warning group.
  void Put_entry_description(int line, int i) const;

  // The steps of Set_key_from_string after the kinds that need no fields.
  // Key_fields holds where each key field of a record starts and how long it
  // is; `record_no` and `label` name the record in warnings.
  struct Key_fields;
  void Place_behind_separators(std::string_view text, const std::vector<int32_t>& separators,
                               Key_fields& fields, int record_no, const std::string& label) const;
  void Resolve_open_lengths(std::string_view text, const std::vector<int32_t>& separators,
                            Key_fields& fields) const;
  std::string Cut_fields(std::string_view text, Key_fields& fields, int record_no,
                         const std::string& label) const;
  void Note_positions(const Key_fields& fields, T_List_Save<Int_Pair>& positions,
                      std::string& key) const;
  // One warning group about key field i of a record: `lines` (message and
  // value each), then the record's text, its number and side, and the
  // description of entry i.
  struct Warning_item {
    const char* message;
    std::string value;
  };
  void Put_field_warning(int line, std::initializer_list<Warning_item> lines, std::string_view text,
                         int record_no, const std::string& label, int i) const;

  std::string kind_sep_pos;
  int32_t len[kTable_slots];
  int32_t cnt_pos_len;
  int32_t unmatch_num;
  int32_t pos_sep[kTable_slots];
  int32_t pos_col[kTable_slots];
  char id_separate;
  // The five-byte prefix of the last key line, for the order rule.
  std::string prev_id;
};
