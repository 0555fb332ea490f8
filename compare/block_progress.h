// Block_progress: the progress line of one comparison block.
//
// A block that takes long (many records, or many record pairs that differ)
// shows an operator at a terminal how far it is: once the block has run for
// a second, the progress line (platform/progress_line.h) shows the block's
// number, how many of its old records the record lines have passed, of how
// many, and the percentage; it is redrawn a few times a second and erased
// when the block's progress ends. The driver makes one per block; the
// record-line writer reports through it. Without a terminal nothing is drawn.
#pragma once

#include <string>

class Block_progress {
 public:
  explicit Block_progress(int block_number);
  // Erases the line, if it was drawn.
  ~Block_progress();
  Block_progress(const Block_progress&) = delete;
  Block_progress& operator=(const Block_progress&) = delete;

  // `done` of `total` old records passed. Cheap: it reads the clock only now
  // and then, or at once when `slow_step` says the last step took long.
  void Show(int done, int total, bool slow_step);

  // The text of the line (no line end).
  static std::string Text(int block_number, int done, int total);

 private:
  const int block_number_;
  const bool on_;
  long long start_ms_ = 0;
  long long drawn_ms_ = 0;
  bool drawn_ = false;
  unsigned calls_ = 0;
};
