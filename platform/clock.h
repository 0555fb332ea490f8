// Wall-clock time for the run statistics and the report headers.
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
