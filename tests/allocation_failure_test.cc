// The program's operator new (entry/allocation_failure.cc, linked into this
// test as into the program): a heap request that cannot be met ends the
// process through the memory-failure diagnostic with the size asked for and
// exit code 2, on the main thread and on any other; the nothrow form still
// answers null, so that its callers report in their own words.
#include <cstddef>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "tests/fatal_output.h"
#include "tests/test_support.h"

#ifdef __SANITIZE_ADDRESS__
// The address sanitiser's heap answers a request it cannot meet with null,
// as the C library's does, instead of reporting it itself.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

// More than any heap can give: the request fails at once.
constexpr std::size_t kToo_much = std::size_t{1} << 60;

void Ask_too_much() {
  char* volatile block = new char[kToo_much];
  block[0] = 1;
}

TEST(Allocation_failure, AFailedRequestIsTheMemoryDiagnostic) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        Ask_too_much();
      },
      ::testing::ExitedWithCode(kExit_fatal),
      Is_fatal("templateV02", "  memory get error  ; size : 1152921504606846976", true));
}

TEST(Allocation_failure, OnAnotherThreadToo) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        std::thread(Ask_too_much).join();
      },
      ::testing::ExitedWithCode(kExit_fatal),
      Is_fatal("templateV02", "  memory get error  ; size : 1152921504606846976", true));
}

TEST(Allocation_failure, TheNothrowFormAnswersNull) {
  EXPECT_EQ(new (std::nothrow) char[kToo_much], nullptr);
  int* small = new int(7);
  EXPECT_EQ(*small, 7);
  delete small;
}

}  // namespace
