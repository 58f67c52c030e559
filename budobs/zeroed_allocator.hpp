#pragma once
// An allocator of zeroed memory for dense tables most of whose elements stay 0, and whose zero
// bytes are the value 0 (tables of doubles, say): a large block's pages are filled by the
// system only when first touched.
//
//   std::vector<FlowPair, ZeroedAllocator<FlowPair>> table(n); // n zeros, pages untouched

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace gw {

// Allocates with calloc, and constructs an element without arguments as those zeros.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <typename U>
    void construct(U*) {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

} // namespace gw
