#include "platform/clock.h"

#include <locale.h>
#include <time.h>

#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Room for any "%c"-like text; strftime reports 0 when the text does not fit.
constexpr std::size_t kText_size = 256;

#ifdef _WIN32
// The system's C run-time has no strftime taking a locale. Its "%c" in the C
// locale is "%m/%d/%y %H:%M:%S", which uses only numeric conversions: `format`
// with each "%c" spelled out that way is formatted alike in every locale.
std::string With_c_locale_date_time(const char* format) {
  std::string spelled;
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'c') {
      spelled += "%m/%d/%y %H:%M:%S";
      ++p;
    } else if (p[0] == '%' && p[1] != '\0') {
      spelled.append(p, 2);
      ++p;
    } else {
      spelled += *p;
    }
  }
  return spelled;
}
#endif

}  // namespace

std::time_t Now_seconds() { return std::time(nullptr); }

long long Steady_milliseconds() {
#ifdef _WIN32
  return static_cast<long long>(GetTickCount64());
#else
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
}

std::string Local_date_time_text(const char* format) {
  return Local_date_time_text(format, Now_seconds());
}

std::string Local_date_time_text(const char* format, std::time_t when) {
  char text[kText_size];
  std::size_t length = 0;
#ifdef _WIN32
  std::tm local{};
  if (localtime_s(&local, &when) != 0) return std::string();
  const std::string numeric = With_c_locale_date_time(format);
  length = std::strftime(text, sizeof text, numeric.c_str(), &local);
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
