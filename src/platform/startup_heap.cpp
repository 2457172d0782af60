#include "startup_heap.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QUILLANE_STARTUP_HEAP 1
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>
#endif

#ifdef QUILLANE_STARTUP_HEAP

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

std::size_t PrefaultStartupHeap(std::size_t bytes)
{
    if (bytes == 0 || bytes > (std::size_t{1} << 30))
        return 0;
    auto* const before = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1))
        return 0;
    // Blocks below malloc's mmap threshold come from the top of its heap:
    // taken until the heap has grown by `bytes`, then given back, all but
    // the last, highest one. It stays, so the freed space lies below it and
    // malloc keeps it for what start-up asks for next instead of giving it
    // back to the system. No malloc setting changes. The blocks are as large
    // as the default threshold (128 KB) allows: malloc writes a header past
    // each one, a page fault apiece before the pages are made present.
    constexpr std::size_t kBlock = 120 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    while (static_cast<std::size_t>(static_cast<char*>(sbrk(0)) - before) < bytes && blocks.size() < blocks.capacity()) {
        void* block = std::malloc(kBlock);
        if (!block)
            break;
        blocks.push_back(block);
    }
    auto* const after = static_cast<char*>(sbrk(0));
    if (blocks.size() > 1) {
        blocks.pop_back();  // the one kept
        for (void* block : blocks)
            std::free(block);
    }
    if (after <= before)
        return 0;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* const from = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1));
    const auto length = static_cast<std::size_t>(after - from);
    // The call only makes pages present (the memory's contents do not
    // change); older systems refuse it and the pages come in as before.
    if (after <= from || madvise(from, length, MADV_POPULATE_WRITE) != 0)
        return 0;
    return length;
}

#else

std::size_t PrefaultStartupHeap(std::size_t)
{
    return 0;
}

#endif
