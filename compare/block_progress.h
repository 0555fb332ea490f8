// Block_progress: the progress line of one comparison block.
//
// A block that takes long (a long record alignment, many records, or many
// record pairs that differ) shows an operator at a terminal how far it is:
// once the block has run for a second, the progress line
// (platform/progress_line.h) shows the block's number and, while the records
// are aligned, " aligning " and the percentage of the alignment's search;
// then how many of its old records the record lines have passed, of how
// many, and the percentage. It is redrawn a few times a second and erased
// when the block's progress ends. The driver makes one per block; the record
// alignment and the record-line writer report through it. Without a terminal
// nothing is drawn, nor for a block compared beside others (its thread holds
// its output): the line shows one block's progress at a time.
#pragma once

#include <string>

#include "align/sed_alignment.h"

class Block_progress final : public Sed_progress {
 public:
  explicit Block_progress(int block_number);
  // Erases the line, if it was drawn.
  ~Block_progress();
  Block_progress(const Block_progress&) = delete;
  Block_progress& operator=(const Block_progress&) = delete;

  // `done` of `total` old records passed. Cheap: it reads the clock only now
  // and then, or at once when `slow_step` says the last step took long.
  void Show(int done, int total, bool slow_step);

  // `part` of the record alignment's search done. Called a few thousand
  // visits apart: it reads the clock each time.
  void Aligning(double part) override;

  // The text of the line (no line end) while the record lines are written.
  static std::string Text(int block_number, int done, int total);
  // The text of the line while the records are aligned.
  static std::string Alignment_text(int block_number, double part);

 private:
  // Draws `text` when the block has run long enough and the line was not
  // drawn just before.
  template <class Make_text>
  void Draw_when_due(const Make_text& make_text);

  const int block_number_;
  const bool on_;
  long long start_ms_ = 0;
  long long drawn_ms_ = 0;
  bool drawn_ = false;
  unsigned calls_ = 0;
};
