// QXRenderMapDraw.cpp: the node walks and the mesh drawing of the render map.
//
// The scene map's passes (QXSceneMapDraw.cpp) hand each listed node to one
// of two walks: NodeProcess draws one node, NodeProcessTree one subtree.
// A top-level node (or subtree root) is drawn only when it passes the
// visibility test of the pass: in a near pass (visibility mode 1) a
// rectangle laid out around the player along the camera's heading, in a far
// pass (mode 2) the culling frustum of the last Draw. A node's LOD level
// (1 near only, 2 far only, 0 both) must agree with the test's answer.
// Meshes are drawn in immediate mode under their world matrix, in their
// material's display list; within a pass, meshes that follow one another
// with the same material and world matrix share one glBegin, and a mesh
// wholly outside the view volume is not handed to GL. With batched drawing
// (QXRenderMapBatch.cpp) the meshes prepared for it draw in batches
// instead, and only the others this way.
//
// Also here: the display-list walks NodeEnum / NodeEnumTree, which compose
// the node matrices on the map's own matrix stack, NodeEnumDummy, and the
// clipped drawing of one mesh, none of which the passes use.
#include "QXRenderMap.h"

#include <cstring>

#include <GL/gl.h>

#include "Mesh.h"
#include "QXClip.h"
#include "QXGL.h"   // qx_ matrix calls
#include "QXMatrix.h"

// ---------------------------------------------------------------------------
// Constants and globals
// ---------------------------------------------------------------------------

// Visibility modes of the passes.
static const int VISIBLE_NEAR = 1;
static const int VISIBLE_FAR = 2;

// The material of a mesh without materials (or whose material is missing).
static const float DEFAULT_AMBIENT[4] = {0.1f, 0.1f, 0.1f, 1.0f};
static const float DEFAULT_DIFFUSE[4] = {0.5f, 0.5f, 0.5f, 1.0f};
static const float DEFAULT_SPECULAR[4] = {0.9f, 0.9f, 0.9f, 1.0f};

// The visibility value a subtree walk carries from node to node: one value
// for every map of the process, 0 when the library loads. NodeEnumTree
// keeps one of its own.
static short s_sTreeVisible = 0;
static short s_sEnumTreeVisible = 0;

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// The material record of id; null for an id that names no material (such
// a mesh draws in the default material).
static const MtlDspList_t* MtlRecord(const MtlDspList_t* table, uint16_t count, int id)
{
    if (table == nullptr || id < 0 || id >= (int)count)
        return nullptr;
    return &table[id];
}

// The number of material ids a mesh really has.
static int MtlIdCount(const CMesh* mesh)
{
    return mesh->m_pMtlIDList != nullptr ? mesh->m_usMtlIDNum : 0;
}

// The mesh a node draws in one material and that material's record (null
// for the default material); null when the node draws nothing in the
// immediate-mode passes: not a mesh, a hidden collision plane, or a mesh of
// several materials.
static CMesh* SingleMaterialMesh(CNodeObject* node, const MtlDspList_t* table, uint16_t count,
                                 const MtlDspList_t** rec)
{
    if (node == nullptr || node->m_sNodeType != QX_NODE_MESH || node->GetFlagCPH_Plane())
        return nullptr;
    CMesh* mesh = static_cast<CMesh*>(node);
    const int ids = MtlIdCount(mesh);
    if (ids > 1)
        return nullptr;
    *rec = ids == 1 ? MtlRecord(table, count, mesh->m_pMtlIDList[0]) : nullptr;
    return mesh;
}

// The default grey material on both faces.
static void DefaultMaterial()
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, DEFAULT_AMBIENT);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, DEFAULT_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, DEFAULT_SPECULAR);
}

// The subtree walk of NodeProcessTree and NodeEnumTree: visit(root), then
// as many following nodes of the list as each visited node opens child
// steps, the cursor moving one node-list step per node. The open levels are
// kept here (the walk never recurses), so a deep chain in a damaged file
// cannot exhaust the program's stack; the walk ends at the list's end or
// past the cursor's 16-bit range. open is the walk's scratch (child steps
// left at each open level), kept by the caller so that a walk allocates
// nothing once it has grown.
template <class Visit>
static void WalkSubtree(const std::vector<CNodeObject*>& nodes, uint16_t& cursor, CNodeObject* root,
                        std::vector<uint32_t>& open, Visit visit)
{
    open.clear();
    uint32_t steps = visit(root);
    if (steps > 0)
        open.push_back(steps);
    while (!open.empty()) {
        const size_t next = (size_t)cursor + 1;
        if (open.back() == 0 || next >= nodes.size() || next > 0xFFFF) {
            open.pop_back();
            continue;
        }
        open.back()--;
        cursor = (uint16_t)next;
        steps = visit(nodes[next]);
        if (steps > 0)
            open.push_back(steps);
    }
}

// ---------------------------------------------------------------------------
// Visibility
// ---------------------------------------------------------------------------

// The visibility of a top-level node in the current pass: the rectangle
// test in a near pass, the culling frustum in a far pass (2 inside).
short CQXRenderMap::GetCalcVisibility(CNodeObject* node)
{
    return CalcVisibilityAt(CQXVector(node->m_fNodeTM[0], node->m_fNodeTM[1], node->m_fNodeTM[2]));
}

short CQXRenderMap::CalcVisibilityAt(CQXVector p)
{
    if (m_iVisibleMode == VISIBLE_NEAR)
        return CalcVisibilityLength(p);
    if (m_iVisibleMode == VISIBLE_FAR)
        return m_pViewVolume->Inside(p) ? (short)VISIBLE_FAR : (short)0;
    return 0;
}

// The near rectangle: side across the view, ahead and behind along it, the
// heading choosing which of the four axis directions the view runs along.
// The rectangle is kept in the front box corners (x and y); p is visible
// (the visibility mode is answered) when it lies strictly inside in x and y.
short CQXRenderMap::CalcVisibilityLength(CQXVector p)
{
    const float a = m_fCameraAngle;
    const CQXVector& P = m_vPlayerPos;
    float lx, hx, ly, hy;
    if (a >= -45.0f && a < 45.0f) {   // along +y
        lx = P.x - m_fRangeSide;
        hx = P.x + m_fRangeSide;
        ly = P.y - m_fRangeBehind;
        hy = P.y + m_fRangeAhead;
    } else if (a >= 45.0f && a < 135.0f) {   // along -x
        lx = P.x - m_fRangeAhead;
        hx = P.x + m_fRangeBehind;
        ly = P.y - m_fRangeSide;
        hy = P.y + m_fRangeSide;
    } else if (a >= -135.0f && a < -45.0f) {   // along +x
        lx = P.x - m_fRangeBehind;
        hx = P.x + m_fRangeAhead;
        ly = P.y - m_fRangeSide;
        hy = P.y + m_fRangeSide;
    } else if ((a >= 135.0f && a <= 180.0f) || (a >= -180.0f && a < -135.0f)) {   // along -y
        lx = P.x - m_fRangeSide;
        hx = P.x + m_fRangeSide;
        ly = P.y - m_fRangeAhead;
        hy = P.y + m_fRangeBehind;
    } else {
        return 0;   // no heading (outside -180 to 180, or not a number)
    }
    m_vFrontMin.x = lx;
    m_vFrontMin.y = ly;
    m_vFrontMax.x = hx;
    m_vFrontMax.y = hy;
    if (lx < p.x && p.x < hx && ly < p.y && p.y < hy)
        return (short)m_iVisibleMode;
    return 0;
}

// 1 when p lies strictly inside the square of half side r around the
// player (x and y), whatever the heading.
short CQXRenderMap::CalcVisibilityLength2(CQXVector p, float r)
{
    const CQXVector& P = m_vPlayerPos;
    return (P.x - r < p.x && p.x < P.x + r && P.y - r < p.y && p.y < P.y + r) ? 1 : 0;
}

// 1 when the node lies strictly inside the LOD square around the player,
// else 2.
int CQXRenderMap::GetLodLevelData(CNodeObject* node)
{
    const float r = (float)m_sLodLength;
    const CQXVector& P = m_vPlayerPos;
    const float x = node->m_fNodeTM[0], y = node->m_fNodeTM[1];
    return (P.x - r < x && x < P.x + r && P.y - r < y && y < P.y + r) ? 1 : 2;
}

// 1 when every component of v lies strictly between min and max.
short CQXRenderMap::IsMaxAndMinValue(CQXVector v, float min, float max)
{
    return (min < v.x && v.x < max && min < v.y && v.y < max && min < v.z && v.z < max) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Node walks of the passes
// ---------------------------------------------------------------------------

// The node at the current node index, or null past the node list.
CNodeObject* CQXRenderMap::CurrentNode()
{
    if (m_usCurNodeIndex >= m_pNodeList->size())
        return nullptr;
    return (*m_pNodeList)[m_usCurNodeIndex];
}

// One listed node: a child is always visible (value 1), a top-level node
// takes the pass's test; drawn when visible at its LOD level.
void CQXRenderMap::NodeProcess()
{
    CNodeObject* node = CurrentNode();
    if (node == nullptr)
        return;
    m_sVisibleResult = 0;
    if (node->m_sParentIndex != -1)
        m_sVisibleResult = 1;
    else
        m_sVisibleResult = GetCalcVisibility(node);
    const short lod = node->GetLodLevel();
    if (m_sVisibleResult != 0 && (lod == 0 || lod == m_sVisibleResult)) {
        node->SetFlagIsDraw(1);
        DrawMeshNode(node);
    }
}

// One listed subtree root and what follows it. The visibility value is
// shared along the walk: a top-level node sets it from the pass's test, a
// jump or up node sets it to 1, any other child keeps what the node before
// it left. A node whose value is 0, or whose LOD level disagrees, ends its
// step; a mesh is drawn and its own children are not walked; any other node
// walks as many following nodes as it has children, one node-list step
// each. The walk keeps its open levels itself (the modelview is the same at
// every level), so a deep chain in a damaged file cannot exhaust the GL
// matrix stack or the program's.
void CQXRenderMap::NodeProcessTree()
{
    // Visits one node; answers the child steps it opens.
    auto visit = [this](CNodeObject* node) -> uint32_t {
        if (node->m_sParentIndex == -1)
            s_sTreeVisible = GetCalcVisibility(node);
        else if (node->GetFlagIsJMP() || node->GetFlagIsUP())
            s_sTreeVisible = 1;
        if (s_sTreeVisible == 0)
            return 0;
        const short lod = node->GetLodLevel();
        if (lod != 0 && lod != s_sTreeVisible)
            return 0;
        node->SetFlagIsDraw(1);
        if (node->m_sNodeType == QX_NODE_MESH) {
            DrawMeshNode(node);
            return 0;
        }
        return node->m_uiChildNum;
    };

    CNodeObject* root = CurrentNode();
    if (root == nullptr)
        return;
    WalkSubtree(*m_pNodeList, m_usCurNodeIndex, root, m_walkOpen, visit);
}

// ---------------------------------------------------------------------------
// Kept visibility lists
// ---------------------------------------------------------------------------

// What a kept list entry is.
enum : uint8_t {
    LIST_ENTRY_SKIP = 0,   // names no node: passed over
    LIST_ENTRY_WALK = 1,   // walked from the node itself (a subtree root)
    LIST_ENTRY_TOP = 2,    // a top-level node drawing nothing below it: the pass's test
    LIST_ENTRY_CHILD = 3   // a child node walked on its own: visible (value 1)
};

void CQXRenderMap::ForgetListEntries()
{
    m_listEntries[0].clear();
    m_listEntries[1].clear();
}

void CQXRenderMap::ProcessList(const std::vector<int>* list, bool trees)
{
    if (list == nullptr)
        return;
    // The list as it is kept; kept anew when an entry or the node list's
    // length changed (reading the list's entries costs little next to
    // reading the nodes they name).
    ListEntries_t& kept = m_listEntries[trees ? 1 : 0][list];
    bool same = kept.entries.size() == list->size() && kept.nodes == m_pNodeList->size();
    for (size_t i = 0; i < list->size() && same; i++)
        same = (uint16_t)((*list)[i] & 0xFFFF) == kept.entries[i].node;
    if (!same) {
        kept.nodes = m_pNodeList->size();
        kept.entries.assign(list->size(), ListEntry_t());
        for (size_t i = 0; i < list->size(); i++) {
            ListEntry_t& e = kept.entries[i];
            const size_t index = (size_t)((*list)[i] & 0xFFFF);
            e.node = (uint16_t)index;
            if (index >= m_pNodeList->size())
                continue;   // LIST_ENTRY_SKIP
            CNodeObject* node = (*m_pNodeList)[index];
            if (node == nullptr) {
                e.kind = LIST_ENTRY_WALK;   // the walks pass it over themselves
                continue;
            }
            e.p[0] = node->m_fNodeTM[0];
            e.p[1] = node->m_fNodeTM[1];
            e.p[2] = node->m_fNodeTM[2];
            e.lod = node->GetLodLevel();
            const bool top = node->m_sParentIndex == -1;
            if (!trees)
                e.kind = top ? LIST_ENTRY_TOP : LIST_ENTRY_CHILD;
            else   // a mesh root ends its walk at itself; a child root takes the walk's value
                e.kind = top && node->m_sNodeType == QX_NODE_MESH ? LIST_ENTRY_TOP : LIST_ENTRY_WALK;
        }
    }
    for (const ListEntry_t& e : kept.entries) {
        if (e.kind == LIST_ENTRY_SKIP)
            continue;
        m_usCurNodeIndex = e.node;
        if (e.kind == LIST_ENTRY_WALK) {
            if (trees)
                NodeProcessTree();
            else
                NodeProcess();
            continue;
        }
        // As NodeProcess and NodeProcessTree visit the node.
        const short visible = e.kind == LIST_ENTRY_CHILD ? (short)1 : CalcVisibilityAt(CQXVector(e.p[0], e.p[1], e.p[2]));
        if (trees)
            s_sTreeVisible = visible;
        else
            m_sVisibleResult = visible;
        if (visible == 0 || (e.lod != 0 && e.lod != visible))
            continue;
        CNodeObject* node = (*m_pNodeList)[e.node];
        node->SetFlagIsDraw(1);
        DrawMeshNode(node);
    }
}

// ---------------------------------------------------------------------------
// Mesh drawing
// ---------------------------------------------------------------------------

// One mesh under the current modelview, in immediate mode: hidden
// collision planes are not drawn; a mesh without material (or whose
// material the table lacks) in the default grey with texturing off; a
// textured material through its display list, with back-face culling off
// while a two-sided one draws; an untextured one in its colour with
// texturing off. A mesh of several materials is not drawn.
void CQXRenderMap::DrawObjList(CNodeObject* node)
{
    const MtlDspList_t* rec = nullptr;
    CMesh* mesh = SingleMaterialMesh(node, m_pMtlDspList, m_usMtlDspNum, &rec);
    if (mesh == nullptr)
        return;

    if (rec == nullptr) {
        DefaultMaterial();
        glDisable(GL_TEXTURE_2D);
        EmitMeshTrianglesInView(mesh, false);
        glEnable(GL_TEXTURE_2D);
    } else if (rec->textured) {
        glCallList(rec->list);
        if (rec->twoSide == 1)
            glDisable(GL_CULL_FACE);
        EmitMeshTrianglesInView(mesh, true);
        if (rec->twoSide == 1)
            glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_TEXTURE_2D);
        glCallList(rec->list);
        EmitMeshTrianglesInView(mesh, false);
        glEnable(GL_TEXTURE_2D);
    }
}

void CQXRenderMap::DrawMeshNode(CNodeObject* node)
{
    if (!m_meshRun.active) {
        qx_PushMatrix();
        qx_MultMatrix(node->m_fWorldMatrix);
        DrawObjList(node);
        qx_PopMatrix();
        return;
    }
    // Pushing, multiplying and popping around a node that draws nothing
    // changes nothing.
    const MtlDspList_t* rec = nullptr;
    CMesh* mesh = SingleMaterialMesh(node, m_pMtlDspList, m_usMtlDspNum, &rec);
    if (mesh == nullptr)
        return;
    const bool textured = rec != nullptr && rec->textured;
    if (m_batch.open) {
        if (BatchMeshNode(node, rec))
            return;
        // Drawn on its own, after the batches so far, under the state the
        // walk has left.
        FlushBatches();
        TrackMaterial(rec);
        TrackLastCorner(mesh, textured);
    }
    if (m_meshRun.open && rec == m_meshRun.rec &&
        std::memcmp(node->m_fWorldMatrix, m_meshRun.world, sizeof(m_meshRun.world)) == 0) {
        EmitMeshCorners(mesh, textured, m_meshRun.view);
        return;
    }
    CloseMeshRun();
    qx_PushMatrix();
    qx_MultMatrix(node->m_fWorldMatrix);
    if (rec == nullptr) {
        DefaultMaterial();
        glDisable(GL_TEXTURE_2D);
    } else if (rec->textured) {
        glCallList(rec->list);
        if (rec->twoSide == 1)
            glDisable(GL_CULL_FACE);
    } else {
        glDisable(GL_TEXTURE_2D);
        glCallList(rec->list);
    }
    CurrentViewMatrix(m_meshRun.view);
    std::memcpy(m_meshRun.world, node->m_fWorldMatrix, sizeof(m_meshRun.world));
    m_meshRun.rec = rec;
    m_meshRun.open = true;
    glBegin(GL_TRIANGLES);
    EmitMeshCorners(mesh, textured, m_meshRun.view);
}

void CQXRenderMap::CloseMeshRun()
{
    if (!m_meshRun.open)
        return;
    m_meshRun.open = false;
    glEnd();
    const MtlDspList_t* rec = m_meshRun.rec;
    if (rec == nullptr || !rec->textured)
        glEnable(GL_TEXTURE_2D);
    else if (rec->twoSide == 1)
        glEnable(GL_CULL_FACE);
    qx_PopMatrix();
}

// ---------------------------------------------------------------------------
// Display-list walks (no pass uses them)
// ---------------------------------------------------------------------------

// The parent of a node, or null for a top-level node (or a parent index
// outside the node list).
CNodeObject* CQXRenderMap::ParentNode(CNodeObject* node)
{
    const int p = node->m_sParentIndex;
    if (p < 0 || (size_t)p >= m_pNodeList->size())
        return nullptr;
    return (*m_pNodeList)[p];
}

// Draws a node through its mesh's display list: on the map's own matrix
// stack the parent's render matrix (for a child) gives the node's render
// matrix, the world matrix is added, and GL's modelview is loaded with the
// view matrix times the result.
void CQXRenderMap::EnumDraw(CNodeObject* node, CNodeObject* parent)
{
    m_pMatrix->PushMatrix();
    if (parent != nullptr)
        m_pMatrix->MultMatrix(parent->m_fRenderMatrix);
    std::memcpy(node->m_fRenderMatrix, m_pMatrix->GetMatrix(), sizeof(node->m_fRenderMatrix));
    m_pMatrix->MultMatrix(node->m_fWorldMatrix);
    CQXMatrix gl(*m_pViewMatrix);
    gl.MultMatrix(m_pMatrix->GetMatrix());
    glLoadMatrixf(gl.GetMatrix());
    if (node->m_sNodeType == QX_NODE_MESH) {
        CMesh* mesh = static_cast<CMesh*>(node);
        if (mesh->m_uiDisplayList != 0xFFFFFFFFu)
            glCallList(mesh->m_uiDisplayList);
    }
    m_pMatrix->PopMatrix();
}

// The display-list form of NodeProcess: the node's drawn flag is cleared
// first; a child is drawn (value 1) only when its parent was.
void CQXRenderMap::NodeEnum()
{
    CNodeObject* node = CurrentNode();
    if (node == nullptr)
        return;
    node->SetFlagIsDraw(0);
    CNodeObject* parent = ParentNode(node);
    if (node->m_sParentIndex != -1) {
        if (parent == nullptr || !parent->GetFlagIsDraw())
            return;
        m_sVisibleResult = 1;
    } else {
        m_sVisibleResult = GetCalcVisibility(node);
    }
    const short lod = node->GetLodLevel();
    if (m_sVisibleResult == 0 || (lod != 0 && lod != m_sVisibleResult))
        return;
    node->SetFlagIsDraw(1);
    EnumDraw(node, parent);
}

// The display-list form of NodeProcessTree: each node clears its drawn
// flag first; a child is considered only when its parent was drawn and
// keeps the walk's value (jump and up nodes are not special); the children
// of an "ALP_" node are skipped.
void CQXRenderMap::NodeEnumTree()
{
    auto visit = [this](CNodeObject* node) -> uint32_t {
        node->SetFlagIsDraw(0);
        CNodeObject* parent = ParentNode(node);
        if (node->m_sParentIndex != -1) {
            if (parent == nullptr || !parent->GetFlagIsDraw())
                return 0;
        } else {
            s_sEnumTreeVisible = GetCalcVisibility(node);
        }
        if (s_sEnumTreeVisible == 0)
            return 0;
        const short lod = node->GetLodLevel();
        if (lod != 0 && lod != s_sEnumTreeVisible)
            return 0;
        node->SetFlagIsDraw(1);
        if (node->m_sNodeType == QX_NODE_MESH) {
            EnumDraw(node, parent);
            return 0;
        }
        if (node->GetNodeTag() == QX_MAP_TAG_ALP)
            return 0;
        return node->m_uiChildNum;
    };

    CNodeObject* root = CurrentNode();
    if (root == nullptr)
        return;
    WalkSubtree(*m_pNodeList, m_usCurNodeIndex, root, m_walkOpen, visit);
}

// Moves the node cursor past the node at the cursor and its descendants
// (they follow it in the node list, child count by child count).
void CQXRenderMap::NodeEnumDummy()
{
    const std::vector<CNodeObject*>::iterator end = m_pNodeList->end();
    uint64_t left = 1;
    while (left > 0 && m_itNode != end) {
        left--;
        left += (*m_itNode)->m_uiChildNum;
        ++m_itNode;
    }
}

// ---------------------------------------------------------------------------
// Clipped drawing (no pass uses it)
// ---------------------------------------------------------------------------

// One mesh node culled and clipped in software, as the model library
// draws it, with the clip camera position as the eye: placed and projected
// by the caller's modelview and projection, handed to GL in normalized
// device coordinates with both GL matrices at identity. Each face list of
// a mesh of several materials is clipped and drawn on its own. Back-face
// culling is left off.
void CQXRenderMap::DrawObjListClip(CNodeObject* node)
{
    CQXMatrix c;
    CQXVector eye;
    CMesh* mesh = qxh_BeginClippedDraw(node, m_vClipCameraPos, c, eye);
    if (mesh == nullptr)
        return;

    RefreshGlobalVertexData();
    CQXClip clip;
    clip.calcViewVolumePlanes(nullptr, nullptr, c.GetMatrix());
    const int ids = MtlIdCount(mesh);
    if (ids <= 1) {
        const MtlDspList_t* rec =
            ids == 1 ? MtlRecord(m_pMtlDspList, m_usMtlDspNum, mesh->m_pMtlIDList[0]) : nullptr;
        const int n = qxh_ClipMeshFaces(mesh, nullptr, mesh->m_uiFaceNum, c, clip, eye,
                                        m_pVertexBuffer, m_pNormalBuffer, m_pTVertexBuffer);
        qxh_DrawClippedFaces(rec, n, m_pVertexBuffer, m_pNormalBuffer, m_pTVertexBuffer);
    } else if (mesh->m_pFaceMtlList != nullptr) {
        for (const FACE_MTL_s& group : *mesh->m_pFaceMtlList) {
            const int n = qxh_ClipMeshFaces(mesh, group.face, group.faceNum, c, clip, eye,
                                            m_pVertexBuffer, m_pNormalBuffer, m_pTVertexBuffer);
            qxh_DrawClippedFaces(MtlRecord(m_pMtlDspList, m_usMtlDspNum, group.mtlID), n,
                                 m_pVertexBuffer, m_pNormalBuffer, m_pTVertexBuffer);
        }
    }
    qxh_EndClippedDraw();
}
