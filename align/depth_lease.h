// Depth_lease<T>: the working storage of one running alignment, taken from a
// per-thread stack with one T per nesting depth.
//
// An alignment may run inside an element comparison of another one (the
// tolerant record comparison aligns the characters of two records), so each
// nesting depth on a thread has storage of its own; a worker thread never sees
// another thread's (platform/thread_slot.h keeps each thread's stack). The storage is reused from
// call to call, so that the many small alignments of character tables allocate nothing. T provides
// Finish(), which gives back what a large alignment took when the lease ends, and kLease_unit, the
// unit that reports an allocation failure.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "platform/thread_slot.h"

template <class T>
class Depth_lease {
 public:
  Depth_lease() {
    Stack& stack = Thread_stack();
    if (stack.depth == stack.items.size()) {
      T* item = New_or_fatal<T>(T::kLease_unit, __LINE__);
      try {
        stack.items.emplace_back(item);
      } catch (const std::bad_alloc&) {
        Memory_failure(T::kLease_unit, __LINE__, sizeof(std::unique_ptr<T>));
      }
    }
    item_ = stack.items[stack.depth++].get();
  }
  Depth_lease(const Depth_lease&) = delete;
  Depth_lease& operator=(const Depth_lease&) = delete;
  // Gives back what a large alignment took and frees the depth.
  ~Depth_lease() {
    item_->Finish();
    --Thread_stack().depth;
  }
  T& Get() { return *item_; }

 private:
  struct Stack {
    std::vector<std::unique_ptr<T>> items;  // one per nesting depth
    std::size_t depth = 0;                  // items in use
  };
  // The calling thread's stack, made on its first lease and freed when the
  // thread ends.
  static Stack& Thread_stack() {
    static Thread_slot slot([](void* stack) { delete static_cast<Stack*>(stack); });
    if (void* stack = slot.Get()) return *static_cast<Stack*>(stack);
    Stack* stack = New_or_fatal<Stack>(T::kLease_unit, __LINE__);
    if (!slot.Set(stack)) {
      delete stack;
      (Fatal(T::kLease_unit, __LINE__) << "  thread slot error  ;  " << sizeof(Stack))
          .Exit(kExit_structure);
    }
    return *stack;
  }

  T* item_;
};
