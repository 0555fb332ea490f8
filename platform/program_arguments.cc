/*
 * Builds the argument list in one of two ways: on Windows the command line is split again and each
 * piece converted, elsewhere argv is copied.
 */
#include "platform/program_arguments.h"

#ifdef _WIN32

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <climits>

namespace {

std::string Utf8_of(const std::wstring& wide) {
  // WideCharToMultiByte fails on a length of 0, so an empty text ends here; the upper bound keeps
  // the cast to int in range.
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int length = static_cast<int>(wide.size());
  // This call only measures. As the length is given, no ending null is counted, so the string gets
  // exactly the text's bytes.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

std::vector<Program_argument> Read_program_arguments(int argc, char** argv) {
  std::vector<Program_argument> arguments;
  int count = 0;
  wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    // No wide form to be had: the narrow arguments, as a narrow program reads them.
    for (int k = 1; k < argc; ++k) arguments.push_back({argv[k], std::filesystem::path(argv[k])});
    return arguments;
  }
  for (int k = 1; k < count; ++k) {
    const std::wstring argument(wide[k]);
    arguments.push_back({Utf8_of(argument), std::filesystem::path(argument)});
  }
  // One call frees the pointers and their strings together; each argument was copied above.
  LocalFree(wide);
  return arguments;
}

#else

std::vector<Program_argument> Read_program_arguments(int argc, char** argv) {
  std::vector<Program_argument> arguments;
  for (int k = 1; k < argc; ++k) arguments.push_back({argv[k], std::filesystem::path(argv[k])});
  return arguments;
}

#endif
