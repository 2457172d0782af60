#include "startup_heap.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QUILLANE_STARTUP_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#endif

#ifdef QUILLANE_STARTUP_HEAP

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

namespace {

// glibc's padding when nobody sets it (mallopt(3)).
constexpr int kDefaultTopPad = 128 * 1024;

}  // namespace

std::size_t PrefaultStartupHeap(std::size_t bytes)
{
    if (bytes == 0 || bytes > (std::size_t{1} << 30))
        return 0;
    // Every time malloc grows the heap it now takes `bytes` more than it
    // needs, and it keeps that much free at the top instead of giving it
    // back; blocks below the mmap threshold make it grow once.
    auto* const before = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1))
        return 0;
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
    constexpr std::size_t kBlock = 32 * 1024;
    std::array<void*, 64> blocks{};
    std::size_t taken = 0;
    while (taken < blocks.size() && sbrk(0) == before) {
        blocks[taken] = std::malloc(kBlock);
        if (!blocks[taken])
            break;
        ++taken;
    }
    for (std::size_t i = 0; i < taken; ++i)
        std::free(blocks[i]);
    auto* const after = static_cast<char*>(sbrk(0));
    if (after <= before) {
        EndStartupHeap();
        return 0;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* const from = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1));
    const auto length = static_cast<std::size_t>(after - from);
    // The call only makes pages present (the memory's contents do not
    // change); older systems refuse it and the pages come in as before.
    if (after <= from || madvise(from, length, MADV_POPULATE_WRITE) != 0)
        return 0;
    return length;
}

void EndStartupHeap()
{
    mallopt(M_TOP_PAD, kDefaultTopPad);
}

#else

std::size_t PrefaultStartupHeap(std::size_t)
{
    return 0;
}

void EndStartupHeap()
{
}

#endif
