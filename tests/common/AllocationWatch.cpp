#include "AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gWatching{false};
std::atomic<std::size_t> gLargest{0};

void* Allocate(std::size_t n) {
    if (gWatching.load(std::memory_order_relaxed)) {
        std::size_t prev = gLargest.load();
        while (n > prev && !gLargest.compare_exchange_weak(prev, n)) {
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

AllocationWatch::AllocationWatch() {
    gLargest = 0;
    gWatching = true;
}

AllocationWatch::~AllocationWatch() {
    gWatching = false;
}

std::size_t AllocationWatch::largest() const {
    return gLargest;
}
