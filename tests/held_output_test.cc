/*
 * Checks that what a thread prints, warns or queues while it holds its output stays in a
 * Held_output until another thread calls Replay. Work that finishes goes through Run_holding,
 * which joins its thread; work that ends in a stop goes through Stop_watch, which detaches the
 * thread and counts stops reported by the watcher. The tests look at console, warnings and files
 * before and after the replay, so the order run, check, replay matters. The warning log, the stop
 * of held threads and the shared spare threads belong to the whole process, so tests put them
 * back.
 */
#include "platform/held_output.h"

#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/warning.h"
#include "gtest/gtest.h"
#include "platform/thread_count.h"
#include "tests/fatal_output.h"
#include "tests/host_support.h"

namespace {

// Runs `work` on a thread that holds its output in `held`, to its end.
template <class Work>
void Run_holding(Held_output& held, Work work) {
  std::thread thread([&] {
    // Holding is set per thread, so this must run on the new thread, not on the caller's.
    Hold_output_on_this_thread(&held);
    work();
    Hold_output_on_this_thread(nullptr);
  });
  // The join keeps the captured references valid and lets the caller read `held` without a race.
  thread.join();
}

// Waits until a thread of `held` has stopped for good: the watcher tells.
class Stop_watch {
 public:
  explicit Stop_watch(Held_output& held) : held_(held) { held.Set_watcher(Tell, this); }
  // Starts `work` on a thread holding `held` that is expected to stop for good.
  template <class Work>
  void Start(Work work) {
    // Detached, since a thread that stops for good could never be joined. `work` is copied because
    // Start returns at once.
    std::thread([this, work] {
      Hold_output_on_this_thread(&held_);
      work();
      ADD_FAILURE() << "the thread went on";
    }).detach();
  }
  void Wait_for(int stops) {
    // `stops` is the total since construction, not the number still to come: after Wait_for(1), a
    // second thread is awaited with 2. A stop that came before the call counts too.
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stops_ >= stops; });
  }

 private:
  static void Tell(void* self) {
    auto& watch = *static_cast<Stop_watch*>(self);
    // Counting under the mutex keeps a stop from slipping in between the waiter's check and its
    // sleep.
    std::lock_guard<std::mutex> lock(watch.mutex_);
    ++watch.stops_;
    watch.changed_.notify_all();
  }
  Held_output& held_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int stops_ = 0;
};

TEST(Held_output, ConsoleTextWarningsAndActionsWaitForTheReplayAndKeepTheirOrder) {
  // Lines left by an earlier test would break the check below that the log is still empty.
  warning_log.Discard_lines();
  Held_output held;
  testing::internal::CaptureStdout();
  Run_holding(held, [&] {
    Trace(kUnit_compare, 10) << " first\n";
    warning_log.Set_Heading(" heading 3");
    warning_log.Put_Warning(1, kUnit_compare, 5, " message", "value", kNo_value);
    held.Later([] { std::cout << "[action]"; });
    File_Basis console;  // not open: writes to the console
    console.Get_stream() << "";
    Check_console();
    Trace(kUnit_compare, 11) << " second\n";
  });
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_TRUE(warning_log.Line_texts().empty());

  testing::internal::CaptureStdout();
  held.Replay();
  // The capture reads the redirected descriptor, so text still in the buffer of cout would be
  // missed.
  std::cout.flush();
  EXPECT_EQ("  <compare> 10 first\n[action]   <compare> 11 second\n",
            testing::internal::GetCapturedStdout());
  const std::vector<std::string> lines = warning_log.Line_texts();
  // The heading becomes a line of its own ahead of the warning, hence two lines for one warning.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(" heading 3", lines[0]);
  EXPECT_NE(std::string::npos, lines[1].find(" message")) << lines[1];
  warning_log.Discard_lines();
}

// Closing on the holding thread leaves the whole file under its temporary name; the rename and the
// close trace both come with the replay.
TEST(Held_output, AFinishedResultFileTakesItsNameAtTheReplay) {
  const std::filesystem::path dir = Make_temp_dir();
  const std::string name = (dir / "R1.dat").string();
  Held_output held;
  Run_holding(held, [&] {
    File_Basis result;
    result.Open_in_place(File_Basis::kOut_text, name, kUnit_compare, 1);
    result.Get_stream_raw() << "text\n";
    result.Close();
  });
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ("text\n", Read_text_file(File_Basis::Temporary_name(name)));

  testing::internal::CaptureStdout();
  held.Replay();
  const std::string traces = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, traces.find(" File Close :                 " + name)) << traces;
  EXPECT_EQ("text\n", Read_text_file(name));
  EXPECT_FALSE(std::filesystem::exists(File_Basis::Temporary_name(name)));
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(dir);
}

TEST(Held_output, AFatalDiagnosticIsKeptAndItsThreadStops) {
  // Both live on: the stopped threads use them until the process ends.
  auto* held = new Held_output;
  auto* watch = new Stop_watch(*held);
  watch->Start([] {
    Trace(kUnit_compare, 3) << " before\n";
    (Fatal(kUnit_compare, 7) << " boom : " << 42).Pause_exit(kExit_fatal);
  });
  watch->Wait_for(1);
  ASSERT_TRUE(held->Fatal_ended());
  // The unit and number form the head, the streamed parts follow in order, and the line end is
  // added: " boom : " and 42 give " boom : 42".
  EXPECT_EQ("* <compare> 7  boom : 42\n", held->Fatal_text());
  EXPECT_TRUE(held->Fatal_pause());
  EXPECT_EQ(kExit_fatal, held->Fatal_code());

  // Another thread of the block: its text is dropped, and it stops at its
  // next action; nothing more is held.
  watch->Start([held] {
    Trace(kUnit_compare, 4) << " after\n";
    held->Later([] { std::cout << "[never]"; });
  });
  watch->Wait_for(2);
  EXPECT_TRUE(held->Parked());

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  held->Replay();
  std::cout.flush();
  // Only the trace from before the diagnostic is replayed. The diagnostic itself stays in
  // Fatal_text, so stderr is empty.
  EXPECT_EQ("  <compare> 3 before\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// Exit and Pause_exit differ in what Fatal_pause reports; Memory_failure builds its own text and
// asks for the pause. It gets a second Held_output because the first already keeps a diagnostic.
TEST(Held_output, AMemoryDiagnosticWithoutPauseIsKeptWhole) {
  auto* held = new Held_output;
  auto* watch = new Stop_watch(*held);
  watch->Start([] { (Fatal(kUnit_template, 9) << " file : x").Exit(kExit_fatal); });
  watch->Wait_for(1);
  EXPECT_EQ("* <templateV02> 9  file : x\n", held->Fatal_text());
  EXPECT_FALSE(held->Fatal_pause());

  auto* second = new Held_output;
  auto* second_watch = new Stop_watch(*second);
  second_watch->Start([] { Memory_failure(kUnit_template, 12, 4096); });
  second_watch->Wait_for(1);
  EXPECT_EQ("* <templateV02> 12   memory get error  ; size : 4096\n", second->Fatal_text());
  EXPECT_TRUE(second->Fatal_pause());
}

TEST(Held_output, AfterTheStopAHoldingThreadStopsBeforeItOpensAFile) {
  const std::filesystem::path dir = Make_temp_dir();
  const std::string name = (dir / "R2.dat").string();
  auto* held = new Held_output;
  auto* watch = new Stop_watch(*held);
  // Must precede Start, or the thread could open its file before the stop is in force.
  Stop_held_threads();
  watch->Start([name] {
    Trace(kUnit_compare, 1) << " never held\n";
    File_Basis result;
    result.Open_in_place(File_Basis::kOut_text, name, kUnit_compare, 1);
  });
  watch->Wait_for(1);
  // Open_in_place writes under the temporary name first, so its absence shows that the thread
  // stopped before opening.
  EXPECT_FALSE(std::filesystem::exists(File_Basis::Temporary_name(name)));
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(held->Parked());
  // Comes after the wait, so the thread cannot miss the stop, and before the end, so later tests
  // can hold output again.
  Resume_held_threads();
  testing::internal::CaptureStdout();
  held->Replay();
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

// The matchers compare the whole of stderr, not a part: with the pause the prompt follows the
// diagnostic, without it nothing does.
TEST(Held_output_DeathTest, TheHeldDiagnosticEndsTheRunAsItsThreadWould) {
  const std::string kPrompt = " 何かkey-inして　enter-keyを押してください : ";
  EXPECT_EXIT(
      {
        Input_at_end();
        End_with_held_diagnostic("* <compare> 7  boom\n", true, kExit_fatal);
      },
      ::testing::ExitedWithCode(2),
      ::testing::Matcher<const std::string&>("* <compare> 7  boom\n" + kPrompt));
  EXPECT_EXIT(End_with_held_diagnostic("* <x> 1  y\n", false, 99), ::testing::ExitedWithCode(99),
              ::testing::Matcher<const std::string&>("* <x> 1  y\n"));
}

// Without sharing, a request is granted in full. With 2 shared, a request for 3 gets 2 and the
// next gets 0 at once; leaving the scope returns both.
TEST(Spare_threads, SharedThreadsAreTakenWithoutWaitingAndGivenBack) {
  {
    const Spare_threads unshared(5);
    EXPECT_EQ(5, unshared.Count());
  }
  Share_spare_threads(2);
  {
    const Spare_threads first(3);
    EXPECT_EQ(2, first.Count());
    const Spare_threads second(1);
    EXPECT_EQ(0, second.Count());
  }
  const Spare_threads again(5);
  EXPECT_EQ(2, again.Count());
  // `again` still has both shared threads, so the one `given` receives can only be this one.
  Give_spare_threads(1);
  const Spare_threads given(1);
  EXPECT_EQ(1, given.Count());
  // Ends the sharing for the process, so a request for 4 is again granted in full although `again`
  // and `given` are still alive.
  End_spare_threads();
  const Spare_threads after(4);
  EXPECT_EQ(4, after.Count());
}

}  // namespace
