// The run's temporary body while the blocks of a compare list are compared
// side by side: which block's own body stands for it.
//
// A block compared beside others writes each body under a name of its own.
// At the block's turn (the run controller replaying what the block held) the
// run's body is removed, as the open of a one-thread run removes it, and once
// the block's result file is in place its own body takes the run's body's
// place. The next block's turn removes the run's body again, so that
// placement and the removal after it would be done for nothing, one after
// another on the thread that writes every block: under wine a removal of a
// body takes milliseconds. So the placement waits. The block's own body
// stands for the run's body until the next turn would remove it (it is then
// only a temporary file, which the blocks' threads remove), until every
// block is written, or until a fatal end comes: then it is placed. What
// stands under the run's body name at the end is what a one-thread run
// leaves there. A body that fits the memory budget is never written to a
// file of its own (File_Basis::Create_beyond): its bytes stand for the run's
// body, given up by dropping them, and placed by writing them there.
//
// Used by the comparison driver (its held actions) and the block batch
// (compare/compare_driver, compare/block_batch).
#pragma once

#include <memory>
#include <string>
#include <vector>

// At a block's turn, where a one-thread run opens the body `body_name`: the
// own body standing for it is given up, or else the file there is removed.
void Begin_body_turn(const std::string& body_name);
// At a block's turn, once its result file is in place: its own body
// `own_body`, complete, stands for `body_name` from now on.
void Stand_for_body(const std::string& own_body, const std::string& body_name);
// The same for a body whose bytes, `pieces` one after another, were kept
// instead of written.
void Stand_for_body(std::shared_ptr<const std::vector<std::string>> pieces,
                    const std::string& body_name);
// Removes the own bodies given up so far; on any thread.
void Remove_given_up_bodies();
// The own body standing for the run's body takes its place; a failure ends
// the run as a failed write of the body does. Once every block is written.
void Place_standing_body();
// The same when a fatal end is under way: a failure is left unreported, and
// the file stays a temporary file of the run.
void Place_standing_body_quietly();
