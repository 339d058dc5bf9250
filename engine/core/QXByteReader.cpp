// QXByteReader.cpp: the bounded byte reader under every file reader.
#include "QXByteReader.h"

#include <sys/mman.h>   // mmap, munmap
#include <sys/stat.h>   // fstat

#include <cstdio>
#include <cstring>

#include "PlatformPath.h"

// Files at least this large are mapped instead of read: their bytes are then
// copied once, straight into the records the readers make of them, instead
// of twice (into a buffer, then into the records). Small files are read.
static const long QX_MAP_FILE_MIN = 64 * 1024;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// An empty reader.
CQXByteReader::CQXByteReader()
    : m_pOwned(nullptr), m_pMapped(nullptr), m_uiMappedSize(0), m_pData(nullptr), m_uiSize(0), m_uiPos(0), m_uiEnd(0),
      m_usChunkID(0), m_uiChunkStart(0), m_iDepth(0), m_bStopped(false)
{
}

// Frees the file's bytes when it read them itself.
CQXByteReader::~CQXByteReader()
{
    Clear();
}

// Back to empty: no data, no fault.
void CQXByteReader::Clear()
{
    delete[] m_pOwned;
    m_pOwned = nullptr;
    if (m_pMapped != nullptr)
        munmap(m_pMapped, m_uiMappedSize);
    m_pMapped = nullptr;
    m_uiMappedSize = 0;
    m_pData = nullptr;
    m_uiSize = m_uiPos = m_uiEnd = 0;
    m_usChunkID = 0;
    m_uiChunkStart = 0;
    m_iDepth = 0;
    m_bStopped = false;
    m_sFault.clear();
}

// Reads (or, when large, maps) the whole file; the bound is its size.
bool CQXByteReader::Open(const char* path)
{
    Clear();
    FILE* fp = qxp_fopen(path, "rb");
    if (fp == nullptr)
        return false;
    bool ok = false;
    long size = -1;
    // A regular file's size comes from one fstat. Seeking the stream to its
    // end instead costs the C library another fstat, a seek and a read of
    // the last block into a buffer that is never used.
    struct stat st;
    const bool regular = fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode);
    if (regular)
        size = st.st_size;
    else if (std::fseek(fp, 0, SEEK_END) == 0)
        size = std::ftell(fp);
    // Chunk lengths are 32-bit, so no file of this scheme is larger.
    if (regular && size >= QX_MAP_FILE_MIN && (unsigned long)size <= 0xFFFFFFFFul) {
        void* p = mmap(nullptr, (size_t)size, PROT_READ, MAP_PRIVATE, fileno(fp), 0);
        if (p != MAP_FAILED) {
            m_pMapped = p;
            m_uiMappedSize = (size_t)size;
            m_pData = static_cast<const unsigned char*>(p);
            m_uiSize = m_uiEnd = (uint32_t)size;
            ok = true;
        }
    }
    // The stream of a regular file was never moved from its start, and its
    // bytes go straight into the reader's array (the stream's own buffer
    // would cost another fstat to size it, and a read and a copy per block).
    if (!ok && regular)
        std::setvbuf(fp, nullptr, _IONBF, 0);
    if (!ok && size >= 0 && (unsigned long)size <= 0xFFFFFFFFul && (regular || std::fseek(fp, 0, SEEK_SET) == 0)) {
        m_pOwned = new unsigned char[size > 0 ? (size_t)size : 1];
        if (std::fread(m_pOwned, 1, (size_t)size, fp) == (size_t)size) {
            m_pData = m_pOwned;
            m_uiSize = m_uiEnd = (uint32_t)size;
            ok = true;
        }
    }
    std::fclose(fp);
    if (!ok)
        Clear();
    return ok;
}

// Reads from the caller's bytes.
void CQXByteReader::SetData(const unsigned char* data, uint32_t size)
{
    Clear();
    m_pData = data;
    m_uiSize = m_uiEnd = data != nullptr ? size : 0;
}

// A NUL-terminated string, cut to the buffer, passed over whole.
bool CQXByteReader::ReadString(char* buf, uint32_t cap)
{
    if (cap > 0)
        buf[0] = '\0';
    const unsigned char* start = m_pData + m_uiPos;
    const void* nul = Remaining() > 0 ? std::memchr(start, 0, Remaining()) : nullptr;
    if (nul == nullptr)
        return false;
    uint32_t len = (uint32_t)((const unsigned char*)nul - start);
    if (cap > 0) {
        uint32_t keep = len < cap - 1 ? len : cap - 1;
        std::memcpy(buf, start, keep);
        buf[keep] = '\0';
    }
    m_uiPos += len + 1;
    return true;
}

// Keeps the first fault with the chunk it was found in.
void CQXByteReader::Fault(const char* what)
{
    if (!m_sFault.empty())
        return;
    char where[64];
    std::snprintf(where, sizeof(where), "chunk 0x%04X at offset %u: ", m_usChunkID,
                  m_uiChunkStart);
    m_sFault = where;
    m_sFault += what;
}

// The first bytes past pos in hex, as the settings file shows its own.
std::string CQXByteReader::DescribeExtra(uint32_t pos, const std::string& what) const
{
    if (pos >= m_uiSize)
        return std::string();
    const uint32_t extra = m_uiSize - pos;
    const uint32_t shown = extra < 16 ? extra : 16;
    std::string text = std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " past the " +
                       std::to_string(pos) + " " + what + ", from byte " + std::to_string(pos) + ":";
    char hex[4];
    for (uint32_t i = 0; i < shown; i++) {
        std::snprintf(hex, sizeof hex, " %02x", m_pData[pos + i]);
        text += hex;
    }
    if (shown < extra)
        text += " ...";
    return text;
}
