// ModelsFigure.cpp: the jointed figure the riders and the people are made of.
#include "ModelsFigure.h"

#include "AnimationKeys.h"
#include "ChunkWriter.h"
#include "ModelDrawWriter.h"

#include <algorithm>
#include <cmath>

// Poses become a keyed skeleton with one skinned mesh around it. The constructor lays out the
// bones at their scaled rest places, BuildMesh hangs boxes on those bones, and Save solves each
// pose into local bone transforms and writes helpers, keys and mesh. BuildMesh has to run before
// Save, which writes the mesh as it finds it. Reach and Unrotate serve Solve, which uses them to
// turn hand and foot targets into joint angles. The bone list ties all of it together: the mesh,
// the solved frames and the written nodes share its numbering.
static const float kDeg = 57.2957795f;

// ---- rest skeleton (scale 1) ------------------------------------------------------
// Soles at z = 0, hips at 17, shoulders at 26.5, the head from 28 to 34.5.

static const float kHipZ = 17.0f;
static const float kHipX = 2.2f;
// Thigh and shin use up the hip height down to the ankle: 17 - 8 - 8 = 1, the height AnkleZ gives.
// The boxes in BuildMesh carry their heights as plain numbers, so a new length here needs the knee
// (z 9) moved there too.
static const float kThigh = 8.0f;
static const float kShin = 8.0f;
static const float kSpineZ = 18.0f;
static const float kNeckZ = 27.5f;
static const float kShoulderZ = 26.5f;
static const float kShoulderX = 5.0f;
// From the shoulder at 26.5 the elbow lies at 19 and the wrist at 12.5, which falls inside the
// hand box of BuildMesh (12.2 to 14.1).
static const float kUpperArm = 7.5f;
static const float kForeArm = 6.5f;

// Angles mix as plain numbers, not by the shorter way round: halfway from 350 to 10 degrees is
// 180, so neighbouring poses need angles on the same turn. t is not clamped, and values outside 0
// to 1 extrapolate.
qxd_Pose qxd_Blend(const qxd_Pose& a, const qxd_Pose& b, float t)
{
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixV = [t](const qxd_Vec3& x, const qxd_Vec3& y) { return x + (y - x) * t; };
    // The copy settles what cannot be mixed: the reach flags, and the target of any limb whose
    // flags differ between the poses. At exactly 0.5 these already come from b. Every number mixed
    // below overwrites its copied value.
    qxd_Pose p = t < 0.5f ? a : b;
    p.rootOffset = mixV(a.rootOffset, b.rootOffset);
    p.yaw = mix(a.yaw, b.yaw);
    p.pitch = mix(a.pitch, b.pitch);
    p.roll = mix(a.roll, b.roll);
    p.vehicleYaw = mix(a.vehicleYaw, b.vehicleYaw);
    p.hipDrop = mix(a.hipDrop, b.hipDrop);
    p.hipForward = mix(a.hipForward, b.hipForward);
    p.bodyPitch = mix(a.bodyPitch, b.bodyPitch);
    p.spinePitch = mix(a.spinePitch, b.spinePitch);
    p.spineRoll = mix(a.spineRoll, b.spineRoll);
    p.spineYaw = mix(a.spineYaw, b.spineYaw);
    p.headPitch = mix(a.headPitch, b.headPitch);
    p.headYaw = mix(a.headYaw, b.headYaw);
    for (int i = 0; i < 2; i++) {
        // A reach blends with a reach; a reach and free angles switch at
        // the half way.
        if (a.footReach[i] == b.footReach[i]) p.foot[i] = mixV(a.foot[i], b.foot[i]);
        p.thighPitch[i] = mix(a.thighPitch[i], b.thighPitch[i]);
        p.kneeBend[i] = mix(a.kneeBend[i], b.kneeBend[i]);
        p.legSplay[i] = mix(a.legSplay[i], b.legSplay[i]);
        if (a.handReach[i] == b.handReach[i]) p.hand[i] = mixV(a.hand[i], b.hand[i]);
        p.armPitch[i] = mix(a.armPitch[i], b.armPitch[i]);
        p.armRaise[i] = mix(a.armRaise[i], b.armRaise[i]);
        p.elbowBend[i] = mix(a.elbowBend[i], b.elbowBend[i]);
    }
    return p;
}

// The order of the add calls must match qxd_BoneIndex, because m_bones is indexed with those
// constants. Solve also counts on each shin and forearm coming directly after its thigh or upper
// arm. Origins are kept in model space; the offsets from the parent are worked out later.
qxd_Figure::qxd_Figure(const qxd_Build& build) : m_build(build)
{
    const float s = build.scale;
    auto add = [&](const char* name, int parent, float x, float y, float z) {
        m_bones.push_back({name, parent, qxd_V(x * s, y * s, z * s)});
    };
    // Depth first: each bone's children follow it.
    add("root", -1, 0, 0, ROOT_HEIGHT);
    add("vehicle", BONE_ROOT, 0, 0, 0);
    add("pelvis", BONE_ROOT, 0, 0, kHipZ);
    add("spine", BONE_PELVIS, 0, 0, kSpineZ);
    add("head", BONE_SPINE, 0, 0, kNeckZ);
    add("arm_l", BONE_SPINE, kShoulderX, 0, kShoulderZ);
    add("fore_l", BONE_ARM_L, kShoulderX, 0, kShoulderZ - kUpperArm);
    add("arm_r", BONE_SPINE, -kShoulderX, 0, kShoulderZ);
    add("fore_r", BONE_ARM_R, -kShoulderX, 0, kShoulderZ - kUpperArm);
    add("thigh_l", BONE_PELVIS, kHipX, 0, kHipZ);
    add("shin_l", BONE_THIGH_L, kHipX, 0, kHipZ - kThigh);
    add("thigh_r", BONE_PELVIS, -kHipX, 0, kHipZ);
    add("shin_r", BONE_THIGH_R, -kHipX, 0, kHipZ - kThigh);
    // The vehicle bone sits at the model's origin whatever the scale.
    m_bones[BONE_VEHICLE].origin = qxd_V(0, 0, 0);
}

float qxd_Figure::AnkleZ() const { return 1.0f * m_build.scale; }
float qxd_Figure::HipZ() const { return kHipZ * m_build.scale; }
float qxd_Figure::ShoulderZ() const { return kShoulderZ * m_build.scale; }
float qxd_Figure::LegLength() const { return (kThigh + kShin) * m_build.scale; }
// The 4 is the top of the scooter's deck, which does not scale with the rider; only the part above
// it does. Scale 1 gives 24, scale 0.5 gives 14.
float qxd_Figure::BarZ() const { return 4.0f + 20.0f * m_build.scale; }

// Shapes are laid at their rest places in model space, and m.bone decides which bone carries the
// ones that follow. The mesh is not emptied first, so this is to be called once per figure.
void qxd_Figure::BuildMesh()
{
    const float s = m_build.scale, g = m_build.girth;
    qxd_Mesh& m = m_mesh;
    m.shaded = m_build.shaded;
    // Scales all three axes but not the girth, which callers multiply into the widths they want
    // thickened. Head, hair, hands and shoes leave it out and keep their size on a stout figure.
    auto box = [&](int bone, float x0, float y0, float z0, float x1, float y1, float z1, int cell) {
        m.bone = bone;
        m.Box(qxd_V(x0 * s, y0 * s, z0 * s), qxd_V(x1 * s, y1 * s, z1 * s), cell);
    };
    const int legCell = m_build.skirt ? PAL_SKIN : PAL_TROUSERS;
    // Pelvis and torso.
    box(BONE_PELVIS, -3.6f * g, -2.0f * g, 15.5f, 3.6f * g, 2.0f * g, 18.5f, PAL_TROUSERS);
    // The skirt hangs on the pelvis, so it stays still while the thighs swing beneath it.
    if (m_build.skirt) box(BONE_PELVIS, -4.2f * g, -2.6f * g, 11.5f, 4.2f * g, 2.6f * g, 16.0f, PAL_TROUSERS);
    box(BONE_SPINE, -4.0f * g, -2.2f * g, 18.0f, 4.0f * g, 2.2f * g, 25.2f, PAL_SHIRT);
    box(BONE_SPINE, -5.6f * g, -2.3f * g, 24.8f, 5.6f * g, 2.3f * g, 27.0f, PAL_SHIRT);
    box(BONE_SPINE, -1.2f, -1.2f, 26.8f, 1.2f, 1.2f, 28.4f, PAL_SKIN);
    // A belt line and a collar so the torso reads as clothes.
    box(BONE_PELVIS, -3.7f * g, -2.1f * g, 17.6f, 3.7f * g, 2.1f * g, 18.3f, PAL_DARK);
    // Head with its face on the front (-y).
    m.bone = BONE_HEAD;
    m.BoxFront(qxd_V(-2.6f * s, -2.8f * s, 28.2f * s), qxd_V(2.6f * s, 2.4f * s, 34.4f * s), PAL_SKIN, PIC_FACE);
    switch (m_build.hair) {
    case 0:   // short: a cap of hair on top and the back
        box(BONE_HEAD, -2.8f, -2.9f, 33.6f, 2.8f, 2.6f, 35.0f, PAL_HAIR);
        box(BONE_HEAD, -2.8f, 1.6f, 30.5f, 2.8f, 2.7f, 34.0f, PAL_HAIR);
        break;
    case 1:   // long: down the back to the shoulders
        box(BONE_HEAD, -2.9f, -3.0f, 33.6f, 2.9f, 2.7f, 35.2f, PAL_HAIR);
        box(BONE_HEAD, -3.0f, 1.2f, 26.0f, 3.0f, 3.0f, 34.5f, PAL_HAIR);
        break;
    case 2:   // a cap with a brim to the front
        box(BONE_HEAD, -2.9f, -2.9f, 33.4f, 2.9f, 2.7f, 35.4f, PAL_TRIM);
        box(BONE_HEAD, -2.6f, -5.2f, 33.4f, 2.6f, -2.9f, 33.9f, PAL_TRIM);
        box(BONE_HEAD, -2.8f, 1.6f, 30.5f, 2.8f, 2.7f, 33.4f, PAL_HAIR);
        break;
    default:
        break;
    }
    // Arms: sleeve, forearm, hand.
    for (int side = 0; side < 2; side++) {
        const float x = side == 0 ? kShoulderX : -kShoulderX;
        const int arm = side == 0 ? BONE_ARM_L : BONE_ARM_R, fore = side == 0 ? BONE_FORE_L : BONE_FORE_R;
        // Neighbouring boxes of a limb overlap by 0.2 at the joint: the sleeve ends at 19.0 and
        // the forearm reaches up to 19.2. This helps keep the elbow closed when it bends; the knee
        // does the same with 9.0 and 9.2.
        box(arm, x - 1.2f * g, -1.2f * g, 19.0f, x + 1.2f * g, 1.2f * g, 27.0f, PAL_SHIRT);
        box(fore, x - 1.0f * g, -1.0f * g, 14.0f, x + 1.0f * g, 1.0f * g, 19.2f, PAL_SKIN);
        box(fore, x - 1.1f, -1.3f, 12.2f, x + 1.1f, 1.3f, 14.1f, PAL_SKIN);
    }
    // Legs: thigh, shin, shoe.
    for (int side = 0; side < 2; side++) {
        const float x = side == 0 ? kHipX : -kHipX;
        const int thigh = side == 0 ? BONE_THIGH_L : BONE_THIGH_R, shin = side == 0 ? BONE_SHIN_L : BONE_SHIN_R;
        box(thigh, x - 1.6f * g, -1.7f * g, 9.0f, x + 1.6f * g, 1.7f * g, 17.0f, legCell);
        box(shin, x - 1.3f * g, -1.4f * g, 1.2f, x + 1.3f * g, 1.4f * g, 9.2f, legCell);
        box(shin, x - 1.4f, -3.6f, 0.0f, x + 1.4f, 1.4f, 1.8f, PAL_SHOES);
    }
    // The vehicle uses m.Box directly instead of the scaling helper, so the scooter keeps one size
    // for every rider. Only the column, bar and grips follow the build, through BarZ.
    if (m_build.vehicle == 1) {
        // A kick scooter: deck, two wheels, the column and the bar.
        m.bone = BONE_VEHICLE;
        m.Box(qxd_V(-3.0f, -8.0f, 2.3f), qxd_V(3.0f, 9.0f, 4.0f), PAL_BODY);
        m.Box(qxd_V(-2.8f, -7.5f, 4.0f), qxd_V(2.8f, 7.5f, 4.15f), PAL_DARK);   // grip tape
        m.Box(qxd_V(-2.0f, 8.5f, 4.0f), qxd_V(2.0f, 11.8f, 4.8f), PAL_BODY);    // rear fender
        m.Cylinder(qxd_V(0, 9.5f, 2.3f), 0, 2.3f, 1.0f, 10, PAL_TYRE, -PIC_WHEEL - 1);
        m.Cylinder(qxd_V(0, -10.5f, 2.3f), 0, 2.3f, 1.0f, 10, PAL_TYRE, -PIC_WHEEL - 1);
        m.Box(qxd_V(-1.8f, -11.2f, 2.0f), qxd_V(-1.1f, -9.8f, 4.5f), PAL_METAL);   // fork
        m.Box(qxd_V(1.1f, -11.2f, 2.0f), qxd_V(1.8f, -9.8f, 4.5f), PAL_METAL);
        m.Box(qxd_V(-1.1f, -11.2f, 4.0f), qxd_V(1.1f, -9.8f, 5.0f), PAL_METAL);
        const float bar = BarZ();
        m.Box(qxd_V(-0.7f, -11.0f, 4.0f), qxd_V(0.7f, -9.6f, bar + 0.6f), PAL_TRIM);           // column
        m.Box(qxd_V(-6.0f, -11.0f, bar - 0.6f), qxd_V(6.0f, -9.6f, bar + 0.6f), PAL_METAL);    // bar
        m.Box(qxd_V(-8.2f, -11.2f, bar - 0.8f), qxd_V(-6.0f, -9.4f, bar + 0.8f), PAL_BLACK);   // grips
        m.Box(qxd_V(6.0f, -11.2f, bar - 0.8f), qxd_V(8.2f, -9.4f, bar + 0.8f), PAL_BLACK);
    }
}

// Two-bone reach in the y-z plane: the first bone's pitch and the second's
// bend for a target (dy, dz) from the joint; kneeForward bends the joint
// toward -y (a knee), else toward +y (an elbow).
static void Reach(float dy, float dz, float l1, float l2, bool kneeForward, float& first, float& second)
{
    float d = std::sqrt(dy * dy + dz * dz);
    // A target out of range is pulled to the nearest length the limb can span, while its direction
    // is kept. For the legs at scale 1 that is 0.05 to 15.99. The lower bound also keeps d off
    // zero for the division below.
    d = std::max(std::fabs(l1 - l2) + 0.05f, std::min(d, l1 + l2 - 0.01f));
    // Zero means hanging straight down, and positive angles swing toward +y, the back.
    const float target = std::atan2(dy, -dz);
    const float alpha = std::acos(std::max(-1.0f, std::min(1.0f, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))));
    const float gamma = std::acos(std::max(-1.0f, std::min(1.0f, (l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2))));
    // The law of cosines gives the inner angle at the joint, and the bend is what is missing from
    // a straight limb. With both bones 8 long and the target 8 straight below, alpha and gamma are
    // 60 degrees; a knee then gets first = -60 and second = 120, which puts the foot back under
    // the hip.
    const float bend = 3.14159265f - gamma;
    if (kneeForward) {
        first = (target - alpha) * kDeg;
        second = bend * kDeg;
    } else {
        first = (target + alpha) * kDeg;
        second = -bend * kDeg;
    }
}

// The transpose of a rotation (its inverse).
static qxd_Vec3 Unrotate(const qxd_Frame& f, const qxd_Vec3& v)
{
    // Only the rotation is undone. The frame's position is ignored, so callers subtract the
    // joint's place first, and a frame with scale in it would give a wrong result.
    const float* m = f.m;
    return qxd_V(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                 m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

// Body bones come first, since the limbs are solved from where the pelvis and spine end up. Feet
// and hands with a target therefore stay put while the body moves: lowering the hips bends the
// knees by itself.
void qxd_Figure::Solve(const qxd_Pose& pose, std::vector<qxd_Frame>& local) const
{
    const float s = m_build.scale;
    local.assign(BONE_COUNT, qxd_Frame());
    for (int b = 0; b < BONE_COUNT; b++) {
        const qxd_Vec3 o = m_bones[(size_t)b].origin;
        const int p = m_bones[(size_t)b].parent;
        // At rest every bone is unrotated, so the difference of two model space origins is already
        // the local offset.
        local[(size_t)b].t = p < 0 ? o : o - m_bones[(size_t)p].origin;
    }
    local[BONE_ROOT].t = local[BONE_ROOT].t + pose.rootOffset;
    qxd_Frame rootRot = qxd_RotZ(pose.yaw) * qxd_RotX(pose.pitch) * qxd_RotY(pose.roll);
    // Copies the nine rotation numbers only; assigning the whole frame would wipe out the position
    // set above.
    std::copy(rootRot.m, rootRot.m + 9, local[BONE_ROOT].m);
    qxd_Frame veh = qxd_RotZ(pose.vehicleYaw);
    std::copy(veh.m, veh.m + 9, local[BONE_VEHICLE].m);
    // Drop and forward shift are given for scale 1 and grow with the build, while rootOffset above
    // is taken as it is.
    local[BONE_PELVIS].t = local[BONE_PELVIS].t + qxd_V(0, -pose.hipForward * s, -pose.hipDrop * s);
    qxd_Frame pel = qxd_RotX(pose.bodyPitch);
    std::copy(pel.m, pel.m + 9, local[BONE_PELVIS].m);
    qxd_Frame spi = qxd_RotZ(pose.spineYaw) * qxd_RotX(pose.spinePitch) * qxd_RotY(pose.spineRoll);
    std::copy(spi.m, spi.m + 9, local[BONE_SPINE].m);
    qxd_Frame hd = qxd_RotZ(pose.headYaw) * qxd_RotX(pose.headPitch);
    std::copy(hd.m, hd.m + 9, local[BONE_HEAD].m);

    // Frames in the root's space.
    const qxd_Frame fPelvis = local[BONE_PELVIS];
    // The root's own turn is left out here because targets are in its space, so yaw, pitch and
    // roll carry the hands and feet along with the body.
    const qxd_Frame fSpine = fPelvis * local[BONE_SPINE];
    for (int side = 0; side < 2; side++) {
        const int thigh = side == 0 ? BONE_THIGH_L : BONE_THIGH_R, shin = thigh + 1;
        qxd_Frame rThigh, rShin;
        if (pose.footReach[side]) {
            const qxd_Vec3 hip = fPelvis.Apply(local[(size_t)thigh].t);
            const qxd_Vec3 d = Unrotate(fPelvis, pose.foot[side] - hip);
            // Tilts the leg's plane sideways until it holds the target, leaving Reach a flat
            // problem. An offset of (8, 0, -8) gives -45 degrees, and after undoing it the target
            // lies 11.3 straight below the hip.
            const float splay = std::atan2(-d.x, -d.z) * kDeg;
            const qxd_Vec3 dp = Unrotate(qxd_RotY(splay), d);
            float first, second;
            Reach(dp.y, dp.z, kThigh * s, kShin * s, true, first, second);
            rThigh = qxd_RotY(splay) * qxd_RotX(first);
            rShin = qxd_RotX(second);
        } else {
            // The sign flips for the left leg so that a positive splay moves either leg outward.
            // Thigh pitch is negated to make positive mean forward.
            const float splay = side == 0 ? -pose.legSplay[side] : pose.legSplay[side];
            rThigh = qxd_RotY(splay) * qxd_RotX(-pose.thighPitch[side]);
            rShin = qxd_RotX(pose.kneeBend[side]);
        }
        std::copy(rThigh.m, rThigh.m + 9, local[(size_t)thigh].m);
        std::copy(rShin.m, rShin.m + 9, local[(size_t)shin].m);

        const int arm = side == 0 ? BONE_ARM_L : BONE_ARM_R, fore = arm + 1;
        qxd_Frame rArm, rFore;
        if (pose.handReach[side]) {
            // Hands reach forward: the arm first turns about the upright
            // towards the target, so the elbow bends in an upright plane
            // (down and back) whether the hand goes below or above the
            // shoulder.
            const qxd_Vec3 shoulder = fSpine.Apply(local[(size_t)arm].t);
            const qxd_Vec3 d = Unrotate(fSpine, pose.hand[side] - shoulder);
            // Plain atan keeps the turn within 90 degrees either way, so a target behind the
            // shoulder is reached backwards instead of spinning the arm round. With hardly any
            // depth the quotient would blow up, so the arm stays unturned and the sideways part of
            // the target is dropped.
            const float turn = std::fabs(d.y) > 1e-3f ? std::atan(-d.x / d.y) * kDeg : 0.0f;
            const qxd_Vec3 dp = Unrotate(qxd_RotZ(turn), d);
            float first, second;
            Reach(dp.y, dp.z, kUpperArm * s, kForeArm * s, false, first, second);
            rArm = qxd_RotZ(turn) * qxd_RotX(first);
            rFore = qxd_RotX(second);
        } else {
            // Raise lifts the arm outward, pitch swings it forward, the
            // elbow bends the forearm forward.
            const float raise = side == 0 ? -pose.armRaise[side] : pose.armRaise[side];
            rArm = qxd_RotY(raise) * qxd_RotX(-pose.armPitch[side]);
            rFore = qxd_RotX(-pose.elbowBend[side]);
        }
        std::copy(rArm.m, rArm.m + 9, local[(size_t)arm].m);
        std::copy(rFore.m, rFore.m + 9, local[(size_t)fore].m);
    }
}

bool qxd_Figure::Save(const std::string& path, const std::vector<qxd_Pose>& poses, const std::string& textureStem,
                      const std::vector<qxd_Palette>& palettes, float overall) const
{
    // Frames count from 0, so 30 poses end at frame 29. Without poses the model is still written,
    // with bones at rest and no keys.
    const int lastFrame = poses.empty() ? 0 : (int)poses.size() - 1;
    ChunkWriter w;
    qxd_BeginModel(w, lastFrame, textureStem + "_0.tga");

    // Every bone's local transform at every frame.
    std::vector<std::vector<qxd_Frame>> frames(poses.size());
    for (size_t f = 0; f < poses.size(); f++)
        Solve(poses[f], frames[f]);

    std::vector<std::string> names;
    std::vector<qxd_Vec3> origins;
    std::string top;
    // At the default size no group node is written, and top stays empty as the root's parent name.
    if (overall != 1.0f) {
        std::vector<float> tm = qxd_NodeTM();
        tm[10] = tm[11] = tm[12] = overall;
        top = "scale";
        qxt_Helper(w, top, "", tm);
    }
    // Parents come before their children in m_bones, so each helper names a node already written.
    // names and origins fill in the same order, which keeps them in step with the bone numbers the
    // mesh was built with.
    for (int b = 0; b < BONE_COUNT; b++) {
        const Bone& bone = m_bones[(size_t)b];
        names.push_back(bone.name);
        origins.push_back(bone.origin);
        const qxd_Vec3 rest = bone.parent < 0 ? bone.origin : bone.origin - m_bones[(size_t)bone.parent].origin;
        qxd_Helper(w, bone.name, bone.parent < 0 ? top : m_bones[(size_t)bone.parent].name, rest);
        if (poses.empty()) continue;
        w.animation(bone.name);
        // Positions move only for the root and the pelvis; the other bones
        // keep their static place.
        if (b == BONE_ROOT || b == BONE_PELVIS) {
            // These two are the only bones whose position Solve changes from pose to pose, through
            // rootOffset, hipDrop and hipForward.
            std::vector<POS_s> pos;
            for (size_t f = 0; f < poses.size(); f++) {
                const qxd_Vec3 t = frames[f][(size_t)b].t;
                pos.push_back({(uint32_t)f, t.x, t.y, t.z});
            }
            w.keys(0xA010, pos);
        }
        std::vector<QUAT_s> rot;
        for (size_t f = 0; f < poses.size(); f++) {
            QUAT_s q;
            q.frame = (uint32_t)f;
            qxd_RotationKey(frames[f][(size_t)b], q.x, q.y, q.z, q.w);
            rot.push_back(q);
        }
        w.keys(0xA020, rot);
    }
    m_mesh.Write(w, "body", "", &names, &origins);
    return qxd_SaveModel(w, path, textureStem, palettes);
}
