#include "compare/body_memory.h"

#include <cstdint>
#include <cstdlib>

#include "base/decimal.h"

namespace {

// The budget VERGLA_BODY_MEMORY sets, into `bytes`; false when it sets none.
bool Budget_set(std::uint64_t& bytes) {
  const char* setting = std::getenv("VERGLA_BODY_MEMORY");
  return setting != nullptr && Parse_decimal(setting, bytes);
}

}  // namespace

std::size_t Body_memory_budget(std::size_t input_bytes) {
  std::uint64_t bytes = 0;
  if (Budget_set(bytes)) return static_cast<std::size_t>(bytes);
  return input_bytes > kBody_memory_budget ? 0 : kBody_memory_budget;
}
