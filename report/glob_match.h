// File-name patterns of a check's rules: `*` stands for any run of
// characters (a folder separator too), `?` for one character, every other
// character for itself. Characters, not bytes: both texts are UTF-8, and a
// Japanese character is matched by one `?`.
#pragma once

#include <string_view>

// Whether the whole of UTF-8 `name` matches UTF-8 `pattern`.
bool Glob_matches(std::string_view pattern, std::string_view name);
