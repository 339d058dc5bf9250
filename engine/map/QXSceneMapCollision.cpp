// QXSceneMapCollision.cpp: collision queries on the faces of a scene map.
//
// Does a segment pass through a collision face, and which one; does a
// small box moved along a segment touch a face. Every query answers a
// MapColSliding_t. The per-face test crosses the segment with the face
// plane and then checks the test point against the three edge planes;
// the node tests differ in which nodes take part and how far outside an
// edge a test point may lie:
//   A  nodes inside the rear box around the player that are collision
//      planes; edge values >= 0 (the list walks)
//   B  any node; edge values >= -0.4 (the record walks)
//   C  as A, remembering the hit node whatever its tag
//   one-face test: edge values > 0, unit push, doubled distance (the
//      way-only probe and the box test)
// A hit on a "WAY_" node by A or B makes it the current way, whose
// visibility record the record walks then use.
//
// List entries come from the tag lists and, for the record walks, from
// the visibility file; an entry that is not an index of the node list is
// passed over.
#include "QXSceneMap.h"

#include "Mesh.h"
#include "QXLine.h"
#include "QXModelPlane.h"
#include "QXNodeFaces.h"   // qxh_NodeFaces, shared with the sector map
#include "QXPlane.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// How far a way node may lie from the start, in x and in y, to be tested
// by the way walks (differences truncated toward zero, so up to 300.99).
static const float WAY_RANGE_LIMIT = 301.0f;
// Edge rules: test A and C accept test points on an edge, test B up to 0.4
// outside one (the ground probes do not fall through the seam between two
// way faces).
static const float EDGE_ON = 0.0f;
static const float EDGE_LOOSE = -0.4f;
// How much the rectangle of IsCheckSimpleCollision is widened on each side.
static const float SIMPLE_MARGIN = 15.0f;

// The kinds of node test.
enum NodeTestKind {
    NODE_TEST_WAY,     // A and B: a hit on a "WAY_" node records the way
    NODE_TEST_CAMERA   // C: the hit node becomes the current way node, nothing else
};

// ---------------------------------------------------------------------------
// Face helpers
// ---------------------------------------------------------------------------

// The crossing test of one face: result is GetCollision's class; when the
// segment crosses the face plane the test point P is checked against the
// edge planes (strict: > 0, else >= limit). True on a hit; a crossing
// outside the face sets result 1.
static bool CrossFace(CQXPlane& face, CQXVector& a, CQXVector& b, bool strict, float limit,
                      int16_t& result, CQXVector& p)
{
    result = face.GetCollision(a, b, 0);
    if (result != 0)
        return false;
    CQXLine line;
    line.MakeEquation(a, b);
    p = face.GetIntersection(line, 0);
    const float e1 = face.GetLength(p, 1), e2 = face.GetLength(p, 2), e3 = face.GetLength(p, 3);
    const bool inside = strict ? (e1 > 0.0f && e2 > 0.0f && e3 > 0.0f)
                               : (e1 >= limit && e2 >= limit && e3 >= limit);
    if (!inside) {
        result = 1;
        return false;
    }
    return true;
}

// True when the truncated difference is at most 300 either way.
static bool WithinWayRange(float d)
{
    return d > -WAY_RANGE_LIMIT && d < WAY_RANGE_LIMIT;
}

// True when the node lies within the way range of the start in x and y.
static bool NearStart(const CNodeObject* node, const CQXVector& a)
{
    return WithinWayRange(node->m_fNodeTM[0] - a.x) && WithinWayRange(node->m_fNodeTM[1] - a.y);
}

// True for a collision plane strictly inside the rear box (lo, hi) in x
// and y: the nodes tests A and C look at.
static bool RearCollisionPlane(CNodeObject* node, const CQXVector& lo, const CQXVector& hi)
{
    const float x = node->m_fNodeTM[0], y = node->m_fNodeTM[1];
    return lo.x < x && x < hi.x && lo.y < y && y < hi.y && node->GetFlagCPV_Plane();
}

// ---------------------------------------------------------------------------
// Node tests
// ---------------------------------------------------------------------------

// Node entry of a list, or null when it is not an index of the node list.
CNodeObject* CQXSceneMap::ListNode(int entry)
{
    if (entry < 0 || (size_t)entry >= m_pNodeList->size())
        return nullptr;
    return (*m_pNodeList)[entry];
}

// The faces of one node in stored order; the first face hit ends the test.
// Without a hit the result holds the class of the last face tested.
MapColSliding_t CQXSceneMap::NodeTest(CNodeObject* node, CQXVector& start, CQXVector& end,
                                      int index, float edgeLimit, bool cameraTest)
{
    MapColSliding_t res;
    CQXPlane* faces = nullptr;
    uint32_t count = 0;
    if (!qxh_NodeFaces(node, faces, count))
        return res;
    for (uint32_t i = 0; i < count; i++) {
        CQXPlane& face = faces[i];
        CQXVector p;
        if (!CrossFace(face, start, end, false, edgeLimit, res.result, p))
            continue;
        const float d = face.GetLength(start, 0);
        res.result = 0;
        res.push = CQXVector(2.0f * d * face.m_Plane[0].a, 2.0f * d * face.m_Plane[0].b,
                             2.0f * d * face.m_Plane[0].c);
        res.point = p;
        res.distance = d;
        res.twoSided = node->GetFlagCOL_PlaneType();
        if (cameraTest) {
            m_pCurWayNode = node;
        } else if (node->GetNodeTag() == QX_MAP_TAG_WAY) {
            m_pCurWayNode = node;
            m_sCurWayIndex = (int16_t)index;
            *m_pWayHit = res;
        }
        return res;
    }
    return res;
}

// Test A: only collision planes strictly inside the rear box in x and y.
MapColSliding_t CQXSceneMap::CheckCollisionSub(CNodeObject* node, CQXVector start, CQXVector end,
                                               int index)
{
    if (node == nullptr)
        return MapColSliding_t();
    if (!RearCollisionPlane(node, m_vRearMin, m_vRearMax))
        return MapColSliding_t();
    return NodeTest(node, start, end, index, EDGE_ON, false);
}

// Test B: every node, loose edge rule.
MapColSliding_t CQXSceneMap::CheckCollisionSubMsp(CNodeObject* node, CQXVector start,
                                                  CQXVector end, int index)
{
    return NodeTest(node, start, end, index, EDGE_LOOSE, false);
}

// Test C: as A; the current way node is cleared first and becomes the node
// hit, whatever its tag.
MapColSliding_t CQXSceneMap::CheckCollisionCameraSub(CNodeObject* node, CQXVector start,
                                                     CQXVector end, int)
{
    m_pCurWayNode = nullptr;
    if (node == nullptr)
        return MapColSliding_t();
    if (!RearCollisionPlane(node, m_vRearMin, m_vRearMax))
        return MapColSliding_t();
    return NodeTest(node, start, end, 0, EDGE_ON, true);
}

// The one-face test on face i: strict edge rule; on a hit the unit face
// normal toward the start's side, the test point and twice the start's
// plane value.
int CQXSceneMap::CollisionCheck(CQXPlane* faces, unsigned int i, CQXVector start, CQXVector end,
                                MapColSliding_t& result)
{
    if (faces == nullptr)
        return 0;
    CQXPlane& face = faces[i];
    CQXVector p;
    if (!CrossFace(face, start, end, true, 0.0f, result.result, p))
        return 0;
    const float d2 = 2.0f * face.GetLength(start, 0);
    CQXVector push(d2 * face.m_Plane[0].a, d2 * face.m_Plane[0].b, d2 * face.m_Plane[0].c);
    push.Normalize();
    result.result = 0;
    result.push = push;
    result.point = p;
    result.distance = d2;
    return 1;
}

// ---------------------------------------------------------------------------
// List walks
// ---------------------------------------------------------------------------

// Test A over the WAY nodes within 300 of the start in x and y.
MapColSliding_t CQXSceneMap::CheckCollision_WAY(CQXVector start, CQXVector end)
{
    MapColSliding_t res;
    for (short e : *m_pWAYList) {
        CNodeObject* node = ListNode(e);
        if (node == nullptr)
            continue;
        if (node->m_sNodeType == -1)
            return res;
        if (!NearStart(node, start))
            continue;
        res = CheckCollisionSub(node, start, end, e);
        res.jump = 0;
        if (res.result == 0)
            return res;
    }
    return res;
}

// Test B over every WAY node.
MapColSliding_t CQXSceneMap::CheckCollision_WAYMsp(CQXVector start, CQXVector end)
{
    MapColSliding_t res;
    for (short e : *m_pWAYList) {
        CNodeObject* node = ListNode(e);
        if (node == nullptr)
            continue;
        if (node->m_sNodeType == -1)
            return res;
        res = CheckCollisionSubMsp(node, start, end, e);
        res.jump = 0;
        if (res.result == 0)
            return res;
    }
    return res;
}

// Test A over the CPV, then the CPH, then the CPA list.
MapColSliding_t CQXSceneMap::CheckCollision_Other(CQXVector start, CQXVector end)
{
    MapColSliding_t res;
    std::vector<short>* lists[3] = {m_pCPVList, m_pCPHList, m_pCPAList};
    for (std::vector<short>* list : lists) {
        for (short e : *list) {
            CNodeObject* node = ListNode(e);
            if (node == nullptr)
                continue;
            if (node->m_sNodeType == -1)
                return res;
            res = CheckCollisionSub(node, start, end, e);
            if (res.result == 0)
                return res;
        }
    }
    return res;
}

// The same walk as CheckCollision_Other.
MapColSliding_t CQXSceneMap::CheckCollisionCamera(CQXVector start, CQXVector end)
{
    return CheckCollision_Other(start, end);
}

// Test B over the collision list of the current way's record; nothing is
// hit before the first way hit or without a visibility file.
MapColSliding_t CQXSceneMap::CheckCollision_OtherMsp(CQXVector start, CQXVector end)
{
    MapColSliding_t res;
    MspNodeList_t* rec = GetCurrentMspRecord();
    if (rec == nullptr)
        return res;
    for (int e : *rec->collision) {
        m_usCurNodeIndex = (uint16_t)e;
        CNodeObject* node = ListNode(e & 0xFFFF);
        if (node == nullptr)
            continue;
        res = CheckCollisionSubMsp(node, start, end, e & 0xFFFF);
        if (res.result == 0)
            return res;
    }
    return res;
}

// Test A over the WAY list until a way is hit, then over that way's
// children: an up plane answers at once, a jump plane sets the jump
// platform to 1; the way hit itself otherwise.
MapColSliding_t CQXSceneMap::CheckCollision_Double(CQXVector start, CQXVector end)
{
    MapColSliding_t r1;
    int w = -1;
    for (short e : *m_pWAYList) {
        CNodeObject* node = ListNode(e);
        if (node == nullptr)
            continue;
        if (node->m_sNodeType == -1)
            return r1;
        r1 = CheckCollisionSub(node, start, end, e);
        if (r1.result == 0) {
            w = e;
            break;
        }
    }
    if (w < 0)
        return r1;

    const size_t size = m_pNodeList->size();
    const uint64_t last = (uint64_t)w + (*m_pNodeList)[w]->m_uiChildNum;
    for (uint64_t j = (uint64_t)w + 1; j <= last && j < size; j++) {
        CNodeObject* child = (*m_pNodeList)[j];
        if (child->GetFlagIsUP()) {
            MapColSliding_t r = CheckCollisionSub(child, start, end, (int)j);
            if (r.result == 0)
                return r;
        }
        if (child->GetFlagIsJMP()) {
            MapColSliding_t r = CheckCollisionSub(child, start, end, (int)j);
            if (r.result == 0) {
                m_ucJumpPlatForm = 1;
                return r;
            }
        }
        m_ucJumpPlatForm = 0;
    }
    return r1;
}

// Test B over the children of the current way node (recorded by an earlier
// ground probe): an up plane sets the jump platform to 3, a jump plane to
// 1 or 2 by its kind and marks the result as a jump. Without a hit the
// recorded way hit is answered, its jump field cleared.
MapColSliding_t CQXSceneMap::CheckCollision_DoubleMsp(CQXVector start, CQXVector end)
{
    const int w = m_sCurWayIndex;
    CNodeObject* way = ListNode(w);
    if (way != nullptr) {
        const size_t size = m_pNodeList->size();
        const uint64_t last = (uint64_t)w + way->m_uiChildNum;
        for (uint64_t j = (uint64_t)w + 1; j <= last && j < size; j++) {
            CNodeObject* child = (*m_pNodeList)[j];
            if (child->GetFlagIsUP()) {
                MapColSliding_t r = CheckCollisionSubMsp(child, start, end, (int)j);
                if (r.result == 0) {
                    m_ucJumpPlatForm = 3;
                    return r;
                }
            }
            if (child->GetFlagIsJMP()) {
                MapColSliding_t r = CheckCollisionSubMsp(child, start, end, (int)j);
                if (r.result == 0) {
                    m_ucJumpPlatForm = child->GetFlagIsJMPType() ? 2 : 1;
                    r.jump = 1;
                    return r;
                }
            }
            m_ucJumpPlatForm = 0;
        }
    }
    m_ucJumpPlatForm = 0;
    m_pWayHit->jump = 0;
    return *m_pWayHit;
}

// ---------------------------------------------------------------------------
// Mode switches and the way-only probe
// ---------------------------------------------------------------------------

MapColSliding_t CQXSceneMap::CheckCollision(CQXVector start, CQXVector end, short mode)
{
    switch (mode) {
    case 0:
        return CheckCollision_WAYMsp(start, end);
    case 1:
        return CheckCollision_Other(start, end);
    case 2: {
        MapColSliding_t r = CheckCollision_WAY(start, end);
        if (r.result == -1)
            r = CheckCollision_Other(start, end);
        return r;
    }
    case 3:
        return CheckCollision_Double(start, end);
    default:
        return MapColSliding_t();
    }
}

MapColSliding_t CQXSceneMap::CheckCollisionMsp(CQXVector start, CQXVector end, short mode)
{
    switch (mode) {
    case 0:
        return CheckCollision_WAY(start, end);
    case 1:
        return CheckCollision_OtherMsp(start, end);
    case 3:
        return CheckCollision_DoubleMsp(start, end);
    default:
        return MapColSliding_t();
    }
}

// The one-face test on every face of the WAY nodes within 300 of the
// start; the current way is left alone.
MapColSliding_t CQXSceneMap::CheckCollisionMspWayOnly(CQXVector start, CQXVector end, int)
{
    MapColSliding_t res;
    for (short e : *m_pWAYList) {
        CNodeObject* node = ListNode(e);
        if (node == nullptr || !NearStart(node, start))
            continue;
        CQXPlane* faces = nullptr;
        uint32_t count = 0;
        if (!qxh_NodeFaces(node, faces, count))
            continue;
        for (uint32_t i = 0; i < count; i++) {
            if (CollisionCheck(faces, i, start, end, res)) {
                res.twoSided = 0;
                res.jump = 0;
                return res;
            }
        }
    }
    return res;
}

// ---------------------------------------------------------------------------
// Box tests
// ---------------------------------------------------------------------------

// The four corner segments of a box of half sizes hx, hy lifted by height,
// face by face; the first hit ends the test and turns the half sizes so
// that (+hx, +hy) is the corner that hit (hit tells whether one did).
static MapColSliding_t BoxOverFaces(CQXSceneMap* map, CQXPlane* faces, uint32_t count,
                                    CQXVector& start, CQXVector& end, float& hx, float& hy,
                                    float height, bool& hit,
                                    int (CQXSceneMap::*check)(CQXPlane*, unsigned int, CQXVector,
                                                              CQXVector, MapColSliding_t&))
{
    MapColSliding_t res;
    hit = false;
    for (uint32_t i = 0; i < count; i++) {
        const float ox[4] = {-hx, -hx, hx, hx};
        const float oy[4] = {-hy, hy, -hy, hy};
        for (int k = 0; k < 4; k++) {
            CQXVector s(start.x + ox[k], start.y + oy[k], start.z + height);
            CQXVector e(end.x + ox[k], end.y + oy[k], end.z + height);
            if ((map->*check)(faces, i, s, e, res)) {
                if (k == 0 || k == 1)
                    hx = -hx;
                if (k == 0 || k == 2)
                    hy = -hy;
                hit = true;
                return res;
            }
        }
    }
    return res;
}

// The box test on one node; the node becomes the last area node.
MapColSliding_t CQXSceneMap::CheckCollisionAreaSub(CNodeObject* node, CQXVector start,
                                                   CQXVector end, float& halfX, float& halfY,
                                                   float height)
{
    m_pLastAreaNode = node;
    CQXPlane* faces = nullptr;
    uint32_t count = 0;
    if (!qxh_NodeFaces(node, faces, count))
        return MapColSliding_t();
    bool hit = false;
    MapColSliding_t res = BoxOverFaces(this, faces, count, start, end, halfX, halfY, height, hit,
                                       &CQXSceneMap::CollisionCheck);
    if (hit)
        res.twoSided = node->GetFlagCOL_PlaneType();
    return res;
}

// The box test on the world planes of a placed model.
MapColSliding_t CQXSceneMap::CheckCollisionAreaSubMdn(CQXModelPlane* model, CQXVector start,
                                                      CQXVector end, float& halfX, float& halfY,
                                                      float height)
{
    if (model == nullptr || model->m_pPlane == nullptr)
        return MapColSliding_t();
    bool hit = false;
    return BoxOverFaces(this, model->m_pPlane, model->m_usPlaneNum, start, end, halfX, halfY,
                        height, hit, &CQXSceneMap::CollisionCheck);
}

// The box test over the collision list of the current way's record.
MapColSliding_t CQXSceneMap::CheckCollisionAreaMsp(CQXVector start, CQXVector end, float& halfX,
                                                   float& halfY, float height)
{
    MapColSliding_t res;
    MspNodeList_t* rec = GetCurrentMspRecord();
    if (rec == nullptr)
        return res;
    for (int e : *rec->collision) {
        m_usCurNodeIndex = (uint16_t)e;
        CNodeObject* node = ListNode(e & 0xFFFF);
        if (node == nullptr)
            continue;
        res = CheckCollisionAreaSub(node, start, end, halfX, halfY, height);
        if (res.result == 0)
            return res;
    }
    return res;
}

// The box test over the CPV, CPH and CPA lists.
MapColSliding_t CQXSceneMap::CheckCollisionArea(CQXVector start, CQXVector end, float& halfX,
                                                float& halfY, float height)
{
    MapColSliding_t res;
    std::vector<short>* lists[3] = {m_pCPVList, m_pCPHList, m_pCPAList};
    for (std::vector<short>* list : lists) {
        for (short e : *list) {
            CNodeObject* node = ListNode(e);
            if (node == nullptr)
                continue;
            if (node->m_sNodeType == -1)
                return res;
            res = CheckCollisionAreaSub(node, start, end, halfX, halfY, height);
            if (res.result == 0)
                return res;
        }
    }
    return res;
}

// 1 when the box spanned by the segment meets the face's bounding
// rectangle widened by 15 on every side.
int CQXSceneMap::IsCheckSimpleCollision(CQXPlane* face, CQXVector start, CQXVector end)
{
    if (face == nullptr)
        return 0;
    CQXVector c;
    float h[3];
    face->GetFaceRECT(c, h[0], h[1], h[2]);
    const float lo[3] = {start.x < end.x ? start.x : end.x, start.y < end.y ? start.y : end.y,
                         start.z < end.z ? start.z : end.z};
    const float hi[3] = {start.x < end.x ? end.x : start.x, start.y < end.y ? end.y : start.y,
                         start.z < end.z ? end.z : start.z};
    const float mid[3] = {c.x, c.y, c.z};
    for (int k = 0; k < 3; k++) {
        if (hi[k] < mid[k] - h[k] - SIMPLE_MARGIN || lo[k] > mid[k] + h[k] + SIMPLE_MARGIN)
            return 0;
    }
    return 1;
}
