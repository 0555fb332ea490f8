#include "platform/find_byte.h"

#include <cstring>
#include <random>
#include <string>

#include "gtest/gtest.h"

namespace {

// Where the byte stands, or -1.
long Found_at(const std::string& text, std::size_t from, std::size_t size, char byte) {
  const char* found = Find_byte(text.data() + from, size, byte);
  return found == nullptr ? -1 : static_cast<long>(found - (text.data() + from));
}

// Every position of the byte within stretches of every length up to a few
// blocks of sixteen and every start within one block: the first one is found,
// never one beyond the stretch; bytes from 0x80 up too, which are negative as
// a char.
TEST(Find_byte, FindsTheFirstWithinTheStretchOnly) {
  for (const char byte : {'\n', '\r', '\x81', '\xFF', '\0'}) {
    for (std::size_t from = 0; from < 16; ++from) {
      for (std::size_t size = 0; size <= 50; ++size) {
        std::string text(from + size + 20, 'a');
        EXPECT_EQ(Found_at(text, from, size, byte), -1);
        text[from + size] = byte;  // just beyond: never seen
        EXPECT_EQ(Found_at(text, from, size, byte), -1);
        for (std::size_t at = 0; at < size; ++at) {
          std::string with = text;
          with[from + at] = byte;
          if (at + 3 < size) with[from + at + 3] = byte;  // a later one does not count
          EXPECT_EQ(Found_at(with, from, size, byte), static_cast<long>(at))
              << "byte " << static_cast<int>(byte) << " from " << from << " size " << size;
        }
      }
    }
  }
}

// Random bytes, as the C library finds them.
TEST(Find_byte, AgreesWithMemchrOnRandomBytes) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 300, '\0');
    for (char& c : text) c = static_cast<char>(random() % 8 == 0 ? '\n' : 'a' + random() % 3);
    const std::size_t from = text.empty() ? 0 : random() % text.size();
    const std::size_t size = text.size() - from;
    const void* expected = std::memchr(text.data() + from, '\n', size);
    EXPECT_EQ(static_cast<const void*>(Find_byte(text.data() + from, size, '\n')), expected);
  }
}

}  // namespace
