// The progress line of long comparisons: drawn, redrawn and erased in place
// only on a terminal, after a block's first second, and erased before a fatal
// diagnostic. The terminal is a pseudo-terminal that a child process writes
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
#include <thread>

#include "common/diagnostics.h"
#include "platform/progress_line.h"
#endif

namespace {

TEST(Block_progress, TextShowsTheBlockTheRecordsAndThePercentage) {
  EXPECT_EQ(Block_progress::Text(3, 120, 1000), " Compare 回目 : 3   120 / 1000  ( 12% ) ");
  EXPECT_EQ(Block_progress::Text(12, 7, 7), " Compare 回目 : 12   7 / 7  ( 100% ) ");
  EXPECT_EQ(Block_progress::Text(1, 0, 0), " Compare 回目 : 1   0 / 0  ( 100% ) ");
}

#ifndef _WIN32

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

#endif

}  // namespace
