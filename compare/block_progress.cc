#include "compare/block_progress.h"

#include "platform/clock.h"
#include "platform/progress_line.h"

namespace {

// A block shorter than this never shows a line.
constexpr long long kDelay_ms = 1000;
// The line is redrawn at most this often.
constexpr long long kRedraw_ms = 200;
// Quick steps look at the clock once per this many calls.
constexpr unsigned kCalls_per_look = 256;

}  // namespace

Block_progress::Block_progress(int block_number)
    : block_number_(block_number), on_(Progress_line_possible()) {
  if (on_) start_ms_ = Steady_milliseconds();
}

Block_progress::~Block_progress() {
  if (drawn_) Erase_progress_line();
}

void Block_progress::Show(int done, int total, bool slow_step) {
  if (!on_) return;
  if (!slow_step && ++calls_ % kCalls_per_look != 0) return;
  const long long now = Steady_milliseconds();
  if (now - start_ms_ < kDelay_ms || (drawn_ && now - drawn_ms_ < kRedraw_ms)) return;
  Show_progress_line(Text(block_number_, done, total));
  drawn_ = true;
  drawn_ms_ = now;
}

std::string Block_progress::Text(int block_number, int done, int total) {
  const long long percent = total > 0 ? 100LL * done / total : 100;
  return " Compare 回目 : " + std::to_string(block_number) + "   " + std::to_string(done) + " / " +
         std::to_string(total) + "  ( " + std::to_string(percent) + "% ) ";
}
