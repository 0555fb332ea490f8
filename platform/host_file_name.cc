#include "platform/host_file_name.h"

#include <climits>
#include <cstring>
#include <system_error>

#ifdef _WIN32

#include <windows.h>

namespace {

constexpr UINT kShift_jis = 932;

// `name` read in `code_page` into `wide`; false when the conversion fails
// (with MB_ERR_INVALID_CHARS: when `name` is not valid in that code page).
bool Widened(const std::string& name, UINT code_page, DWORD flags, std::wstring& wide) {
  wide.clear();
  if (name.empty()) return true;
  if (name.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int length = static_cast<int>(name.size());
  const int size = MultiByteToWideChar(code_page, flags, name.data(), length, nullptr, 0);
  if (size <= 0) return false;
  wide.resize(static_cast<std::size_t>(size));
  return MultiByteToWideChar(code_page, flags, name.data(), length, wide.data(), size) == size;
}

// Code page 932 first, so that a trail byte 0x5C stays part of its character
// and never becomes a path separator.
std::filesystem::path Host_name(const std::string& name) {
  std::wstring wide;
  if (!Widened(name, kShift_jis, MB_ERR_INVALID_CHARS, wide)) Widened(name, CP_ACP, 0, wide);
  return std::filesystem::path(std::move(wide));
}

}  // namespace

std::filesystem::path Host_name_to_read(const std::string& name,
                                        const std::filesystem::path& folder) {
  return folder / Host_name(name);
}

std::filesystem::path Host_name_to_write(const std::string& name) { return Host_name(name); }

std::FILE* Open_host_file(const std::filesystem::path& host_name, const char* mode) {
  const std::wstring wide_mode(mode, mode + std::strlen(mode));
  return _wfopen(host_name.c_str(), wide_mode.c_str());
}

#else

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace {

bool Is_ascii(const std::string& name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Whether the environment's locale (LC_ALL, LC_CTYPE, LANG) has the codeset
// UTF-8. The locale is looked at without becoming the process's: everything the
// system formats stays in the C locale.
bool Host_names_are_utf8() {
  const locale_t host = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (host == static_cast<locale_t>(0)) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, host), "UTF-8") == 0;
  freelocale(host);
  return utf8;
}

// `name` from code page 932 into UTF-8; false when it does not convert cleanly.
bool Utf8_of(const std::string& name, std::string& utf8) {
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  // A byte of code page 932 becomes at most three bytes of UTF-8 (a half-width
  // katakana), a double-byte character at most three.
  utf8.assign(name.size() * 3, '\0');
  char* in = const_cast<char*>(name.data());
  std::size_t in_left = name.size();
  char* out = utf8.data();
  std::size_t out_left = utf8.size();
  const std::size_t irreversible = iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  utf8.resize(utf8.size() - out_left);
  return irreversible == 0 && in_left == 0;
}

std::string Converted(const std::string& name) {
  std::string utf8;
  if (Is_ascii(name) || !Host_names_are_utf8() || !Utf8_of(name, utf8)) return name;
  return utf8;
}

}  // namespace

std::filesystem::path Host_name_to_read(const std::string& name,
                                        const std::filesystem::path& folder) {
  std::filesystem::path converted = folder / Converted(name);
  const std::filesystem::path as_given = folder / name;
  if (converted != as_given) {
    std::error_code error;
    if (!std::filesystem::exists(converted, error) && std::filesystem::exists(as_given, error))
      return as_given;
  }
  return converted;
}

std::filesystem::path Host_name_to_write(const std::string& name) { return Converted(name); }

std::FILE* Open_host_file(const std::filesystem::path& host_name, const char* mode) {
  return std::fopen(host_name.c_str(), mode);
}

#endif
