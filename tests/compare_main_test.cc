/*
 * Feeds tab-separated definition records to a Compare_Main one at a time and checks the names it
 * stores, the process-wide debug settings it changes and the warnings it logs. Records go in with
 * function code 1, and a closing call with 9999 makes the completeness check. The fixture resets
 * the shared warning log and debug settings around each test, since they outlive the object under
 * test. Fatal paths run as death tests, so the exit happens in a child process.
 */
#include "compare/compare_main.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/warning.h"
#include "tests/test_support.h"

namespace {

class CompareMainTest : public testing::Test {
 protected:
  void SetUp() override {
    warning_log.Discard_lines();
    debug_info_op = ' ';
    debug_info_level = -1;
    std::ofstream(list_name) << "NAME_FILE_OLD_COMPARE\tx\n";
  }
  void TearDown() override {
    warning_log.Discard_lines();
    std::remove(list_name.c_str());
    debug_info_op = ' ';
    debug_info_level = -1;
  }

  int Feed(const std::string& record) {
    return main.Set_from_record(1, 1, file, nullptr, 0, 0, 0, record);
  }
  // Code 9999 marks the end of the input, so the record text is empty here.
  int Finish() { return main.Set_from_record(9999, 2, file, nullptr, 0, 0, 0, ""); }

  // A folder of its own: parallel runs of the suite must not share the list.
  const std::string list_name = Make_temp_dir() + "/list.txt";
  File_Basis file;
  Compare_Main main;
};

TEST_F(CompareMainTest, StartsSoundWithAnEmptyNamedList) {
  EXPECT_EQ(main.sw_error, 2);
  ASSERT_NE(main.p_Compare_Sub_T_List_Save, nullptr);
  EXPECT_EQ(main.p_Compare_Sub_T_List_Save->Get_cnt(), 0);
  EXPECT_EQ(main.p_Compare_Sub_T_List_Save->Get_name(), "Compare List");
}

TEST_F(CompareMainTest, StoresTheKeysDroppingBlanksAndIgnoresOtherRecords) {
  EXPECT_EQ(Feed("NAME_FILE_COMPARE\t" + list_name), 2);
  // Blanks inside the value go too, so " out put " is stored as "output", and the third column is
  // not read into the name.
  EXPECT_EQ(Feed("NAME_FILE_OUTPUT_COMPARE\t out put \tignored"), 2);
  EXPECT_EQ(Feed("name_file_compare\tother"), 2);  // keys are case-sensitive
  EXPECT_EQ(Feed(""), 2);
  EXPECT_EQ(Feed("@ NAME_FILE_COMPARE\tx"), 2);
  EXPECT_EQ(main.name_file_compare, list_name);
  EXPECT_EQ(main.name_file_output, "output");
  EXPECT_TRUE(warning_log.Line_texts().empty());
  // Without a warning file the definition is incomplete.
  EXPECT_EQ(Finish(), 2);
  // The return value is 2 even for an incomplete definition; the failure shows in sw_error, which
  // moves from 2 to 1, and in the warning lines.
  EXPECT_EQ(main.sw_error, 1);
  EXPECT_EQ(warning_log.Line_texts().size(), 4u);
}

TEST_F(CompareMainTest, DebugInfoSetsTheOperatorAndTheLevel) {
  Feed("DEBUG_INFO\t>\t6");
  EXPECT_EQ(debug_info_op, '>');
  EXPECT_EQ(debug_info_level, 6);
  Feed("DEBUG_INFO\t=\t007");  // the last one counts
  EXPECT_EQ(debug_info_op, '=');
  EXPECT_EQ(debug_info_level, 7);
  EXPECT_EQ(main.sw_error, 2);
}

TEST_F(CompareMainTest, AnInvalidDebugInfoEndsWithCode99OnStandardOutput) {
  // Death tests match standard error only, hence the redirection. The level "1 2x" loses its blank
  // before the message is built, which gives "=12x".
  EXPECT_EXIT(
      {
        Stdout_to_stderr();
        Feed("DEBUG_INFO\t<\t1 2x");
      },
      testing::ExitedWithCode(99), "^  DEBUG_INFO error : not < and > and =12x\n$");
}

TEST_F(CompareMainTest, PrintsTheThreeNamesAsLabelTabValue) {
  Feed("NAME_FILE_OUTPUT_COMPARE\tR");
  const std::string name = Make_temp_dir() + "/print.txt";
  {
    // The inner scope ends the writer's life before the file is read back.
    File_Basis out;
    out.Open(File_Basis::kOut_text, name, "test", __LINE__, 0);
    main.Print1(9999, out);
  }
  const std::string text = Read_text_file(name);
  std::remove(name.c_str());
  // A name that was not set prints as a single blank after the tab.
  EXPECT_EQ(text,
            " --- name_file_output    : \tR\n --- name_file_compare   : \t \n"
            " --- FILE_INFO1_WARNING_FILE : \t \n");
}

TEST_F(CompareMainTest, UnknownFunctionCodesAreFatal) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        main.Set_from_record(2, 1, file, nullptr, 0, 0, 0, "");
      },
      testing::ExitedWithCode(2),
      "Compare_Main::Set_from_record para 1 error   lk_1_function : 2\n");
  EXPECT_EXIT(
      {
        Stdin_closed();
        main.Print1(1, file);
      },
      testing::ExitedWithCode(2), " Set_from_record para 1 error   lk_1_function : 1\n");
}

}  // namespace
