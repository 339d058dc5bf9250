// QX3D.h: the reader of QX3 model files.
//
// CQX3D reads a whole QX3 file (chunk scheme of QXChunk.h) into node
// records (meshes, cameras, helpers), materials and animation tracks,
// computes the normals the file does not store, and loads or shares the
// material textures through the texture cache. The model library's renderer
// derives from it and reads its fields directly.
//
// A damaged file (a chunk head or length that cannot be right, or a chunk
// whose contents do not fit it or whose records it needs are missing) is
// read as far as it can be: chunks that do not fit are skipped, a broken
// chunk structure stops the walk, and LoadFile answers false with what was
// read kept.
#ifndef QX_QX3D_H
#define QX_QX3D_H

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Animation.h"
#include "Camera.h"
#include "Helper.h"
#include "Material.h"
#include "Mesh.h"
#include "NodeObject.h"

class CQXByteReader;
class CQXRecordArena;
class CQXTextureData;

// The scene header words of chunk 0x3D3D.
enum {
    QX_HEADER_FIRST_FRAME = 0,
    QX_HEADER_LAST_FRAME = 1,
    QX_HEADER_FRAME_STEP = 2,
    QX_HEADER_SMOOTH_NORMALS = 5,   // 1: stored in 0xB100, else computed
    QX_HEADER_FACE_NORMALS = 7,     // 1: stored in 0xB060/0xB090, else computed
    QX_HEADER_DISPLAY_LISTS = 8,
    QX_HEADER_SAMPLED = 9,
    QX_HEADER_TEXTURE_ANI = 10,
    QX_HEADER_WORDS = 11
};

class CQX3D {
public:
    CQX3D();
    ~CQX3D();

    // Reads a whole QX3 file. False when it cannot be opened (message box,
    // nothing changed) or when it is damaged (message box, what could be
    // read is kept).
    bool LoadFile(const char* path);

    uint32_t m_uiCurFrame;                          // frame to draw next (model library)
    CQXTextureData* m_pTextureData;                 // texture cache, null = none
    uint32_t m_uiUnused;                            // not used by the QX3 reader
    std::vector<CNodeObject*>* m_pNodeList;         // every node in file order, owned
    std::list<CMaterial*>* m_pMaterialList;         // every material in file order, owned
    std::vector<CNodeObject*>::iterator m_itNode;   // node cursor (model library)
    uint16_t m_usHeader[QX_HEADER_WORDS];           // scene header words

protected:
    const char* GetFileName() const { return m_pFileName; }
    // The last material read.
    CMaterial* GetFileMaterial() const { return m_pCurMaterial; }
    // Deletes every node and material of a load (an earlier one, or one the
    // model set-up cannot hold).
    void DeleteRecords();

    // Reader state: carries context from one chunk to the next during a load.
    CCamera* m_pCurCamera;
    CHelper* m_pCurHelper;
    uint32_t m_uiStop;   // non-zero stops the walk after a chunk
    char* m_pFileName;   // copy of the loaded path
    uint32_t m_uiReserved;
    CAnimation* m_pCurAnimation;      // current keyed animation
    CAnimation* m_pCurSamAnimation;   // current sampled animation
    CMesh* m_pCurMesh;
    CNodeObject* m_pCurNode;
    CMaterial* m_pCurMaterial;
    uint16_t m_usNodeCounter;

private:
    // Dispatch and walk.
    int qxFindChunk(uint16_t id);
    void qxChunkAnalysis(CQXByteReader& r, uint16_t id, int level, uint32_t end);
    void qxChunkReader(CQXByteReader& r, int level, uint32_t end);

    // Chunk handlers: each reads its chunk's payload (the reader is bounded
    // to the chunk) and walks the children when it is a container.
    void Scene_HeaderReader(CQXByteReader& r, int level, uint32_t end);
    void Object_GeomReader(CQXByteReader& r, int level, uint32_t end);
    void Object_CameraReader(CQXByteReader& r, int level, uint32_t end);
    void Object_HelperReader(CQXByteReader& r, int level, uint32_t end);
    void Object_NodeHeaderReader(CQXByteReader& r, int level, uint32_t end);
    void Object_TMReader(CQXByteReader& r, int level, uint32_t end);
    void Object_LocalTMReader(CQXByteReader& r, int level, uint32_t end);
    void Object_PivotOffsetReader(CQXByteReader& r, int level, uint32_t end);
    void Helper_TypeReader(CQXByteReader& r, int level, uint32_t end);
    void Helper_BBoxReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_SettingReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_ClipReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_AnimationReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_TypeReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_SetNumReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_RollAngleReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_RollReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_InfoReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_PosReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_PosBezierReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_PosTcbReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_RotReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_SclReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_FovReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_InfoSamReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_PosSamReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_RotSamReader(CQXByteReader& r, int level, uint32_t end);
    void Ani_SclSamReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_InfoReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_VertexReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_FaceListReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_FaceMtlReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_MtlList(CQXByteReader& r, int level, uint32_t end);
    void Mesh_FaceNormalReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_TVertexReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_TFaceListReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_SmoothNormalReader(CQXByteReader& r, int level, uint32_t end);
    void Mesh_PY_OffsetReader(CQXByteReader& r, int level, uint32_t end);
    void Mtl_MaterialReader(CQXByteReader& r, int level, uint32_t end);
    void Mtl_TxturemapReader(CQXByteReader& r, int level, uint32_t end);
    void Mtl_TxturemapAniReader(CQXByteReader& r, int level, uint32_t end);
    // Members no chunk leads to.
    void Ani_ChunkReader(CQXByteReader& r, int level, uint32_t end);
    void Camera_TargetType(CQXByteReader& r, int level, uint32_t end);
    float l_Round(float f);

    // Normals of the current mesh.
    void MakeFaceNormal();
    void MakeSmoothNormal();

    // Appends a new node record made by a node chunk and makes it current.
    void AddNode(CNodeObject* node, int16_t kind);
    // Cuts mesh counts to the arrays read; answers what was cut.
    std::string CutCountsToArrays();

    std::vector<int16_t> m_vNodeKind;   // the kind each node was created as
    uint32_t m_uiMeshSeen;              // chunks read for the current mesh (bits)
    CQXRecordArena* m_pArena;           // the meshes' small arrays, freed with the records

    // The map reader runs these handlers for the chunks both formats share.
    friend class CQXMap;
    // The one walk of a level both readers run (QXChunkRead.h).
    template <class Reader>
    friend void qxh_ReadLevel(Reader& reader, CQXByteReader& r, int level, uint32_t end);

    CQX3D(const CQX3D&);
    CQX3D& operator=(const CQX3D&);
};

#endif
