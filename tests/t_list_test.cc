/*
 * Checks a linked list with a cursor: one class that only refers to its elements and one that owns
 * them. Fill builds a list and numbers its links, then Ranges and Tags read back the elements and
 * the link tags for comparison. Ranges moves the list's own cursor while Tags leaves it alone,
 * which matters in the tests that check the cursor. Counted supplies elements whose live instances
 * and print calls can be observed through static members, so tests that read these clear them
 * first. The last tests print lists to a temporary file and check that a failed allocation ends
 * the process.
 */
#include "containers/t_list.h"

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "containers/int_pair.h"
#include "tests/test_support.h"

namespace {

// An element that counts the live instances and records how it was printed.
class Counted final : public Node_Basis {
 public:
  explicit Counted(int value = 0) : value(value) {
    C_Init();
    ++live;
  }
  // Counts the copy as well. The implicit copy constructor would not, while the destructor would
  // still subtract, and live would drop below the true number.
  Counted(const Counted& other) : Node_Basis(other), value(other.value) { ++live; }
  ~Counted() {
    C_End();
    --live;
  }
  void C_Init() override {}
  void C_End() override {}

  // Answers 1 for less, 2 for equal and 3 for greater. The check on function makes a test fail if
  // the list hands over a code other than the 5 given to Sort.
  int compare1(int function, const Counted& other) const {
    EXPECT_EQ(function, 5);
    return value == other.value ? 2 : (value < other.value ? 1 : 3);
  }
  // The header receives neither ordinal, list, tag nor c, so those slots are recorded as zero or
  // null and can be compared with a fixed value.
  void Print1_Header(int function, File_Basis&, void* p) {
    printed.push_back({"header", function, 0, nullptr, p, 0, 0});
  }
  // The sum c + value shows in one number that c came through and which element was called: c 100
  // on the element 10 gives 110.
  void Print1(int function, File_Basis&, int ordinal, const void* list, void* p, int tag, int c) {
    printed.push_back({"element", function, ordinal, list, p, tag, c + value});
  }

  struct Print_call {
    std::string what;
    int function;
    int ordinal;
    const void* list;
    void* p;
    int tag;
    int c_plus_value;
    // Compares member by member, pointers by address, so a whole recorded sequence can be checked
    // with one vector comparison.
    bool operator==(const Print_call&) const = default;
  };

  int value;
  static inline int live = 0;
  static inline std::vector<Print_call> printed;
};

// Walks with the list's cursor and leaves it behind the last element, so a caller that needs a
// position must set it again afterwards.
std::vector<std::pair<int, int>> Ranges(T_List<Int_Pair>& list) {
  std::vector<std::pair<int, int>> ranges;
  for (Int_Pair* r = list.Get_first(); r != nullptr; r = list.Get_next()) {
    ranges.emplace_back(r->Get_pos0(), r->Get_len());
  }
  return ranges;
}

std::vector<int> Tags(T_List<Int_Pair>& list) {
  std::vector<int> tags;
  // Follows the links between the head and tail nodes, which hold no element. The cursor stays
  // put, and an empty list gives an empty vector.
  for (auto* node = list.Get_head_node()->p_next; node != list.Get_tail_node();
       node = node->p_next) {
    tags.push_back(node->tag);
  }
  return tags;
}

// A list of the given ranges whose links carry the tags 1, 2, 3, ...
void Fill(T_List_Save<Int_Pair>& list, const std::vector<std::pair<int, int>>& ranges) {
  int tag = 0;
  for (const auto& [pos0, len] : ranges) {
    list.Add_copy(Int_Pair(pos0, len));
    // Add_copy appends, so the link just made is the one before the tail node.
    list.Get_tail_node()->p_prev->tag = ++tag;
  }
}

TEST(T_List, EmptyListWalksAndSearchesToNothing) {
  T_List_Save<Int_Pair> list("empty");
  EXPECT_EQ(list.Get_cnt(), 0);
  EXPECT_EQ(list.Get_first(), nullptr);
  EXPECT_EQ(list.Get_cursor_node(), list.Get_tail_node());
  EXPECT_EQ(list.Get_next(), nullptr);
  EXPECT_EQ(list.Get_current(), nullptr);
  list.Set_cursor_head();
  EXPECT_EQ(list.Find(1, Int_Pair(0, 0)), nullptr);
  EXPECT_EQ(list.Get_cursor_node(), list.Get_tail_node());
}

TEST(T_List, AddAppendsInOrderWithTagOneAndBecomesCurrent) {
  // Both elements live on the stack. That works only because T_List does not delete what it refers
  // to.
  Int_Pair a(1, 1), b(2, 2);
  T_List<Int_Pair> list("view");
  list.Add(&a);
  EXPECT_EQ(list.Get_current(), &a);
  list.Add(&b);
  EXPECT_EQ(list.Get_current(), &b);
  EXPECT_EQ(list.Get_cnt(), 2);
  EXPECT_EQ(list.Get_first(), &a);
  EXPECT_EQ(list.Get_cursor_node()->tag, 1);
  EXPECT_EQ(list.Get_next(), &b);
  EXPECT_EQ(list.Get_cursor_node()->tag, 1);
  EXPECT_EQ(list.Get_next(), nullptr);
  EXPECT_EQ(list.Get_next(), nullptr);
  EXPECT_EQ(list.Get_first(), &a);  // a second walk starts again
}

TEST(T_List, BackwardStepsRunFromTheLastElementToNothing) {
  T_List_Save<Int_Pair> list;
  Fill(list, {{1, 1}, {2, 2}, {3, 3}});
  // The cursor now stands behind the last element, so the first step back yields 3 rather than 2.
  list.Set_cursor_tail();
  std::vector<int> seen;
  for (Int_Pair* r = list.Get_prev(); r != nullptr; r = list.Get_prev())
    seen.push_back(r->Get_pos0());
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(list.Get_prev(), nullptr);
  EXPECT_EQ(list.Get_cursor_node(), list.Get_head_node());
}

TEST(T_List, FindStepsFromTheCursorToTheNextEqualElement) {
  T_List_Save<Int_Pair> list;
  Fill(list, {{1, 1}, {4, 2}, {7, 1}, {4, 2}});
  list.Set_cursor_head();
  // Find steps before it compares. From the head it stops at the second link, the next call starts
  // at the third and stops at the fourth, and one more call runs to the tail node.
  Int_Pair* found = list.Find(1, Int_Pair(4, 2));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(list.Get_cursor_node()->tag, 2);
  ++list.Get_cursor_node()->tag;  // how a caller counts a range seen again
  EXPECT_EQ(list.Find(1, Int_Pair(4, 2)), list.Get_tail_node()->p_prev->p_element);
  EXPECT_EQ(list.Find(1, Int_Pair(4, 2)), nullptr);
  EXPECT_EQ(list.Get_cursor_node(), list.Get_tail_node());
  list.Set_cursor_head();
  // The position matches two elements but the length does not, so both parts of a pair count for
  // equality.
  EXPECT_EQ(list.Find(1, Int_Pair(4, 3)), nullptr);
  EXPECT_EQ(Tags(list), (std::vector<int>{1, 3, 3, 4}));
}

TEST(T_List, SortOrdersAscendingAndMovesTagsWithTheElements) {
  // Pairs are ordered by position, then by length. In the first case (2,1) was added third and
  // comes out first, so the tags read 3, 2, 1.
  const struct {
    std::vector<std::pair<int, int>> input;
    std::vector<std::pair<int, int>> sorted;
    std::vector<int> tags;
  } cases[] = {
      {{{5, 1}, {2, 3}, {2, 1}}, {{2, 1}, {2, 3}, {5, 1}}, {3, 2, 1}},
      {{{1, 1}, {2, 2}}, {{1, 1}, {2, 2}}, {1, 2}},
      {{{9, 9}}, {{9, 9}}, {1}},
      {{}, {}, {}},
      {{{3, 1}, {1, 1}, {2, 1}, {0, 1}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {4, 2, 3, 1}},
  };
  for (const auto& c : cases) {
    T_List_Save<Int_Pair> list;
    Fill(list, c.input);
    auto* const first_link = list.Get_head_node()->p_next;
    list.Sort(1);
    EXPECT_EQ(Ranges(list), c.sorted);
    EXPECT_EQ(Tags(list), c.tags);
    EXPECT_EQ(list.Get_head_node()->p_next, first_link);  // links stay, elements move
  }
}

TEST(T_List, SortPassesTheFunctionCodeToCompare) {
  T_List_Save<Counted> list;
  for (int v : {3, 1, 2}) list.Add(new Counted(v));
  list.Sort(5);
  std::vector<int> values;
  for (Counted* c = list.Get_first(); c != nullptr; c = list.Get_next()) values.push_back(c->value);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
}

TEST(T_List, ViewSharesTheElementsAndLeavesThemAtDestruction) {
  T_List_Save<Int_Pair> owner("ranges");
  Fill(owner, {{5, 1}, {2, 3}, {2, 1}});
  {
    T_List<Int_Pair> view;
    view.Assign_from(owner);
    EXPECT_EQ(view.Get_cnt(), 3);
    EXPECT_EQ(view.Get_name(), "ranges");
    EXPECT_EQ(Tags(view), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(view.Get_first(), owner.Get_first());
    // Sorting the view rearranges only its own links; the owner's order is checked after the view
    // is gone.
    view.Sort(1);
    EXPECT_EQ(Ranges(view), (std::vector<std::pair<int, int>>{{2, 1}, {2, 3}, {5, 1}}));
  }
  EXPECT_EQ(Ranges(owner), (std::vector<std::pair<int, int>>{{5, 1}, {2, 3}, {2, 1}}));
}

TEST(T_List_Save, CopyingOperationsMakeNewElementsWithTheSourceTags) {
  T_List_Save<Int_Pair> source("source");
  Fill(source, {{1, 2}, {3, 4}});
  source.Get_first()->sw_error = 1;
  source.Get_first()->node_mark = 6;

  T_List_Save<Int_Pair> assigned;
  assigned.Assign_from(source);
  EXPECT_EQ(assigned.Get_name(), "source");
  EXPECT_EQ(assigned.Get_cnt(), 2);
  EXPECT_EQ(Ranges(assigned), Ranges(source));
  EXPECT_EQ(Tags(assigned), (std::vector<int>{1, 2}));
  EXPECT_NE(assigned.Get_first(), source.Get_first());
  EXPECT_EQ(assigned.Get_first()->sw_error, 1);
  EXPECT_EQ(assigned.Get_first()->node_mark, 6);

  T_List_Save<Int_Pair> appended("kept");
  appended.Add_copy(Int_Pair(9, 9));
  appended.Append_copies(source);
  EXPECT_EQ(appended.Get_name(), "kept");
  EXPECT_EQ(Ranges(appended), (std::vector<std::pair<int, int>>{{9, 9}, {1, 2}, {3, 4}}));
  // The first 1 belongs to the element added here; 1 and 2 come from the source and are not
  // renumbered to follow on.
  EXPECT_EQ(Tags(appended), (std::vector<int>{1, 1, 2}));
}

TEST(T_List_Save, OwnsItsElementsButAViewDoesNot) {
  Counted::live = 0;
  {
    T_List_Save<Counted> owner;
    owner.Add(new Counted(1));
    // The temporary is counted too but is gone by the end of the statement, so only the list's
    // copy adds to live.
    owner.Add_copy(Counted(2));
    EXPECT_EQ(Counted::live, 2);
    T_List<Counted> view;
    view.Assign_from(owner);
    view.Clear();
    EXPECT_EQ(view.Get_cnt(), 0);
    EXPECT_EQ(view.Get_first(), nullptr);
    EXPECT_EQ(Counted::live, 2);
    T_List_Save<Counted> copy;
    copy.Append_copies(owner);
    EXPECT_EQ(Counted::live, 4);
    copy.Clear();
    EXPECT_EQ(Counted::live, 2);
    copy.Add_copy(Counted(3));  // a cleared list is usable again
    EXPECT_EQ(copy.Get_cnt(), 1);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(T_List_Save, DefaultConstructedListsCanBeAllocatedInArrays) {
  auto* lists = new T_List_Save<Int_Pair>[3];
  EXPECT_EQ(lists[1].Get_name(), " ");
  lists[2].Set_name("third");
  lists[2].Add_copy(Int_Pair(1, 1));
  EXPECT_EQ(lists[2].Get_name(), "third");
  delete[] lists;
}

class T_List_print : public ::testing::Test {
 protected:
  // Prints `list` into a fresh file and returns the file's bytes.
  template <class T>
  std::string Print(T_List<T>& list, int type, int function, void* p, int c) {
    const std::string path = Make_temp_dir() + "/list.dat";
    File_Basis file;
    file.Open(File_Basis::kOut_text, path, "test", __LINE__, 0);
    ::testing::internal::CaptureStdout();
    list.Print1(type, function, file, p, c);
    console = ::testing::internal::GetCapturedStdout();
    // Closed before reading, so that the returned text holds all that was written.
    file.Close();
    return Read_text_file(path);
  }
  std::string console;
};

TEST_F(T_List_print, EmptyListWritesOnlyItsNameLine) {
  T_List_Save<Int_Pair> list("unmatched");
  EXPECT_EQ(Print(list, 1, 1, nullptr, 0), " LIST : \tunmatched\n");
  // No notice appears, although the same print type gives one for a filled list: the header is
  // asked for only when there are elements.
  EXPECT_EQ(console, "");
}

TEST_F(T_List_print, ElementsWithoutHeaderGetTheBaseNotice) {
  T_List_Save<Int_Pair> list("unmatched");
  Fill(list, {{2, 3}, {0, 1}});
  EXPECT_EQ(Print(list, 1, 1, nullptr, 0), " LIST : \tunmatched\n2\t : \t3\n0\t : \t1\n");
  // Two elements but one notice, since the header is called once per list and Int_Pair leaves it
  // to the base class.
  EXPECT_EQ(console,
            " class Node_Basis のdummy 関数が呼ばれた。Print1_Header "
            "該当クラスの関数をコーディングする必要がある。\n");
}

TEST_F(T_List_print, HandsOrdinalListTagAndPassThroughArgumentsToEachElement) {
  T_List_Save<Counted> list(" ");
  list.Add(new Counted(10));
  list.Add(new Counted(20));
  list.Get_tail_node()->p_prev->tag = 7;
  int marker = 0;
  using Call = Counted::Print_call;

  Counted::printed.clear();
  // Counted writes nothing to the file, so only the name line is in it; the calls are checked
  // through the record.
  EXPECT_EQ(Print(list, 99, 3, &marker, 100), " LIST : \t \n");
  EXPECT_EQ(Counted::printed, (std::vector<Call>{{"header", 3, 0, nullptr, &marker, 0, 0},
                                                 {"element", 3, 1, &list, &marker, 1, 110},
                                                 {"element", 3, 2, &list, &marker, 7, 120}}));

  // Print types from 100 on leave out the header.
  Counted::printed.clear();
  Print(list, 101, 1, nullptr, 0);
  EXPECT_EQ(Counted::printed, (std::vector<Call>{{"element", 1, 1, &list, nullptr, 1, 10},
                                                 {"element", 1, 2, &list, nullptr, 7, 20}}));
}

using T_List_Save_DeathTest = ::testing::Test;

TEST(T_List_Save_DeathTest, CopyThatCannotBeAllocatedIsAMemoryFailure) {
  // The message contains the element size, which depends on the platform's layout and is therefore
  // computed here.
  const std::string fatal = "  memory get error  ; size : " + std::to_string(sizeof(Unallocatable));
  EXPECT_EXIT(
      {
        Stdin_closed();
        T_List_Save<Unallocatable> list;
        list.Add_copy(Unallocatable());
      },
      ::testing::ExitedWithCode(2), Is_fatal("templateV02", fatal, true));
}

}  // namespace
