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

#include "Mesh.h"
#include "QXByteReader.h"
#include "QXChunk.h"   // qxh_ChunkWalk
#include "RecordArena.h"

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

// ---------------------------------------------------------------------------
// The arrays of a mesh
// ---------------------------------------------------------------------------

// Where one new array of a mesh comes from: the reader's arena (arena not
// null) the first time that array of the mesh is made, the heap after that.
// A damaged file that repeats a chunk of the same mesh thus takes arena
// memory once per array, not once per chunk (a computed array is not
// bounded by its chunk's bytes); the heap copies that replace it are freed
// as they are replaced.
struct MeshArray {
    CQXRecordArena* arena;   // null: always the heap
    CMesh* mesh;
    uint32_t bit;   // the array's MESH_ARENA_ bit
};

// A new array of n elements of T for the mesh's array a.bit; fromArena
// answers where it is.
template <class T>
static T* NewMeshArray(const MeshArray& a, uint64_t n, bool& fromArena)
{
    fromArena = false;
    const uint32_t used = a.bit << MESH_ARENA_USED_SHIFT;
    if (a.arena != nullptr && (a.mesh->m_uiArena & used) == 0 && n > 0) {
        a.mesh->m_uiArena |= used;
        fromArena = true;
        return a.arena->Take<T>(n);
    }
    return new T[(size_t)n];
}

// Drops an array made by NewMeshArray and not stored (arena memory stays
// with the arena).
template <class T>
static void DropMeshArray(T* p, bool fromArena)
{
    if (!fromArena)
        delete[] p;
}

// Stores an array made by NewMeshArray (or null) in the mesh's slot of
// a.bit, freeing what the slot held unless the arena holds it.
template <class T>
static void StoreMeshArray(const MeshArray& a, T*& slot, T* p, bool fromArena)
{
    if ((a.mesh->m_uiArena & a.bit) == 0)
        delete[] slot;
    slot = p;
    if (fromArena)
        a.mesh->m_uiArena |= a.bit;
    else
        a.mesh->m_uiArena &= ~a.bit;
}

// Reads count x 3 values of T (floats or indices) straight into a new
// array of the mesh's array a.bit, all or nothing; out is null for a count
// of 0. The caller stores out (StoreMeshArray); it is null whenever the
// answer is false.
template <class T>
static bool ReadTriples(CQXByteReader& r, uint32_t count, const MeshArray& a, T*& out, bool& fromArena,
                        const char* what)
{
    out = nullptr;
    fromArena = false;
    if (!Need(r, r.Fits((uint64_t)count * 3, sizeof(T)), what))
        return false;
    if (count == 0)
        return true;
    out = NewMeshArray<T>(a, (uint64_t)count * 3, fromArena);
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

// Reads count x 3 indices straight into a new array of the mesh's array
// a.bit, all or nothing, as ReadTriples does, and answers in below whether
// each index is below limit. The caller stores or drops out; it is null
// whenever the answer is false.
static inline bool ReadIndexTriples(CQXByteReader& r, uint32_t count, uint32_t limit, const MeshArray& a,
                                    uint32_t*& out, bool& fromArena, bool& below, const char* what)
{
    out = nullptr;
    fromArena = false;
    below = true;
    if (!Need(r, r.Fits((uint64_t)count * 3, sizeof(uint32_t)), what))
        return false;
    if (count == 0)
        return true;
    const size_t n = (size_t)count * 3;
    const unsigned char* src = r.Take((uint32_t)(n * sizeof(uint32_t)));
    out = NewMeshArray<uint32_t>(a, n, fromArena);
    below = ScanIndicesBelow(src, n, limit, out);
    return true;
}

#endif
