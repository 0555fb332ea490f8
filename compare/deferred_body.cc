#include "compare/deferred_body.h"

#include <mutex>
#include <utility>
#include <vector>

#include "base/file_basis.h"

namespace {

struct Standing_body {
  std::string own_body;  // empty: none stands for the run's body
  std::string body_name;
};

std::mutex& State_mutex() {
  static std::mutex mutex;
  return mutex;
}
Standing_body standing;
std::vector<std::string> given_up;

// The standing body, taken: none stands any more.
Standing_body Take_standing() {
  std::lock_guard<std::mutex> lock(State_mutex());
  return std::exchange(standing, Standing_body{});
}

}  // namespace

void Begin_body_turn(const std::string& body_name) {
  {
    std::lock_guard<std::mutex> lock(State_mutex());
    if (!standing.own_body.empty()) {
      // The run's body was removed at the standing body's own turn.
      given_up.push_back(std::exchange(standing, Standing_body{}).own_body);
      return;
    }
  }
  File_Basis::Remove_scratch(body_name);
}

void Stand_for_body(const std::string& own_body, const std::string& body_name) {
  std::lock_guard<std::mutex> lock(State_mutex());
  standing = Standing_body{own_body, body_name};
}

void Remove_given_up_bodies() {
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(State_mutex());
    names.swap(given_up);
  }
  for (const std::string& name : names) File_Basis::Remove_temporary(name);
}

void Place_standing_body() {
  const Standing_body body = Take_standing();
  if (!body.own_body.empty()) File_Basis::Place_file(body.own_body, body.body_name);
}

void Place_standing_body_quietly() {
  const Standing_body body = Take_standing();
  if (!body.own_body.empty()) File_Basis::Place_file_quietly(body.own_body, body.body_name);
}
