// Counts every heap allocation of the process, for benchmarks whose target is "no allocation
// in the steady state": a benchmark reads heapAllocations around its loop. The global
// operator new is replaced here, so exactly one source file of each benchmark executable
// includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::uint64_t heapAllocations = 0;
} // namespace benchalloc

// The replacements pair malloc with free themselves; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++benchalloc::heapAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
