// QXClip.h: the view-volume clipper.
//
// Derives the six frustum planes from a combined matrix, tests points
// against them, and clips polygons (the drawing paths pass triangles) with
// the Sutherland-Hodgman method into a triangle fan of Clip_t vertices.
//
// Each of the six planes can add vertices to a polygon, so the buffers are
// sized for the most any accepted input can become: a pass over n vertices
// gives at most n + n / 2 (one cut per edge that changes side, and every
// outside run has a vertex), which takes the 13 vertices accepted to 141
// after six planes. Inputs of more than 13 vertices are refused (count 0).
#ifndef QX_CLIP_H
#define QX_CLIP_H

#include "QXVector.h"

// ---- types ---------------------------------------------------------------

// One vertex of the clipper.
struct Clip_t {
    float distance;       // signed distance to the plane of the current pass
    CQXVector position;   // vertex position
    CQXVector normal;     // vertex normal
    CQXVector texcoord;   // u, v and a third component
};

// Vertices a polygon may have on input.
#define QX_CLIP_INPUT_MAX 13u
// Vertices the polygon can reach after all six planes (13 -> 19 -> 28 ->
// 42 -> 63 -> 94 -> 141).
#define QX_CLIP_POLY_MAX 141u
// Fan vertices of the largest clipped polygon: 3 x (141 - 2).
#define QX_CLIP_TRI_MAX 417u

class CQXClip {
public:
    Clip_t* m_pPoly;         // the polygon being clipped, then the result; owned
    unsigned m_nVertexNum;   // vertices in m_pPoly
    Clip_t* m_pTriangle;     // the fan made from the clipped polygon; owned
    float m_fPlane[6][4];    // right, left, bottom, top, near, far (not normalised)
    Clip_t* m_pOutput;       // output list of one clipping pass; owned

    CQXClip();
    ~CQXClip();
    // A copy has buffers of its own with the same contents.
    CQXClip(const CQXClip& c);

    // Copies the count, the contents of the buffers and the planes; each
    // clipper keeps its own buffers.
    CQXClip& operator=(const CQXClip& c)
    {
        if (this == &c) return *this;
        m_nVertexNum = c.m_nVertexNum;
        for (unsigned i = 0; i < QX_CLIP_POLY_MAX; ++i) m_pPoly[i] = c.m_pPoly[i];
        for (unsigned i = 0; i < QX_CLIP_TRI_MAX; ++i) m_pTriangle[i] = c.m_pTriangle[i];
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 4; ++j) m_fPlane[k][j] = c.m_fPlane[k][j];
        return *this;
    }

    // Sets the six planes from the column-major matrix m (projection times
    // modelview); a and b are not used.
    void calcViewVolumePlanes(float* a, float* b, float* m);
    // 1 when p lies on or inside all six planes, else 0.
    int Inside(CQXVector& p);
    // Answers 1 for every input.
    int InsideExt(CQXVector& p, float r);
    // Clips the polygon of n vertices against the six planes; the result is
    // in m_pPoly and m_nVertexNum. More than 13 vertices give count 0.
    void SutherlandHodgmanPolyClip(Clip_t* in, unsigned n);
    // Writes the fan of the clipped polygon (triangle k: vertices 0, k + 1,
    // k + 2) into m_pTriangle and answers it.
    Clip_t* GetTrianglesData();
    // Triangles of the fan (count - 2, or 0 below 3 vertices).
    unsigned GetTrianglesFaceNum();
    // Vertices of the fan.
    unsigned GetTrianglesVertexNum();

protected:
    // a*p[0] + b*p[1] + c*p[2] + d.
    float distanceFromPlane(float* plane, float* p);

private:
    // Stores v's distance to plane k; 1 when it is >= 0.
    int Inside(Clip_t& v, int k);
    // 1 when v's stored distance is >= 0.
    int GetInside(Clip_t v);
    // Appends v to buffer (never past QX_CLIP_POLY_MAX).
    void OutputArray(Clip_t v, unsigned* count, Clip_t* buffer);
    // The cut point of the edge a-b on plane k.
    Clip_t IntersectPT(Clip_t a, Clip_t b, int k);
};

#endif
