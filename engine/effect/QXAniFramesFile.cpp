// QXAniFramesFile.cpp: reading frame-sequence files and making them from
// raw frames.
//
// Reading goes through the bounded byte reader and the shared chunk walk,
// so no length in the file can move a read past its chunk. Before the
// decoded frames are allocated, the header's frame count and size are
// checked against what the rest of the file could hold at best (a packed
// plane needs at least 2 bytes for every 127 bytes it unpacks to), so a
// damaged header never asks for more memory than the file's own size
// justifies.
#include "QXAniFramesFile.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformMessage.h"   // qxp_MessageBoxAbout
#include "PlatformPath.h"      // qxp_fopen for the file written
#include "QXByteReader.h"
#include "QXChunk.h"
#include "QXGL.h"        // qxu_ERRORMSG
#include "QXImage2D.h"   // the run-length coder

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Length of the header chunk: its head and the 16 header bytes.
static const uint32_t HEADER_CHUNK_LENGTH = sizeof(QX_CHUNK_s) + sizeof(QX_AniHeader_t);
// The longest run one block of the run-length code unpacks to.
static const uint64_t RLE_MAX_RUN = 127;

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// Shows a message about path.
static void AniMessage(const char* path, const std::string& what)
{
    qxu_ERRORMSG((std::string(path ? path : "") + " : " + what).c_str());
}

// The fewest file bytes one frame chunk of pixels pixels can take: its head
// and four planes of a length word and the shortest packed code.
static uint64_t MinFrameChunkBytes(uint64_t pixels)
{
    uint64_t packed = 2 * ((pixels + RLE_MAX_RUN - 1) / RLE_MAX_RUN);
    return sizeof(QX_CHUNK_s) + 4 * (4 + packed);
}

// Writes a chunk head.
static bool WriteChunkHead(FILE* out, uint16_t id, uint32_t length)
{
    QX_CHUNK_s head;
    head.id = id;
    head.length = length;
    return std::fwrite(&head, sizeof(head), 1, out) == 1;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

CQXAniFramesFile::CQXAniFramesFile() : m_uiFramesRead(0), m_bHeaderRead(false)
{
}

CQXAniFramesFile::~CQXAniFramesFile()
{
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// Reads the whole file; a damaged one keeps nothing.
int CQXAniFramesFile::Load(char* path)
{
    m_uiWriteOffset = 0;
    CQXByteReader r;
    if (!r.Open(path)) {
        qxp_MessageBoxAbout((std::string(path ? path : "") + " : Can't open File").c_str(), "Error", path);
        return 0;
    }
    FreeFrames();
    m_uiFramesRead = 0;
    m_bHeaderRead = false;
    ReadChunks(r, r.GetSize());

    std::string fault;
    if (r.HasFault())
        fault = r.GetFault();
    else if (!m_bHeaderRead)
        fault = "no header chunk";
    else if (m_uiFramesRead != m_Header.frames)
        fault = "the header counts " + std::to_string(m_Header.frames) + " frames, the file holds " +
                std::to_string(m_uiFramesRead);
    if (!fault.empty()) {
        FreeFrames();
        m_bHeaderRead = false;
        m_uiFramesRead = 0;
        AniMessage(path, "Damaged File!!! (" + fault + ")");
        return 0;
    }
    return 1;
}

// One level of chunks; unknown ids are passed over.
void CQXAniFramesFile::ReadChunks(CQXByteReader& r, uint32_t end)
{
    qxh_ChunkWalk(r, end, [&](uint16_t id, uint32_t chunkEnd) {
        if (IsKnownChunk(id))
            return ReadChunk(r, id, chunkEnd);
        return true;
    });
}

int CQXAniFramesFile::IsKnownChunk(uint16_t id)
{
    return id == QX_ANI_CHUNK_ROOT || id == QX_ANI_CHUNK_HEADER || id == QX_ANI_CHUNK_FRAME;
}

// The root holds the others as children.
bool CQXAniFramesFile::ReadChunk(CQXByteReader& r, uint16_t id, uint32_t end)
{
    switch (id) {
    case QX_ANI_CHUNK_ROOT:
        ReadChunks(r, end);
        return !r.IsStopped();
    case QX_ANI_CHUNK_HEADER:
        return ReadHeader(r);
    case QX_ANI_CHUNK_FRAME:
        return ReadFrame(r);
    default:
        return true;
    }
}

// Records a fault and stops every level of the walk.
static bool Fail(CQXByteReader& r, const char* what)
{
    r.Fault(what);
    r.StopWalk();
    return false;
}

// The header, checked against the file, and room for its frames.
bool CQXAniFramesFile::ReadHeader(CQXByteReader& r)
{
    if (m_bHeaderRead)
        return Fail(r, "a second header chunk");
    QX_AniHeader_t header;
    if (!r.Read(&header, sizeof(header)))
        return Fail(r, "header does not fit its chunk");
    uint64_t pixels = (uint64_t)header.width * header.height;
    // The run-length coder counts a plane's bytes in an int.
    if (pixels > (uint64_t)INT_MAX)
        return Fail(r, "frame size too large");
    uint64_t rest = r.GetSize() - r.Tell();
    if ((uint64_t)header.frames * MinFrameChunkBytes(pixels) > rest)
        return Fail(r, "the header counts more frames than the file can hold");
    m_Header = header;
    m_usFrames = header.frames;
    m_usWidth = header.width;
    m_usHeight = header.height;
    if (!AllocFrames()) {
        FreeFrames();
        return Fail(r, "no memory for the frames");
    }
    m_uiWriteOffset = 0;
    m_bHeaderRead = true;
    return true;
}

// One frame, appended at the write offset.
bool CQXAniFramesFile::ReadFrame(CQXByteReader& r)
{
    if (!m_bHeaderRead)
        return Fail(r, "a frame before the header");
    if (m_uiFramesRead >= m_Header.frames)
        return Fail(r, "more frames than the header counts");
    if (!DecodePlanes(r, m_pFrames + m_uiWriteOffset))
        return false;
    m_uiWriteOffset += FrameBytes();
    m_uiFramesRead++;
    return true;
}

// Four packed planes, unpacked and interleaved into RGBA pixels.
bool CQXAniFramesFile::DecodePlanes(CQXByteReader& r, unsigned char* frame)
{
    const size_t pixels = (size_t)m_Header.width * m_Header.height;
    std::vector<uint8_t> plane(pixels > 0 ? pixels : 1);
    std::vector<uint8_t> packed;
    for (int k = 0; k < 4; k++) {
        uint32_t length;
        if (!r.ReadU32(length))
            return Fail(r, "plane length cut short");
        m_uiPackedLength = length;
        if (!r.Fits(length, 1) || length > (uint32_t)INT_MAX)
            return Fail(r, "packed plane runs past its frame chunk");
        packed.resize(length > 0 ? length : 1);
        r.Read(packed.data(), length);
        int got = qxh_RLE_Decode(packed.data(), plane.data(), (int)length, (int)pixels);
        if ((size_t)got != pixels)
            return Fail(r, "packed plane does not unpack to the frame size");
        for (size_t i = 0; i < pixels; i++)
            frame[i * 4 + k] = plane[i];
    }
    return true;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// Makes path from the raw frame file.
int CQXAniFramesFile::Convert(char* path)
{
    m_uiWriteOffset = 0;
    FILE* out = qxp_fopen(path, "wb");
    if (out == nullptr) {
        AniMessage(path, "Can't create File");
        return 0;
    }
    CQXByteReader raw;
    if (!raw.Open(QX_ANI_RAW_FILE)) {
        std::fclose(out);
        AniMessage(QX_ANI_RAW_FILE, "Can't open File");
        return 0;
    }

    // The raw header (its first word ignored) and every frame it counts
    // must be there before anything is written.
    FreeFrames();
    QX_AniHeader_t header;
    uint64_t pixels = 0;
    const char* fault = nullptr;
    if (!raw.Read(&header, sizeof(header))) {
        fault = "no room for the header";
    } else {
        pixels = (uint64_t)header.width * header.height;
        if (pixels > (uint64_t)INT_MAX)
            fault = "frame size too large";
        else if (pixels == 0 && header.frames > 0)
            fault = "frames of no pixels";   // each would still be written as a chunk of empty planes
        else if (!raw.Fits((uint64_t)header.frames * pixels, 4))
            fault = "fewer frames than the header counts";
    }
    if (fault != nullptr) {
        std::fclose(out);
        AniMessage(QX_ANI_RAW_FILE, std::string("Damaged File!!! (") + fault + ")");
        return 0;
    }
    header.reserved = 0;
    m_Header = header;
    m_usFrames = header.frames;
    m_usWidth = header.width;
    m_usHeight = header.height;
    m_pRawFile = &raw;

    // The frame buffer holds one raw frame at a time; none is read when
    // the header counts no frames, whatever size it names.
    bool ok = m_Header.frames == 0 || AllocFrameBuf();
    ok = ok && std::fseek(out, sizeof(QX_CHUNK_s), SEEK_SET) == 0;
    ok = ok && WriteHeader(out);
    for (unsigned i = 0; ok && i < m_Header.frames; i++)
        ok = WriteFrame(out);
    if (ok) {
        long size = std::ftell(out);
        ok = size > 0 && (unsigned long)size <= 0xFFFFFFFFul && std::fseek(out, 0, SEEK_SET) == 0 &&
             WriteChunkHead(out, QX_ANI_CHUNK_ROOT, (uint32_t)size);
    }

    m_pRawFile = nullptr;
    delete[] m_pFrameBuf;
    m_pFrameBuf = nullptr;
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok) {
        AniMessage(path, "could not be written whole");
        return 0;
    }
    return 1;
}

// The header chunk.
bool CQXAniFramesFile::WriteHeader(FILE* out)
{
    return WriteChunkHead(out, QX_ANI_CHUNK_HEADER, HEADER_CHUNK_LENGTH) &&
           std::fwrite(&m_Header, sizeof(m_Header), 1, out) == 1;
}

// The next raw frame as one frame chunk; the head is written after the
// planes, when their size is known.
bool CQXAniFramesFile::WriteFrame(FILE* out)
{
    if (!m_pRawFile->Read(m_pFrameBuf, (uint32_t)FrameBytes()))
        return false;
    long start = std::ftell(out);
    static const unsigned char room[sizeof(QX_CHUNK_s)] = {0};
    if (start < 0 || std::fwrite(room, sizeof(room), 1, out) != 1)
        return false;
    uint64_t payload = 0;
    if (!EncodePlanes(out, payload))
        return false;
    uint64_t length = payload + sizeof(QX_CHUNK_s);
    if (length > 0xFFFFFFFFull)
        return false;
    long end = std::ftell(out);
    return end >= 0 && std::fseek(out, start, SEEK_SET) == 0 &&
           WriteChunkHead(out, QX_ANI_CHUNK_FRAME, (uint32_t)length) &&
           std::fseek(out, end, SEEK_SET) == 0;
}

// Plane k takes byte k of every pixel; each is written as its packed
// length and packed bytes.
bool CQXAniFramesFile::EncodePlanes(FILE* out, uint64_t& payload)
{
    const size_t pixels = FrameBytes() / 4;
    std::vector<uint8_t> plane(pixels > 0 ? pixels : 1);
    // The coder can write more than it was given (a lone byte before each
    // pair costs four bytes for three), never more than twice as much.
    std::vector<uint8_t> packed(2 * pixels + 2);
    payload = 0;
    for (int k = 0; k < 4; k++) {
        for (size_t i = 0; i < pixels; i++)
            plane[i] = m_pFrameBuf[i * 4 + k];
        int length = qxh_RLE_Encode(plane.data(), packed.data(), (int)pixels);
        uint32_t word = (uint32_t)length;
        m_uiPackedLength = word;
        if (std::fwrite(&word, sizeof(word), 1, out) != 1)
            return false;
        if (length > 0 && std::fwrite(packed.data(), (size_t)length, 1, out) != 1)
            return false;
        payload += sizeof(word) + (uint64_t)length;
    }
    return true;
}
