// Heap set-up of the program, done first thing in main.
//
// Loading a large file makes millions of small heap blocks, and taking their
// pages one by one from the system dominates the loading. Where the C library
// allows it (glibc), the heap is grown once, by address space only, and that
// range is offered transparent huge pages. Elsewhere this does nothing. Nothing
// the program writes depends on it. The program entry calls it; tests do not.
#pragma once

void Set_up_heap();

// Gives the free memory of every thread's heap back to the system, where the
// C library keeps it otherwise (glibc). Work that took a lot of memory on a
// thread calls it at its end, so that the memory freed on one thread is not
// kept while the next such piece of work runs on another.
void Give_back_free_heap();
