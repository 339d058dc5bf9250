// AllocationLimit.h: makes the global operator new fail, as a machine out
// of memory does, for blocks above a size, so a test can see what a set-up
// does when it cannot get its memory.
//
// The header replaces the global allocation operators of the program that
// includes it: include it in exactly one source file of a test program (and
// not in one that includes AllocationCount.h). The limit holds only while a
// qxt_AllocationLimit is alive, and only on the thread that made it (the GL
// driver's threads allocate as they please).
#ifndef QX_TEST_ALLOCATIONLIMIT_H
#define QX_TEST_ALLOCATIONLIMIT_H

#include <cstddef>
#include <cstdlib>
#include <new>

namespace qxt_limit {
inline thread_local std::size_t g_nLargest = 0;   // 0: no limit
inline thread_local long g_nRefused = 0;

inline void* Take(std::size_t n)
{
    if (g_nLargest != 0 && n > g_nLargest) {
        ++g_nRefused;
        throw std::bad_alloc();
    }
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}   // namespace qxt_limit

// Blocks larger than the given size cannot be had while this lives.
struct qxt_AllocationLimit {
    explicit qxt_AllocationLimit(std::size_t largest)
    {
        qxt_limit::g_nRefused = 0;
        qxt_limit::g_nLargest = largest;
    }
    ~qxt_AllocationLimit() { qxt_limit::g_nLargest = 0; }
    qxt_AllocationLimit(const qxt_AllocationLimit&) = delete;
    qxt_AllocationLimit& operator=(const qxt_AllocationLimit&) = delete;
    // Requests refused so far.
    long Refused() const { return qxt_limit::g_nRefused; }
};

void* operator new(std::size_t n) { return qxt_limit::Take(n); }
void* operator new[](std::size_t n) { return qxt_limit::Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return qxt_limit::Take(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif
