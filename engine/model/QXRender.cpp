// QXRender.cpp: the renderer base of the model library: construction, the
// material display lists and the set-up that links the node tree by name.
//
// The set-up runs once per loaded file from CQXModel::Init. Everything it
// builds (display lists, the material table) belongs to the renderer and is
// released before it is built again and in the destructor.
#include "QXRender.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>

#include "DefaultMaterial.h"
#include "QXGL.h"           // qxu_Select_ID_GetNum for the pick ids
#include "QXVertexData.h"   // the global scratch arrays

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// A node's name, or "" for a node whose header was never read.
static const char* NameOf(const char* name)
{
    return name != nullptr ? name : "";
}

// The default material of a mesh without materials (front ambient 0.1,
// diffuse 0.5, specular 0.9).
void qxh_DefaultMaterial()
{
    static const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    static const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    static const float specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
}

// Writes the corners of faces into the scratch buffers, three floats per
// corner: the vertex, its smooth normal and (when tex) the texture vertex
// of the face's texture face. idx lists face numbers (null: every face).
// Faces past the mesh, and corners that would not fit the buffers, are left
// out. Answers the number of corners written.
static int ExpandFaces(const CMesh* m, const uint16_t* idx, uint32_t n, bool tex, float* vbuf,
                       float* nbuf, float* tbuf)
{
    const CQXVertexData* vd = qxh_GlobalVertexData();
    const size_t capacity = (size_t)vd->m_iFaceNum * 27;   // floats per buffer
    bool useTex = tex && m->m_pTFace != nullptr && m->m_pTVertex != nullptr;
    size_t out = 0;
    for (uint32_t k = 0; k < n; k++) {
        uint32_t f = idx != nullptr ? idx[k] : k;
        if (f >= m->m_uiFaceNum)
            continue;
        if ((out + 3) * 3 > capacity)
            break;
        for (int c = 0; c < 3; c++) {
            uint32_t vi = m->m_pFace[(size_t)f * 3 + c];
            std::memcpy(vbuf + out * 3, m->m_pVertex + (size_t)vi * 3, 3 * sizeof(float));
            if (m->m_pSmoothNormal != nullptr) {
                std::memcpy(nbuf + out * 3, m->m_pSmoothNormal + (size_t)vi * 3, 3 * sizeof(float));
            } else {
                nbuf[out * 3] = 0.0f;
                nbuf[out * 3 + 1] = 0.0f;
                nbuf[out * 3 + 2] = 1.0f;
            }
            if (useTex) {
                uint32_t ti = m->m_pTFace[(size_t)f * 3 + c];
                if (ti < m->m_uiTVertexNum)
                    std::memcpy(tbuf + out * 3, m->m_pTVertex + (size_t)ti * 3, 3 * sizeof(float));
                else
                    std::memset(tbuf + out * 3, 0, 3 * sizeof(float));
            }
            out++;
        }
    }
    return (int)out;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

// Empty renderer: identity matrices, no material table, no skin chosen,
// textures bound by the material lists until InitTexInclude says otherwise.
CQXRender::CQXRender()
    : m_sNodeCursor(0), m_sNodeNum(0), m_pBipadVertex(nullptr), m_pMatrix(new CQXMatrix),
      m_pViewMatrix(new CQXMatrix), m_iGRP_PivotIndex(-1), m_pMtlDspList(nullptr), m_usTotFaceNum(0),
      m_usTotVertsNum(0), m_vEyeOffset(0.0f, 0.0f, 0.0f), m_ucSkinIndex(255), m_ucShadow(0),
      m_pNormalBuffer(nullptr), m_pVertexBuffer(nullptr), m_pTVertexBuffer(nullptr), m_pSkin(nullptr),
      m_usRenderFlag(0), m_pSpare(nullptr), m_eRenderType(QX_RENDER_VARRAY_EXT), m_pRun(nullptr),
      m_usMtlDspNum(0)
{
    SetFlagIncludeTexture(1);
    SetFlagIncludeMaterial(0);
}

// Deletes the matrices, the spare buffer, any skins left and the material
// display lists.
CQXRender::~CQXRender()
{
    delete m_pMatrix;
    delete m_pViewMatrix;
    delete m_pRun;
    std::free(m_pSpare);
    if (m_pSkin != nullptr) {
        DeleteSkins();
        delete m_pSkin;
        m_pSkin = nullptr;
    }
    DeleteMtlDspList();
}

// Copies the settings and the matrix contents, never the owned buffers.
CQXRender& CQXRender::operator=(const CQXRender& other)
{
    if (this == &other)
        return *this;
    // The Lod bit says what this object's own file holds; it stays.
    const uint16_t lodBit = (uint16_t)(1u << QX_RENDER_LOD);
    m_usRenderFlag = (uint16_t)((m_usRenderFlag & lodBit) | (other.m_usRenderFlag & ~lodBit));
    m_eRenderType = other.m_eRenderType;
    m_ucSkinIndex = other.m_ucSkinIndex;
    m_ucShadow = other.m_ucShadow;
    m_vEyeOffset = other.m_vEyeOffset;
    *m_pMatrix = *other.m_pMatrix;
    *m_pViewMatrix = *other.m_pViewMatrix;
    m_uiCurFrame = other.m_uiCurFrame;
    return *this;
}

// ---------------------------------------------------------------------------
// Material display lists
// ---------------------------------------------------------------------------

// One display list per material holding its colour and texture state: a
// textured material draws white (modulated by its texture, bound here only
// when the lists include textures); an untextured one in its diffuse
// colour. IncludeMaterial leaves the colours out.
void CQXRender::GenMtlDspList()
{
    const size_t n = m_pMaterialList->size();
    m_usMtlDspNum = (uint16_t)(n > 0xFFFF ? 0xFFFF : n);
    if (m_usMtlDspNum == 0)
        return;
    GLuint first = glGenLists((GLsizei)m_usMtlDspNum);
    m_pMtlDspList = new MtlDspList_t[m_usMtlDspNum];
    std::memset(m_pMtlDspList, 0, sizeof(MtlDspList_t) * m_usMtlDspNum);
    const bool noColours = GetFlagIncludeMaterial() != 0;
    const bool bindTexture = GetFlagIncludeTexture() != 0;
    uint16_t k = 0;
    for (CMaterial* mtl : *m_pMaterialList) {
        if (k == m_usMtlDspNum)
            break;
        MtlDspList_t& rec = m_pMtlDspList[k];
        rec.textured = mtl->m_ucTextured == 1 ? 1 : 0;
        float ambient[4], diffuse[4], specular[4];
        mtl->GetMatProperty(ambient, diffuse, specular);
        short twoSide = mtl->GetTwoSide();

        GLuint list = first + k;
        glNewList(list, GL_COMPILE);
        if (mtl->m_uiTextureID != 0xFFFFFFFFu) {
            if (!noColours) {
                static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                glColor4fv(white);
                glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
            }
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            if (bindTexture)
                glBindTexture(GL_TEXTURE_2D, mtl->m_uiTextureID);
        } else if (!noColours) {
            glColor4fv(diffuse);
            glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, diffuse);
            rec.plain = rec.textured ? 0 : 1;
            for (int c = 0; c < 4; c++)
                rec.colour[c] = diffuse[c];
        }
        glEndList();

        rec.list = list;
        rec.twoSide = (uint16_t)twoSide;
        rec.u = mtl->m_TexMapInfo.info[3];
        rec.v = mtl->m_TexMapInfo.info[4];
        if (m_usHeader[QX_HEADER_TEXTURE_ANI] == 1) {
            int aniNum = 0;
            TEXMAP_ANI_s* ani = nullptr;
            mtl->GetTexMapAni(aniNum, &ani);
            rec.texAniNum = (uint32_t)aniNum;
            rec.texAni = ani;
        }
        k++;
    }
}

// Deletes every material display list and the table.
void CQXRender::DeleteMtlDspList()
{
    if (m_pMtlDspList == nullptr)
        return;
    for (uint16_t k = 0; k < m_usMtlDspNum; k++)
        glDeleteLists(m_pMtlDspList[k].list, 1);
    delete[] m_pMtlDspList;
    m_pMtlDspList = nullptr;
    m_usMtlDspNum = 0;
}

// ---------------------------------------------------------------------------
// Node tags, parents and LOD levels
// ---------------------------------------------------------------------------

// 0 for "GRP_", 1 for "CPH_", 2 for anything else; exact upper case,
// "GRP_" tested first.
short CQXRender::GetTagNumber(const char* name)
{
    name = NameOf(name);
    if (std::strncmp(name, "GRP_", 4) == 0)
        return QX_TAG_GRP;
    if (std::strncmp(name, "CPH_", 4) == 0)
        return QX_TAG_CPH;
    return QX_TAG_NODE;
}

// 1 for a name beginning "LOD_".
char CQXRender::GetTagIs_LOD(const char* name)
{
    return std::strncmp(NameOf(name), "LOD_", 4) == 0 ? 1 : 0;
}

// Tags every node, recounts the children and links each node to its parent
// by name; skinned meshes get the node index of each offset's bone.
void CQXRender::SearchParentIndex()
{
    std::vector<CNodeObject*>& nodes = *m_pNodeList;
    const size_t n = nodes.size();
    for (size_t i = 0; i < n; i++) {
        CNodeObject* node = nodes[i];
        node->m_uiChildNum = 0;
        node->SetNodeTag(GetTagNumber(node->m_pNodeName));
        if (node->GetNodeTag() == QX_TAG_GRP)
            m_iGRP_PivotIndex = (int32_t)i;
    }
    for (size_t i = 0; i < n; i++) {
        CNodeObject* node = nodes[i];
        const char* parent = node->m_pParentName;
        if (parent != nullptr && std::strcmp(parent, "Scene Root") == 0) {
            node->SetParentDummy(-1);
        } else if (parent != nullptr) {
            // Every node of that name counts the child; the last one is its parent.
            for (size_t j = 0; j < n; j++) {
                if (std::strcmp(NameOf(nodes[j]->m_pNodeName), parent) != 0)
                    continue;
                nodes[j]->m_uiChildNum++;
                node->SetParentDummy((short)nodes[j]->m_usNodeIndex);
            }
        }
        if (node->m_sNodeType != QX_NODE_MESH || node->GetNodeTag() == QX_TAG_GRP)
            continue;
        CMesh* mesh = static_cast<CMesh*>(node);
        if (!mesh->m_ucSkinned || mesh->m_pOffset == nullptr)
            continue;
        for (uint32_t k = 0; k < mesh->m_uiOffsetNum; k++) {
            PY_OFFSET_s& off = mesh->m_pOffset[k];
            off.boneIndex = 0;
            for (size_t j = 0; j < n; j++) {
                if (std::strcmp(NameOf(nodes[j]->m_pNodeName), NameOf(off.boneName)) == 0) {
                    off.boneIndex = nodes[j]->m_usNodeIndex;
                    break;
                }
            }
        }
    }
}

// Level 1 for "LOD_" nodes, level 0 for the others; the Lod flag says
// whether there is any.
void CQXRender::GenLodLevel()
{
    SetFlagLod(0);
    for (CNodeObject* node : *m_pNodeList) {
        if (GetTagIs_LOD(node->m_pNodeName)) {
            node->SetLodLevel(1);
            SetFlagLod(1);
        } else {
            node->SetLodLevel(0);
        }
    }
}

// ---------------------------------------------------------------------------
// Scratch arrays
// ---------------------------------------------------------------------------

// The largest face count of the mesh nodes a draw fills the scratch for:
// those holding both their vertices and their faces (0 without any). The
// counts are compared whole: a mesh of more faces than a signed 16-bit
// count holds is drawn like any other and needs its room.
int CQXRender::GetMaxFaceFerNode()
{
    uint32_t most = 0;
    for (CNodeObject* node : *m_pNodeList) {
        if (node->m_sNodeType != QX_NODE_MESH)
            continue;
        const CMesh* mesh = static_cast<CMesh*>(node);
        if (mesh->m_pVertex != nullptr && mesh->m_pFace != nullptr)
            most = std::max(most, mesh->GetFaceNumber());
    }
    return most > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)most;
}

// The largest vertex count of the mesh nodes that hold their vertices (0
// without any), compared whole.
int CQXRender::GetMaxVertFerNode()
{
    uint32_t most = 0;
    for (CNodeObject* node : *m_pNodeList) {
        if (node->m_sNodeType != QX_NODE_MESH)
            continue;
        const CMesh* mesh = static_cast<CMesh*>(node);
        if (mesh->m_pVertex != nullptr)
            most = std::max(most, mesh->GetVertexNumber());
    }
    return most > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)most;
}

// Grows the global arrays (they never shrink).
void CQXRender::GetMeshTempListMem(int faces, int vertices)
{
    CQXVertexData* vd = qxh_GlobalVertexData();
    vd->SetFaceNum(faces);
    vd->SetVertNum(vertices);
}

// Another model or the map may have grown (and so moved) the arrays.
void CQXRender::RefreshGlobalVertexData()
{
    CQXVertexData* vd = qxh_GlobalVertexData();
    m_pNormalBuffer = vd->GetNormalPointer();
    m_pVertexBuffer = vd->GetVertexPointer();
    m_pTVertexBuffer = vd->GetTVertexPointer();
    m_pBipadVertex = vd->GetBipadVertexPointer();
}

// ---------------------------------------------------------------------------
// Helpers the game does not call
// ---------------------------------------------------------------------------

// The next pick id for every mesh node.
void CQXRender::GenSelectList()
{
    for (CNodeObject* node : *m_pNodeList)
        if (node->m_sNodeType == QX_NODE_MESH)
            node->m_uiSpare = (uint32_t)qxu_Select_ID_GetNum();
}

// A display list per rigid mesh (not skinned, and not marked by its second
// flag while header word 8 is 0) that draws it through vertex arrays: by
// material groups, with the materials' lists when they bind textures, the
// default material when it has none, culling off for two-sided materials.
// The arrays are read while the list is compiled, so the list keeps the
// mesh as it is now.
void CQXRender::GenObjDspList()
{
    RefreshGlobalVertexData();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (CNodeObject* node : *m_pNodeList) {
        if (node->m_sNodeType != QX_NODE_MESH)
            continue;
        CMesh* mesh = static_cast<CMesh*>(node);
        if (mesh->m_ucSkinned || (mesh->m_ucSecondFlag == 1 && m_usHeader[QX_HEADER_DISPLAY_LISTS] == 0))
            continue;
        if (mesh->m_pVertex == nullptr || mesh->m_pFace == nullptr)
            continue;
        if (mesh->m_uiDisplayList != 0xFFFFFFFFu)
            glDeleteLists(mesh->m_uiDisplayList, 1);
        mesh->m_uiDisplayList = glGenLists(1);
        glNewList(mesh->m_uiDisplayList, GL_COMPILE);
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT);
        glVertexPointer(3, GL_FLOAT, 0, m_pVertexBuffer);
        glNormalPointer(GL_FLOAT, 0, m_pNormalBuffer);
        glTexCoordPointer(3, GL_FLOAT, 0, m_pTVertexBuffer);

        // The groups to draw: the whole mesh under its one material (or
        // none), or each face list by material.
        struct Group {
            int mtl;
            const uint16_t* idx;
            uint32_t n;
        };
        std::vector<Group> groups;
        if (mesh->m_usMtlIDNum <= 1 || mesh->m_pFaceMtlList == nullptr) {
            int mtl = mesh->m_usMtlIDNum >= 1 && mesh->m_pMtlIDList != nullptr ? mesh->m_pMtlIDList[0] : -1;
            groups.push_back({mtl, nullptr, mesh->m_uiFaceNum});
        } else {
            for (const FACE_MTL_s& fl : *mesh->m_pFaceMtlList)
                groups.push_back({(int)fl.mtlID, fl.face, fl.faceNum});
        }
        for (const Group& g : groups) {
            const MtlDspList_t* rec =
                g.mtl >= 0 && g.mtl < (int)m_usMtlDspNum ? &m_pMtlDspList[g.mtl] : nullptr;
            const bool textured = rec != nullptr && rec->textured;
            int corners = ExpandFaces(mesh, g.idx, g.n, textured, m_pVertexBuffer, m_pNormalBuffer,
                                      m_pTVertexBuffer);
            if (textured)
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            else
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            if (rec == nullptr) {
                qxh_DefaultMaterial();
                glDisable(GL_TEXTURE_2D);
            } else {
                if (GetFlagIncludeTexture())
                    glCallList(rec->list);
                if (!textured)
                    glDisable(GL_TEXTURE_2D);
                if (rec->twoSide == 1)
                    glDisable(GL_CULL_FACE);
            }
            glDrawArrays(GL_TRIANGLES, 0, corners);
            if (rec != nullptr && rec->twoSide == 1)
                glEnable(GL_CULL_FACE);
            glEnable(GL_TEXTURE_2D);
        }
        glPopAttrib();
        glEndList();
    }
    glPopClientAttrib();
}

// The node at the node iterator and its subtree, at frame 20, on the
// renderer's own matrix stack; every push is popped again.
bool CQXRender::GenObjMatrixPreCalc()
{
    if (m_itNode == m_pNodeList->end())
        return false;
    CNodeObject* node = *m_itNode;
    if ((uint16_t)node->m_sNodeType == 0xFFFF)
        return false;
    m_uiCurFrame = 20;
    QX_NODE_TM_s tm;
    std::memcpy(tm.tm, node->m_fLocalTM, sizeof(tm.tm));
    m_pMatrix->PushMatrix();
    if (node->m_pSamAnimation != nullptr) {
        if (m_usHeader[QX_HEADER_SAMPLED] == 1)
            AnimationSampleOneFrame(tm, node->m_pSamAnimation);
        else
            AnimationSample(tm, node->m_pSamAnimation);
    } else {
        StaticTransform(tm);
    }
    float local[16];
    std::memcpy(local, m_pMatrix->GetMatrix(), sizeof(local));
    (void)local;   // the result is not kept
    bool go = true;
    for (uint32_t c = 0; go && c < node->m_uiChildNum; c++) {
        ++m_itNode;
        go = GenObjMatrixPreCalc();
    }
    m_pMatrix->PopMatrix();
    return go;
}
