// Wall-clock time for the run statistics and the report headers, and a
// steady clock for the progress line of long comparisons.
#pragma once

#include <ctime>
#include <string>

// The current time in whole seconds.
std::time_t Now_seconds();

// The local date-time of now formatted by strftime `format` in the C locale
// (for example "%c"), whatever the host locale is.
std::string Local_date_time_text(const char* format);
// The same for a given time.
std::string Local_date_time_text(const char* format, std::time_t when);

// Milliseconds on a clock that only moves forward, for measuring how long
// something has run (not a time of day).
long long Steady_milliseconds();
