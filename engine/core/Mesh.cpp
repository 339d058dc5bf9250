// Mesh.cpp: the mesh record of a scene node.
//
// The setters copy what the reader hands them, sized by the counts the mesh
// already holds, so they must come after SetMeshInfo; the destructor frees
// every array and the display list made for the mesh.
#include "Mesh.h"

#include <GL/gl.h>

#include <cstring>

#include "QXPlane.h"
#include "RecordCopy.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// An empty mesh: every count and pointer 0, no display list, both flags 0.
CMesh::CMesh()
    : m_uiDisplayList(0xFFFFFFFFu), m_pFaceMtlList(new std::list<FACE_MTL_s>),
      m_usMtlIDNum(0), m_pMtlIDList(nullptr), m_pFaceMtlID(nullptr), m_ucSkinned(0),
      m_ucSecondFlag(0), m_uiOffsetNum(0), m_pOffset(nullptr), m_uiInfo(0),
      m_pObjectName(nullptr), m_uiFaceNum(0), m_uiVertexNum(0), m_uiTVertexNum(0),
      m_pVertex(nullptr), m_pTVertex(nullptr), m_pFaceNormal(nullptr),
      m_pSmoothNormal(nullptr), m_pFace(nullptr), m_pTFace(nullptr), m_pPlane(nullptr), m_uiArena(0)
{
}

// Frees one array unless a reader's arena holds it.
template <class T>
static void FreeOwned(T* array, uint32_t arena, uint32_t bit)
{
    if ((arena & bit) == 0)
        delete[] array;
}

// Deletes the display list, then frees every array (but those a reader's
// arena holds), the face lists by material and the skin offsets.
CMesh::~CMesh()
{
    if (m_uiDisplayList != 0xFFFFFFFFu)
        glDeleteLists(m_uiDisplayList, 1);
    FreeOwned(m_pFace, m_uiArena, MESH_ARENA_FACE);
    FreeOwned(m_pTFace, m_uiArena, MESH_ARENA_TFACE);
    FreeOwned(m_pPlane, m_uiArena, MESH_ARENA_PLANE);
    delete[] m_pObjectName;
    FreeOwned(m_pVertex, m_uiArena, MESH_ARENA_VERTEX);
    FreeOwned(m_pSmoothNormal, m_uiArena, MESH_ARENA_SMOOTH_NORMAL);
    FreeOwned(m_pFaceNormal, m_uiArena, MESH_ARENA_FACE_NORMAL);
    delete[] m_pFaceMtlID;
    FreeOwned(m_pMtlIDList, m_uiArena, MESH_ARENA_MTL_IDS);
    FreeOwned(m_pTVertex, m_uiArena, MESH_ARENA_TVERTEX);
    for (FACE_MTL_s& entry : *m_pFaceMtlList)
        FreeOwned(entry.face, m_uiArena, MESH_ARENA_FACE_LISTS);
    delete m_pFaceMtlList;
    for (uint32_t i = 0; i < m_uiOffsetNum && m_pOffset != nullptr; i++) {
        delete[] m_pOffset[i].boneName;
        delete[] m_pOffset[i].pos;
    }
    delete[] m_pOffset;
}

// Info value, face count and vertex count, in that order of arguments.
void CMesh::SetMeshInfo(int info, int faces, int vertices)
{
    m_uiInfo = (uint32_t)info;
    m_uiFaceNum = (uint32_t)faces;
    m_uiVertexNum = (uint32_t)vertices;
}

// Vertex count x 3 floats.
void CMesh::SetVertexList(const float* v)
{
    m_pVertex = qxh_CopyArray(v, (uint64_t)m_uiVertexNum * 3);
}

// Vertex count x 3 floats.
void CMesh::SetSmoothNormal(const float* n)
{
    m_pSmoothNormal = qxh_CopyArray(n, (uint64_t)m_uiVertexNum * 3);
}

// Face count x 3 floats.
void CMesh::SetFaceNormal(const float* n)
{
    m_pFaceNormal = qxh_CopyArray(n, (uint64_t)m_uiFaceNum * 3);
}

// Face count x 3 vertex indices.
void CMesh::SetFaceList(const uint32_t* f)
{
    m_pFace = qxh_CopyArray(f, (uint64_t)m_uiFaceNum * 3);
}

// Face count x 3 texture-vertex indices.
void CMesh::SetTFaceList(const uint32_t* f)
{
    m_pTFace = qxh_CopyArray(f, (uint64_t)m_uiFaceNum * 3);
}

// n texture vertices of 3 floats; n becomes the texture-vertex count.
void CMesh::SetTVertexList(const float* tv, int n)
{
    m_uiTVertexNum = (uint32_t)n;
    m_pTVertex = qxh_CopyArray(tv, (uint64_t)m_uiTVertexNum * 3);
}

// One plane record per face, copied byte for byte.
void CMesh::SetPlaneList(const CQXPlane* planes)
{
    m_pPlane = qxh_CopyArray(planes, m_uiFaceNum);
}

// One material id per face.
void CMesh::SetFaceMtlID(const short* ids)
{
    m_pFaceMtlID = qxh_CopyArray(ids, m_uiFaceNum);
}

// n material ids; n becomes the material id count.
void CMesh::SetMtlIDList(const short* ids, unsigned short n)
{
    m_usMtlIDNum = n;
    m_pMtlIDList = qxh_CopyArray(ids, n);
}

// Keeps a heap copy of the object name.
void CMesh::SetObjectName(const char* name)
{
    delete[] m_pObjectName;
    m_pObjectName = qxh_CopyString(name);
}

// Moves the vertices in place (no allocation); nothing when there are none.
void CMesh::SetVertexListMove(const float* v)
{
    if (m_pVertex != nullptr && v != nullptr)
        std::memcpy(m_pVertex, v, sizeof(float) * 3 * (size_t)m_uiVertexNum);
}

int CMesh::GetVertexList(float** out) const { return qxh_HandOut(m_pVertex, out); }
int CMesh::GetTVertexList(float** out) const { return qxh_HandOut(m_pTVertex, out); }
int CMesh::GetFaceNormal(float** out) const { return qxh_HandOut(m_pFaceNormal, out); }
int CMesh::GetSmoothNormal(float** out) const { return qxh_HandOut(m_pSmoothNormal, out); }
int CMesh::GetFaceList(uint32_t** out) const { return qxh_HandOut(m_pFace, out); }
int CMesh::GetTFaceList(uint32_t** out) const { return qxh_HandOut(m_pTFace, out); }
int CMesh::GetPlaneList(CQXPlane** out) const { return qxh_HandOut(m_pPlane, out); }
int CMesh::GetObjectName(char** out) const { return qxh_HandOut(m_pObjectName, out); }
