// A seam for tests: makes the n-th write or close of the program's outputs
// fail, as a full disk would ("No space left on device").
//
// Every write and close of an output (the record files' writes and closes,
// the copy of a result body, the flush of standard output) asks
// Output_call_fails first. The program takes the count from the environment
// variable VERGLA_FAIL_OUTPUT=<n> when it starts (Set_up_output_failure_seam);
// tests of one process set it with Fail_output_call. Without either nothing
// ever fails here.
#pragma once

// Reads VERGLA_FAIL_OUTPUT; a value that is not a positive number is ignored.
void Set_up_output_failure_seam();

// The `n`-th output call from now on fails (n >= 1); 0 turns the seam off.
void Fail_output_call(long n);

// Counts one output call; true when it is the one to fail, with errno set to
// the reason of a full disk.
bool Output_call_fails();

// True while a call is still to fail. The output calls are then counted in
// the order of a run of one thread: the blocks of a compare list are
// compared one after another.
bool Output_failure_pending();
