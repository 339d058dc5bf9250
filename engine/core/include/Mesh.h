// Mesh.h: the mesh record of a scene node (node type 0).
//
// Geometry of one mesh as the chunk-file readers found it: vertices, faces,
// texture vertices and faces, face and smooth normals, the material ids and
// the face lists by material, the skin offsets, and (map files only) one
// collision plane per face. Every array is a copy the mesh owns, but for
// those a file reader took from its record arena (m_uiArena), which the
// reader frees with its records.
#ifndef QX_MESH_H
#define QX_MESH_H

#include <cstdint>
#include <list>

#include "NodeObject.h"

class CQXPlane;

// The faces of a mesh that use one material (one per chunk 0xB040).
struct FACE_MTL_s {
    uint16_t mtlID;     // material id
    uint16_t faceNum;   // number of face indices
    uint16_t* face;     // face indices, owned
};

// A skin offset: a vertex position in the space of a named bone.
struct PY_OFFSET_s {
    char* boneName;       // owned
    float* pos;           // three floats, owned
    uint16_t boneIndex;   // node index of the bone (set by the model set-up)
};

// The arrays of m_uiArena: a bit set in its low half marks an array whose
// memory is the reader's record arena (the destructor does not free it);
// the same bit in its high half, one that took arena memory once during the
// load (a chunk read again replaces it from the heap).
enum {
    MESH_ARENA_VERTEX = 1 << 0,
    MESH_ARENA_TVERTEX = 1 << 1,
    MESH_ARENA_FACE_NORMAL = 1 << 2,
    MESH_ARENA_SMOOTH_NORMAL = 1 << 3,
    MESH_ARENA_FACE = 1 << 4,
    MESH_ARENA_TFACE = 1 << 5,
    MESH_ARENA_PLANE = 1 << 6,
    MESH_ARENA_MTL_IDS = 1 << 7,
    MESH_ARENA_FACE_LISTS = 1 << 8   // every face list's indices
};
static const int MESH_ARENA_USED_SHIFT = 16;

class CMesh : public CNodeObject {
public:
    CMesh();
    ~CMesh();

    // Stores the info value, the face count and the vertex count.
    void SetMeshInfo(int info, int faces, int vertices);
    // Array setters: each allocates its array (sized by the counts) and
    // copies; none frees an array set before.
    void SetVertexList(const float* v);
    void SetSmoothNormal(const float* n);
    void SetFaceNormal(const float* n);
    void SetFaceList(const uint32_t* f);
    void SetTFaceList(const uint32_t* f);
    void SetTVertexList(const float* tv, int n);
    void SetPlaneList(const CQXPlane* planes);
    void SetFaceMtlID(const short* ids);
    void SetMtlIDList(const short* ids, unsigned short n);
    void SetObjectName(const char* name);
    // Copies vertex count x 3 floats over the existing vertex array.
    void SetVertexListMove(const float* v);

    // Getters: 1 and the array, or 0xE000 (out untouched) when absent.
    int GetVertexList(float** out) const;
    int GetTVertexList(float** out) const;
    int GetFaceNormal(float** out) const;
    int GetSmoothNormal(float** out) const;
    int GetFaceList(uint32_t** out) const;
    int GetTFaceList(uint32_t** out) const;
    int GetPlaneList(CQXPlane** out) const;
    int GetObjectName(char** out) const;

    uint32_t GetFaceNumber() const { return m_uiFaceNum; }
    uint32_t GetVertexNumber() const { return m_uiVertexNum; }
    // The texture-vertex count.
    uint32_t GetTFaceNumber() const { return m_uiTVertexNum; }

    uint32_t m_uiDisplayList;                // GL display list, 0xFFFFFFFF none
    std::list<FACE_MTL_s>* m_pFaceMtlList;   // face lists by material, file order
    uint16_t m_usMtlIDNum;                   // entries of the material id list
    int16_t* m_pMtlIDList;                   // material ids (0xB050/0xB055), owned
    int16_t* m_pFaceMtlID;                   // one id per face (SetFaceMtlID only), owned
    uint8_t m_ucSkinned;                     // first flag byte of 0xB000
    uint8_t m_ucSecondFlag;                  // second flag byte of 0xB000 (QX3 only)
    uint32_t m_uiOffsetNum;                  // number of skin offsets
    PY_OFFSET_s* m_pOffset;                  // skin offsets, owned
    uint32_t m_uiInfo;                       // first value of 0xB000, kept as read
    char* m_pObjectName;                     // SetObjectName only, owned
    uint32_t m_uiFaceNum;
    uint32_t m_uiVertexNum;
    uint32_t m_uiTVertexNum;
    float* m_pVertex;         // 3 floats per vertex
    float* m_pTVertex;        // 3 floats per texture vertex
    float* m_pFaceNormal;     // 3 floats per face
    float* m_pSmoothNormal;   // 3 floats per vertex
    uint32_t* m_pFace;        // 3 vertex indices per face
    uint32_t* m_pTFace;       // 3 texture-vertex indices per face
    CQXPlane* m_pPlane;       // one plane per face (map files)
    uint32_t m_uiArena;       // MESH_ARENA_ bits: arrays held in a reader's arena
};

#endif
