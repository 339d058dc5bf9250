// ModelDraw.cpp: drawing a model at its current frame through the node walk.
//
// Draw walks the node tree in file order (each node's children follow it,
// depth first), builds each node's model-space matrix on the renderer's own
// CQXMatrix stack from its animation or static transform, and draws each
// mesh node through one of the two rigid paths (immediate mode or vertex
// arrays, by the render type) or through the one-bone skinning path. The
// caller's modelview matrix places the model. All triangle data goes
// through the one global CQXVertexData, whose addresses are taken afresh at
// every draw because another model or the map may have grown (and so moved)
// its arrays.
#include "QXModel.h"

#include <cstring>

#include <GL/gl.h>

#include "DefaultMaterial.h"
#include "QXGL.h"           // the matrix, texture and vertex-array wrappers
#include "QXVertexData.h"   // capacities of the global scratch arrays

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// Texture unit code of GL_TEXTURE_2D for qx_TextureEnable / qx_TextureDisable.
static const int QX_TEX2D = 1;
// Matrix code of the modelview stack for qx_GetMatrix.
static const int QX_MODELVIEW = 0;

// Floats each per-face scratch buffer holds.
static size_t FaceBufferFloats()
{
    return (size_t)qxh_GlobalVertexData()->m_iFaceNum * 27;
}

// A mesh has something to draw when its vertex and face arrays are there.
static bool HasGeometry(const CMesh* m)
{
    return m->m_pVertex != nullptr && m->m_pFace != nullptr && m->m_uiFaceNum > 0;
}

// Writes the corners of faces into the scratch buffers, three floats per
// corner: the position (from pos, indexed by the face's vertex index), its
// smooth normal when nbuf is given, and the texture vertex of the face's
// texture face when tbuf is given, moved back by (du, dv). idx lists face
// numbers (null: faces 0 to n - 1). Faces past the mesh, and faces that
// would not fit the buffers, are left out. Answers the corners written.
static int ExpandCorners(const CMesh* m, const uint16_t* idx, uint32_t n, const float* pos, float* vbuf,
                         float* nbuf, float* tbuf, float du, float dv)
{
    const size_t capacity = FaceBufferFloats();
    const bool tex = tbuf != nullptr && m->m_pTFace != nullptr && m->m_pTVertex != nullptr;
    const float* normals = m->m_pSmoothNormal;
    size_t out = 0;
    for (uint32_t k = 0; k < n; k++) {
        const uint32_t f = idx != nullptr ? idx[k] : k;
        if (f >= m->m_uiFaceNum)
            continue;
        if ((out + 3) * 3 > capacity)
            break;
        for (int c = 0; c < 3; c++) {
            const uint32_t vi = m->m_pFace[(size_t)f * 3 + c];
            float* v = vbuf + out * 3;
            std::memcpy(v, pos + (size_t)vi * 3, 3 * sizeof(float));
            if (nbuf != nullptr) {
                float* nn = nbuf + out * 3;
                if (normals != nullptr) {
                    std::memcpy(nn, normals + (size_t)vi * 3, 3 * sizeof(float));
                } else {
                    nn[0] = 0.0f;
                    nn[1] = 0.0f;
                    nn[2] = 1.0f;
                }
            }
            if (tbuf != nullptr) {
                float* t = tbuf + out * 3;
                const uint32_t ti = tex ? m->m_pTFace[(size_t)f * 3 + c] : 0;
                if (tex && ti < m->m_uiTVertexNum) {
                    const float* src = m->m_pTVertex + (size_t)ti * 3;
                    t[0] = src[0] - du;
                    t[1] = src[1] - dv;
                    t[2] = src[2];
                } else {
                    t[0] = t[1] = t[2] = 0.0f;
                }
            }
            out++;
        }
    }
    return (int)out;
}

// The texture-animation shift of a material at a frame. Entries past the
// material's last one hold its last shift (a frame beyond the animation
// must not read past the entries); no entries, no shift.
static void TextureShift(const MtlDspList_t* rec, uint32_t frame, float& du, float& dv)
{
    du = dv = 0.0f;
    if (rec == nullptr || rec->texAni == nullptr || rec->texAniNum == 0)
        return;
    const uint32_t i = frame < rec->texAniNum ? frame : rec->texAniNum - 1;
    du = rec->texAni[i].ani[1];
    dv = rec->texAni[i].ani[2];
}

// One corner in immediate mode: normal, texture coordinate (2 or 3 floats,
// none for 0) and vertex.
static void ImmediateCorner(const CMesh* m, uint32_t f, int c, int texFloats)
{
    const uint32_t vi = m->m_pFace[(size_t)f * 3 + c];
    if (m->m_pSmoothNormal != nullptr)
        glNormal3fv(m->m_pSmoothNormal + (size_t)vi * 3);
    else
        glNormal3f(0.0f, 0.0f, 1.0f);
    if (texFloats > 0) {
        float t[3] = {0.0f, 0.0f, 0.0f};
        if (m->m_pTFace != nullptr && m->m_pTVertex != nullptr) {
            const uint32_t ti = m->m_pTFace[(size_t)f * 3 + c];
            if (ti < m->m_uiTVertexNum)
                std::memcpy(t, m->m_pTVertex + (size_t)ti * 3, sizeof(t));
        }
        if (texFloats == 2)
            glTexCoord2f(t[0], t[1]);
        else
            glTexCoord3f(t[0], t[1], t[2]);
    }
    glVertex3fv(m->m_pVertex + (size_t)vi * 3);
}

// One GL_TRIANGLES bracket over faces idx (null: faces 0 to n - 1).
static void ImmediateFaces(const CMesh* m, const uint16_t* idx, uint32_t n, int texFloats)
{
    glBegin(GL_TRIANGLES);
    for (uint32_t k = 0; k < n; k++) {
        const uint32_t f = idx != nullptr ? idx[k] : k;
        if (f >= m->m_uiFaceNum)
            continue;
        for (int c = 0; c < 3; c++)
            ImmediateCorner(m, f, c, texFloats);
    }
    glEnd();
}

// n vertices of the set arrays with texturing and the texture-coordinate
// array off (both on again after).
static void DrawArraysUntextured(int n)
{
    qx_TextureDisable(QX_TEX2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    qx_DrawArraysEXT(GL_TRIANGLES, 0, n);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    qx_TextureEnable(QX_TEX2D);
}

// ---------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------

// The whole model at the current frame.
void CQXModel::Draw()
{
    DrawNodes(true, true);
}

// Wraps the frame into the play range first, then draws on the client
// arrays the caller has set up, without the initial transform.
void CQXModel::Draw(short mode)
{
    const uint32_t end = (uint32_t)(int32_t)m_sEndFrame;
    if (mode == 0) {
        if (m_uiCurFrame >= end)
            m_uiCurFrame -= end;
    } else if (mode == 1) {
        if (m_uiCurFrame >= end)
            m_uiCurFrame = (uint32_t)(int32_t)m_sStartFrame;
    }
    DrawNodes(false, false);
}

// Draw's walk: each top-level subtree once; the modelview is restored and
// the client arrays and back-face culling are left enabled.
void CQXModel::DrawNodes(bool clientArrays, bool initTransform)
{
    if (clientArrays) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glEnable(GL_CULL_FACE);
    RefreshGlobalVertexData();
    m_usTotFaceNum = 0;
    m_usTotVertsNum = 0;

    qx_PushMatrix();
    if (initTransform && GetFlagInitTransform() && m_pInitTransform != nullptr)
        qx_MultMatrix(m_pInitTransform);
    qx_GetMatrix(QX_MODELVIEW, m_pViewMatrix->GetMatrix());
    m_pMatrix->Identity();

    // The cursor is 16 bits wide.
    const size_t nodes = m_pNodeList != nullptr ? m_pNodeList->size() : 0;
    m_sNodeNum = (int16_t)(nodes > 0x7FFF ? 0x7FFF : nodes);
    OpenRun();
    for (m_sNodeCursor = 0; m_sNodeCursor < m_sNodeNum; m_sNodeCursor++)
        NodeProcess();
    CloseRun();

    qx_PopMatrix();
}

// ---------------------------------------------------------------------------
// The node walk
// ---------------------------------------------------------------------------

// The node at the cursor: its transform, its mesh, then its children (which
// follow it in the file, so each child step moves the cursor on by one). A
// "CPH_" node, and a node of the other LOD level (unless it is a "GRP_"
// node), is not drawn; its transform still places its children, so a
// skipped node with children leaves the rest of the tree where it belongs.
void CQXRender::NodeProcess()
{
    if (m_sNodeCursor < 0 || m_sNodeCursor >= m_sNodeNum)
        return;
    CNodeObject* node = (*m_pNodeList)[(size_t)m_sNodeCursor];
    if (node == nullptr)
        return;
    const short tag = node->GetNodeTag();
    const bool hidden =
        tag == QX_TAG_CPH || (tag != QX_TAG_GRP && node->GetLodLevel() != (short)GetFlagLodLevel());

    QX_NODE_TM_s tm;
    std::memcpy(tm.tm, node->m_fLocalTM, sizeof(tm.tm));
    m_pMatrix->PushMatrix();
    if (node->m_pAnimation != nullptr) {
        AnimationKey(tm, node->m_pAnimation);
    } else if (node->m_pSamAnimation != nullptr) {
        if (m_usHeader[QX_HEADER_SAMPLED] == 1)
            AnimationSampleOneFrame(tm, node->m_pSamAnimation);
        else
            AnimationSample(tm, node->m_pSamAnimation);
    } else {
        StaticTransform(tm);
    }

    m_pMatrix->PushMatrix();
    std::memcpy(node->m_fRenderMatrix, m_pMatrix->GetMatrix(), sizeof(node->m_fRenderMatrix));
    if (!hidden && node->m_sNodeType == QX_NODE_MESH)
        DrawMeshNode(static_cast<CMesh*>(node));
    m_pMatrix->PopMatrix();   // the pivot offset never reaches the children

    for (uint32_t c = 0; c < node->m_uiChildNum; c++) {
        if (m_sNodeCursor + 1 >= m_sNodeNum)
            break;   // the remaining children would be past the last node
        m_sNodeCursor++;
        NodeProcess();
    }
    m_pMatrix->PopMatrix();
}

// One mesh node with the walk's matrices. A skinned mesh is moved by its
// bones each time it is drawn (also in the draw that follows a shadow pass:
// the skinned-vertex buffer holds one mesh at a time, so reusing it would
// give every skinned mesh the last one's pose).
void CQXRender::DrawMeshNode(CMesh* mesh)
{
    if (mesh->m_ucSkinned) {
        FlushRun();
        qx_LoadIdentity();
        qx_MultMatrix(m_pMatrix->GetMatrix());
        MakeSkinningVertexList(mesh);
        if (m_ucShadow == 1)
            DrawSkinningShadow(mesh);
        else
            DrawSkinning(mesh);
        return;
    }
    if (mesh->m_ucSecondFlag != 0)
        return;
    m_pMatrix->MultMatrix(mesh->m_fPivotOffset);
    if (JoinRun(mesh))
        return;
    FlushRun();
    qx_LoadIdentity();
    qx_MultMatrix(m_pViewMatrix->GetMatrix());
    qx_MultMatrix(m_pMatrix->GetMatrix());
    switch (m_ucShadow) {
    case 0:
    case 2:
        SetTextureDataCheck(mesh);
        DrawObjList(mesh, m_eRenderType);
        break;
    case 1:
        DrawObjListShadow(mesh);
        break;
    default:
        DrawObjList(mesh, m_eRenderType);
        break;
    }
}

// Rigid meshes by the render type: 0 immediate mode, 1 vertex arrays, any
// other value nothing.
void CQXRender::DrawObjList(CNodeObject* node, E_MODEL_RENDER_TYPE type)
{
    if (type == QX_RENDER_VERTFACE)
        DrawObjList_VertFace(node);
    else if (type == QX_RENDER_VARRAY_EXT)
        DrawObjList_VArrayExt(node);
}

// The display-list walk from the node iterator on the GL matrix stack: the
// static transform through the GL wrappers (the animations act on the
// renderer's own stack), then the mesh's display list when it has one.
void CQXRender::NodeEnum()
{
    if (m_pNodeList == nullptr || m_itNode == m_pNodeList->end())
        return;
    CNodeObject* node = *m_itNode;
    qx_PushMatrix();
    QX_NODE_TM_s tm;
    std::memcpy(tm.tm, node->m_fLocalTM, sizeof(tm.tm));
    if (node->m_pAnimation != nullptr) {
        AnimationKey(tm, node->m_pAnimation);
    } else if (node->m_pSamAnimation != nullptr) {
        if (m_usHeader[QX_HEADER_SAMPLED] == 1)
            AnimationSampleOneFrame(tm, node->m_pSamAnimation);
        else
            AnimationSample(tm, node->m_pSamAnimation);
    } else {
        qx_Translate(tm.tm[0], tm.tm[1], tm.tm[2]);
        qx_Rotate(tm.tm[6], -tm.tm[3], -tm.tm[4], -tm.tm[5]);
        qx_Scale(tm.tm[10], tm.tm[11], tm.tm[12]);
    }
    qx_PushMatrix();
    if (node->m_sNodeType == QX_NODE_MESH) {
        CMesh* mesh = static_cast<CMesh*>(node);
        if (mesh->m_uiDisplayList != 0xFFFFFFFFu) {
            qx_MultMatrix(mesh->m_fPivotOffset);
            qx_CallList(mesh->m_uiDisplayList);
        }
    }
    qx_PopMatrix();
    ++m_itNode;
    for (uint32_t c = 0; c < node->m_uiChildNum && m_itNode != m_pNodeList->end(); c++)
        NodeEnum();
    qx_PopMatrix();
}

// ---------------------------------------------------------------------------
// Mesh drawing paths
// ---------------------------------------------------------------------------

// The material record of id; null for an id that names no material (such a
// mesh or group draws in the default material).
const MtlDspList_t* CQXRender::GetMtlDsp(int id) const
{
    if (m_pMtlDspList == nullptr || id < 0 || id >= (int)m_usMtlDspNum)
        return nullptr;
    return &m_pMtlDspList[id];
}

// Vertex arrays: the mesh expanded face by face into the scratch buffers
// and drawn by material.
void CQXRender::DrawObjList_VArrayExt(CNodeObject* node)
{
    CMesh* mesh = static_cast<CMesh*>(node);
    if (!HasGeometry(mesh))
        return;
    DrawMeshArrays(mesh, mesh->m_pVertex, true, true);
}

// The drawing shared by the rigid vertex-array path and the skinning path.
void CQXRender::DrawMeshArrays(CMesh* mesh, const float* pos, bool texAni, bool twoSideUntextured)
{
    float* vb = m_pVertexBuffer;
    float* nb = m_pNormalBuffer;
    float* tb = m_pTVertexBuffer;
    const int ids = mesh->m_pMtlIDList != nullptr ? mesh->m_usMtlIDNum : 0;

    // One material (or none that the id names): the whole mesh at once.
    const MtlDspList_t* one = ids == 1 ? GetMtlDsp(mesh->m_pMtlIDList[0]) : nullptr;
    if (ids == 0 || (ids == 1 && one == nullptr)) {
        int n = ExpandCorners(mesh, nullptr, mesh->m_uiFaceNum, pos, vb, nb, nullptr, 0.0f, 0.0f);
        qx_VertexPointerEXT(3, GL_FLOAT, 0, n, vb);
        qx_NormalPointerEXT(GL_FLOAT, 0, n, nb);
        qxh_DefaultMaterial();
        DrawArraysUntextured(n);
        return;
    }

    if (ids == 1) {
        const bool twoSide = one->twoSide == 1;
        if (one->textured) {
            float du = 0.0f, dv = 0.0f;
            if (texAni && m_usHeader[QX_HEADER_TEXTURE_ANI] == 1)
                TextureShift(one, m_uiCurFrame, du, dv);
            int n = ExpandCorners(mesh, nullptr, mesh->m_uiFaceNum, pos, vb, nb, tb, du, dv);
            qx_VertexPointerEXT(3, GL_FLOAT, 0, n, vb);
            qx_NormalPointerEXT(GL_FLOAT, 0, n, nb);
            qx_TexCoordPointerEXT(3, GL_FLOAT, 0, n, tb);
            if (GetFlagIncludeTexture())
                glCallList(one->list);
            else if (m_ucSkinIndex != 255)
                SetTextureData(mesh);
            if (twoSide)
                glDisable(GL_CULL_FACE);
            qx_DrawArraysEXT(GL_TRIANGLES, 0, n);
            if (twoSide)
                glEnable(GL_CULL_FACE);
        } else {
            int n = ExpandCorners(mesh, nullptr, mesh->m_uiFaceNum, pos, vb, nb, nullptr, 0.0f, 0.0f);
            qx_VertexPointerEXT(3, GL_FLOAT, 0, n, vb);
            qx_NormalPointerEXT(GL_FLOAT, 0, n, nb);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            qx_TextureDisable(QX_TEX2D);
            glCallList(one->list);
            const bool off = twoSide && twoSideUntextured;
            if (off)
                glDisable(GL_CULL_FACE);
            qx_DrawArraysEXT(GL_TRIANGLES, 0, n);
            if (off)
                glEnable(GL_CULL_FACE);
            qx_TextureEnable(QX_TEX2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        return;
    }

    // Several materials: each face list by material draws its own faces.
    if (mesh->m_pFaceMtlList == nullptr)
        return;
    for (const FACE_MTL_s& group : *mesh->m_pFaceMtlList) {
        const MtlDspList_t* g = GetMtlDsp(group.mtlID);
        const bool textured = g != nullptr && g->textured;
        const bool twoSide = g != nullptr && g->twoSide == 1 && (textured || twoSideUntextured);
        if (g == nullptr)
            qxh_DefaultMaterial();
        else if (GetFlagIncludeTexture())
            glCallList(g->list);
        else if (m_ucSkinIndex != 255)
            SetTextureData(mesh);
        if (twoSide)
            glDisable(GL_CULL_FACE);
        int n = ExpandCorners(mesh, group.face, group.faceNum, pos, vb, nb, textured ? tb : nullptr, 0.0f, 0.0f);
        qx_VertexPointerEXT(3, GL_FLOAT, 0, n, vb);
        qx_NormalPointerEXT(GL_FLOAT, 0, n, nb);
        if (textured) {
            qx_TexCoordPointerEXT(3, GL_FLOAT, 0, n, tb);
            qx_DrawArraysEXT(GL_TRIANGLES, 0, n);
        } else {
            DrawArraysUntextured(n);
        }
        if (twoSide)
            glEnable(GL_CULL_FACE);
    }
}

// Immediate mode: one GL_TRIANGLES bracket per material. Textures come from
// the material lists only; no skin, texture animation or two-sided
// handling on this path.
void CQXRender::DrawObjList_VertFace(CNodeObject* node)
{
    CMesh* mesh = static_cast<CMesh*>(node);
    if (!HasGeometry(mesh))
        return;
    qx_TextureEnable(QX_TEX2D);
    const int ids = mesh->m_pMtlIDList != nullptr ? mesh->m_usMtlIDNum : 0;
    const MtlDspList_t* one = ids == 1 ? GetMtlDsp(mesh->m_pMtlIDList[0]) : nullptr;

    if (ids == 0 || (ids == 1 && one == nullptr)) {
        qxh_DefaultMaterial();
        qx_TextureDisable(QX_TEX2D);
        ImmediateFaces(mesh, nullptr, mesh->m_uiFaceNum, 0);
        qx_TextureEnable(QX_TEX2D);
        return;
    }
    if (ids == 1) {
        glCallList(one->list);
        if (one->textured) {
            ImmediateFaces(mesh, nullptr, mesh->m_uiFaceNum, 2);
        } else {
            qx_TextureDisable(QX_TEX2D);
            ImmediateFaces(mesh, nullptr, mesh->m_uiFaceNum, 0);
            qx_TextureEnable(QX_TEX2D);
        }
        return;
    }
    // Each group sets texturing for its own bracket, so a textured group
    // after an untextured one is still textured; texturing is on after.
    if (mesh->m_pFaceMtlList == nullptr)
        return;
    for (const FACE_MTL_s& group : *mesh->m_pFaceMtlList) {
        const MtlDspList_t* g = GetMtlDsp(group.mtlID);
        const bool textured = g != nullptr && g->textured;
        if (g != nullptr)
            glCallList(g->list);
        else
            qxh_DefaultMaterial();
        if (textured)
            qx_TextureEnable(QX_TEX2D);
        else
            qx_TextureDisable(QX_TEX2D);
        ImmediateFaces(mesh, group.face, group.faceNum, textured ? 3 : 0);
    }
    qx_TextureEnable(QX_TEX2D);
}

// ---------------------------------------------------------------------------
// Merged runs
// ---------------------------------------------------------------------------
//
// Drawn one by one, each mesh of a plain material costs a material list, a
// switch of texturing and culling and a draw. Merged, the meshes that
// follow one another in the walk share one draw, and the frame stays what
// the one-by-one drawing shows:
// - A plain material's list makes its colour current and sets the same
//   colour as the material; with lighting off only the current colour is
//   drawn, so each corner carries its mesh's colour in the colour array
//   instead (the same colour on every corner of a triangle gives that
//   colour on every pixel). With lighting on nothing is merged.
// - Each mesh is drawn under the view matrix times its node matrix; merged,
//   its corners are placed by the node matrix here and the run drawn under
//   the view matrix.
// - Texturing and the texture-coordinate array are off for plain meshes
//   and culling off for two-sided ones, as the one-by-one drawing has them
//   around each draw; meshes of the other two-sided setting start a run of
//   their own, and a mesh that cannot join draws after the run so far, so
//   the triangles reach GL in the walk's order.
// - After the run GL holds what the last mesh's drawing leaves: its
//   material list called (the colour and material), texturing and the
//   texture-coordinate array on, the vertex and normal arrays pointing at
//   the global scratch; the colour array off and pointing where it
//   pointed.

void CQXRender::OpenRun()
{
    if (!GetFlagMergeRuns() || qx_GetBatchedDrawing() == 0 || m_eRenderType != QX_RENDER_VARRAY_EXT)
        return;
    if (glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_COLOR_ARRAY))
        return;
    if (m_pRun == nullptr)
        m_pRun = new QX_MESH_RUN_s;
    m_pRun->open = true;
    m_pRun->colourSaved = false;
    m_pRun->corners = 0;
}

void CQXRender::CloseRun()
{
    if (m_pRun == nullptr || !m_pRun->open)
        return;
    FlushRun();
    m_pRun->open = false;
}

bool CQXRender::JoinRun(CMesh* mesh)
{
    QX_MESH_RUN_s* run = m_pRun;
    if (run == nullptr || !run->open || (m_ucShadow != 0 && m_ucShadow != 2))
        return false;
    // A skin bound per mesh is state of the mesh's own.
    if (!GetFlagIncludeTexture() && m_ucSkinIndex != 255)
        return false;
    const int ids = mesh->m_pMtlIDList != nullptr ? mesh->m_usMtlIDNum : 0;
    const MtlDspList_t* one = ids == 1 ? GetMtlDsp(mesh->m_pMtlIDList[0]) : nullptr;
    if (one == nullptr || one->plain == 0)
        return false;
    if (!HasGeometry(mesh))
        return true;   // draws nothing, one by one too
    if (run->corners > 0 && one->twoSide != run->twoSide)
        return false;
    if (!run->colourSaved) {
        glGetIntegerv(GL_COLOR_ARRAY_SIZE, &run->colourSize);
        glGetIntegerv(GL_COLOR_ARRAY_TYPE, &run->colourType);
        glGetIntegerv(GL_COLOR_ARRAY_STRIDE, &run->colourStride);
        glGetPointerv(GL_COLOR_ARRAY_POINTER, &run->colourPointer);
        run->colourSaved = true;
    }

    const size_t first = (size_t)run->corners;
    const size_t most = first + (size_t)mesh->m_uiFaceNum * 3;
    if (run->position.size() < most * 3) {
        run->position.resize(most * 3);
        run->normal.resize(most * 3);
        run->colour.resize(most * 4);
    }
    float* vb = run->position.data() + first * 3;
    const int n = ExpandCorners(mesh, nullptr, mesh->m_uiFaceNum, mesh->m_pVertex, vb,
                                run->normal.data() + first * 3, nullptr, 0.0f, 0.0f);
    const float* m = m_pMatrix->GetMatrix();
    for (int k = 0; k < n; k++) {
        float* v = vb + (size_t)k * 3;
        const float x = v[0], y = v[1], z = v[2];
        v[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
        v[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
        v[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
        std::memcpy(run->colour.data() + (first + (size_t)k) * 4, one->colour, 4 * sizeof(float));
    }
    run->corners += n;
    run->twoSide = one->twoSide;
    run->last = one;
    return true;
}

void CQXRender::FlushRun()
{
    QX_MESH_RUN_s* run = m_pRun;
    if (run == nullptr || run->corners == 0)
        return;
    const int n = run->corners;
    const bool twoSide = run->twoSide == 1;
    qx_LoadIdentity();
    qx_MultMatrix(m_pViewMatrix->GetMatrix());
    qx_VertexPointerEXT(3, GL_FLOAT, 0, n, run->position.data());
    qx_NormalPointerEXT(GL_FLOAT, 0, n, run->normal.data());
    qx_ColorPointerEXT(4, GL_FLOAT, 0, n, run->colour.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    qx_TextureDisable(QX_TEX2D);
    if (twoSide)
        glDisable(GL_CULL_FACE);
    qx_DrawArraysEXT(GL_TRIANGLES, 0, n);
    if (twoSide)
        glEnable(GL_CULL_FACE);
    glDisableClientState(GL_COLOR_ARRAY);
    glColorPointer(run->colourSize, (GLenum)run->colourType, run->colourStride, run->colourPointer);
    glCallList(run->last->list);
    qx_TextureEnable(QX_TEX2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    qx_VertexPointerEXT(3, GL_FLOAT, 0, 0, m_pVertexBuffer);
    qx_NormalPointerEXT(GL_FLOAT, 0, 0, m_pNormalBuffer);
    run->corners = 0;
    run->last = nullptr;
}

// ---------------------------------------------------------------------------
// One-bone skinning
// ---------------------------------------------------------------------------

// Skinned-vertex buffer entry i = the render matrix of entry i's bone times
// the entry's position (one bone per vertex; normals are not moved). Only
// as many entries as the mesh has vertices are used: the faces index no
// more, and the buffer holds no more. Vertices without an entry keep their
// stored position.
void CQXRender::MakeSkinningVertexList(CNodeObject* node)
{
    CMesh* mesh = static_cast<CMesh*>(node);
    if (m_pBipadVertex == nullptr || mesh->m_pVertex == nullptr)
        return;
    const uint32_t vertices = mesh->m_uiVertexNum;
    if (vertices > (uint32_t)qxh_GlobalVertexData()->m_iVertNum)
        return;   // DrawSkinning leaves such a mesh out
    const uint32_t entries = mesh->m_pOffset == nullptr       ? 0
                             : mesh->m_uiOffsetNum < vertices ? mesh->m_uiOffsetNum
                                                              : vertices;
    const size_t nodes = m_pNodeList->size();
    for (uint32_t i = 0; i < entries; i++) {
        const PY_OFFSET_s& off = mesh->m_pOffset[i];
        float* out = m_pBipadVertex + (size_t)i * 3;
        if (off.pos == nullptr) {
            std::memcpy(out, mesh->m_pVertex + (size_t)i * 3, 3 * sizeof(float));
            continue;
        }
        if (off.boneIndex >= nodes || (*m_pNodeList)[off.boneIndex] == nullptr) {
            std::memcpy(out, off.pos, 3 * sizeof(float));
            continue;
        }
        const float* m = (*m_pNodeList)[off.boneIndex]->m_fRenderMatrix;
        const float x = off.pos[0], y = off.pos[1], z = off.pos[2];
        out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
        out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
        out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
    }
    for (uint32_t i = entries; i < vertices; i++)
        std::memcpy(m_pBipadVertex + (size_t)i * 3, mesh->m_pVertex + (size_t)i * 3, 3 * sizeof(float));
}

// A skinned mesh fits the skinned-vertex buffer when the buffer holds all
// its vertices.
static bool SkinFits(const CMesh* mesh, const float* bipad)
{
    return bipad != nullptr && mesh->m_pFace != nullptr && mesh->m_uiFaceNum > 0 &&
           mesh->m_uiVertexNum <= (uint32_t)qxh_GlobalVertexData()->m_iVertNum;
}

// The skinned positions with the smooth normals; the bone matrices already
// carry the model-space part, so only the view matrix places them.
void CQXRender::DrawSkinning(CNodeObject* node)
{
    CMesh* mesh = static_cast<CMesh*>(node);
    qx_LoadIdentity();
    qx_MultMatrix(m_pViewMatrix->GetMatrix());
    if (!SkinFits(mesh, m_pBipadVertex) || mesh->m_pVertex == nullptr)
        return;
    DrawMeshArrays(mesh, m_pBipadVertex, false, false);
}

// ---------------------------------------------------------------------------
// Shadow paths
// ---------------------------------------------------------------------------

// Positions from pos in black with texturing and the normal and texture
// arrays off; the current colour is restored after.
void CQXRender::DrawMeshShadow(CMesh* mesh, const float* pos, bool textureWrapper)
{
    int n = ExpandCorners(mesh, nullptr, mesh->m_uiFaceNum, pos, m_pVertexBuffer, nullptr, nullptr, 0.0f, 0.0f);
    qx_VertexPointerEXT(3, GL_FLOAT, 0, n, m_pVertexBuffer);
    float colour[4];
    qx_GetColor4fv(colour);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    if (textureWrapper)
        qx_TextureDisable(QX_TEX2D);
    else
        glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    qx_DrawArraysEXT(GL_TRIANGLES, 0, n);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (textureWrapper)
        qx_TextureEnable(QX_TEX2D);
    else
        glEnable(GL_TEXTURE_2D);
    glColor4fv(colour);
}

// A rigid mesh in the shadow pass.
void CQXRender::DrawObjListShadow(CNodeObject* node)
{
    if (node->m_sNodeType != QX_NODE_MESH)
        return;
    CMesh* mesh = static_cast<CMesh*>(node);
    if (!HasGeometry(mesh))
        return;
    DrawMeshShadow(mesh, mesh->m_pVertex, false);
}

// A skinned mesh in the shadow pass, at the view matrix.
void CQXRender::DrawSkinningShadow(CNodeObject* node)
{
    qx_LoadIdentity();
    qx_MultMatrix(m_pViewMatrix->GetMatrix());
    if (node->m_sNodeType != QX_NODE_MESH)
        return;
    CMesh* mesh = static_cast<CMesh*>(node);
    if (!SkinFits(mesh, m_pBipadVertex) || mesh->m_pVertex == nullptr)
        return;
    DrawMeshShadow(mesh, m_pBipadVertex, true);
}
