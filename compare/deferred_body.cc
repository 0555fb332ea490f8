/*
 * Keeps at most one postponed placement in a process-wide slot, next to a list of files whose
 * placement was dropped, both guarded by one lock. Stand_for_body fills the slot; the next
 * Begin_body_turn empties it, or one of the two Place functions takes it and carries it out. The
 * file work itself runs after the lock is released, so a slow removal or write does not block
 * other threads here.
 */
#include "compare/deferred_body.h"

#include <mutex>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "platform/thread_lock.h"

namespace {

struct Standing_body {
  std::string own_body;  // the file of its own, when it was written
  std::shared_ptr<const std::vector<std::string>> pieces;  // else its bytes
  std::string body_name;  // empty: none stands for the run's body
};

Thread_lock& State_mutex() {
  static Thread_lock mutex;
  return mutex;
}
Standing_body standing;
std::vector<std::string> given_up;

// The standing body, taken: none stands any more.
Standing_body Take_standing() {
  std::lock_guard<Thread_lock> lock(State_mutex());
  // Read and emptied in one step under the lock, so two callers cannot both place the same body.
  return std::exchange(standing, Standing_body{});
}

}  // namespace

void Begin_body_turn(const std::string& body_name) {
  {
    std::lock_guard<Thread_lock> lock(State_mutex());
    if (!standing.body_name.empty()) {
      // The run's body was removed at the standing body's own turn; kept
      // bytes go with the standing body.
      Standing_body body = std::exchange(standing, Standing_body{});
      // An empty name means the body was kept as bytes, and there is no file to remove later.
      if (!body.own_body.empty()) given_up.push_back(std::move(body.own_body));
      return;
    }
  }
  File_Basis::Remove_scratch(body_name);
}

void Stand_for_body(const std::string& own_body, const std::string& body_name) {
  std::lock_guard<Thread_lock> lock(State_mutex());
  // Overwrites the slot without adding an earlier body's file to given_up, so Begin_body_turn has
  // to come first.
  standing = Standing_body{own_body, nullptr, body_name};
}

void Stand_for_body(std::shared_ptr<const std::vector<std::string>> pieces,
                    const std::string& body_name) {
  std::lock_guard<Thread_lock> lock(State_mutex());
  standing = Standing_body{std::string(), std::move(pieces), body_name};
}

void Remove_given_up_bodies() {
  std::vector<std::string> names;
  {
    std::lock_guard<Thread_lock> lock(State_mutex());
    // The swap hands each name to one caller.
    names.swap(given_up);
  }
  for (const std::string& name : names) File_Basis::Remove_temporary(name);
}

void Place_standing_body() {
  const Standing_body body = Take_standing();
  if (body.body_name.empty()) return;
  // Only a null pointer selects the file; a list with no pieces still goes to Write_pieces.
  if (!body.pieces) {
    File_Basis::Place_file(body.own_body, body.body_name);
    return;
  }
  std::string reason;
  if (!File_Basis::Write_pieces(body.body_name, *body.pieces, reason)) {
    Output_failure(kUnit_compare, __LINE__, body.body_name, reason);
  }
}

void Place_standing_body_quietly() {
  const Standing_body body = Take_standing();
  if (body.body_name.empty()) return;
  std::string reason;
  if (!body.pieces) {
    File_Basis::Place_file_quietly(body.own_body, body.body_name);
  } else {
    File_Basis::Write_pieces(body.body_name, *body.pieces, reason);
  }
}
