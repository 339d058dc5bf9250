// WaveReader.h: a bounded reader of RIFF WAVE files.
//
// Opens a WAV file, checks its "RIFF"/"WAVE" header, keeps its "fmt "
// record and finds its "data" chunk, then reads the sample data in pieces
// and rewinds to its start on demand. Every size the file declares is
// checked against what the file really holds: a chunk that runs past the
// end of the file is cut at the end, never trusted. It also converts PCM
// sample data (8 or 16 bits, mono or stereo, any rate) to the output
// format of the audio layer (22050 Hz, stereo, signed 16 bits).
#ifndef LUMETH_WAVE_READER_H
#define LUMETH_WAVE_READER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// file records

#pragma pack(push, 1)
// The head of every RIFF chunk.
struct RiffChunkHeader_t {
    uint32_t ckid;     // four-character chunk id
    uint32_t cksize;   // bytes of chunk data that follow (a pad byte follows odd sizes)
};
static_assert(sizeof(RiffChunkHeader_t) == 8, "RIFF chunk header is 8 bytes");

// The "fmt " record common to every wave format.
struct WaveFormat_t {
    uint16_t wFormatTag;        // 1 for PCM
    uint16_t nChannels;         // 1 mono, 2 stereo
    uint32_t nSamplesPerSec;    // frames per second
    uint32_t nAvgBytesPerSec;   // bytes per second
    uint16_t nBlockAlign;       // bytes per frame
    uint16_t wBitsPerSample;    // bits per sample of one channel
};
static_assert(sizeof(WaveFormat_t) == 16, "wave format record is 16 bytes");
#pragma pack(pop)

// ---------------------------------------------------------------------------
// types

// A chunk found in the file: where its data starts and how much of it the
// file really holds.
struct WaveChunk_t {
    uint32_t ckid;             // four-character chunk id
    uint32_t cksize;           // bytes of data held (the declared size, cut at the end of the file)
    uint32_t cksizeDeclared;   // bytes of data the chunk header declares
    uint32_t fccType;          // form type of a "RIFF" chunk
    uint64_t dwDataOffset;     // file offset of the chunk's data
};

// The reader's open modes; only reading is used.
enum { WAVEFILE_READ = 1 };

// The four-character code of a chunk id as the file stores it.
#define LUMETH_FOURCC(a, b, c, d) \
    ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) | ((uint32_t)(uint8_t)(c) << 16) | ((uint32_t)(uint8_t)(d) << 24))

class CWaveReader {
public:
    WaveFormat_t m_wfx;             // the file's format record
    uint16_t m_cbExtra;             // extra bytes of a non-PCM format record (0 for PCM)
    std::vector<uint8_t> m_extra;   // those bytes
    FILE* m_pFile;                  // the open file, NULL when closed
    uint64_t m_nFileSize;           // bytes in the file
    WaveChunk_t m_ckRiff;           // the "RIFF" chunk
    WaveChunk_t m_ck;               // the "data" chunk
    int m_dwFlags;                  // open mode (WAVEFILE_READ), 0 when closed
    uint32_t m_dwSize;              // bytes left to read in the data chunk
    std::string m_strError;         // why the last Open failed
    std::string m_strPath;          // the path opened, for reopening after ReleaseFile

    CWaveReader();
    ~CWaveReader();

    // Opens a WAV file for reading (path through the platform resolver) and
    // positions it at the start of its sample data. On failure the reader
    // is closed and m_strError says why.
    bool Open(const char* path);

    // Closes the file.
    void Close();

    // Closes the file but keeps the reader able to read: the next ResetFile
    // opens it again. A loaded sound keeps its reader this way, so hundreds
    // of loaded sounds do not hold hundreds of open files.
    void ReleaseFile();

    // Goes back to the start of the sample data (opening the file again
    // after ReleaseFile).
    bool ResetFile();

    // Reads up to size bytes of sample data into buf; answers the bytes read
    // (0 at the end of the data or on a read error).
    uint32_t Read(uint8_t* buf, uint32_t size);

    // Bytes of sample data the file holds.
    uint32_t GetSize() const;

    // Answers true when the declared data chunk runs past the end of the file.
    bool IsDataTruncated() const;

    // Answers true for a format ConvertToOutput can convert (PCM, 8 or 16
    // bits, 1 or 2 channels, a consistent block size, 100 to 200000 Hz).
    bool IsConvertible() const;

    // Frames of output that size bytes of sample data become.
    size_t GetOutputFrames(uint32_t size) const;

    // Converts size bytes of sample data in the file's format to
    // GetOutputFrames(size) output frames (interleaved left, right).
    bool ConvertToOutput(const uint8_t* data, uint32_t size, std::vector<int16_t>& frames) const;

private:
    // Reads n bytes at a file offset; fails rather than read past the end.
    bool ReadAt(uint64_t offset, void* dst, size_t n);
    // Walks the RIFF chunks for the format record and the data chunk.
    bool ReadRiff();
};

#endif
