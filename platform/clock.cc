#include "platform/clock.h"

std::time_t Now_seconds() { return std::time(nullptr); }

std::string Local_date_time_text(const char* format) {
  return Local_date_time_text(format, Now_seconds());
}

std::string Local_date_time_text(const char* format, std::time_t when) {
  (void)format;
  (void)when;
  return std::string();
}
