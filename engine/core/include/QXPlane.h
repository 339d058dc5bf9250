// QXPlane.h: the triangle face record every collision query runs on.
//
// A face plane, the three inward planes through its edges, the three
// vertices and a bounding rectangle. The record is also what map files
// store per face: 124 bytes of little-endian floats, packed, read raw and
// used as stored. Plane index 0 is the face plane, 1 to 3 the edge planes
// (through vertices 0-1, 1-2 and 2-0); the edge normals point into the
// triangle.
#ifndef QX_PLANE_H
#define QX_PLANE_H

#include "QXLine.h"
#include "QXPlane4f.h"
#include "QXVector.h"

#include <cstddef>

// Every field is a float, so packing at 4 leaves no padding (the file's
// layout) while the members stay aligned for use by reference.
#pragma pack(push, 4)
class CQXPlane {
public:
    CQXPlane4f m_Plane[4];    // 0 face plane (unit normal), 1 to 3 edge planes
    CQXVector m_vVertex[3];   // the triangle's vertices
    CQXVector m_vCenter;      // bounding rectangle centre
    CQXVector m_vHalf;        // bounding rectangle half extents

    // Vertices and centre at (0, 0, 0) (and so the half extents, as every
    // CQXVector starts); planes are left for MakeEquation or a record read
    // from a file. Inline: a map reads its records into arrays of
    // thousands.
    CQXPlane() {}
    ~CQXPlane() {}

    CQXPlane(const CQXPlane& p) { *this = p; }

    // Copies all 31 floats.
    CQXPlane& operator=(const CQXPlane& p)
    {
        for (int i = 0; i < 4; ++i) {
            m_Plane[i].a = p.m_Plane[i].a;
            m_Plane[i].b = p.m_Plane[i].b;
            m_Plane[i].c = p.m_Plane[i].c;
            m_Plane[i].d = p.m_Plane[i].d;
        }
        for (int i = 0; i < 3; ++i) m_vVertex[i] = p.m_vVertex[i];
        m_vCenter = p.m_vCenter;
        m_vHalf = p.m_vHalf;
        return *this;
    }

    // The bounding rectangle's centre.
    CQXVector GetCenterPos() { return m_vCenter; }

    // Builds the whole record from the triangle p0, p1, p2.
    void MakeEquation(CQXVector p0, CQXVector p1, CQXVector p2);
    // Sets the three vertices only.
    void SetVector(CQXVector& p0, CQXVector& p1, CQXVector& p2);
    // Signed distance a*p.x + b*p.y + c*p.z + d to plane i.
    float GetLength(CQXVector& p, short i);
    // Snaps f to 0 below 1e-5 in magnitude; answers its sign (1, -1 or 0).
    short GetSign(float& f);
    // 1 when a and b both lie on or in front of plane i, -1 when both lie
    // behind it, 0 when the segment crosses it.
    short GetCollision(CQXVector& a, CQXVector& b, short i);
    // Where the segment a-b meets plane i (side 0); side 1 or -1 and
    // (0, 0, 0) when both ends are in front or behind.
    CQXVector GetCollInterSectPoint(CQXVector& a, CQXVector& b, short& side, short i);
    // The line's origin moved along its direction by its distance to plane i.
    CQXVector GetIntersection(CQXLine& line, short i);
    // Angle between the line and plane i in degrees (0 to 90).
    float GetTheta(CQXLine& line, short i);
    // The bounding rectangle: centre and half extents.
    void GetFaceRECT(CQXVector& centre, float& hx, float& hy, float& hz);
};
#pragma pack(pop)

// The raw map-file record layout.
static_assert(sizeof(CQXVector) == 12, "CQXVector is three floats");
static_assert(sizeof(CQXPlane4f) == 16, "CQXPlane4f is four floats");
static_assert(sizeof(CQXPlane) == 124, "CQXPlane is the 124-byte face record");
static_assert(offsetof(CQXPlane, m_Plane) == 0, "face plane at 0");
static_assert(offsetof(CQXPlane, m_vVertex) == 64, "vertices at 64");
static_assert(offsetof(CQXPlane, m_vCenter) == 100, "rectangle centre at 100");
static_assert(offsetof(CQXPlane, m_vHalf) == 112, "half extents at 112");

#endif
