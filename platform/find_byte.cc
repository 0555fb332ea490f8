/*
 * Searches memory for one byte, in blocks of sixteen and then singly for the rest, or through
 * memchr.
 */
#include "platform/find_byte.h"

#include <cstring>

#if defined(_WIN32) && defined(__SSE2__)

#include <emmintrin.h>

const char* Find_byte(const char* data, std::size_t size, char byte) noexcept {
  const __m128i wanted = _mm_set1_epi8(byte);
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted));
    // Bit n of hits stands for byte n of the block, so the lowest set bit is the first match: 0x28
    // gives at + 3.
    if (hits != 0) return data + at + __builtin_ctz(static_cast<unsigned>(hits));
  }
  for (; at < size; ++at) {
    if (data[at] == byte) return data + at;
  }
  return nullptr;
}

#else

const char* Find_byte(const char* data, std::size_t size, char byte) noexcept {
  return static_cast<const char*>(std::memchr(data, static_cast<unsigned char>(byte), size));
}

#endif
