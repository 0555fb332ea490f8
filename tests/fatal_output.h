// Helpers for the tests of fatal paths (death tests).
//
// A diagnostic carries the line number of the source that reports it, which a
// test cannot know. `Stderr_is` compares the standard error of a death test with
// an expected text in which each "#" stands for a line number (one or more
// digits), e.g. "* <unit> #  message : caller : #". `Mask_line_numbers` turns the
// line numbers of captured diagnostic and trace lines into "#". `Input_at_end`
// makes standard input empty in the child, so the pause returns at once.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "gtest/gtest.h"

// The exit status the system reports for exit(-1): its low byte on POSIX, the
// whole value on Windows.
#ifdef _WIN32
inline constexpr int kExit_minus_one = -1;
#else
inline constexpr int kExit_minus_one = 255;
#endif

// Replaces the digits after "* <unit> " or "  <unit> " at the start of each line by "#".
inline std::string Mask_line_numbers(std::string_view text) {
  std::string masked;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(pos, end - pos);
    const std::size_t close = line.find("> ");
    const bool tagged = line.starts_with("* <") || line.starts_with("  <");
    if (tagged && close != std::string_view::npos) {
      std::size_t digits = close + 2;
      while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
      if (digits > close + 2) {
        masked.append(line.substr(0, close + 2)).append("#").append(line.substr(digits));
        pos = end;
        continue;
      }
    }
    masked.append(line);
    pos = end;
  }
  return masked;
}

// True when `actual` is `expected` with each "#" replaced by a run of digits.
inline bool Matches_with_line_numbers(std::string_view expected, std::string_view actual) {
  std::size_t a = 0;
  for (const char e : expected) {
    if (e != '#') {
      if (a == actual.size() || actual[a] != e) return false;
      ++a;
      continue;
    }
    const std::size_t digits = a;
    while (a < actual.size() && actual[a] >= '0' && actual[a] <= '9') ++a;
    if (a == digits) return false;
  }
  return a == actual.size();
}

class Stderr_is_matcher : public ::testing::MatcherInterface<const std::string&> {
 public:
  explicit Stderr_is_matcher(std::string expected) : expected_(std::move(expected)) {}

  bool MatchAndExplain(const std::string& actual,
                       ::testing::MatchResultListener* listener) const override {
    *listener << "which is " << ::testing::PrintToString(actual);
    return Matches_with_line_numbers(expected_, actual);
  }
  void DescribeTo(std::ostream* os) const override {
    *os << "is, with line numbers for \"#\", " << ::testing::PrintToString(expected_);
  }

 private:
  std::string expected_;
};

inline ::testing::Matcher<const std::string&> Stderr_is(std::string expected) {
  return ::testing::MakeMatcher(new Stderr_is_matcher(std::move(expected)));
}

// For the child of a death test: standard input at its end.
inline void Input_at_end() {
#ifdef _WIN32
  const char* const empty = "NUL";
#else
  const char* const empty = "/dev/null";
#endif
  if (std::freopen(empty, "r", stdin) == nullptr) std::abort();
}
