// ModelClip.cpp: drawing one mesh node culled and clipped in software.
//
// A third way of drawing a mesh besides the two paths of the node walk: the
// mesh is transformed by the caller's projection times modelview here, back
// faces are culled against the camera position in the mesh's own space,
// every triangle is trivially rejected, accepted or clipped against the view
// volume (CQXClip), and GL gets finished normalized device coordinates with
// both of its matrices set to identity. No path of the engine or the game
// calls it; the library offers it. The face clipping and the drawing of the
// clipped vertices are free helpers the map library's clipped drawing
// shares.
#include "QXRender.h"

#include <GL/gl.h>

#include "DefaultMaterial.h"
#include "QXClip.h"
#include "QXGL.h"           // matrix and texture wrappers
#include "QXVertexData.h"   // capacity of the global scratch arrays

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// Matrix codes of qx_MatrixMode / qx_GetMatrix.
static const int QX_MODELVIEW = 0;
static const int QX_PROJECTION = 1;

// Appends three floats at float index i of buf.
static void Put3(float* buf, int i, const CQXVector& v)
{
    buf[i * 3] = v.x;
    buf[i * 3 + 1] = v.y;
    buf[i * 3 + 2] = v.z;
}

// Three floats of an array as a vector.
static CQXVector Get3(const float* a, uint32_t i)
{
    return CQXVector(a[(size_t)i * 3], a[(size_t)i * 3 + 1], a[(size_t)i * 3 + 2]);
}

// True when low < v.x, v.y, v.z < high (all strict).
static bool InsideOpenBox(const CQXVector& v, float low, float high)
{
    return low < v.x && v.x < high && low < v.y && v.y < high && low < v.z && v.z < high;
}

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// 1 when low < v.x, v.y, v.z < high (all strict).
short CQXRender::IsMaxAndMinValue(CQXVector v, float low, float high)
{
    return InsideOpenBox(v, low, high) ? 1 : 0;
}

// One mesh node, placed and projected by the caller's modelview and
// projection; the mesh's material groups each draw their own clipped faces.
// Back-face culling is left off.
void CQXRender::DrawObjListClip(CNodeObject* node)
{
    CQXMatrix c;
    CQXVector eye;
    CMesh* mesh = qxh_BeginClippedDraw(node, m_vEyeOffset, c, eye);
    if (mesh == nullptr)
        return;

    RefreshGlobalVertexData();
    CQXClip clip;
    clip.calcViewVolumePlanes(nullptr, nullptr, c.GetMatrix());

    const int ids = mesh->m_pMtlIDList != nullptr ? mesh->m_usMtlIDNum : 0;
    if (ids <= 1) {
        const MtlDspList_t* rec = ids == 1 ? GetMtlDsp(mesh->m_pMtlIDList[0]) : nullptr;
        int n = qxh_ClipMeshFaces(mesh, nullptr, mesh->m_uiFaceNum, c, clip, eye, m_pVertexBuffer,
                                  m_pNormalBuffer, m_pTVertexBuffer);
        qxh_DrawClippedFaces(rec, n, m_pVertexBuffer, m_pNormalBuffer, m_pTVertexBuffer);
    } else if (mesh->m_pFaceMtlList != nullptr) {
        // Each face list by material is culled, clipped and drawn on its own,
        // so the packed output always belongs to the group being drawn.
        for (const FACE_MTL_s& group : *mesh->m_pFaceMtlList) {
            int n = qxh_ClipMeshFaces(mesh, group.face, group.faceNum, c, clip, eye, m_pVertexBuffer,
                                      m_pNormalBuffer, m_pTVertexBuffer);
            qxh_DrawClippedFaces(GetMtlDsp(group.mtlID), n, m_pVertexBuffer, m_pNormalBuffer, m_pTVertexBuffer);
        }
    }
    qxh_EndClippedDraw();
}

// Texturing on, both matrices pushed and set to identity, c = projection x
// modelview as they were, back-face culling off; eye = eyeOffset less the
// modelview's translation, turned back by the inverse of the modelview (the
// camera itself in the mesh's space while the offset is the origin).
// Answers the rigid mesh of node to clip, or null (both matrices popped
// again) when node is no mesh, is skinned or lacks vertices or faces.
CMesh* qxh_BeginClippedDraw(CNodeObject* node, const CQXVector& eyeOffset, CQXMatrix& c, CQXVector& eye)
{
    qx_TextureEnable(1);
    qx_MatrixMode(QX_PROJECTION);
    qx_PushMatrix();
    qx_MatrixMode(QX_MODELVIEW);
    qx_PushMatrix();
    float mv[16], proj[16];
    qx_GetMatrix(QX_MODELVIEW, mv);
    qx_GetMatrix(QX_PROJECTION, proj);
    qx_MatrixMode(QX_PROJECTION);
    qx_LoadIdentity();
    qx_MatrixMode(QX_MODELVIEW);
    qx_LoadIdentity();
    c.MultMatrix(proj);
    c.MultMatrix(mv);
    glDisable(GL_CULL_FACE);

    float inv[16];
    c.InvMatrix(mv, inv);
    const CQXVector d = eyeOffset - CQXVector(mv[12], mv[13], mv[14]);
    eye = CQXVector(inv[0] * d.x + inv[4] * d.y + inv[8] * d.z, inv[1] * d.x + inv[5] * d.y + inv[9] * d.z,
                    inv[2] * d.x + inv[6] * d.y + inv[10] * d.z);

    if (node == nullptr || node->m_sNodeType != QX_NODE_MESH) {
        qxh_EndClippedDraw();
        return nullptr;
    }
    CMesh* mesh = static_cast<CMesh*>(node);
    if (mesh->m_ucSkinned || mesh->m_pVertex == nullptr || mesh->m_pFace == nullptr) {
        qxh_EndClippedDraw();
        return nullptr;
    }
    return mesh;
}

// Pops the projection and then the modelview stack (modelview current after).
void qxh_EndClippedDraw()
{
    qx_MatrixMode(QX_PROJECTION);
    qx_PopMatrix();
    qx_MatrixMode(QX_MODELVIEW);
    qx_PopMatrix();
}

// Culls, transforms and clips the faces idx (null: faces 0 to n - 1) into
// the vertex, normal and texture buffers, packed in the order written (a
// mesh without texture vertices gets (0, 0, 0) coordinates). A face with a
// corner index past the vertices, or with a corner at w = 0 (no device
// coordinates), is left out, as is a clipped triangle with such a vertex;
// triangles that would not fit the buffers are left out too. Answers the
// vertices written.
int qxh_ClipMeshFaces(CMesh* mesh, const uint16_t* idx, uint32_t n, CQXMatrix& c, CQXClip& clip,
                      const CQXVector& eye, float* vb, float* nb, float* tb)
{
    const size_t capacity = (size_t)qxh_GlobalVertexData()->m_iFaceNum * 27;   // floats per buffer
    const bool tex = mesh->m_pTVertex != nullptr && mesh->m_pTFace != nullptr;
    const float* smooth = mesh->m_pSmoothNormal;
    int out = 0;

    for (uint32_t k = 0; k < n; k++) {
        const uint32_t f = idx != nullptr ? idx[k] : k;
        if (f >= mesh->m_uiFaceNum)
            continue;
        uint32_t vi[3];
        bool bad = false;
        for (int i = 0; i < 3; i++) {
            vi[i] = mesh->m_pFace[(size_t)f * 3 + i];
            bad = bad || vi[i] >= mesh->m_uiVertexNum;
        }
        if (bad)
            continue;
        CQXVector p[3] = {Get3(mesh->m_pVertex, vi[0]), Get3(mesh->m_pVertex, vi[1]), Get3(mesh->m_pVertex, vi[2])};

        // Back face, seen from the eye.
        if (mesh->m_pFaceNormal != nullptr) {
            CQXVector nf = Get3(mesh->m_pFaceNormal, f);
            CQXVector toEye = eye - p[0];
            if (nf.DotProduct(toEye) < 0.0f)
                continue;
        }

        CQXVector q[3];
        bool atInfinity = false;
        for (int i = 0; i < 3; i++) {
            float w = 1.0f;
            q[i] = c.TransObjVertex(p[i].x, p[i].y, p[i].z, w);
            if (w == 0.0f)
                atInfinity = true;
            else if (w > 0.0f)
                q[i] = q[i] * (1.0f / w);
        }
        if (atInfinity)
            continue;

        // Trivial reject: all three corners beyond one side of the volume.
        if ((q[0].x > 1.0f && q[1].x > 1.0f && q[2].x > 1.0f) ||
            (q[0].x < -1.0f && q[1].x < -1.0f && q[2].x < -1.0f) ||
            (q[0].y > 1.0f && q[1].y > 1.0f && q[2].y > 1.0f) ||
            (q[0].y < -1.0f && q[1].y < -1.0f && q[2].y < -1.0f) ||
            (q[0].z > 1.0f && q[1].z > 1.0f && q[2].z > 1.0f) ||
            (q[0].z < -1.0f && q[1].z < -1.0f && q[2].z < -1.0f))
            continue;

        CQXVector t[3], nv[3];
        for (int i = 0; i < 3; i++) {
            if (tex) {
                const uint32_t ti = mesh->m_pTFace[(size_t)f * 3 + i];
                if (ti < mesh->m_uiTVertexNum)
                    t[i] = Get3(mesh->m_pTVertex, ti);
            }
            nv[i] = smooth != nullptr ? Get3(smooth, vi[i]) : CQXVector(0.0f, 0.0f, 1.0f);
        }

        // Trivial accept: the three corners as they are.
        if (InsideOpenBox(q[0], -1.0f, 1.0f) && InsideOpenBox(q[1], -1.0f, 1.0f) &&
            InsideOpenBox(q[2], -1.0f, 1.0f)) {
            if ((size_t)(out + 3) * 3 > capacity)
                return out;
            for (int i = 0; i < 3; i++) {
                Put3(vb, out, q[i]);
                Put3(nb, out, nv[i]);
                Put3(tb, out, t[i]);
                out++;
            }
            continue;
        }

        // Clipped: the clipper works on the untransformed triangle (its
        // planes lie in the mesh's space) and answers a fan.
        Clip_t in[3];
        for (int i = 0; i < 3; i++) {
            in[i].distance = 0.0f;
            in[i].position = p[i];
            in[i].normal = nv[i];
            in[i].texcoord = t[i];
        }
        clip.SutherlandHodgmanPolyClip(in, 3);
        const unsigned corners = clip.GetTrianglesVertexNum();
        const Clip_t* fan = clip.GetTrianglesData();
        for (unsigned tri = 0; tri + 3 <= corners; tri += 3) {
            CQXVector r[3];
            bool drop = false;
            for (int i = 0; i < 3; i++) {
                const CQXVector& pos = fan[tri + i].position;
                float w = 1.0f;
                r[i] = c.TransObjVertex(pos.x, pos.y, pos.z, w);
                if (w == 0.0f)
                    drop = true;
                else
                    r[i] = r[i] * (1.0f / w);
            }
            if (drop)
                continue;
            if ((size_t)(out + 3) * 3 > capacity)
                return out;
            for (int i = 0; i < 3; i++) {
                Put3(vb, out, r[i]);
                Put3(nb, out, fan[tri + i].normal);
                Put3(tb, out, fan[tri + i].texcoord);
                out++;
            }
        }
    }
    return out;
}

// n clipped vertices of the buffers in the material rec (null: the default
// grey one).
void qxh_DrawClippedFaces(const MtlDspList_t* rec, int n, const float* vb, const float* nb, const float* tb)
{
    glVertexPointer(3, GL_FLOAT, 0, vb);
    glNormalPointer(GL_FLOAT, 0, nb);
    if (rec == nullptr) {
        glPushAttrib(GL_COLOR_BUFFER_BIT);
        qxh_DefaultMaterial();
        qx_TextureDisable(1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDrawArrays(GL_TRIANGLES, 0, n);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        qx_TextureEnable(1);
        glPopAttrib();
        return;
    }
    glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glCallList(rec->list);
    if (rec->twoSide == 1)
        glDisable(GL_CULL_FACE);
    if (rec->textured) {
        glTexCoordPointer(3, GL_FLOAT, 0, tb);
        glDrawArrays(GL_TRIANGLES, 0, n);
    } else {
        qx_TextureDisable(1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDrawArrays(GL_TRIANGLES, 0, n);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        qx_TextureEnable(1);
    }
    glPopAttrib();
}
