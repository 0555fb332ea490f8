// The progress line of long comparisons: drawn, redrawn and erased in place
// only on a terminal, after a block's first second, with the record
// alignment's phase and the record lines' phase told apart, and erased before
// a fatal diagnostic. The terminal is a pseudo-terminal that a child process writes
// its standard error to.
#include <string>

#include <gtest/gtest.h>

#include "compare/block_progress.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "align/t_compare.h"
#include "base/diagnostics.h"
#include "common/wk_record.h"
#include "containers/int_node.h"
#include "platform/progress_line.h"
#endif

namespace {

TEST(Block_progress, TextShowsTheBlockTheRecordsAndThePercentage) {
  EXPECT_EQ(Block_progress::Text(3, 120, 1000), " Compare 回目 : 3   120 / 1000  ( 12% ) ");
  EXPECT_EQ(Block_progress::Text(12, 7, 7), " Compare 回目 : 12   7 / 7  ( 100% ) ");
  EXPECT_EQ(Block_progress::Text(1, 0, 0), " Compare 回目 : 1   0 / 0  ( 100% ) ");
}

TEST(Block_progress, AlignmentTextShowsTheBlockThePhaseAndThePercentage) {
  EXPECT_EQ(Block_progress::Alignment_text(3, 0.25), " Compare 回目 : 3   aligning  ( 25% ) ");
  EXPECT_EQ(Block_progress::Alignment_text(1, 0.999), " Compare 回目 : 1   aligning  ( 99% ) ");
  EXPECT_EQ(Block_progress::Alignment_text(12, 1), " Compare 回目 : 12   aligning  ( 100% ) ");
}

#ifndef _WIN32

// Splits `text` at every `separator`.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Aligns two files' worth of records that differ in many places, as the
// driver does, with `progress` observing: a search of about two million
// diagonal visits.
void Align_records(Block_progress& progress) {
  std::mt19937 random(17);
  constexpr int kRecords = 3000;
  T_Array_Save<Wk_Record> old_array(kRecords, "old");
  T_Array_Save<Wk_Record> new_array(kRecords, "new");
  for (T_Array_Save<Wk_Record>* array : {&old_array, &new_array}) {
    for (int i = 0; i < kRecords; ++i) {
      auto* record = new Wk_Record;
      record->data_record = "line " + std::to_string(random() % 4);
      array->Add_element(record, 1);
    }
  }
  T_Compare<Wk_Record, Int_Node> aligner;
  int32_t* table = nullptr;
  aligner.Get_index_table(kRecords, table);
  aligner.Compare_Array(kSw_sed_compare, 1, &old_array, &new_array, table, 1, 0, &progress);
  aligner.Free_index_table(table);
}

struct Terminal_run {
  int exit_code = -1;
  std::string bytes;  // what the child wrote to its standard error
};

// Runs `body` in a child whose standard error is a pseudo-terminal (output
// taken as it is written, no translation), or a pipe when `terminal` is
// false, and collects what it writes there. A child of its own, because the
// answer to "is standard error a terminal" is asked once per process.
Terminal_run Run_child(const std::function<void()>& body, bool terminal = true) {
  Terminal_run run;
  int reader = -1;
  int writer = -1;
  if (terminal) {
    reader = posix_openpt(O_RDWR | O_NOCTTY);
    if (reader < 0 || grantpt(reader) != 0 || unlockpt(reader) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return run;
    }
  } else {
    int ends[2];
    if (pipe(ends) != 0) {
      ADD_FAILURE() << "no pipe";
      return run;
    }
    reader = ends[0];
    writer = ends[1];
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (terminal) {
      writer = open(ptsname(reader), O_RDWR | O_NOCTTY);
      termios mode{};
      tcgetattr(writer, &mode);
      cfmakeraw(&mode);
      tcsetattr(writer, TCSANOW, &mode);
    }
    dup2(writer, 2);
    close(writer);
    close(reader);
    body();
    _exit(0);
  }
  if (writer >= 0) close(writer);
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(reader, buffer, sizeof buffer);
    if (got > 0) {
      run.bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // end of the pipe, or EIO once the child closed the terminal
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(reader);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

TEST(Progress_line, IsRewrittenInPlaceAndErasedOnATerminal) {
  const Terminal_run run = Run_child([] {
    Show_progress_line("abc");
    Show_progress_line("ab");
    Erase_progress_line();
    Erase_progress_line();  // nothing shown: nothing to erase
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.bytes, "\rabc\rab \r  \r");
}

TEST(Progress_line, NothingIsWrittenWhenStandardErrorIsNoTerminal) {
  const Terminal_run run = Run_child(
      [] {
        if (Progress_line_possible()) _exit(1);
        Show_progress_line("abc");
        Erase_progress_line();
        Block_progress progress(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        progress.Show(1, 2, true);
        Align_records(progress);
      },
      false);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.bytes, "");
}

TEST(Progress_line, AFatalDiagnosticStandsOnACleanLine) {
  const Terminal_run run = Run_child([] {
    Show_progress_line("abc");
    (Fatal("compare", 7) << "  failed  ").Exit(3);
  });
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.bytes, "\rabc\r   \r* <compare> 7   failed  \n");
}

TEST(Block_progress, DrawnOnlyAfterTheFirstSecondAndErasedAtTheEnd) {
  const Terminal_run run = Run_child([] {
    Block_progress progress(7);
    progress.Show(5, 10, true);  // too early
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    progress.Show(6, 10, true);
  });
  const std::string text = Block_progress::Text(7, 6, 10);
  EXPECT_EQ(run.bytes, "\r" + text + "\r" + std::string(text.size(), ' ') + "\r");
}

// A long record alignment draws the line with its own label, and the record
// lines that follow draw theirs in its place; the end erases it.
TEST(Block_progress, ALongAlignmentDrawsItsPhaseBeforeTheRecordLines) {
  const Terminal_run run = Run_child([] {
    Block_progress progress(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Align_records(progress);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // past the redraw pause
    progress.Show(1, 3000, true);
  });
  // "", the alignment's lines, the record line, the blank, "".
  const std::vector<std::string> lines = Split(run.bytes, '\r');
  ASSERT_GE(lines.size(), 5u) << run.bytes;
  const std::string phase = " Compare 回目 : 4   aligning  ( ";
  for (std::size_t i = 1; i + 3 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, phase.size()), phase) << run.bytes;
  }
  const std::string record_text = Block_progress::Text(4, 1, 3000);
  const std::string& record_line = lines[lines.size() - 3];
  EXPECT_EQ(record_line.substr(0, record_text.size()), record_text) << run.bytes;
  EXPECT_EQ(record_line.find_first_not_of(' ', record_text.size()), std::string::npos);
  EXPECT_EQ(lines[lines.size() - 2], std::string(record_text.size(), ' '));
  EXPECT_EQ(lines.front() + lines.back(), "");
  EXPECT_EQ(run.bytes.find('\n'), std::string::npos);
}

#endif

}  // namespace
