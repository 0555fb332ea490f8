#include "common/diagnostics.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/console.h"

namespace {

// Standard error must be unit-buffered before the first diagnostic can be
// written, whoever writes it; this runs during static initialisation.
struct Console_set_up {
  Console_set_up() { Set_up_console_streams(); }
} console_set_up;

}  // namespace

void Pause() {
  std::cerr << " 何かkey-inして　enter-keyを押してください : ";
  // A std::string grows to any word length; at end of input this returns at once.
  std::string word;
  std::cin >> word;
}

Fatal::Fatal(const char* unit, int line) {
  // Progress traces written so far come before the diagnostic.
  std::cout.flush();
  std::cerr << "* <" << unit << "> " << line << ' ';
}

Fatal Fatal::Raw() {
  std::cout.flush();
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
  std::exit(code);
}

void Fatal::Exit(int code) {
  std::cerr << '\n';
  std::exit(code);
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
