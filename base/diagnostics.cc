#include "base/diagnostics.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/console.h"
#include "platform/progress_line.h"

namespace {

// Standard error must be unit-buffered before the first diagnostic can be
// written, whoever writes it; this runs during static initialisation.
struct Console_set_up {
  Console_set_up() { Set_up_console_streams(); }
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
void Begin_diagnostic() {
  Diagnostic_mutex().lock();
  Erase_progress_line();
  std::cout.flush();
}

Fatal_exit_hook fatal_exit_hook = nullptr;

// Ends a diagnostic begun with Begin_diagnostic. The process ends holding the
// lock; a hook that takes the end over gets standard error back first, since
// the process goes on.
[[noreturn]] void End_diagnostic(int code) {
  if (fatal_exit_hook != nullptr) Diagnostic_mutex().unlock();
  Exit_process(code);
}

}  // namespace

void Set_fatal_exit_hook(Fatal_exit_hook hook) { fatal_exit_hook = hook; }

void Exit_process(int code) {
  if (fatal_exit_hook != nullptr) fatal_exit_hook(code);
  std::exit(code);
}

void Pause() {
  std::cerr << " 何かkey-inして　enter-keyを押してください : ";
  // A std::string grows to any word length; at end of input this returns at once.
  std::string word;
  std::cin >> word;
}

Fatal::Fatal(const char* unit, int line) {
  Begin_diagnostic();
  std::cerr << "* <" << unit << "> " << line << ' ';
}

Fatal Fatal::Raw() {
  Begin_diagnostic();
  return Fatal();
}

Fatal& Fatal::operator<<(std::string_view text) {
  std::cerr << text;
  return *this;
}

Fatal& Fatal::operator<<(char c) {
  std::cerr << c;
  return *this;
}

Fatal& Fatal::operator<<(long long number) {
  std::cerr << number;
  return *this;
}

Fatal& Fatal::operator<<(unsigned long long number) {
  std::cerr << number;
  return *this;
}

Fatal& Fatal::operator<<(const void* pointer) {
  std::cerr << pointer;
  return *this;
}

void Fatal::Pause_exit(int code) {
  std::cerr << '\n';
  Pause();
  End_diagnostic(code);
}

void Fatal::Exit(int code) {
  std::cerr << '\n';
  End_diagnostic(code);
}

void Memory_failure(const char* unit, int line, std::size_t size) {
  Fatal diagnostic(unit, line);
  diagnostic << "  memory get error  ; size : " << size;
  diagnostic.Pause_exit(kExit_fatal);
}

std::ostream& Trace(const char* unit, int line) {
  std::cout << "  <" << unit << "> " << line;
  return std::cout;
}
