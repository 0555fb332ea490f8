#include "compare/body_memory.h"

#include <cstdint>
#include <cstdlib>

#include "base/decimal.h"

std::size_t Body_memory_budget() {
  const char* setting = std::getenv("VERGLA_BODY_MEMORY");
  std::uint64_t bytes = 0;
  if (setting == nullptr || !Parse_decimal(setting, bytes)) return kBody_memory_budget;
  return static_cast<std::size_t>(bytes);
}
