// The locale of the environment (LC_ALL) for the span of a scope, for tests of
// what follows the host's codeset: on POSIX the codeset decides how file names
// are handed to the system.
#pragma once

#include <stdlib.h>

#include <string>

class Scoped_locale {
 public:
  explicit Scoped_locale(const char* locale) {
    if (const char* old = getenv("LC_ALL")) {
      saved = old;
      had = true;
    }
    setenv("LC_ALL", locale, 1);
  }
  ~Scoped_locale() {
    if (had) {
      setenv("LC_ALL", saved.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  Scoped_locale(const Scoped_locale&) = delete;
  Scoped_locale& operator=(const Scoped_locale&) = delete;

 private:
  std::string saved;
  bool had = false;
};
