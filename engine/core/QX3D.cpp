// QX3D.cpp: the reader of QX3 model files.
//
// LoadFile reads the file whole through the bounded byte reader and walks
// its chunks (QXChunk.h). Every handler reads only inside its own chunk and
// checks what it reads against what exists: a count against the bytes the
// chunk holds, an index against the array it indexes, a chunk against the
// record it fills (the "current" mesh, camera, material ...). A chunk that
// fails a check is skipped whole and recorded as a fault, so a damaged file
// loads what it can and LoadFile answers false.
#include "QX3D.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <immintrin.h>   // four faces or vertices at a time in the normals
#endif

#include "MaterialTexture.h"
#include "PlatformMessage.h"
#include "QXByteReader.h"
#include "QXChunk.h"
#include "QXChunkRead.h"
#include "RecordArena.h"
#include "RecordCopy.h"

// ---------------------------------------------------------------------------
// Construction and loading
// ---------------------------------------------------------------------------

// An empty reader: no nodes, no materials, no cache.
CQX3D::CQX3D()
    : m_uiCurFrame(0), m_pTextureData(nullptr), m_uiUnused(0),
      m_pNodeList(new std::vector<CNodeObject*>), m_pMaterialList(new std::list<CMaterial*>),
      m_pCurCamera(nullptr), m_pCurHelper(nullptr), m_uiStop(0), m_pFileName(nullptr),
      m_uiReserved(0), m_pCurAnimation(nullptr), m_pCurSamAnimation(nullptr),
      m_pCurMesh(nullptr), m_pCurNode(nullptr), m_pCurMaterial(nullptr), m_usNodeCounter(0),
      m_uiMeshSeen(0), m_pArena(new CQXRecordArena)
{
    m_itNode = m_pNodeList->begin();
    std::memset(m_usHeader, 0, sizeof(m_usHeader));
}

// Frees the file name, every material and every node (as the kind it was
// created as), then both containers.
CQX3D::~CQX3D()
{
    delete[] m_pFileName;
    DeleteRecords();
    delete m_pMaterialList;
    delete m_pNodeList;
    delete m_pArena;
}

// Deletes the records of a load and forgets the reader state pointing at them.
void CQX3D::DeleteRecords()
{
    for (CMaterial* mtl : *m_pMaterialList)
        delete mtl;
    m_pMaterialList->clear();
    for (size_t i = 0; i < m_pNodeList->size(); i++) {
        CNodeObject* node = (*m_pNodeList)[i];
        switch (m_vNodeKind[i]) {
        case QX_NODE_MESH: delete static_cast<CMesh*>(node); break;
        case QX_NODE_CAMERA: delete static_cast<CCamera*>(node); break;
        default: delete static_cast<CHelper*>(node); break;
        }
    }
    m_pNodeList->clear();
    m_vNodeKind.clear();
    // The meshes are gone: so are the arrays they held in the arena.
    m_pArena->Clear();
    m_itNode = m_pNodeList->begin();
    m_pCurCamera = nullptr;
    m_pCurHelper = nullptr;
    m_pCurAnimation = nullptr;
    m_pCurSamAnimation = nullptr;
    m_pCurMesh = nullptr;
    m_pCurNode = nullptr;
    m_pCurMaterial = nullptr;
    m_uiMeshSeen = 0;
}

// Reads a whole QX3 file.
bool CQX3D::LoadFile(const char* path)
{
    m_usNodeCounter = 0;
    CQXByteReader r;
    if (!r.Open(path)) {
        std::string text = std::string(path) + " : Can't open File!!!";
        qxp_MessageBoxAbout(text.c_str(), nullptr, path);
        return false;
    }
    delete[] m_pFileName;
    m_pFileName = qxh_CopyString(path);
    DeleteRecords();
    // An empty file would end the walk at once with no fault: it holds no
    // model, and is as damaged as a cut one.
    if (r.GetSize() == 0) {
        std::string text = std::string(path) + " : Damaged File!!! (the file is empty)";
        qxp_MessageBox(text.c_str(), nullptr);
        return false;
    }
    qxChunkReader(r, 0, r.GetSize());
    const std::string cut = CutCountsToArrays();
    if (r.HasFault() || !cut.empty()) {
        std::string text = std::string(path) + " : Damaged File!!! (" +
                           (r.HasFault() ? r.GetFault() : cut) + ")";
        qxp_MessageBox(text.c_str(), nullptr);
        return false;
    }
    return true;
}

// Cuts every mesh's vertex and face counts to the arrays the file held: the
// model and map set-ups size their scratch arrays by these counts and the
// drawing paths loop over them, so a count whose array is missing (never
// read, or not stored because it did not fit its chunk) must not outlive
// the load. Faces of a mesh without vertices name nothing and are cut too.
// Answers what was cut, for the damage message; empty when nothing was.
std::string CQX3D::CutCountsToArrays()
{
    std::string what;
    for (size_t i = 0; i < m_pNodeList->size(); i++) {
        if (m_vNodeKind[i] != QX_NODE_MESH)
            continue;
        CMesh* m = static_cast<CMesh*>((*m_pNodeList)[i]);
        char text[160];
        text[0] = '\0';
        if (m->m_uiVertexNum > 0 && m->m_pVertex == nullptr) {
            std::snprintf(text, sizeof(text), "mesh node %u declares %u vertices without their array",
                          (unsigned)i, m->m_uiVertexNum);
            m->m_uiVertexNum = 0;
        }
        if (m->m_uiFaceNum > 0 && (m->m_pFace == nullptr || m->m_uiVertexNum == 0)) {
            if (text[0] == '\0')
                std::snprintf(text, sizeof(text), "mesh node %u declares %u faces without their array",
                              (unsigned)i, m->m_uiFaceNum);
            m->m_uiFaceNum = 0;
        }
        if (what.empty())
            what = text;
    }
    return what;
}

// Appends a node made by a node chunk and makes it current. The animations
// read so far belong to the previous node: key chunks of the new node that
// come before its own animation name fill nothing.
void CQX3D::AddNode(CNodeObject* node, int16_t kind)
{
    m_pNodeList->push_back(node);
    m_vNodeKind.push_back(kind);
    m_itNode = m_pNodeList->begin();
    m_pCurNode = node;
    m_pCurAnimation = nullptr;
    m_pCurSamAnimation = nullptr;
}

// ---------------------------------------------------------------------------
// Dispatch and walk
// ---------------------------------------------------------------------------

// 1 for the chunk ids of QX3 files, -1 for every other id.
int CQX3D::qxFindChunk(uint16_t id)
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
    case 0xA011:
    case 0xA012:
    case 0xA020:
    case 0xA030:
    case 0xA070:
    case 0xA080:
    case 0xA200:
    case 0xA210:
    case 0xA220:
    case 0xA230:
    case 0xAFFF:
    case 0xB000:
    case 0xB010:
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
    case 0xC031:
    case 0xCFFF:
        return 1;
    default:
        return -1;
    }
}

// Hands one known chunk to its handler.
void CQX3D::qxChunkAnalysis(CQXByteReader& r, uint16_t id, int level, uint32_t end)
{
    switch (id) {
    case 0x3D3D: Scene_HeaderReader(r, level, end); break;
    case 0x4000: Object_GeomReader(r, level, end); break;
    case 0x4002: Object_CameraReader(r, level, end); break;
    case 0x4004: Object_HelperReader(r, level, end); break;
    case 0x4010: Object_NodeHeaderReader(r, level, end); break;
    case 0x4020: Object_TMReader(r, level, end); break;
    case 0x4030: Object_LocalTMReader(r, level, end); break;
    case 0x4040: Object_PivotOffsetReader(r, level, end); break;
    case 0x5000: Helper_TypeReader(r, level, end); break;
    case 0x5010: Helper_BBoxReader(r, level, end); break;
    case 0x7030: Camera_SettingReader(r, level, end); break;
    case 0x7040: Camera_ClipReader(r, level, end); break;
    case 0x7050: Camera_AnimationReader(r, level, end); break;
    case 0x7060: Camera_TypeReader(r, level, end); break;
    case 0x7080: Camera_SetNumReader(r, level, end); break;
    case 0x7090: Camera_RollAngleReader(r, level, end); break;
    case 0xA000: Ani_InfoReader(r, level, end); break;
    case 0xA010: Ani_PosReader(r, level, end); break;
    case 0xA011: Ani_PosBezierReader(r, level, end); break;
    case 0xA012: Ani_PosTcbReader(r, level, end); break;
    case 0xA020: Ani_RotReader(r, level, end); break;
    case 0xA030: Ani_SclReader(r, level, end); break;
    case 0xA070: Camera_RollReader(r, level, end); break;
    case 0xA080: Ani_FovReader(r, level, end); break;
    case 0xA200: Ani_InfoSamReader(r, level, end); break;
    case 0xA210: Ani_PosSamReader(r, level, end); break;
    case 0xA220: Ani_RotSamReader(r, level, end); break;
    case 0xA230: Ani_SclSamReader(r, level, end); break;
    case 0xB000: Mesh_InfoReader(r, level, end); break;
    case 0xB010: Mesh_VertexReader(r, level, end); break;
    case 0xB030: Mesh_FaceListReader(r, level, end); break;
    case 0xB040: Mesh_FaceMtlReader(r, level, end); break;
    case 0xB050:
    case 0xB055: Mesh_MtlList(r, level, end); break;
    case 0xB060:
    case 0xB090: Mesh_FaceNormalReader(r, level, end); break;
    case 0xB070: Mesh_TVertexReader(r, level, end); break;
    case 0xB080: Mesh_TFaceListReader(r, level, end); break;
    case 0xB100: Mesh_SmoothNormalReader(r, level, end); break;
    case 0xB300: Mesh_PY_OffsetReader(r, level, end); break;
    case 0xC010: Mtl_MaterialReader(r, level, end); break;
    case 0xC030: Mtl_TxturemapReader(r, level, end); break;
    case 0xC031: Mtl_TxturemapAniReader(r, level, end); break;
    case 0x7000:
    case 0xAFFF:
    case 0xBFFF:
    case 0xCFFF:
        // Plain containers: only children.
        qxChunkReader(r, level + 1, end);
        break;
    default:
        break;
    }
}

// Walks the chunks of one level up to end.
void CQX3D::qxChunkReader(CQXByteReader& r, int level, uint32_t end)
{
    qxh_ReadLevel(*this, r, level, end);
}

// ---------------------------------------------------------------------------
// Scene and node chunks
// ---------------------------------------------------------------------------

// 0x3D3D: scene name (dropped), the eleven header words, children.
void CQX3D::Scene_HeaderReader(CQXByteReader& r, int level, uint32_t end)
{
    if (!ReadSceneHead(r, m_usHeader, QX_HEADER_WORDS, true))
        return;
    qxChunkReader(r, level + 1, end);
}

// 0x4000: a new mesh, then its chunks.
void CQX3D::Object_GeomReader(CQXByteReader& r, int level, uint32_t end)
{
    CMesh* mesh = new CMesh;
    m_pCurMesh = mesh;
    m_uiMeshSeen = 0;
    AddNode(mesh, QX_NODE_MESH);
    qxChunkReader(r, level + 1, end);
}

// 0x4002: a new camera, then its chunks.
void CQX3D::Object_CameraReader(CQXByteReader& r, int level, uint32_t end)
{
    CCamera* camera = new CCamera;
    m_pCurCamera = camera;
    AddNode(camera, QX_NODE_CAMERA);
    qxChunkReader(r, level + 1, end);
}

// 0x4004: a new helper, then its chunks.
void CQX3D::Object_HelperReader(CQXByteReader& r, int level, uint32_t end)
{
    CHelper* helper = new CHelper;
    m_pCurHelper = helper;
    AddNode(helper, QX_NODE_HELPER);
    qxChunkReader(r, level + 1, end);
}

// 0x4010: node type, node and parent names, header value, child count. The
// type must be the kind of record its node chunk made, since the users of a
// node cast it by its type.
void CQX3D::Object_NodeHeaderReader(CQXByteReader& r, int, uint32_t)
{
    if (!Need(r, m_pCurNode != nullptr, "node header outside a node"))
        return;
    int16_t type = 0;
    char name[NODE_NAME_MAX], parent[NODE_NAME_MAX];
    uint32_t value = 0, children = 0;
    if (!Need(r, r.ReadI16(type) && r.ReadString(name, sizeof(name)) && r.ReadString(parent, sizeof(parent)) && r.ReadU32(value) && r.ReadU32(children),
              "node header does not fit its chunk"))
        return;
    if (!Need(r, type == m_vNodeKind.back(), "node type differs from its node chunk"))
        return;
    m_pCurNode->m_sNodeType = type;
    m_pCurNode->SetNodeName(name);
    m_pCurNode->SetParentName(parent);
    m_pCurNode->m_uiHeaderValue = value;
    m_pCurNode->m_uiChildNum = children;
    m_pCurNode->m_usNodeIndex = m_usNodeCounter++;
}

// 0x4020: the node transform, 17 floats.
void CQX3D::Object_TMReader(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurNode != nullptr, "node transform outside a node"))
        Need(r, r.ReadArray(m_pCurNode->m_fNodeTM, 17, sizeof(float)),
             "node transform does not fit its chunk");
}

// 0x4030: the local transform, 17 floats.
void CQX3D::Object_LocalTMReader(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurNode != nullptr, "local transform outside a node"))
        Need(r, r.ReadArray(m_pCurNode->m_fLocalTM, 17, sizeof(float)),
             "local transform does not fit its chunk");
}

// 0x4040: the pivot offset matrix, 16 floats.
void CQX3D::Object_PivotOffsetReader(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurNode != nullptr, "pivot offset outside a node"))
        Need(r, r.ReadArray(m_pCurNode->m_fPivotOffset, 16, sizeof(float)),
             "pivot offset does not fit its chunk");
}

// 0x5000: the helper type.
void CQX3D::Helper_TypeReader(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurHelper != nullptr, "helper type without a helper"))
        Need(r, r.ReadU16(m_pCurHelper->m_usHelperType), "helper type does not fit its chunk");
}

// 0x5010: the helper's bounding box, 9 floats kept raw.
void CQX3D::Helper_BBoxReader(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurHelper != nullptr, "helper box without a helper"))
        Need(r, r.ReadArray(m_pCurHelper->m_fBBox, 9, sizeof(float)),
             "helper box does not fit its chunk");
}

// ---------------------------------------------------------------------------
// Camera chunks
// ---------------------------------------------------------------------------

// 0x7030: the camera settings, as many as chunk 0x7080 counted.
void CQX3D::Camera_SettingReader(CQXByteReader& r, int, uint32_t)
{
    if (!Need(r, m_pCurCamera != nullptr, "camera settings without a camera"))
        return;
    uint32_t n = m_pCurCamera->m_uiSettingNum;
    if (!Need(r, r.Fits(n, sizeof(CAMERA_SETTING_s)), "camera settings do not fit their chunk"))
        return;
    std::vector<CAMERA_SETTING_s> settings(n);
    r.ReadArray(settings.data(), n, sizeof(CAMERA_SETTING_s));
    delete[] m_pCurCamera->m_pSetting;
    m_pCurCamera->m_pSetting = qxh_CopyArray(settings.data(), n);
}

// 0x7040: near and far clip distances.
void CQX3D::Camera_ClipReader(CQXByteReader& r, int, uint32_t)
{
    if (!Need(r, m_pCurCamera != nullptr, "camera clip without a camera"))
        return;
    float clip[2];
    if (Need(r, r.ReadArray(clip, 2, sizeof(float)), "camera clip does not fit its chunk")) {
        m_pCurCamera->m_fNear = clip[0];
        m_pCurCamera->m_fFar = clip[1];
    }
}

// 0x7050: a container of camera animation chunks.
void CQX3D::Camera_AnimationReader(CQXByteReader& r, int level, uint32_t end)
{
    qxChunkReader(r, level + 1, end);
}

// 0x7060: the camera type.
void CQX3D::Camera_TypeReader(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurCamera != nullptr, "camera type without a camera"))
        Need(r, r.ReadU32(m_pCurCamera->m_uiCameraType), "camera type does not fit its chunk");
}

// 0x7080: setting count and the camera's last value. A count arriving after
// the settings would no longer match their array, so it is refused.
void CQX3D::Camera_SetNumReader(CQXByteReader& r, int, uint32_t)
{
    if (!Need(r, m_pCurCamera != nullptr, "camera setting count without a camera"))
        return;
    if (!Need(r, m_pCurCamera->m_pSetting == nullptr, "camera setting count after the settings"))
        return;
    uint32_t v[2];
    if (Need(r, r.ReadArray(v, 2, sizeof(uint32_t)), "camera setting count does not fit its chunk")) {
        m_pCurCamera->m_uiSettingNum = v[0];
        m_pCurCamera->m_uiValue = v[1];
    }
}

// 0x7090: the roll angle.
void CQX3D::Camera_RollAngleReader(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurCamera != nullptr, "camera roll without a camera"))
        Need(r, r.ReadFloat(m_pCurCamera->m_fRollAngle), "camera roll does not fit its chunk");
}

// 0xA070: the camera's roll keys.
void CQX3D::Camera_RollReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurCamera, &CCamera::m_pRoll, &CCamera::SetRollTrack,
              "roll keys without a camera");
}

// Reads a u32 into the camera's target type (no chunk leads here).
void CQX3D::Camera_TargetType(CQXByteReader& r, int, uint32_t)
{
    if (Need(r, m_pCurCamera != nullptr, "camera target type without a camera"))
        Need(r, r.ReadU32(m_pCurCamera->m_uiTargetType), "camera target type does not fit its chunk");
}

// ---------------------------------------------------------------------------
// Animation chunks
// ---------------------------------------------------------------------------

// Makes a named animation for the current node in slot (keyed or sampled);
// a later one replaces the earlier. Answers it, or null on a fault.
static CAnimation* NewAnimation(CQXByteReader& r, CNodeObject* node, CAnimation* CNodeObject::*slot)
{
    if (!Need(r, node != nullptr, "animation outside a node"))
        return nullptr;
    char name[NODE_NAME_MAX];
    if (!Need(r, r.ReadString(name, sizeof(name)), "animation name not terminated in its chunk"))
        return nullptr;
    CAnimation* anim = new CAnimation;
    anim->SetObjName(name);
    delete (node->*slot);
    node->*slot = anim;
    return anim;
}

// 0xA000: the node's keyed animation, by name.
void CQX3D::Ani_InfoReader(CQXByteReader& r, int, uint32_t)
{
    CAnimation* anim = NewAnimation(r, m_pCurNode, &CNodeObject::m_pAnimation);
    if (anim != nullptr)
        m_pCurAnimation = anim;
}

// 0xA200: the node's sampled animation, by name.
void CQX3D::Ani_InfoSamReader(CQXByteReader& r, int, uint32_t)
{
    CAnimation* anim = NewAnimation(r, m_pCurNode, &CNodeObject::m_pSamAnimation);
    if (anim != nullptr)
        m_pCurSamAnimation = anim;
}

// Makes a keyed animation for the current node and walks the chunks inside
// (no chunk leads here).
void CQX3D::Ani_ChunkReader(CQXByteReader& r, int level, uint32_t end)
{
    if (!Need(r, m_pCurNode != nullptr, "animation outside a node"))
        return;
    delete m_pCurNode->m_pAnimation;
    m_pCurNode->m_pAnimation = new CAnimation;
    m_pCurAnimation = m_pCurNode->m_pAnimation;
    qxChunkReader(r, level + 1, end);
}

// 0xA010: linear position keys.
void CQX3D::Ani_PosReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurAnimation, &CAnimation::m_pPos, &CAnimation::SetPosTrack,
              "position keys without an animation");
}

// 0xA011: Bezier position keys.
void CQX3D::Ani_PosBezierReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurAnimation, &CAnimation::m_pPosBezier, &CAnimation::SetPosBezierTrack,
              "position keys without an animation");
}

// 0xA012: TCB position keys.
void CQX3D::Ani_PosTcbReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurAnimation, &CAnimation::m_pPosTcb, &CAnimation::SetPosTcbTrack,
              "position keys without an animation");
}

// 0xA020: quaternion keys.
void CQX3D::Ani_RotReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurAnimation, &CAnimation::m_pQuat, &CAnimation::SetQuatTrack,
              "rotation keys without an animation");
}

// 0xA030: scale keys.
void CQX3D::Ani_SclReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurAnimation, &CAnimation::m_pScl, &CAnimation::SetSclTrack,
              "scale keys without an animation");
}

// 0xA080: field-of-view keys.
void CQX3D::Ani_FovReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurAnimation, &CAnimation::m_pFov, &CAnimation::SetFovTrack,
              "field-of-view keys without an animation");
}

// 0xA210: sampled position keys.
void CQX3D::Ani_PosSamReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurSamAnimation, &CAnimation::m_pPos, &CAnimation::SetPosTrack,
              "sampled keys without a sampled animation");
}

// 0xA220: sampled quaternion keys.
void CQX3D::Ani_RotSamReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurSamAnimation, &CAnimation::m_pQuat, &CAnimation::SetQuatTrack,
              "sampled keys without a sampled animation");
}

// 0xA230: sampled scale keys.
void CQX3D::Ani_SclSamReader(CQXByteReader& r, int, uint32_t)
{
    ReadTrack(r, m_pCurSamAnimation, &CAnimation::m_pScl, &CAnimation::SetSclTrack,
              "sampled keys without a sampled animation");
}

// Rounds to five decimals by printing and reading back (no chunk uses it).
float CQX3D::l_Round(float f)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%0.5f", f);
    return std::strtof(text, nullptr);
}

// ---------------------------------------------------------------------------
// Mesh chunks
// ---------------------------------------------------------------------------

// 0xB000: info value, vertex count, face count, the two flag bytes. Counts
// that change once arrays sized by them exist would no longer match them.
void CQX3D::Mesh_InfoReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr, "mesh counts without a mesh"))
        return;
    bool sized = m->m_pVertex || m->m_pFace || m->m_pTFace || m->m_pFaceNormal ||
                 m->m_pSmoothNormal || m->m_pPlane || m->m_pFaceMtlID ||
                 !m->m_pFaceMtlList->empty();
    if (!Need(r, !sized, "mesh counts after the arrays they count"))
        return;
    uint32_t v[3];
    uint8_t flags[2];
    if (!Need(r, r.ReadArray(v, 3, sizeof(uint32_t)) && r.ReadArray(flags, 2, 1),
              "mesh counts do not fit their chunk"))
        return;
    m->SetMeshInfo((int)v[0], (int)v[2], (int)v[1]);
    m->m_ucSkinned = flags[0];
    m->m_ucSecondFlag = flags[1];
    m_uiMeshSeen = MESH_SEEN_INFO;
}

// 0xB010: the vertices, stored only when the whole array is there.
void CQX3D::Mesh_VertexReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr && (m_uiMeshSeen & MESH_SEEN_INFO), "vertices without mesh counts"))
        return;
    const MeshArray a = {m_pArena, m, MESH_ARENA_VERTEX};
    float* v = nullptr;
    bool arena = false;
    if (!ReadTriples(r, m->m_uiVertexNum, a, v, arena, "vertex array does not fit its chunk"))
        return;
    StoreMeshArray(a, m->m_pVertex, v, arena);
    m_uiMeshSeen |= MESH_SEEN_VERTEX;
}

// 0xB030: the faces; every index must name one of the mesh's vertices.
void CQX3D::Mesh_FaceListReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr && (m_uiMeshSeen & MESH_SEEN_INFO), "faces without mesh counts"))
        return;
    const MeshArray a = {m_pArena, m, MESH_ARENA_FACE};
    uint32_t* f = nullptr;
    bool arena = false, below = true;
    if (!ReadIndexTriples(r, m->m_uiFaceNum, m->m_uiVertexNum, a, f, arena, below,
                          "face array does not fit its chunk"))
        return;
    if (!Need(r, below, "face index past the vertices")) {
        DropMeshArray(f, arena);
        return;
    }
    StoreMeshArray(a, m->m_pFace, f, arena);
    m_uiMeshSeen |= MESH_SEEN_FACE;
}

// 0xB040: material id, n, n face indices (each naming one of the faces).
void CQX3D::Mesh_FaceMtlReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr, "face list without a mesh"))
        return;
    uint16_t id = 0;
    int16_t n = 0;
    if (!Need(r, r.ReadU16(id) && r.ReadI16(n) && n >= 0 && r.Fits((uint32_t)n, sizeof(uint16_t)),
              "face list does not fit its chunk"))
        return;
    // Read straight into the entry's own array (a city has thousands of
    // these lists), dropped again when an index is past the faces. The
    // lists of a mesh are all the arena's (one bit says so) or all the
    // heap's: the first list decides. Each takes no more than its chunk's
    // bytes, so a file's lists take arena memory in proportion to its size.
    const bool toArena = m->m_pFaceMtlList->empty() || (m->m_uiArena & MESH_ARENA_FACE_LISTS) != 0;
    uint16_t* faces = nullptr;
    if (n > 0)
        faces = toArena ? m_pArena->Take<uint16_t>((uint64_t)n) : new uint16_t[(size_t)n];
    r.ReadArray(faces, (uint32_t)n, sizeof(uint16_t));
    for (int16_t i = 0; i < n; i++)
        if (!Need(r, faces[i] < m->m_uiFaceNum, "face list index past the faces")) {
            DropMeshArray(faces, toArena);
            return;
        }
    FACE_MTL_s entry;
    entry.mtlID = id;
    entry.faceNum = (uint16_t)n;
    entry.face = faces;
    m->m_pFaceMtlList->push_back(entry);
    if (toArena)
        m->m_uiArena |= MESH_ARENA_FACE_LISTS;
}

// 0xB050, 0xB055: the material id list; n = 0 carries one id, 0xFFFF for none.
void CQX3D::Mesh_MtlList(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr, "material ids without a mesh"))
        return;
    uint16_t n = 0;
    if (!Need(r, r.ReadU16(n), "material ids do not fit their chunk"))
        return;
    // The ids go straight into the mesh's array (nearly every mesh of a
    // city has one such list).
    const MeshArray a = {m_pArena, m, MESH_ARENA_MTL_IDS};
    int16_t* ids = nullptr;
    bool arena = false;
    uint16_t count = 0;
    if (n > 0) {
        if (!Need(r, r.Fits(n, sizeof(int16_t)), "material ids do not fit their chunk"))
            return;
        ids = NewMeshArray<int16_t>(a, n, arena);
        r.ReadArray(ids, n, sizeof(int16_t));
        count = n;
    } else {
        int16_t one = 0;
        if (!Need(r, r.ReadI16(one), "material ids do not fit their chunk"))
            return;
        if ((uint16_t)one != 0xFFFF) {
            ids = NewMeshArray<int16_t>(a, 1, arena);
            ids[0] = one;
            count = 1;
        }
    }
    StoreMeshArray(a, m->m_pMtlIDList, ids, arena);
    m->m_usMtlIDNum = count;
}

// 0xB060, 0xB090: face normals, read when header word 7 is 1, else computed
// from the vertices and faces (the payload is then ignored).
void CQX3D::Mesh_FaceNormalReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr && (m_uiMeshSeen & MESH_SEEN_INFO), "face normals without mesh counts"))
        return;
    if (m_usHeader[QX_HEADER_FACE_NORMALS] == 1) {
        const MeshArray a = {m_pArena, m, MESH_ARENA_FACE_NORMAL};
        float* n = nullptr;
        bool arena = false;
        if (!ReadTriples(r, m->m_uiFaceNum, a, n, arena, "face normals do not fit their chunk"))
            return;
        StoreMeshArray(a, m->m_pFaceNormal, n, arena);
    } else {
        if (!Need(r, (m_uiMeshSeen & MESH_SEEN_VERTEX) && (m_uiMeshSeen & MESH_SEEN_FACE),
                  "face normals to compute without vertices and faces"))
            return;
        MakeFaceNormal();
    }
    m_uiMeshSeen |= MESH_SEEN_FNORMAL;
}

// 0xB070: n texture vertices. Texture faces read before must name them.
void CQX3D::Mesh_TVertexReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr, "texture vertices without a mesh"))
        return;
    const MeshArray a = {m_pArena, m, MESH_ARENA_TVERTEX};
    uint32_t n = 0;
    float* tv = nullptr;
    bool arena = false;
    if (!Need(r, r.ReadU32(n), "texture vertices do not fit their chunk") ||
        !ReadTriples(r, n, a, tv, arena, "texture vertices do not fit their chunk"))
        return;
    if (m->m_pTFace != nullptr &&
        !Need(r, IndicesBelow(m->m_pTFace, (size_t)m->m_uiFaceNum * 3, n),
              "texture face index past the texture vertices")) {
        DropMeshArray(tv, arena);
        return;
    }
    StoreMeshArray(a, m->m_pTVertex, tv, arena);
    m->m_uiTVertexNum = n;
    m_uiMeshSeen |= MESH_SEEN_TVERTEX;
}

// 0xB080: texture faces; once texture vertices exist, every index must name one.
void CQX3D::Mesh_TFaceListReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr && (m_uiMeshSeen & MESH_SEEN_INFO), "texture faces without mesh counts"))
        return;
    const MeshArray a = {m_pArena, m, MESH_ARENA_TFACE};
    uint32_t* f = nullptr;
    bool arena = false, below = true;
    if (!ReadIndexTriples(r, m->m_uiFaceNum, m->m_uiTVertexNum, a, f, arena, below,
                          "texture face array does not fit its chunk"))
        return;
    if ((m_uiMeshSeen & MESH_SEEN_TVERTEX) &&
        !Need(r, below, "texture face index past the texture vertices")) {
        DropMeshArray(f, arena);
        return;
    }
    StoreMeshArray(a, m->m_pTFace, f, arena);
}

// 0xB100: smooth normals, read when header word 5 is 1, else computed from
// the face normals (the payload is then ignored).
void CQX3D::Mesh_SmoothNormalReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr && (m_uiMeshSeen & MESH_SEEN_INFO), "smooth normals without mesh counts"))
        return;
    if (m_usHeader[QX_HEADER_SMOOTH_NORMALS] == 1) {
        const MeshArray a = {m_pArena, m, MESH_ARENA_SMOOTH_NORMAL};
        float* n = nullptr;
        bool arena = false;
        if (!ReadTriples(r, m->m_uiVertexNum, a, n, arena, "smooth normals do not fit their chunk"))
            return;
        StoreMeshArray(a, m->m_pSmoothNormal, n, arena);
    } else {
        if (!Need(r, (m_uiMeshSeen & MESH_SEEN_FNORMAL) && (m_uiMeshSeen & MESH_SEEN_VERTEX) && (m_uiMeshSeen & MESH_SEEN_FACE),
                  "smooth normals to compute without face normals"))
            return;
        MakeSmoothNormal();
    }
}

// 0xB300: n skin offsets, each a bone name and three floats.
void CQX3D::Mesh_PY_OffsetReader(CQXByteReader& r, int, uint32_t)
{
    CMesh* m = m_pCurMesh;
    if (!Need(r, m != nullptr, "skin offsets without a mesh"))
        return;
    uint32_t n = 0;
    // Each entry takes at least its NUL and three floats.
    if (!Need(r, r.ReadU32(n) && r.Fits(n, 1 + 3 * sizeof(float)), "skin offsets do not fit their chunk"))
        return;
    PY_OFFSET_s* entries = new PY_OFFSET_s[n > 0 ? n : 1]();
    bool ok = true;
    for (uint32_t i = 0; i < n && ok; i++) {
        char name[TEXTURE_NAME_MAX];
        float pos[3];
        ok = r.ReadString(name, sizeof(name)) && r.ReadArray(pos, 3, sizeof(float));
        if (ok) {
            entries[i].boneName = qxh_CopyString(name);
            entries[i].pos = qxh_CopyArray(pos, 3);
        }
    }
    if (!Need(r, ok, "skin offsets do not fit their chunk")) {
        for (uint32_t i = 0; i < n; i++) {
            delete[] entries[i].boneName;
            delete[] entries[i].pos;
        }
        delete[] entries;
        return;
    }
    for (uint32_t i = 0; i < m->m_uiOffsetNum && m->m_pOffset != nullptr; i++) {
        delete[] m->m_pOffset[i].boneName;
        delete[] m->m_pOffset[i].pos;
    }
    delete[] m->m_pOffset;
    m->m_pOffset = entries;
    m->m_uiOffsetNum = n;
}

// ---------------------------------------------------------------------------
// Material chunks
// ---------------------------------------------------------------------------

// 0xC010: a new material: name, ambient, diffuse, specular, shininess,
// transparency (kept as opacity) and two-sidedness.
void CQX3D::Mtl_MaterialReader(CQXByteReader& r, int, uint32_t)
{
    char name[NODE_NAME_MAX];
    float colour[9];   // ambient, diffuse, specular
    float shininess = 0.0f, transparency = 0.0f;
    int16_t twoSide = 0;
    if (!Need(r, r.ReadString(name, sizeof(name)) && r.ReadArray(colour, 9, sizeof(float)) && r.ReadFloat(shininess) && r.ReadFloat(transparency) && r.ReadI16(twoSide),
              "material does not fit its chunk"))
        return;
    CMaterial* mtl = new CMaterial;
    mtl->SetMatName(name);
    mtl->SetAmbient(colour);
    mtl->SetDiffuse(colour + 3);
    mtl->SetSpecular(colour + 6);
    mtl->SetShininess(shininess);
    mtl->SetTransparency(1.0f - transparency);
    mtl->SetTwoSide(twoSide);
    m_pMaterialList->push_back(mtl);
    m_pCurMaterial = mtl;
}

// 0xC030: texture name and texture-map info of the current material. A
// second texture map of one material replaces the first (whose texture the
// material lets go).
void CQX3D::Mtl_TxturemapReader(CQXByteReader& r, int, uint32_t)
{
    CMaterial* mtl = m_pCurMaterial;
    if (!Need(r, mtl != nullptr, "texture map without a material"))
        return;
    char name[TEXTURE_NAME_MAX];
    TEXMAP_INFO_s info;
    if (!Need(r, r.ReadString(name, sizeof(name)) && r.Read(&info, sizeof(info)),
              "texture map does not fit its chunk"))
        return;
    qxh_MaterialTexture(mtl, m_pFileName, name, m_pTextureData, *m_pMaterialList,
                        QX_TEXLOAD_PLAIN);
    mtl->SetTexMapInfo(info);
}

// 0xC031: n texture-animation entries from three arrays of n floats.
void CQX3D::Mtl_TxturemapAniReader(CQXByteReader& r, int, uint32_t)
{
    CMaterial* mtl = m_pCurMaterial;
    if (!Need(r, mtl != nullptr, "texture animation without a material"))
        return;
    uint32_t n = 0;
    if (!Need(r, r.ReadU32(n) && r.Fits((uint64_t)n * 3, sizeof(float)),
              "texture animation does not fit its chunk"))
        return;
    std::vector<float> arrays((size_t)n * 3);
    r.ReadArray(arrays.data(), (uint64_t)n * 3, sizeof(float));
    std::vector<TEXMAP_ANI_s> ani(n);
    for (uint32_t i = 0; i < n; i++) {
        ani[i].ani[0] = arrays[i];
        ani[i].ani[1] = arrays[n + i];
        ani[i].ani[2] = arrays[2 * (size_t)n + i];
    }
    delete[] mtl->m_pTexAni;
    mtl->m_pTexAni = nullptr;
    mtl->SetTexMapAni((int)n, ani.data());
}

// ---------------------------------------------------------------------------
// Normals
// ---------------------------------------------------------------------------

#if defined(__SSE2__)
// The x, y and z lanes of four rows (x, y, z, w) a, b, c, d.
static inline void Transpose(__m128 a, __m128 b, __m128 c, __m128 d, __m128& x, __m128& y, __m128& z)
{
    __m128 ab = _mm_unpacklo_ps(a, b), cd = _mm_unpacklo_ps(c, d);   // x x y y
    x = _mm_movelh_ps(ab, cd);
    y = _mm_movehl_ps(cd, ab);
    z = _mm_movelh_ps(_mm_unpackhi_ps(a, b), _mm_unpackhi_ps(c, d));
}

// Stores four triples x0 y0 z0 x1 ... z3 from their x, y and z lanes.
static inline void StoreTriples(float* out, __m128 x, __m128 y, __m128 z)
{
    __m128 lo = _mm_unpacklo_ps(x, y), hi = _mm_unpackhi_ps(x, y);   // x0 y0 x1 y1, x2 y2 x3 y3
    __m128 z0x1 = _mm_shuffle_ps(z, lo, _MM_SHUFFLE(2, 2, 0, 0));    // z0 z0 x1 x1
    _mm_storeu_ps(out, _mm_shuffle_ps(lo, z0x1, _MM_SHUFFLE(2, 0, 1, 0)));
    __m128 y1z1 = _mm_shuffle_ps(lo, z, _MM_SHUFFLE(1, 1, 3, 3));   // y1 y1 z1 z1
    _mm_storeu_ps(out + 4, _mm_shuffle_ps(y1z1, hi, _MM_SHUFFLE(1, 0, 2, 0)));
    __m128 z2x3 = _mm_shuffle_ps(z, hi, _MM_SHUFFLE(2, 2, 2, 2));   // z2 z2 x3 x3
    __m128 y3z3 = _mm_shuffle_ps(hi, z, _MM_SHUFFLE(3, 3, 3, 3));   // y3 y3 z3 z3
    _mm_storeu_ps(out + 8, _mm_shuffle_ps(z2x3, y3z3, _MM_SHUFFLE(2, 0, 2, 0)));
}
#endif

// One face's normal (p1 - p0) x (p2 - p1) with CQXVector::Cross's own
// arithmetic: differences in float, products in double.
static inline void FaceNormal(const float* v, const uint32_t* idx, float* out)
{
    const float* p0 = v + (size_t)idx[0] * 3;
    const float* p1 = v + (size_t)idx[1] * 3;
    const float* p2 = v + (size_t)idx[2] * 3;
    const float ax = p1[0] - p0[0], ay = p1[1] - p0[1], az = p1[2] - p0[2];
    const float bx = p2[0] - p1[0], by = p2[1] - p1[1], bz = p2[2] - p1[2];
    out[0] = (float)((double)ay * bz - (double)az * by);
    out[1] = (float)((double)az * bx - (double)ax * bz);
    out[2] = (float)((double)ax * by - (double)ay * bx);
}

#if defined(__SSE2__)
// a * d - b * c of four lanes, the products and the difference in double,
// as FaceNormal does each one.
__attribute__((target("avx2"))) static inline __m128 CrossLane(__m128 a, __m128 b, __m128 c, __m128 d)
{
    return _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_mul_pd(_mm256_cvtps_pd(a), _mm256_cvtps_pd(d)),
                                         _mm256_mul_pd(_mm256_cvtps_pd(b), _mm256_cvtps_pd(c))));
}

// CrossLane of eight lanes, four at a time.
__attribute__((target("avx2"))) static inline __m256 CrossLane8(__m256 a, __m256 b, __m256 c, __m256 d)
{
    const __m128 lo = CrossLane(_mm256_castps256_ps128(a), _mm256_castps256_ps128(b), _mm256_castps256_ps128(c),
                                _mm256_castps256_ps128(d));
    const __m128 hi = CrossLane(_mm256_extractf128_ps(a, 1), _mm256_extractf128_ps(b, 1),
                                _mm256_extractf128_ps(c, 1), _mm256_extractf128_ps(d, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

// CrossLane of eight lanes at once, on a processor with AVX-512. (The
// conversions are the zero-masking forms with every lane kept: the plain
// ones leave GCC warning about a lane it never reads. The library is built
// without fusing a product and a difference into one operation, which
// AVX-512 has: the result would round once, not twice.)
__attribute__((target("avx2,avx512f"))) static inline __m256 CrossLane8Wide(__m256 a, __m256 b, __m256 c, __m256 d)
{
    const __mmask8 all = 0xFF;
    return _mm512_maskz_cvtpd_ps(
        all, _mm512_sub_pd(_mm512_mul_pd(_mm512_maskz_cvtps_pd(all, a), _mm512_maskz_cvtps_pd(all, d)),
                           _mm512_mul_pd(_mm512_maskz_cvtps_pd(all, b), _mm512_maskz_cvtps_pd(all, c))));
}

// Eight faces in the lanes of 256-bit rows: faces 0 to 3 in the low half
// of each row, faces 4 to 7 in the high half, so that every shuffle stays
// within its half and one does the work of two.

// The rows (x, y, z, w) of vertices lo and hi, in the low and high half.
__attribute__((target("avx2"))) static inline __m256 VertexPair(const float* v, uint32_t lo, uint32_t hi)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(v + (size_t)lo * 3)),
                                _mm_loadu_ps(v + (size_t)hi * 3), 1);
}

// Transpose of each half.
__attribute__((target("avx2"))) static inline void Transpose8(__m256 a, __m256 b, __m256 c, __m256 d, __m256& x,
                                                              __m256& y, __m256& z)
{
    const __m256 ab = _mm256_unpacklo_ps(a, b), cd = _mm256_unpacklo_ps(c, d);   // x x y y
    x = _mm256_shuffle_ps(ab, cd, _MM_SHUFFLE(1, 0, 1, 0));
    y = _mm256_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 2, 3, 2));
    z = _mm256_shuffle_ps(_mm256_unpackhi_ps(a, b), _mm256_unpackhi_ps(c, d), _MM_SHUFFLE(1, 0, 1, 0));
}

// StoreTriples of each half: the low half's four triples at lo, the high
// half's at hi.
__attribute__((target("avx2"))) static inline void StoreTriples8(float* lo, float* hi, __m256 x, __m256 y, __m256 z)
{
    const __m256 l = _mm256_unpacklo_ps(x, y), h = _mm256_unpackhi_ps(x, y);
    const __m256 r0 = _mm256_shuffle_ps(l, _mm256_shuffle_ps(z, l, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 0, 1, 0));
    const __m256 r1 = _mm256_shuffle_ps(_mm256_shuffle_ps(l, z, _MM_SHUFFLE(1, 1, 3, 3)), h, _MM_SHUFFLE(1, 0, 2, 0));
    const __m256 r2 = _mm256_shuffle_ps(_mm256_shuffle_ps(z, h, _MM_SHUFFLE(2, 2, 2, 2)),
                                        _mm256_shuffle_ps(h, z, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
    _mm_storeu_ps(lo, _mm256_castps256_ps128(r0));
    _mm_storeu_ps(lo + 4, _mm256_castps256_ps128(r1));
    _mm_storeu_ps(lo + 8, _mm256_castps256_ps128(r2));
    _mm_storeu_ps(hi, _mm256_extractf128_ps(r0, 1));
    _mm_storeu_ps(hi + 4, _mm256_extractf128_ps(r1, 1));
    _mm_storeu_ps(hi + 8, _mm256_extractf128_ps(r2, 1));
}

// The differences p1 - p0 (a) and p2 - p1 (b) of the eight faces at idx,
// lane by lane; false when a face uses the last vertex (a corner is loaded
// as four floats, and its fourth is past the array), whose block is then
// left to FaceNormal.
__attribute__((target("avx2"))) static inline bool FaceDifferences8(const float* v, __m256i last, const uint32_t* idx,
                                                                    __m256 a[3], __m256 b[3])
{
    const __m256i hit = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx)), last),
                        _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + 8)), last)),
        _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + 16)), last));
    if (!_mm256_testz_si256(hit, hit))
        return false;
    __m256 p[3][3];   // corner c's x, y and z
    for (int c = 0; c < 3; c++)
        Transpose8(VertexPair(v, idx[c], idx[12 + c]), VertexPair(v, idx[3 + c], idx[15 + c]),
                   VertexPair(v, idx[6 + c], idx[18 + c]), VertexPair(v, idx[9 + c], idx[21 + c]), p[c][0], p[c][1],
                   p[c][2]);
    for (int k = 0; k < 3; k++) {
        a[k] = _mm256_sub_ps(p[1][k], p[0][k]);
        b[k] = _mm256_sub_ps(p[2][k], p[1][k]);
    }
    return true;
}

// FaceNormal of the faces (vn vertices), eight at a time on a processor
// with AVX2; the faces after the last block of eight are left to the caller.
// Answers how many it did.
__attribute__((target("avx2"))) static uint32_t FaceNormals8(const float* v, uint32_t vn, const uint32_t* face,
                                                             uint32_t faces, float* out)
{
    const __m256i last = _mm256_set1_epi32((int)(vn - 1));
    uint32_t f = 0;
    for (; f + 8 <= faces; f += 8) {
        const uint32_t* idx = face + (size_t)f * 3;
        __m256 a[3], b[3];
        if (!FaceDifferences8(v, last, idx, a, b)) {
            for (uint32_t k = 0; k < 8; k++)
                FaceNormal(v, idx + k * 3, out + (size_t)(f + k) * 3);
            continue;
        }
        StoreTriples8(out + (size_t)f * 3, out + (size_t)(f + 4) * 3, CrossLane8(a[1], a[2], b[1], b[2]),
                      CrossLane8(a[2], a[0], b[2], b[0]), CrossLane8(a[0], a[1], b[0], b[1]));
    }
    return f;
}

// FaceNormals8 with the double arithmetic eight lanes wide (AVX-512).
__attribute__((target("avx2,avx512f"))) static uint32_t FaceNormals8Wide(const float* v, uint32_t vn,
                                                                         const uint32_t* face, uint32_t faces,
                                                                         float* out)
{
    const __m256i last = _mm256_set1_epi32((int)(vn - 1));
    uint32_t f = 0;
    for (; f + 8 <= faces; f += 8) {
        const uint32_t* idx = face + (size_t)f * 3;
        __m256 a[3], b[3];
        if (!FaceDifferences8(v, last, idx, a, b)) {
            for (uint32_t k = 0; k < 8; k++)
                FaceNormal(v, idx + k * 3, out + (size_t)(f + k) * 3);
            continue;
        }
        StoreTriples8(out + (size_t)f * 3, out + (size_t)(f + 4) * 3, CrossLane8Wide(a[1], a[2], b[1], b[2]),
                      CrossLane8Wide(a[2], a[0], b[2], b[0]), CrossLane8Wide(a[0], a[1], b[0], b[1]));
    }
    return f;
}
#endif

// Face normals of the current mesh: (p1 - p0) x (p2 - p1), not normalised.
// The face indices were checked against the vertices when they were read.
void CQX3D::MakeFaceNormal()
{
    CMesh* m = m_pCurMesh;
    const uint32_t faces = m->m_uiFaceNum;
    const MeshArray a = {m_pArena, m, MESH_ARENA_FACE_NORMAL};
    bool arena = false;
    float* normals = faces > 0 ? NewMeshArray<float>(a, (uint64_t)faces * 3, arena) : nullptr;
    uint32_t f = 0;
#if defined(__SSE2__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = avx2 && __builtin_cpu_supports("avx512f");
    if (avx512 && faces > 0)
        f = FaceNormals8Wide(m->m_pVertex, m->m_uiVertexNum, m->m_pFace, faces, normals);
    else if (avx2 && faces > 0)
        f = FaceNormals8(m->m_pVertex, m->m_uiVertexNum, m->m_pFace, faces, normals);
#endif
    for (; f < faces; f++)
        FaceNormal(m->m_pVertex, m->m_pFace + (size_t)f * 3, normals + (size_t)f * 3);
    StoreMeshArray(a, m->m_pFaceNormal, normals, arena);
}

// The bits of a coordinate as a hash and equality key: -0 counts as +0, so
// positions that compare equal as floats have equal keys.
static inline uint32_t PositionBits(float f)
{
    f += 0.0f;   // -0 + 0 is +0
    uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

// The odd constants PositionHash multiplies by (an odd factor loses no bit).
static const uint32_t kPositionMix[4] = {0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu};

// A position's hash, whose high bits name its slot in a table. Coordinates
// are often whole numbers, whose low bits are all 0: the high bits of each
// coordinate are first folded into its low ones, then every bit is mixed
// into the high ones.
static inline uint32_t PositionHash(const float* p)
{
    uint32_t h = 0;
    for (int c = 0; c < 3; c++) {
        const uint32_t b = PositionBits(p[c]);
        h ^= (b ^ (b >> 17)) * kPositionMix[c];
    }
    h ^= h >> 15;
    h *= kPositionMix[3];
    return h;
}

// True when a coordinate of p is NaN.
static inline bool HasNaN(const float* p)
{
    return std::isnan(p[0]) || std::isnan(p[1]) || std::isnan(p[2]);
}

#if defined(__SSE2__)
// The low 32 bits of a * k in each of four lanes (SSE2 multiplies two
// lanes at a time, into 64 bits).
static inline __m128i MulLow32(__m128i a, __m128i k)
{
    const __m128i even = _mm_mul_epu32(a, k);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(k, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// PositionHash's folding and first product of one coordinate in four lanes.
static inline __m128i FoldAndMix(__m128 coordinate, __m128i k)
{
    const __m128i b = _mm_castps_si128(coordinate);
    return MulLow32(_mm_xor_si128(b, _mm_srli_epi32(b, 17)), k);
}
#endif

#if defined(__SSE2__)
// PositionHash's folding and first product of one coordinate in eight
// lanes (AVX2 multiplies 32-bit lanes as they are).
__attribute__((target("avx2"))) static inline __m256i FoldAndMix8(__m256 coordinate, __m256i k)
{
    const __m256i b = _mm256_castps_si256(coordinate);
    return _mm256_mullo_epi32(_mm256_xor_si256(b, _mm256_srli_epi32(b, 17)), k);
}

// The part of PositionHashes a processor with AVX2 does: eight positions
// (24 floats) at a time, positions 0 to 3 in the low half of each row and
// 4 to 7 in the high half, gathered by the same shuffles within each half.
// Answers how many positions it took, and in nan whether one of them has a
// NaN coordinate.
__attribute__((target("avx2"))) static uint32_t PositionHashes8(const float* v, uint32_t n, uint32_t* hash, bool& nan)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256i kx = _mm256_set1_epi32((int)kPositionMix[0]), ky = _mm256_set1_epi32((int)kPositionMix[1]);
    const __m256i kz = _mm256_set1_epi32((int)kPositionMix[2]), kh = _mm256_set1_epi32((int)kPositionMix[3]);
    __m256 unordered = zero;
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const float* p = v + (size_t)i * 3;
        const __m256 a = _mm256_add_ps(_mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p)), _mm_loadu_ps(p + 12), 1), zero);
        const __m256 b = _mm256_add_ps(_mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 4)), _mm_loadu_ps(p + 16), 1), zero);
        const __m256 c = _mm256_add_ps(_mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 8)), _mm_loadu_ps(p + 20), 1), zero);
        unordered = _mm256_or_ps(unordered, _mm256_or_ps(_mm256_cmp_ps(a, b, _CMP_UNORD_Q), _mm256_cmp_ps(c, c, _CMP_UNORD_Q)));
        const __m256 x = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 2, 3, 0)),
                                           _mm256_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 1, 0));
        const __m256 y = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                           _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 z = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                           _mm256_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        __m256i h = _mm256_xor_si256(_mm256_xor_si256(FoldAndMix8(x, kx), FoldAndMix8(y, ky)), FoldAndMix8(z, kz));
        h = _mm256_mullo_epi32(_mm256_xor_si256(h, _mm256_srli_epi32(h, 15)), kh);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(hash + i), h);
    }
    nan = _mm256_movemask_ps(unordered) != 0;
    return i;
}
#endif

// PositionHash of each of the n positions of v. Answers whether any
// position has a NaN coordinate, so that the grouping checks each vertex
// for one only when there is one to find.
static bool PositionHashes(const float* v, uint32_t n, uint32_t* hash)
{
    uint32_t i = 0;
    bool nan = false;
#if defined(__SSE2__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        i = PositionHashes8(v, n, hash, nan);
    // Four positions (twelve floats) at a time, their x, y and z lanes
    // gathered by shuffles; adding 0 makes -0 +0, as PositionBits does.
    const __m128 zero = _mm_setzero_ps();
    const __m128i kx = _mm_set1_epi32((int)kPositionMix[0]), ky = _mm_set1_epi32((int)kPositionMix[1]);
    const __m128i kz = _mm_set1_epi32((int)kPositionMix[2]), kh = _mm_set1_epi32((int)kPositionMix[3]);
    __m128 unordered = zero;   // a lane of all ones once a NaN passed through it
    for (; i + 4 <= n; i += 4) {
        const float* p = v + (size_t)i * 3;
        const __m128 a = _mm_add_ps(_mm_loadu_ps(p), zero);       // x0 y0 z0 x1
        const __m128 b = _mm_add_ps(_mm_loadu_ps(p + 4), zero);   // y1 z1 x2 y2
        const __m128 c = _mm_add_ps(_mm_loadu_ps(p + 8), zero);   // z2 x3 y3 z3
        unordered = _mm_or_ps(unordered, _mm_or_ps(_mm_cmpunord_ps(a, b), _mm_cmpunord_ps(c, c)));
        const __m128 x = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 2, 3, 0)),   // x0 x1 x2 .
                                        _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)),   // x2 . x3 .
                                        _MM_SHUFFLE(2, 0, 1, 0));
        const __m128 y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),   // y0 . y1 .
                                        _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)),   // y2 . y3 .
                                        _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),   // z0 . z1 .
                                        _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),   // z2 . z3 .
                                        _MM_SHUFFLE(2, 0, 2, 0));
        __m128i h = _mm_xor_si128(_mm_xor_si128(FoldAndMix(x, kx), FoldAndMix(y, ky)), FoldAndMix(z, kz));
        h = MulLow32(_mm_xor_si128(h, _mm_srli_epi32(h, 15)), kh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hash + i), h);
    }
    nan = nan || _mm_movemask_ps(unordered) != 0;
#endif
    for (; i < n; i++) {
        hash[i] = PositionHash(v + (size_t)i * 3);
        nan = nan || HasNaN(v + (size_t)i * 3);
    }
    return nan;
}

// Groups the vertices of v (n of them) by exact position: group[i] is the
// first vertex at vertex i's position (i itself for the first), and n for
// a position with a NaN coordinate (equal to nothing). Answers true when
// every position is distinct (group[i] == i for every vertex), so that the
// sums can skip the grouping altogether. An open-addressing table of each
// group's first vertex and its hash, sized to a power of two at least four
// times n: a quarter full at most, so most vertices find their slot at the
// first probe. A slot of another position is passed over on its hash, so
// a vertex is compared with the one in a slot (a read from anywhere in the
// vertex array, which costs more than all the rest of the placing) only
// when their hashes are equal. The hashes are made in a pass of their own,
// so that the slot of a vertex well ahead can be fetched into the cache
// while the current one is placed: slots are reached in no order the cache
// could guess.
static bool GroupByPosition(const float* v, uint32_t n, uint32_t* group)
{
    const uint32_t ahead = 16;
    const uint32_t empty = 0xFFFFFFFFu;   // no vertex index reaches it
    struct Slot {
        uint32_t hash;    // the hash of the group's position
        uint32_t first;   // the group's first vertex; empty: a free slot
    };
    // (A vertex array that fits a file keeps this below 2^32 slots.)
    int bits = 4;
    while (bits < 32 && ((size_t)1 << bits) < (size_t)n * 4)
        bits++;
    const size_t mask = ((size_t)1 << bits) - 1;
    std::unique_ptr<uint32_t[]> hash(new uint32_t[n > 0 ? n : 1]);
    const bool nan = PositionHashes(v, n, hash.get());
    std::unique_ptr<Slot[]> table(new Slot[mask + 1]);
    std::memset(table.get(), 0xFF, (mask + 1) * sizeof(Slot));   // every slot empty
    uint32_t shared = 0;                                         // vertices that are not the first at their position
    for (uint32_t i = 0; i < n; i++) {
        if (i + ahead < n)
            __builtin_prefetch(&table[hash[i + ahead] >> (32 - bits)]);
        const float* p = v + (size_t)i * 3;
        if (nan && HasNaN(p)) {
            group[i] = n;
            shared++;
            continue;
        }
        const uint32_t h = hash[i];
        for (size_t s = h >> (32 - bits);; s = (s + 1) & mask) {
            Slot& slot = table[s];
            if (slot.first == empty) {
                slot.hash = h;
                slot.first = i;
                group[i] = i;
                break;
            }
            if (slot.hash != h)
                continue;
            const float* q = v + (size_t)slot.first * 3;
            if (q[0] == p[0] && q[1] == p[1] && q[2] == p[2]) {
                group[i] = slot.first;
                shared++;
                break;
            }
        }
    }
    return shared == 0;
}

// Meshes of at most this many vertices are grouped by comparing each
// vertex with the first vertex of every position before it.
static const uint32_t SMALL_MESH_VERTICES = 48;

// GroupByPosition for a small mesh (n at most SMALL_MESH_VERTICES): the
// same groups, found by comparison instead of a table. Equal positions are
// equal to the same first vertex (-0 equals +0, a NaN equals nothing).
static bool GroupSmallByPosition(const float* v, uint32_t n, uint32_t* group)
{
    bool distinct = true;
    for (uint32_t i = 0; i < n; i++) {
        const float* p = v + (size_t)i * 3;
        if (HasNaN(p)) {
            group[i] = n;
            distinct = false;
            continue;
        }
        group[i] = i;
        for (uint32_t j = 0; j < i; j++) {
            const float* q = v + (size_t)j * 3;
            if (group[j] == j && q[0] == p[0] && q[1] == p[1] && q[2] == p[2]) {
                group[i] = j;
                distinct = false;
                break;
            }
        }
    }
    return distinct;
}

// The running sum of one group's face normals: x, y, z and a fourth float
// that only pads the row to four, so a row is added in one SSE2 operation
// (lane by lane, the same additions as three single ones). Nothing reads
// the fourth float, which may collect whatever the loads bring into it.
struct alignas(16) NormalSum {
    float v[4];
};

#if defined(__SSE2__)
typedef __m128 FaceVector;   // x, y, z, 0

// Face f's normal. Sixteen bytes are loaded from each normal but the last
// (whose fourth float is past the array); the fourth lane is cleared.
static inline FaceVector LoadFaceNormal(const float* normal, uint32_t f, uint32_t faces)
{
    const float* n = normal + (size_t)f * 3;
    if (f + 1 < faces)
        return _mm_and_ps(_mm_loadu_ps(n), _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
    return _mm_set_ps(0.0f, n[2], n[1], n[0]);
}

// Face f's normal in x, y and z, for a face that is not the last: the
// fourth lane holds the next face's x, which only reaches the sums' padding
// float (no result reads it), so it is not cleared.
static inline FaceVector LoadInnerFaceNormal(const float* normal, uint32_t f)
{
    return _mm_loadu_ps(normal + (size_t)f * 3);
}

// sum += n.
static inline void AddTo(NormalSum& sum, FaceVector n)
{
    _mm_store_ps(sum.v, _mm_add_ps(_mm_load_ps(sum.v), n));
}
#else
struct FaceVector {
    float x, y, z;
};

static inline FaceVector LoadFaceNormal(const float* normal, uint32_t f, uint32_t)
{
    const float* n = normal + (size_t)f * 3;
    return {n[0], n[1], n[2]};
}

static inline void AddTo(NormalSum& sum, FaceVector n)
{
    sum.v[0] += n.x;
    sum.v[1] += n.y;
    sum.v[2] += n.z;
}
#endif

// Adds a face's normal once to each of the groups g0, g1, g2 of its
// corners.
static inline void AddOnce(NormalSum* sum, uint32_t g0, uint32_t g1, uint32_t g2, FaceVector n)
{
    AddTo(sum[g0], n);
    if (g1 != g0)
        AddTo(sum[g1], n);
    if (g2 != g0 && g2 != g1)
        AddTo(sum[g2], n);
}

#if defined(__SSE2__)
// Row x's sum once the face with rows a, b and c has added to them (their
// sums sa, sb and sc, still in registers).
static inline FaceVector RowAfter(const NormalSum* sum, uint32_t x, uint32_t a, uint32_t b, uint32_t c,
                                  FaceVector sa, FaceVector sb, FaceVector sc)
{
    if (x == a)
        return sa;
    if (x == b)
        return sb;
    if (x == c)
        return sc;
    return _mm_load_ps(sum[x].v);
}

// Adds the normals of two faces that follow each other, (a, b, c) with n
// and then (d, e, h) with m, once to each group of their corners, as two
// AddOnce calls would, and with the same additions: a group of both faces
// gets n, then m. The rows of the first face are loaded before any is
// stored (a group met twice gets the same sum twice), and a row of the
// second face that the first one just summed is taken from the register,
// not read back from memory: neighbouring faces share corners, and a load
// that must wait for the store before it is what the sums would spend
// most of their time on.
static inline void AddTwice(NormalSum* sum, uint32_t a, uint32_t b, uint32_t c, FaceVector n, uint32_t d,
                            uint32_t e, uint32_t h, FaceVector m)
{
    const FaceVector sa = _mm_add_ps(_mm_load_ps(sum[a].v), n);
    const FaceVector sb = _mm_add_ps(_mm_load_ps(sum[b].v), n);
    const FaceVector sc = _mm_add_ps(_mm_load_ps(sum[c].v), n);
    _mm_store_ps(sum[c].v, sc);
    _mm_store_ps(sum[b].v, sb);
    _mm_store_ps(sum[a].v, sa);
    const FaceVector td = _mm_add_ps(RowAfter(sum, d, a, b, c, sa, sb, sc), m);
    const FaceVector te = _mm_add_ps(RowAfter(sum, e, a, b, c, sa, sb, sc), m);
    const FaceVector th = _mm_add_ps(RowAfter(sum, h, a, b, c, sa, sb, sc), m);
    _mm_store_ps(sum[h].v, th);
    _mm_store_ps(sum[e].v, te);
    _mm_store_ps(sum[d].v, td);
}
#endif

// Adds each face's normal once to every group its corners are in, in face
// order; g null: every vertex is its own group (no lookup). Faces go two
// at a time where the vector operations are there (AddTwice).
static void AddFaceNormals(const uint32_t* face, const float* normal, uint32_t faces, const uint32_t* g,
                           NormalSum* sum)
{
    uint32_t f = 0;
#if defined(__SSE2__)
    // Every pair but one that ends with the last face.
    if (g == nullptr) {
        for (; f + 3 <= faces; f += 2) {
            const uint32_t* idx = face + (size_t)f * 3;
            AddTwice(sum, idx[0], idx[1], idx[2], LoadInnerFaceNormal(normal, f), idx[3], idx[4], idx[5],
                     LoadInnerFaceNormal(normal, f + 1));
        }
    } else {
        for (; f + 3 <= faces; f += 2) {
            const uint32_t* idx = face + (size_t)f * 3;
            AddTwice(sum, g[idx[0]], g[idx[1]], g[idx[2]], LoadInnerFaceNormal(normal, f), g[idx[3]], g[idx[4]],
                     g[idx[5]], LoadInnerFaceNormal(normal, f + 1));
        }
    }
#endif
    for (; f < faces; f++) {
        const uint32_t* idx = face + (size_t)f * 3;
        if (g == nullptr)
            AddOnce(sum, idx[0], idx[1], idx[2], LoadFaceNormal(normal, f, faces));
        else
            AddOnce(sum, g[idx[0]], g[idx[1]], g[idx[2]], LoadFaceNormal(normal, f, faces));
    }
}

// One vertex's normal: its group's sum divided by the sum's length, 0.00001
// when the length is 0.
static inline void Normalise(const float* s, float* out)
{
    float len = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (len == 0.0f)
        len = 0.00001f;
    out[0] = s[0] / len;
    out[1] = s[1] / len;
    out[2] = s[2] / len;
}

#if defined(__SSE2__)
// NormaliseSums of the vertices in blocks of eight, on a processor with
// AVX2: the same operations lane by lane (a square root and a quotient are
// rounded once, however wide the operation). Answers how many it did.
__attribute__((target("avx2"))) static uint32_t NormaliseSums8(const NormalSum* sum, const uint32_t* g, uint32_t n,
                                                               float* out)
{
    const __m256 zero = _mm256_setzero_ps(), tiny = _mm256_set1_ps(0.00001f);
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 row[4];
        for (int k = 0; k < 4; k++) {
            const NormalSum* lo = sum + (g ? g[i + k] : i + k);
            const NormalSum* hi = sum + (g ? g[i + 4 + k] : i + 4 + k);
            row[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(lo->v)), _mm_load_ps(hi->v), 1);
        }
        __m256 x, y, z;
        Transpose8(row[0], row[1], row[2], row[3], x, y, z);
        const __m256 square = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, x), _mm256_mul_ps(y, y)), _mm256_mul_ps(z, z));
        __m256 len = _mm256_sqrt_ps(square);
        len = _mm256_blendv_ps(len, tiny, _mm256_cmp_ps(len, zero, _CMP_EQ_OQ));
        StoreTriples8(out + (size_t)i * 3, out + (size_t)(i + 4) * 3, _mm256_div_ps(x, len), _mm256_div_ps(y, len),
                      _mm256_div_ps(z, len));
    }
    return i;
}
#endif

// out[i] = the normalised sum of vertex i's group, for the n vertices; g
// null: every vertex is its own group.
static void NormaliseSums(const NormalSum* sum, const uint32_t* g, uint32_t n, float* out)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        i = NormaliseSums8(sum, g, n, out);
    // Four vertices at a time, lane by lane the same operations in the same
    // order as Normalise.
    const __m128 zero = _mm_setzero_ps(), tiny = _mm_set1_ps(0.00001f);
    for (; i + 4 <= n; i += 4) {
        const NormalSum* s0 = sum + (g ? g[i] : i);
        const NormalSum* s1 = sum + (g ? g[i + 1] : i + 1);
        const NormalSum* s2 = sum + (g ? g[i + 2] : i + 2);
        const NormalSum* s3 = sum + (g ? g[i + 3] : i + 3);
        __m128 x, y, z;
        Transpose(_mm_load_ps(s0->v), _mm_load_ps(s1->v), _mm_load_ps(s2->v), _mm_load_ps(s3->v), x, y, z);
        const __m128 square = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
        __m128 len = _mm_sqrt_ps(square);
        const __m128 isZero = _mm_cmpeq_ps(len, zero);
        len = _mm_or_ps(_mm_andnot_ps(isZero, len), _mm_and_ps(isZero, tiny));
        StoreTriples(out + (size_t)i * 3, _mm_div_ps(x, len), _mm_div_ps(y, len), _mm_div_ps(z, len));
    }
#endif
    for (; i < n; i++)
        Normalise(sum[g ? g[i] : i].v, out + (size_t)i * 3);
}

// Smooth normals of the current mesh: for each vertex, the sum of the face
// normals of every face with a corner at exactly its position (each face
// once), divided by its length (0.00001 when the length is 0). Vertices are
// grouped by position first, and each face adds its normal once to every
// group it touches, in face order: the same sums, in the same order, as
// comparing every vertex with every face corner, in time linear in the mesh.
// Vertices with a NaN coordinate share one extra row, emptied before the
// sums are divided, so they get a zero normal.
void CQX3D::MakeSmoothNormal()
{
    CMesh* m = m_pCurMesh;
    const uint32_t vn = m->m_uiVertexNum;
    const MeshArray a = {m_pArena, m, MESH_ARENA_SMOOTH_NORMAL};
    if (vn == 0) {
        StoreMeshArray(a, m->m_pSmoothNormal, (float*)nullptr, false);
        return;
    }
    bool arena = false;
    float* normals = NewMeshArray<float>(a, (uint64_t)vn * 3, arena);
    if (vn <= SMALL_MESH_VERTICES) {
        // Most meshes of a city are a handful of faces: grouped by plain
        // comparison, summed on the stack, with no table to clear and no
        // heap block besides the normals themselves.
        uint32_t group[SMALL_MESH_VERTICES];
        NormalSum sum[SMALL_MESH_VERTICES + 1] = {};
        const bool distinct = GroupSmallByPosition(m->m_pVertex, vn, group);
        const uint32_t* g = distinct ? nullptr : group;
        AddFaceNormals(m->m_pFace, m->m_pFaceNormal, m->m_uiFaceNum, g, sum);
        sum[vn] = NormalSum();
        NormaliseSums(sum, g, vn, normals);
    } else {
        std::unique_ptr<uint32_t[]> group(new uint32_t[vn]);   // every entry is written
        const bool distinct = GroupByPosition(m->m_pVertex, vn, group.get());
        const uint32_t* g = distinct ? nullptr : group.get();
        std::unique_ptr<NormalSum[]> sum(new NormalSum[(size_t)vn + 1]);
        std::memset(sum.get(), 0, ((size_t)vn + 1) * sizeof(NormalSum));
        AddFaceNormals(m->m_pFace, m->m_pFaceNormal, m->m_uiFaceNum, g, sum.get());
        sum[vn] = NormalSum();
        NormaliseSums(sum.get(), g, vn, normals);
    }
    StoreMeshArray(a, m->m_pSmoothNormal, normals, arena);
}
