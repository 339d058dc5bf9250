// AllocationCount.h: counts the blocks taken and given back through the
// global operator new and delete, so a test can see that a destructor or a
// close gives back everything that was taken.
//
// The header replaces the global allocation operators of the program that
// includes it: include it in exactly one source file of a test program.
// Counting runs only while a qxt_AllocationCount is alive, and only on the
// thread that made it (the GL driver's threads allocate as they please).
#ifndef QX_TEST_ALLOCATIONCOUNT_H
#define QX_TEST_ALLOCATIONCOUNT_H

#include <cstddef>
#include <cstdlib>
#include <new>

namespace qxt_alloc {
inline thread_local bool g_bCounting = false;
inline thread_local long g_nLiveBlocks = 0;

inline void* Take(std::size_t n)
{
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    if (g_bCounting) ++g_nLiveBlocks;
    return p;
}

inline void GiveBack(void* p)
{
    if (p == nullptr) return;
    if (g_bCounting) --g_nLiveBlocks;
    std::free(p);
}
}   // namespace qxt_alloc

// Blocks taken and not given back since construction (negative when more
// were given back than taken).
struct qxt_AllocationCount {
    qxt_AllocationCount()
    {
        qxt_alloc::g_nLiveBlocks = 0;
        qxt_alloc::g_bCounting = true;
    }
    ~qxt_AllocationCount() { qxt_alloc::g_bCounting = false; }
    qxt_AllocationCount(const qxt_AllocationCount&) = delete;
    qxt_AllocationCount& operator=(const qxt_AllocationCount&) = delete;
    long Live() const { return qxt_alloc::g_nLiveBlocks; }
};

void* operator new(std::size_t n) { return qxt_alloc::Take(n); }
void* operator new[](std::size_t n) { return qxt_alloc::Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    void* p = std::malloc(n != 0 ? n : 1);
    if (p != nullptr && qxt_alloc::g_bCounting) ++qxt_alloc::g_nLiveBlocks;
    return p;
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { qxt_alloc::GiveBack(p); }
void operator delete[](void* p) noexcept { qxt_alloc::GiveBack(p); }
void operator delete(void* p, std::size_t) noexcept { qxt_alloc::GiveBack(p); }
void operator delete[](void* p, std::size_t) noexcept { qxt_alloc::GiveBack(p); }

#endif
