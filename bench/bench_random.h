// A small, seeded xorshift generator shared by the benchmarks, so every run
// generates the same inputs.
#pragma once

#include <cstdint>

struct Bench_random {
  uint64_t state;
  uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  int Below(int limit) { return static_cast<int>(Next() % static_cast<uint64_t>(limit)); }
};
