// The running lists of unmatched ranges of a comparison.
//
// Every unmatched range that the character-level comparison finds in a record
// is recorded in the list of its side: a range already there has its node's
// tag (the number of times it was found) raised by one, a new one is appended
// with tag 1. The report header prints the lists with these counts.
#pragma once

#include "containers/int_pair.h"
#include "containers/t_list.h"

// Records `range` in `running`. A large file can record many distinct ranges,
// so the lookup goes through an index of the list instead of a walk; the list
// itself stays the only record of the counts.
void Tally_unmatch_range(T_List_Save<Int_Pair>& running, const Int_Pair& range);
