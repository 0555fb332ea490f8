#include "platform/thread_slot.h"

#include <cstdlib>

#ifdef _WIN32

#include <windows.h>

// Fiber-local storage calls its callback with the ending thread's value.
Thread_slot::Thread_slot(Deleter deleter) : key_(FlsAlloc(deleter)) {
  if (key_ == FLS_OUT_OF_INDEXES) std::abort();
}

void* Thread_slot::Get() const { return FlsGetValue(key_); }

void Thread_slot::Set(void* value) {
  if (!FlsSetValue(key_, value)) std::abort();
}

#else

#include <pthread.h>

static_assert(sizeof(pthread_key_t) <= sizeof(unsigned long));

Thread_slot::Thread_slot(Deleter deleter) {
  pthread_key_t key;
  if (pthread_key_create(&key, deleter) != 0) std::abort();
  key_ = key;
}

void* Thread_slot::Get() const { return pthread_getspecific(static_cast<pthread_key_t>(key_)); }

void Thread_slot::Set(void* value) {
  if (pthread_setspecific(static_cast<pthread_key_t>(key_), value) != 0) std::abort();
}

#endif
