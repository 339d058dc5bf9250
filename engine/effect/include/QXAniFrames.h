// QXAniFrames.h: the frame-sequence sprite file and its reader base.
//
// A frame-sequence file keeps a run of RGBA pictures of one size in the
// engine's chunk scheme (QXChunk.h), little-endian:
//
//   0x3D3D  root, length = the file size; the chunks below are its children
//   0x3D4D  header chunk, length 22: the 16-byte header QX_AniHeader_t
//   0x3DBD  one per frame in frame order, length 6 + payload: four planes,
//           plane k holding byte k (R, G, B, A) of every pixel, each as a
//           u32 packed length L and L bytes of the engine's run-length code
//           (qxh_RLE_Encode); a plane unpacks to width x height bytes.
//
// CQXAniFrames holds the header and the decoded frames; CQXAniFramesFile
// (QXAniFramesFile.h) reads such files and makes them from raw frames.
#ifndef QX_ANI_FRAMES_H
#define QX_ANI_FRAMES_H

#include <cstddef>
#include <cstdint>

class CQXByteReader;

// Chunk ids of the frame-sequence file.
#define QX_ANI_CHUNK_ROOT 0x3D3D
#define QX_ANI_CHUNK_HEADER 0x3D4D
#define QX_ANI_CHUNK_FRAME 0x3DBD

#pragma pack(push, 1)
// The header of a frame-sequence file (and of a raw frame file).
struct QX_AniHeader_t {
    uint16_t reserved;   // written 0
    uint16_t frames;     // frame count
    uint16_t width;      // pixels
    uint16_t height;     // pixels
    uint8_t extra[8];    // copied unchanged from the raw frame file; not read
};
#pragma pack(pop)
static_assert(sizeof(QX_AniHeader_t) == 16, "the frame-sequence header is 16 bytes");

class CQXAniFrames {
public:
    CQXAniFrames();
    // Frees the decoded frames and the one-frame buffer.
    virtual ~CQXAniFrames();

    // Reads a frame-sequence file: 1 with every frame decoded, 0 when it
    // cannot be opened or is damaged (no frames kept then).
    virtual int Load(char* path) = 0;
    // Makes a frame-sequence file at path from the raw frame file: 1 when
    // written whole, else 0.
    virtual int Convert(char* path) = 0;

    // Allocates the one-frame buffer (an earlier one freed) when there are
    // frames, and answers the header.
    QX_AniHeader_t* GetInfo();
    // Copies decoded frame i into the one-frame buffer and answers it (null
    // when there is no frame i).
    unsigned char* GetFrame(int i);

    QX_AniHeader_t m_Header;                      // as read or converted
    unsigned char* m_pFrames;                     // frames x width x height x 4 bytes; owned
    unsigned char* m_pFrameBuf;                   // width x height x 4 bytes; owned
    size_t m_uiWriteOffset;                       // where the next decoded frame goes
    CQXByteReader* m_pRawFile;                    // the raw frame file while converting
    uint16_t m_usHeight, m_usWidth, m_usFrames;   // copies from the header
    uint32_t m_uiPackedLength;                    // packed length of the plane being read

protected:
    // Bytes of one frame (width x height x 4).
    size_t FrameBytes() const;
    // Allocates the decoded frames of the header (an earlier buffer freed);
    // false when there is no memory for them.
    bool AllocFrames();
    // Allocates the one-frame buffer (an earlier one freed).
    bool AllocFrameBuf();
    // Frees both buffers; header and copies back to zero.
    void FreeFrames();

private:
    CQXAniFrames(const CQXAniFrames&);
    CQXAniFrames& operator=(const CQXAniFrames&);
};

#endif
