#include <sys/mman.h>

#include <cstdlib>

#include "large_memory.h"

namespace strivan {

void* AllocateLarge(std::size_t bytes) {
    constexpr std::size_t HugePage = std::size_t{2} << 20;
    if (bytes >= HugePage) {
        const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        if (void* memory = std::aligned_alloc(HugePage, rounded)) {
            // Only a hint: where the system keeps huge pages for none, the pages stay small.
            madvise(memory, rounded, MADV_HUGEPAGE);
            return memory;
        }
    } else if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) {
        return memory;
    }
    throw std::bad_alloc();
}

void FreeLarge(void* memory) noexcept { std::free(memory); }

}  // namespace strivan
