// QXRenderMapBatch.cpp: batched drawing of the render map's passes.
//
// Drawn one by one, every mesh of a pass costs GL a material switch, an
// immediate-mode bracket and a batch flush, and the walk culls it vertex by
// vertex. Batched, a mesh's vertices are prepared once at set-up (position,
// smooth normal and texture coordinate as the immediate-mode drawing hands
// them to GL, one per distinct vertex and texture vertex, with the corners'
// faces and the mesh's bounding box); a pass then only decides per walked
// mesh under which GL state it draws and whether its box lies wholly
// outside the view, and draws each state's meshes in one glDrawElements of
// their faces straight from the prepared vertices, with the meshes' colour
// as the current colour (a draw per colour). Nothing of the vertices is
// copied per frame but the faces' indices.
//
// A mesh draws in a batch when it needs nothing of its own from GL beyond
// what its batch sets: a single material or none, an identity world matrix
// (its corners are already where they draw), smooth normals, whole faces,
// and for a textured material texture vertices and faces. Others are drawn
// on their own, after the batches so far.
//
// What the drawn frame shows stays what drawing mesh by mesh shows:
// - A batch's state is what a material's display list and the walk set up
//   for its meshes: texturing with the texture bound, or texturing off;
//   culling off for a textured two-sided material, else culling as the
//   walk has it (a two-sided mesh leaves it on); the default material's
//   specular once a mesh without material was walked. Meshes of different
//   materials share a batch when only their colour differs (meshes without
//   material batch among themselves): each corner
//   carries the colour that the walk would have made current for its mesh,
//   which with lighting off is what is drawn and with lighting on is the
//   ambient and diffuse colour (the engine's colour material). When
//   lighting is on without that colour material, nothing is batched.
// - A batch whose fragments are all of alpha 1 (its texture, if it has one,
//   is of alpha 1 in every texel of every level and every mesh's colour is
//   of alpha 1) draws with blending and the alpha test off: blending a
//   fragment of alpha 1 over the window gives the fragment, and the alpha
//   test passes it, so the pixels are the same, while the rasteriser need
//   not read the window back and can test depth before it textures.
// - Within a batch the meshes keep the walk's order. In a grouped session
//   (the opaque passes) a mesh joins the latest batch of its state, which
//   draws before the batches opened after it, unless its box touches the
//   box of a mesh in one of those: where two meshes meet, the one drawn
//   later wins the pixels of equal depth, so meshes that meet keep their
//   order. Otherwise (the alpha pass, whose blending depends on the order)
//   only meshes that follow one another share a batch.
// - With nearest-first drawing on (qx_GetNearestFirst) and the state of a
//   grouped session letting opaque meshes replace what they win, a
//   flush's copies of alpha 1 draw nearest the eye first: by bands of
//   their box's distance, in a band state by state, so that what lies
//   behind fails the depth test before it is textured. Copies whose faces
//   come near each other keep their order (as above: where they meet they
//   may share a depth value), a translucent copy keeps its place, and a
//   flush of the same copies in the same bands seen from the same eye as
//   one before takes that one's order again. Near means within a margin
//   of more than a depth-buffer step: at the far end of the view that is
//   BATCH_TOUCH_MARGIN, and nearer the eye the step, and the margin with
//   it, shrinks with the square of the distance. The faces' distance is
//   found once per pair of meshes whose boxes touch: over each face of
//   one and face of the other, the widest gap between their shadows on an
//   axis, the least of those.
// - A mesh whose box lies wholly outside one plane of the view volume
//   would be clipped away whole, so it is left out.
// - A mesh the opaque passes walk twice (in the near and the far pass) is
//   drawn once, its last time, when both copies draw under the same state
//   and colour, every fragment of it is of alpha 1, and every mesh drawn
//   between the two is of alpha 1 as well: with the depth test at
//   GL_LEQUAL and depth writes on, whatever lies between is either nearer
//   (it wins over both copies) or not (the later copy draws over it), so
//   only the later copy decides the pixels. Blending, where on, must be
//   the usual source-alpha blend and the alpha test must pass alpha 1.
// - A face that GL would cull is left out of a batch drawn with culling
//   on: under a perspective view it faces away from the eye exactly when
//   the eye lies on its back side (for GL_BACK culling and counter-
//   clockwise front faces; the other cases turn the side round). Only
//   faces with the eye clearly behind their plane are left out, so that
//   rounding cannot tell them apart from GL; faces seen edge-on go to GL.
// - After the pass, GL's state is what the one-by-one drawing leaves: the
//   last material lists' texture binding, material and colour, the default
//   material's specular, culling and texturing, and the normal and texture
//   coordinate of the last walked mesh's last corner (also when that mesh
//   lay outside the view). The client arrays are left as they were.
#include "QXRenderMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <GL/gl.h>

#include "Material.h"
#include "Mesh.h"
#include "QXGL.h"            // qx_GetBatchedDrawing
#include "QXMeshCorners.h"   // qxh_MeshCorners
#include "QXTexture.h"       // qxh_Draw_TexOpaque
#include "QXViewVolume.h"    // qxh_OutsideView

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// The default material of a mesh without one (as DrawObjList sets it).
static const float BATCH_DEFAULT_AMBIENT[4] = {0.1f, 0.1f, 0.1f, 1.0f};
static const float BATCH_DEFAULT_DIFFUSE[4] = {0.5f, 0.5f, 0.5f, 1.0f};
static const float BATCH_DEFAULT_SPECULAR[4] = {0.9f, 0.9f, 0.9f, 1.0f};

// The colour a textured material's list sets (material attribute 0).
static const float BATCH_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Map units within which the faces of two meshes count as touching at the
// far end of the view: more than a depth-buffer step there. A depth step
// grows with the square of the distance, so nearer the eye the margin
// shrinks with it (TouchMargin).
static const float BATCH_TOUCH_MARGIN = 1.0f;

// Map units of the nearest band of distances in which the opaque meshes
// are drawn state by state; each further band is four times as far.
static const float BATCH_NEAR_BAND = 128.0f;

// Corners drawn after which the batches drawn so far are handed on to GL
// (qxh_EarlyFlush): a rasteriser that queues work (llvmpipe, on threads of
// its own) then fills the nearest batches while the rest are still being
// set up, instead of starting only when the frame waits for it. A
// session's first draw is handed on at once, whatever its size: until
// then the rasteriser has nothing to do, and each further draw costs the
// main thread several microseconds (a texture change in llvmpipe about
// twelve), so waiting for a full count would only hold it back longer.
static const size_t BATCH_EARLY_FLUSH_CORNERS = 1500;

// Sorted flushes remembered: a frame's flushes, and a few more.
static const size_t BATCH_SORT_CACHE = 8;

// Floats of a prepared vertex: position, normal, u v.
static const size_t PREPARED_FLOATS = 8;

// A face is left out for facing away when the eye lies behind its plane by
// more than this part of the eye's distance from its first corner (a
// grazing angle of about a fifth of a degree): far beyond the rounding of
// GL's own test in window coordinates.
static const float BATCH_BACK_MARGIN = 0.003f;

// Meshes ahead of the one being set up whose records, and whose arrays,
// are fetched into the cache.
static const size_t CANDIDATE_AHEAD = 8;
static const size_t ARRAYS_AHEAD = 4;

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// Asks the processor to fetch the first bytes of p (at most 4 kB of them,
// a larger array is streamed by the processor itself) into the cache.
static inline void Prefetch(const void* p, size_t bytes)
{
    if (p == nullptr)
        return;
    const char* c = static_cast<const char*>(p);
    const size_t n = bytes < 4096 ? bytes : 4096;
    for (size_t o = 0; o < n; o += 64)
        __builtin_prefetch(c + o);
}

static void BatchDefaultMaterial()
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, BATCH_DEFAULT_AMBIENT);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, BATCH_DEFAULT_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, BATCH_DEFAULT_SPECULAR);
}

// True when m is exactly the identity.
static bool IsIdentity(const float* m)
{
    for (int i = 0; i < 16; i++)
        if (m[i] != ((i % 5) == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

// True when the eight corners of box (min x y z, max x y z) all lie
// outside one and the same plane of the view volume of m (projection times
// modelview, column-major) by more than a rounding margin: every point of
// the box, and so every triangle inside it, is then clipped away.
static bool BoxOutsideView(const float* m, const float* box)
{
    float corners[8 * 3];
    for (int c = 0; c < 8; c++) {
        corners[c * 3] = box[(c & 1) ? 3 : 0];
        corners[c * 3 + 1] = box[(c & 2) ? 4 : 1];
        corners[c * 3 + 2] = box[(c & 4) ? 5 : 2];
    }
    return qxh_OutsideView(m, corners, 8);
}

// True when boxes a and b (min x y z, max x y z) come within
// BATCH_TOUCH_MARGIN of each other: only meshes whose boxes do can have
// faces that close.
static bool BoxesTouch(const float* a, const float* b)
{
    for (int k = 0; k < 3; k++)
        if (a[k] > b[k + 3] + BATCH_TOUCH_MARGIN || b[k] > a[k + 3] + BATCH_TOUCH_MARGIN)
            return false;
    return true;
}

// The eye in the space of modelview m, and the sign of the 3 x 3 part's
// determinant (a mirroring view turns faces round); false when m is not an
// affine transform that can be inverted.
static bool EyeOfModelview(const float* m, float* eye, float* sign)
{
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f)
        return false;
    // Columns a, b, c of the 3 x 3 part; the eye e solves a ex + b ey + c ez = -t.
    const float* a = m;
    const float* b = m + 4;
    const float* c = m + 8;
    const float bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
    const float ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2], c[0] * a[1] - c[1] * a[0]};
    const float ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float det = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det))
        return false;
    const float t[3] = {-m[12], -m[13], -m[14]};
    eye[0] = (t[0] * bc[0] + t[1] * bc[1] + t[2] * bc[2]) / det;
    eye[1] = (t[0] * ca[0] + t[1] * ca[1] + t[2] * ca[2]) / det;
    eye[2] = (t[0] * ab[0] + t[1] * ab[1] + t[2] * ab[2]) / det;
    *sign = det > 0.0f ? 1.0f : -1.0f;
    return std::isfinite(eye[0]) && std::isfinite(eye[1]) && std::isfinite(eye[2]);
}

// True when projection p is a perspective frustum (glFrustum's form, as
// gluPerspective makes it): x and y scaled up, w the distance in front of
// the eye. Such a view keeps a face's turn as the eye sees it.
static bool IsFrustum(const float* p)
{
    return p[0] > 0.0f && p[5] > 0.0f && p[1] == 0.0f && p[2] == 0.0f && p[3] == 0.0f && p[4] == 0.0f &&
           p[6] == 0.0f && p[7] == 0.0f && p[11] == -1.0f && p[12] == 0.0f && p[13] == 0.0f && p[15] == 0.0f;
}

// True when GL would cull the face with plane (unit normal, distance) and
// first corner p0 as seen from eye: the eye clearly on its culled side.
static inline bool FaceCulled(const float* plane, const float* p0, const float* eye, float culledSide)
{
    const float side = (plane[0] * eye[0] + plane[1] * eye[1] + plane[2] * eye[2] - plane[3]) * culledSide;
    if (!(side > 0.0f))
        return false;
    const float dx = eye[0] - p0[0], dy = eye[1] - p0[1], dz = eye[2] - p0[2];
    return side * side > BATCH_BACK_MARGIN * BATCH_BACK_MARGIN * (dx * dx + dy * dy + dz * dz);
}

// The square of the distance from eye to the nearest point of box (min x
// y z, max x y z); 0 inside.
static float BoxDistance2(const float* box, const float* eye)
{
    float d2 = 0.0f;
    for (int a = 0; a < 3; a++) {
        const float below = box[a] - eye[a], above = eye[a] - box[a + 3];
        const float d = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
        d2 += d * d;
    }
    return d2;
}

// The margin within which faces whose farthest point lies far2 from the eye
// (squared) count as touching, under a view whose far distance squared is
// viewFar2 (0: not known): BATCH_TOUCH_MARGIN at the far distance, and as
// the depth step, nearer by the square of the distance.
static float TouchMargin(float far2, float viewFar2)
{
    if (!(viewFar2 > 0.0f) || !(far2 < viewFar2))
        return BATCH_TOUCH_MARGIN;
    return BATCH_TOUCH_MARGIN * (far2 / viewFar2);
}

// The square of the distance from eye to the farthest point of box.
static float BoxFarDistance2(const float* box, const float* eye)
{
    float d2 = 0.0f;
    for (int a = 0; a < 3; a++) {
        const float d = std::fmax(std::fabs(eye[a] - box[a]), std::fabs(box[a + 3] - eye[a]));
        d2 += d * d;
    }
    return d2;
}

// A lower bound of the distance between triangles a and b (corners of
// three floats each), 0 when they may meet: the widest gap between their
// shadows on an axis (the coordinate axes, both faces' normals and the
// cross products of their edges), over the axis' length. A point of one
// and a point of the other are at least that far apart.
static double TriangleGap(const float* const* a, const float* const* b)
{
    double ea[3][3], eb[3][3];
    for (int k = 0; k < 3; k++)
        for (int c = 0; c < 3; c++) {
            ea[k][c] = (double)a[(k + 1) % 3][c] - a[k][c];
            eb[k][c] = (double)b[(k + 1) % 3][c] - b[k][c];
        }
    double axes[14][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto cross = [](const double* u, const double* v, double* r) {
        r[0] = u[1] * v[2] - u[2] * v[1];
        r[1] = u[2] * v[0] - u[0] * v[2];
        r[2] = u[0] * v[1] - u[1] * v[0];
    };
    cross(ea[0], ea[1], axes[3]);
    cross(eb[0], eb[1], axes[4]);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            cross(ea[i], eb[j], axes[5 + i * 3 + j]);
    double widest = 0.0;
    for (const double* L : axes) {
        const double length = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        if (!(length > 1e-9))
            continue;   // parallel edges or a face without area
        double amin = HUGE_VAL, amax = -HUGE_VAL, bmin = HUGE_VAL, bmax = -HUGE_VAL;
        for (int k = 0; k < 3; k++) {
            const double pa = a[k][0] * L[0] + a[k][1] * L[1] + a[k][2] * L[2];
            const double pb = b[k][0] * L[0] + b[k][1] * L[1] + b[k][2] * L[2];
            amin = std::min(amin, pa);
            amax = std::max(amax, pa);
            bmin = std::min(bmin, pb);
            bmax = std::max(bmax, pb);
        }
        widest = std::max(widest, std::max(bmin - amax, amin - bmax) / length);
    }
    return widest;
}

// The lesser and the greater of a box bound and a coordinate, as std::fmin
// and std::fmax answer them (a NaN gives way to the other value), without
// a call into the maths library for each of a map's corners (equal
// values, +0 and -0 among them, keep the bound).
static inline float BoxMin(float bound, float x)
{
    if (std::isnan(x))
        return bound;
    if (std::isnan(bound))
        return x;
    return x < bound ? x : bound;
}

static inline float BoxMax(float bound, float x)
{
    if (std::isnan(x))
        return bound;
    if (std::isnan(bound))
        return x;
    return x > bound ? x : bound;
}

// True when the depth, blending and alpha-test state lets only the last of
// two equal copies of an opaque mesh decide its pixels (see the file's
// opening comment).
static bool RepeatsMayDrop()
{
    GLint func = 0;
    GLboolean depthWrites = GL_FALSE;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (glIsEnabled(GL_DEPTH_TEST) != GL_TRUE || func != GL_LEQUAL || depthWrites != GL_TRUE ||
        glIsEnabled(GL_STENCIL_TEST) == GL_TRUE || glIsEnabled(GL_COLOR_LOGIC_OP) == GL_TRUE)
        return false;
    if (glIsEnabled(GL_BLEND) == GL_TRUE) {
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        if (src != GL_SRC_ALPHA || dst != GL_ONE_MINUS_SRC_ALPHA)
            return false;
    }
    if (glIsEnabled(GL_ALPHA_TEST) == GL_TRUE) {
        GLint alphaFunc = 0;
        GLfloat ref = 0.0f;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        const bool passesOne = alphaFunc == GL_ALWAYS || (alphaFunc == GL_GREATER && ref < 1.0f) ||
                               (alphaFunc == GL_GEQUAL && ref <= 1.0f) || (alphaFunc == GL_NOTEQUAL && ref != 1.0f) ||
                               (alphaFunc == GL_EQUAL && ref == 1.0f) || (alphaFunc == GL_LEQUAL && ref >= 1.0f);
        if (!passesOne)
            return false;
    }
    return true;
}

static void SetEnabled(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

void CQXRenderMap::GenMeshBatches()
{
    ForgetListEntries();
    m_recordOpaque.clear();
    m_sortCache.clear();
    m_sortCacheNext = 0;
    m_touchGraphs.clear();
    m_touching.clear();
    m_touchingKnown.clear();
    m_copyOfMesh.clear();
    m_touchGraphNext = 0;
    m_batchIndex.assign(m_pNodeList->size(), -1);
    m_batchMeshes.clear();
    m_batchVertices.clear();
    m_batchCornerVertex.clear();
    m_batchPlanes.clear();
    m_batchMaterials.assign(m_usMtlDspNum, BatchMaterial_t());
    uint16_t k = 0;
    for (CMaterial* mtl : *m_pMaterialList) {
        if (k == m_usMtlDspNum)
            break;
        BatchMaterial_t& bm = m_batchMaterials[k++];
        float ambient[4], diffuse[4], specular[4];
        mtl->GetMatProperty(ambient, diffuse, specular);
        bm.binds = mtl->m_uiTextureID != 0xFFFFFFFFu;
        bm.texture = mtl->m_uiTextureID;
        bm.opaqueTexture = bm.binds && qxh_Draw_TexOpaque(bm.texture);
        bm.setsColour = m_ucMtlAttr == 0;
        std::memcpy(bm.colour, bm.binds ? BATCH_WHITE : diffuse, sizeof(bm.colour));
    }

    // The meshes that may batch and their arrays, found first from the
    // mesh records alone; the arrays are then read mesh by mesh, each
    // fetched into the cache a few meshes ahead. A city has thousands of
    // small meshes whose arrays lie apart on the heap and were last touched
    // when the file was read: fetched only as they are used, nearly every
    // one is a wait on memory. The corner and plane arrays are sized once
    // for all of them, and the vertex array reserved to as many vertices
    // as corners (every such mesh's faces were read whole, so no count of
    // a damaged file can size them); they are cut to what was batched.
    struct Candidate {
        size_t node;
        bool textured;
        float* v;
        float* n;
        float* tv;
        uint32_t* f;
        uint32_t* tf;
        uint64_t corners;
        uint32_t vertices, tvertices;
    };
    std::vector<Candidate> candidates;
    uint64_t room = 0;
    const size_t nodes = m_pNodeList->size();
    for (size_t i = 0; i < nodes; i++) {
        if (i + CANDIDATE_AHEAD < nodes)
            Prefetch((*m_pNodeList)[i + CANDIDATE_AHEAD], sizeof(CMesh));
        if (i + CANDIDATE_AHEAD / 2 < nodes) {
            // The material id list of a record fetched before.
            const CNodeObject* ahead = (*m_pNodeList)[i + CANDIDATE_AHEAD / 2];
            if (ahead != nullptr && ahead->m_sNodeType == QX_NODE_MESH)
                Prefetch(static_cast<const CMesh*>(ahead)->m_pMtlIDList, sizeof(short));
        }
        CNodeObject* node = (*m_pNodeList)[i];
        if (node == nullptr || node->m_sNodeType != QX_NODE_MESH || node->GetFlagCPH_Plane() ||
            !IsIdentity(node->m_fWorldMatrix))
            continue;
        CMesh* mesh = static_cast<CMesh*>(node);
        const int ids = mesh->m_pMtlIDList != nullptr ? mesh->m_usMtlIDNum : 0;
        if (ids > 1)
            continue;
        Candidate c = {i, false, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0};
        if (ids == 1) {
            const int id = mesh->m_pMtlIDList[0];
            if (id >= 0 && id < (int)m_usMtlDspNum) {
                // A list that binds must go with a textured record and the
                // other way round, or the binding would not follow the walk.
                c.textured = m_pMtlDspList[id].textured != 0;
                if (c.textured != m_batchMaterials[id].binds)
                    continue;
            }
        }
        if (mesh->GetVertexList(&c.v) != 1 || mesh->GetFaceList(&c.f) != 1 || mesh->GetSmoothNormal(&c.n) != 1)
            continue;
        if (c.textured && (mesh->GetTVertexList(&c.tv) != 1 || mesh->GetTFaceList(&c.tf) != 1))
            continue;
        c.corners = (uint64_t)mesh->GetFaceNumber() * 3;
        c.vertices = mesh->GetVertexNumber();
        c.tvertices = mesh->GetTFaceNumber();
        if (c.corners == 0 || c.corners > 0xFFFFFFFFu)
            continue;
        candidates.push_back(c);
        room += c.corners;
    }
    if (room > 0xFFFFFFFFu)
        room = 0xFFFFFFFFu;   // the most corners a batch array holds
    // (A mesh makes at most one prepared vertex per corner.)
    m_batchCornerVertex.resize((size_t)room);
    m_batchPlanes.resize((size_t)room / 3 * 4);
    m_batchVertices.resize((size_t)room * PREPARED_FLOATS);
    m_batchMeshes.reserve(candidates.size());

    // Per vertex of the mesh being prepared: the latest prepared vertex made
    // from it; per prepared vertex of the mesh: the one made before it from
    // the same vertex (with another texture vertex), and its texture vertex.
    std::vector<uint32_t> latestOf, madeBefore, madeFromTexture;
    const uint32_t none = 0xFFFFFFFFu;
    uint64_t used = 0;   // corners batched so far
    uint32_t made = 0;   // vertices prepared so far
    for (size_t k = 0; k < candidates.size(); k++) {
        if (k + ARRAYS_AHEAD < candidates.size()) {
            const Candidate& a = candidates[k + ARRAYS_AHEAD];
            const size_t faceBytes = (size_t)a.corners * sizeof(uint32_t);
            const size_t vertexBytes = (size_t)a.vertices * 3 * sizeof(float);
            Prefetch(a.f, faceBytes);
            Prefetch(a.v, vertexBytes);
            Prefetch(a.n, vertexBytes);
            if (a.textured) {
                Prefetch(a.tf, faceBytes);
                Prefetch(a.tv, (size_t)a.tvertices * 3 * sizeof(float));
            }
        }
        const Candidate& c = candidates[k];
        const bool textured = c.textured;
        const float* v = c.v;
        const float* n = c.n;
        const float* tv = c.tv;
        const uint32_t* f = c.f;
        const uint32_t* tf = c.tf;
        const uint32_t vertices = c.vertices, tvertices = c.tvertices;
        const uint64_t corners = c.corners;
        if (used + corners > room)
            continue;
        bool whole = true;
        for (uint64_t i = 0; i < corners && whole; i++)
            whole = f[i] < vertices && !(textured && tf[i] >= tvertices);
        if (!whole)
            continue;

        BatchMesh_t bm;
        bm.first = (uint32_t)used;
        bm.count = (uint32_t)corners;
        for (int a = 0; a < 3; a++) {
            bm.box[a] = v[f[0] * 3 + a];
            bm.box[a + 3] = v[f[0] * 3 + a];
        }
        // Each corner's vertex: corners of one vertex and one texture
        // vertex (so of equal position, normal and texture coordinate)
        // share one, which GL then transforms and lights once per draw.
        // (Every vertex a corner names is held, so the scratch is sized
        // from the mesh's own arrays.)
        const uint32_t meshFirst = made;
        latestOf.assign(vertices, none);
        if (madeBefore.size() < corners) {
            madeBefore.resize((size_t)corners);
            madeFromTexture.resize((size_t)corners);
        }
        uint32_t* cornerVertex = &m_batchCornerVertex[(size_t)bm.first];
        for (uint64_t i = 0; i < corners; i++) {
            const uint32_t vi = f[i], ti = textured ? tf[i] : 0;
            uint32_t at = latestOf[vi];
            while (at != none && madeFromTexture[at - meshFirst] != ti)
                at = madeBefore[at - meshFirst];
            if (at == none) {
                at = made++;
                float* vertex = &m_batchVertices[(size_t)at * PREPARED_FLOATS];
                vertex[0] = v[vi * 3];
                vertex[1] = v[vi * 3 + 1];
                vertex[2] = v[vi * 3 + 2];
                vertex[3] = n[vi * 3];
                vertex[4] = n[vi * 3 + 1];
                vertex[5] = n[vi * 3 + 2];
                vertex[6] = textured ? tv[ti * 3] : 0.0f;
                vertex[7] = textured ? tv[ti * 3 + 1] : 0.0f;
                madeBefore[at - meshFirst] = latestOf[vi];
                madeFromTexture[at - meshFirst] = ti;
                latestOf[vi] = at;
                for (int a = 0; a < 3; a++) {
                    bm.box[a] = BoxMin(bm.box[a], vertex[a]);
                    bm.box[a + 3] = BoxMax(bm.box[a + 3], vertex[a]);
                }
            }
            cornerVertex[i] = at;
        }
        // Each face's plane: the unit normal of its counter-clockwise turn
        // and its distance from the origin (a face of no area gets none, so
        // it is never left out).
        const float* prepared = m_batchVertices.data();
        float* plane = &m_batchPlanes[(size_t)bm.first / 3 * 4];
        for (uint64_t i = 0; i < corners; i += 3, plane += 4) {
            const float* p = prepared + (size_t)cornerVertex[i] * PREPARED_FLOATS;
            const float* q = prepared + (size_t)cornerVertex[i + 1] * PREPARED_FLOATS;
            const float* r = prepared + (size_t)cornerVertex[i + 2] * PREPARED_FLOATS;
            const float e1[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
            const float e2[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
            float fn[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            const float len = std::sqrt(fn[0] * fn[0] + fn[1] * fn[1] + fn[2] * fn[2]);
            plane[0] = plane[1] = plane[2] = plane[3] = 0.0f;
            if (len > 0.0f && std::isfinite(len)) {
                for (int a = 0; a < 3; a++)
                    plane[a] = fn[a] / len;
                plane[3] = plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2];
            }
        }
        const float* last = prepared + (size_t)cornerVertex[corners - 1] * PREPARED_FLOATS;
        std::memcpy(bm.lastNormal, last + 3, sizeof(bm.lastNormal));
        std::memcpy(bm.lastUV, last + 6, sizeof(bm.lastUV));
        m_batchIndex[c.node] = (int32_t)m_batchMeshes.size();
        m_batchMeshes.push_back(bm);
        used += corners;
    }
    m_batchCornerVertex.resize((size_t)used);
    m_batchPlanes.resize((size_t)used / 3 * 4);
    m_batchVertices.resize((size_t)made * PREPARED_FLOATS);
}

// ---------------------------------------------------------------------------
// Sessions
// ---------------------------------------------------------------------------

bool CQXRenderMap::BatchesOpen()
{
    if (qx_GetBatchedDrawing() == 0)
        return false;
    if (glIsEnabled(GL_LIGHTING) != GL_TRUE)
        return true;
    GLint face = 0, parameter = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    return glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE && face == GL_FRONT_AND_BACK &&
           parameter == GL_AMBIENT_AND_DIFFUSE;
}

bool CQXRenderMap::ListDrawsOpaque(const std::vector<int>* list, bool trees) const
{
    if (list == nullptr)
        return true;
    const size_t nodes = m_pNodeList->size();
    for (int entry : *list) {
        size_t i = (size_t)(entry & 0xFFFF);
        if (i >= nodes)
            continue;
        // The node, and for a subtree every node after it that its child
        // counts reach, whether the walk would draw it or not.
        uint64_t left = 1;
        for (; left > 0 && i < nodes; i++) {
            left--;
            CNodeObject* node = (*m_pNodeList)[i];
            if (node == nullptr)
                continue;
            if (trees)
                left += node->m_uiChildNum;
            if (node->m_sNodeType != QX_NODE_MESH || node->GetFlagCPH_Plane())
                continue;
            const CMesh* mesh = static_cast<const CMesh*>(node);
            const int ids = mesh->m_pMtlIDList != nullptr ? mesh->m_usMtlIDNum : 0;
            if (ids > 1)
                continue;   // drawn by no pass
            // A mesh without material takes the colour it finds: not known.
            if (ids == 0 || i >= m_batchIndex.size() || m_batchIndex[i] < 0)
                return false;
            const int id = mesh->m_pMtlIDList[0];
            if (id < 0 || id >= (int)m_usMtlDspNum)
                return false;
            const BatchMaterial_t& bm = m_batchMaterials[(size_t)id];
            if (!bm.setsColour || bm.colour[3] != 1.0f || (bm.binds && !bm.opaqueTexture))
                return false;
        }
    }
    return true;
}

void CQXRenderMap::BeginMeshRun(bool grouped)
{
    m_meshRun.active = true;
    m_batch.open = false;
    if (m_batchMeshes.empty() || !BatchesOpen())
        return;
    const bool lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    m_batch = BatchSession_t();
    m_batch.open = true;
    m_batch.grouped = grouped;
    float projection[16], modelview[16];
    CurrentViewMatrix(m_batch.clip, projection, modelview);
    m_batch.lighting = lighting;
    if (lighting) {
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, m_batch.startSpecular[0]);
        glGetMaterialfv(GL_BACK, GL_SPECULAR, m_batch.startSpecular[1]);
        m_batch.specularDiffers = std::memcmp(m_batch.startSpecular[0], BATCH_DEFAULT_SPECULAR, sizeof(float[4])) != 0 ||
                                  std::memcmp(m_batch.startSpecular[1], BATCH_DEFAULT_SPECULAR, sizeof(float[4])) != 0;
    }
    m_batch.startCull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    m_batch.startBlend = glIsEnabled(GL_BLEND) == GL_TRUE;
    m_batch.startAlphaTest = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
    m_batch.cullOn = m_batch.startCull;
    m_batch.dropRepeats = grouped && RepeatsMayDrop();
    m_batch.nearestFirst = m_batch.dropRepeats && qx_GetNearestFirst() != 0;
    glGetFloatv(GL_CURRENT_COLOR, m_batch.colour);

    // Which side of a face GL culls, seen from where.
    GLint cullMode = 0, frontFace = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    float mirror = 1.0f;
    m_batch.eyeKnown = EyeOfModelview(modelview, m_batch.eye, &mirror);
    m_batch.faceCull = (cullMode == GL_BACK || cullMode == GL_FRONT) && (frontFace == GL_CCW || frontFace == GL_CW) &&
                       IsFrustum(projection) && m_batch.eyeKnown;
    // The far distance of a frustum: p[14] / (p[10] + 1) as glFrustum makes them.
    if (IsFrustum(projection) && projection[10] + 1.0f != 0.0f) {
        const float far = projection[14] / (projection[10] + 1.0f);
        m_batch.far2 = std::isfinite(far) && far > 0.0f ? far * far : 0.0f;
    }
    // Counter-clockwise front faces, unmirrored, GL_BACK: culled with the
    // eye behind the plane.
    m_batch.culledSide = -mirror * (frontFace == GL_CW ? -1.0f : 1.0f) * (cullMode == GL_FRONT ? -1.0f : 1.0f);
}

void CQXRenderMap::EndMeshRun()
{
    CloseMeshRun();
    if (m_batch.open) {
        FlushBatches();
        m_batch.open = false;
    }
    m_meshRun.active = false;
}

// ---------------------------------------------------------------------------
// The walk state
// ---------------------------------------------------------------------------

void CQXRenderMap::TrackMaterial(const MtlDspList_t* rec)
{
    m_batch.walked = true;
    m_batch.lastRec = rec;
    if (rec == nullptr) {
        m_batch.specularSet = true;
        m_batch.untexturedWalked = true;
        return;
    }
    const BatchMaterial_t& bm = m_batchMaterials[(size_t)(rec - m_pMtlDspList)];
    if (bm.binds)
        m_batch.lastBinding = rec;
    if (bm.setsColour)
        std::memcpy(m_batch.colour, bm.colour, sizeof(m_batch.colour));
    if (!rec->textured)
        m_batch.untexturedWalked = true;
    else if (rec->twoSide == 1)
        m_batch.cullOn = true;
}

void CQXRenderMap::TrackLastCorner(CMesh* mesh, bool textured)
{
    qxh_MeshCorners m;
    if (!m.Take(mesh, textured))
        return;
    const uint64_t k = m.Drawn();
    if (k == 0)
        return;
    if (m.normals) {
        std::memcpy(m_batch.normal, &m.n[m.f[k - 1] * 3], sizeof(m_batch.normal));
        m_batch.normalSet = true;
    }
    if (m.textured) {
        m_batch.uv[0] = m.tv[m.tf[k - 1] * 3];
        m_batch.uv[1] = m.tv[m.tf[k - 1] * 3 + 1];
        m_batch.uvSet = true;
    }
}

void CQXRenderMap::ApplyWalkState()
{
    if (m_batch.walked) {
        if (m_batch.lastBinding != nullptr && m_batch.lastBinding != m_batch.lastRec)
            glCallList(m_batch.lastBinding->list);
        if (m_batch.specularSet)
            BatchDefaultMaterial();
        if (m_batch.lastRec != nullptr)
            glCallList(m_batch.lastRec->list);
        glColor4fv(m_batch.colour);
    }
    if (m_batch.untexturedWalked || m_batch.drewUntextured)
        glEnable(GL_TEXTURE_2D);
    if (m_batch.drew || m_batch.cullOn != m_batch.startCull)
        SetEnabled(GL_CULL_FACE, m_batch.cullOn);
    if (m_batch.normalSet)
        glNormal3fv(m_batch.normal);
    if (m_batch.uvSet)
        glTexCoord2fv(m_batch.uv);
}

// ---------------------------------------------------------------------------
// Meshes and batches
// ---------------------------------------------------------------------------

bool CQXRenderMap::BatchMeshNode(CNodeObject* node, const MtlDspList_t* rec)
{
    const size_t at = m_usCurNodeIndex;
    if (at >= m_batchIndex.size() || (*m_pNodeList)[at] != node || m_batchIndex[at] < 0)
        return false;
    const uint32_t index = (uint32_t)m_batchIndex[at];
    const BatchMesh_t& bm = m_batchMeshes[index];
    CloseMeshRun();

    const bool textured = rec != nullptr && rec->textured;
    BatchKey_t key;
    key.textured = textured;
    key.defaultMaterial = rec == nullptr;
    key.twoSide = textured && rec->twoSide == 1;
    key.cull = !key.twoSide && m_batch.cullOn;   // before the mesh's own set-up: one-sided lists leave culling
    TrackMaterial(rec);
    if (textured) {
        key.texture = m_batchMaterials[(size_t)(rec - m_pMtlDspList)].texture;
        key.rec = rec;
    }
    key.specular = m_batch.lighting && m_batch.specularDiffers && m_batch.specularSet;

    std::memcpy(m_batch.normal, bm.lastNormal, sizeof(m_batch.normal));
    m_batch.normalSet = true;
    if (textured) {
        std::memcpy(m_batch.uv, bm.lastUV, sizeof(m_batch.uv));
        m_batch.uvSet = true;
    }
    if (BoxOutsideView(m_batch.clip, bm.box))
        return true;

    Batch_t* batch = nullptr;
    if (m_batch.grouped) {
        // The latest batch of the state, unless the mesh touches a mesh of
        // a batch after it, which drawing it with that batch would move
        // behind it: where two meshes meet, the one drawn later wins the
        // pixels of equal depth.
        size_t b = m_batch.used;
        while (b > 0 && !SameKey(m_batches[b - 1].key, key))
            b--;
        // (A mesh clear of a batch's box is clear of all its meshes.)
        bool touches = false;
        for (size_t later = b; later < m_batch.used && b > 0 && !touches; later++) {
            if (!BoxesTouch(bm.box, m_batches[later].box))
                continue;
            for (uint32_t mi : m_batches[later].meshes)
                if (BoxesTouch(bm.box, m_batchMeshes[mi].box)) {
                    touches = true;
                    break;
                }
        }
        if (b > 0 && !touches)
            batch = &m_batches[b - 1];
    } else if (m_batch.used > 0 && SameKey(m_batches[m_batch.used - 1].key, key)) {
        batch = &m_batches[m_batch.used - 1];
    }
    if (batch == nullptr) {
        if (m_batch.used == m_batches.size())
            m_batches.emplace_back();
        batch = &m_batches[m_batch.used++];
        batch->key = key;
        batch->meshes.clear();
        batch->colours.clear();
        std::memcpy(batch->box, bm.box, sizeof(batch->box));
    }
    for (int a = 0; a < 3; a++) {
        batch->box[a] = std::fmin(batch->box[a], bm.box[a]);
        batch->box[a + 3] = std::fmax(batch->box[a + 3], bm.box[a + 3]);
    }
    batch->meshes.push_back(index);
    batch->colours.insert(batch->colours.end(), m_batch.colour, m_batch.colour + 4);
    return true;
}

bool CQXRenderMap::OpaqueTexture(const BatchKey_t& key) const
{
    return !key.textured || m_batchMaterials[(size_t)(key.rec - m_pMtlDspList)].opaqueTexture;
}

bool CQXRenderMap::OpaqueBatch(const Batch_t& batch) const
{
    if (!OpaqueTexture(batch.key))
        return false;
    for (size_t c = 3; c < batch.colours.size(); c += 4)
        if (batch.colours[c] != 1.0f)
            return false;
    return true;
}

bool CQXRenderMap::SameKey(const BatchKey_t& a, const BatchKey_t& b)
{
    return a.textured == b.textured && a.defaultMaterial == b.defaultMaterial && a.texture == b.texture &&
           a.twoSide == b.twoSide && a.cull == b.cull && a.specular == b.specular;
}

bool CQXRenderMap::OpaqueCopy(const Batch_t& batch, size_t k) const
{
    return OpaqueTexture(batch.key) && batch.colours[k * 4 + 3] == 1.0f;
}

void CQXRenderMap::MarkRepeatedCopies()
{
    // Every copy of the flush in drawing order: its batch and place.
    m_batchCopies.clear();
    for (size_t b = 0; b < m_batch.used; b++)
        for (size_t k = 0; k < m_batches[b].meshes.size(); k++)
            m_batchCopies.push_back({(uint32_t)b, (uint32_t)k});
    const size_t copies = m_batchCopies.size();
    m_batchLeaveOut.assign(copies, 0);
    if (!m_batch.dropRepeats || copies < 2)
        return;
    if (m_batchLastCopy.size() != m_batchMeshes.size())
        m_batchLastCopy.assign(m_batchMeshes.size(), 0);
    // Each mesh's last copy (numbered on from earlier flushes, so the
    // numbers need no clearing), and per copy the translucent copies
    // drawn before it.
    m_batchTranslucent.resize(copies);
    uint32_t translucent = 0;
    for (size_t c = 0; c < copies; c++) {
        const Batch_t& batch = m_batches[m_batchCopies[c].batch];
        m_batchLastCopy[batch.meshes[m_batchCopies[c].k]] = m_batchCopyBase + c;
        m_batchTranslucent[c] = translucent;
        translucent += OpaqueCopy(batch, m_batchCopies[c].k) ? 0 : 1;
    }
    for (size_t c = 0; c < copies; c++) {
        const CopyPlace_t& here = m_batchCopies[c];
        const Batch_t& batch = m_batches[here.batch];
        const size_t last = (size_t)(m_batchLastCopy[batch.meshes[here.k]] - m_batchCopyBase);
        if (last == c || !OpaqueCopy(batch, here.k))
            continue;
        // This copy and the last are opaque; so must be all between.
        const CopyPlace_t& there = m_batchCopies[last];
        const Batch_t& later = m_batches[there.batch];
        if (m_batchTranslucent[last] != m_batchTranslucent[c] || !SameKey(batch.key, later.key) ||
            std::memcmp(&batch.colours[(size_t)here.k * 4], &later.colours[(size_t)there.k * 4],
                        4 * sizeof(float)) != 0)
            continue;
        m_batchLeaveOut[c] = 1;
    }
}

void CQXRenderMap::SortNearestFirst()
{
    std::vector<uint32_t>& order = m_flushOrder;
    const uint32_t n = (uint32_t)order.size();
    // What decides the order: per copy its mesh, its batch, and for an
    // opaque copy the band of its box's distance from the eye (each band
    // four times as far as the one before). A flush like one sorted
    // before takes that one's order.
    m_sortIn.resize((size_t)n * 3);
    for (uint32_t i = 0; i < n; i++) {
        const CopyPlace_t& at = m_batchCopies[order[i]];
        const uint32_t mesh = m_batches[at.batch].meshes[at.k];
        uint32_t band = 0;
        if (OpaqueCopy(m_batches[at.batch], at.k)) {
            const float d2 = BoxDistance2(m_batchMeshes[mesh].box, m_batch.eye);
            band = 1;
            for (float edge = BATCH_NEAR_BAND * BATCH_NEAR_BAND; d2 >= edge && band < 30; edge *= 16.0f)
                band++;
        }
        m_sortIn[(size_t)i * 3] = mesh;
        m_sortIn[(size_t)i * 3 + 1] = at.batch;
        m_sortIn[(size_t)i * 3 + 2] = band;
    }
    for (const SortCache_t& c : m_sortCache)
        if (c.in == m_sortIn && std::memcmp(c.eye, m_batch.eye, sizeof c.eye) == 0 && c.far2 == m_batch.far2) {
            m_sortOut.resize(n);
            for (uint32_t i = 0; i < n; i++)
                m_sortOut[i] = order[c.perm[i]];
            order.swap(m_sortOut);
            return;
        }

    // Copies whose faces touch keep their order: an edge from the earlier
    // to the later, within each run of opaque copies (band not 0). The
    // edges depend only on the copies' meshes, which are opaque, where the
    // eye is and how far the view reaches, so while the view keeps still
    // they are found once.
    m_edgeKey.resize(n);
    for (uint32_t i = 0; i < n; i++)
        m_edgeKey[i] = m_sortIn[(size_t)i * 3] << 1 | (m_sortIn[(size_t)i * 3 + 2] != 0 ? 1u : 0u);
    const TouchGraph_t* graph = nullptr;
    for (const TouchGraph_t& g : m_touchGraphs)
        if (g.key == m_edgeKey && std::memcmp(g.eye, m_batch.eye, sizeof g.eye) == 0 && g.far2 == m_batch.far2) {
            graph = &g;
            break;
        }
    if (graph == nullptr) {
        if (m_touchGraphs.size() < BATCH_SORT_CACHE)
            m_touchGraphs.emplace_back();
        TouchGraph_t& g = m_touchGraphs[m_touchGraphNext];
        m_touchGraphNext = (m_touchGraphNext + 1) % BATCH_SORT_CACHE;
        BuildTouchGraph(g);
        graph = &g;
    }

    // Within a run: near bands first, in a band state by state, else the
    // walk's order; a translucent copy keeps its place between the runs.
    std::vector<uint32_t>& perm = m_sortPerm;
    perm.resize(n);
    for (uint32_t i = 0; i < n; i++)
        perm[i] = i;
    typedef std::pair<uint64_t, uint32_t> Key;   // band and batch, place
    auto key = [&](uint32_t i) -> Key {
        return Key((uint64_t)m_sortIn[(size_t)i * 3 + 2] << 32 | m_sortIn[(size_t)i * 3 + 1], i);
    };
    auto after = [](const Key& a, const Key& b) { return a > b; };
    std::vector<uint32_t>& waiting = m_sortWaiting;
    std::vector<Key>& ready = m_sortReady;
    waiting.assign(graph->waiting.begin(), graph->waiting.end());
    uint32_t s = 0;
    while (s < n) {
        if (m_sortIn[(size_t)s * 3 + 2] == 0) {
            s++;
            continue;
        }
        uint32_t e = s + 1;
        while (e < n && m_sortIn[(size_t)e * 3 + 2] != 0)
            e++;
        if (e - s > 1) {
            // The least key first among the copies free to go.
            ready.clear();
            for (uint32_t i = s; i < e; i++)
                if (waiting[i] == 0)
                    ready.push_back(key(i));
            std::make_heap(ready.begin(), ready.end(), after);
            uint32_t placed = s;
            while (!ready.empty()) {
                std::pop_heap(ready.begin(), ready.end(), after);
                const uint32_t i = ready.back().second;
                ready.pop_back();
                perm[placed++] = i;
                for (uint32_t k = graph->firstEdge[i]; k < graph->firstEdge[i + 1]; k++)
                    if (--waiting[graph->later[k]] == 0) {
                        ready.push_back(key(graph->later[k]));
                        std::push_heap(ready.begin(), ready.end(), after);
                    }
            }
        }
        s = e;
    }
    if (m_sortCache.size() < BATCH_SORT_CACHE)
        m_sortCache.emplace_back();
    SortCache_t& c = m_sortCache[m_sortCacheNext];
    m_sortCacheNext = (m_sortCacheNext + 1) % BATCH_SORT_CACHE;
    c.in = m_sortIn;
    c.perm = perm;
    std::memcpy(c.eye, m_batch.eye, sizeof c.eye);
    c.far2 = m_batch.far2;
    m_sortOut.resize(n);
    for (uint32_t i = 0; i < n; i++)
        m_sortOut[i] = order[perm[i]];
    order.swap(m_sortOut);
}

float CQXRenderMap::FaceGap(uint32_t a, uint32_t b) const
{
    const BatchMesh_t& A = m_batchMeshes[a];
    const BatchMesh_t& B = m_batchMeshes[b];
    double gap = 2.0 * BATCH_TOUCH_MARGIN;   // farther than any margin
    for (uint32_t i = 0; i + 3 <= A.count && gap > 0.0; i += 3) {
        const float* ta[3];
        float box[6];
        for (int k = 0; k < 3; k++) {
            ta[k] = &m_batchVertices[(size_t)m_batchCornerVertex[A.first + i + k] * PREPARED_FLOATS];
            for (int c = 0; c < 3; c++) {
                box[c] = k == 0 ? ta[k][c] : std::min(box[c], ta[k][c]);
                box[c + 3] = k == 0 ? ta[k][c] : std::max(box[c + 3], ta[k][c]);
            }
        }
        // (A face clear of the other mesh's box is clear of its faces.)
        if (!BoxesTouch(box, B.box))
            continue;
        for (uint32_t j = 0; j + 3 <= B.count && gap > 0.0; j += 3) {
            const float* tb[3];
            for (int k = 0; k < 3; k++)
                tb[k] = &m_batchVertices[(size_t)m_batchCornerVertex[B.first + j + k] * PREPARED_FLOATS];
            gap = std::min(gap, TriangleGap(ta, tb));
        }
    }
    return (float)gap;
}

const std::vector<CQXRenderMap::Touch_t>& CQXRenderMap::MeshesTouching(uint32_t mesh)
{
    if (m_touching.size() != m_batchMeshes.size()) {
        m_touching.assign(m_batchMeshes.size(), std::vector<Touch_t>());
        m_touchingKnown.assign(m_batchMeshes.size(), 0);
    }
    if (m_touchingKnown[mesh] == 0) {
        const float* box = m_batchMeshes[mesh].box;
        for (uint32_t other = 0; other < (uint32_t)m_batchMeshes.size(); other++) {
            if (!BoxesTouch(box, m_batchMeshes[other].box))
                continue;
            // (A mesh's own faces: kept, so that its copies keep their order.)
            const float gap = other == mesh ? 0.0f : FaceGap(mesh, other);
            if (gap <= BATCH_TOUCH_MARGIN)
                m_touching[mesh].push_back(Touch_t{other, gap});
        }
        m_touchingKnown[mesh] = 1;
    }
    return m_touching[mesh];
}

void CQXRenderMap::BuildTouchGraph(TouchGraph_t& g)
{
    const uint32_t n = (uint32_t)m_edgeKey.size(), none = 0xFFFFFFFFu;
    g.key = m_edgeKey;
    std::memcpy(g.eye, m_batch.eye, sizeof g.eye);
    g.far2 = m_batch.far2;
    // Per mesh its box's farthest distance from the eye.
    if (m_meshFar2.size() != m_batchMeshes.size())
        m_meshFar2.assign(m_batchMeshes.size(), 0.0f);
    for (uint32_t j = 0; j < n; j++)
        m_meshFar2[m_edgeKey[j] >> 1] = BoxFarDistance2(m_batchMeshes[m_edgeKey[j] >> 1].box, m_batch.eye);
    // Per mesh its latest copy in the run so far, per copy the copy of
    // the same mesh before it in the run.
    if (m_copyOfMesh.size() != m_batchMeshes.size())
        m_copyOfMesh.assign(m_batchMeshes.size(), none);
    m_copyBefore.assign(n, none);
    std::vector<uint32_t>& edgeFrom = m_edgeFrom;
    std::vector<uint32_t>& edgeTo = m_edgeTo;
    edgeFrom.clear();
    edgeTo.clear();
    uint32_t s = 0;
    while (s < n) {
        if ((m_edgeKey[s] & 1u) == 0) {
            s++;
            continue;
        }
        uint32_t e = s + 1;
        while (e < n && (m_edgeKey[e] & 1u) != 0)
            e++;
        for (uint32_t j = s; j < e; j++) {
            const uint32_t mesh = m_edgeKey[j] >> 1;
            // Each earlier copy of the run whose mesh touches this one's:
            // whose faces come within the margin at the farther of the two.
            for (const Touch_t& t : MeshesTouching(mesh)) {
                if (m_copyOfMesh[t.mesh] == none)
                    continue;
                if (t.gap > 0.0f &&
                    t.gap > TouchMargin(std::max(m_meshFar2[mesh], m_meshFar2[t.mesh]), m_batch.far2))
                    continue;
                for (uint32_t i = m_copyOfMesh[t.mesh]; i != none; i = m_copyBefore[i]) {
                    edgeFrom.push_back(i);
                    edgeTo.push_back(j);
                }
            }
            m_copyBefore[j] = m_copyOfMesh[mesh];
            m_copyOfMesh[mesh] = j;
        }
        for (uint32_t j = s; j < e; j++)
            m_copyOfMesh[m_edgeKey[j] >> 1] = none;
        s = e;
    }
    // The edges by their earlier copy; each copy's earlier copies.
    g.firstEdge.assign((size_t)n + 1, 0);
    g.waiting.assign(n, 0);
    for (size_t k = 0; k < edgeFrom.size(); k++) {
        g.firstEdge[edgeFrom[k] + 1]++;
        g.waiting[edgeTo[k]]++;
    }
    for (uint32_t i = 0; i < n; i++)
        g.firstEdge[i + 1] += g.firstEdge[i];
    g.later.resize(edgeFrom.size());
    std::vector<uint32_t>& fill = m_edgeFill;
    fill.assign(g.firstEdge.begin(), g.firstEdge.end() - 1);
    for (size_t k = 0; k < edgeFrom.size(); k++)
        g.later[fill[edgeFrom[k]]++] = edgeTo[k];
}

void CQXRenderMap::FlushBatches()
{
    MarkRepeatedCopies();
    // The copies to draw, in the order they draw.
    m_flushOrder.clear();
    for (size_t c = 0; c < m_batchCopies.size(); c++)
        if (m_batchLeaveOut[c] == 0)
            m_flushOrder.push_back((uint32_t)c);
    if (m_batch.nearestFirst && m_batch.eyeKnown)
        SortNearestFirst();

    size_t corners = 0;
    for (uint32_t c : m_flushOrder) {
        const CopyPlace_t& at = m_batchCopies[c];
        corners += m_batchMeshes[m_batches[at.batch].meshes[at.k]].count;
    }
    if (corners > 0) {
        if (m_flushVertices.size() < corners)
            m_flushVertices.resize(corners);
        // The prepared vertices are drawn where they are; each draw's
        // colour is the current colour.
        const GLsizei stride = (GLsizei)(PREPARED_FLOATS * sizeof(float));
        const float* vertices = m_batchVertices.data();
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, vertices);
        glNormalPointer(GL_FLOAT, stride, vertices + 3);
        glTexCoordPointer(2, GL_FLOAT, stride, vertices + 6);
        bool blendOff = false;   // blending and the alpha test off for a draw of alpha 1
        int specular = -1;       // the specular the drawn batches set: -1 none yet, 0 the start's, 1 the default's
        uint32_t* out = m_flushVertices.data();
        const uint32_t* base = m_flushVertices.data();
        auto draw = [&](const FlushDraw_t& d) {
            const GLsizei count = (GLsizei)d.count;
            if (count == 0)
                return;
            const BatchKey_t& key = m_batches[d.batch].key;
            if (key.textured) {
                glEnable(GL_TEXTURE_2D);
                glCallList(key.rec->list);
            } else {
                glDisable(GL_TEXTURE_2D);
                m_batch.drewUntextured = true;
            }
            SetEnabled(GL_CULL_FACE, !key.twoSide && key.cull);
            const bool opaque = d.opaque;
            if (opaque != blendOff && (m_batch.startBlend || m_batch.startAlphaTest)) {
                SetEnabled(GL_BLEND, m_batch.startBlend && !opaque);
                SetEnabled(GL_ALPHA_TEST, m_batch.startAlphaTest && !opaque);
                blendOff = opaque;
            }
            if (m_batch.lighting && m_batch.specularDiffers && specular != (key.specular ? 1 : 0)) {
                specular = key.specular ? 1 : 0;
                if (key.specular) {
                    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, BATCH_DEFAULT_SPECULAR);
                } else {
                    glMaterialfv(GL_FRONT, GL_SPECULAR, m_batch.startSpecular[0]);
                    glMaterialfv(GL_BACK, GL_SPECULAR, m_batch.startSpecular[1]);
                }
            }
            // (after the material's list, which may set a colour of its own)
            glColor4fv(d.colour);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, base + d.first);
            m_batch.drew = true;
            m_batch.unflushed += (size_t)count;
            if (m_batch.unflushed >= BATCH_EARLY_FLUSH_CORNERS || !m_batch.flushedEarly) {
                qxh_EarlyFlush();
                m_batch.unflushed = 0;
                m_batch.flushedEarly = true;
            }
        };
        // Consecutive copies of one state and colour, all of alpha 1 or
        // not, make one draw. Each draw goes to GL as soon as its faces are
        // gathered, so that the rasteriser starts on the first while the
        // rest are gathered.
        FlushDraw_t current;   // the draw being gathered
        bool gathering = false;
        for (uint32_t c : m_flushOrder) {
            const CopyPlace_t& at = m_batchCopies[c];
            const Batch_t& batch = m_batches[at.batch];
            const bool opaque = OpaqueCopy(batch, at.k);
            const float* colour = &batch.colours[(size_t)at.k * 4];
            if (!gathering || !SameKey(m_batches[current.batch].key, batch.key) || current.opaque != opaque ||
                std::memcmp(current.colour, colour, sizeof(current.colour)) != 0) {
                if (gathering)
                    draw(current);
                current = FlushDraw_t();
                current.batch = at.batch;
                current.opaque = opaque;
                std::memcpy(current.colour, colour, sizeof(current.colour));
                current.first = (uint32_t)(out - base);
                gathering = true;
            }
            const uint32_t* start = out;
            // Culling on for this batch: the faces GL would cull stay out.
            const bool cull = m_batch.faceCull && !batch.key.twoSide && batch.key.cull;
            const BatchMesh_t& bm = m_batchMeshes[batch.meshes[at.k]];
            const uint32_t* in = &m_batchCornerVertex[bm.first];
            const float* plane = &m_batchPlanes[(size_t)bm.first / 3 * 4];
            for (uint32_t k = 0; k < bm.count; k += 3, in += 3, plane += 4) {
                if (cull &&
                    FaceCulled(plane, &m_batchVertices[(size_t)in[0] * PREPARED_FLOATS], m_batch.eye, m_batch.culledSide))
                    continue;
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out += 3;
            }
            current.count += (uint32_t)(out - start);
        }
        if (gathering)
            draw(current);
        if (blendOff) {
            SetEnabled(GL_BLEND, m_batch.startBlend);
            SetEnabled(GL_ALPHA_TEST, m_batch.startAlphaTest);
        }
        glPopClientAttrib();
    }
    m_batchCopyBase += m_batchCopies.size();
    m_batch.used = 0;
    ApplyWalkState();
}
