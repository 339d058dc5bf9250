// RecordArena.h: one reader's memory for the small arrays of its meshes
// (local to the core library).
//
// A city map holds thousands of meshes of a handful of faces each, and
// every mesh has up to ten small arrays (vertices, faces, texture vertices
// and faces, normals, collision records, material ids, face lists). Taking
// each from the heap costs more than reading it; the arena hands them out
// of large blocks instead, and frees all of them at once when the reader
// drops its records. An array larger than a block's share gets a block of
// its own. A mesh notes which of its arrays are the arena's (CMesh's
// m_uiArena) so that its destructor leaves them alone.
//
// Under AddressSanitizer every array is followed by poisoned bytes, so an
// access past one array is still reported, not silently read from the next.
#ifndef QX_RECORD_ARENA_H
#define QX_RECORD_ARENA_H

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QX_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_ARENA_ASAN 1
#endif
#endif
#if defined(QX_ARENA_ASAN)
#include <sanitizer/asan_interface.h>
#endif

class CQXRecordArena {
public:
    CQXRecordArena() : m_pNext(nullptr), m_uiLeft(0) {}
    ~CQXRecordArena() { Clear(); }

    // Memory for n elements of T (plain records: floats, indices, planes),
    // 16-byte aligned, not cleared; null when n is 0. The caller checked
    // n against the bytes of its file, so the product does not overflow.
    template <class T>
    T* Take(uint64_t n)
    {
        if (n == 0)
            return nullptr;
        return static_cast<T*>(TakeBytes((size_t)n * sizeof(T)));
    }

    // Frees every block; what was taken is gone.
    void Clear()
    {
        for (const Block& block : m_vBlocks) {
#if defined(QX_ARENA_ASAN)
            ASAN_UNPOISON_MEMORY_REGION(block.bytes, block.size);
#endif
            delete[] block.bytes;
        }
        m_vBlocks.clear();
        m_pNext = nullptr;
        m_uiLeft = 0;
    }

private:
    static const size_t kBlock = 128 * 1024;   // one heap block of arrays
    static const size_t kLargest = 8 * 1024;   // larger arrays get a block of their own
    static const size_t kAlign = 16;
#if defined(QX_ARENA_ASAN)
    static const size_t kRedZone = 16;   // poisoned bytes after each array
#else
    static const size_t kRedZone = 0;
#endif

    struct Block {
        unsigned char* bytes;
        size_t size;
    };

    // A new block of size bytes (16-byte aligned, as the heap gives them),
    // poisoned whole under AddressSanitizer until arrays are taken from it.
    unsigned char* NewBlock(size_t size)
    {
        Block block = {new unsigned char[size], size};
        m_vBlocks.push_back(block);
#if defined(QX_ARENA_ASAN)
        ASAN_POISON_MEMORY_REGION(block.bytes, size);
#endif
        return block.bytes;
    }

    void* TakeBytes(size_t bytes)
    {
        const size_t span = (bytes + kRedZone + kAlign - 1) & ~(kAlign - 1);
        unsigned char* at;
        if (span > kLargest) {
            // A block of its own; the shared block stays current.
            at = NewBlock(span);
        } else {
            if (span > m_uiLeft) {
                m_pNext = NewBlock(kBlock);
                m_uiLeft = kBlock;
            }
            at = m_pNext;
            m_pNext += span;
            m_uiLeft -= span;
        }
#if defined(QX_ARENA_ASAN)
        ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
        return at;
    }

    std::vector<Block> m_vBlocks;   // every block, freed by Clear
    unsigned char* m_pNext;         // the next free byte of the last block
    size_t m_uiLeft;                // bytes left in it

    CQXRecordArena(const CQXRecordArena&);
    CQXRecordArena& operator=(const CQXRecordArena&);
};

#endif
