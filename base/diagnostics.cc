#include "base/diagnostics.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/console.h"
#include "platform/held_output.h"
#include "platform/progress_line.h"
#include "platform/temporary_files.h"

namespace {

// Standard error must be unit-buffered before the first diagnostic can be
// written, whoever writes it, and a failed write to standard output must end
// the run from the first; this runs during static initialisation.
struct Console_set_up {
  Console_set_up() {
    Set_up_console_streams();
    Set_console_failure_hook(On_console_failure);
  }
  static void On_console_failure(const std::string& reason) {
    Output_failure(kUnit_template, __LINE__, kConsole_name, reason);
  }
  static constexpr const char* kConsole_name = "標準出力";
} console_set_up;

// A diagnostic can start on any thread (the comparisons of a block run on
// several). The first thread to start one keeps standard error and the end of
// the process to itself: it never lets go, and any other thread that starts a
// diagnostic waits here until the process has ended. Recursive, because one
// diagnostic may be written in two parts.
std::recursive_mutex& Diagnostic_mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// Before the first item: the diagnostic's thread owns standard error, a
// progress line is blanked, and progress traces written so far come first.
// A failure met while a diagnostic is written (standard output cannot take
// the progress traces) is left to that diagnostic, which ends the run.
std::atomic<bool> in_diagnostic{false};

std::atomic<Fatal_end_guard> fatal_end_guard{nullptr};

// On a thread that holds its output (a block compared beside others) the
// diagnostic is held with the block's output instead: the run controller
// writes it and ends the run once the blocks before it are written
// (End_with_held_diagnostic), so nothing here touches the console.
void Begin_diagnostic() {
  if (Held_output* held = Held_output_of_this_thread()) {
    held->Begin_fatal();
    return;
  }
  Diagnostic_mutex().lock();
  if (Fatal_end_guard guard = fatal_end_guard.load()) guard();
  in_diagnostic = true;
  Erase_progress_line();
  std::cout.flush();
}

// Where the items of a diagnostic go: standard error, or the held output of
// the diagnostic's thread.
std::ostream& Error_stream() { return Console_stream(Standard_stream::error); }

Fatal_exit_hook fatal_exit_hook = nullptr;

// The end of the process once it has begun: exit must not run twice, and a
// failure met while a fatal end writes what it still writes is not reported.
std::atomic<bool> ending{false};
std::atomic<bool> ending_fatal{false};

// Ends a diagnostic begun with Begin_diagnostic. The process ends holding the
// lock; a hook that takes the end over gets standard error back first, since
// the process goes on.
[[noreturn]] void End_diagnostic(int code) {
  if (Held_output* held = Held_output_of_this_thread()) held->End_fatal(code);
  if (fatal_exit_hook != nullptr) {
    in_diagnostic = false;
    Diagnostic_mutex().unlock();
  }
  Exit_process(code);
}

}  // namespace

void Set_fatal_exit_hook(Fatal_exit_hook hook) { fatal_exit_hook = hook; }

void Set_fatal_end_guard(Fatal_end_guard guard) { fatal_end_guard = guard; }

void Exit_process(int code) {
  // A block compared beside others hands its end over, as a diagnostic does.
  if (Held_output* held = Held_output_of_this_thread()) {
    held->Begin_fatal();
    held->End_fatal(code);
  }
  if (fatal_exit_hook != nullptr) fatal_exit_hook(code);
  Remove_temporary_files();
  if (ending.exchange(true)) std::_Exit(code);  // static destruction is already running
  ending_fatal = code != kExit_normal;
  std::exit(code);
}

void Begin_normal_end() { ending = true; }

void Output_failure(const char* unit, int line, const std::string& name,
                    const std::string& reason) {
  if (ending_fatal || in_diagnostic) return;
  Fatal diagnostic(unit, line);
  diagnostic << " file : " << name << " 書き込みエラー  ;  " << reason;
  diagnostic.Exit(kExit_fatal);
}

void Input_failure(const char* unit, int line, const std::string& name, const std::string& reason) {
  if (ending_fatal || in_diagnostic) {
    // Another end is being written; the reading cannot go on meanwhile.
    Remove_temporary_files();
    std::_Exit(kExit_fatal);
  }
  Fatal diagnostic(unit, line);
  diagnostic << " file : " << name << " 読み込みエラー  ;  " << reason;
  diagnostic.Exit(kExit_fatal);
}

void Pause() {
  if (Held_output* held = Held_output_of_this_thread()) {
    if (held->In_fatal_here()) {
      held->Note_pause();
    } else {
      held->Later(Pause);
    }
    return;
  }
  std::cerr << " 何かkey-inして　enter-keyを押してください : ";
  // A std::string grows to any word length; at end of input this returns at once.
  std::string word;
  std::cin >> word;
}

Fatal::Fatal(const char* unit, int line) {
  Begin_diagnostic();
  Error_stream() << "* <" << unit << "> " << line << ' ';
}

Fatal Fatal::Raw() {
  Begin_diagnostic();
  return Fatal();
}

Fatal& Fatal::operator<<(std::string_view text) {
  Error_stream() << text;
  return *this;
}

Fatal& Fatal::operator<<(char c) {
  Error_stream() << c;
  return *this;
}

Fatal& Fatal::operator<<(long long number) {
  Error_stream() << number;
  return *this;
}

Fatal& Fatal::operator<<(unsigned long long number) {
  Error_stream() << number;
  return *this;
}

Fatal& Fatal::operator<<(const void* pointer) {
  Error_stream() << pointer;
  return *this;
}

void Fatal::Pause_exit(int code) {
  Error_stream() << '\n';
  Pause();
  End_diagnostic(code);
}

void Fatal::Exit(int code) {
  Error_stream() << '\n';
  End_diagnostic(code);
}

void Check_console() {
  if (Held_output* held = Held_output_of_this_thread()) {
    held->Later(Check_console);  // standard output gets the text at the block's turn
    return;
  }
  std::string reason;
  if (!Flush_console(reason)) Console_set_up::On_console_failure(reason);
}

void Memory_failure(const char* unit, int line, std::size_t size) {
  Fatal diagnostic(unit, line);
  diagnostic << "  memory get error  ; size : " << size;
  diagnostic.Pause_exit(kExit_fatal);
}

std::ostream& Trace(const char* unit, int line) {
  std::ostream& output = Console_stream(Standard_stream::output);
  output << "  <" << unit << "> " << line;
  return output;
}

void End_with_held_diagnostic(std::string_view text, bool pause, int code) {
  Begin_diagnostic();
  std::cerr << text;
  if (pause) Pause();
  End_diagnostic(code);
}
