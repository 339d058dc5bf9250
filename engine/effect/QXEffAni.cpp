// QXEffAni.cpp: the frame-sequence sprite.
//
// Init turns every frame of the file into a texture and a display list of
// one upright quad; DrawProcess picks the current frame from a time by the
// play mode; Draw calls that frame's list.
#include "QXEffAni.h"

#include <cstring>

#include "QXAniFramesFile.h"
#include "QXGL.h"
#include "QXTexture.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// A frame's list before it is compiled.
static const uint16_t ANI_NO_LIST = 0xFFFF;

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// An info record with no frames.
static Eff_AniInfo_t* NewInfo()
{
    Eff_AniInfo_t* info = new Eff_AniInfo_t;
    std::memset(info, 0, sizeof(*info));
    return info;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

CQXEffAni::CQXEffAni()
    : m_pInfo(NewInfo()), m_pReader(nullptr), m_sStart(0), m_sEnd(0), m_sValue(0), m_sMode(0),
      m_uiLength(0), m_uiT0(0), m_usDir(0), m_usRestart(0), m_pColor(new float[4])
{
    for (int i = 0; i < 4; i++)
        m_pColor[i] = 1.0f;
}

CQXEffAni::~CQXEffAni()
{
    AutoDelete();
}

void CQXEffAni::AutoDelete()
{
    delete[] m_pColor;
    m_pColor = nullptr;
    Close();
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

// Frames of an earlier Init are deleted first; a file that cannot be
// loaded leaves the sprite without frames.
int CQXEffAni::Init(char* path)
{
    Close();
    m_pInfo = NewInfo();
    delete m_pReader;
    m_pReader = new CQXAniFramesFile;
    if (!m_pReader->Load(path)) {
        delete m_pReader;
        m_pReader = nullptr;
        return 0;
    }

    QX_AniHeader_t* header = m_pReader->GetInfo();
    m_pInfo->frames = header->frames;
    m_pInfo->width = header->width;
    m_pInfo->height = header->height;
    m_pInfo->current = 0;
    Set(0, (short)(m_pInfo->frames - 1), 5, 0);

    const uint16_t n = m_pInfo->frames;
    m_pInfo->pTexture = new uint16_t[n > 0 ? n : 1];
    m_pInfo->pList = new uint16_t[n > 0 ? n : 1];
    m_pInfo->firstList = n > 0 ? (uint16_t)qx_GenLists(n) : 0;

    // One texture per frame.
    qx_PushAttrib(GL_ENABLE_BIT);
    qx_TextureEnable(1);
    for (uint16_t i = 0; i < n; i++) {
        m_pInfo->pTexture[i] =
            (uint16_t)qxh_Draw_TexLoadAni(m_pInfo->width, m_pInfo->height, 4, m_pReader->GetFrame(i));
        m_pInfo->pList[i] = ANI_NO_LIST;
    }
    qx_PopAttrib();
    delete m_pReader;
    m_pReader = nullptr;

    // One upright quad per frame: centred on x, foot on z = 0.
    const float w2 = (float)(m_pInfo->width / 2);
    const float h = (float)m_pInfo->height;
    Plane_t plane = {{{-w2, 0.0f, 0.0f}, {w2, 0.0f, 0.0f}, {w2, 0.0f, h}, {-w2, 0.0f, h}}};
    qx_PushAttrib(GL_ENABLE_BIT);
    qx_TextureEnable(1);
    for (uint16_t i = 0; i < n; i++) {
        const uint16_t list = (uint16_t)(m_pInfo->firstList + i);
        qx_NewList(list);
        qxu_Draw_PlaneTex(plane, m_pInfo->pTexture[i]);
        qx_EndList();
        m_pInfo->pList[i] = list;
    }
    qx_PopAttrib();
    return 1;
}

// Every frame's texture and list; then no frames (safe to call again).
int CQXEffAni::Close()
{
    if (m_pInfo != nullptr) {
        for (uint16_t i = 0; i < m_pInfo->frames; i++) {
            if (m_pInfo->pTexture != nullptr)
                qxu_Draw_TexDelete(m_pInfo->pTexture[i]);
            if (m_pInfo->pList != nullptr && m_pInfo->pList[i] != ANI_NO_LIST)
                qx_DeleteLists(m_pInfo->pList[i], 1);
        }
        delete[] m_pInfo->pTexture;
        delete[] m_pInfo->pList;
        delete m_pInfo;
        m_pInfo = nullptr;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Play
// ---------------------------------------------------------------------------

void CQXEffAni::Set(short start, short end, short value, short mode)
{
    m_sStart = start;
    m_sEnd = end;
    m_sValue = value;
    m_sMode = mode;
    m_uiLength = (uint32_t)(int32_t)(end - start);
    m_usDir = 1;
    m_usRestart = 1;
    m_uiT0 = 0;
}

// Frames are signed 32-bit values; the differences wrap as unsigned ones
// (so a time that runs backwards gives a frame far off, never an overflow).
int CQXEffAni::DrawProcess(unsigned long t)
{
    if (m_pInfo == nullptr)
        return 0;
    const uint32_t tt = (uint32_t)t;
    const int32_t S = m_sStart, E = m_sEnd;
    if (m_sMode > 5) {
        m_pInfo->current = (uint16_t)tt;
        return 1;
    }
    if (m_uiLength == 0) {
        m_pInfo->current = (uint16_t)S;
        return 0;
    }
    int32_t frame;
    int answer;
    uint32_t u;
    switch (m_sMode) {
    case 0:   // loop forward
        u = tt % m_uiLength;
        frame = (int32_t)((uint32_t)S + u);
        if (m_uiT0 > u) {
            m_uiT0 = 0;
            m_usDir = !m_usDir;
            answer = 0;
        } else {
            m_uiT0 = u;
            answer = 1;
        }
        break;
    case 1:   // loop backward
        if (m_usRestart) {
            m_uiT0 = tt;
            m_usRestart = 0;
        }
        frame = (int32_t)((uint32_t)E - (tt - m_uiT0));
        if (frame >= S) {
            answer = 1;
        } else {
            frame = E;
            m_usRestart = 1;
            answer = 0;
        }
        break;
    case 2:   // ping-pong
        u = tt % m_uiLength;
        answer = 1;
        if (m_uiT0 > u) {
            answer = 0;
            m_uiT0 = 0;
            m_usDir = !m_usDir;
        }
        frame = m_usDir != 0 ? (int32_t)((uint32_t)S + u) : (int32_t)((uint32_t)E - u);
        m_uiT0 = u;
        break;
    case 3:   // once forward
        if (m_usRestart) {
            m_uiT0 = tt;
            m_usRestart = 0;
        }
        frame = (int32_t)((uint32_t)S + (tt - m_uiT0));
        if (frame <= E) {
            answer = 1;
        } else {
            frame = E;
            answer = 0;
        }
        break;
    case 4:   // once backward
        if (m_usRestart) {
            m_uiT0 = tt;
            m_usRestart = 0;
        }
        frame = (int32_t)((uint32_t)E - (tt - m_uiT0));
        if (frame >= S) {
            answer = 1;
        } else {
            frame = S;
            answer = 0;
        }
        break;
    case 5:   // forward, then back
        if (m_usRestart) {
            m_uiT0 = tt;
            m_usRestart = 0;
        }
        if (m_usDir == 1) {
            frame = (int32_t)((uint32_t)S + (tt - m_uiT0));
            answer = 1;
            if (frame > E) {
                frame = E;
                m_usDir = 0;
                m_usRestart = 1;
            }
        } else {
            frame = (int32_t)((uint32_t)E - (tt - m_uiT0));
            if (frame >= S) {
                answer = 1;
            } else {
                frame = S;
                answer = 0;
            }
        }
        break;
    default:   // no play mode below 0: the frame stays
        return 0;
    }
    m_pInfo->current = (uint16_t)frame;
    return answer;
}

// The current frame, when the sprite has it.
void CQXEffAni::Draw()
{
    if (m_pInfo == nullptr || m_pInfo->pList == nullptr || m_pInfo->current >= m_pInfo->frames)
        return;
    qx_Color4fv(m_pColor);
    qx_CallList(m_pInfo->pList[m_pInfo->current]);
}

// A frame of the set range that the sprite has.
int CQXEffAni::Draw(unsigned short frame)
{
    if ((int)frame < m_sStart || (int)frame > m_sEnd)
        return 0;
    if (m_pInfo == nullptr || m_pInfo->pList == nullptr || frame >= m_pInfo->frames)
        return 0;
    qx_Color4fv(m_pColor);
    qx_CallList(m_pInfo->pList[frame]);
    return 1;
}

void CQXEffAni::SetColor4f(float r, float g, float b, float a)
{
    m_pColor[0] = r;
    m_pColor[1] = g;
    m_pColor[2] = b;
    m_pColor[3] = a;
}

void CQXEffAni::SetColor4fv(float* rgba)
{
    for (int i = 0; i < 4; i++)
        m_pColor[i] = rgba[i];
}
