// What every fuzz target shares.
//
// A fuzz target runs one piece of the product on each input, thousands of
// times in one process. The product ends the process on a fatal diagnostic and
// keeps process-wide state (the warning log, the block reader's counters, the
// trace selection and trace files); the harness turns every fatal end into a
// Fatal_end exception and puts the process-wide state back to its start
// values around each input, so that every input runs as in a fresh process.
// The product reads and writes named files: inputs are written to files in a
// private working folder, which is the current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class File_Basis;

// Thrown in place of ending the process; carries the exit code.
struct Fatal_end {
  int code;
};

// Once per process, from LLVMFuzzerInitialize with its arguments: installs the
// fatal-end hook, sends the product's standard output and error streams
// nowhere (libFuzzer and the sanitizers write to the file descriptor, not to
// these streams), leaves standard input at its end so the operator pause
// returns at once, and makes a fresh working folder, holding the files
// kKept_old and kKept_new, the current directory. libFuzzer reads its
// arguments after this call, so the paths among them (corpus folders, inputs
// to run, artifact prefix, dictionary) are first made absolute, and findings
// are written to the folder the target was started in unless an artifact
// prefix says otherwise.
void Harness_init(int* argc, char*** argv);

// Two files that exist in the working folder throughout, for the settings
// that name an existing file.
inline constexpr const char* kKept_old = "old.txt";
inline constexpr const char* kKept_new = "new.txt";
bool Is_kept_file(const std::string& name);

// Writes `bytes` to the file `name` of the working folder.
void Write_input(const std::string& name, std::string_view bytes);

// The process-wide state of the product back to its start values: the warning
// log (lines, heading, warning file), the block reader's counters, the trace
// selection and trace files; every file of the working folder other than the
// kept ones is removed. Run before and after each input.
void Reset_process_state();

// Selects trace point `point` ("=" point) with the debug trace file open on
// the null device, so the trace code runs; undone by Reset_process_state.
void Select_trace_point(int point);

// A broken expectation: writes `what` to standard error and aborts, which
// libFuzzer reports as a crash with the input that caused it.
[[noreturn]] void Fail(const char* file, int line, const char* what);
#define FUZZ_EXPECT(condition) \
  ((condition) ? static_cast<void>(0) : Fail(__FILE__, __LINE__, #condition))
