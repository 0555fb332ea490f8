// What vergla-report --check prints: one line per block (number, verdict,
// counts of new, accepted and ignored differences, old and new file names),
// the first new differences of a failing block, the stale baseline entries
// and a total. UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include "report/run_check.h"

// How many new differences of a block are named, in the listing and in a
// JUnit failure.
inline constexpr std::size_t kNamed_differences = 5;

// "pass", "fail" or "error".
const char* Check_verdict_word(Check_verdict verdict);

// One difference in a line, UTF-8: its line code, record numbers and texts.
std::string Describe_difference(const Difference& difference);

// A stale baseline entry in a line, UTF-8.
std::string Describe_stale(const Baseline_entry& entry, const std::string& baseline_name);

// The listing of `check`; `baseline_name` names the baseline file for stale
// entries.
std::string Check_listing(const Check_result& check, const std::string& baseline_name);
