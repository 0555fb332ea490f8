#include "compare/block_progress.h"

#include "platform/clock.h"
#include "platform/held_output.h"
#include "platform/progress_line.h"

namespace {

// A block shorter than this never shows a line.
constexpr long long kDelay_ms = 1000;
// The line is redrawn at most this often.
constexpr long long kRedraw_ms = 200;
// Quick steps look at the clock once per this many calls.
constexpr unsigned kCalls_per_look = 256;

// The start of both texts: the block's number.
std::string Heading(int block_number) {
  return " Compare 回目 : " + std::to_string(block_number) + "   ";
}

}  // namespace

Block_progress::Block_progress(int block_number)
    : block_number_(block_number),
      on_(Progress_line_possible() && Held_output_of_this_thread() == nullptr) {
  if (on_) start_ms_ = Steady_milliseconds();
}

Block_progress::~Block_progress() {
  if (drawn_) Erase_progress_line();
}

template <class Make_text>
void Block_progress::Draw_when_due(const Make_text& make_text) {
  const long long now = Steady_milliseconds();
  if (now - start_ms_ < kDelay_ms || (drawn_ && now - drawn_ms_ < kRedraw_ms)) return;
  Show_progress_line(make_text());
  drawn_ = true;
  drawn_ms_ = now;
}

void Block_progress::Show(int done, int total, bool slow_step) {
  if (!on_) return;
  if (!slow_step && ++calls_ % kCalls_per_look != 0) return;
  Draw_when_due([&] { return Text(block_number_, done, total); });
}

void Block_progress::Aligning(double part) {
  if (!on_) return;
  Draw_when_due([&] { return Alignment_text(block_number_, part); });
}

std::string Block_progress::Text(int block_number, int done, int total) {
  const long long percent = total > 0 ? 100LL * done / total : 100;
  return Heading(block_number) + std::to_string(done) + " / " + std::to_string(total) + "  ( " +
         std::to_string(percent) + "% ) ";
}

std::string Block_progress::Alignment_text(int block_number, double part) {
  return Heading(block_number) + "aligning  ( " + std::to_string(static_cast<int>(100 * part)) +
         "% ) ";
}
