/*
 * Counts output calls down in one shared atomic until one fails; later calls pass.
 */
#include "platform/output_failure_seam.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

// Calls left until the one that fails; 0 when none is to fail.
std::atomic<long> calls_left{0};

}  // namespace

void Set_up_output_failure_seam() {
  const char* value = std::getenv("VERGLA_FAIL_OUTPUT");
  if (value == nullptr) return;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  if (end != value && *end == '\0' && n > 0) Fail_output_call(n);
}

void Fail_output_call(long n) { calls_left = n > 0 ? n : 0; }

bool Output_call_fails() {
  long left = calls_left.load();
  // A failed exchange reloads `left`, so no two threads take the same count.
  while (left > 0 && !calls_left.compare_exchange_weak(left, left - 1)) {
  }
  // `left` is the count before this call: 2 passes, 1 fails.
  if (left != 1) return false;
  errno = ENOSPC;
  return true;
}

bool Output_failure_pending() { return calls_left.load() > 0; }
