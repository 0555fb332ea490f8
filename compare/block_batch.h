// The blocks of a compare list compared on several threads at once, with
// every byte of the run written as a run of one thread writes it.
//
// Each block runs on a thread that holds its output (platform/held_output.h):
// its console text and traces, the names it adds to the pass file, its
// warning-log lines, the renaming of its finished result files into place
// and which of its temporary bodies stands for the run's temporary body
// (compare/deferred_body.h). The run
// controller's thread takes the blocks in list order: once block i is
// compared, it replays what block i held and hands its result code on, and
// only then turns to block i + 1. So the console, Pass.dat, the warning
// file's groups, the result files and the temporary body come out in a
// one-thread run's order, and the summary counts the same codes.
//
// Why the blocks cannot disturb each other: each block has its own record
// arrays, keys, aligner and result names (base, number, range), so no two
// blocks write one file; the only file they share, the temporary body, each
// block writes under a name of its own. A block whose old or new file is an
// output of the run has ended the run before any block is compared
// (End_on_block_clash), and a block file that does not exist when the blocks
// are read is an error block that reads nothing, so no block reads what
// another writes. A run with an active trace point (Debug.dat), an output
// call set to fail (the failure seam counts calls in a one-thread run's
// order), or something other than a file under the temporary body's name (a
// folder refuses the body, a link is written through) compares its blocks
// one after another.
//
// A fatal diagnostic of a block is replayed at that block's turn: the
// blocks before it are written whole, the block's own output up to the
// diagnostic, then the diagnostic ends the run with its pause and exit code.
// Before any fatal end while blocks run (the run controller's own, too), the
// blocks' threads are stopped where they next hold something, so nothing of
// a later block is created after the run's temporary files are removed.
//
// Memory in flight is bounded: a block starts while the estimated memory of
// the blocks running (from the sizes of their files) and the bodies that
// compared blocks keep in memory for their turn stays within a budget, and
// always when no other block runs; and at most a few blocks per thread
// may wait, compared, for their turn. The threads that compare blocks hold
// one thread of the thread count each and share the rest as spare threads
// (platform/thread_count.h) with the comparisons of every block.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Compare_Sub;

// True when the `blocks` blocks of the run with output base `base` are worth
// comparing side by side on `threads` threads, and may be.
bool Blocks_side_by_side(int blocks, int threads, const std::string& base);

// Compares blocks[i] as block i + 1 with result files named from `base`, on
// up to `threads` threads at once, and calls `committed` with each block's
// result code in list order, after what the block held is written.
void Compare_side_by_side(const std::vector<Compare_Sub*>& blocks, const std::string& base,
                          int threads, const std::function<void(int code)>& committed);

// The estimated memory of comparing `block` on one thread, from the sizes
// of its files and of its largest records.
std::size_t Block_memory_estimate(const Compare_Sub& block);
