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

// The budget of the body of a block whose two files hold `input_bytes` bytes
// (0 when not known): kBody_memory_budget, but none when they are more than
// that; or the number of bytes VERGLA_BODY_MEMORY gives, as it is (a seam for
// tests, which set a small budget). A body lists the records of its
// files, so such a body would outgrow the budget, and it would have held all
// of it by then, on top of the records of both files.
std::size_t Body_memory_budget(std::size_t input_bytes);
