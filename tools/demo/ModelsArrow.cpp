// ModelsArrow.cpp: the direction arrow the head-up display draws over the
// rider (and, fainter, as the target mark at the rider and the destination).
//
// The display draws it 9.3 units above the rider's position, turned about
// z by the heading from the rider to the destination, in its own colour
// (yellow far off, green near, red when time runs short): the model's
// materials give no colour of their own. The chase camera's eye is about 7
// units above the rider and 9 behind, looking down over the rider at the
// street ahead, which runs up the screen to the horizon at the eye's
// height. Anything between the rider's head and the eye's height hides the
// rider or that street, so the arrow floats over the eye's height, seen
// from a little below in the top part of the screen.
//
// Seen from below, one tilted arrow cannot read both ways: tilted up
// towards its tip so that its tip rises up the screen as it points away,
// the same tip, pointing back, comes nearer and higher and rises too. So
// the model holds two arrows whose faces have no backs, one rising towards
// its tip and one falling towards it, both more steeply than the line of
// sight. The eye sees a face only from above its plane: the top of the
// rising arrow while it points away (its tip up the screen, away from the
// viewer), the top of the falling one while it points back (its tip down
// the screen, towards the viewer); the other arrow turns its back and is
// not drawn. From the chase camera at rest some arrow is always in view,
// and only one of them where the player must tell ahead from behind. Each
// arrow is a roof of two halves falling away from its ridge: pointing left
// or right, or back to a side, the half on the eye's side turns its top to
// the eye and shows its tip to that side (a flat falling arrow pointing
// back to a side is seen edge on, a sliver whose barbs read as a tail). With
// the camera pulled in to the rider the eye lies under every face and
// nothing is drawn: the arrow is out of the way.
//
// Its faces are untextured, so they take the display's colour whole; a
// second mesh lies a hair's breadth over them along the outline, a black
// rim that keeps the shape sharp against the sky and the buildings.
#include "ModelsFamily.h"
#include "ModelsKit.h"

#include "ChunkWriter.h"
#include "HudPictures.h"    // g_szHudPictures
#include "ImageWriters.h"   // qxt_MakeTGA

#include <cmath>
#include <string>

namespace {

// The rim texture: translucent black, so the rim darkens the display's
// colour along the outline where the display blends (a textured material
// draws in white, so the texture's black is the rim's colour).
const uint8_t kRimAlpha = 150;
const int kRimTexels = 4;
// How wide the black rim along the outline is, and how far its faces
// stand off the body's.
const float kRim = 0.13f;
const float kStandOff = 0.02f;

// How far the model lies below the point the display lifts it to: the
// rising arrow's middle 8.8 units over the rider, 1.8 over the eye (the
// default camera's target and eye heights, 5 and 2).
const float kDrop = 0.5f;
// How much higher the falling arrow's middle lies than the rising one's.
const float kFallingRaise = 1.35f;
// How steeply each arrow rises or falls towards its tip (degrees): more
// than the line of sight from the eye at rest (about 10 degrees up), so the
// eye sees the top of the rising arrow only while it points away and the
// top of the falling one only while it points back.
const float kRisingPitch = 33.0f, kFallingPitch = 50.0f;
// How steeply each half falls away from the arrow's ridge (degrees): the
// half on the eye's side turns its top to an eye beside the arrow.
const float kRisingBank = 30.0f, kFallingBank = 30.0f;

// The arrow's outline, half of it (u >= 0 across, v along, tip at +v).
const float kTail = -1.6f, kNeck = 0.0f, kTip = 3.4f;
const float kShaftHalf = 0.5f, kHeadHalf = 1.9f;

qxd_Vec3 Cross(const qxd_Vec3& a, const qxd_Vec3& b)
{
    return qxd_V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const qxd_Vec3& a, const qxd_Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

qxd_Vec3 Unit(const qxd_Vec3& v) { return v * (1.0f / std::sqrt(Dot(v, v))); }

struct ArrowMeshes {
    qxd_Mesh body, rim;
};

// One half of an arrow lying in a plane through its ridge: the ridge runs
// from the middle at height z along (0, cos pitch, sin pitch), the half
// falls away from it to the side (+x for side 1, -x for -1) by the bank.
// Its faces look up, out of the plane, and have no back: the eye sees the
// half only from above its plane.
void Half(ArrowMeshes& m, float z, float pitch, float bank, int side)
{
    const float p = pitch * 3.14159265f / 180.0f, b = bank * 3.14159265f / 180.0f;
    const qxd_Vec3 along = qxd_V(0, std::cos(p), std::sin(p));
    // Across stays square to y, so that seen from above the half keeps
    // its outline's straight tail and neck.
    const qxd_Vec3 across = qxd_V(side * std::cos(b), 0, -std::sin(b));
    qxd_Vec3 up = Unit(Cross(across, along));
    if (up.z < 0.0f) up = up * -1.0f;
    const qxd_Vec3 o = qxd_V(0, 0, z);
    auto at = [&](float u, float v) { return o + along * v + across * u; };
    // A triangle turned to look up, into mesh (the rim's stand off).
    auto face = [&](qxd_Mesh& mesh, qxd_Vec3 a, qxd_Vec3 c, qxd_Vec3 d) {
        if (Dot(Cross(c - a, d - a), up) < 0.0f) std::swap(c, d);
        if (&mesh == &m.body) {
            mesh.Triangle(a, c, d, PAL_WHITE);
            return;
        }
        const qxd_Vec3 off = up * kStandOff;
        mesh.TriangleTexel(a + off, c + off, d + off, 0.5f / kRimTexels, 0.5f);
    };
    // The outline, counter-clockwise in (u, v); its last edge, back down
    // the ridge, has no rim.
    const float outline[5][2] = {
        {0, kTail}, {kShaftHalf, kTail}, {kShaftHalf, kNeck}, {kHeadHalf, kNeck}, {0, kTip}};
    face(m.body, at(0, kTail), at(kShaftHalf, kTail), at(kShaftHalf, kNeck));
    face(m.body, at(0, kTail), at(kShaftHalf, kNeck), at(0, kNeck));
    face(m.body, at(0, kNeck), at(kHeadHalf, kNeck), at(0, kTip));
    for (int k = 0; k < 4; k++) {
        const float u0 = outline[k][0], v0 = outline[k][1], u1 = outline[k + 1][0], v1 = outline[k + 1][1];
        const float len = std::hypot(u1 - u0, v1 - v0);
        const float iu = -(v1 - v0) / len * kRim, iv = (u1 - u0) / len * kRim;   // inwards: left of the edge
        const qxd_Vec3 q0 = at(u0, v0), q1 = at(u1, v1), q2 = at(u1 + iu, v1 + iv), q3 = at(u0 + iu, v0 + iv);
        face(m.rim, q0, q1, q2);
        face(m.rim, q0, q2, q3);
    }
}

// The rising arrow and, a little higher, the falling one, each of two halves.
ArrowMeshes Arrow()
{
    ArrowMeshes m;
    m.body.material = 0;
    m.rim.material = 1;
    for (int side : {1, -1}) {
        Half(m, 0.0f, kRisingPitch, kRisingBank, side);
        Half(m, kFallingRaise, -kFallingPitch, kFallingBank, side);
    }
    return m;
}

// The rim texture: black at the rim's alpha all over (BGRA).
std::string RimTexture()
{
    std::string px;
    for (int k = 0; k < kRimTexels * kRimTexels; k++) {
        px.append(3, '\0');
        px.push_back((char)kRimAlpha);
    }
    return qxt_MakeTGA(kRimTexels, kRimTexels, 32, px);
}

}   // namespace

bool qxd_WriteDirectionArrow()
{
    const std::string path = qxd_TreePath(g_szHudPictures[HUD_PIC_ARROW]);
    constexpr int last = 75;
    const std::string stem = qxd_TextureStem(path);
    ChunkWriter w;
    w.scene("demo", {0, (uint16_t)last, 1});
    ChunkWriter::Material body;
    body.name = "body";
    w.material(body);
    ChunkWriter::Material rim;
    rim.name = "rim";
    w.material(rim).texture(stem + "_0.tga");

    ArrowMeshes arrow = Arrow();
    // Frames 0-21 (the arrow): bobbing a little. Frames 21-75 (the target
    // mark, at the rider and then at the destination): swelling and
    // shrinking.
    auto motion = [](float t) {
        const float f = t * last;
        const float lift = f <= 21.0f ? 0.35f * std::sin(3.14159265f * f / 21.0f) : 0.0f;
        auto swell = [f](float a, float b, float c) {
            return f < a || f > c ? 1.0f : f < b ? 1.0f + 0.8f * (f - a) / (b - a)
                                                 : 1.8f - 0.8f * (f - b) / (c - b);
        };
        const float size = std::fmax(swell(21, 30, 40), swell(51, 63, 75));
        const qxd_Frame s{{size, 0, 0, 0, size, 0, 0, 0, size}, qxd_Vec3()};
        return qxd_Translate(0, 0, lift - kDrop) * s;
    };
    // The body first: the rim's white must come after it.
    arrow.body.Write(w, "arrow", "");
    qxd_MotionKeys(w, "arrow", last, motion);
    arrow.rim.Write(w, "arrow_rim", "");
    qxd_MotionKeys(w, "arrow_rim", last, motion);
    return qxd_SaveModelTextures(w, path, stem, {RimTexture()});
}
