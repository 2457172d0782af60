#include "startup_heap.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <vector>

namespace {

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Fills `bytes` of heap in blocks below the mmap threshold, writing each,
// and returns the page faults that took.
[[maybe_unused]] long FaultsToFill(std::size_t bytes, std::vector<void*>& blocks)
{
    constexpr std::size_t kBlock = 16 * 1024;
    const long before = PageFaults();
    for (std::size_t filled = 0; filled < bytes; filled += kBlock) {
        auto* block = static_cast<char*>(std::malloc(kBlock));
        for (std::size_t i = 0; i < kBlock; i += 1024)
            block[i] = 1;
        blocks.push_back(block);
    }
    return PageFaults() - before;
}

}  // namespace

TEST(StartupHeap, PagesOfThePrefaultedHeapComeInWithoutFaults)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator does not use the program heap";
#else
    constexpr std::size_t kHeap = 4 * 1024 * 1024;
    const std::size_t present = PrefaultStartupHeap(kHeap);
    // The free space malloc already had at the top counts towards the size.
    ASSERT_GE(present, kHeap * 3 / 4);
    std::vector<void*> blocks;
    blocks.reserve(256);
    // 2 MB in fresh pages would be some 510 faults; free space the test
    // process had below the heap's top may take some of the blocks.
    constexpr std::size_t kFilled = 2 * 1024 * 1024;
    const long faults = FaultsToFill(kFilled, blocks);
    for (void* block : blocks)
        std::free(block);
    EXPECT_LT(faults, static_cast<long>(kFilled / 4096 / 4));
#endif
}

TEST(StartupHeap, NothingAskedNothingDone)
{
    EXPECT_EQ(PrefaultStartupHeap(0), 0u);
}
