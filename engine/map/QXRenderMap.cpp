// QXRenderMap.cpp: set-up of the render map after its file was read.
//
// The node-name tags, the parent links and tag lists, the material display
// lists, the texture tiling, the LOD levels and the world-matrix step of
// one node. The order of the set-up is CQXSceneMap::Init's.
#include "QXRenderMap.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <list>

#include <GL/gl.h>

#include "Camera.h"
#include "Helper.h"
#include "Material.h"
#include "QXClip.h"
#include "QXGL.h"   // qx_ matrix calls of the world-matrix walk
#include "QXLine.h"
#include "QXMatrix.h"
#include "QXVertexData.h"    // the global scratch arrays
#include "QXMeshCorners.h"   // qxh_MeshCorners
#include "QXViewVolume.h"    // qxh_OutsideView

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

// State kept between runs: the number of the next "PAR_" record, one
// counter for every map of the process, starting at 0 when the library
// loads and never reset, so records of maps loaded later go on numbering
// where the earlier maps stopped.
struct RenderMapMemory_t {
    uint16_t parCounter = 0;   // number of the next "PAR_" record
};

static RenderMapMemory_t s_RenderMap;

// ---------------------------------------------------------------------------
// Name helpers
// ---------------------------------------------------------------------------

// True when name holds text at position pos. A name too short for the
// characters the test reads does not match; a missing name matches nothing.
static bool HasAt(const char* name, size_t pos, const char* text)
{
    if (name == nullptr)
        return false;
    // Only the characters the test reads are looked at (a name ends at its
    // NUL, which matches no character of text): every node's name is tested
    // against a dozen tags at set-up, and most names are long.
    for (size_t i = 0; i < pos; i++)
        if (name[i] == '\0')
            return false;
    for (size_t i = 0; text[i] != '\0'; i++)
        if (name[pos + i] != text[i])
            return false;
    return true;
}

// True for a node drawn or collided as geometry or placed as a helper.
static bool IsMeshOrHelper(const CNodeObject* node)
{
    return node->m_sNodeType == QX_NODE_MESH || node->m_sNodeType == QX_NODE_HELPER;
}

// True for the three node kinds the readers make.
static bool IsKnownType(const CNodeObject* node)
{
    return IsMeshOrHelper(node) || node->m_sNodeType == QX_NODE_CAMERA;
}

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

// Empty lists, no materials; the owned helpers made; LOD range 200.
CQXRenderMap::CQXRenderMap()
    : m_pCurWayNode(nullptr), m_sCurWayIndex(-1), m_pWayHit(new MapColSliding_t),
      m_pMtlDspList(nullptr), m_usMtlDspNum(0), m_usTotVertsNum(0), m_usTotFaceNum(0),
      m_ucMtlAttr(0), m_pCameraLine(new CQXLine), m_pCameraPos(new CQXVector),
      m_pCameraTarget(new CQXVector), m_fCameraAngle(0.0f), m_fRangeAhead(0.0f),
      m_fRangeSide(0.0f), m_fRangeBehind(0.0f), m_pGRPList(new std::vector<short>),
      m_pWAYList(new std::vector<short>), m_pCPVList(new std::vector<short>),
      m_pCPHList(new std::vector<short>), m_pCPAList(new std::vector<short>),
      m_pALPList(new std::vector<short>), m_pLODList(new std::vector<short>),
      m_pETCList(new std::vector<short>), m_pCAMList(new std::vector<short>),
      m_pCPVEXTList(new std::vector<short>), m_usCurNodeIndex(0), m_usNodeNum(0),
      m_pMatrix(new CQXMatrix), m_pViewMatrix(new CQXMatrix), m_pNormalBuffer(nullptr),
      m_pVertexBuffer(nullptr), m_pTVertexBuffer(nullptr), m_pViewVolume(new CQXClip),
      m_pSectorList(new std::vector<SEC_List_t*>), m_pParDummyList(new std::vector<ParDummy_t*>),
      m_sLodLength(200), m_pUpdate(nullptr), m_iUpdateFlag(0), m_iVisibleMode(0),
      m_sVisibleResult(0), m_iMatrixDepthLeft(0)
{
}

// Frees the way hit record, the sectors, the "PAR_" records, the tag
// lists, the matrices, the view volume, the camera line and vectors, and
// the material display lists with their table.
CQXRenderMap::~CQXRenderMap()
{
    delete m_pWayHit;
    for (SEC_List_t* s : *m_pSectorList)
        delete s;
    delete m_pSectorList;
    for (ParDummy_t* d : *m_pParDummyList)
        delete d;
    delete m_pParDummyList;
    delete m_pGRPList;
    delete m_pWAYList;
    delete m_pCPVList;
    delete m_pCPHList;
    delete m_pCPAList;
    delete m_pALPList;
    delete m_pLODList;
    delete m_pETCList;
    delete m_pCAMList;
    delete m_pCPVEXTList;
    delete m_pMatrix;
    delete m_pViewMatrix;
    delete m_pViewVolume;
    delete m_pCameraLine;
    delete m_pCameraPos;
    delete m_pCameraTarget;
    if (m_pMtlDspList != nullptr) {
        for (uint16_t k = 0; k < m_usMtlDspNum; k++)
            glDeleteLists(m_pMtlDspList[k].list, 1);
        delete[] m_pMtlDspList;
    }
}

// ---------------------------------------------------------------------------
// Vertex scratch
// ---------------------------------------------------------------------------

// The largest face count of the mesh nodes, compared as i16.
short CQXRenderMap::GetMaxFaceFerNode()
{
    short most = 0;
    for (CNodeObject* node : *m_pNodeList) {
        if (node->m_sNodeType != QX_NODE_MESH)
            continue;
        const short faces = (short)static_cast<CMesh*>(node)->GetFaceNumber();
        if (faces > most)
            most = faces;
    }
    return most;
}

// Grows the shared per-face scratch buffers to n faces.
void CQXRenderMap::GetMeshTempListMem(short n)
{
    qxh_GlobalVertexData()->SetFaceNum(n);
}

// Takes the scratch buffer pointers afresh: another user may have grown
// (and so moved) them.
void CQXRenderMap::RefreshGlobalVertexData()
{
    CQXVertexData* data = qxh_GlobalVertexData();
    m_pNormalBuffer = data->GetNormalPointer();
    m_pVertexBuffer = data->GetVertexPointer();
    m_pTVertexBuffer = data->GetTVertexPointer();
}

// ---------------------------------------------------------------------------
// Materials
// ---------------------------------------------------------------------------

// One display list per material: white and the texture bound for a
// textured material, the diffuse colour otherwise (colours and GL material
// left out when the material attribute flag is set).
void CQXRenderMap::GenMtlDspList()
{
    const size_t n = m_pMaterialList->size();
    m_usMtlDspNum = (uint16_t)(n > 0xFFFF ? 0xFFFF : n);
    if (m_usMtlDspNum == 0)
        return;
    const GLuint first = glGenLists((GLsizei)m_usMtlDspNum);
    m_pMtlDspList = new MtlDspList_t[m_usMtlDspNum];
    std::memset(m_pMtlDspList, 0, sizeof(MtlDspList_t) * m_usMtlDspNum);
    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    uint16_t k = 0;
    for (CMaterial* mtl : *m_pMaterialList) {
        if (k == m_usMtlDspNum)
            break;
        float ambient[4], diffuse[4], specular[4];
        mtl->GetMatProperty(ambient, diffuse, specular);
        const short twoSide = mtl->GetTwoSide();
        const TEXMAP_INFO_s& info = mtl->GetTexMapInfo();

        const GLuint list = first + k;
        glNewList(list, GL_COMPILE);
        if (mtl->m_uiTextureID != 0xFFFFFFFFu) {
            if (m_ucMtlAttr == 0) {
                glColor4fv(white);
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
            }
            glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glBindTexture(GL_TEXTURE_2D, mtl->m_uiTextureID);
        } else if (m_ucMtlAttr == 0) {
            glColor4fv(diffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
        }
        glEndList();

        MtlDspList_t& rec = m_pMtlDspList[k];
        rec.list = list;
        rec.textured = mtl->m_ucTextured == 1 ? 1 : 0;
        rec.twoSide = (uint16_t)twoSide;
        rec.u = info.info[3];
        rec.v = info.info[4];
        k++;
    }
}

// Multiplies the texture coordinates of a mesh by the tiling of material
// record id when it is textured and its tiling is not (1, 1): u by U, v by
// V, for the first three texture vertices per face that the mesh has. A
// material id outside the table (a damaged file) scales nothing.
static void ScaleTiling(CMesh* mesh, const MtlDspList_t* table, uint16_t count, int id)
{
    if (id < 0 || id >= count)
        return;
    const MtlDspList_t& rec = table[id];
    if (rec.textured == 0 || (rec.u == 1.0f && rec.v == 1.0f))
        return;
    float* t = nullptr;
    if (mesh->GetTVertexList(&t) != 1)
        return;
    uint64_t n = (uint64_t)mesh->GetFaceNumber() * 3;
    if (n > mesh->GetTFaceNumber())
        n = mesh->GetTFaceNumber();
    for (uint64_t i = 0; i < n; i++) {
        t[i * 3] *= rec.u;
        t[i * 3 + 1] *= rec.v;
    }
}

// Texture tiling of every mesh: once for a single-material mesh, once per
// face list by material for a multi-material one.
void CQXRenderMap::GenUVTiling()
{
    for (CNodeObject* node : *m_pNodeList) {
        if (node->m_sNodeType != QX_NODE_MESH)
            continue;
        CMesh* mesh = static_cast<CMesh*>(node);
        if (mesh->m_usMtlIDNum == 1 && mesh->m_pMtlIDList != nullptr) {
            ScaleTiling(mesh, m_pMtlDspList, m_usMtlDspNum, mesh->m_pMtlIDList[0]);
        } else if (mesh->m_usMtlIDNum > 1 && mesh->m_pFaceMtlList != nullptr) {
            for (const FACE_MTL_s& entry : *mesh->m_pFaceMtlList)
                ScaleTiling(mesh, m_pMtlDspList, m_usMtlDspNum, entry.mtlID);
        }
    }
}

// ---------------------------------------------------------------------------
// Tree and tags
// ---------------------------------------------------------------------------

// The tag list of a tag number, and the tag its nodes store.
std::vector<short>* CQXRenderMap::GetTagList(short tagNumber, short& storedTag)
{
    switch (tagNumber) {
    case QX_MAP_TAG_GRP: storedTag = QX_MAP_TAG_GRP; return m_pGRPList;
    case QX_MAP_TAG_WAY: storedTag = QX_MAP_TAG_WAY; return m_pWAYList;
    case QX_MAP_TAG_CPV: storedTag = QX_MAP_TAG_CPV; return m_pCPVList;
    case QX_MAP_TAG_CPH: storedTag = QX_MAP_TAG_CPH; return m_pCPHList;
    case QX_MAP_TAG_CPA: storedTag = QX_MAP_TAG_CPA; return m_pCPAList;
    case QX_MAP_TAG_ALP: storedTag = QX_MAP_TAG_ALP; return m_pALPList;
    case QX_MAP_TAG_LOD: storedTag = QX_MAP_TAG_LOD; return m_pLODList;
    case QX_MAP_TAG_COL: storedTag = QX_MAP_TAG_CPV; return m_pCPVList;
    case QX_MAP_TAG_CAM: storedTag = QX_MAP_TAG_CAM; return m_pCAMList;
    default: storedTag = QX_MAP_TAG_ETC; return m_pETCList;   // BIL_, ANM_, PAR_ and the rest
    }
}

// Parent links, child counts, "PAR_" records, tag lists and sub-tags, in
// three passes over the node list.
void CQXRenderMap::SearchParentIndex()
{
    std::vector<CNodeObject*>& nodes = *m_pNodeList;

    // 1. Child counts from zero; one record per "PAR_" helper.
    for (CNodeObject* node : nodes) {
        node->m_uiChildNum = 0;
        if (node->m_sNodeType == QX_NODE_HELPER && GetTagIsParentDummy(node->m_pNodeName)) {
            ParDummy_t* d = new ParDummy_t;
            d->name = node->m_pNodeName;
            d->index = s_RenderMap.parCounter++;
            m_pParDummyList->push_back(d);
        }
    }

    // 2. Parents of meshes and helpers (cameras keep theirs unset).
    for (CNodeObject* node : nodes) {
        if (!IsMeshOrHelper(node))
            continue;
        const char* parent = node->m_pParentName != nullptr ? node->m_pParentName : "";
        if (std::strcmp(parent, "Scene Root") == 0) {
            node->m_sParentIndex = -1;
        } else if (GetTagIsParentDummy(parent)) {
            // Placed by its own full transform, as a top-level node.
            std::memcpy(node->m_fLocalTM, node->m_fNodeTM, sizeof(node->m_fLocalTM));
            node->m_sParentIndex = -1;
            for (ParDummy_t* d : *m_pParDummyList) {
                if (d->name == parent) {
                    node->SetParentDummy((short)d->index);
                    break;
                }
            }
        } else {
            node->m_sParentIndex = -1;
            for (CNodeObject* other : nodes) {
                if (other->m_pNodeName != nullptr && std::strcmp(other->m_pNodeName, parent) == 0) {
                    node->m_sParentIndex = (int16_t)other->m_usNodeIndex;
                    other->m_uiChildNum++;
                    break;
                }
            }
        }
    }

    // 3. Tag lists and sub-tags.
    for (CNodeObject* node : nodes) {
        if (!IsKnownType(node))
            continue;
        const char* name = node->m_pNodeName;
        short stored = QX_MAP_TAG_ETC;
        std::vector<short>* list = GetTagList(GetTagNumber(name), stored);
        node->SetNodeTag(stored);
        list->push_back((short)node->m_usNodeIndex);

        node->SetFlagCOL_PlaneType((char)GetTagIs_CPH2Side(name));
        const short jump = GetTagIs_JMP(name);
        if (jump == 1) {
            node->SetFlagIsJMP(1);
            node->SetFlagIsJMPType(0);
            m_pCPVEXTList->push_back((short)node->m_usNodeIndex);
        } else if (jump == 2) {
            node->SetFlagIsJMP(1);
            node->SetFlagIsJMPType(1);
            m_pCPVEXTList->push_back((short)node->m_usNodeIndex);
        } else {
            node->SetFlagIsJMP(0);
        }
        if (GetTagIs_UP(name)) {
            node->SetFlagIsUP(1);
            m_pCPVEXTList->push_back((short)node->m_usNodeIndex);
        } else {
            node->SetFlagIsUP(0);
        }
    }
}

// The world matrix of the node at the node cursor and of its subtree, on
// the GL modelview matrix: each node composes its local transform onto its
// parent's, and its world matrix adds its own pivot offset. The children
// follow their parent in the node list, child count of them. The walk
// keeps the matrices of the open levels itself rather than on the GL
// stack, so a deep tree (a damaged file) cannot run past the GL stack or
// the program's.
void CQXRenderMap::GenObjMatrixPreCalc()
{
    struct Level {
        float saved[16];         // the modelview before this node's transform
        uint32_t childrenLeft;   // children still to walk
    };
    std::vector<Level> open;
    const std::vector<CNodeObject*>::iterator end = m_pNodeList->end();
    if (m_itNode == end)
        return;

    for (;;) {
        if (open.empty() || (open.back().childrenLeft > 0 && m_itNode != end)) {
            if (!open.empty())
                open.back().childrenLeft--;
            // Open the node at the cursor.
            CNodeObject* node = *m_itNode;
            const float* tm = node->m_fLocalTM;
            Level level;
            qx_GetMatrix(0, level.saved);
            qx_Translate(tm[0], tm[1], tm[2]);
            qx_Rotate(tm[6], -tm[3], -tm[4], -tm[5]);
            qx_Scale(tm[10], tm[11], tm[12]);
            qx_PushMatrix();
            qx_MultMatrix(node->m_fPivotOffset);
            qx_GetMatrix(0, node->m_fWorldMatrix);
            qx_PopMatrix();
            node->SetFlagCPH_Plane((char)GetIsCollisionHiddenPlane(node->m_pNodeName));
            node->SetFlagCPV_Plane((char)GetIsCollisionPlane(node->m_pNodeName));
            ++m_itNode;
            level.childrenLeft = node->m_uiChildNum;
            open.push_back(level);
        } else {
            // Close the innermost node: back to its parent's transform.
            glLoadMatrixf(open.back().saved);
            open.pop_back();
            if (open.empty())
                return;
        }
    }
}

// LOD level of every mesh and helper from its name; cameras keep 0.
void CQXRenderMap::GenLodLevel()
{
    for (CNodeObject* node : *m_pNodeList) {
        if (IsMeshOrHelper(node))
            node->SetLodLevel(GetTagIs_LOD(node->m_pNodeName));
    }
}

// ---------------------------------------------------------------------------
// Display-list variant
// ---------------------------------------------------------------------------

// The mesh's triangles: for every face and corner the smooth normal of the
// vertex, the texture vertex of the texture face (textured only) and the
// vertex. Indices outside the mesh's arrays (a damaged file) end the faces.
void CQXRenderMap::EmitMeshTriangles(CMesh* mesh, bool textured)
{
    float* v = nullptr;
    uint32_t* f = nullptr;
    if (mesh->GetVertexList(&v) != 1 || mesh->GetFaceList(&f) != 1)
        return;
    glBegin(GL_TRIANGLES);
    EmitMeshCorners(mesh, textured, nullptr);
    glEnd();
}

void CQXRenderMap::CurrentViewMatrix(float* m, float* projectionOut, float* modelviewOut)
{
    float p[16], mv[16];
    float* projection = projectionOut != nullptr ? projectionOut : p;
    float* modelview = modelviewOut != nullptr ? modelviewOut : mv;
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++)
            m[c * 4 + r] = projection[r] * modelview[c * 4] + projection[4 + r] * modelview[c * 4 + 1] +
                           projection[8 + r] * modelview[c * 4 + 2] + projection[12 + r] * modelview[c * 4 + 3];
}

void CQXRenderMap::EmitMeshTrianglesInView(CMesh* mesh, bool textured)
{
    float* v = nullptr;
    uint32_t* f = nullptr;
    if (mesh->GetVertexList(&v) != 1 || mesh->GetFaceList(&f) != 1)
        return;
    float view[16];
    CurrentViewMatrix(view);
    if (!qxh_OutsideView(view, v, mesh->GetVertexNumber())) {
        EmitMeshTriangles(mesh, textured);
        return;
    }
    EmitMeshCorners(mesh, textured, view);
}

void CQXRenderMap::EmitMeshCorners(CMesh* mesh, bool textured, const float* view)
{
    qxh_MeshCorners m;
    if (!m.Take(mesh, textured))
        return;
    if (view != nullptr && qxh_OutsideView(view, m.v, m.vertices)) {
        // What the last corner would have left.
        const uint64_t k = m.Drawn();
        if (k == 0)
            return;
        const uint32_t i = m.f[k - 1];
        if (m.normals)
            glNormal3f(m.n[i * 3], m.n[i * 3 + 1], m.n[i * 3 + 2]);
        if (m.textured)
            glTexCoord2f(m.tv[m.tf[k - 1] * 3], m.tv[m.tf[k - 1] * 3 + 1]);
        return;
    }
    for (uint64_t k = 0; k < m.corners && m.Drawable(k); k++) {
        const uint32_t i = m.f[k];
        if (m.normals)
            glNormal3f(m.n[i * 3], m.n[i * 3 + 1], m.n[i * 3 + 2]);
        if (m.textured)
            glTexCoord2f(m.tv[m.tf[k] * 3], m.tv[m.tf[k] * 3 + 1]);
        glVertex3f(m.v[i * 3], m.v[i * 3 + 1], m.v[i * 3 + 2]);
    }
}

// One display list per mesh that is not a hidden collision plane: the
// default grey material for a mesh without materials, the material's list
// and its triangles for a single-material mesh, an empty list for a mesh
// of several materials.
void CQXRenderMap::GenObjDspList()
{
    static const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    static const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    static const float specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    glEnable(GL_TEXTURE_2D);
    for (CNodeObject* node : *m_pNodeList) {
        if (node->m_sNodeType != QX_NODE_MESH || node->GetFlagCPH_Plane())
            continue;
        CMesh* mesh = static_cast<CMesh*>(node);
        if (mesh->m_uiDisplayList != 0xFFFFFFFFu)
            glDeleteLists(mesh->m_uiDisplayList, 1);
        mesh->m_uiDisplayList = glGenLists(1);
        glNewList(mesh->m_uiDisplayList, GL_COMPILE);
        if (mesh->m_usMtlIDNum == 0) {
            glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
            glDisable(GL_TEXTURE_2D);
            EmitMeshTriangles(mesh, false);
            glPopAttrib();
        } else if (mesh->m_usMtlIDNum == 1 && mesh->m_pMtlIDList != nullptr) {
            const int id = mesh->m_pMtlIDList[0];
            glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
            bool textured = false;
            if (id >= 0 && id < m_usMtlDspNum) {
                const MtlDspList_t& rec = m_pMtlDspList[id];
                textured = rec.textured != 0;
                if (!textured)
                    glDisable(GL_TEXTURE_2D);
                glCallList(rec.list);
                if (textured && rec.twoSide == 1)
                    glDisable(GL_CULL_FACE);
            }
            EmitMeshTriangles(mesh, textured);
            glPopAttrib();
        }
        glEndList();
    }
}

// ---------------------------------------------------------------------------
// Node-name tests
// ---------------------------------------------------------------------------

// Tag number of the name's first four characters (-1: no known prefix).
short CQXRenderMap::GetTagNumber(const char* name)
{
    static const struct {
        const char* prefix;
        short number;
    } prefixes[] = {
        {"GRP_", QX_MAP_TAG_GRP},
        {"WAY_", QX_MAP_TAG_WAY},
        {"CPV_", QX_MAP_TAG_CPV},
        {"CPH_", QX_MAP_TAG_CPH},
        {"CPA_", QX_MAP_TAG_CPA},
        {"ALP_", QX_MAP_TAG_ALP},
        {"LOD_", QX_MAP_TAG_LOD},
        {"BIL_", QX_MAP_TAG_BIL},
        {"ANM_", QX_MAP_TAG_ANM},
        {"COL_", QX_MAP_TAG_COL},
        {"PAR_", QX_MAP_TAG_PAR},
        {"CAM_", QX_MAP_TAG_CAM},
    };
    for (const auto& p : prefixes) {
        if (HasAt(name, 0, p.prefix))
            return p.number;
    }
    return QX_MAP_TAG_NONE;
}

// 1 for the nodes that stop movement or carry it: "WAY_", "COL_", "CPH_",
// "CPV_" and "CPA_".
short CQXRenderMap::GetIsCollisionPlane(const char* name)
{
    return (HasAt(name, 0, "WAY_") || HasAt(name, 0, "COL_") || HasAt(name, 0, "CPH_") ||
            HasAt(name, 0, "CPV_") || HasAt(name, 0, "CPA_"))
               ? 1
               : 0;
}

// 1 for a hidden collision plane ("CPH_"), never drawn.
short CQXRenderMap::GetIsCollisionHiddenPlane(const char* name)
{
    return HasAt(name, 0, "CPH_") ? 1 : 0;
}

// Jump sub-tag at characters 4 to 7: 1 "JP0_", 2 "JP1_" or "JMP_", else 0.
short CQXRenderMap::GetTagIs_JMP(const char* name)
{
    if (HasAt(name, 4, "JP0_"))
        return 1;
    if (HasAt(name, 4, "JP1_") || HasAt(name, 4, "JMP_"))
        return 2;
    return 0;
}

// Up sub-tag "UP_" at characters 4 to 6.
short CQXRenderMap::GetTagIs_UP(const char* name)
{
    return HasAt(name, 4, "UP_") ? 1 : 0;
}

// Two-sided sub-tag "2_" at characters 4 and 5.
short CQXRenderMap::GetTagIs_CPH2Side(const char* name)
{
    return HasAt(name, 4, "2_") ? 1 : 0;
}

// LOD level from "LV1_"/"LV2_" at the start of the name, or at characters
// 4 to 7 after any three characters and an underscore; 0 otherwise.
short CQXRenderMap::GetTagIs_LOD(const char* name)
{
    if (name == nullptr)
        return 0;
    const size_t len = std::strlen(name);
    char level = 0;
    if (HasAt(name, 0, "LV")) {
        if (len >= 4 && name[3] == '_')
            level = name[2];
    } else if (len >= 8 && name[3] == '_' && name[4] == 'L' && name[5] == 'V' && name[7] == '_') {
        level = name[6];
    }
    return level == '1' ? 1 : level == '2' ? 2
                                           : 0;
}

// 1 for a group node ("GRP_").
short CQXRenderMap::GetTagIsGroup(const char* name)
{
    return HasAt(name, 0, "GRP_") ? 1 : 0;
}

// 1 for a parent dummy ("PAR_").
short CQXRenderMap::GetTagIsParentDummy(const char* name)
{
    return HasAt(name, 0, "PAR_") ? 1 : 0;
}

// The number of a "WAY_" name: characters 4 to 7 as a signed decimal
// (leading blanks and a sign allowed, 0 without digits); -1 for any other
// name.
short CQXRenderMap::GetWAY_Number(const char* name)
{
    if (!HasAt(name, 0, "WAY_"))
        return -1;
    const size_t len = std::strlen(name);
    const size_t stop = len < 8 ? len : 8;
    size_t i = 4;
    while (i < stop && std::isspace((unsigned char)name[i]))
        i++;
    int sign = 1;
    if (i < stop && (name[i] == '+' || name[i] == '-')) {
        if (name[i] == '-')
            sign = -1;
        i++;
    }
    int value = 0;
    while (i < stop && name[i] >= '0' && name[i] <= '9') {
        value = value * 10 + (name[i] - '0');
        i++;
    }
    return (short)(sign * value);
}

// The name of the "PAR_" record with that index, or an empty string.
std::string CQXRenderMap::GetPAR_IndexName(short index) const
{
    for (const ParDummy_t* d : *m_pParDummyList) {
        if ((short)d->index == index)
            return d->name;
    }
    return std::string();
}
