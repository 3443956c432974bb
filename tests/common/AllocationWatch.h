#pragma once
#include <cstddef>

// The largest single request to operator new while a watch is on. A test program that links
// this replaces the global operator new, so resource tests can see what a reader allocates.
class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;
    std::size_t largest() const;
};
