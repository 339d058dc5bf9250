// ModelsArrow.cpp: the direction arrow the head-up display draws over the
// rider (and, fainter, as the target mark at the rider and the destination).
//
// The display draws it 9.3 units above the rider's position, turned about
// z by the heading from the rider to the destination, in its own colour
// (yellow far off, green near, red when time runs short): the model's
// materials give no colour of their own. The chase camera's eye is about 7
// units above the rider and 9 behind, looking down over the rider at the
// street ahead, which runs up the screen to the horizon at the eye's
// height. Anything between the rider's head and the eye's height hides
// that street, and when a wall pulls the camera in, the eye comes over the
// rider's head, right onto such an arrow. So this one floats just above the
// eye's height: seen from a little below, in the top part of the screen
// over the street's far end, never over the rider or the road ahead, and
// out of view over the eye while the camera is pulled in to the rider. It
// is a square shaft and a broad pyramid head pointing along +y (the
// display's turn brings the model's +y round to the destination), tilted
// up towards its tip: seen from below, a level arrow pointing away would
// seem to point down the screen; tilted more steeply than the line of
// sight, its tip rises on the screen as it points away.
//
// Its body is untextured, so it takes the display's colour whole; a second
// mesh lies a hair's breadth over the faces that look sideways, back and
// down and darkens them with a translucent black texture (a textured
// material draws in white, which leaves the body's colour to the body). So
// the arrow is two-toned: a bright top and tip (tilted towards the eye, the
// top is what the camera sees of an arrow pointing away), darker sides, a
// dark back and underside, and it keeps its shape and its point from any
// side the camera sees it.
#include "ModelsFamily.h"
#include "ModelsKit.h"

#include "ChunkWriter.h"
#include "HudPictures.h"    // g_szHudPictures
#include "ImageWriters.h"   // qxt_MakeTGA

#include <cmath>
#include <string>

namespace {

// How dark the shade mesh makes a face (the alpha of its black), by what
// the face looks at.
enum Shade { SHADE_NONE,
             SHADE_SIDE,
             SHADE_BACK,
             SHADE_UNDER };
const uint8_t kShadeAlpha[4] = {0, 90, 150, 185};
const int kShadeTexels = 4;   // the shade texture: one texel per shade, in a row

// How far the model's arrow lies below the point the display lifts it to:
// its middle about 8.6 units over the rider, 1.6 over the eye (the default
// camera's target and eye heights, 5 and 2).
const float kDrop = 0.7f;
// How steeply it rises towards its tip (degrees): more than the line of
// sight from the eye at rest (about 10 degrees up).
const float kTilt = 22.0f;
// How far the shade faces stand off the body's.
const float kStandOff = 0.02f;

qxd_Vec3 Cross(const qxd_Vec3& a, const qxd_Vec3& b)
{
    return qxd_V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const qxd_Vec3& a, const qxd_Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct ArrowMeshes {
    qxd_Mesh body, shade;
};

// A triangle facing away from centre: into the body, and into the shade
// mesh by what it looks at.
void Face(ArrowMeshes& m, qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, const qxd_Vec3& centre)
{
    qxd_Vec3 n = Cross(b - a, c - a);
    if (Dot(n, a - centre) < 0.0f) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    const float len = std::sqrt(Dot(n, n));
    if (len < 1e-9f) return;
    n = n * (1.0f / len);
    m.body.Triangle(a, b, c, PAL_WHITE);
    Shade shade = SHADE_SIDE;
    if (n.z > 0.45f) shade = SHADE_NONE;
    else if (n.z < -0.45f) shade = SHADE_UNDER;
    else if (n.y < -0.7f && std::fabs(a.y) > 0.5f) shade = SHADE_BACK;   // the tail end; the head's back stays lighter
    if (shade == SHADE_NONE) return;
    const float u = (shade + 0.5f) / kShadeTexels;
    const qxd_Vec3 off = n * kStandOff;
    m.shade.TriangleTexel(a + off, b + off, c + off, u, 0.5f);
}

// A point of the level arrow, tilted up towards +y about the x axis.
qxd_Vec3 Tilt(const qxd_Vec3& v)
{
    const float r = kTilt * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    return qxd_V(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
}

void FaceQuad(ArrowMeshes& m, qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, const qxd_Vec3& centre)
{
    Face(m, Tilt(a), Tilt(b), Tilt(c), Tilt(centre));
    Face(m, Tilt(a), Tilt(c), Tilt(d), Tilt(centre));
}

ArrowMeshes Arrow()
{
    ArrowMeshes m;
    m.body.material = 0;
    m.shade.material = 1;
    // The shaft: a square bar from the tail to the head.
    const float w = 0.36f, t = 0.2f, y0 = -1.8f, y1 = 0.0f;
    const qxd_Vec3 sc = qxd_V(0, (y0 + y1) / 2, 0);
    const qxd_Vec3 s[8] = {qxd_V(-w, y0, -t), qxd_V(w, y0, -t), qxd_V(w, y1, -t), qxd_V(-w, y1, -t),
                           qxd_V(-w, y0, t), qxd_V(w, y0, t), qxd_V(w, y1, t), qxd_V(-w, y1, t)};
    FaceQuad(m, s[4], s[5], s[6], s[7], sc);   // top
    FaceQuad(m, s[0], s[1], s[2], s[3], sc);   // bottom
    FaceQuad(m, s[0], s[1], s[5], s[4], sc);   // tail end
    FaceQuad(m, s[1], s[2], s[6], s[5], sc);   // +x side
    FaceQuad(m, s[0], s[3], s[7], s[4], sc);   // -x side
    // The head: a broad pyramid from its base at the shaft's end to the tip.
    const float W = 1.45f, T = 0.34f, tip = 2.6f;
    const qxd_Vec3 hc = qxd_V(0, y1 + (tip - y1) * 0.3f, 0);
    const qxd_Vec3 p = qxd_V(0, tip, 0);
    const qxd_Vec3 b[4] = {qxd_V(-W, y1, -T), qxd_V(W, y1, -T), qxd_V(W, y1, T), qxd_V(-W, y1, T)};
    FaceQuad(m, b[0], b[1], b[2], b[3], hc);   // the base, looking back (the shaft's end is darker)
    for (int i = 0; i < 4; i++) Face(m, Tilt(b[i]), Tilt(b[(i + 1) % 4]), Tilt(p), Tilt(hc));
    return m;
}

// The shade texture: black, one texel per shade, each as opaque as the
// shade is dark (BGRA).
std::string ShadeTexture()
{
    std::string px;
    for (int y = 0; y < kShadeTexels; y++)
        for (int x = 0; x < kShadeTexels; x++) {
            px.append(3, '\0');
            px.push_back((char)kShadeAlpha[x]);
        }
    return qxt_MakeTGA(kShadeTexels, kShadeTexels, 32, px);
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
    ChunkWriter::Material shade;
    shade.name = "shade";
    w.material(shade).texture(stem + "_0.tga");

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
    // The body first: the shade's white must come after it.
    arrow.body.Write(w, "arrow", "");
    qxd_MotionKeys(w, "arrow", last, motion);
    arrow.shade.Write(w, "arrow_shade", "");
    qxd_MotionKeys(w, "arrow_shade", last, motion);
    return qxd_SaveModelTextures(w, path, stem, {ShadeTexture()});
}
