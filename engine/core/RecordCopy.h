// RecordCopy.h: heap copies for the scene records (local to the core library).
//
// The node, mesh, material and animation records keep their own copies of
// every array and string handed to their setters and free them in their
// destructors. These helpers are the one way they make those copies and
// hand out what they hold.
#ifndef QX_RECORD_COPY_H
#define QX_RECORD_COPY_H

#include <cstdint>
#include <cstring>

// A heap copy of n elements (new[]), or null when n is 0 or src is null.
template <class T>
T* qxh_CopyArray(const T* src, uint64_t n)
{
    if (src == nullptr || n == 0)
        return nullptr;
    T* dst = new T[n];
    std::memcpy(static_cast<void*>(dst), src, sizeof(T) * n);   // records are plain floats and ints
    return dst;
}

// A heap copy of a NUL-terminated string (new[]), or null for null.
inline char* qxh_CopyString(const char* src)
{
    if (src == nullptr)
        return nullptr;
    size_t len = std::strlen(src);
    char* dst = new char[len + 1];
    std::memcpy(dst, src, len + 1);
    return dst;
}

// Hands out a held pointer the engine's way: 1 with *out set, or 0xE000
// (out untouched) when nothing is held.
template <class T>
int qxh_HandOut(T* held, T** out)
{
    if (held == nullptr)
        return 0xE000;
    *out = held;
    return 1;
}

#endif
