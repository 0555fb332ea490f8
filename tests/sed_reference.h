// The shortest-edit-script alignment written the slow, literal way, as the
// oracle of the alignment tests.
//
// One Cross_Line per diagonal k (at index k + m + 1) holds the list of steps
// recorded on that diagonal, oldest first, a list cursor, the reach and the
// result of the last backward search. Every visit of a pass allocates a step
// and a list node; the trace back walks each diagonal's cursor toward older
// steps, and the cursor stays where a search left it. Everything is released
// at the end. It also watches a few properties that the fast engine relies on
// and reports when one fails.
#pragma once

#include <cstdint>
#include <vector>

#include "align/sed_alignment.h"

struct Sed_reference_outcome {
  Sed_result result;
  bool negative_position = false;  // a run was followed from x < 0 or y < 0
  bool false_match = false;        // the trace back wrote a pair that does not match
  bool x_begin_fell = false;       // a diagonal's steps did not have rising x_begin
};

template <class Equal>
Sed_reference_outcome Sed_reference(int32_t n, int32_t m, Equal equal, int32_t* old_to_new,
                                    int64_t last_pass = kSed_unbounded) {
  struct Conector_Cross_Line {
    int32_t x_begin;
    int32_t kind_move;
  };
  struct Node {
    Conector_Cross_Line* step = nullptr;
    Node* next = nullptr;
    Node* prev = nullptr;
  };
  struct Cross_Line {
    Node head;
    Node tail;
    Node* cursor = nullptr;
    int32_t x_reach = 0;
    Conector_Cross_Line* p_found = nullptr;
  };

  Sed_reference_outcome outcome;
  const int64_t limit_oldnew = int64_t{n} + m + 1;
  std::vector<Cross_Line> lines(static_cast<std::size_t>(limit_oldnew + 2));
  auto line = [&](int64_t k) -> Cross_Line& {
    return lines.at(static_cast<std::size_t>(k + m + 1));
  };
  for (int64_t k = -(m + 1); k <= n + 1; ++k) {
    Cross_Line& c = line(k);
    c.head.next = &c.tail;
    c.tail.prev = &c.head;
    c.cursor = &c.head;
    c.x_reach = static_cast<int32_t>(k < 0 ? k : -k);
  }
  line(1).x_reach = 0;

  auto release = [&]() {
    for (Cross_Line& c : lines) {
      Node* node = c.head.next;
      while (node != &c.tail) {
        Node* next = node->next;
        delete node->step;
        delete node;
        node = next;
      }
      c.head.next = &c.tail;
      c.tail.prev = &c.head;
    }
  };

  auto search_back = [&](int64_t k, int64_t limit) -> Conector_Cross_Line* {
    Cross_Line& c = line(k);
    for (;;) {
      if (c.cursor == &c.head) {
        c.p_found = nullptr;
        return nullptr;
      }
      c.cursor = c.cursor->prev;
      if (c.cursor == &c.head) {
        c.p_found = nullptr;
        return nullptr;
      }
      if (c.cursor->step->x_begin <= limit) {
        c.p_found = c.cursor->step;
        return c.p_found;
      }
    }
  };

  auto trace_back = [&](int64_t k) {
    for (Cross_Line& c : lines) c.cursor = &c.tail;
    int32_t pairs = 0;
    int64_t y = m;
    int64_t x = int64_t{n} + m;
    while (y != 0 && x != 0) {
      Conector_Cross_Line* s = search_back(k, x);
      x = x < n ? x : n;
      const int64_t xs = s != nullptr ? s->x_begin : 0;
      for (int64_t i = x - 1; i >= xs; --i) {
        const int64_t j = i - k;
        if (j < 0 || j >= m || !equal(static_cast<int32_t>(i), static_cast<int32_t>(j))) {
          outcome.false_match = true;
        }
        old_to_new[i] = static_cast<int32_t>(j);
        ++pairs;
      }
      x = xs;
      if (s == nullptr) break;
      if (s->kind_move == 1) {
        k = k + 1;
      } else {
        k = k - 1;
        x = x - 1;
      }
      y = x - k;
    }
    return pairs;
  };

  const int64_t final_pass =
      last_pass < 0 || last_pass > limit_oldnew - 1 ? limit_oldnew - 1 : last_pass;
  for (int64_t d = 0; d <= final_pass; ++d) {
    for (int64_t k = -d; k <= (d < n ? d : n); k += 2) {
      if (k < -m) continue;
      Cross_Line& c = line(k);
      if (c.x_reach >= n || c.x_reach - k >= m) continue;
      int64_t x;
      int32_t kind;
      if (line(k - 1).x_reach < line(k + 1).x_reach) {
        x = line(k + 1).x_reach;
        kind = 1;
      } else {
        x = line(k - 1).x_reach + 1;
        kind = 4;
      }
      Node* last = c.tail.prev;
      if (last != &c.head && last->step->x_begin > x) outcome.x_begin_fell = true;
      Node* node = new Node;
      node->step = new Conector_Cross_Line{static_cast<int32_t>(x), kind};
      node->prev = c.tail.prev;
      node->next = &c.tail;
      c.tail.prev->next = node;
      c.tail.prev = node;
      int64_t y = x - k;
      if (x < 0 || y < 0) outcome.negative_position = true;
      while (x < n && y < m && x >= 0 && y >= 0 &&
             equal(static_cast<int32_t>(x), static_cast<int32_t>(y))) {
        ++x;
        ++y;
      }
      c.x_reach = static_cast<int32_t>(x);
      if (y >= m && x >= n) {
        outcome.result.completed = true;
        outcome.result.edits = d;
        outcome.result.pairs = trace_back(k);
        release();
        return outcome;
      }
    }
  }
  release();
  return outcome;
}
