// Expected warning-log lines for the tests of the definition readers.
//
// A warning line is the unit in 14 columns, two spaces, the source line number
// in 4 columns, two spaces, the message in 50 columns and the values, each
// after " : ". A test cannot know the source line, so Warn() puts "####" in its
// field and Same_warnings() accepts any right-aligned number there.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/warning.h"

inline std::string Warn(const std::string& unit, const std::string& message,
                        const std::string& value1 = kNo_value,
                        const std::string& value2 = kNo_value) {
  std::string line = unit;
  if (line.size() < 14) line.append(14 - line.size(), ' ');
  line += "  ####  ";
  line += message;
  if (message.size() < 50) line.append(50 - message.size(), ' ');
  if (value1 != kNo_value) line += " : " + value1;
  if (value2 != kNo_value) line += " : " + value2;
  return line;
}

// The two lines that close most groups: the record and its number, then the
// empty line of a level-2 warning.
inline std::vector<std::string> Input_close(const std::string& unit, const std::string& record,
                                            int record_no) {
  return {
      Warn(unit, "                                          (Input) ", record),
      Warn(unit, "                                    (レコード No) ", std::to_string(record_no)),
      ""};
}

inline bool Is_line_field(const std::string& field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size()) return false;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
  }
  return true;
}

inline bool Same_warning_line(const std::string& expected, const std::string& actual) {
  constexpr std::size_t kField = 16;
  if (expected.size() < kField + 4 || expected.compare(kField, 4, "####") != 0) {
    return expected == actual;
  }
  return actual.size() == expected.size() && actual.compare(0, kField, expected, 0, kField) == 0 &&
         Is_line_field(actual.substr(kField, 4)) &&
         actual.compare(kField + 4, std::string::npos, expected, kField + 4) == 0;
}

// Compares the collected warning lines with `expected`, line by line.
inline ::testing::AssertionResult Same_warnings(const std::vector<std::string>& expected) {
  const std::vector<std::string> actual = warning_log.Line_texts();
  for (std::size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
    if (i >= actual.size()) {
      return ::testing::AssertionFailure() << "missing line " << i << ": [" << expected[i] << "]";
    }
    if (i >= expected.size()) {
      return ::testing::AssertionFailure() << "extra line " << i << ": [" << actual[i] << "]";
    }
    if (!Same_warning_line(expected[i], actual[i])) {
      return ::testing::AssertionFailure() << "line " << i << "\n expected [" << expected[i]
                                           << "]\n   actual [" << actual[i] << "]";
    }
  }
  return ::testing::AssertionSuccess();
}

// Concatenates groups of expected lines.
inline std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> groups) {
  std::vector<std::string> all;
  for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
  return all;
}
