// What the tests need from the host, written once for POSIX and Windows:
// fresh temporary folders, environment variables, and files read back as
// bytes or as text.
//
// A text file read with Read_text_file has its line ends normalised to "\n",
// for tests whose subject is not the line end: the tool writes text files the
// platform's way (CR LF on Windows, LF on POSIX).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

inline void Set_environment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

inline void Unset_environment(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

// The environment variable that hands a test's folder to its death tests.
inline constexpr const char* kTest_dir_variable = "VERGLA_TEST_DIR";

// The folders Make_temp_dir made, removed with what they hold when the test
// program ends; a death test's child that a fork made inherits the list and
// removes nothing, as the folders are its parent's.
class Temp_dirs {
 public:
  static void Add(const std::string& name) { Held().names.push_back(name); }

 private:
  ~Temp_dirs() {
    if (Process_id() != owner) return;
    std::error_code error;
    for (const std::string& name : names) std::filesystem::remove_all(name, error);
  }
  static Temp_dirs& Held() {
    static Temp_dirs held;
    return held;
  }
  static long Process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<long>(getpid());
#endif
  }

  long owner = Process_id();
  std::vector<std::string> names;
};

// A fresh empty directory under the test temporary directory, removed when
// the test program ends; `stem` starts
// its name. A death test's child on Windows is a new process that runs the test
// again from its start; there this gives the folder the parent made (each test
// makes one), so the child reads and writes the parent's files and its messages
// name them as the parent expects.
inline std::string Make_temp_dir(const std::string& stem = "vergla_") {
  if (::testing::internal::InDeathTestChild()) {
    if (const char* parents = std::getenv(kTest_dir_variable)) return parents;
  }
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (;;) {
    const std::string name = ::testing::TempDir() + stem + std::to_string(random() % 1000000000);
    std::error_code error;
    if (std::filesystem::create_directory(name, error)) {
      Set_environment(kTest_dir_variable, name);
      Temp_dirs::Add(name);
      return name;
    }
    if (error) std::abort();
  }
}

inline void Write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The bytes of a file as they are on disk.
inline std::string Read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a file with each CR LF turned into LF (a lone CR stays).
inline std::string Read_text_file(const std::filesystem::path& path) {
  const std::string bytes = Read_file(path);
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(bytes[i]);
  }
  return text;
}

// The line end of the platform's text files.
#ifdef _WIN32
inline const std::string kText_line_end = "\r\n";
#else
inline const std::string kText_line_end = "\n";
#endif

// True when every LF of `bytes` ends its line exactly as the platform's text
// files do: after one CR on Windows, after no CR on POSIX.
inline bool Ends_each_line_once(const std::string& bytes) {
  for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
    const bool after_cr = i >= 1 && bytes[i - 1] == '\r';
    const bool after_two = i >= 2 && after_cr && bytes[i - 2] == '\r';
    if (after_cr != (kText_line_end.size() == 2) || after_two) return false;
  }
  return true;
}
