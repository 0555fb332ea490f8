// The record array loaders: records from a file, key records from an array.
#include "compare/record_loader.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "base/input_bytes.h"
#include "common/key_data.h"
#include "common/wk_record.h"
#include "containers/int_pair.h"
#include "containers/t_array.h"
#include "containers/t_list.h"
#include "tests/test_support.h"

namespace {

// Checks that records cut from a file, and keys cut from records, hold the expected bytes. The
// loader tests write a small file, fill an array with Set_from_file and compare it, flattened by
// Texts, with a literal list; Count_from_file has to agree with what was loaded. The key tests
// skip the file: they build a source array in memory, feed definition lines to the key definition
// and run Set_from_array over both. Errors that end the process are checked as gtest death tests.
std::vector<std::string> Texts(const T_Array<Wk_Record>& array) {
  std::vector<std::string> texts;
  for (int i = 0; i <= array.Get_index_last(); ++i) {
    const Wk_Record* record = array.Get_element(i);
    // A null element becomes a visible entry, so a gap in the array shows up as a failed
    // comparison instead of a null dereference.
    texts.emplace_back(record == nullptr ? std::string_view("<null>")
                                         : record->data_record.Bytes());
  }
  return texts;
}

class Record_loader_test : public ::testing::Test {
 protected:
  // The counter gives each call a new file name, so asking twice for the same bytes, as the empty
  // binary case does, makes two separate files.
  std::string Path(const std::string& bytes) {
    const std::string path = dir + "/f" + std::to_string(++files) + ".txt";
    Write_file(path, bytes);
    return path;
  }
  std::string dir = Make_temp_dir();
  int files = 0;
};

struct Text_case {
  // May hold a NUL byte. Such a case passes its length explicitly, since a plain literal would be
  // cut at the NUL.
  std::string bytes;
  std::vector<std::string> records;
};

TEST_F(Record_loader_test, TextFilesGiveEveryLineAndTheEmptyRecordAfterAFinalLineEnd) {
  // CR LF is one line end and a lone CR is one as well. An "a" followed by CR, CR LF and "b"
  // therefore ends at the first CR and again at the pair, which leaves an empty record in between.
  const std::vector<Text_case> cases = {
      {"a\nb\n", {"a", "b", ""}},
      {"a\nb", {"a", "b"}},
      {"", {""}},
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("x\ty\0z\n", 6), {std::string("x\ty\0z", 5), ""}},
  };
  for (const Text_case& c : cases) {
    T_Array_Save<Wk_Record> array(10, "T old_x table ");
    const std::string path = Path(c.bytes);
    Set_from_file(array, kLoad_text, 1, path, 0);
    EXPECT_EQ(Texts(array), c.records) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(array.Get_cnt_element(), static_cast<int>(c.records.size()));
    EXPECT_EQ(Count_from_file(kLoad_text, 1, path, 0), static_cast<int>(c.records.size()));
  }
}

TEST_F(Record_loader_test, BinaryFilesGiveFixedSizeRecordsAndAShortLastOne) {
  // Ten bytes in records of 4 give 4, 4 and 2. In records of 5 they divide evenly, and no empty
  // record follows the last full one.
  const std::string path = Path("0123456789");
  T_Array_Save<Wk_Record> four(5, "T new_y table ");
  Set_from_file(four, kLoad_binary, 1, path, 4);
  EXPECT_EQ(Texts(four), (std::vector<std::string>{"0123", "4567", "89"}));

  T_Array_Save<Wk_Record> five(5, "T new_y table ");
  Set_from_file(five, kLoad_binary, 1, path, 5);
  EXPECT_EQ(Texts(five), (std::vector<std::string>{"01234", "56789"}));
  EXPECT_EQ(Count_from_file(kLoad_binary, 1, path, 5), 2);

  // An empty binary file gives no record, whereas an empty text file gives one empty record.
  T_Array_Save<Wk_Record> empty(1, "T old_x table ");
  Set_from_file(empty, kLoad_binary, 1, Path(""), 10);
  EXPECT_EQ(empty.Get_cnt_element(), 0);
  EXPECT_EQ(Count_from_file(kLoad_binary, 1, Path(""), 10), 0);
}

TEST_F(Record_loader_test, LoadingAndCountingTraceTheSameOpenAndClose) {
  const std::string path = Path("a\nb");
  T_Array_Save<Wk_Record> array(2, "T old_x table ");
  ::testing::internal::CaptureStdout();
  Set_from_file(array, kLoad_text, 1, path, 0);
  const std::string loading = ::testing::internal::GetCapturedStdout();
  ::testing::internal::CaptureStdout();
  Count_from_file(kLoad_text, 1, path, 0);
  const std::string counting = ::testing::internal::GetCapturedStdout();
  // Counting fills no array, yet its console output must match that of loading byte for byte. The
  // closing trace reports 2 records, the unterminated "b" included.
  EXPECT_EQ(loading, counting);
  EXPECT_NE(loading.find(" File Close :                 " + path + " cnt_in : 2"),
            std::string::npos)
      << loading;
}

TEST_F(Record_loader_test, RecordsViewTheBytesOfTheirFileWhichTheArrayKeeps) {
  const std::string path = Path("alpha\r\nbeta\n\ngamma");
  const std::vector<std::string> expected = {"alpha", "beta", "", "gamma"};
  T_Array_Save<Wk_Record> read_now(4, "T old_x table ");
  ::testing::internal::CaptureStdout();
  Set_from_file(read_now, kLoad_text, 1, path, 0);
  const std::string reading = ::testing::internal::GetCapturedStdout();

  // The bytes of an earlier read serve instead of the file, with the same traces.
  T_Array_Save<Wk_Record> read_before(4, "T old_x table ");
  {
    // Declared in this inner block so that it is destroyed before the records are compared below.
    // Views that relied on this object alone would dangle by then.
    Input_bytes bytes;
    File_Basis file;
    ::testing::internal::CaptureStdout();
    file.Open(File_Basis::kIn_text, path, "tester", 1, 0);
    file.Read_whole_input(bytes, nullptr);
    file.Close();
    ::testing::internal::GetCapturedStdout();
    // With the file gone, the load below can only succeed from the bytes passed in.
    std::filesystem::remove(path);
    ::testing::internal::CaptureStdout();
    Set_from_file(read_before, kLoad_text, 1, path, 0, &bytes);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), reading);
  }  // the array keeps the bytes its records view
  for (const T_Array_Save<Wk_Record>* array : {&read_now, &read_before}) {
    EXPECT_EQ(Texts(*array), expected);
    const char* first = array->Get_element(0)->data_record.data();
    for (int i = 0; i < 4; ++i) {
      const Record_text& text = array->Get_element(i)->data_record;
      EXPECT_TRUE(text.Is_view()) << i;
    }
    // Offsets into the file: "alpha" and CR LF take 7 bytes, so "beta" starts at 7. Its 4 bytes,
    // its line end and the empty line's end bring "gamma" to 13.
    EXPECT_EQ(array->Get_element(1)->data_record.data(), first + 7);
    EXPECT_EQ(array->Get_element(3)->data_record.data(), first + 13);
  }
}

TEST_F(Record_loader_test, MoreRecordsThanSlotsEndTheRunWithTheArrayIndexError) {
  // Three records for two slots: the third has no place, and the message names the limit of 2.
  const std::string path = Path("a\nb\nc");
  EXPECT_EXIT(
      {
        Stdin_closed();
        T_Array_Save<Wk_Record> array(2, "T old_x table ");
        Set_from_file(array, kLoad_text, 1, path, 0);
      },
      ::testing::ExitedWithCode(kExit_fatal), "T_Array memory index over  limit ; limit_array : 2");
}

class Key_loader_test : public ::testing::Test {
 protected:
  void Key_lines(const std::vector<std::string>& lines) {
    File_Basis console;
    // Definition lines are numbered from 1, in the order given.
    int number = 0;
    for (const std::string& line : lines) {
      key_definition.Set_from_record(1, ++number, console, nullptr, 0, 0, 0, line);
    }
  }
  void Source(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      auto* record = new Wk_Record;
      record->data_record = text;
      source.Add_element(record, 1);
    }
  }
  Key_Data key_definition;
  T_Array_Save<Wk_Record> source{8, "T old_x table "};
};

TEST_F(Key_loader_test, EveryRecordGetsItsKeyAndItsKeyPieces) {
  // Position 2 with length 2 takes "bc" from "abcd" and "yz" from "xyz". The piece is stored with
  // a zero-based position, hence 1 below.
  Key_lines({"KEY_1_Kind_Sep_Pos\tPOS", "KEY_3_Pos_Len\t2\t2"});
  Source({"abcd", "", "xyz"});
  T_Array_Save<Wk_Record> keys(3, "T old_x table ");
  // One list for each source record, at the same index. The empty record yields an empty key and
  // no piece, so its list stays empty.
  T_List_Save<Int_Pair> lists[3];
  Set_from_array(keys, 1, 1, source, key_definition, lists, "Old File");

  EXPECT_EQ(Texts(keys), (std::vector<std::string>{"bc", "", "yz"}));
  ASSERT_EQ(lists[0].Get_cnt(), 1);
  EXPECT_EQ(lists[0].Get_first()->Get_pos0(), 1);
  EXPECT_EQ(lists[0].Get_first()->Get_len(), 2);
  EXPECT_EQ(lists[1].Get_cnt(), 0);
  EXPECT_EQ(lists[2].Get_cnt(), 1);
}

TEST_F(Key_loader_test, AKeyArraySmallerThanItsSourceEndsTheRun) {
  // Three source records against a key array of two slots; the message reports both numbers.
  Source({"a", "b", "c"});
  EXPECT_EXIT(
      {
        Stdin_closed();
        T_Array_Save<Wk_Record> keys(2, "T old_x table ");
        T_List_Save<Int_Pair> lists[3];
        Set_from_array(keys, 1, 1, source, key_definition, lists, "Old File");
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Is_fatal(kUnit_compare,
               "  lk_p3_array_from > limit_array  ERROR;  \n lk_p3_array_from Get_cnt_element　3"
               "\n limit_array                     　2\n",
               false));
}

TEST_F(Key_loader_test, AnUnknownFunctionCodeEndsTheRun) {
  // One record and one slot fit each other, so the function code 2 passed below is the only thing
  // that differs from a valid call.
  Source({"a"});
  EXPECT_EXIT(
      {
        Stdin_closed();
        T_Array_Save<Wk_Record> keys(1, "T old_x table ");
        T_List_Save<Int_Pair> lists[1];
        Set_from_array(keys, 2, 1, source, key_definition, lists, "Old File");
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Is_fatal(kUnit_compare, "  lk_1_function  ERROR ;  2", false));
}

}  // namespace
