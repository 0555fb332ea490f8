/*
 * Checks the text record that the alignment works on: how it is filled from a file line or from
 * the key of another record, copied, moved, compared, printed and made printable. A record can
 * carry a table of its characters, which the tolerant comparison (mode 101) builds when it needs
 * it; copies must get their own, and a change of the text must drop it. Tolerant() runs that
 * comparison on fresh records, and Tolerant_in_full() works out the same answer by a complete
 * alignment, so that random texts can be checked against it. Output is captured from the console
 * form of File_Basis, and fatal calls run in child processes.
 */
#include "common/wk_record.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "align/t_compare.h"
#include "base/file_basis.h"
#include "common/key_data.h"
#include "common/wk_char.h"
#include "containers/int_node.h"
#include "containers/int_pair.h"
#include "containers/t_array.h"
#include "containers/t_list.h"

namespace {

// A record made here has no character table; compare1() in mode 101 adds one if it has to.
Wk_Record Record(const std::string& text) {
  Wk_Record record;
  record.data_record = text;
  return record;
}

// Lets a child that ends with a fatal message meet the end of its input instead of waiting for a
// key.
void Quiet_stdin() { std::freopen("/dev/null", "r", stdin); }

// What `print` writes to a record file in console mode (default separators:
// TAB, line feed, line feed).
template <class Print>
std::string Printed(const std::string& text, Print print) {
  Wk_Record record = Record(text);
  File_Basis console;
  testing::internal::CaptureStdout();
  print(record, console);
  return testing::internal::GetCapturedStdout();
}

// The result is 1 while the text is taken and 2 once the file has ended; then the record becomes
// empty whatever text is passed. The end is noticed by reading, not from the file's size: before
// the first Get_record() the text is still accepted, although the file has no bytes.
TEST(Wk_Record_Set_from_record, TakesTheTextUntilTheFileEnds) {
  // The process number keeps test runs that go on at the same time from using the same file.
  const std::string name = testing::TempDir() + "wk_record_empty_" + std::to_string(getpid());
  std::ofstream(name).close();
  File_Basis file;
  testing::internal::CaptureStdout();  // open and close traces
  file.Open(File_Basis::kIn_text, name, "test", 1, 0);
  Wk_Record record;
  EXPECT_EQ(record.Set_from_record(1, 1, file, nullptr, 0, 0, 0, "abc"), 1);
  EXPECT_EQ(record.data_record, "abc");
  std::string text;
  file.Get_record(text);
  file.Get_record(text);  // end of input
  EXPECT_EQ(record.Set_from_record(1, 2, file, nullptr, 0, 0, 0, "xyz"), 2);
  EXPECT_EQ(record.data_record, "");
  EXPECT_EQ(record.Set_from_record(9999, 3, file, nullptr, 0, 0, 0, ""), 2);
  // Closing writes a trace too, so it has to come before the capture ends.
  file.Close();
  testing::internal::GetCapturedStdout();
  std::remove(name.c_str());
}

// The key record receives the key of its source; the positions of the key
// fields go to the source's position list.
TEST(Wk_Record_Set_from_self, PutsTheKeyOfTheSourceIntoThisRecord) {
  File_Basis console;
  Key_Data by_position;
  // The first key line gives the kind of key, here by position; the second adds one field.
  by_position.Set_from_record(1, 1, console, nullptr, 0, 0, 0, "KEY_1_Kind_Sep_Pos\tPOS");
  by_position.Set_from_record(1, 2, console, nullptr, 0, 0, 0, "KEY_3_Pos_Len\t2\t3");
  Wk_Record source = Record("abcdef");
  Wk_Record key;
  T_List_Save<Int_Pair> positions;
  // The field starts at position 2, counted from 1, and is 3 long, so "abcdef" yields "bcd". The
  // position list counts from 0 and therefore receives 1 as the start.
  EXPECT_EQ(key.Set_from_self(1, &source, &by_position, &positions, 0, 1, "Old File"), 1);
  EXPECT_EQ(key.data_record, "bcd");
  ASSERT_EQ(positions.Get_cnt(), 1);
  EXPECT_EQ(positions.Get_first()->Get_pos0(), 1);
  EXPECT_EQ(positions.Get_first()->Get_len(), 3);

  // With the UNMATCH key the run of three spaces in "a   b" shrinks to one. No position list is
  // passed here, which the call accepts.
  Key_Data tolerant;
  tolerant.Set_from_record(1, 1, console, nullptr, 0, 0, 0, "KEY_1_Kind_Sep_Pos\tUNMATCH\t2");
  Wk_Record spaced = Record("a   b");
  EXPECT_EQ(key.Set_from_self(1, &spaced, &tolerant, nullptr, 0, 2, "New File"), 1);
  EXPECT_EQ(key.data_record, "a b");
}

// A record carrying the character table of its text.
Wk_Record Record_with_table(const std::string& text) {
  Wk_Record record = Record(text);
  // The record holds the only pointer to this table. The name differs from the one a copy gives
  // its table, so the copy test can tell the two apart.
  record.Wk_Char_tbl = new T_Array_Save<Wk_Char>(text.empty() ? 1 : static_cast<int>(text.size()),
                                                 " Wk_Char_tbl old ");
  Wk_Char work;
  Wk_Char::Set_tbl_from_string(work, 1, text, *record.Wk_Char_tbl);
  return record;
}

TEST(Wk_Record_copy, ACopyOwnsACopyOfTheCharacterTable) {
  // The source lives on the heap so that it can be destroyed before the copies are looked at; a
  // table shared with it would then be gone.
  auto* source =
      new Wk_Record(Record_with_table("\x82\xA0"
                                      "A"));
  source->node_mark = 5;
  source->sw_error = 1;
  Wk_Record copy(*source);
  // The target already has a table of another text, which the assignment must replace and not
  // keep.
  Wk_Record assigned = Record_with_table("xyz");
  assigned = *source;
  delete source;  // the copies must not share anything with it
  for (const Wk_Record* record : {&copy, &assigned}) {
    EXPECT_EQ(record->data_record,
              "\x82\xA0"
              "A");
    EXPECT_EQ(record->node_mark, 5);
    EXPECT_EQ(record->sw_error, 1);
    ASSERT_NE(record->Wk_Char_tbl, nullptr);
    EXPECT_EQ(record->Wk_Char_tbl->Get_name(), " Wk_Char_tbl ");
    // Three bytes give three entries: the double-byte character, its placeholder at index 1, and
    // "A" at index 2.
    ASSERT_EQ(record->Wk_Char_tbl->Get_cnt_element(), 3);
    EXPECT_EQ(record->Wk_Char_tbl->Get_element(1)->data_char, "2\x82\xA0");
    EXPECT_EQ(record->Wk_Char_tbl->Get_element(2)->data_char, "A");
  }
  Wk_Record plain = Record("p");
  // Assigning a record without a table must also take away the target's, which described the
  // earlier text.
  assigned = plain;
  EXPECT_EQ(assigned.Wk_Char_tbl, nullptr);
  // An empty table is not the same as none: an empty text gives a table with no entries, and the
  // pointer is set.
  Wk_Record empty_table(Record_with_table(""));
  ASSERT_NE(empty_table.Wk_Char_tbl, nullptr);
  EXPECT_EQ(empty_table.Wk_Char_tbl->Get_cnt_element(), 0);
}

// The table changes hands by its pointer, with no copying of entries. The source must end up with
// a null pointer, or two records would hold the same table, and with an empty text, ready to be
// filled again.
TEST(Wk_Record_copy, AMoveTakesTheTextAndTheTableOver) {
  Wk_Record source = Record_with_table("ab");
  source.node_mark = 5;
  const T_Array_Save<Wk_Char>* table = source.Wk_Char_tbl;
  Wk_Record moved(std::move(source));
  EXPECT_EQ(moved.data_record, "ab");
  EXPECT_EQ(moved.node_mark, 5);
  EXPECT_EQ(moved.Wk_Char_tbl, table);
  EXPECT_EQ(source.data_record, "");  // the loaders reuse the moved-from work record
  EXPECT_EQ(source.Wk_Char_tbl, nullptr);
}

// A table describes the text it was built from; a record whose text is
// replaced loses it.
TEST(Wk_Record_copy, ChangingTheTextDropsTheTable) {
  Wk_Record replaced = Record_with_table("a\tb");
  // Mode 2 turns the TAB into a dot, so the text really changes.
  replaced.Char_Replace(2, 0, '.');
  EXPECT_EQ(replaced.Wk_Char_tbl, nullptr);
  Wk_Record unchanged = Record_with_table("ab");
  // Nothing in "ab" needs replacing; the table still fits the text and is kept.
  unchanged.Char_Replace(2, 0, '.');
  EXPECT_NE(unchanged.Wk_Char_tbl, nullptr);
  Wk_Record loaded = Record_with_table("ab");
  File_Basis console;
  loaded.Set_from_record(1, 1, console, nullptr, 0, 0, 0, "longer text");
  EXPECT_EQ(loaded.Wk_Char_tbl, nullptr);
}

// 1 means that the left record sorts first, 2 that both are equal, 3 that the right one sorts
// first. Zero bytes count like any other: the texts that differ only behind a zero byte, and "a"
// with and without one at its end, would be equal to a comparison of C strings. The third argument
// of compare1() has no effect in mode 1.
TEST(Wk_Record_compare1, ExactOrderOfUnsignedBytes) {
  struct Case {
    std::string left, right;
    int expected;
  };
  const Case cases[] = {
      {"abc", "abd", 1},
      {"abd", "abc", 3},
      {"abc", "abc", 2},
      {"ab", "abc", 1},
      {"", "", 2},
      {"", "a", 1},
      {"\x82\xA0", "A", 3},
      {std::string("a\0b", 3), std::string("a\0c", 3), 1},
      {std::string("a\0", 2), "a", 3},
  };
  for (const Case& c : cases) {
    Wk_Record left = Record(c.left);
    Wk_Record right = Record(c.right);
    EXPECT_EQ(left.compare1(1, right), c.expected) << c.left << " / " << c.right;
    EXPECT_EQ(left.compare1(1, right, 5), c.expected) << c.left << " / " << c.right;
  }
}

// compare1 mode 101 of `old_text` against `new_text`.
int Tolerant(const std::string& old_text, const std::string& new_text, int limit) {
  Wk_Record old_record = Record(old_text);
  Wk_Record new_record = Record(new_text);
  return old_record.compare1(101, new_record, limit);
}

// Two records are equal (2) when neither side has more than `limit` characters without a partner;
// otherwise the result is the plain byte order. "abcdef" against "abXdeY" leaves c and f on the
// old side and X and Y on the new one, so limit 2 gives 2. With limit 1 the first difference
// decides: "c" sorts after "X", which gives 3. One side over the limit is enough, as "abcd"
// against "a" shows with 3 unmatched old characters and no new ones.
TEST(Wk_Record_unmatch, RecordsWithinTheLimitOnBothSidesAreEqual) {
  struct Case {
    std::string old_text, new_text;
    int limit;
    int expected;
  };
  const Case cases[] = {
      {"PQR", "PQXR", 1, 2},  // 0 unmatched old, 1 new
      {"PQR", "PQXR", 0, 1},
      {"PQXR", "PQR", 1, 2},
      {"PQXR", "PQR", 0, 3},
      {"abcdef", "abXdeY", 2, 2},
      {"abcdef", "abXdeY", 1, 3},
      {"abcd", "a", 2, 3},  // 3 unmatched old characters
      {"abcd", "a", 3, 2},
      {"", "ab", 2, 2},
      {"", "ab", 1, 1},
      // A double-byte character counts once, so a change of one costs one per side.
      {"あ", "い", 1, 2},
      {"あ", "い", 0, 1},
      {"xあyいz", "xいyあz", 2, 2},
      {"xあyいz", "xいyあz", 1, 1},
      // The trail byte of a double-byte character matches no other character:
      // あ against X2 is one unmatched old and two unmatched new characters.
      {"あ", "X2", 1, 3},
      {"あ", "X2", 2, 2},
      {"22", "あ", 1, 1},
      {"22", "あ", 2, 2},
      {"2", "あ", 1, 2},
      {"2", "あ", 0, 1},
      // Lone lead bytes, zero bytes and control bytes are characters too.
      {"A\x82", "A\x83", 1, 2},
      {"\x82", "\x82\xA0", 1, 2},
      {std::string("\0\t\x82", 3), std::string("\0\t", 2), 1, 2},
      {std::string("\0\t\x82", 3), std::string("\0\n", 2), 1, 1},  // TAB before LF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tolerant(c.old_text, c.new_text, c.limit), c.expected)
        << "[" << c.old_text << "] [" << c.new_text << "] limit " << c.limit;
  }
}

// Equal texts are settled without any table. Otherwise each record gets its own and keeps it, so a
// record that is compared many times in an alignment is split only once.
TEST(Wk_Record_unmatch, TablesAreBuiltOnDemandAndKept) {
  Wk_Record same_old = Record("abc");
  Wk_Record same_new = Record("abc");
  EXPECT_EQ(same_old.compare1(101, same_new, 3), 2);
  EXPECT_EQ(same_old.Wk_Char_tbl, nullptr);
  EXPECT_EQ(same_new.Wk_Char_tbl, nullptr);

  Wk_Record old_record = Record("abあ");
  Wk_Record new_record = Record("abい");
  EXPECT_EQ(old_record.compare1(101, new_record, 1), 2);
  ASSERT_NE(old_record.Wk_Char_tbl, nullptr);
  ASSERT_NE(new_record.Wk_Char_tbl, nullptr);
  EXPECT_EQ(old_record.Wk_Char_tbl->Get_name(), " Wk_Char_tbl old ");
  EXPECT_EQ(new_record.Wk_Char_tbl->Get_name(), " lk_p2_Wk_Record Wk_Char_tbl New");
  // Two ASCII letters and a double-byte character are four bytes, hence four entries; the last one
  // is the placeholder of the trail byte.
  EXPECT_EQ(old_record.Wk_Char_tbl->Get_cnt_element(), 4);
  EXPECT_EQ(old_record.Wk_Char_tbl->Get_element(3)->data_char,
            Wk_Char::Placeholder('\x82', '\xA0'));
  const T_Array_Save<Wk_Char>* kept = old_record.Wk_Char_tbl;
  // The limit is not part of what is kept: the same tables serve limit 0, where あ and い no longer
  // count as equal and the byte order decides, and also the call with the two sides exchanged.
  EXPECT_EQ(old_record.compare1(101, new_record, 0), 1);
  EXPECT_EQ(new_record.compare1(101, old_record, 1), 2);
  EXPECT_EQ(old_record.Wk_Char_tbl, kept);
}

// The tolerant comparison without shortcuts: both character tables aligned in
// full, then the unmatched characters counted on each side.
int Tolerant_in_full(const std::string& old_text, const std::string& new_text, int limit) {
  if (old_text == new_text) return 2;
  auto table_of = [](const std::string& text) {
    auto* table = new T_Array_Save<Wk_Char>(text.empty() ? 1 : static_cast<int>(text.size()), " ");
    Wk_Char work;
    Wk_Char::Set_tbl_from_string(work, 1, text, *table);
    return table;
  };
  T_Array_Save<Wk_Char>* old_table = table_of(old_text);
  T_Array_Save<Wk_Char>* new_table = table_of(new_text);
  T_Compare<Wk_Char, Int_Node> aligner;
  int32_t* old_to_new = nullptr;
  int32_t* new_to_old = nullptr;
  // The index tables are sized by the byte lengths because a character table in mode 1 has one
  // entry for each byte.
  aligner.Get_index_table(static_cast<int>(old_text.size()), old_to_new);
  aligner.Get_index_table(static_cast<int>(new_text.size()), new_to_old);
  aligner.Compare_Array(2, 1, old_table, new_table, old_to_new, 1, limit);
  // The alignment fills only the direction from old to new; the reverse table is derived from it,
  // so that unmatched new characters can be counted in the same way.
  aligner.Make_index_new_to_old(static_cast<int>(old_text.size()),
                                static_cast<int>(new_text.size()), old_to_new, new_to_old);
  // Both counts are needed, since one side can be matched completely while the other is over the
  // limit.
  const bool within = aligner.Count_index_table(1, old_to_new, old_text) <= limit &&
                      aligner.Count_index_table(1, new_to_old, new_text) <= limit;
  aligner.Free_index_table(old_to_new);
  aligner.Free_index_table(new_to_old);
  delete old_table;
  delete new_table;
  // std::string compares its bytes as unsigned values, the same order that compare1() uses in mode
  // 1.
  return within ? 2 : (old_text < new_text ? 1 : 3);
}

// compare1() may decide early, without a full alignment, but the answer must be the one the full
// alignment gives. Each round makes a pair of short texts and compares both ways of getting it.
TEST(Wk_Record_unmatch, ShortcutsNeverChangeTheAnswer) {
  // A small set makes chance matches frequent, and it aims at the awkward cases: a lead byte, two
  // bytes that can follow it, the digit that starts a placeholder, a zero byte and a TAB. As bytes
  // are drawn singly, lead bytes also end up alone or in front of ASCII letters, which then become
  // trail bytes.
  const std::string bytes[] = {"a", "b", "2", "\x82", "\xA0", "\xA2", std::string(1, '\0'), "\t"};
  // The fixed seed gives the same texts in every run, so a failure can be repeated.
  std::mt19937 random(20261222);
  auto random_text = [&](int max_length) {
    std::string text;
    const int length = static_cast<int>(random() % (max_length + 1));
    for (int i = 0; i < length; ++i) text += bytes[random() % 8];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string old_text = random_text(10);
    // Mostly a few edits away from the old text, sometimes unrelated to it.
    std::string new_text = round % 4 == 0 ? random_text(10) : old_text;
    const int edits = static_cast<int>(random() % 5);
    for (int e = 0; e < edits; ++e) {
      // The position runs from 0 up to the size itself, so an insertion can also append.
      const std::size_t at = new_text.empty() ? 0 : random() % (new_text.size() + 1);
      if (random() % 2 == 0 || new_text.empty()) {
        new_text.insert(at, bytes[random() % 8]);
      } else {
        // Position size() has no byte to erase, so it is moved back to the last one; the text is
        // not empty in this branch.
        new_text.erase(std::min(at, new_text.size() - 1), 1);
      }
    }
    const int limit = static_cast<int>(random() % 5);
    EXPECT_EQ(Tolerant(old_text, new_text, limit), Tolerant_in_full(old_text, new_text, limit))
        << "[" << old_text << "] [" << new_text << "] limit " << limit;
    // With limit 0 the tolerant mode must agree with the exact one in all three results. New
    // records are used, so no table from an earlier comparison is involved.
    Wk_Record old_record = Record(old_text);
    Wk_Record new_record = Record(new_text);
    EXPECT_EQ(old_record.compare1(101, new_record, 0), old_record.compare1(1, new_record));
  }
}

// The record alignment with the tolerance runs character alignments from
// inside its own search.
TEST(Wk_Record_unmatch, RecordAlignmentWithTheTolerance) {
  // The capacities are exactly the numbers of records added below.
  T_Array_Save<Wk_Record> old_records(3, "T old_x table ");
  T_Array_Save<Wk_Record> new_records(4, "T new_y table ");
  for (const char* text : {"PQR", "abc", "xyz"})
    old_records.Add_element(new Wk_Record(Record(text)), 1);
  for (const char* text : {"PQXR", "abd", "zzz", "xyz"}) {
    new_records.Add_element(new Wk_Record(Record(text)), 1);
  }
  T_Compare<Wk_Record, Int_Node> aligner;
  int32_t* old_to_new = nullptr;
  aligner.Get_index_table(3, old_to_new);
  // With limit 1, PQR pairs with PQXR (one extra new character) and abc with abd (one unmatched on
  // each side). For xyz, zzz is too far off with two unmatched characters on each side, so it
  // pairs with the equal record at index 3, and new record 2 stays without a partner.
  EXPECT_EQ(aligner.Compare_Array(2, 101, &old_records, &new_records, old_to_new, 1, 1), 4);
  EXPECT_EQ(std::vector<int32_t>(old_to_new, old_to_new + 3), (std::vector<int32_t>{0, 1, 3}));
  aligner.Free_index_table(old_to_new);
}

TEST(Wk_Record_print, HeadersByKind) {
  EXPECT_EQ(Printed("", [](Wk_Record& r, File_Basis& f) { r.Print1_Header(1, f); }),
            "no\tstring \tindex_match \n");
  EXPECT_EQ(Printed("", [](Wk_Record& r, File_Basis& f) { r.Print1_Header(2, f, nullptr); }),
            "\t エラーメッセージ \n");
  // These kinds have no header and print nothing, but they are known codes; kind 6, which print1()
  // accepts, is fatal for a header.
  for (int kind : {3, 4, 5}) {
    EXPECT_EQ(Printed("", [kind](Wk_Record& r, File_Basis& f) { r.Print1_Header(kind, f); }), "");
  }
}

// Kind 1 leaves the number column empty for 0. Kinds 4 and 5 print one hexadecimal digit for each
// byte: 4A 00 FF 09 gives the high digits 40F0 in kind 4 and the low digits A0F9 in kind 5. Kind 6
// prints both rows, so 82 A0 becomes 8A and 20. These three end with a TAB and no line feed, which
// lets further columns follow on the same line, and they leave an empty text empty where kinds 1
// to 3 print a space.
TEST(Wk_Record_print, RecordForms) {
  struct Case {
    int kind;
    int number;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {1, 12, "ab", "12\tab\n"},
      {1, 0, "ab", "\tab\n"},
      {1, 0, "", "\t \n"},  // an empty text is one space, as every item of a listing
      {2, 1, "ab", "\n\nab\n"},
      {2, 1, "", "\n\n \n"},
      {3, 1, "ab", "ab\n"},
      {3, 1, "", " \n"},
      {4, 1, std::string("\x4A\x00\xFF\x09", 4), "40F0\t"},
      {5, 1, std::string("\x4A\x00\xFF\x09", 4), "A0F9\t"},
      {6, 1, "\x82\xA0", "8A\t20\t"},
      {6, 1, "", "\t\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printed(c.text, [&c](Wk_Record& r, File_Basis& f) { r.print1(c.kind, f, c.number); }),
              c.expected)
        << "kind " << c.kind << " [" << c.text << "]";
  }
  // The list print form forwards to print1.
  EXPECT_EQ(
      Printed("ab", [](Wk_Record& r, File_Basis& f) { r.Print1(1, f, 3, nullptr, nullptr, 1, 0); }),
      "3\tab\n");
}

// The replacement puts one dot for each replaced byte, so the length of the text does not change.
// Mode 1 replaces the byte `a`, mode 2 everything outside printable ASCII, and mode 3 does the
// same but keeps double-byte characters. In mode 3 a lead byte keeps the byte after it, even 7F, a
// digit or a space, unless that is a control byte, in which case both are replaced. Pairs are
// formed from the left: 82 82 A0 is one pair and a lone A0, which becomes a dot.
TEST(Wk_Record_Char_Replace, MakesRecordsPrintable) {
  struct Case {
    int mode;
    char a;
    std::string text;
    std::string expected;
  };
  // The space and the tilde are the two ends of the printable ASCII range, so a bound that is off
  // by one would show.
  const std::string all_ascii_printable = " !~09AZaz";
  const Case cases[] = {
      {1, 'A', "ABA", ".B."},
      {1, 'A',
       "\x82"
       "A"
       "A",
       "\x82"
       "A."},                      // a trail byte is never taken for `a`
      {1, '\x82', "A\x82", "A."},  // a lone last lead byte is a byte of its own
      {2, 0, all_ascii_printable, all_ascii_printable},
      {2, 0, std::string("a\tb\x7F\x82\xA0\xB1\0", 8), "a.b....."},
      {3, 0,
       "\x82\xA0"
       "A\xB1",
       "\x82\xA0"
       "A."},  // half-width katakana is replaced
      {3, 0, "\x82\x7F\x82\x30\x82 ", "\x82\x7F\x82\x30\x82 "},
      {3, 0, "\x82\x82\xA0", "\x82\x82."},
      {3, 0, "\x82\t\x82\n\x82\r", "......"},  // a lead byte never keeps a control byte
      {3, 0, std::string("\x82\0", 2), ".."},
      {3, 0, "A\x82", "A."},
      {3, 0, "\x7F\x1F", ".."},
  };
  for (const Case& c : cases) {
    Wk_Record record = Record(c.text);
    record.Char_Replace(c.mode, c.a, '.');
    EXPECT_EQ(record.data_record, c.expected) << "mode " << c.mode << " [" << c.text << "]";
  }
}

TEST(Wk_Record_fatal, UnknownCodesEndTheProcess) {
  Wk_Record record = Record("a");
  Wk_Record other = Record("b");
  File_Basis console;
  const auto code2 = ::testing::ExitedWithCode(2);
  // Standard input is redirected within the child only, as the whole comma expression runs there.
  EXPECT_EXIT((Quiet_stdin(), record.Array_Process1()), code2, "Wk_Record Array_Process1 ");
  EXPECT_EXIT((Quiet_stdin(), record.Set_from_record(2, 1, console, nullptr, 0, 0, 0, "")), code2,
              "Set_from_record para 1 ");
  // Mode 101 is known only together with a limit; without the third argument it is fatal like an
  // unknown mode.
  EXPECT_EXIT((Quiet_stdin(), record.compare1(101, other)), code2, "Wk_Record compare1 no ");
  EXPECT_EXIT((Quiet_stdin(), record.compare1(2, other, 1)), code2, "Wk_Record compare1 no ");
  // The pattern also asks for the rejected code, so the message must show which value was passed.
  EXPECT_EXIT((Quiet_stdin(), record.Print1_Header(6, console)), code2,
              "Wk_Record Print1_Header no .* \\(int\\) lk_1_function : 6");
  EXPECT_EXIT((Quiet_stdin(), record.print1(7, console, 1)), code2, "Wk_Record print1 linkage no ");
  EXPECT_EXIT((Quiet_stdin(), record.Char_Replace(4, 'a', '.')), code2,
              "Wk_Record print1 linkage no ");
}

}  // namespace
