// QXAniFramesFile.h: reads and writes frame-sequence sprite files.
//
// Load reads a file through the bounded byte reader and the engine's chunk
// walk. A file that is damaged in any way (a broken chunk, a missing or
// second header, a frame before the header, a plane that runs past its
// chunk or does not unpack to the frame size, more or fewer frames than the
// header counts, a header counting more frames than the file could hold)
// loads nothing: Load answers 0 and a message says what was wrong.
//
// Convert makes a file from the raw frame file QX_ANI_RAW_FILE: the 16-byte
// header (its first word ignored) and then the frames, width x height x 4
// bytes each (RGBA, unpacked).
#ifndef QX_ANI_FRAMES_FILE_H
#define QX_ANI_FRAMES_FILE_H

#include <cstdint>
#include <cstdio>

#include "QXAniFrames.h"

// The raw frame file Convert reads, in the working directory (on the
// cabinet PC a fixed file in the root of drive C:).
#define QX_ANI_RAW_FILE "tmp.tmp"

class CQXAniFramesFile : public CQXAniFrames {
public:
    CQXAniFramesFile();
    ~CQXAniFramesFile();

    int Load(char* path) override;
    int Convert(char* path) override;

private:
    // The chunk walk over one level up to end; false stops it.
    void ReadChunks(CQXByteReader& r, uint32_t end);
    // 1 for the three ids of the file, 0 for others (skipped).
    int IsKnownChunk(uint16_t id);
    // Hands a known chunk to its reader; false stops the walk.
    bool ReadChunk(CQXByteReader& r, uint16_t id, uint32_t end);
    bool ReadHeader(CQXByteReader& r);
    bool ReadFrame(CQXByteReader& r);
    // Reads the four planes of one frame into the decoded frames at the
    // write offset.
    bool DecodePlanes(CQXByteReader& r, unsigned char* frame);

    bool WriteHeader(FILE* out);
    bool WriteFrame(FILE* out);
    // Writes the four packed planes of the one-frame buffer; payload gets
    // their size (the four lengths and their 16 length bytes).
    bool EncodePlanes(FILE* out, uint64_t& payload);

    unsigned m_uiFramesRead;   // frame chunks decoded by Load
    bool m_bHeaderRead;        // Load has met the header chunk
};

#endif
