// A slot that holds one pointer per thread and hands each thread's pointer to
// a deleter when that thread ends: per-thread working storage with a
// destructor (align/depth_lease.h).
//
// A thread_local object with a destructor would serve on Linux, but the
// Windows build's run-time runs such destructors after it has freed their
// storage, so the storage lives on the heap and the system's own per-thread
// slots (pthread keys, fiber-local storage) give it back. The deleter is not
// called for the thread that ends the process. A slot lives as long as the
// process: make it a static object. When the system has no slot to give, or
// cannot set a thread's pointer, Set says so and its caller ends the run
// through its diagnostic (this layer has none).
#pragma once

class Thread_slot {
 public:
  using Deleter = void (*)(void* value);

  explicit Thread_slot(Deleter deleter);
  Thread_slot(const Thread_slot&) = delete;
  Thread_slot& operator=(const Thread_slot&) = delete;

  // This thread's pointer; nullptr until the thread sets one.
  void* Get() const;
  // False when the pointer could not be set (or the system gave no slot).
  [[nodiscard]] bool Set(void* value);

 private:
  unsigned long key_ = 0;
  bool created_ = false;
};
