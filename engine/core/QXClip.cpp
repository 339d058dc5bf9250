// QXClip.cpp: frustum planes from a matrix and Sutherland-Hodgman clipping
// of polygons into triangle fans.
#include "QXClip.h"

// ---- functions -----------------------------------------------------------

CQXClip::CQXClip()
    : m_pPoly(new Clip_t[QX_CLIP_POLY_MAX]()),
      m_nVertexNum(0),
      m_pTriangle(new Clip_t[QX_CLIP_TRI_MAX]()),
      m_fPlane(),
      m_pOutput(new Clip_t[QX_CLIP_POLY_MAX]())
{
}

CQXClip::CQXClip(const CQXClip& c)
    : m_pPoly(new Clip_t[QX_CLIP_POLY_MAX]()),
      m_nVertexNum(0),
      m_pTriangle(new Clip_t[QX_CLIP_TRI_MAX]()),
      m_fPlane(),
      m_pOutput(new Clip_t[QX_CLIP_POLY_MAX]())
{
    *this = c;
}

CQXClip::~CQXClip()
{
    delete[] m_pPoly;
    delete[] m_pTriangle;
    delete[] m_pOutput;
}

// Row i of the column-major matrix is (m[i], m[4+i], m[8+i], m[12+i]); each
// plane is row 3 plus or minus one of rows 0 to 2.
void CQXClip::calcViewVolumePlanes(float*, float*, float* m)
{
    for (int j = 0; j < 4; ++j) {
        const float r0 = m[4 * j + 0];
        const float r1 = m[4 * j + 1];
        const float r2 = m[4 * j + 2];
        const float r3 = m[4 * j + 3];
        m_fPlane[0][j] = r3 - r0;   // right
        m_fPlane[1][j] = r3 + r0;   // left
        m_fPlane[2][j] = r3 + r1;   // bottom
        m_fPlane[3][j] = r3 - r1;   // top
        m_fPlane[4][j] = r3 + r2;   // near
        m_fPlane[5][j] = r3 - r2;   // far
    }
}

int CQXClip::Inside(CQXVector& p)
{
    float v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 6; ++k)
        if (distanceFromPlane(m_fPlane[k], v) < 0.0f) return 0;
    return 1;
}

int CQXClip::InsideExt(CQXVector&, float)
{
    return 1;
}

// Each plane in turn: keep what lies inside, cut the edges that change
// side. A cut vertex takes the normal of the inside vertex of its edge.
void CQXClip::SutherlandHodgmanPolyClip(Clip_t* in, unsigned n)
{
    if (!in || n > QX_CLIP_INPUT_MAX) {
        m_nVertexNum = 0;
        return;
    }
    for (unsigned i = 0; i < n; ++i) m_pPoly[i] = in[i];
    m_nVertexNum = n;

    for (int k = 0; k < 6; ++k) {
        if (m_nVertexNum == 0) break;
        for (unsigned i = 0; i < m_nVertexNum; ++i) Inside(m_pPoly[i], k);

        unsigned out = 0;
        Clip_t prev = m_pPoly[m_nVertexNum - 1];
        for (unsigned i = 0; i < m_nVertexNum; ++i) {
            Clip_t cur = m_pPoly[i];
            const int curIn = GetInside(cur);
            const int prevIn = GetInside(prev);
            if (curIn && prevIn) {
                OutputArray(cur, &out, m_pOutput);
            } else if (curIn) {
                Clip_t c = IntersectPT(cur, prev, k);
                c.normal = cur.normal;
                OutputArray(c, &out, m_pOutput);
                OutputArray(cur, &out, m_pOutput);
            } else if (prevIn) {
                Clip_t c = IntersectPT(prev, cur, k);
                c.normal = prev.normal;
                OutputArray(c, &out, m_pOutput);
            }
            prev = cur;
        }
        for (unsigned i = 0; i < out; ++i) m_pPoly[i] = m_pOutput[i];
        m_nVertexNum = out;
    }
}

Clip_t* CQXClip::GetTrianglesData()
{
    if (m_nVertexNum < 3) return m_pTriangle;
    unsigned t = 0;
    for (unsigned k = 0; k + 2 < m_nVertexNum; ++k) {
        m_pTriangle[t++] = m_pPoly[0];
        m_pTriangle[t++] = m_pPoly[k + 1];
        m_pTriangle[t++] = m_pPoly[k + 2];
    }
    return m_pTriangle;
}

unsigned CQXClip::GetTrianglesFaceNum()
{
    return m_nVertexNum >= 3 ? m_nVertexNum - 2 : 0;
}

unsigned CQXClip::GetTrianglesVertexNum()
{
    return 3 * GetTrianglesFaceNum();
}

float CQXClip::distanceFromPlane(float* plane, float* p)
{
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

int CQXClip::Inside(Clip_t& v, int k)
{
    float p[3] = {v.position.x, v.position.y, v.position.z};
    v.distance = distanceFromPlane(m_fPlane[k], p);
    return v.distance >= 0.0f ? 1 : 0;
}

int CQXClip::GetInside(Clip_t v)
{
    return v.distance >= 0.0f ? 1 : 0;
}

// The buffers hold the largest polygon an accepted input can become; the
// bound is kept here as well so no pass can write past them.
void CQXClip::OutputArray(Clip_t v, unsigned* count, Clip_t* buffer)
{
    if (*count >= QX_CLIP_POLY_MAX) return;
    buffer[*count] = v;
    ++*count;
}

Clip_t CQXClip::IntersectPT(Clip_t a, Clip_t b, int)
{
    const float t = a.distance / (a.distance - b.distance);
    Clip_t c;
    c.distance = 0.0f;
    c.position = a.position + (b.position - a.position) * t;
    c.texcoord = CQXVector(a.texcoord.x + t * (b.texcoord.x - a.texcoord.x),
                           a.texcoord.y + t * (b.texcoord.y - a.texcoord.y), 0.0f);
    c.normal = CQXVector(0.0f, 0.0f, 0.0f);
    return c;
}
