// QXModelPlane.h: a placed model used as a set of collision planes.
//
// A placed object (a parked car, a prop, a moving car, a map's MDN model)
// blocks a mover through invisible triangles: the faces of the model's
// "CPH_" node. CQXModelPlane turns those faces into world-space face
// records (CQXPlane) for the object's position and rotation, and answers
// whether a moving segment crosses one of them, how steeply, and where the
// mover must be put back. The model must have been through CQXModel::Init
// (the node tags come from there) before it is handed over.
#ifndef QX_MODEL_PLANE_H
#define QX_MODEL_PLANE_H

#include <cstdint>

#include "NodeObject.h"
#include "QXPlane.h"
#include "QXVector.h"

class CQXModel;

// ---- types -----------------------------------------------------------------

// The result of one plane test of a segment.
struct OPTColSliding_t {
    int16_t result;    // 0 hit inside a triangle; -1 no planes, or the last plane
                       // tested has both ends behind it; 1 no hit otherwise
    CQXVector push;    // on a hit: start's signed distance times the plane normal
                       // (CheckCollision makes it unit length)
    CQXVector point;   // on a hit: where the segment is taken to meet the plane
    float distance;    // on a hit: signed distance of the start from the plane
};

// The collision threshold of a new plane object: hits steeper than this
// (in degrees from the wall) are head-on.
#define QX_MODELPLANE_COLLISION_ANGLE 70.0f

// ---- the plane object --------------------------------------------------------

class CQXModelPlane : public CQXPlane {
public:
    // No planes, origin and no rotation; the result record is made here.
    CQXModelPlane();
    ~CQXModelPlane();
    // A copy gets planes and a result record of its own.
    CQXModelPlane(const CQXModelPlane& other);
    // Copies every field; the planes and the result record are copied into
    // buffers this object owns, so the two never free each other's memory.
    CQXModelPlane& operator=(const CQXModelPlane& other);

    // Frees the planes and the result record.
    void AutoDelete();

    // Stores the placement, then builds the planes from the model.
    void CreateModel(CQXModel* model, CQXVector position, CQXVector rotation);
    // The same; called each frame for moving objects.
    void UpdateModel(CQXModel* model, CQXVector position, CQXVector rotation);
    // The placement as six floats (degrees for the rotation).
    void CreateModel(CQXModel* model, float px, float py, float pz, float rx, float ry, float rz);
    void UpdateModel(CQXModel* model, float px, float py, float pz, float rx, float ry, float rz);
    // Stores the model and builds the planes from each of its "CPH_" nodes
    // in node order (the last one gives the planes).
    void SetModel(CQXModel* model);
    // Rebuilds the planes from one node's faces.
    void InitCPHCollision(CNodeObject* node);

    // Tests the segment start-end against the planes.
    OPTColSliding_t CheckCollisionSub(CQXVector start, CQXVector end);
    // Class of the hit (0 none, 1 head-on, 2 and 3 glancing by side); on a
    // hit end is moved to just in front of (or behind) the plane.
    int CheckCollision(CQXVector& start, CQXVector& end);

    // Placement without rebuilding the planes.
    void SetPos(float x, float y, float z) { m_vPos.SetVector(x, y, z); }
    void SetRot(float x, float y, float z) { m_vRot.SetVector(x, y, z); }
    void SetRotX(float a) { m_vRot.x = a; }
    void SetRotY(float a) { m_vRot.y = a; }
    void SetRotZ(float a) { m_vRot.z = a; }
    // The threshold between a head-on and a glancing hit, in degrees.
    void SetCollision_Angle_LR(float a) { m_fCollisionAngle = a; }
    // The angle of the last hit (not the threshold).
    float GetCollisionAngle() const { return m_fLastAngle; }
    // The record of the last test.
    OPTColSliding_t* GetCollisionInfo() { return m_pColInfo; }

    CQXModel* m_pModel;            // model whose "CPH_" node gave the planes
    uint16_t m_usPlaneNum;         // number of planes
    CQXPlane* m_pPlane;            // world-space planes, one per face; owned
    CQXVector m_vPos;              // world position
    CQXVector m_vRot;              // rotation about x, y and z in degrees
    int32_t m_iResult;             // class of the last CheckCollision
    OPTColSliding_t* m_pColInfo;   // record of the last test; owned
    int32_t m_iFromVector;         // 1 after the vector overloads, 0 after the float ones
    float m_fCollisionAngle;       // head-on threshold in degrees
    float m_fLastAngle;            // angle of the last hit
};

#endif
