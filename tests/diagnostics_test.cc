/*
 * Pins down the exact text and exit status of fatal ends, the prompt that waits for a key, and the
 * trace line. A Fatal takes its message through << and ends the process by Pause_exit or Exit, so
 * these cases run in a child process whose standard error is compared whole. With a hook set, the
 * end throws instead and the test can stay in its own process; it swaps the buffer of std::cin and
 * sets the hook, and has to put both back.
 */
#include "base/diagnostics.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "tests/fatal_output.h"

namespace {

const std::string kPrompt = " 何かkey-inして　enter-keyを押してください : ";

TEST(Fatal, StandardFormThenPauseThenExitTwo) {
  // The Matcher is spelled out to demand equality; a bare string would be taken as a regular
  // expression, where the leading "*" has another meaning.
  EXPECT_EXIT(
      {
        Input_at_end();
        Fatal diagnostic(kUnit_compare, 123);
        diagnostic << " lk_1_function : " << 7 << " name : " << std::string("x y") << ' ' << -5L;
        diagnostic.Pause_exit();
      },
      ::testing::ExitedWithCode(2),
      ::testing::Matcher<const std::string&>("* <compare> 123  lk_1_function : 7 name : x y -5\n" +
                                             kPrompt));
}

TEST(Fatal, ExitWithoutPauseKeepsTheCode) {
  struct Case {
    int code;
    int status;  // what the parent sees
  };
  // POSIX keeps the low eight bits of an exit status, so -1 reaches the parent as 255.
  for (const Case& c : {Case{2, 2}, Case{99, 99}, Case{-1, kExit_minus_one}}) {
    EXPECT_EXIT(
        {
          Input_at_end();
          Fatal diagnostic(kUnit_array, 40);
          diagnostic << " message";
          diagnostic.Exit(c.code);
        },
        ::testing::ExitedWithCode(c.status),
        ::testing::Matcher<const std::string&>("* <temparray2> 40  message\n"))
        << c.code;
  }
}

// The caller's text starts the output with no unit and line ahead of it, but Exit still adds the
// line end.
TEST(Fatal, RawStartsNothing) {
  EXPECT_EXIT(
      {
        Input_at_end();
        Fatal diagnostic = Fatal::Raw();
        diagnostic << " T_Array error"
                   << "\n  " << kUnit_array << "  " << 77;
        diagnostic.Exit(kExit_structure);
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      ::testing::Matcher<const std::string&>(" T_Array error\n  temparray2  77\n"));
}

// Passing through int would turn both SIZE_MAX and UINT_MAX into -1.
TEST(Fatal, UnsignedSizesAreNotWrapped) {
  EXPECT_EXIT(
      {
        Input_at_end();
        Fatal diagnostic(kUnit_common, 1);
        diagnostic << SIZE_MAX << ' ' << UINT_MAX << ' ' << INT64_MIN;
        diagnostic.Exit(2);
      },
      ::testing::ExitedWithCode(2),
      ::testing::Matcher<const std::string&>(
          "* <common1v02> 1 18446744073709551615 4294967295 -9223372036854775808\n"));
}

TEST(Fatal, MemoryFailurePausesAndExitsTwo) {
  EXPECT_EXIT(
      {
        Input_at_end();
        Memory_failure(kUnit_template, 45, SIZE_MAX);
      },
      ::testing::ExitedWithCode(2),
      ::testing::Matcher<const std::string&>(
          "* <templateV02> 45   memory get error  ; size : 18446744073709551615\n" + kPrompt));
}

// Objects with static storage (the warning log among them) still write at the end.
TEST(Fatal, ExitRunsStaticDestructors) {
  // An end through _exit or std::abort would skip static destructors, and this text with them.
  struct Writes_at_end {
    ~Writes_at_end() { std::cerr << "written at end\n"; }
  };
  EXPECT_EXIT(
      {
        Input_at_end();
        static Writes_at_end log;
        Fatal diagnostic(kUnit_common, 3);
        diagnostic << " x";
        diagnostic.Pause_exit();
      },
      ::testing::ExitedWithCode(2),
      ::testing::Matcher<const std::string&>("* <common1v02> 3  x\n" + kPrompt +
                                             "written at end\n"));
}

// A harness can take over every fatal end: the diagnostic and the pause are
// written as before, then the hook gets the exit code instead of the process
// ending. Without a hook (or after it is removed) the process ends.
struct Fatal_end {
  int code;
};
// Throwing leaves the fatal call without running the code after it, and carries the exit code to
// the test's catch.
[[noreturn]] void Throw_fatal_end(int code) { throw Fatal_end{code}; }

TEST(Fatal_exit_hook, TakesOverEveryFatalEnd) {
  struct Case {
    const char* what;
    void (*end)();
    // The code as the hook gets it, before the system cuts it to eight bits: -1 stays -1 here.
    int code;
    std::string error;
  };
  const Case cases[] = {
      {"pause exit", [] { (Fatal(kUnit_compare, 5) << " x").Pause_exit(); }, 2,
       "* <compare> 5  x\n" + kPrompt},
      {"exit", [] { (Fatal(kUnit_array, 6) << " y").Exit(kExit_structure); }, -1,
       "* <temparray2> 6  y\n"},
      {"memory", [] { Memory_failure(kUnit_template, 7, 8); }, 2,
       "* <templateV02> 7   memory get error  ; size : 8\n" + kPrompt},
      {"plain", [] { Exit_process(kExit_debug_info); }, 99, ""},
  };
  std::istringstream no_input;
  std::streambuf* saved = std::cin.rdbuf(no_input.rdbuf());
  Set_fatal_exit_hook(Throw_fatal_end);
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    // No case expects 0, so an end that returned without calling the hook would show.
    int code = 0;
    try {
      c.end();
    } catch (const Fatal_end& end) {
      code = end.code;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    // A pause that met the end of the input leaves std::cin failed; the next case must not start
    // with it so.
    std::cin.clear();
  }
  // A hooked end gives standard error back: a diagnostic on another thread
  // starts at once instead of waiting for the end of the process.
  auto done = std::make_shared<std::atomic<bool>>(false);
  ::testing::internal::CaptureStderr();
  // Detached, with a shared flag: if standard error were still held, the thread would hang, and a
  // join would hang the test with it. The flag outlives the test body either way.
  std::thread([done] {
    try {
      (Fatal(kUnit_compare, 9) << " z").Exit(kExit_fatal);
    } catch (const Fatal_end&) {
      *done = true;
    }
  }).detach();
  // 1000 waits of 10 ms give the thread about ten seconds.
  for (int wait = 0; wait < 1000 && !*done; ++wait) {
    usleep(10000);
  }
  EXPECT_TRUE(*done);
  if (*done) {
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "* <compare> 9  z\n");
  }
  // The hook goes first: with it still set, the child below would throw instead of ending with 99.
  Set_fatal_exit_hook(nullptr);
  std::cin.rdbuf(saved);
  EXPECT_EXIT(Exit_process(kExit_debug_info), ::testing::ExitedWithCode(99), "");
}

// The pause reads exactly one word; the rest of the input stays unread.
TEST(Pause, ReadsOneWordOfAnyLength) {
  // Blanks before the word are skipped and the blank that ends it stays unread: " \n\t  word
  // next\n" leaves " next\n", while input of blanks alone is used up.
  struct Case {
    std::string input;
    std::string left;
  };
  const std::string long_word(100000, 'w');
  const Case cases[] = {
      {"", ""},
      {"ok\n", "\n"},
      {" \n\t  word next\n", " next\n"},
      {long_word + "\nafter", "\nafter"},
      {"   \n  ", ""},
  };
  for (const Case& c : cases) {
    std::istringstream input(c.input);
    std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
    ::testing::internal::CaptureStderr();
    Pause();
    const std::string prompt = ::testing::internal::GetCapturedStderr();
    std::cin.rdbuf(saved);
    std::cin.clear();
    EXPECT_EQ(prompt, kPrompt);
    std::string left(std::istreambuf_iterator<char>(input), {});
    EXPECT_EQ(left, c.left) << c.input.substr(0, 20);
  }
}

// Goes to standard output, unlike the fatal messages, and the caller supplies the line end.
TEST(Trace, WritesUnitAndLineBeforeTheText) {
  ::testing::internal::CaptureStdout();
  Trace(kUnit_template, 12) << " File Open :  x" << '\n';
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  <templateV02> 12 File Open :  x\n");
}

}  // namespace
