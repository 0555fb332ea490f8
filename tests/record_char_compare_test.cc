// Character-level comparison of a differing record pair: matched and
// unmatched ranges in characters and bytes, counts, key fields, double-byte
// characters, the running lists of unmatched ranges and the trace points.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "compare/compare_sub.h"
#include "compare/found_ranges.h"
#include "compare/unmatch_tally.h"
#include "tests/test_support.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// What the comparison returns for one pair.
struct Outcome {
  // Matched ranges are written as first and last position, counted from 1, each number followed by
  // a comma: "1,2,4,4," means 1 to 2 and 4 to 4. sw_byte_multi decides the unit, 1 for characters
  // and 2 for bytes.
  std::string match_old, match_new;
  // No count can be negative, so -99 in a result shows a count that was not set.
  int unmatch_cnt_old = -99, unmatch_cnt_new = -99;
  // The same ranges in bytes, written when sw_byte_multi is 1; byte mode leaves them empty.
  std::string match_byte_old, match_byte_new;
  // Unmatched ranges are {position-length} in bytes, even in character mode.
  std::string unmatch_old, unmatch_new;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.match_old == b.match_old && a.match_new == b.match_new &&
         a.unmatch_cnt_old == b.unmatch_cnt_old && a.unmatch_cnt_new == b.unmatch_cnt_new &&
         a.match_byte_old == b.match_byte_old && a.match_byte_new == b.match_byte_new &&
         a.unmatch_old == b.unmatch_old && a.unmatch_new == b.unmatch_new;
}

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{" << o.match_old << " | " << o.match_new << " | " << o.unmatch_cnt_old << " | "
      << o.unmatch_cnt_new << " | " << o.match_byte_old << " | " << o.match_byte_new << " | "
      << o.unmatch_old << " | " << o.unmatch_new << "}";
}

void Fill(T_List_Save<Int_Pair>& list, const Ranges& ranges) {
  for (const auto& [pos0, len] : ranges) list.Add_copy(Int_Pair(pos0, len));
}

Ranges Contents(T_List_Save<Int_Pair>& list, std::vector<int>* tags = nullptr) {
  Ranges out;
  // The head and tail nodes hold no range, so an empty list gives an empty result. In a tally, the
  // `tag` of a node is the number of times its range was found.
  for (auto* node = list.Get_head_node()->p_next; node != list.Get_tail_node();
       node = node->p_next) {
    out.emplace_back(node->p_element->Get_pos0(), node->p_element->Get_len());
    if (tags != nullptr) tags->push_back(node->tag);
  }
  return out;
}

class Record_char_compare : public ::testing::Test {
 protected:
  void SetUp() override {
    sub.sw_kind_compare_file = 2;
    sub.sw_kind_compare_record = 2;
    sub.sw_byte_multi = 2;
    sub.p_Int_Pair_list_unmatch_old_x = &running_old;
    sub.p_Int_Pair_list_unmatch_new_y = &running_new;
  }
  void TearDown() override {
    // The tallies are declared after `sub` and so destroyed before it; clearing the pointers keeps
    // it from referring to lists that are gone.
    sub.p_Int_Pair_list_unmatch_old_x = nullptr;
    sub.p_Int_Pair_list_unmatch_new_y = nullptr;
  }

  // Compares with key lists when `with_keys`; the matched texts start empty,
  // as the report passes them.
  Outcome Run(const std::string& old_text, const std::string& new_text, bool with_keys = false,
              const Ranges& keys_old = {}, const Ranges& keys_new = {}) {
    T_List_Save<Int_Pair> list_old, list_new;
    Fill(list_old, keys_old);
    Fill(list_new, keys_new);
    Outcome o;
    // These four are to be overwritten, so leftover text would show in the result. match_old and
    // match_new are appended to and therefore start empty.
    o.unmatch_old = o.unmatch_new = o.match_byte_old = o.match_byte_new = "stale";
    sub.Compare_Record_Char(old_text, new_text, with_keys ? &list_old : nullptr,
                            with_keys ? &list_new : nullptr, o.match_old, o.match_new,
                            o.unmatch_cnt_old, o.unmatch_cnt_new, o.match_byte_old,
                            o.match_byte_new, o.unmatch_old, o.unmatch_new);
    return o;
  }

  Compare_Sub sub;
  Unmatch_tally running_old, running_new;
};

TEST_F(Record_char_compare, OneChangedByteInBytes) {
  EXPECT_EQ(Run("ABCD", "ABXD"), (Outcome{"1,2,4,4,", "1,2,4,4,", 1, 1, "", "", "{3-1}", "{3-1}"}));
  EXPECT_EQ(Contents(running_old), (Ranges{{2, 1}}));
  EXPECT_EQ(Contents(running_new), (Ranges{{2, 1}}));
}

TEST_F(Record_char_compare, OneChangedByteInCharactersAlsoWritesByteRanges) {
  sub.sw_byte_multi = 1;
  EXPECT_EQ(Run("ABCD", "ABXD"),
            (Outcome{"1,2,4,4,", "1,2,4,4,", 1, 1, "1,2,4,4,", "1,2,4,4,", "{3-1}", "{3-1}"}));
}

TEST_F(Record_char_compare, PositionalRecordComparisonGivesTheSameRanges) {
  sub.sw_kind_compare_record = 1;
  EXPECT_EQ(Run("ABCD", "ABXD"), (Outcome{"1,2,4,4,", "1,2,4,4,", 1, 1, "", "", "{3-1}", "{3-1}"}));
}

// A positional block may leave the record kind unset; the pair is still
// compared (by the edit-script alignment) instead of ending the run.
TEST_F(Record_char_compare, UnsetRecordKindUsesTheEditScriptAlignment) {
  sub.sw_kind_compare_file = 1;
  sub.sw_kind_compare_record = 0;
  // The old record matches as a whole around the inserted X. A comparison by position would pair B
  // with X and C with B, and could not give 1 to 4.
  EXPECT_EQ(Run("ABCD", "AXBCD"), (Outcome{"1,4,", "1,1,3,5,", 0, 1, "", "", "", "{2-1}"}));
}

// Key bytes count as matched whatever they hold: C against X lies inside the key, so it is neither
// counted nor tallied.
TEST_F(Record_char_compare, KeyCoveringTheWholeRecordIsMatched) {
  EXPECT_EQ(Run("ABCD", "ABXD", true, {{0, 4}}, {{0, 4}}),
            (Outcome{"1,4,", "1,4,", 0, 0, "", "", "", ""}));
  EXPECT_EQ(running_old.Get_cnt(), 0);
}

TEST_F(Record_char_compare, KeyFieldsCountAsMatched) {
  // Keys "K1" on both sides; "abc" against "abd" in the rest.
  EXPECT_EQ(Run("K1abc", "K1abd", true, {{0, 2}}, {{0, 2}}),
            (Outcome{"1,4,", "1,4,", 1, 1, "", "", "{5-1}", "{5-1}"}));
}

// CD is equal on both sides but lies in the old record's second stretch, so it stays unmatched on
// both. AB at 1 to 2 joins the key at 3 to give "1,3,".
TEST_F(Record_char_compare, OnlyTheFirstNonKeyStretchesOfBothSidesAreAligned) {
  // Old: non-key AB and CD around the key "-"; new: one non-key stretch ABCD.
  EXPECT_EQ(Run("AB-CD", "ABCD", true, {{2, 1}}, {}),
            (Outcome{"1,3,", "1,2,", 2, 2, "", "", "{4-2}", "{3-2}"}));
}

TEST_F(Record_char_compare, EmptyRecordAgainstFiveBytes) {
  Outcome o = Run("", "abcde");
  EXPECT_EQ(o, (Outcome{"", "", 0, 5, "", "", "", ""}));
  EXPECT_EQ(running_new.Get_cnt(), 0);
}

// An empty record empties the matched texts, whereas a pair with text on both sides appends to
// them, as the next test expects.
TEST_F(Record_char_compare, EmptyRecordClearsMatchedTextsPassedIn) {
  std::string match_old = "x", match_new = "y", mbo, mbn, uo, un;
  int co = 0, cn = 0;
  sub.sw_byte_multi = 1;
  sub.Compare_Record_Char("あA", "", nullptr, nullptr, match_old, match_new, co, cn, mbo, mbn, uo,
                          un);
  EXPECT_EQ(match_old, "");
  EXPECT_EQ(match_new, "");
  EXPECT_EQ(co, 2);  // two characters
  EXPECT_EQ(cn, 0);
}

TEST_F(Record_char_compare, MatchedTextsAreAppendedToWhatIsPassed) {
  std::string match_old = "x", match_new = "y", mbo, mbn, uo, un;
  int co = 0, cn = 0;
  sub.Compare_Record_Char("ABCD", "ABXD", nullptr, nullptr, match_old, match_new, co, cn, mbo, mbn,
                          uo, un);
  EXPECT_EQ(match_old, "x1,2,4,4,");
  EXPECT_EQ(match_new, "y1,2,4,4,");
}

// Double-byte characters (Shift-JIS, counted once) ------------------------

class Double_byte : public Record_char_compare {
 protected:
  // The base SetUp sets sw_byte_multi to 2, so it must run before the switch to characters.
  void SetUp() override {
    Record_char_compare::SetUp();
    sub.sw_byte_multi = 1;
  }
};

// The two characters share the lead byte 0x82 and differ in the trail byte. They are matched whole
// or not at all, so both bytes are unmatched, {1-2}; the equal A is character 2 but byte 3.
TEST_F(Double_byte, ChangedCharacterBeforeAnEqualLetter) {
  const Outcome expected{"2,2,", "2,2,", 1, 1, "3,3,", "3,3,", "{1-2}", "{1-2}"};
  EXPECT_EQ(Run("あA", "いA"), expected);
  EXPECT_EQ(Contents(running_old), (Ranges{{0, 2}}));
}

TEST_F(Double_byte, CharacterAgainstTheDigitTwo) {
  EXPECT_EQ(Run("あ", "2"), (Outcome{"", "", 1, 1, "", "", "{1-2}", "{1-1}"}));
  EXPECT_EQ(Run("2", "あ"), (Outcome{"", "", 1, 1, "", "", "{1-1}", "{1-2}"}));
}

TEST_F(Double_byte, ChangedCharacterBetweenTwoEqualOnes) {
  EXPECT_EQ(Run("あいう", "あえう"),
            (Outcome{"1,1,3,3,", "1,1,3,3,", 1, 1, "1,2,5,6,", "1,2,5,6,", "{3-2}", "{3-2}"}));
}

TEST_F(Double_byte, EqualCharactersCountOnce) {
  EXPECT_EQ(Run("xあいz", "yあいz"),
            (Outcome{"2,4,", "2,4,", 1, 1, "2,6,", "2,6,", "{1-1}", "{1-1}"}));
}

// A key on the lead byte only cuts the character: its trail byte is compared
// on its own and can never make the character matched.
TEST_F(Double_byte, KeyOnTheLeadByteOfAChangedCharacter) {
  // Byte 1 is matched as the key, yet character 1 is missing from the character ranges: only B,
  // character 2, is matched whole.
  EXPECT_EQ(Run("あB", "いB", true, {{0, 1}}, {{0, 1}}),
            (Outcome{"2,2,", "2,2,", 1, 1, "1,1,3,3,", "1,1,3,3,", "{2-1}", "{2-1}"}));
}

// The trail bytes are equal, but with the key cutting the character its rest stays unmatched;
// together with B against C this makes the one range {2-2}.
TEST_F(Double_byte, KeyOnTheLeadByteOfAnEqualCharacter) {
  EXPECT_EQ(Run("あB", "あC", true, {{0, 1}}, {{0, 1}}),
            (Outcome{"", "", 2, 2, "1,1,", "1,1,", "{2-2}", "{2-2}"}));
}

TEST_F(Double_byte, KeyOnTheTrailByteOfAChangedCharacter) {
  // 0x82 0xA0 against 0x83 0xA0: the trail bytes (the key) are equal.
  EXPECT_EQ(Run("\x82\xA0Z", "\x83\xA0Z", true, {{1, 1}}, {{1, 1}}),
            (Outcome{"2,2,", "2,2,", 1, 1, "2,3,", "2,3,", "{1-1}", "{1-1}"}));
}

// With no byte after it, a lead byte counts as a character of its own. The literal in the second
// call is split because "\x82A" would be read as a single hex escape.
TEST_F(Double_byte, LeadByteInTheLastPositionIsOneCharacter) {
  EXPECT_EQ(Run("AB\x82", "AC\x82"),
            (Outcome{"1,1,3,3,", "1,1,3,3,", 1, 1, "1,1,3,3,", "1,1,3,3,", "{2-1}", "{2-1}"}));
  // Alone it is a character of one byte; against a double-byte character it
  // matches nothing.
  EXPECT_EQ(Run("\x82",
                "\x82"
                "A"),
            (Outcome{"", "", 1, 1, "", "", "{1-1}", "{1-2}"}));
}

TEST_F(Double_byte, ByteToCharRangeContinuesOneScan) {
  const std::string text = "aあbいc";  // bytes: a 82A0 b 82A2 c
  // Both variables carry over from call to call, so the ranges of one text are given in rising
  // order. `passed` counts the double-byte characters gone by: byte 6 less 2 of them is character
  // 4.
  int passed = 0, scan = 0;
  int pos = 1, len = 3;  // あb
  sub.Byte_To_Char_Range(pos, len, passed, scan, text);
  EXPECT_EQ(std::make_pair(pos, len), std::make_pair(1, 2));
  pos = 6, len = 1;  // c
  sub.Byte_To_Char_Range(pos, len, passed, scan, text);
  EXPECT_EQ(std::make_pair(pos, len), std::make_pair(4, 1));
  EXPECT_EQ(passed, 2);
}

// Overlapping and nested key fields -----------------------------------------

TEST_F(Record_char_compare, OverlappingKeysCountEveryByteOnce) {
  EXPECT_EQ(Run("ABCDEF", "ABCDEX", true, {{0, 3}, {1, 4}}, {{0, 3}, {1, 4}}),
            (Outcome{"1,5,", "1,5,", 1, 1, "", "", "{6-1}", "{6-1}"}));
}

TEST_F(Record_char_compare, NestedKeyLeavesNoCoveredByteUnmatched) {
  // The inner key ends at byte 3, before the outer one at byte 5. Taking the end of the later key
  // as the end of the covered part would turn D and E into non-key bytes.
  EXPECT_EQ(Run("ABCDEF", "ABCDEX", true, {{0, 5}, {1, 2}}, {{0, 5}, {1, 2}}),
            (Outcome{"1,5,", "1,5,", 1, 1, "", "", "{6-1}", "{6-1}"}));
}

TEST_F(Record_char_compare, KeyReachingPastTheRecordIsCut) {
  EXPECT_EQ(Run("ABCDE", "XBCDE", true, {{3, 10}}, {{3, 10}}),
            (Outcome{"2,5,", "2,5,", 1, 1, "", "", "{1-1}", "{1-1}"}));
}

TEST_F(Record_char_compare, MergeJoinsTouchingOverlappingAndNestedRanges) {
  T_List_Save<Int_Pair> in, out;
  // The input is unsorted. (0,2) touches (2,3), which contains (3,1), giving (0,5); (8,2) and
  // (9,2) overlap to (8,3). Position 11 is free, so (12,1) stays apart. The input list keeps its
  // six ranges.
  Fill(in, {{8, 2}, {0, 2}, {2, 3}, {12, 1}, {3, 1}, {9, 2}});
  sub.Merge_Pair_List(in, out);
  EXPECT_EQ(Contents(out), (Ranges{{0, 5}, {8, 3}, {12, 1}}));
  EXPECT_EQ(in.Get_cnt(), 6);
}

TEST_F(Record_char_compare, SetMatchListGivesRunsOfAlignedPositions) {
  // An entry is the position matched on the other side, and a negative one means none. Runs follow
  // the table's own index, so 7 and 9 side by side form one run although they are not consecutive.
  const int32_t table[] = {0, 1, -2, -1, 7, 9, -2, 4};
  T_List_Save<Int_Pair> list;
  sub.Set_Match_List(table, 8, list);
  EXPECT_EQ(Contents(list), (Ranges{{0, 2}, {4, 2}, {7, 1}}));
  T_List_Save<Int_Pair> fewer;
  sub.Set_Match_List(table, 5, fewer);
  EXPECT_EQ(Contents(fewer), (Ranges{{0, 2}, {4, 1}}));
}

// Running lists ----------------------------------------------------------------

TEST_F(Record_char_compare, SameUnmatchedRangeInThreePairsIsCountedThrice) {
  // C, - and Z are different text at the same place. The tally goes by position and length alone,
  // so (2,1) reaches 3.
  Run("ABCD", "ABXD");
  Run("AB-D", "ABYD");
  Run("XYZW", "XYQW");
  Run("Q", "R");
  std::vector<int> tags;
  EXPECT_EQ(Contents(running_old, &tags), (Ranges{{2, 1}, {0, 1}}));
  EXPECT_EQ(tags, (std::vector<int>{3, 1}));
}

TEST_F(Record_char_compare, TallyStillCountsAfterTheListWasSorted) {
  Run("ABCD", "ABCX");  // (3,1)
  Run("ABCD", "XBCD");  // (0,1)
  running_old.Sort(1);  // swaps the two ranges between their nodes
  Run("ABCD", "ABCY");
  Run("ABCD", "YBCD");
  std::vector<int> tags;
  EXPECT_EQ(Contents(running_old, &tags), (Ranges{{0, 1}, {3, 1}}));
  EXPECT_EQ(tags, (std::vector<int>{2, 2}));
}

// Many ranges, many of them found again: the tally keeps the order in which
// each was first found and counts every finding, through the growth of its
// index, a sort of the list, and merges of the ranges that comparisons
// elsewhere found.
TEST(Unmatch_tally, CountsEveryFindingInFirstFoundOrder) {
  std::mt19937 random(3);
  std::vector<std::pair<Ranges::value_type, int>> expected;  // first-found order, count
  Unmatch_tally tally, merged;
  Found_ranges part;
  for (int k = 0; k < 20000; ++k) {
    const Ranges::value_type range{static_cast<int>(random() % 3000),
                                   1 + static_cast<int>(random() % 3)};
    const int times = 1 + static_cast<int>(random() % 2);
    auto found = std::find_if(expected.begin(), expected.end(),
                              [&](const auto& e) { return e.first == range; });
    if (found == expected.end()) {
      expected.push_back({range, times});
    } else {
      found->second += times;
    }
    tally.Tally(Int_Pair(range.first, range.second), times);
    for (int t = 0; t < times; ++t) part.Tally(Int_Pair(range.first, range.second));
    // 20000 is a multiple of 100, so the last slice is merged too. The part is cleared after each
    // merge, or its findings would be counted again.
    if (k % 100 == 99) {  // merged in slices, as the pairs of a body are
      merged.Tally_all(part);
      part.Clear(0);
    }
  }
  Ranges order;
  std::vector<int> counts;
  for (const auto& e : expected) {
    order.push_back(e.first);
    counts.push_back(e.second);
  }
  for (Unmatch_tally* list : {&tally, &merged}) {
    std::vector<int> tags;
    EXPECT_EQ(Contents(*list, &tags), order);
    EXPECT_EQ(tags, counts);
  }
  // After a sort the counts go on where each range now stands.
  tally.Sort(1);
  // The 5 must go to the range itself and not to the node where it stood before the sort. The
  // unchanged number of ranges, checked last, shows that no second entry was made.
  tally.Tally(Int_Pair(order[0].first, order[0].second), 5);
  std::vector<int> tags;
  const Ranges sorted = Contents(tally, &tags);
  const auto at = std::find(sorted.begin(), sorted.end(), order[0]) - sorted.begin();
  EXPECT_EQ(tags[at], counts[0] + 5);
  EXPECT_EQ(tally.Get_cnt(), static_cast<int>(order.size()));
}

TEST_F(Record_char_compare, LongRecordsWithFewChanges) {
  std::string old_text;
  for (int i = 0; i < 30000; ++i) old_text += static_cast<char>('a' + i % 7);
  std::string new_text = old_text;
  new_text[100] = 'X';
  // Only the two inserted bytes are to count, so the text behind them must be aligned again two
  // places on; left in step by position it would differ throughout, as a letter recurs every 7
  // places.
  new_text.insert(20000, "YY");
  Outcome o = Run(old_text, new_text);
  EXPECT_EQ(o.unmatch_cnt_old, 1);
  EXPECT_EQ(o.unmatch_cnt_new, 3);
  EXPECT_EQ(o.unmatch_old, "{101-1}");
  EXPECT_EQ(o.unmatch_new, "{101-1}{20001-2}");
}

TEST_F(Record_char_compare, AnyByteValueIsCompared) {
  std::string old_text, new_text;
  for (int b = 0; b < 256; ++b) old_text += static_cast<char>(b);
  new_text = old_text;
  new_text[0] = 'x';
  // In byte mode a lead byte is not joined with the one after it, so the positions run up to 256.
  // The zero byte at the start of the old record does not end it.
  sub.sw_byte_multi = 2;
  Outcome o = Run(old_text, new_text);
  EXPECT_EQ(o.unmatch_old, "{1-1}");
  EXPECT_EQ(o.match_old, "2,256,");
}

TEST_F(Record_char_compare, EditPosLenWritesBraces) {
  std::string text = "old";
  sub.Edit_Pos_Len(12, 3, text);
  EXPECT_EQ(text, "{12-3}");
}

TEST_F(Record_char_compare, UnknownRangeKindIsFatal) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        T_List_Save<Int_Pair> list;
        std::string text;
        int count = 0;
        sub.Edit_Range_List(4, list, text, count, "abc", nullptr);
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("compare", "  Compare_Sub Put_Result no error   lk_1_function : 4", true));
}

// Trace points ----------------------------------------------------------------

class Trace_points : public Record_char_compare {
 protected:
  void SetUp() override {
    Record_char_compare::SetUp();
    path = Make_temp_dir() + "/Debug.dat";
    debug.Open(3, path, "test", __LINE__, 0);
    debug.Set_Separate(1, '\t');
    debug.Set_Separate(2, '\n');
    debug.Set_Separate(3, '\n');
    p_file_debug = &debug;
  }
  // The pointer, the operator and the level outlive the fixture, while `debug` does not. Left set,
  // they would let a later comparison trace into a destroyed object.
  void TearDown() override {
    p_file_debug = nullptr;
    debug_info_op = ' ';
    debug_info_level = -1;
    Record_char_compare::TearDown();
  }
  std::string Trace() {
    debug.Close();
    return Read_text_file(path);
  }

  std::string path;
  File_Basis debug;
};

TEST_F(Trace_points, IndexTablesTenToALine) {
  // The operator = picks the points of exactly this level: 7 gives the index tables alone, and 6
  // in the next test gives the texts and lists without them.
  debug_info_op = '=';
  debug_info_level = 7;
  // Both tables hold -2 at index 2, for C against X, and the old one also at 11, as L has no
  // partner. A line starts with the index of its first entry, hence 0 and 10.
  Run("ABCDEFGHIJKL", "ABXDEFGHIJK");
  EXPECT_EQ(Trace(),
            " wkl_p_index0_old_to_new_tables \n"
            " \n0\t0\t1\t-2\t3\t4\t5\t6\t7\t8\t9\t"
            " \n10\t10\t-2\t  \n"
            " wkl_p_index0_new_to_old_tables \n"
            " \n0\t0\t1\t-2\t3\t4\t5\t6\t7\t8\t9\t"
            " \n10\t10\t  \n");
}

TEST_F(Trace_points, TextsAndRangeLists) {
  debug_info_op = '=';
  debug_info_level = 6;
  // List rows are position and length, counted from zero. The old key at 0 leaves (1,1) outside
  // it; the empty new key list prints only its heading and leaves the whole record, (0,2).
  Run("AB", "AX", true, {{0, 1}}, {});
  EXPECT_THAT(Trace(), Matches_with_line("compare\t@LINE@\n"
                                         " lk_p2_string_old \tAB\n"
                                         " lk_p3_string_new \tAX\n"
                                         " LIST : \tlk_p4_pos0_len_key_old_list\n"
                                         "0\t : \t1\n"
                                         " LIST : \tlk_p5_pos0_len_key_new_list\n"
                                         " LIST : \twkl_p_pos0_len_not_key_old_list\n"
                                         "1\t : \t1\n"
                                         " LIST : \twkl_p_pos0_len_not_key_new_list\n"
                                         "0\t : \t2\n"));
}

TEST_F(Trace_points, InactivePointsWriteNothing) {
  debug_info_op = '=';
  debug_info_level = 5;
  Run("AB", "AX");
  EXPECT_EQ(Trace(), "");
}

}  // namespace
