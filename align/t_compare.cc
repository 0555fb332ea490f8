/*
 * Gives back large hash tables once an alignment is done.
 */
#include "align/t_compare.h"

#include <memory>

#include "align/kept_buffers.h"

void Text_hash_tables::Finish() {
  // The reduction's code pointers lead into these tables, so Build must run again before their
  // next use.
  Release_if_large(old_side);
  Release_if_large(new_side);
  reduction.Finish();
}
