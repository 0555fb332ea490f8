/*
 * Keeps one pointer per thread in a system slot, fiber-local on Windows and a pthread key
 * elsewhere; if the slot cannot be created, Get gives null and Set false.
 */
#include "platform/thread_slot.h"

#ifdef _WIN32

#include <windows.h>

// Fiber-local storage calls its callback with the ending thread's value.
Thread_slot::Thread_slot(Deleter deleter) : key_(FlsAlloc(deleter)) {
  created_ = key_ != FLS_OUT_OF_INDEXES;
}

void* Thread_slot::Get() const { return created_ ? FlsGetValue(key_) : nullptr; }

bool Thread_slot::Set(void* value) { return created_ && FlsSetValue(key_, value); }

#else

#include <pthread.h>

// key_ holds the key as an unsigned long, so a wider key type would lose bits.
static_assert(sizeof(pthread_key_t) <= sizeof(unsigned long));

Thread_slot::Thread_slot(Deleter deleter) {
  pthread_key_t key;
  created_ = pthread_key_create(&key, deleter) == 0;
  if (created_) key_ = key;
}

void* Thread_slot::Get() const {
  return created_ ? pthread_getspecific(static_cast<pthread_key_t>(key_)) : nullptr;
}

bool Thread_slot::Set(void* value) {
  return created_ && pthread_setspecific(static_cast<pthread_key_t>(key_), value) == 0;
}

#endif
