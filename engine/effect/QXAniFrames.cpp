// QXAniFrames.cpp: the header and decoded frames of a frame-sequence file.
#include "QXAniFrames.h"

#include <cstring>
#include <new>

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

CQXAniFrames::CQXAniFrames()
    : m_pFrames(nullptr), m_pFrameBuf(nullptr), m_uiWriteOffset(0), m_pRawFile(nullptr),
      m_usHeight(0), m_usWidth(0), m_usFrames(0), m_uiPackedLength(0)
{
    std::memset(&m_Header, 0, sizeof(m_Header));
}

CQXAniFrames::~CQXAniFrames()
{
    delete[] m_pFrames;
    delete[] m_pFrameBuf;
}

// Bytes of one RGBA frame of the header's size.
size_t CQXAniFrames::FrameBytes() const
{
    return (size_t)m_Header.width * m_Header.height * 4;
}

// Room for every frame the header counts.
bool CQXAniFrames::AllocFrames()
{
    delete[] m_pFrames;
    size_t bytes = FrameBytes() * m_Header.frames;
    m_pFrames = new (std::nothrow) unsigned char[bytes > 0 ? bytes : 1];
    return m_pFrames != nullptr;
}

// Room for one frame.
bool CQXAniFrames::AllocFrameBuf()
{
    delete[] m_pFrameBuf;
    size_t bytes = FrameBytes();
    m_pFrameBuf = new (std::nothrow) unsigned char[bytes > 0 ? bytes : 1];
    return m_pFrameBuf != nullptr;
}

// Back to no frames.
void CQXAniFrames::FreeFrames()
{
    delete[] m_pFrames;
    m_pFrames = nullptr;
    delete[] m_pFrameBuf;
    m_pFrameBuf = nullptr;
    m_uiWriteOffset = 0;
    std::memset(&m_Header, 0, sizeof(m_Header));
    m_usHeight = m_usWidth = m_usFrames = 0;
}

// The header, with a fresh one-frame buffer for GetFrame when there are
// frames (a sequence of no frames may still name a large frame size: no
// buffer is made for it).
QX_AniHeader_t* CQXAniFrames::GetInfo()
{
    if (m_pFrames != nullptr && m_Header.frames > 0)
        AllocFrameBuf();
    return &m_Header;
}

// A copy of frame i (the buffer is made here when GetInfo has not been
// called); null for a frame that is not there.
unsigned char* CQXAniFrames::GetFrame(int i)
{
    if (m_pFrames == nullptr || i < 0 || i >= (int)m_Header.frames)
        return nullptr;
    if (m_pFrameBuf == nullptr && !AllocFrameBuf())
        return nullptr;
    size_t bytes = FrameBytes();
    std::memcpy(m_pFrameBuf, m_pFrames + bytes * (size_t)i, bytes);
    return m_pFrameBuf;
}
