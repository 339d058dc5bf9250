// QXModelPlane.cpp: world-space collision planes built from a model's
// "CPH_" node, and the test of a moving segment against them.
//
// The planes are rebuilt from the node's own transforms (local TM and pivot
// offset) placed at the object's position and rotation; neither the node's
// parents nor its animation count. A test walks the planes in order and
// stops at the first one whose triangle the segment meets.
#include "QXModelPlane.h"

#include <cmath>
#include <vector>

#include "Mesh.h"
#include "QXLine.h"
#include "QXMatrix.h"
#include "QXModel.h"

// ---- construction ------------------------------------------------------------

CQXModelPlane::CQXModelPlane()
    : m_pModel(nullptr), m_usPlaneNum(0), m_pPlane(nullptr), m_vPos(0.0f, 0.0f, 0.0f),
      m_vRot(0.0f, 0.0f, 0.0f), m_iResult(0), m_pColInfo(new OPTColSliding_t()), m_iFromVector(0),
      m_fCollisionAngle(QX_MODELPLANE_COLLISION_ANGLE), m_fLastAngle(0.0f)
{
    m_pColInfo->result = 0;
    m_pColInfo->distance = 0.0f;
}

CQXModelPlane::~CQXModelPlane()
{
    AutoDelete();
}

CQXModelPlane::CQXModelPlane(const CQXModelPlane& other)
    : CQXPlane(other), m_pModel(nullptr), m_usPlaneNum(0), m_pPlane(nullptr), m_iResult(0),
      m_pColInfo(nullptr), m_iFromVector(0), m_fCollisionAngle(QX_MODELPLANE_COLLISION_ANGLE),
      m_fLastAngle(0.0f)
{
    *this = other;
}

// A member-wise copy would leave two objects owning one plane array and one
// record (each freed twice), so the owned buffers are copied.
CQXModelPlane& CQXModelPlane::operator=(const CQXModelPlane& other)
{
    if (this == &other) return *this;
    CQXPlane::operator=(other);
    m_pModel = other.m_pModel;

    CQXPlane* planes = nullptr;
    if (other.m_pPlane != nullptr && other.m_usPlaneNum > 0) {
        planes = new CQXPlane[other.m_usPlaneNum];
        for (uint16_t i = 0; i < other.m_usPlaneNum; ++i) planes[i] = other.m_pPlane[i];
    }
    delete[] m_pPlane;
    m_pPlane = planes;
    m_usPlaneNum = planes != nullptr ? other.m_usPlaneNum : 0;

    if (other.m_pColInfo != nullptr) {
        if (m_pColInfo == nullptr) m_pColInfo = new OPTColSliding_t();
        *m_pColInfo = *other.m_pColInfo;
    } else {
        delete m_pColInfo;
        m_pColInfo = nullptr;
    }

    m_vPos = other.m_vPos;
    m_vRot = other.m_vRot;
    m_iResult = other.m_iResult;
    m_iFromVector = other.m_iFromVector;
    m_fCollisionAngle = other.m_fCollisionAngle;
    m_fLastAngle = other.m_fLastAngle;
    return *this;
}

// Frees the plane array and the result record.
void CQXModelPlane::AutoDelete()
{
    delete[] m_pPlane;
    m_pPlane = nullptr;
    m_usPlaneNum = 0;
    delete m_pColInfo;
    m_pColInfo = nullptr;
}

// ---- building the planes -----------------------------------------------------

// Placement from vectors, then the planes.
void CQXModelPlane::CreateModel(CQXModel* model, CQXVector position, CQXVector rotation)
{
    m_vPos = position;
    m_vRot = rotation;
    m_iFromVector = 1;
    SetModel(model);
}

// The same operation; the game calls it whenever the object moves.
void CQXModelPlane::UpdateModel(CQXModel* model, CQXVector position, CQXVector rotation)
{
    CreateModel(model, position, rotation);
}

// Placement from six floats, then the planes.
void CQXModelPlane::CreateModel(CQXModel* model, float px, float py, float pz, float rx, float ry, float rz)
{
    m_vPos.SetVector(px, py, pz);
    m_vRot.SetVector(rx, ry, rz);
    m_iFromVector = 0;
    SetModel(model);
}

// One operation under two names.
void CQXModelPlane::UpdateModel(CQXModel* model, float px, float py, float pz, float rx, float ry, float rz)
{
    CreateModel(model, px, py, pz, rx, ry, rz);
}

// Every "CPH_" node rebuilds the planes in turn; without one the planes stay.
void CQXModelPlane::SetModel(CQXModel* model)
{
    m_pModel = model;
    if (model == nullptr || model->m_pNodeList == nullptr) return;
    for (CNodeObject* node : *model->m_pNodeList)
        if (node != nullptr && node->GetNodeTag() == QX_TAG_CPH) InitCPHCollision(node);
}

// World-space planes of the node's faces: object placement, then the node's
// static transform and pivot offset. Only a mesh with its vertex and face
// arrays has faces to give; any other node leaves the planes as they were.
void CQXModelPlane::InitCPHCollision(CNodeObject* node)
{
    if (node == nullptr || node->m_sNodeType != QX_NODE_MESH) return;
    CMesh* mesh = static_cast<CMesh*>(node);
    if (mesh->m_pVertex == nullptr || mesh->m_pFace == nullptr) return;

    // The plane count is 16 bits wide.
    uint32_t faces = mesh->GetFaceNumber();
    if (faces > 0xFFFFu) faces = 0xFFFFu;

    CQXMatrix m;
    m.Translatef(m_vPos.x, m_vPos.y, m_vPos.z);
    m.RotateZf(m_vRot.z);
    m.RotateYf(m_vRot.y);
    m.RotateXf(m_vRot.x);
    const float* tm = node->m_fLocalTM;
    m.Translatef(tm[0], tm[1], tm[2]);
    m.Rotatef(tm[6], -tm[3], -tm[4], -tm[5]);
    m.Scalef(tm[10], tm[11], tm[12]);
    m.MultMatrix(node->m_fPivotOffset);

    delete[] m_pPlane;
    m_pPlane = nullptr;
    m_usPlaneNum = static_cast<uint16_t>(faces);
    if (faces == 0) return;
    m_pPlane = new CQXPlane[faces];

    const uint32_t vertices = mesh->GetVertexNumber();
    for (uint32_t f = 0; f < faces; ++f) {
        CQXVector p[3];
        for (int k = 0; k < 3; ++k) {
            uint32_t v = mesh->m_pFace[3 * f + k];
            if (v >= vertices) v = 0;   // the reader keeps indices in range; never read past
            const float* src = &mesh->m_pVertex[3 * v];
            float w = 1.0f;
            p[k] = m.TransObjVertex(src[0], src[1], src[2], w);
        }
        m_pPlane[f].MakeEquation(p[0], p[1], p[2]);
    }
}

// ---- tests -------------------------------------------------------------------

// The first plane whose triangle the segment a-b meets.
OPTColSliding_t CQXModelPlane::CheckCollisionSub(CQXVector a, CQXVector b)
{
    OPTColSliding_t rec;
    rec.result = -1;
    rec.push = CQXVector(0.0f, 0.0f, 0.0f);
    rec.point = CQXVector(0.0f, 0.0f, 0.0f);
    rec.distance = 0.0f;
    if (m_pPlane == nullptr) return rec;

    for (uint16_t i = 0; i < m_usPlaneNum; ++i) {
        CQXPlane& plane = m_pPlane[i];
        short r = plane.GetCollision(a, b, 0);
        rec.result = r;
        if (r != 0) continue;

        CQXLine line;
        line.MakeEquation(a, b);
        CQXVector p = plane.GetIntersection(line, 0);
        if (plane.GetLength(p, 1) >= 0.0f && plane.GetLength(p, 2) >= 0.0f && plane.GetLength(p, 3) >= 0.0f) {
            float d = plane.GetLength(a, 0);
            rec.result = 0;
            rec.push = CQXVector(plane.m_Plane[0].a, plane.m_Plane[0].b, plane.m_Plane[0].c) * d;
            rec.point = p;
            rec.distance = d;
            return rec;
        }
        rec.result = 1;
    }
    return rec;
}

// Classifies a hit by its angle to the wall and puts end back one unit in
// front of the plane (behind it when the move started behind).
int CQXModelPlane::CheckCollision(CQXVector& start, CQXVector& end)
{
    OPTColSliding_t rec = CheckCollisionSub(start, end);
    if (m_pColInfo == nullptr) m_pColInfo = new OPTColSliding_t();
    *m_pColInfo = rec;

    int cls = 0;
    if (rec.result == 0) {
        CQXVector n = rec.push;
        n.Normalize();
        CQXLine line;
        line.MakeEquation(start, end);
        float theta = line.GetTheta(n);
        float angle = std::fabs(theta - 90.0f);
        if (m_fCollisionAngle < angle && angle <= 90.0f) {
            cls = 1;
        } else {
            CQXVector dir = line.GetVector();
            CQXVector side = dir.Cross(dir, n);
            cls = side.z > 0.0f ? 2 : 3;
        }
        m_fLastAngle = angle;

        end = rec.point;
        m_pColInfo->push = n;
        float s = m_pColInfo->distance < 0.0f ? -1.0f : 1.0f;
        end += n * s;
    }
    m_iResult = cls;
    return cls;
}
