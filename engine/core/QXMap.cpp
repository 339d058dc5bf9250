// QXMap.cpp: the reader of map files.
//
// LoadFile reads the file whole through the bounded byte reader and walks
// its chunks with the shared chunk walk (QXChunk.h). The walk and the
// containers are the map's own, so the children of every chunk are map
// chunks; each leaf chunk the two formats share goes to the QX3 reader's
// handler on m_Records, which fills the same records with the same checks
// (QXChunkRead.h); the chunks that differ are read here, with those checks.
#include "QXMap.h"

#include <cstring>
#include <string>

#include "MaterialTexture.h"
#include "PlatformMessage.h"
#include "QXByteReader.h"
#include "QXChunk.h"
#include "QXChunkRead.h"
#include "QXPlane.h"
#include "RecordCopy.h"

// The texture modes are the shared texture helper's load modes.
static_assert((int)QX_MAP_TEXTURE_MIPMAP_LINEAR == (int)QX_TEXLOAD_MIPMAP_LINEAR &&
                  (int)QX_MAP_TEXTURE_PLAIN == (int)QX_TEXLOAD_PLAIN,
              "texture modes and load modes agree");

// ---------------------------------------------------------------------------
// Construction and loading
// ---------------------------------------------------------------------------

// An empty reader: the record store's empty node vector and material list,
// no cache, texture mode 0.
CQXMap::CQXMap()
    : m_uiUnused(0), m_pTextureData(nullptr), m_sTextureMode(0), m_uiStop(0)
{
    // The record store is built after these fields: its containers are
    // taken here, not in the initialisers.
    m_pNodeList = m_Records.m_pNodeList;
    m_pMaterialList = m_Records.m_pMaterialList;
    m_itNode = m_pNodeList->begin();
    std::memset(m_usHeader, 0, sizeof(m_usHeader));
}

// The record store frees the file name, every material and every node (as
// the kind it was made as) and both containers.
CQXMap::~CQXMap()
{
}

// Reads a whole map file.
bool CQXMap::LoadFile(const char* path)
{
    m_Records.m_usNodeCounter = 0;
    CQXByteReader r;
    if (!r.Open(path)) {
        // The box says what it always said; the stderr line names the file.
        qxp_MessageBoxAbout("Can't open File", nullptr, path);
        return false;
    }
    delete[] m_Records.m_pFileName;
    m_Records.m_pFileName = qxh_CopyString(path);
    m_Records.DeleteRecords();
    // An empty file would end the walk at once with no fault: it holds no
    // map, and is as damaged as a cut one.
    if (r.GetSize() == 0) {
        std::string text = std::string(path) + " : Damaged File!!! (the file is empty)";
        qxp_MessageBox(text.c_str(), nullptr);
        return false;
    }
    qxChunkReader(r, 0, r.GetSize());
    m_itNode = m_pNodeList->begin();
    if (r.HasFault()) {
        std::string text = std::string(path) + " : Damaged File!!! (" + r.GetFault() + ")";
        qxp_MessageBox(text.c_str(), nullptr);
        return false;
    }
    // Every chunk file has the same frame: another kind of chunk file (a
    // placement file) walks without a fault and leaves neither a node nor
    // a material of a map.
    if (m_pNodeList->empty() && m_pMaterialList->empty()) {
        std::string text = std::string(path) + " : Damaged File!!! (no node and no material in its " +
                           std::to_string(r.GetSize()) + " bytes: no map)";
        qxp_MessageBox(text.c_str(), nullptr);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Dispatch and walk
// ---------------------------------------------------------------------------

// 1 for the chunk ids of map files, -1 for every other id.
int CQXMap::qxFindChunk(uint16_t id)
{
    switch (id) {
    case 0x3D3D:
    case 0x4000:
    case 0x4002:
    case 0x4004:
    case 0x4010:
    case 0x4020:
    case 0x4030:
    case 0x4040:
    case 0x5000:
    case 0x5010:
    case 0x7000:
    case 0x7030:
    case 0x7040:
    case 0x7050:
    case 0x7060:
    case 0x7080:
    case 0x7090:
    case 0xA000:
    case 0xA010:
    case 0xA020:
    case 0xA030:
    case 0xA070:
    case 0xA080:
    case 0xAFFF:
    case 0xB000:
    case 0xB010:
    case 0xB020:
    case 0xB030:
    case 0xB040:
    case 0xB050:
    case 0xB055:
    case 0xB060:
    case 0xB070:
    case 0xB080:
    case 0xB090:
    case 0xB100:
    case 0xB300:
    case 0xBFFF:
    case 0xC010:
    case 0xC030:
    case 0xCFFF:
        return 1;
    default:
        return -1;
    }
}

// Hands one known chunk to its handler: the map's own for the chunks that
// differ and the containers, the QX3 reader's for the rest.
void CQXMap::qxChunkAnalysis(CQXByteReader& r, uint16_t id, int level, uint32_t end)
{
    CQX3D& q = m_Records;
    switch (id) {
    case 0x3D3D: Scene_HeaderReader(r, level, end); break;
    case 0x4000: Object_GeomReader(r, level, end); break;
    case 0x4002: Object_CameraReader(r, level, end); break;
    case 0x4004: Object_HelperReader(r, level, end); break;
    case 0x4010: q.Object_NodeHeaderReader(r, level, end); break;
    case 0x4020: q.Object_TMReader(r, level, end); break;
    case 0x4030: q.Object_LocalTMReader(r, level, end); break;
    case 0x4040: q.Object_PivotOffsetReader(r, level, end); break;
    case 0x5000: q.Helper_TypeReader(r, level, end); break;
    case 0x5010: q.Helper_BBoxReader(r, level, end); break;
    case 0x7030: q.Camera_SettingReader(r, level, end); break;
    case 0x7040: q.Camera_ClipReader(r, level, end); break;
    case 0x7050: Camera_AnimationReader(r, level, end); break;
    case 0x7060: q.Camera_TypeReader(r, level, end); break;
    case 0x7080: q.Camera_SetNumReader(r, level, end); break;
    case 0x7090: q.Camera_RollAngleReader(r, level, end); break;
    case 0xA000: Ani_InfoReader(r, level, end); break;
    case 0xA010: q.Ani_PosReader(r, level, end); break;
    case 0xA020: Ani_RotReader(r, level, end); break;
    case 0xA030: q.Ani_SclReader(r, level, end); break;
    case 0xA070: q.Camera_RollReader(r, level, end); break;
    case 0xA080: q.Ani_FovReader(r, level, end); break;
    case 0xAFFF: Ani_ChunkReader(r, level, end); break;
    case 0xB000: Mesh_InfoReader(r, level, end); break;
    case 0xB010: q.Mesh_VertexReader(r, level, end); break;
    case 0xB020: Mesh_PlaneReader(r, level, end); break;
    case 0xB030: q.Mesh_FaceListReader(r, level, end); break;
    case 0xB040: q.Mesh_FaceMtlReader(r, level, end); break;
    case 0xB050:
    case 0xB055: q.Mesh_MtlList(r, level, end); break;
    case 0xB060:
    case 0xB090: q.Mesh_FaceNormalReader(r, level, end); break;
    case 0xB070: q.Mesh_TVertexReader(r, level, end); break;
    case 0xB080: q.Mesh_TFaceListReader(r, level, end); break;
    case 0xB100: q.Mesh_SmoothNormalReader(r, level, end); break;
    case 0xC010: q.Mtl_MaterialReader(r, level, end); break;
    case 0xC030: Mtl_TxturemapReader(r, level, end); break;
    case 0x7000:
    case 0xBFFF:
    case 0xCFFF:
        // Plain containers: only children.
        qxChunkReader(r, level + 1, end);
        break;
    default:
        // 0xB300: skin offsets are known in map files but not read.
        break;
    }
}

// Walks the chunks of one level up to end.
void CQXMap::qxChunkReader(CQXByteReader& r, int level, uint32_t end)
{
    qxh_ReadLevel(*this, r, level, end);
}

// ---------------------------------------------------------------------------
// Scene and node chunks
// ---------------------------------------------------------------------------

// 0x3D3D: scene name (dropped), the eleven header words read over the
// header as they stand, children.
void CQXMap::Scene_HeaderReader(CQXByteReader& r, int level, uint32_t end)
{
    if (!ReadSceneHead(r, m_usHeader, QX_HEADER_WORDS, false))
        return;
    // The shared handlers read the normal words from the record store.
    std::memcpy(m_Records.m_usHeader, m_usHeader, sizeof(m_usHeader));
    qxChunkReader(r, level + 1, end);
}

// 0x4000: a new mesh, then its chunks.
void CQXMap::Object_GeomReader(CQXByteReader& r, int level, uint32_t end)
{
    CMesh* mesh = new CMesh;
    m_Records.m_pCurMesh = mesh;
    m_Records.m_uiMeshSeen = 0;
    m_Records.AddNode(mesh, QX_NODE_MESH);
    qxChunkReader(r, level + 1, end);
    EndNode();
}

// The end of a node's chunk: its animation is no longer current, so key
// chunks after it (outside every node, or in the node around it) fill none.
void CQXMap::EndNode()
{
    m_Records.m_pCurAnimation = nullptr;
}

// 0x4002: a new camera, then its chunks.
void CQXMap::Object_CameraReader(CQXByteReader& r, int level, uint32_t end)
{
    CCamera* camera = new CCamera;
    m_Records.m_pCurCamera = camera;
    m_Records.AddNode(camera, QX_NODE_CAMERA);
    qxChunkReader(r, level + 1, end);
    EndNode();
}

// 0x4004: a new helper, then its chunks.
void CQXMap::Object_HelperReader(CQXByteReader& r, int level, uint32_t end)
{
    CHelper* helper = new CHelper;
    m_Records.m_pCurHelper = helper;
    m_Records.AddNode(helper, QX_NODE_HELPER);
    qxChunkReader(r, level + 1, end);
    EndNode();
}

// 0x7050: a container of camera animation chunks.
void CQXMap::Camera_AnimationReader(CQXByteReader& r, int level, uint32_t end)
{
    qxChunkReader(r, level + 1, end);
}

// Reads a u32 into the camera's target type (no chunk leads here).
void CQXMap::Camera_TargetType(CQXByteReader& r, int level, uint32_t end)
{
    m_Records.Camera_TargetType(r, level, end);
}

// Rounds to five decimals by printing and reading back (no chunk uses it).
float CQXMap::l_Round(float f)
{
    return m_Records.l_Round(f);
}

// ---------------------------------------------------------------------------
// Animation chunks
// ---------------------------------------------------------------------------

// 0xAFFF: a new keyed animation for the current node (replacing an earlier
// one), current while its own chunks are read and, after them, for the
// rest of the node's chunk: key chunks that follow it inside the same node
// belong to that node's animation. The animation the node holds at the end
// is the current one (an inner 0xAFFF may have replaced the outer one); when
// another node began inside, none is, so its keys never fill this node's.
void CQXMap::Ani_ChunkReader(CQXByteReader& r, int level, uint32_t end)
{
    CNodeObject* node = m_Records.m_pCurNode;
    if (!Need(r, node != nullptr, "animation outside a node"))
        return;
    delete node->m_pAnimation;
    node->m_pAnimation = new CAnimation;
    m_Records.m_pCurAnimation = node->m_pAnimation;
    qxChunkReader(r, level + 1, end);
    m_Records.m_pCurAnimation = (m_Records.m_pCurNode == node) ? node->m_pAnimation : nullptr;
}

// 0xA000: the name of the current animation (it makes none).
void CQXMap::Ani_InfoReader(CQXByteReader& r, int, uint32_t)
{
    CAnimation* anim = m_Records.m_pCurAnimation;
    if (!Need(r, anim != nullptr, "animation name outside an animation chunk"))
        return;
    char name[NODE_NAME_MAX];
    if (!Need(r, r.ReadString(name, sizeof(name)), "animation name not terminated in its chunk"))
        return;
    anim->SetObjName(name);
}

// 0xA020: rotation keys, kept as the rotation track.
void CQXMap::Ani_RotReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_Records.m_pCurAnimation, &CAnimation::m_pRot, &CAnimation::SetRotTrack,
              "rotation keys without an animation");
}

// ---------------------------------------------------------------------------
// Mesh chunks
// ---------------------------------------------------------------------------

// 0xB000: info value, vertex count, face count and the one flag byte. Counts
// that change once arrays sized by them exist would no longer match them.
void CQXMap::Mesh_InfoReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_Records.m_pCurMesh;
    if (!Need(r, m != nullptr, "mesh counts without a mesh"))
        return;
    bool sized = m->m_pVertex || m->m_pFace || m->m_pTFace || m->m_pFaceNormal ||
                 m->m_pSmoothNormal || m->m_pPlane || m->m_pFaceMtlID ||
                 !m->m_pFaceMtlList->empty();
    if (!Need(r, !sized, "mesh counts after the arrays they count"))
        return;
    uint32_t v[3];
    uint8_t skinned = 0;
    if (!Need(r, r.ReadArray(v, 3, sizeof(uint32_t)) && r.ReadU8(skinned),
              "mesh counts do not fit their chunk"))
        return;
    m->SetMeshInfo((int)v[0], (int)v[2], (int)v[1]);
    m->m_ucSkinned = skinned;
    m_Records.m_uiMeshSeen = MESH_SEEN_INFO;
}

// 0xB020: one raw collision record per face, stored only when the whole
// array is there.
void CQXMap::Mesh_PlaneReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_Records.m_pCurMesh;
    if (!Need(r, m != nullptr && (m_Records.m_uiMeshSeen & MESH_SEEN_INFO),
              "face records without mesh counts"))
        return;
    if (!Need(r, r.Fits(m->m_uiFaceNum, sizeof(CQXPlane)), "face records do not fit their chunk"))
        return;
    const MeshArray a = {m_Records.m_pArena, m, MESH_ARENA_PLANE};
    StoreMeshArray(a, m->m_pPlane, (CQXPlane*)nullptr, false);
    if (m->m_uiFaceNum == 0)
        return;
    // Read straight into the mesh's array (a city's records run to
    // megabytes): one copy, not one into a buffer and another out of it.
    bool arena = false;
    CQXPlane* planes = NewMeshArray<CQXPlane>(a, m->m_uiFaceNum, arena);
    r.ReadArray(planes, m->m_uiFaceNum, sizeof(CQXPlane));
    StoreMeshArray(a, m->m_pPlane, planes, arena);
}

// ---------------------------------------------------------------------------
// Material chunks
// ---------------------------------------------------------------------------

// 0xC030: texture name and texture-map info of the current material, its
// texture loaded the way the texture mode asks. A second texture map of
// one material replaces the first (whose texture the material lets go).
void CQXMap::Mtl_TxturemapReader(CQXByteReader& r, int, uint32_t)
{
    CMaterial* mtl = m_Records.m_pCurMaterial;
    if (!Need(r, mtl != nullptr, "texture map without a material"))
        return;
    char name[TEXTURE_NAME_MAX];
    TEXMAP_INFO_s info;
    if (!Need(r, r.ReadString(name, sizeof(name)) && r.Read(&info, sizeof(info)),
              "texture map does not fit its chunk"))
        return;
    // MaterialTexture.h's load modes are the map's texture modes.
    qxh_MaterialTexture(mtl, m_Records.m_pFileName, name, m_pTextureData, *m_pMaterialList,
                        m_sTextureMode);
    mtl->SetTexMapInfo(info);
}
