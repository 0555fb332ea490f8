// The program's operator new (entry/allocation_failure.cc, linked into this
// test as into the program): a heap request that cannot be met ends the
// process through the memory-failure diagnostic with the size asked for and
// exit code 2, on the main thread and on any other; the nothrow form still
// answers null, so that its callers report in their own words.
#include <cstddef>
#include <new>
#include <ostream>
#include <string>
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

// The standard error of the process without the line the address sanitiser
// writes before it answers null ("==PID==WARNING: AddressSanitizer failed to
// allocate ..."), which a plain build never has.
std::string Without_sanitizer_warning(const std::string& text) {
  const std::size_t start = text.find("==");
  const std::size_t warning = text.find("WARNING: AddressSanitizer failed to allocate");
  if (start == std::string::npos || warning == std::string::npos) return text;
  const std::size_t end = text.find('\n', warning);
  return text.substr(0, start) + (end == std::string::npos ? "" : text.substr(end + 1));
}

// The memory-failure diagnostic of the too large request.
class Memory_diagnostic_matcher : public ::testing::MatcherInterface<const std::string&> {
 public:
  bool MatchAndExplain(const std::string& text,
                       ::testing::MatchResultListener* listener) const override {
    return diagnostic.MatchAndExplain(Without_sanitizer_warning(text), listener);
  }
  void DescribeTo(std::ostream* os) const override { diagnostic.DescribeTo(os); }

 private:
  ::testing::Matcher<const std::string&> diagnostic =
      Is_fatal("templateV02", "  memory get error  ; size : 1152921504606846976", true);
};

::testing::Matcher<const std::string&> Is_memory_diagnostic() {
  return ::testing::MakeMatcher(new Memory_diagnostic_matcher);
}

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
      ::testing::ExitedWithCode(kExit_fatal), Is_memory_diagnostic());
}

TEST(Allocation_failure, OnAnotherThreadToo) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        std::thread(Ask_too_much).join();
      },
      ::testing::ExitedWithCode(kExit_fatal), Is_memory_diagnostic());
}

TEST(Allocation_failure, TheNothrowFormAnswersNull) {
  EXPECT_EQ(new (std::nothrow) char[kToo_much], nullptr);
  int* small = new int(7);
  EXPECT_EQ(*small, 7);
  delete small;
}

}  // namespace
