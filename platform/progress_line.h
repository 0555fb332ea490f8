// The progress line: one line on standard error that is rewritten in place
// while a long comparison runs, for an operator watching a terminal.
//
// It exists only when standard error is a terminal: otherwise every call does
// nothing, so redirected diagnostics never hold a progress text. The line is
// rewritten with a carriage return and padded to cover a longer text before
// it; erasing blanks it and puts the cursor back at its start. A fatal
// diagnostic erases it first, so the diagnostic stands on a clean line. Safe
// to call from any thread.
#pragma once

#include <string_view>

// True when standard error is a terminal (asked once).
bool Progress_line_possible();
// Shows `text` (one line, no line end) in place of the current progress line.
void Show_progress_line(std::string_view text);
// Blanks the progress line, if one is shown.
void Erase_progress_line();
