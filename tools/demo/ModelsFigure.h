// ModelsFigure.h: the jointed figure the riders and the people are made of.
//
// A figure is a skeleton of helper nodes (root, pelvis, spine, head, two
// arms and two legs of two bones each, and an optional vehicle bone) and
// one skinned mesh whose every vertex follows one bone. A pose names where
// the body is and where its hands and feet go; the figure turns the limbs
// to reach them (two-bone reach in the body's side plane), and keys every
// bone at every frame of the model's time line.
#ifndef QX_DEMO_MODELSFIGURE_H
#define QX_DEMO_MODELSFIGURE_H

#include "ModelsKit.h"

#include <string>
#include <vector>

// Body sizes and colours of one figure (model units).
struct qxd_Build {
    float scale = 1.0f;    // every length
    float girth = 1.0f;    // widths of torso and limbs
    int hair = 0;          // 0 short, 1 long, 2 cap, 3 bald
    bool skirt = false;    // a skirt over the thighs
    int vehicle = 0;       // 0 none, 1 kick scooter
    bool shaded = false;   // light baked into the colours (figures the game draws unlit)
};

// Where a figure is and what its limbs do at one frame. Positions are in
// the root's space (the root stands ROOT_HEIGHT above the model's origin).
struct qxd_Pose {
    qxd_Vec3 rootOffset;                  // the whole figure moved
    float yaw = 0, pitch = 0, roll = 0;   // the whole figure turned (degrees)
    float vehicleYaw = 0;                 // the vehicle alone turned about z
    float hipDrop = 0, hipForward = 0;    // the pelvis lowered and moved forward (-y)
    float bodyPitch = 0;                  // pelvis turned forward (+) about x
    float spinePitch = 0, spineRoll = 0, spineYaw = 0;
    float headPitch = 0, headYaw = 0;
    // Feet: reach targets (ankle, root space) or free angles.
    bool footReach[2] = {true, true};   // [0] left (+x), [1] right (-x)
    qxd_Vec3 foot[2];
    float thighPitch[2] = {0, 0}, kneeBend[2] = {0, 0}, legSplay[2] = {0, 0};
    // Hands: reach targets (wrist, root space) or free angles.
    bool handReach[2] = {false, false};
    qxd_Vec3 hand[2];
    float armPitch[2] = {0, 0}, armRaise[2] = {0, 0}, elbowBend[2] = {0, 0};
};

const float ROOT_HEIGHT = 18.0f;

// Linear blend of two poses (t 0 gives a, 1 gives b).
qxd_Pose qxd_Blend(const qxd_Pose& a, const qxd_Pose& b, float t);

class qxd_Figure {
public:
    explicit qxd_Figure(const qxd_Build& build);

    // Rest heights (model space, the build's scale applied).
    float AnkleZ() const;   // ankle above the soles
    float HipZ() const;     // hip joint height at rest
    float ShoulderZ() const;
    float LegLength() const;   // thigh + shin
    float BarZ() const;        // the scooter's handlebar, set for the rider's size

    // Lays the body (and vehicle) into the skinned mesh with the colours of
    // the palette cells.
    void BuildMesh();

    // Writes the whole model: scene header to lastFrame, skeleton keyed with
    // poses[f] at every frame f, the skinned mesh. textureStem as
    // qxd_SaveModel. overall scales the whole model (a group node above
    // the skeleton).
    bool Save(const std::string& path, const std::vector<qxd_Pose>& poses, const std::string& textureStem,
              const std::vector<qxd_Palette>& palettes, float overall = 1.0f) const;

    const qxd_Build& Build() const { return m_build; }

private:
    struct Bone {
        std::string name;
        int parent;
        qxd_Vec3 origin;   // rest position, model space
    };
    // Local rotation and position of every bone for a pose.
    void Solve(const qxd_Pose& pose, std::vector<qxd_Frame>& local) const;

    qxd_Build m_build;
    std::vector<Bone> m_bones;
    qxd_Mesh m_mesh;
};

// Bone indices of the figure.
enum qxd_BoneIndex {
    BONE_ROOT = 0,
    BONE_VEHICLE,
    BONE_PELVIS,
    BONE_SPINE,
    BONE_HEAD,
    BONE_ARM_L,
    BONE_FORE_L,
    BONE_ARM_R,
    BONE_FORE_R,
    BONE_THIGH_L,
    BONE_SHIN_L,
    BONE_THIGH_R,
    BONE_SHIN_R,
    BONE_COUNT
};

#endif
