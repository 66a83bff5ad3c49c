/*
 * Checks that a per-thread scratch buffer survives a use only when asked to and when its size is
 * within the budget.
 */
#include "engine/ThreadScratch.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using eng::ScratchUse;

struct TestTag;
constexpr std::size_t Kept = 1024;
using Scratch = eng::ThreadScratch<TestTag, std::uint8_t, Kept>;

// The bytes this thread's buffer still holds between uses.
std::size_t HeldBytes() {
    // Asking for zero bytes leaves the capacity as the last use left it, and each Take is paired
    // with a Give.
    const std::size_t held = Scratch::Take(0).capacity();
    Scratch::Give();
    return held;
}

TEST(ThreadScratch, AUseKeepsItsBufferOnlyWhenAskedAndWithinTheBudget) {
    struct Case {
        ScratchUse use;
        std::size_t bytes;
        bool held;
    };
    const Case cases[] = {
        {ScratchUse::Kept, Kept, true},
        {ScratchUse::Kept, Kept + 1, false},
        {ScratchUse::Released, Kept, false},
    };
    for (const Case& c : cases) {
        {
            const Scratch::Use use(c.bytes, c.use);
            EXPECT_EQ(use->size(), c.bytes);
        }
        EXPECT_EQ(HeldBytes() >= c.bytes, c.held)
            << c.bytes << " bytes, kept " << (c.use == ScratchUse::Kept);
        // Empties the buffer so that the next case can't pass on this one's memory.
        Scratch::Give(ScratchUse::Released);
    }
}

} // namespace
