#include <cstdlib>

#include "large_memory.h"

namespace strivan {

// Windows gives large pages only to a program that holds the right to lock memory: plain heap.
void* AllocateLarge(std::size_t bytes) {
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
    throw std::bad_alloc();
}

void FreeLarge(void* memory) noexcept { std::free(memory); }

}  // namespace strivan
