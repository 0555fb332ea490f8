// Whole runs under a limit of the address space (POSIX): a run whose
// comparisons fit ends as without the limit; one that needs more memory ends
// through the memory-failure diagnostic and its exit code, on one thread and
// on many, never through an abort. The limit cannot be combined with the
// address sanitiser, which reserves far more address space than it uses.
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)

#include <sys/resource.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"
#include "tests/test_support.h"

namespace {

// The address space of the processes started while it lives.
class Address_space_limit {
 public:
  explicit Address_space_limit(rlim_t bytes) {
    getrlimit(RLIMIT_AS, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_AS, &limited);
  }
  ~Address_space_limit() { setrlimit(RLIMIT_AS, &saved_); }
  Address_space_limit(const Address_space_limit&) = delete;
  Address_space_limit& operator=(const Address_space_limit&) = delete;

 private:
  rlimit saved_{};
};

constexpr rlim_t kLimit = rlim_t{400} << 20;

// A block of two binary records of `length` bytes each that differ in a few
// bytes, so that the records are compared character by character.
void Write_long_records(const e2e::Folder& folder, std::size_t length) {
  std::string old_bytes;
  for (std::size_t k = 0; old_bytes.size() < 2 * length; ++k) old_bytes += "abcdefgh "[k * 7 % 9];
  std::string new_bytes = old_bytes;
  for (std::size_t k = 1; k < 20; ++k) new_bytes[k * new_bytes.size() / 20] = 'X';
  folder.Write("old.dat", old_bytes);
  folder.Write("new.dat", new_bytes);
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\told.dat\nNAME_FILE_NEW_COMPARE\tnew.dat\n"
               "SW_KIND_COMPARE_FILE\t1\nSW_BINARY_FILE\t" +
                   std::to_string(length) + "\n/*\n");
}

TEST(E2e_memory_limit, ARunThatFitsEndsAsWithoutTheLimit) {
  for (const char* threads : {"1", "8"}) {
    e2e::Folder folder;
    Write_long_records(folder, 20000);
    Set_environment("VERGLA_THREADS", threads);
    const e2e::Run_result free_run = folder.Run();
    const std::string free_result = folder.Read("R1.dat");
    e2e::Run_result limited_run;
    {
      const Address_space_limit limit(kLimit);
      limited_run = folder.Run();
    }
    Unset_environment("VERGLA_THREADS");
    EXPECT_EQ(free_run.exit_code, 0) << threads;
    EXPECT_EQ(limited_run.exit_code, 0) << threads << limited_run.err;
    EXPECT_EQ(limited_run.err, "");
    // The body, from the first record line on (the header holds the times).
    const std::size_t body = free_result.find("\n12\t");
    ASSERT_NE(body, std::string::npos);
    const std::string limited_result = folder.Read("R1.dat");
    EXPECT_EQ(limited_result.substr(limited_result.find("\n12\t")), free_result.substr(body));
  }
}

TEST(E2e_memory_limit, ARunThatNeedsMoreEndsThroughTheMemoryDiagnostic) {
  for (const char* threads : {"1", "8"}) {
    e2e::Folder folder;
    Write_long_records(folder, 3000000);
    Set_environment("VERGLA_THREADS", threads);
    e2e::Run_result run;
    {
      const Address_space_limit limit(kLimit);
      run = folder.Run();
    }
    Unset_environment("VERGLA_THREADS");
    // Which allocation fails first depends on the limit; each reports in the
    // diagnostic form, either in its own words or in those of every other
    // heap request.
    EXPECT_EQ(run.exit_code, 2) << threads << run.err;
    EXPECT_TRUE(run.err.starts_with("* <")) << run.err;
    EXPECT_TRUE(run.err.find("  memory get error  ; size : ") != std::string::npos ||
                run.err.find(" getmain error  ;  ") != std::string::npos)
        << run.err;
    // The summary's name is in the pass file; the block's result is not.
    EXPECT_EQ(folder.Read("Pass.dat"), "R0.dat,");
  }
}

}  // namespace

#endif
