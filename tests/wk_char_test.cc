/*
 * Checks how a Shift-JIS text is split into a table with one entry for each byte, and how such
 * entries are compared, printed and rejected. Table_of() builds a table and returns its entries as
 * strings, which the table tests compare with literal lists. Entry() turns such a string back into
 * an element for the comparison tests. Printing is captured from standard output, and calls with
 * unknown codes run in child processes that must end with code 2.
 */
#include "common/wk_char.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_basis.h"
#include "containers/t_array.h"

namespace {

// The entries of the table built from `text` in `mode`.
std::vector<std::string> Table_of(int mode, const std::string& text) {
  // The table never needs more entries than the text has bytes; an empty text still gets a
  // capacity of 1.
  T_Array_Save<Wk_Char> table(text.empty() ? 1 : static_cast<int>(text.size()), " Wk_Char_tbl ");
  Wk_Char work;
  Wk_Char::Set_tbl_from_string(work, mode, text, table);
  std::vector<std::string> entries;
  for (int i = 0; i < table.Get_cnt_element(); ++i)
    entries.push_back(table.Get_element(i)->data_char);
  // The last index is one below the count, so it is -1 for an empty table.
  EXPECT_EQ(table.Get_index_last() + 1, table.Get_cnt_element());
  return entries;
}

Wk_Char Entry(const std::string& text) {
  Wk_Char entry;
  entry.data_char = text;
  return entry;
}

// Makes a read from standard input meet its end at once, so a child that ends with a fatal message
// does not wait for a key.
void Quiet_stdin() { std::freopen("/dev/null", "r", stdin); }

using Strings = std::vector<std::string>;

// In mode 1 the lead byte's entry holds the whole character and the trail byte's entry holds "2"
// followed by that character, so an entry's index is still its byte offset: 82 A0 41 gives three
// entries, with "A" at index 2. Mode 2 takes every byte by itself. The trail byte 60 is an ASCII
// code, yet after a lead byte it does not become a character of its own.
TEST(Wk_Char_table, OneEntryPerByteDoubleByteWholeAtItsLeadByte) {
  const std::string a = "\x82\xA0";  // あ
  EXPECT_EQ(Table_of(1, "\x82\xA0\x41"), (Strings{a, "2" + a, "A"}));
  EXPECT_EQ(Table_of(2, "\x82\xA0\x41"), (Strings{"\x82", "\xA0", "A"}));
  EXPECT_EQ(Table_of(1, "\x82\x60\x42"), (Strings{"\x82\x60", "2\x82\x60", "B"}));
  EXPECT_EQ(Table_of(1, ""), Strings{});
  EXPECT_EQ(Table_of(1, "あ"), (Strings{a, "2" + a}));  // literals are Shift-JIS
  // Zero bytes and control bytes are characters like any other.
  EXPECT_EQ(Table_of(1, std::string("\0\t\n", 3)), (Strings{std::string(1, '\0'), "\t", "\n"}));
  // A lead byte followed by a lead byte takes it as its trail byte.
  EXPECT_EQ(Table_of(1, "\x82\x82\x41"), (Strings{"\x82\x82", "2\x82\x82", "A"}));
}

// With no byte left to pair with, the lead byte stands alone and gets no placeholder.
TEST(Wk_Char_table, LeadByteInTheLastPositionIsAOneByteEntry) {
  EXPECT_EQ(Table_of(1, "A\x82"), (Strings{"A", "\x82"}));
  EXPECT_EQ(Table_of(1, "\xE0"), (Strings{"\xE0"}));
  EXPECT_EQ(Table_of(1, "\x82\xA0\x82"), (Strings{"\x82\xA0", "2\x82\xA0", "\x82"}));
}

// "AB" needs two entries in mode 2, so the second append goes beyond the capacity of 1.
TEST(Wk_Char_table, AppendingPastTheCapacityIsTheArrayIndexError) {
  EXPECT_EXIT(
      {
        Quiet_stdin();
        T_Array_Save<Wk_Char> table(1, " Wk_Char_tbl ");
        Wk_Char work;
        Wk_Char::Set_tbl_from_string(work, 2, "AB", table);
      },
      ::testing::ExitedWithCode(2), "T_Array memory index over  limit ; limit_array : 1");
}

// The result is 1 when the left entry sorts first, 2 when both are equal and 3 when the right one
// sorts first. Bytes must be compared as unsigned: with a signed char, 82 would be negative and
// sort before "A".
TEST(Wk_Char_compare1, OrdersEntriesAsUnsignedByteStrings) {
  struct Case {
    std::string left, right;
    int expected;
  };
  const Case cases[] = {
      {"a", "b", 1},
      {"b", "a", 3},
      {"a", "a", 2},
      {"\x82", "\x82\xA0", 1},  // a proper prefix sorts first
      {"A", "\x82\xA0", 1},     // bytes from 0x80 sort after ASCII
      {std::string(1, '\0'), "\x01", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Entry(c.left).compare1(1, Entry(c.right)), c.expected) << c.left << " " << c.right;
    EXPECT_EQ(Entry(c.left).compare1(1, Entry(c.right), 99), c.expected) << "extra is ignored";
  }
}

// A placeholder carries its whole character after the "2". The trail entries of あ and い therefore
// differ, and the one-byte entry of the digit 2 equals neither, whichever side it stands on.
TEST(Wk_Char_compare1, PlaceholdersIdentifyTheirCharacter) {
  const Strings a = Table_of(1, "あ");
  const Strings i = Table_of(1, "い");
  const Strings two = Table_of(1, "2");
  EXPECT_EQ(Entry(a[1]).compare1(1, Entry(Table_of(1, "あ")[1])), 2);
  EXPECT_NE(Entry(a[1]).compare1(1, Entry(i[1])), 2);
  EXPECT_NE(Entry(a[1]).compare1(1, Entry(two[0])), 2);
  EXPECT_NE(Entry(two[0]).compare1(1, Entry(a[1])), 2);
  // Two double-byte characters differ exactly when their lead-byte entries differ.
  EXPECT_NE(Entry(a[0]).compare1(1, Entry(i[0])), 2);
}

TEST(Wk_Char, SeT_From_WordSetsTheText) {
  Wk_Char entry;
  EXPECT_EQ(entry.SeT_From_Word(1, "xy"), 1);
  EXPECT_EQ(entry.data_char, "xy");
}

std::string Printed(void (*print)(Wk_Char&, File_Basis&)) {
  Wk_Char entry;
  entry.data_char = "\x82\xA0";
  // A File_Basis that was never opened writes to standard output, where the capture picks the text
  // up.
  File_Basis console;
  testing::internal::CaptureStdout();
  print(entry, console);
  return testing::internal::GetCapturedStdout();
}

// Code 999 is the bare form: no header at all, and an entry line without the number and its TAB.
TEST(Wk_Char_print, HeaderAndEntryLines) {
  EXPECT_EQ(Printed([](Wk_Char& e, File_Basis& f) { e.Print1_Header(1, f); }),
            "    ＜＜ Wk_Char　一覧 ＞＞  \nno\tstring \n");
  EXPECT_EQ(Printed([](Wk_Char& e, File_Basis& f) { e.Print1_Header(999, f); }), "");
  EXPECT_EQ(Printed([](Wk_Char& e, File_Basis& f) { e.print1(1, f, 7); }), "7\t\x82\xA0\n");
  EXPECT_EQ(Printed([](Wk_Char& e, File_Basis& f) { e.print1(999, f, 7); }), "\x82\xA0\n");
}

// The comma expression runs inside the child, so standard input is redirected there and the parent
// keeps its own.
TEST(Wk_Char_fatal, UnknownCodesEndTheProcess) {
  const Wk_Char entry;
  Wk_Char work;
  File_Basis console;
  EXPECT_EXIT((Quiet_stdin(), entry.compare1(2, entry)), ::testing::ExitedWithCode(2),
              "Wk_Char compare1 no ");
  EXPECT_EXIT((Quiet_stdin(), work.SeT_From_Word(2, "x")), ::testing::ExitedWithCode(2),
              "Wk_Char::SeT_From_Word para 1 ");
  EXPECT_EXIT((Quiet_stdin(), work.Print1_Header(2, console)), ::testing::ExitedWithCode(2),
              "Wk_Char Print1_Header no ");
  EXPECT_EXIT((Quiet_stdin(), work.print1(2, console, 1)), ::testing::ExitedWithCode(2),
              "Wk_Char print1 no ");
}

}  // namespace
