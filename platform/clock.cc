#include "platform/clock.h"

#include <locale.h>
#include <time.h>

namespace {

// Room for any "%c"-like text; strftime reports 0 when the text does not fit.
constexpr std::size_t kText_size = 256;

}  // namespace

std::time_t Now_seconds() { return std::time(nullptr); }

std::string Local_date_time_text(const char* format) {
  return Local_date_time_text(format, Now_seconds());
}

std::string Local_date_time_text(const char* format, std::time_t when) {
  char text[kText_size];
  std::size_t length = 0;
#ifdef _WIN32
  std::tm local{};
  if (localtime_s(&local, &when) != 0) return std::string();
  _locale_t c_locale = _create_locale(LC_ALL, "C");
  if (c_locale == nullptr) return std::string();
  length = _strftime_l(text, sizeof text, format, &local, c_locale);
  _free_locale(c_locale);
#else
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return std::string();
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale == static_cast<locale_t>(0)) return std::string();
  length = strftime_l(text, sizeof text, format, &local, c_locale);
  freelocale(c_locale);
#endif
  return std::string(text, length);
}
