// QXVertexData.cpp: the vertex scratch arrays and the library's one
// instance of them.
#include "QXVertexData.h"

// ---------------------------------------------------------------------------
// globals

// Constructed when the library loads, destroyed when it unloads.
static CQXVertexData g_VertexData;

// ---------------------------------------------------------------------------
// CQXVertexData

// Room for 700 faces and 400 vertices.
CQXVertexData::CQXVertexData() : m_iFaceNum(700), m_iVertNum(400)
{
    m_pNormal = new float[27 * 700];
    m_pVertex = new float[27 * 700];
    m_pTVertex = new float[27 * 700];
    m_pBipad = new float[3 * 400];
}

// Frees the four buffers.
CQXVertexData::~CQXVertexData()
{
    delete[] m_pNormal;
    delete[] m_pVertex;
    delete[] m_pTVertex;
    delete[] m_pBipad;
}

// The per-face buffers are replaced, not copied: callers fill them afresh.
// The new buffers are all taken before the old ones are given back, so a
// failed allocation (std::bad_alloc, passed on) leaves the arrays as they
// were instead of pointing at freed memory.
int CQXVertexData::SetFaceNum(int n)
{
    if (n <= m_iFaceNum) return 0;
    const size_t floats = 27 * static_cast<size_t>(n);
    float* normal = new float[floats];
    float* vertex = nullptr;
    float* tvertex = nullptr;
    try {
        vertex = new float[floats];
        tvertex = new float[floats];
    } catch (...) {
        delete[] normal;
        delete[] vertex;
        throw;
    }
    delete[] m_pNormal;
    delete[] m_pVertex;
    delete[] m_pTVertex;
    m_pNormal = normal;
    m_pVertex = vertex;
    m_pTVertex = tvertex;
    m_iFaceNum = n;
    return 1;
}

// The per-vertex buffer, the same way.
int CQXVertexData::SetVertNum(int n)
{
    if (n <= m_iVertNum) return 0;
    float* bipad = new float[3 * static_cast<size_t>(n)];
    delete[] m_pBipad;
    m_pBipad = bipad;
    m_iVertNum = n;
    return 1;
}

// ---------------------------------------------------------------------------
// functions

CQXVertexData* qxh_GlobalVertexData()
{
    return &g_VertexData;
}
