// QXChunkRead.h: the checks the chunk handlers of the model and map readers
// share (local to the core library).
//
// The QX3 reader (CQX3D) and the map reader (CQXMap) read the same records
// from the same chunks; these are the one set of checks both make: name
// buffer widths, the chunks a mesh has had so far (what later chunks need),
// and reads of counted arrays checked against the chunk that holds them.
// A failed check records a fault on the reader and the handler skips its
// chunk.
#ifndef QX_CHUNK_READ_H
#define QX_CHUNK_READ_H

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "QXByteReader.h"
#include "QXChunk.h"   // qxh_ChunkWalk

// ---------------------------------------------------------------------------
// Types and constants
// ---------------------------------------------------------------------------

// Widths of the name buffers, each including its NUL; longer names are cut.
static const uint32_t SCENE_NAME_MAX = 52;
static const uint32_t NODE_NAME_MAX = 50;       // node, parent, animation and material names
static const uint32_t TEXTURE_NAME_MAX = 100;   // texture names and skin-offset bone names

// Chunks read so far for the current mesh (the "needs" of later chunks).
enum {
    MESH_SEEN_INFO = 1 << 0,      // 0xB000: the counts
    MESH_SEEN_VERTEX = 1 << 1,    // 0xB010 stored
    MESH_SEEN_FACE = 1 << 2,      // 0xB030 stored
    MESH_SEEN_FNORMAL = 1 << 3,   // face normals read or computed
    MESH_SEEN_TVERTEX = 1 << 4    // 0xB070 stored
};

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

// Records a fault when a check fails; answers the check.
static inline bool Need(CQXByteReader& r, bool ok, const char* what)
{
    if (!ok)
        r.Fault(what);
    return ok;
}

// ---------------------------------------------------------------------------
// The walk of a level and the scene head
// ---------------------------------------------------------------------------

// Walks the chunks of one level up to end for a reader (CQX3D or CQXMap):
// each chunk whose id the reader knows goes to its dispatch; the walk stops
// after a chunk once the reader's stop word is set.
template <class Reader>
void qxh_ReadLevel(Reader& reader, CQXByteReader& r, int level, uint32_t end)
{
    qxh_ChunkWalk(r, end, [&](uint16_t id, uint32_t chunkEnd) {
        if (reader.qxFindChunk(id) == 1)
            reader.qxChunkAnalysis(r, id, level, chunkEnd);
        return reader.m_uiStop == 0;
    });
}

// The head of a scene chunk: the scene name (read and dropped), then the
// header words read over header (zeroed first when asked, once the name
// was read); false (fault recorded) when either does not fit the chunk.
static inline bool ReadSceneHead(CQXByteReader& r, uint16_t* header, uint32_t words, bool zeroFirst)
{
    char name[SCENE_NAME_MAX];
    if (!Need(r, r.ReadString(name, sizeof(name)), "scene name not terminated in its chunk"))
        return false;
    if (zeroFirst)
        std::memset(header, 0, words * sizeof(uint16_t));
    return Need(r, r.ReadArray(header, words, sizeof(uint16_t)), "scene header does not fit its chunk");
}

// Reads "u16 n; n x K"; false (fault recorded) when the keys do not fit.
template <class K>
static bool ReadKeys(CQXByteReader& r, std::vector<K>& keys)
{
    uint16_t n = 0;
    if (!r.ReadU16(n) || !r.Fits(n, sizeof(K))) {
        r.Fault("key array does not fit its chunk");
        return false;
    }
    keys.resize(n);
    return r.ReadArray(keys.data(), n, sizeof(K));
}

// Reads a key track into anim; a later track of the same kind replaces the
// earlier one.
template <class Owner, class K>
static void ReadTrack(CQXByteReader& r, Owner* owner, K* Owner::*held,
                      void (Owner::*set)(const K*, uint32_t), const char* missing)
{
    if (!Need(r, owner != nullptr, missing))
        return;
    std::vector<K> keys;
    if (!ReadKeys(r, keys))
        return;
    delete[](owner->*held);
    owner->*held = nullptr;
    (owner->*set)(keys.data(), (uint32_t)keys.size());
}

// Reads count x 3 values of T (floats or indices) straight into a new
// array, all or nothing; out is null for a count of 0. The caller owns out
// (delete[]); it is null whenever the answer is false.
template <class T>
static bool ReadTriples(CQXByteReader& r, uint32_t count, T*& out, const char* what)
{
    out = nullptr;
    if (!Need(r, r.Fits((uint64_t)count * 3, sizeof(T)), what))
        return false;
    if (count == 0)
        return true;
    out = new T[(size_t)count * 3];
    return r.ReadArray(out, (uint64_t)count * 3, sizeof(T));
}

#if defined(__x86_64__) || defined(__i386__)
// The part of ScanIndicesBelow a processor with AVX2 does: the indices in
// whole blocks of 32, eight to a row, with the largest index of each of four
// rows kept apart so that the steps do not wait on each other (an index is
// over the limit exactly when the largest one is). Answers how many indices
// it took (a multiple of 32) and their largest in largest (0 when none).
__attribute__((target("avx2"))) static inline size_t LargestIndexAvx2(const unsigned char* src, size_t n,
                                                                      uint32_t* dst, uint32_t& largest)
{
    __m256i m0 = _mm256_setzero_si256(), m1 = m0, m2 = m0, m3 = m0;
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i* s = reinterpret_cast<const __m256i*>(src + i * sizeof(uint32_t));
        const __m256i a = _mm256_loadu_si256(s), b = _mm256_loadu_si256(s + 1);
        const __m256i c = _mm256_loadu_si256(s + 2), d = _mm256_loadu_si256(s + 3);
        m0 = _mm256_max_epu32(m0, a);
        m1 = _mm256_max_epu32(m1, b);
        m2 = _mm256_max_epu32(m2, c);
        m3 = _mm256_max_epu32(m3, d);
        if (dst != nullptr) {
            __m256i* o = reinterpret_cast<__m256i*>(dst + i);
            _mm256_storeu_si256(o, a);
            _mm256_storeu_si256(o + 1, b);
            _mm256_storeu_si256(o + 2, c);
            _mm256_storeu_si256(o + 3, d);
        }
    }
    const __m256i m = _mm256_max_epu32(_mm256_max_epu32(m0, m1), _mm256_max_epu32(m2, m3));
    __m128i h = _mm_max_epu32(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
    h = _mm_max_epu32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2)));
    h = _mm_max_epu32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(2, 3, 0, 1)));
    largest = (uint32_t)_mm_cvtsi128_si32(h);
    return i;
}
#endif

// True when each of the n indices at src (any alignment) is below limit;
// with dst, the indices are copied there on the way, so they are read once,
// not once to copy and again to check. Eight indices at a time with AVX2
// where the processor has it, else four (the compiler's vector types, plain
// SSE2 on x86-64): face lists of large meshes hold hundreds of thousands of
// indices.
static inline bool ScanIndicesBelow(const unsigned char* src, size_t n, uint32_t limit, uint32_t* dst)
{
    typedef uint32_t Lanes __attribute__((vector_size(16)));
    const Lanes bound = {limit, limit, limit, limit};
    Lanes over = {0, 0, 0, 0};
    size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        uint32_t largest = 0;
        i = LargestIndexAvx2(src, n, dst, largest);
        if (i > 0 && largest >= limit)
            over[0] = 1;
    }
#endif
    for (; i + 4 <= n; i += 4) {
        Lanes v;
        std::memcpy(&v, src + i * sizeof(uint32_t), sizeof(v));
        over |= (Lanes)(v >= bound);
        if (dst != nullptr)
            std::memcpy(dst + i, &v, sizeof(v));
    }
    bool below = (over[0] | over[1] | over[2] | over[3]) == 0;
    for (; i < n; i++) {
        uint32_t v;
        std::memcpy(&v, src + i * sizeof(uint32_t), sizeof(v));
        if (dst != nullptr)
            dst[i] = v;
        below = below && v < limit;
    }
    return below;
}

// True when each of the n indices is below limit.
static inline bool IndicesBelow(const uint32_t* idx, size_t n, uint32_t limit)
{
    return ScanIndicesBelow(reinterpret_cast<const unsigned char*>(idx), n, limit, nullptr);
}

// Reads count x 3 indices straight into a new array, all or nothing, as
// ReadTriples does, and answers in below whether each index is below limit.
// The caller owns out (delete[]); it is null whenever the answer is false.
static inline bool ReadIndexTriples(CQXByteReader& r, uint32_t count, uint32_t limit, uint32_t*& out,
                                    bool& below, const char* what)
{
    out = nullptr;
    below = true;
    if (!Need(r, r.Fits((uint64_t)count * 3, sizeof(uint32_t)), what))
        return false;
    if (count == 0)
        return true;
    const size_t n = (size_t)count * 3;
    const unsigned char* src = r.Take((uint32_t)(n * sizeof(uint32_t)));
    out = new uint32_t[n];
    below = ScanIndicesBelow(src, n, limit, out);
    return true;
}

#endif
