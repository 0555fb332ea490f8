#include "compare/block_batch.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "compare/char_compare_memory.h"
#include "compare/compare_sub.h"
#include "compare/deferred_body.h"
#include "compare/run_files.h"
#include "compare/thread_cache.h"
#include "platform/held_output.h"
#include "platform/output_failure_seam.h"
#include "platform/temporary_files.h"
#include "platform/thread_count.h"
#include "platform/thread_lock.h"

namespace {

// The estimated memory of the blocks running at once: the records, their
// bytes and the alignment's tables take a few times the bytes of both files,
// and the character comparison of a differing pair about a hundred bytes per
// byte of its records.
constexpr std::size_t kMemory_budget = std::size_t{1} << 30;
constexpr std::size_t kMemory_per_file_byte = 4;
// Blocks compared and waiting for their turn, per thread: enough that a
// slow block does not stop the others at once; and the temporary files they
// hold (finished result files and bodies) stay within half the slots of the
// registry, so that an interrupt or a fatal end removes each of them.
constexpr int kAhead_per_thread = 4;
// The trace points of the run (Debug.dat); an active one keeps the blocks
// in order.
constexpr int kLast_trace_point = 16;

bool Any_trace_point_active() {
  for (int point = 1; point <= kLast_trace_point; ++point) {
    if (Is_trace_point_active(point)) return true;
  }
  return false;
}

class Batch {
 public:
  Batch(const std::vector<Compare_Sub*>& blocks, const std::string& base, int threads)
      : blocks_(blocks),
        base_(base),
        threads_(threads),
        runners_(std::min(threads, static_cast<int>(blocks.size()))) {
    for (Compare_Sub* block : blocks) {
      auto slot = std::make_unique<Slot>();
      slot->memory = Block_memory_estimate(*block);
      // A result file and a body per range, until the block's turn.
      slot->temporary_files = 2 * std::max(block->list_range.Get_cnt(), 1);
      slot->held.Set_watcher(Changed, this);
      slots_.push_back(std::move(slot));
    }
  }

  void Run(const std::function<void(int code)>& committed) {
    // Each thread that compares blocks holds one of the count; the rest are
    // spare from the start.
    Share_spare_threads(threads_ - runners_);
    Set_fatal_end_guard(Stop_blocks);
    int started = 0;
    for (int k = 0; k < runners_; ++k) {
      std::lock_guard<Thread_lock> lock(mutex_);
      if (!Run_on_cached_thread([this] { Compare_blocks(); })) break;
      ++started;
      ++runners_left_;
    }
    Give_spare_threads(runners_ - started);
    if (started == 0) {  // the system gives no thread: one after another, here
      Set_fatal_end_guard(nullptr);
      End_spare_threads();
      for (std::size_t i = 0; i < blocks_.size(); ++i) {
        committed(blocks_[i]->Compare_as(base_, static_cast<int>(i) + 1));
      }
      return;
    }
    for (std::size_t i = 0; i < blocks_.size(); ++i) committed(Commit(i));
    Place_standing_body();
    Remove_given_up_bodies();
    // Every block is written; the threads leave once they find none to start.
    std::unique_lock<Thread_lock> lock(mutex_);
    changed_.wait(lock, [this] { return runners_left_ == 0; });
    Set_fatal_end_guard(nullptr);
    End_spare_threads();
  }

 private:
  struct Slot {
    Held_output held;
    std::size_t memory = 0;
    int temporary_files = 0;
    bool started = false;
    bool done = false;
    bool committing = false;
    int code = 0;
  };

  // The loop of a thread that compares blocks: the next block in list order
  // once it may start, until none is left or the run is ending.
  void Compare_blocks() {
    std::unique_lock<Thread_lock> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || next_ == slots_.size() || May_start(); });
      if (stopping_ || next_ == slots_.size()) break;
      const std::size_t i = next_++;
      Slot& slot = *slots_[i];
      slot.started = true;
      memory_in_flight_ += slot.memory;
      temporary_files_ += slot.temporary_files;
      ++running_;
      lock.unlock();
      Hold_output_on_this_thread(&slot.held);
      const int code = blocks_[i]->Compare_as(base_, static_cast<int>(i) + 1);
      Hold_output_on_this_thread(nullptr);
      // The bodies that earlier turns gave up go here, off the thread that
      // writes the blocks.
      Remove_given_up_bodies();
      lock.lock();
      slot.code = code;
      slot.done = true;
      // What the block holds for its turn (a body kept in memory) stays in
      // flight until it is written.
      memory_in_flight_ -= slot.memory;
      slot.memory = slot.held.Memory_held();
      memory_in_flight_ += slot.memory;
      --running_;
      changed_.notify_all();
    }
    // The thread's share of the count goes to the comparisons of the blocks
    // still running.
    if (!stopping_) Give_spare_threads(1);
    --runners_left_;
    changed_.notify_all();
  }

  // Under the lock: the next block may start.
  bool May_start() const {
    if (next_ == committed_) return true;  // the next block to be written
    const Slot& next = *slots_[next_];
    if (next_ >= committed_ + static_cast<std::size_t>(kAhead_per_thread * runners_)) return false;
    if (temporary_files_ + next.temporary_files > kTemporary_file_slots / 2) return false;
    return running_ == 0 || memory_in_flight_ + next.memory <= kMemory_budget;
  }

  // Waits for block i, writes what it held, and returns its code; ends the
  // run with its fatal diagnostic, if it had one.
  int Commit(std::size_t i) {
    Slot& slot = *slots_[i];
    {
      std::unique_lock<Thread_lock> lock(mutex_);
      changed_.wait(lock, [&] { return slot.done || slot.held.Fatal_ended(); });
      slot.committing = true;
    }
    slot.held.Replay();
    if (slot.held.Fatal_ended()) {
      End_with_held_diagnostic(slot.held.Fatal_text(), slot.held.Fatal_pause(),
                               slot.held.Fatal_code());
    }
    const int code = slot.code;
    std::lock_guard<Thread_lock> lock(mutex_);
    ++committed_;
    memory_in_flight_ -= slot.memory;
    temporary_files_ -= slot.temporary_files;
    slots_[i].reset();
    changed_.notify_all();
    return code;
  }

  // The run is ending fatally: no block starts any more, and every block
  // that is running stops where it next holds something (or has stopped
  // with a diagnostic of its own) before the end goes on.
  void Stop_running_blocks() {
    Stop_held_threads();
    std::unique_lock<Thread_lock> lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] {
      for (std::size_t i = committed_; i < next_; ++i) {
        const Slot* slot = slots_[i].get();
        if (slot == nullptr || slot->committing || slot->done) continue;
        if (!slot->held.Parked() && !slot->held.Fatal_ended()) return false;
      }
      return true;
    });
  }

  // The fatal end guard: the blocks stop, and the run's body is what a
  // one-thread run leaves there.
  static void Stop_blocks() {
    if (running_batch == nullptr) return;
    running_batch->Stop_running_blocks();
    Place_standing_body_quietly();
  }

  static void Changed(void* self) {
    Batch& batch = *static_cast<Batch*>(self);
    std::lock_guard<Thread_lock> lock(batch.mutex_);
    batch.changed_.notify_all();
  }

 public:
  static Batch* running_batch;

 private:
  const std::vector<Compare_Sub*>& blocks_;
  const std::string& base_;
  const int threads_;
  const int runners_;
  std::vector<std::unique_ptr<Slot>> slots_;
  Thread_lock mutex_;
  Thread_condition changed_;
  std::size_t next_ = 0;       // the next block to start
  std::size_t committed_ = 0;  // blocks written
  std::size_t memory_in_flight_ = 0;
  int temporary_files_ = 0;  // held by the blocks started and not yet written
  int running_ = 0;
  int runners_left_ = 0;
  bool stopping_ = false;
};

Batch* Batch::running_batch = nullptr;

}  // namespace

bool Blocks_side_by_side(int blocks, int threads, const std::string& base) {
  return blocks > 1 && threads > 1 && !Any_trace_point_active() && !Output_failure_pending() &&
         File_Basis::Is_plain_output(Body_file_name(base));
}

std::size_t Block_memory_estimate(const Compare_Sub& block) {
  if (block.sw_error == 1 || block.key_data.sw_error == 1) return 0;
  const std::size_t old_bytes = File_Basis::Size_to_read(block.name_file_old);
  const std::size_t new_bytes = File_Basis::Size_to_read(block.name_file_new);
  // With its one thread a block compares one differing pair at a time: the
  // working memory of the largest pair it can hold (records of the binary
  // size, or text lines up to the line limit, within the files).
  const std::size_t largest_record =
      std::min(block.sw_binary_file == 1 ? static_cast<std::size_t>(block.limit_size_record)
                                         : File_Basis::Line_length_limit(),
               std::max(old_bytes, new_bytes));
  return kMemory_per_file_byte * (old_bytes + new_bytes) +
         Char_compare_memory(largest_record, largest_record);
}

void Compare_side_by_side(const std::vector<Compare_Sub*>& blocks, const std::string& base,
                          int threads, const std::function<void(int code)>& committed) {
  Batch batch(blocks, base, threads);
  Batch::running_batch = &batch;
  batch.Run(committed);
  Batch::running_batch = nullptr;
}
