// QXChunk.h: the chunk scheme of the engine's files, and the walk over it.
//
// QX3 models, maps, placement files and frame-sequence sprites are all
// sequences of chunks: a u16 id, a u32 length counted from the first byte of
// the id (so it includes the 6-byte head, the payload and every child), the
// payload, then the child chunks. Every reader of these files walks them
// with qxh_ChunkWalk over a CQXByteReader, so each one treats a damaged file
// the same way:
// - a chunk whose length is below 6, or that runs past the end of the chunk
//   around it, stops the walk before it (its bytes cannot be told apart from
//   the next chunk's);
// - a chunk that runs past the end of the file (the file was cut short) is
//   read as far as the file goes, then the walk stops;
// - a chunk head cut short, or chunks nested deeper than QX_CHUNK_MAX_DEPTH
//   (real files nest a handful of levels), stop the walk.
// Each of these records a fault on the reader, so the loader can answer that
// the file was damaged while keeping what it read.
#ifndef QX_CHUNK_H
#define QX_CHUNK_H

#include <cstdint>

#include "QXByteReader.h"

#pragma pack(push, 1)
// The head of every chunk.
struct QX_CHUNK_s {
    uint16_t id;
    uint32_t length;   // head + payload + children
};
#pragma pack(pop)
static_assert(sizeof(QX_CHUNK_s) == 6, "a chunk head is 6 bytes");

// Deepest nesting of chunk levels the walk follows.
const int QX_CHUNK_MAX_DEPTH = 64;

// Reads the next chunk head of a level that ends at end and checks it
// against the level's end and the file's. Answers 1 with the head, its
// start and its (possibly cut) end; 0 when the level is done; -1 when the
// walk must stop (fault recorded). After a 1 with a cut end, the caller
// reads the chunk and then stops (the reader's walk is stopped). Defined
// here: a city map has a hundred thousand chunks.
inline int qxh_ChunkNext(CQXByteReader& r, uint32_t end, QX_CHUNK_s& head, uint32_t& start,
                         uint32_t& chunkEnd, bool& cut)
{
    cut = false;
    start = r.Tell();
    if (start >= end)
        return 0;
    r.SetChunk(0, start);
    if (end - start < sizeof(QX_CHUNK_s) || !r.Read(&head, sizeof(head))) {
        r.Fault("chunk head cut short");
        r.StopWalk();
        return -1;
    }
    r.SetChunk(head.id, start);
    if (head.length < sizeof(QX_CHUNK_s)) {
        r.Fault("chunk length below 6");
        r.StopWalk();
        return -1;
    }
    uint64_t last = (uint64_t)start + head.length;
    if (last > end) {
        if (end < r.GetSize()) {
            r.Fault("chunk runs past the end of the chunk around it");
            r.StopWalk();
            return -1;
        }
        // The level reaches the end of the file: the file was cut short.
        // Read what is there, then stop.
        r.Fault("chunk runs past the end of the file");
        cut = true;
        last = end;
    }
    chunkEnd = (uint32_t)last;
    return 1;
}

// Walks one level of chunks from the reader's position up to end. For every
// chunk, dispatch(id, chunkEnd) is called with the reader just past the head
// and bounded to the chunk, so no handler can read into the next chunk; it
// answers false to stop the walk (the readers' stop word). Afterwards the
// reader moves to the chunk's end, whatever the handler read.
template <class Dispatch>
void qxh_ChunkWalk(CQXByteReader& r, uint32_t end, Dispatch dispatch)
{
    if (r.GetDepth() >= QX_CHUNK_MAX_DEPTH) {
        r.Fault("chunks nested too deep");
        r.StopWalk();
        return;
    }
    r.SetDepth(r.GetDepth() + 1);
    QX_CHUNK_s head;
    uint32_t start, chunkEnd;
    bool cut;
    while (!r.IsStopped() && qxh_ChunkNext(r, end, head, start, chunkEnd, cut) > 0) {
        uint16_t outerID = r.GetChunkID();
        uint32_t outerStart = r.GetChunkStart();
        uint32_t outerEnd = r.SetEnd(chunkEnd);
        r.SetChunk(head.id, start);
        bool go = dispatch(head.id, chunkEnd);
        r.SetChunk(outerID, outerStart);
        r.SetEnd(outerEnd);
        r.Seek(chunkEnd);
        if (cut)
            r.StopWalk();
        if (!go)
            break;
    }
    r.SetDepth(r.GetDepth() - 1);
}

#endif
