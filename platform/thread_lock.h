// Thread_lock and Thread_condition: the lock and the condition variable of the
// program's hand-offs between threads (the pair pool and its merger, the
// cached threads, the blocks compared side by side, the held output).
//
// On Windows the C++ library's std::mutex and std::condition_variable stand on
// the POSIX-thread layer of the MinGW runtime, whose condition variable waits
// and wakes through kernel semaphores: every hand-off is a system call on both
// sides, and under emulation a round trip to the emulator's server, which
// serves the threads one at a time. A batch of record pairs on 15 threads made
// about 1,500 such calls, and the writer of the body, which feeds the threads,
// spent a third of its time waiting on them. There these types are the slim
// reader/writer lock and the condition variable of Win32, which wait in the
// process first. Elsewhere they are std::mutex and std::condition_variable.
// Both work with std::lock_guard and std::unique_lock.
#pragma once

#include <condition_variable>
#include <mutex>

#ifdef _WIN32

class Thread_lock {
 public:
  Thread_lock() = default;
  Thread_lock(const Thread_lock&) = delete;
  Thread_lock& operator=(const Thread_lock&) = delete;

  void lock() noexcept;
  void unlock() noexcept;
  bool try_lock() noexcept;

 private:
  friend class Thread_condition;
  void* native_ = nullptr;  // an SRWLOCK, which is one pointer, free when null
};

class Thread_condition {
 public:
  Thread_condition() = default;
  Thread_condition(const Thread_condition&) = delete;
  Thread_condition& operator=(const Thread_condition&) = delete;

  // Releases the lock, waits for a notification (or a spurious wake-up) and
  // takes the lock again.
  void wait(std::unique_lock<Thread_lock>& lock) noexcept;
  template <class Predicate>
  void wait(std::unique_lock<Thread_lock>& lock, Predicate ready) {
    while (!ready()) wait(lock);
  }
  void notify_one() noexcept;
  void notify_all() noexcept;

 private:
  void* native_ = nullptr;  // a CONDITION_VARIABLE, one pointer, none waiting when null
};

#else

using Thread_lock = std::mutex;
using Thread_condition = std::condition_variable;

#endif
