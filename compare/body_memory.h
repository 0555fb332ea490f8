// The memory a result body may be kept in (compare/compare_driver.cc): a body
// written within this budget is written to the temporary file and kept, and
// the result file gets the kept bytes behind its header instead of a copy read
// back from the temporary file; a larger body is copied as before.
#pragma once

#include <cstddef>

#include "platform/text_file_append.h"

// Where the system copies the body inside itself (Linux), that copy costs no
// more than writing the body from memory and the memory is not taken: no body
// is kept there unless a test asks.
inline constexpr std::size_t kBody_memory_budget =
    kText_append_inside_system ? 0 : std::size_t{256} << 20;

// kBody_memory_budget, or the number of bytes VERGLA_BODY_MEMORY gives (a
// seam for tests, which set a small budget).
std::size_t Body_memory_budget();
