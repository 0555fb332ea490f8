// Helpers of the container, node, reader and record-line tests: the expected
// standard error of a child ended by a fatal diagnostic (built on
// tests/fatal_output.h), temporary files (tests/host_support.h), and record
// arrays made from texts.
//
// Death tests run the failing call in a child; in the child, Stdin_closed()
// makes the operator pause return at once, and Stdout_to_stderr() lets the
// matcher see what the child wrote to standard output, in order, together with
// its standard error.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/wk_record.h"
#include "containers/node_basis.h"
#include "containers/t_array_save.h"
#include "tests/fatal_output.h"
#include "tests/host_support.h"

// A container element whose copies can never be allocated, for the memory
// failure paths of the containers.
class Unallocatable final : public Node_Basis {
 public:
  Unallocatable() { C_Init(); }
  void C_Init() override {}
  void C_End() override {}
  static void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
  char payload[24] = {};
};

inline const std::string kPause_prompt = " 何かkey-inして　enter-keyを押してください : ";

inline void Stdin_closed() { Input_at_end(); }

inline void Stdout_to_stderr() {
  std::cout.flush();
  std::fflush(stdout);
  if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::abort();
}

// The standard error of a fatal diagnostic of `unit` reading `text`, with or
// without the pause prompt after it.
inline ::testing::Matcher<const std::string&> Is_fatal(const std::string& unit,
                                                       const std::string& text, bool pause) {
  return Stderr_is("* <" + unit + "> # " + text + "\n" + (pause ? kPause_prompt : ""));
}

// Matches a text against `pattern`, in which every "@LINE@" stands for one or
// more decimal digits and everything else is literal: for the variant layout of
// the array diagnostics, whose line number stands on a line of its own.
class Line_pattern_matcher : public ::testing::MatcherInterface<const std::string&> {
 public:
  explicit Line_pattern_matcher(std::string pattern) : pattern(std::move(pattern)) {}

  bool MatchAndExplain(const std::string& text,
                       ::testing::MatchResultListener* listener) const override {
    static const std::string kLine = "@LINE@";
    std::size_t p = 0;
    std::size_t t = 0;
    for (;;) {
      const std::size_t hole = pattern.find(kLine, p);
      const std::string literal = pattern.substr(p, hole == std::string::npos ? hole : hole - p);
      if (text.compare(t, literal.size(), literal) != 0) {
        *listener << "differs from byte " << t;
        return false;
      }
      t += literal.size();
      if (hole == std::string::npos) break;
      const std::size_t digits_begin = t;
      while (t < text.size() && text[t] >= '0' && text[t] <= '9') ++t;
      if (t == digits_begin) {
        *listener << "no line number at byte " << t;
        return false;
      }
      p = hole + kLine.size();
    }
    if (t != text.size()) {
      *listener << "has " << text.size() - t << " more bytes";
      return false;
    }
    return true;
  }
  void DescribeTo(std::ostream* os) const override { *os << "matches \"" << pattern << '"'; }

 private:
  std::string pattern;
};

inline ::testing::Matcher<const std::string&> Matches_with_line(const std::string& pattern) {
  return ::testing::Matcher<const std::string&>(new Line_pattern_matcher(pattern));
}

// An array of records holding `texts` in order (room for one slot when there
// is none, as every array needs).
inline std::unique_ptr<T_Array_Save<Wk_Record>> Records(const std::vector<std::string>& texts) {
  auto array = std::make_unique<T_Array_Save<Wk_Record>>(
      texts.empty() ? 1 : static_cast<int>(texts.size()), "T old_x table ");
  for (const std::string& text : texts) {
    auto* record = new Wk_Record;
    record->data_record = text;
    array->Add_element(record, 1);
  }
  return array;
}
