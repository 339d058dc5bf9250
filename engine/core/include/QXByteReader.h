// QXByteReader.h: the bounded byte reader under every file reader.
//
// A file is read whole into memory once; every read after that goes through
// this reader and is checked against a bound (the end of the file, or of the
// chunk being read), so a length or count taken from a file can never make a
// reader step past what is there. A failed read moves nothing and answers
// false.
//
// The reader also keeps the first fault found in the file (where, and what
// was wrong), so a loader can report a damaged file after it has read what
// could be read.
#ifndef QX_BYTE_READER_H
#define QX_BYTE_READER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class CQXByteReader {
public:
    CQXByteReader();
    ~CQXByteReader();

    // Reads the whole file (path through the platform resolver; a large
    // file is mapped read-only). False when it cannot be opened or read; the
    // reader is then empty.
    bool Open(const char* path);
    // Reads bytes the caller keeps alive (nothing is copied).
    void SetData(const unsigned char* data, uint32_t size);

    // Size of the whole data; position; the current bound.
    uint32_t GetSize() const { return m_uiSize; }
    uint32_t Tell() const { return m_uiPos; }
    uint32_t GetEnd() const { return m_uiEnd; }
    // Bytes between the position and the bound.
    uint32_t Remaining() const { return m_uiPos < m_uiEnd ? m_uiEnd - m_uiPos : 0; }
    // The reads below are defined here: a map file is a hundred thousand
    // chunks of a few small fields each, read through them.

    // Sets the bound (at most the size) and answers the previous one.
    uint32_t SetEnd(uint32_t end)
    {
        const uint32_t old = m_uiEnd;
        m_uiEnd = end < m_uiSize ? end : m_uiSize;
        return old;
    }
    // Moves to pos; false (position kept) when pos is past the size (the
    // bound does not limit seeking).
    bool Seek(uint32_t pos)
    {
        if (pos > m_uiSize)
            return false;
        m_uiPos = pos;
        return true;
    }

    // Reads n bytes, all or nothing.
    bool Read(void* dst, uint32_t n)
    {
        if (n > Remaining())
            return false;
        if (n > 0)
            std::memcpy(dst, m_pData + m_uiPos, n);
        m_uiPos += n;
        return true;
    }
    // Reads count records of size bytes each (64-bit product), all or nothing.
    bool ReadArray(void* dst, uint64_t count, uint32_t size)
    {
        if (!Fits(count, size))
            return false;
        return Read(dst, (uint32_t)(count * size));
    }
    // True when count records of size bytes lie before the bound (in 64
    // bits, so no product wraps).
    bool Fits(uint64_t count, uint32_t size) const { return count * (uint64_t)size <= (uint64_t)Remaining(); }
    bool Skip(uint32_t n)
    {
        if (n > Remaining())
            return false;
        m_uiPos += n;
        return true;
    }
    // The next n bytes in place, passed over, for a reader that copies and
    // checks them in one pass; null (position kept) when fewer than n lie
    // before the bound. Valid while the reader holds its data.
    const unsigned char* Take(uint32_t n)
    {
        if (n > Remaining())
            return nullptr;
        const unsigned char* at = m_pData + m_uiPos;
        m_uiPos += n;
        return at;
    }
    bool ReadU8(uint8_t& v) { return Read(&v, 1); }
    bool ReadU16(uint16_t& v) { return Read(&v, 2); }
    bool ReadI16(int16_t& v) { return Read(&v, 2); }
    bool ReadU32(uint32_t& v) { return Read(&v, 4); }
    bool ReadFloat(float& v) { return Read(&v, 4); }
    // Reads a NUL-terminated string. At most cap - 1 characters are kept
    // (a longer string is cut), and the whole string is passed over. False
    // (position kept, buf empty) when no NUL comes before the bound.
    bool ReadString(char* buf, uint32_t cap);

    // Where a reader stands in the file, for fault reports (the chunk walk
    // sets it for each chunk it dispatches).
    void SetChunk(uint16_t id, uint32_t start)
    {
        m_usChunkID = id;
        m_uiChunkStart = start;
    }
    uint16_t GetChunkID() const { return m_usChunkID; }
    uint32_t GetChunkStart() const { return m_uiChunkStart; }

    // Nesting depth of the chunk walk (it refuses to go deeper than
    // QX_CHUNK_MAX_DEPTH, so no file can exhaust the stack).
    int GetDepth() const { return m_iDepth; }
    void SetDepth(int depth) { m_iDepth = depth; }

    // Records a fault of the file at the current chunk; only the first one
    // is kept.
    void Fault(const char* what);
    bool HasFault() const { return !m_sFault.empty(); }
    // Asks every level of the chunk walk to stop (the file's structure can
    // no longer be trusted).
    void StopWalk() { m_bStopped = true; }
    bool IsStopped() const { return m_bStopped; }
    // "chunk 0x%04X at offset %u: <what>" of the first fault; empty if none.
    const std::string& GetFault() const { return m_sFault; }

    // What a message says of the bytes from pos to the end of the data, for
    // a file whose counts end it at pos: "N bytes past the pos <what>, from
    // byte pos: " and the first 16 of them in hex ("..." after them when
    // there are more). Empty when nothing lies past pos.
    std::string DescribeExtra(uint32_t pos, const std::string& what) const;

private:
    void Clear();

    unsigned char* m_pOwned;        // the file's bytes when Open read them
    void* m_pMapped;                // the file's mapping when Open mapped it
    size_t m_uiMappedSize;          // its length
    const unsigned char* m_pData;   // the bytes read from
    uint32_t m_uiSize;
    uint32_t m_uiPos;
    uint32_t m_uiEnd;
    uint16_t m_usChunkID;
    uint32_t m_uiChunkStart;
    int m_iDepth;
    bool m_bStopped;
    std::string m_sFault;

    CQXByteReader(const CQXByteReader&);
    CQXByteReader& operator=(const CQXByteReader&);
};

#endif
