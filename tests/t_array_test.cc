/*
 * Checks a slot array template together with its owning and window variants: filling, tags, walks,
 * copies, reserved room, shared windows, printing and the fatal exits. The element type counts its
 * live instances and writes its own lines, so ownership can be checked by a number and printed
 * output compared whole. Two helpers turn an array into a list of texts, one by slot index and one
 * by the array's own cursor. The live count is static and shared by the tests, so a test that
 * relies on it sets it to zero first and reads it again after an inner block has destroyed the
 * arrays. Fatal cases run in a child process through EXPECT_EXIT, so what they change does not
 * reach the other tests.
 */
#include "containers/t_array.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <climits>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "containers/node_basis.h"
#include "tests/test_support.h"

namespace {

// An element that counts the live instances and prints as a record does in a
// listing: the ordinal, a field separator, the text, the end of record.
class Cell final : public Node_Basis {
 public:
  explicit Cell(std::string text = "") : text(std::move(text)) {
    C_Init();
    ++live;
  }
  // Copies must count as well, because the destructor counts down for every instance; without this
  // the copies made by Copy_from would leave the count below zero.
  Cell(const Cell& other) : Node_Basis(other), text(other.text) { ++live; }
  ~Cell() {
    C_End();
    --live;
  }
  // Both hooks stay empty because the string member releases itself and the count is kept in the
  // constructors and the destructor. Counting here instead would miss copies, as the copy
  // constructor does not call C_Init.
  void C_Init() override {}
  void C_End() override {}

  // Keeps the pointer it is given, so that a test can check that the one passed to the array's
  // Print1 arrives here unchanged. In the expected texts Put_Separate(1, 1) shows as a tab and
  // Put_Separate(2, 1) as a line end.
  void Print1_Header(int kind, File_Basis& file, void* p) {
    header_p = p;
    file.Get_stream() << "no";
    file.Put_Separate(1, 1);
    file.Get_stream() << "string ";
    file.Put_Separate(1, 1);
    file.Get_stream() << "index_match " << kind;
    file.Put_Separate(2, 1);
  }
  // The tag is written for kinds other than 1 only, so one test can check tags while the others
  // compare plain records. Ordinal 3, text "b" and tag 4 give "3", a tab and "b/4" under kind 2,
  // but just "b" after the tab under kind 1.
  void Print1(int kind, File_Basis& file, int ordinal, const void* array, void*, int tag, int) {
    file.Get_stream() << ordinal;
    file.Put_Separate(1, 1);
    file.Get_stream() << text;
    if (kind != 1) file.Get_stream() << "/" << tag;
    file.Put_Separate(2, 1);
    last_array = array;
  }

  std::string text;
  // Signed, so that one destruction too many shows as a negative count instead of wrapping.
  static inline int live = 0;
  static inline void* header_p = nullptr;
  static inline const void* last_array = nullptr;
};

// The text of the element in every slot of `array` ("-" for an empty one).
std::vector<std::string> Slots(const T_Array<Cell>& array) {
  std::vector<std::string> slots;
  // Runs to the slot limit and not to the element count, so gaps and the unused tail show up too:
  // three elements in four slots give a, b, c, "-".
  for (int k = 0; k < array.Get_limit_array(); ++k) {
    const Cell* cell = array.Get_element(k);
    slots.push_back(cell != nullptr ? cell->text : "-");
  }
  return slots;
}

// An owning array of `limit` slots holding one element per text, from slot 0.
struct Filled {
  // The array owns these cells and deletes them. There must be no more texts than slots, since
  // adding to a full array ends the process.
  Filled(int limit, const std::vector<std::string>& texts) : array(limit, "base") {
    for (const std::string& text : texts) array.Add_element(new Cell(text), 1);
  }
  T_Array_Save<Cell> array;
};

TEST(T_Array, StartsEmptyAndReadsNothingOutsideItsSlots) {
  T_Array<Cell> array(5, "T old_x table ");
  EXPECT_EQ(array.Get_limit_array(), 5);
  EXPECT_EQ(array.Get_cnt_element(), 0);
  EXPECT_EQ(array.Get_index_last(), -1);
  EXPECT_EQ(array.Get_index1_begin(), 1);
  EXPECT_EQ(array.Get_name(), "T old_x table ");
  EXPECT_EQ(array.Get_current(), nullptr);
  // Covers the slots at both ends, the indexes just outside them and the extreme int values; an
  // empty slot and an index out of range read alike, as null with tag 0.
  for (int index : {-1, 0, 4, 5, INT_MAX, INT_MIN}) {
    EXPECT_EQ(array.Get_element(index), nullptr) << index;
    EXPECT_EQ(array.Get_tag(index), 0) << index;
  }
}

TEST(T_Array, PutAndAddFillSlotsAndKeepTheCounts) {
  // The cells live on the stack, so the plain array must not delete its elements; only the owning
  // variant may be given cells made with new.
  Cell a("a"), b("b"), c("c"), d("d");
  T_Array<Cell> array(5, "x");
  array.Put_element(3, &a, 4);
  array.Put_element(0, &b, 5);
  EXPECT_EQ(array.Get_cnt_element(), 2);
  EXPECT_EQ(array.Get_index_last(), 3);
  array.Put_element(3, &c, 6);  // replacing keeps the count
  EXPECT_EQ(array.Get_cnt_element(), 2);
  array.Add_element(&d, 1);  // after the highest filled slot
  EXPECT_EQ(Slots(array), (std::vector<std::string>{"b", "-", "-", "c", "d"}));
  EXPECT_EQ(array.Get_cnt_element(), 3);
  EXPECT_EQ(array.Get_index_last(), 4);
  EXPECT_EQ(array.Get_tag(3), 6);
  EXPECT_EQ(array.Get_tag(0), 5);
  EXPECT_EQ(array.Get_elements()[4], &d);
}

// Every slot keeps the tag it was last given (0 until then), read through the
// array and through windows made before and after the tags diverge (slots 0
// to 2 are filled with tag 1 first, so that a window can be made), whether
// the elements all share one tag (the tags then take no table) or not.
TEST(T_Array, EverySlotKeepsItsLastTagThroughTheArrayAndItsWindows) {
  // When filled is false a null pointer is put, and the tag given with it is still expected to be
  // stored.
  struct Put {
    int index;
    bool filled;
    int tag;
  };
  const std::vector<std::vector<Put>> cases = {
      {{0, true, 1}, {1, true, 1}, {4, true, 1}},                 // one tag for all
      {{2, true, 7}, {3, true, 7}, {2, false, 0}},                // emptied: tag 0
      {{1, true, 1}, {2, true, 1}, {2, true, 9}, {0, true, 1}},   // one slot differs
      {{3, false, 5}, {1, true, 1}},                              // an empty slot's tag
      {{0, true, 0}, {1, true, 0}, {1, false, 0}, {4, true, 2}},  // tag 0 in filled slots
  };
  // One cell can stand in several slots because the array does not own it and the tags belong to
  // the slots, not to the element.
  Cell cell("c");
  for (std::size_t c = 0; c < cases.size(); ++c) {
    T_Array<Cell> array(5, "x");
    // The expected tag of each base slot. In the third case it goes from 1,1,1,0,0 to 1,1,9,0,0,
    // so a window starting at slot 1 must read 1, 9, 0.
    std::vector<int> model(5, 0);
    for (int k = 0; k < 3; ++k) {
      array.Put_element(k, &cell, 1);
      model[k] = 1;
    }
    T_Array_Virtual<Cell> early(array, 1, 3);
    for (const Put& put : cases[c]) {
      array.Put_element(put.index, put.filled ? &cell : nullptr, put.tag);
      model[put.index] = put.tag;
    }
    // The window covers base slots 1 to 3. Each case leaves at least three slots filled, because a
    // window may reach no further than one slot past the element count.
    T_Array_Virtual<Cell> late(array, 1, 3);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(array.Get_tag(k), model[k]) << c << " slot " << k;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(early.Get_tag(k), model[k + 1]) << c << " early window slot " << k;
      EXPECT_EQ(late.Get_tag(k), model[k + 1]) << c << " late window slot " << k;
    }
  }
}

// Walks `array` and returns, per step, the element's text ("-" for none),
// until the step returns 1.
template <class Step>
std::vector<std::string> Walk(T_Array<Cell>& array, Step step) {
  std::vector<std::string> seen;
  // Status 2 means the cursor stands on a slot, filled or empty, and 1 means the walk is over. The
  // step is a member pointer, so both walk forms share this loop.
  for (int status = array.Get_first(); status == 2; status = (array.*step)()) {
    seen.push_back(array.Get_current() != nullptr ? array.Get_current()->text : "-");
  }
  // Holds for both forms, even though Get_next_to_last leaves the index cursor on the last filled
  // slot.
  EXPECT_EQ(array.Get_current(), nullptr);
  return seen;
}

TEST(T_Array, WalkVisitsEverySlotAndCanBeRepeated) {
  Cell a("a"), b("b");
  T_Array<Cell> array(5, "x");
  array.Put_element(0, &a, 1);
  array.Put_element(3, &b, 1);
  const std::vector<std::string> all{"a", "-", "-", "b", "-"};
  EXPECT_EQ(Walk(array, &T_Array<Cell>::Get_next), all);
  EXPECT_EQ(array.Get_next(), 1);  // stays past the end
  EXPECT_EQ(Walk(array, &T_Array<Cell>::Get_next), all);
}

// The empty slots 1 and 2 are still visited, as they lie below the highest filled slot 3; only
// slot 4 is left out.
TEST(T_Array, SecondWalkFormStopsAfterTheHighestFilledSlot) {
  Cell a("a"), b("b");
  T_Array<Cell> array(5, "x");
  array.Put_element(0, &a, 1);
  array.Put_element(3, &b, 1);
  EXPECT_EQ(Walk(array, &T_Array<Cell>::Get_next_to_last),
            (std::vector<std::string>{"a", "-", "-", "b"}));
  EXPECT_EQ(array.Get_next_to_last(), 1);
  EXPECT_EQ(array.Get_index_cursor(), 3);  // the cursor stays on the last slot
}

TEST(T_Array_Save, DeletesEveryElementOnceAndCopiesCompacted) {
  Cell::live = 0;
  {
    T_Array_Save<Cell> source(5, "source");
    source.Put_element(1, new Cell("p"), 7);
    source.Put_element(3, new Cell("q"), 9);
    T_Array_Save<Cell> copy(4, "COPY");
    copy.Add_element(new Cell("first"), 1);
    // Elements are appended after the one already present and the gaps of the source are dropped:
    // its slots 1 and 3 become slots 1 and 2 here, each with its own tag.
    copy.Copy_from(source);
    EXPECT_EQ(Slots(copy), (std::vector<std::string>{"first", "p", "q", "-"}));
    EXPECT_EQ(copy.Get_tag(1), 7);
    EXPECT_EQ(copy.Get_tag(2), 9);
    EXPECT_EQ(copy.Get_cnt_element(), 3);
    // The copy needs objects of its own, because both arrays delete what they hold.
    EXPECT_NE(copy.Get_element(1), source.Get_element(1));
    // Two cells in the source and three in the copy.
    EXPECT_EQ(Cell::live, 5);
  }
  EXPECT_EQ(Cell::live, 0);
}

TEST(T_Array_Save, ReservedRoomMakesElementsOneByOneAndFreesOnlyThoseMade) {
  Cell::live = 0;
  {
    T_Array_Save<Cell> array(4, "records");
    // Without reserved room nothing is made, and the temporary dies at the end of the statement,
    // which is why the count is still zero below.
    EXPECT_EQ(array.Make_in_block(Cell("none reserved")), nullptr);
    array.Reserve_element_block(2);
    EXPECT_EQ(Cell::live, 0);  // reserved room holds no element yet
    Cell work("a");
    array.Add_element(array.Make_in_block(work), 1);
    // A cell made with new is put between two from the reserved room, so the array has to release
    // each kind in its own way.
    array.Add_element(new Cell("single"), 1);
    array.Add_element(array.Make_in_block(Cell("b")), 1);
    EXPECT_EQ(array.Make_in_block(work), nullptr);  // the room is used up
    EXPECT_EQ(Slots(array), (std::vector<std::string>{"a", "single", "b", "-"}));
    // The array's three cells plus work, which is still in scope; the temporary "b" is already
    // gone.
    EXPECT_EQ(Cell::live, 4);
  }
  EXPECT_EQ(Cell::live, 0);
}

TEST(T_Array_Virtual, WindowSharesARunOfTheBaseSlots) {
  Filled base(10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  // Window slot k is base slot k + 2, so the window shows "2", "3" and "4", and its one-based
  // start is 3.
  T_Array_Virtual<Cell> window(base.array, 2, 3);
  EXPECT_EQ(window.Get_name(), "base virtual");
  EXPECT_EQ(window.Get_index1_begin(), 3);
  EXPECT_EQ(window.Get_limit_array(), 3);
  EXPECT_EQ(window.Get_cnt_element(), 3);
  EXPECT_EQ(window.Get_index_last(), 2);
  EXPECT_EQ(window.Get_element(0), base.array.Get_element(2));
  EXPECT_EQ(window.Get_element(3), nullptr);
  EXPECT_EQ(window.Get_element(-1), nullptr);
  EXPECT_EQ(Walk(window, &T_Array<Cell>::Get_next), (std::vector<std::string>{"2", "3", "4"}));
  // The tags are shared with the element pointers, in the same run of slots.
  base.array.Put_element(3, base.array.Get_element(3), 8);
  EXPECT_EQ(window.Get_tag(1), 8);
  EXPECT_EQ(window.Get_tag(0), base.array.Get_tag(2));
}

TEST(T_Array_Virtual, CountsOnlyTheFilledSlotsItCovers) {
  const struct {
    int limit, filled, begin, len;
    // Both are in the window's own numbering, and last is -1 when no covered slot is filled. In
    // the first case the window covers base slots 3 to 5, of which 3 and 4 are filled: count 2,
    // last 1.
    int cnt, last;
  } cases[] = {
      {10, 5, 3, 3, 2, 1},   // the last window slot is the first empty base slot
      {10, 5, 5, 1, 0, -1},  // a window of one empty slot
      {10, 5, 0, 0, 0, -1},  // an empty window
      {5, 5, 5, 0, 0, -1},   // an empty window at the very end
      {5, 5, 0, 5, 5, 4},    // the whole base
  };
  for (const auto& c : cases) {
    Filled base(c.limit, std::vector<std::string>(c.filled, "e"));
    T_Array_Virtual<Cell> window(base.array, c.begin, c.len);
    EXPECT_EQ(window.Get_cnt_element(), c.cnt) << c.begin << "," << c.len;
    EXPECT_EQ(window.Get_index_last(), c.last) << c.begin << "," << c.len;
    EXPECT_EQ(window.Get_limit_array(), c.len);
    int steps = 0;
    // The walk takes one step per covered slot, empty ones included, so a window of length zero
    // must end at Get_first.
    for (int status = window.Get_first(); status == 2; status = window.Get_next()) ++steps;
    EXPECT_EQ(steps, c.len) << c.begin << "," << c.len;
  }
}

TEST(T_Array_Virtual, DestroyingAWindowLeavesTheBaseIntact) {
  Cell::live = 0;
  {
    Filled base(4, {"a", "b", "c"});
    { T_Array_Virtual<Cell> window(base.array, 1, 2); }
    EXPECT_EQ(Slots(base.array), (std::vector<std::string>{"a", "b", "c", "-"}));
    EXPECT_EQ(Cell::live, 3);
    // A window's updates land in the base's slots.
    T_Array_Virtual<Cell> window(base.array, 2, 2);
    // Window slot 1 is base slot 3. The base then owns the new cell, which is why the count
    // returns to zero after the block.
    window.Put_element(1, new Cell("d"), 1);
    EXPECT_EQ(base.array.Get_element(3)->text, "d");
  }
  EXPECT_EQ(Cell::live, 0);
}

class T_Array_print : public ::testing::Test {
 protected:
  std::string Print(T_Array<Cell>& array, int kind, const std::string& group, int group_size) {
    const std::string path = Make_temp_dir() + "/array.dat";
    File_Basis file;
    file.Open(File_Basis::kOut_text, path, "test", __LINE__, 0);
    array.Print1(1, kind, file, &marker, group, group_size);
    // The file must be closed before it is read back, so that everything written has reached it.
    file.Close();
    return Read_text_file(path);
  }
  // Only its address is used, as a recognisable pointer to pass through.
  int marker = 0;
};

TEST_F(T_Array_print, RecordArrayAsTheDebugTraceShowsIt) {
  Filled records(4, {"abc", "de"});
  records.array.Set_name(" p_Wk_Record_tbl_old_x");
  // With groups of one a space follows each record, so the second line begins with two: that one
  // and the first of the group text.
  EXPECT_EQ(Print(records.array, 1, " , ", 1),
            " ARRAY : \t p_Wk_Record_tbl_old_x\n"
            "no\tstring \tindex_match 1\n"
            " , 1\tabc\n"
            "  , 2\tde\n"
            " ");
  EXPECT_EQ(Cell::header_p, &marker);
  EXPECT_EQ(Cell::last_array, &records.array);
}

// Slots 0 and 1 form one group, 2 and 3 the next. Ordinals are the slot index plus one and count
// empty slots, so "b" in slot 2 prints as 3, and "c" gets no group text as the second of its
// group.
TEST_F(T_Array_print, GroupsEmptySlotsAndTags) {
  T_Array_Save<Cell> array(6, "grid");
  array.Put_element(0, new Cell("a"), 3);
  array.Put_element(2, new Cell("b"), 4);
  array.Put_element(3, new Cell("c"), 5);
  // Groups of two: the group text opens a group only before an element; slots
  // after the highest filled one are not visited.
  EXPECT_EQ(Print(array, 2, "<g>", 2),
            " ARRAY : \tgrid\n"
            "no\tstring \tindex_match 2\n"
            "<g>1\ta/3\n"
            " NuLL  "
            "<g>3\tb/4\n"
            "4\tc/5\n"
            " ");
}

// One empty mark is printed for the whole array, not one for each of its three slots.
TEST_F(T_Array_print, ArrayWithoutElementsStillHasItsHeader) {
  T_Array<Cell> array(3, "none");
  EXPECT_EQ(Print(array, 1, " , ", 1), " ARRAY : \tnone\nno\tstring \tindex_match 1\n NuLL  ");
}

using T_Array_DeathTest = ::testing::Test;

TEST(T_Array_DeathTest, LimitBelowOneEndsWithMinusOneWithoutPause) {
  for (int limit : {0, -3}) {
    EXPECT_EXIT(
        {
          Stdin_closed();
          T_Array<Cell> array(limit, "x");
        },
        ::testing::ExitedWithCode(kExit_minus_one),
        Is_fatal("temparray2", "  lk_2_limit_array <= 0 error  ;  " + std::to_string(limit),
                 false));
  }
}

// An address-space limit needs POSIX rlimits.
#if !defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
TEST(T_Array_DeathTest, SlotTableThatCannotBeAllocatedEndsWithMinusOne) {
  // The table would take INT_MAX pointers of 8 bytes, 17179869176 in all, the number in the
  // message, against a limit of 1 GiB. The limit is set in the child process, so the other tests
  // keep theirs.
  EXPECT_EXIT(
      {
        Stdin_closed();
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 1L << 30;
        setrlimit(RLIMIT_AS, &limit);
        T_Array<Cell> array(INT_MAX, "x");
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Is_fatal("temparray2", "  int getmain error  ;  17179869176", false));
}
#endif

TEST(T_Array_DeathTest, IndexOutsideTheSlotsPausesAndEndsWithTwo) {
  const struct {
    int index;
    // Adding to a full array is expected to fail like a put at index 5, the slot after the highest
    // filled one, with the same message.
    bool add;
  } cases[] = {{5, false}, {-1, false}, {INT_MAX, false}, {5, true}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          Stdin_closed();
          Filled full(5, {"a", "b", "c", "d", "e"});
          Cell cell;
          if (c.add) {
            // The process must end inside this call; otherwise the owning array would hold a cell
            // that lives on the stack.
            full.array.Add_element(&cell, 1);
          } else {
            full.array.Put_element(c.index, &cell, 1);
          }
        },
        ::testing::ExitedWithCode(2),
        Matches_with_line("  T_Array memory index over  limit ; limit_array : 5\n"
                          "                                     lk_2_index0 : " +
                          std::to_string(c.index) + "\n  temparray2  @LINE@\n" + kPause_prompt));
  }
}

TEST(T_Array_DeathTest, WindowOutsideTheBaseEndsWithMinusOneWithoutPause) {
  const std::string begin_error = "  lk_2_index0_begin >  lk_p1_T_Array->limit_array ERROR;  ";
  const std::string end_error =
      "  (lk_2_index0_begin +  lk_3_len_array - 1) > lk_p1_T_Array->limit_array ERROR;  ";
  // The number at the end of each message is the count of filled slots, not the limit: 2 for the
  // base of five slots with two elements. In the last case begin + len - 1 is 2147483648, one more
  // than an int holds, and it must still be refused.
  const struct {
    int limit, filled, begin, len;
    std::string message;
  } cases[] = {
      {5, 5, 6, 0, begin_error + "\n lk_2_index0_begin : 6\n lk_p1_T_Array->Get_cnt_element : 5"},
      {5, 2, -1, 2, begin_error + "\n lk_2_index0_begin : -1\n lk_p1_T_Array->Get_cnt_element : 2"},
      // More than one slot past the elements.
      {10, 4, 2, 4,
       end_error +
           "\n lk_2_index0_begin : 2\n lk_3_len_array : 4\n lk_p1_T_Array->Get_cnt_element : 4"},
      // Past the end of the slot table of a full base.
      {5, 5, 1, 5,
       end_error +
           "\n lk_2_index0_begin : 1\n lk_3_len_array : 5\n lk_p1_T_Array->Get_cnt_element : 5"},
      {5, 5, 1, -2,
       end_error +
           "\n lk_2_index0_begin : 1\n lk_3_len_array : -2\n lk_p1_T_Array->Get_cnt_element : 5"},
      {5, 5, 2, INT_MAX,
       end_error + "\n lk_2_index0_begin : 2\n lk_3_len_array : " + std::to_string(INT_MAX) +
           "\n lk_p1_T_Array->Get_cnt_element : 5"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          Stdin_closed();
          Filled base(c.limit, std::vector<std::string>(c.filled, "e"));
          T_Array_Virtual<Cell> window(base.array, c.begin, c.len);
        },
        ::testing::ExitedWithCode(kExit_minus_one), Is_fatal("temparray2", c.message, false));
  }
}

TEST(T_Array_DeathTest, CopyThatCannotBeAllocatedIsAMemoryFailure) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        Unallocatable element;
        T_Array<Unallocatable> source(2, "source");
        source.Put_element(1, &element, 1);
        T_Array_Save<Unallocatable> copy(2, "COPY");
        copy.Copy_from(source);
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("temparray2",
               "  memory get error  ; size : " + std::to_string(sizeof(Unallocatable)), true));
}

// The refused value is the first argument, which the message repeats; the kind after it is 1, as
// in the print tests that succeed.
TEST(T_Array_DeathTest, PrintTypeOtherThanOneIsFatal) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        T_Array<Cell> array(1, "x");
        File_Basis console;
        array.Print1(2, 1, console, nullptr, " , ", 1);
      },
      ::testing::ExitedWithCode(2), Is_fatal("temparray2", "  print no error  ; no  : 2", true));
}

}  // namespace
