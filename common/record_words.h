// The leading words of a definition record.
//
// Definition records are TAB-separated; each word loses its blanks and
// full-width blanks (Get_word). Readers take a fixed number of words from the
// start of the record; a word the record does not have comes back empty.
#pragma once

#include <string>
#include <vector>

// Words 1 to `count` of `record`, split at TAB.
std::vector<std::string> Get_leading_words(const std::string& record, int count);
