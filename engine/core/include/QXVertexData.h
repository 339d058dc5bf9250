// QXVertexData.h: the grow-only vertex scratch arrays of the renderers.
//
// The model and map renderers build the normal, vertex and texture-vertex
// arrays of the mesh they draw (27 floats per face: three vertices of up to
// nine floats) and the per-vertex array of skinned meshes (3 floats per
// vertex) in one shared set of buffers. The buffers only grow; their
// contents are undefined until the caller fills them.
#ifndef QX_VERTEXDATA_H
#define QX_VERTEXDATA_H

#include <cstring>

class CQXVertexData {
public:
    // 700 faces and 400 vertices.
    CQXVertexData();
    ~CQXVertexData();

    // Grows the three per-face buffers to n faces (contents lost): 1 when
    // they grew, 0 when n already fits.
    int SetFaceNum(int n);
    // Grows the per-vertex buffer to n vertices: 1 when it grew, else 0.
    int SetVertNum(int n);

    float* GetNormalPointer() { return m_pNormal; }
    float* GetVertexPointer() { return m_pVertex; }
    float* GetTVertexPointer() { return m_pTVertex; }
    float* GetBipadVertexPointer() { return m_pBipad; }

    // Copies the capacities and the contents into buffers of its own (grown
    // through the library's own Set calls, never shared).
    CQXVertexData& operator=(const CQXVertexData& other)
    {
        if (this == &other) return *this;
        SetFaceNum(other.m_iFaceNum);
        SetVertNum(other.m_iVertNum);
        const size_t faceFloats = 27 * static_cast<size_t>(other.m_iFaceNum);
        std::memcpy(m_pNormal, other.m_pNormal, faceFloats * sizeof(float));
        std::memcpy(m_pVertex, other.m_pVertex, faceFloats * sizeof(float));
        std::memcpy(m_pTVertex, other.m_pTVertex, faceFloats * sizeof(float));
        std::memcpy(m_pBipad, other.m_pBipad, 3 * static_cast<size_t>(other.m_iVertNum) * sizeof(float));
        m_iFaceNum = other.m_iFaceNum;
        m_iVertNum = other.m_iVertNum;
        return *this;
    }

    int m_iFaceNum;      // faces the per-face buffers hold (at least; see operator=)
    int m_iVertNum;      // vertices the per-vertex buffer holds (at least)
    float* m_pNormal;    // 27 floats per face
    float* m_pVertex;    // 27 floats per face
    float* m_pTVertex;   // 27 floats per face
    float* m_pBipad;     // 3 floats per vertex

private:
    // A copy would share the buffers; assign to a constructed object instead.
    CQXVertexData(const CQXVertexData&);
};

// The library's one set of scratch arrays, made when the library loads.
CQXVertexData* qxh_GlobalVertexData();

#endif
