// Held_output: what a comparison block that runs beside other blocks writes
// to the console and does to the run's shared outputs, held until the
// block's turn comes.
//
// The blocks of a compare list may be compared on several threads at once,
// but every byte the run writes must stand where a run of one thread writes
// it. A thread that compares such a block holds a Held_output
// (Hold_output_on_this_thread): its console text goes there
// (Console_stream), and the writers of the shared outputs (the pass file, the
// warning log, the renaming of a finished result file into place) hand it
// what they would do (Later) instead of doing it. The run controller, on its
// own thread, replays the held outputs strictly in block order (Replay):
// the text goes to the console and each action is done, in the order they
// were held. A thread that holds nothing writes and acts at once, as before.
//
// A fatal diagnostic on a holding thread does not end the process there: the
// diagnostic's text is kept (in a fixed buffer, so that a memory diagnostic
// needs no memory), and the thread stops for good (End_fatal). The run
// controller replays the block up to the diagnostic and ends the run with it,
// as the block's own thread would have.
//
// Used by the diagnostics (base/diagnostics), the record file
// (base/file_basis), the warning log (common/warning), the thread cache and
// the block batch of the comparison (compare/thread_cache, compare/block_batch).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/thread_lock.h"

class Held_output {
 public:
  Held_output();
  ~Held_output();
  Held_output(const Held_output&) = delete;
  Held_output& operator=(const Held_output&) = delete;

  // The stream whose text is held for `stream`.
  std::ostream& Stream(Standard_stream stream);
  // Holds `text` for `stream`; once the run is ending (Stop_held_threads,
  // or a fatal diagnostic of another thread of the block) it is dropped.
  void Write(Standard_stream stream, std::string_view text);
  // Holds `action`, to be done after the text and actions held before it.
  // Once the run is ending the calling thread stops for good instead. The
  // writers hold an action only when none of the block's outputs is open
  // (after a close, before an open), so a stopped thread leaves no file open
  // that the end could not remove.
  void Later(std::function<void()> action);
  // Where a file is about to be opened: once the run is ending the calling
  // thread stops for good.
  void Checkpoint();
  // The held actions hold `bytes` more of memory until they are done (a body
  // kept for the block's turn); Memory_held tells how much in all.
  void Hold_memory(std::size_t bytes);
  std::size_t Memory_held() const;

  // Writes the held text to the console and does the held actions, in the
  // order they were held; with a fatal diagnostic, only what was held before
  // it. Runs on a thread that holds nothing; once only.
  void Replay();

  // A fatal diagnostic begins on the calling thread, which holds this output:
  // from now on its text to standard error is the diagnostic's. A second
  // thread that begins one, or writes anything once one has begun, stops
  // for good: the first diagnostic is the block's.
  void Begin_fatal();
  // True on the thread whose fatal diagnostic has begun.
  bool In_fatal_here() const;
  // The diagnostic asks the operator to press a key before the end.
  void Note_pause();
  // The diagnostic is complete: the exit code is kept, the watcher told, and
  // the calling thread stops for good.
  [[noreturn]] void End_fatal(int code);

  // After a complete fatal diagnostic: its text, pause and exit code.
  bool Fatal_ended() const { return fatal_ended_.load(); }
  std::string_view Fatal_text() const { return {fatal_text_, fatal_size_}; }
  bool Fatal_pause() const { return fatal_pause_; }
  int Fatal_code() const { return fatal_code_; }

  // True when a thread of the block stopped for good after Stop_held_threads.
  bool Parked() const { return parked_.load(); }

  // `watcher(context)` is called whenever a thread of this output stops for
  // good (a complete fatal diagnostic, or Stop_held_threads).
  void Set_watcher(void (*watcher)(void* context), void* context);

  // Stops the calling thread for good, telling the watcher.
  [[noreturn]] void Park();

 private:
  class Buffer;
  struct Event {
    Standard_stream stream = Standard_stream::output;
    std::string text;
    std::function<void()> action;  // none for text
  };
  // Under `mutex_`: stops the thread unless it may go on holding.
  void Check_may_hold(std::unique_lock<Thread_lock>& lock);
  void Tell_watcher();

  mutable Thread_lock mutex_;
  std::vector<Event> events_;
  std::size_t memory_held_ = 0;
  std::unique_ptr<Buffer> output_buffer_, error_buffer_;
  std::unique_ptr<std::ostream> output_stream_, error_stream_;

  bool fatal_begun_ = false;
  std::atomic<bool> fatal_ended_{false};
  std::thread::id fatal_thread_;
  std::size_t events_before_fatal_ = 0;
  static constexpr std::size_t kFatal_text_size = 8192;
  char fatal_text_[kFatal_text_size];
  std::size_t fatal_size_ = 0;
  bool fatal_pause_ = false;
  int fatal_code_ = 0;
  std::atomic<bool> parked_{false};
  void (*watcher_)(void* context) = nullptr;
  void* watcher_context_ = nullptr;
};

// The held output of the calling thread, or null.
Held_output* Held_output_of_this_thread();
// The calling thread holds its output in `held` from now on (null: it writes
// at once again).
void Hold_output_on_this_thread(Held_output* held);

// The stream the calling thread writes its console text for `stream` to:
// its held output's, else std::cout or std::cerr.
std::ostream& Console_stream(Standard_stream stream);

// The run is ending: from now on a thread that holds an action, opens a file
// or begins a fatal diagnostic while it holds its output stops for good
// instead, and its text is dropped. The block batch
// calls it before it ends the run with a block's fatal diagnostic, so that
// no later block creates or writes anything more.
void Stop_held_threads();
// Back to normal (for tests).
void Resume_held_threads();
// True after Stop_held_threads.
bool Held_threads_stopped();

// The calling thread waits here, doing nothing, until the process ends.
[[noreturn]] void Wait_until_the_process_ends();
