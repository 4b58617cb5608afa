#pragma once
// Memory for the large buffers that hold a year of lines or samples, which are filled as soon as
// they are made. On Linux a buffer of megabytes is asked for in the system's huge pages where it
// gives them: one page fault per 2 MB instead of one per 4 KB, which on some machines costs more
// than reading the files. Elsewhere, and for small buffers, it is plain heap memory.

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace strivan {

// At least `bytes` bytes, aligned for any type. Throws std::bad_alloc when there is no memory.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory) noexcept;

template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLarge(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept { FreeLarge(memory); }

    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace strivan
