// Build tool of the fuzz build: copies a UTF-8 source with every non-ASCII
// character written as the octal escapes of its code page 932 bytes.
//
// The product's narrow literals are Shift-JIS bytes, which the g++ build gets
// from -fexec-charset=CP932. Clang, which the fuzz targets need, only knows
// UTF-8 as execution character set; compiling the converted copies gives it
// the same bytes. The conversion is the host's iconv, the same one g++ uses.
// Octal escapes never take more than three digits, so a digit that follows a
// converted character stays a character of its own; a trail byte 0x5C (a
// backslash) becomes an escape and never escapes what follows. Non-ASCII text
// in comments becomes escapes too, which is harmless there.
//
// Usage: cp932_literals INPUT OUTPUT
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// The code page 932 bytes of one run of UTF-8 text; false when it holds
// something that is no UTF-8 character of the code page.
bool To_cp932(iconv_t converter, const std::string& run, std::string& out) {
  out.assign(run.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(run.data());
  std::size_t in_left = run.size();
  char* dest = out.data();
  std::size_t dest_left = out.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in, &in_left, &dest, &dest_left) == static_cast<std::size_t>(-1)) {
    return false;
  }
  out.resize(out.size() - dest_left);
  return true;
}

void Append_octal(std::string& text, unsigned char byte) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\%03o", byte);
  text += escape;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cp932_literals INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << "cp932_literals: cannot read " << argv[1] << '\n';
    return 2;
  }
  const std::string source((std::istreambuf_iterator<char>(input)),
                           std::istreambuf_iterator<char>());
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::cerr << "cp932_literals: no UTF-8 to CP932 conversion on this host\n";
    return 2;
  }

  std::string converted;
  converted.reserve(source.size() * 2);
  std::string bytes;
  int line = 1;
  for (std::size_t i = 0; i < source.size();) {
    const unsigned char c = static_cast<unsigned char>(source[i]);
    if (c < 0x80) {
      if (c == '\n') ++line;
      converted += static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < source.size() && static_cast<unsigned char>(source[end]) >= 0x80) ++end;
    if (!To_cp932(converter, source.substr(i, end - i), bytes)) {
      std::cerr << argv[1] << ':' << line << ": no code page 932 form for this text\n";
      return 1;
    }
    for (const char b : bytes) Append_octal(converted, static_cast<unsigned char>(b));
    i = end;
  }
  iconv_close(converter);

  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output << converted;
  if (!output) {
    std::cerr << "cp932_literals: cannot write " << argv[2] << '\n';
    return 2;
  }
  return 0;
}
