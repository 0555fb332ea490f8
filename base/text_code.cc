#include "base/text_code.h"

#include <cstring>

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t h) {
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return h;
}

}  // namespace

uint32_t Text_hash(std::string_view text) {
  const char* bytes = text.data();
  std::size_t size = text.size();
  // The texts of a character table have one to three bytes: their code is the
  // length and the bytes themselves.
  if (size <= 3) {
    uint32_t code = static_cast<uint32_t>(size) << 24;
    for (std::size_t i = 0; i < size; ++i) {
      code |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return code;
  }
  // Two independent lanes over 16-byte blocks, so that the multiplications of
  // one lane overlap those of the other.
  uint64_t h = (size + 1) * kMultiplier;
  uint64_t g = ~h;
  while (size >= 16) {
    uint64_t word[2];
    std::memcpy(word, bytes, 16);
    h = (h ^ word[0]) * kMultiplier;
    g = (g ^ word[1]) * kMultiplier;
    h ^= h >> 29;
    g ^= g >> 29;
    bytes += 16;
    size -= 16;
  }
  if (size >= 8) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
    bytes += 8;
    size -= 8;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, bytes, size);
  g = (g ^ tail) * kMultiplier;
  h ^= g + (g >> 31);
  h *= kMultiplier;
  return static_cast<uint32_t>(Mix(h)) | 0x80000000u;  // at or above kText_code_exact
}
