// QXChunk.cpp: reading chunk heads for the chunk walk.
#include "QXChunk.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Reads and checks one chunk head against the level's end and the file's.
int qxh_ChunkNext(CQXByteReader& r, uint32_t end, QX_CHUNK_s& head, uint32_t& start,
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
