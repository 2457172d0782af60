#pragma once
// The heap start-up will fill, made present in one step.
//
// By the main window's first paint the program has put a few megabytes on
// the heap: the form's widgets, the record's queries, the form definition.
// Left to itself, malloc grows the heap a little at a time and the system
// brings in every new page by a page fault of its own the first time it is
// written: some 1,500 faults, each far dearer than the page's share of one
// call that makes the whole range present (on a virtual machine most of
// all). `PrefaultStartupHeap` grows the heap once by the given size and
// makes its pages present with one madvise(MADV_POPULATE_WRITE) call; the
// space is free heap that malloc hands out as usual. Pages made present and
// never used count as resident memory, so the size asked for should be what
// start-up uses anyway.
//
// It does nothing where it cannot work: another C library, a sanitizer's
// allocator, a heap that cannot grow, a system without the madvise call.

#include <cstddef>

// Returns the bytes made present (0 when nothing was done): the size asked
// less the free space malloc already had at the top of its heap.
std::size_t PrefaultStartupHeap(std::size_t bytes);
