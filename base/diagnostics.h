// Fatal diagnostics, the operator pause, progress traces and the exit codes.
//
// A fatal diagnostic is one line on standard error, "* <unit> line " followed by
// the message and its values; the process then usually waits for the operator
// (Pause) and exits. Every unit of the system reports through these helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// Process exit codes.
enum : int {
  kExit_normal = 0,
  kExit_fatal = 2,        // every fatal diagnostic
  kExit_debug_info = 99,  // invalid DEBUG_INFO setting
  kExit_structure = -1,   // failures inside the array and alignment templates
};

// Unit names carried by messages.
inline constexpr const char* kUnit_entry = "vergla";
inline constexpr const char* kUnit_compare = "compare";
inline constexpr const char* kUnit_common = "common1v02";
inline constexpr const char* kUnit_template = "templateV02";
inline constexpr const char* kUnit_array = "temparray2";

// Writes " 何かkey-inして　enter-keyを押してください : " to standard error and reads one
// word of any length from standard input; returns at once at end of input.
void Pause();

// One fatal diagnostic in the making. The standard form starts the line with
// "* <unit> line "; Raw() starts nothing, for the variant layouts some units use.
// Items are written to standard error as they are streamed.
class Fatal {
 public:
  Fatal(const char* unit, int line);
  static Fatal Raw();

  Fatal& operator<<(std::string_view text);
  Fatal& operator<<(const char* text) { return *this << std::string_view(text); }
  Fatal& operator<<(char c);
  Fatal& operator<<(long long number);
  Fatal& operator<<(int number) { return *this << static_cast<long long>(number); }
  Fatal& operator<<(long number) { return *this << static_cast<long long>(number); }
  Fatal& operator<<(unsigned long long number);
  Fatal& operator<<(unsigned int number) {
    return *this << static_cast<unsigned long long>(number);
  }
  Fatal& operator<<(unsigned long number) {
    return *this << static_cast<unsigned long long>(number);
  }
  Fatal& operator<<(const void* pointer);

  // Ends the line, waits for the operator, exits with `code`.
  [[noreturn]] void Pause_exit(int code = kExit_fatal);
  // Ends the line and exits with `code` without pause.
  [[noreturn]] void Exit(int code);

 private:
  Fatal() = default;
};

// How a fatal end leaves. The tool ends the process; a harness that must live
// through fatal paths (the fuzz targets) installs a hook that never returns to
// its caller: it throws or jumps back into the harness. The hook receives the
// exit code. The tool itself never installs one.
using Fatal_exit_hook = void (*)(int code);
// Every later fatal end calls `hook`; null restores ending the process.
void Set_fatal_exit_hook(Fatal_exit_hook hook);
// Calls the installed hook, if any; otherwise (or should the hook return) ends
// the process with `code`. Every fatal end of the system goes through here.
[[noreturn]] void Exit_process(int code);

// While blocks are compared side by side, `guard` runs first in every
// diagnostic of a thread that holds no output (the run controller's): it
// stops the blocks' threads, so that nothing more is created once the end
// removes the run's temporary files. Null: none.
using Fatal_end_guard = void (*)();
void Set_fatal_end_guard(Fatal_end_guard guard);

// The program entry's own end has begun (main returns 0): a failure reported
// from then on ends the process at once, as static destruction is under way.
void Begin_normal_end();

// A write, flush or close of output `name` failed for `reason` (the
// system's): " file : ", the name, " 書き込みエラー  ;  " and the reason, no
// pause, exit code 2. While a fatal end is already under way the first
// failure has been reported and this one is left unreported: it returns.
void Output_failure(const char* unit, int line, const std::string& name, const std::string& reason);

// Input `name` could no longer be read for `reason`: " file : ", the name,
// " 読み込みエラー  ;  " and the reason, no pause, exit code 2. It never returns:
// while a fatal end is already under way the process ends at once.
[[noreturn]] void Input_failure(const char* unit, int line, const std::string& name,
                                const std::string& reason);

// Writes out what standard output holds; a failure there is an output failure
// of "標準出力" (standard output), reported from `unit` and `line`.
void Check_console();

// "  memory get error  ; size : " and the size, pause, exit code 2.
[[noreturn]] void Memory_failure(const char* unit, int line, std::size_t size);

// Ends the run with the fatal diagnostic that a block compared on a thread
// holding its output wrote there (platform/held_output.h): its `text`, the
// operator's pause when it asked for one, and its exit `code`, as its thread
// would have ended the run. The run controller calls it once every block
// before that one is written.
[[noreturn]] void End_with_held_diagnostic(std::string_view text, bool pause, int code);

// Starts a trace line on standard output, "  <unit> line", and returns the stream
// for the text; the caller ends the line. On a thread that holds its output
// the line is held with it.
std::ostream& Trace(const char* unit, int line);
