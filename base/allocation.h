// Allocation that never throws: memory that runs out ends the run through a
// fatal diagnostic, never through an exception nobody catches.
//
// Every unit allocates its objects and arrays through these. New_or_fatal and
// New_array_or_fatal end with the memory diagnostic (Memory_failure: unit,
// line, size, pause, exit code 2); New_or and New_array_or take the unit's own
// diagnostic, a callable that does not return, for the places whose message
// names what could not be had.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "base/diagnostics.h"

// A new T made from `args`; `failure()` when there is no memory for it.
template <class T, class Failure, class... Args>
T* New_or(Failure&& failure, Args&&... args) {
  T* made = new (std::nothrow) T(std::forward<Args>(args)...);
  if (made == nullptr) failure();
  return made;
}

// A new array of `count` default-initialised T; `failure()` when there is no
// memory for it.
template <class T, class Failure>
T* New_array_or(std::size_t count, Failure&& failure) {
  T* made = new (std::nothrow) T[count];
  if (made == nullptr) failure();
  return made;
}

// New_or with the memory diagnostic of `unit` at `line` for sizeof(T) bytes.
template <class T, class... Args>
T* New_or_fatal(const char* unit, int line, Args&&... args) {
  return New_or<T>([&] { Memory_failure(unit, line, sizeof(T)); }, std::forward<Args>(args)...);
}

// New_array_or with the memory diagnostic of `unit` at `line` for the array's
// bytes.
template <class T>
T* New_array_or_fatal(const char* unit, int line, std::size_t count) {
  return New_array_or<T>(count, [&] { Memory_failure(unit, line, count * sizeof(T)); });
}
