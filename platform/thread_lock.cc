/*
 * Runs the Windows lock and condition variable on Win32 calls that work directly in each object's
 * own pointer, with no handle to create or free; elsewhere nothing here is compiled.
 */
#include "platform/thread_lock.h"

#ifdef _WIN32

#include <windows.h>

namespace {

// A larger Win32 object would be written past the one-pointer member that the casts hand over.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "the Win32 lock and condition variable are one pointer each");

PSRWLOCK Srw(void*& native) { return reinterpret_cast<PSRWLOCK>(&native); }

}  // namespace

void Thread_lock::lock() noexcept { AcquireSRWLockExclusive(Srw(native_)); }

void Thread_lock::unlock() noexcept { ReleaseSRWLockExclusive(Srw(native_)); }

bool Thread_lock::try_lock() noexcept { return TryAcquireSRWLockExclusive(Srw(native_)) != 0; }

// The caller holds `lock`; the final 0 says it is held exclusively, as lock() takes it.
void Thread_condition::wait(std::unique_lock<Thread_lock>& lock) noexcept {
  // With an infinite wait the call returns only once woken, holding the lock.
  SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(&native_),
                            Srw(lock.mutex()->native_), INFINITE, 0);
}

void Thread_condition::notify_one() noexcept {
  WakeConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&native_));
}

void Thread_condition::notify_all() noexcept {
  WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&native_));
}

#endif
