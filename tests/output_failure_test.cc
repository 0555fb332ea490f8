// Failed writes and closes of the outputs: the record file in every output
// mode, an output written in place, and standard output. The failure seam
// makes the n-th output call fail as a full disk would; the first failure
// ends the process with a diagnostic that names the file and the reason.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "gtest/gtest.h"
#include "platform/output_failure_seam.h"
#include "platform/output_file.h"
#include "tests/fatal_output.h"
#include "tests/host_support.h"

namespace {

const std::string kFull_disk = "No space left on device";

class Output_failure_test : public ::testing::Test {
 protected:
  void SetUp() override { dir = Make_temp_dir("output_failure_"); }
  void TearDown() override {
    Fail_output_call(0);
    std::filesystem::remove_all(dir);
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::string dir;
};

std::string Failure_of(const std::string& name) {
  return "* <templateV02> #  file : " + name + " 書き込みエラー  ;  " + kFull_disk + "\n";
}

// Opens `name` in `mode` (in place when asked), writes `size` bytes, the
// `failing_call`-th output call from then on failing, and closes it.
void Write_and_close(int mode, bool in_place, const std::string& name, std::size_t size,
                     int failing_call) {
  File_Basis file;
  if (in_place) {
    file.Open_in_place(mode, name, "tester", 1);
  } else {
    file.Open(mode, name, "tester", 1, 0);
  }
  Fail_output_call(failing_call);
  file.Write_bytes(std::string(size, 'x'));
  file.Close();
}

// Each output call of a record file can fail: the write of a full buffer
// while writing, the last write at the close, and the close itself.
TEST_F(Output_failure_test, EachWriteOrCloseOfARecordFileEndsTheRunNamingIt) {
  struct Case {
    int mode;
    bool in_place;
    std::size_t size;
    int failing_call;
  };
  const std::size_t more_than_a_buffer = 200 * 1024;
  const Case cases[] = {
      {File_Basis::kOut_text, false, 10, 1},
      {File_Basis::kOut_text, false, 10, 2},
      {File_Basis::kOut_binary, false, 10, 2},
      {File_Basis::kAppend_text, false, 10, 1},
      {File_Basis::kAppend_binary, false, 10, 2},
      {File_Basis::kOut_text, true, 10, 1},
      {File_Basis::kOut_text, true, 10, 2},
      {File_Basis::kOut_text, true, 10, 3},
      {File_Basis::kOut_text, false, more_than_a_buffer, 1},
      {File_Basis::kOut_binary, true, more_than_a_buffer, 3},
  };
  const std::string name = Path("out.dat");
  for (const Case& c : cases) {
    Write("out.dat", "earlier");
    EXPECT_EXIT(
        {
          Input_at_end();
          Write_and_close(c.mode, c.in_place, name, c.size, c.failing_call);
          std::exit(0);
        },
        ::testing::ExitedWithCode(2), Stderr_is(Failure_of(name)))
        << c.mode << " " << c.in_place << " " << c.size << " " << c.failing_call;
    // A file written in place keeps what it held, and its temporary file is gone.
    if (c.in_place) {
      EXPECT_EQ(Read("out.dat"), "earlier") << c.failing_call;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out.dat.tmp")));
  }
}

TEST_F(Output_failure_test, AFileWrittenInPlaceAppearsWholeWhenClosed) {
  Write("out.dat", "earlier");
  ::testing::internal::CaptureStdout();
  {
    File_Basis file;
    file.Open_in_place(File_Basis::kOut_binary, Path("out.dat"), "tester", 1);
    file.Write_bytes("new bytes");
    file.Get_stream_raw().flush();
    EXPECT_EQ(Read("out.dat"), "earlier");
    EXPECT_EQ(Read("out.dat.tmp"), "new bytes");
    file.Close();
  }
  const std::string traces = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Read("out.dat"), "new bytes");
  EXPECT_FALSE(std::filesystem::exists(Path("out.dat.tmp")));
  // The traces name the file, not its temporary name.
  EXPECT_EQ(traces.find(".tmp"), std::string::npos) << traces;
  EXPECT_NE(traces.find(" File Open :  OUT BINARY    : " + Path("out.dat") + "  : tester : 1"),
            std::string::npos)
      << traces;
}

// A record file in console mode writes to standard output; its failure names
// standard output.
TEST_F(Output_failure_test, AFailedWriteToStandardOutputEndsTheRun) {
  EXPECT_EXIT(
      {
        Input_at_end();
        std::cout << "a line\n";
        std::cout << "part of a line";
        Fail_output_call(1);
        Check_console();
        std::exit(0);
      },
      ::testing::ExitedWithCode(2),
      Stderr_is("* <templateV02> #  file : 標準出力 書き込みエラー  ;  " + kFull_disk + "\n"));
}

#ifndef _WIN32
// The system's own failures, not the seam's: the full device of POSIX, for a
// file and for standard output.
TEST_F(Output_failure_test, TheSystemsReasonIsKept) {
  Output_file file;
  char area[16];
  file.Use_buffer(area, sizeof area);
  ASSERT_TRUE(file.Open("/dev/full", false, true));
  EXPECT_EQ(file.sputn("0123456789", 10), 10);  // gathered, not yet written
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.Failure(), kFull_disk);
  EXPECT_FALSE(file.Open(Path("no/such/folder"), false, true));
  EXPECT_EXIT(
      {
        Input_at_end();
        if (std::freopen("/dev/full", "w", stdout) == nullptr) std::exit(1);
        std::cout << std::string(100 * 1024, 'x');
        std::exit(0);
      },
      ::testing::ExitedWithCode(2),
      Stderr_is("* <templateV02> #  file : 標準出力 書き込みエラー  ;  " + kFull_disk + "\n"));
}
#endif

}  // namespace
