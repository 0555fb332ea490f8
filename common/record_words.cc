/*
 * Fills a vector of `count` strings by one Get_word call each, all sharing `position`.
 */
#include "common/record_words.h"

#include "base/text_helpers.h"

std::vector<std::string> Get_leading_words(const std::string& record, int count) {
  std::vector<std::string> words(count);
  int position = 0;
  for (std::string& word : words) Get_word(record, position, '\t', word);
  return words;
}
