// ModelsProps.cpp: trees, pick-up items, street objects and landmarks.
//
// Every model of the props' four tables (g_aTreeModels, g_aItemModels,
// g_aStreetModels, g_aLandmarkModels) is built by the design its file name
// names, with a "CPH_box" node the collision planes are made from (the
// rider bumps into street objects, landmarks and tree trunks and picks the
// items up through them). What a prop does after a hit plays over its
// frames: benches and booths shake, bins, boxes and cones tumble away,
// signs fall over; fountains, the bird and the items loop. Trees carry a
// flat far level ("LOD_" nodes) that the game turns to face the rider.
// Sizes are in world units (these models are not scaled).
#include "ModelsFamily.h"
#include "ModelsKit.h"

#include "AnimationKeys.h"
#include "ChunkWriter.h"

#include "ModelTable.h"
#include "Props.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

static const float kPi = 3.14159265f;

namespace {

// One animated node of a prop: its mesh (around its pivot) and its
// transform at each frame.
struct Part {
    std::string name;
    qxd_Mesh mesh;
    std::function<qxd_Frame(float t)> motion;   // t = frame / last frame
    Part() { mesh.shaded = true; }              // props are drawn unlit
};

struct Prop {
    qxd_Mesh body;   // the static part
    std::vector<Part> parts;
    qxd_Mesh far;            // far level (trees)
    qxd_Vec3 boxLo, boxHi;   // the collision box
    int lastFrame = 0;
    qxd_Palette palette;
    Prop() { body.shaded = far.shaded = true; }   // props are drawn unlit
};

// The whole body moved by one motion: put it in a part instead of the
// static body.
void MoveBody(Prop& p, std::function<qxd_Frame(float)> motion)
{
    Part part;
    part.name = "body_move";
    part.mesh = p.body;
    part.motion = motion;
    p.body = qxd_Mesh();
    p.parts.push_back(part);
}

// A shake after a hit: a wobble that dies away.
void Shake(Prop& p)
{
    p.lastFrame = 10;
    MoveBody(p, [](float t) {
        const float a = 7.0f * (1.0f - t) * std::sin(3.0f * 2.0f * kPi * t);
        return qxd_RotX(a) * qxd_RotY(0.6f * a);
    });
}

// Knocked away: up in an arc, tumbling over, then gone.
void Tumble(Prop& p, float height)
{
    p.lastFrame = 24;
    MoveBody(p, [height](float t) {
        return qxd_Translate(0, -3.0f * t, height * 0.5f + 3.0f * std::sin(kPi * t)) * qxd_RotX(540.0f * t) *
               qxd_Translate(0, 0, -height * 0.5f);
    });
}

// Falls over away from the rider (to -y) about its foot.
void Fall(Prop& p)
{
    p.lastFrame = 16;
    MoveBody(p, [](float t) {
        const float u = t * t;
        return qxd_RotX(88.0f * u);
    });
}

// Turning round and bobbing (items).
void Spin(Prop& p)
{
    p.lastFrame = 35;
    MoveBody(p, [](float t) { return qxd_Translate(0, 0, 2.5f + 0.4f * std::sin(2.0f * kPi * t)) * qxd_RotZ(360.0f * t); });
}

void Box(Prop& p, qxd_Vec3 lo, qxd_Vec3 hi)
{
    p.boxLo = lo;
    p.boxHi = hi;
}

// ---- designs --------------------------------------------------------------------------------

// Street trees carry their crowns high: the chase camera's eye rides at
// the camera's target and eye heights over the street (7 units with the
// settings' values, half a unit more or less as the look-up settles), and
// the camera does not see placed objects, so a crown within its reach of
// the kerb at that height is one the eye rides into. Every crown starts a
// little over a unit above the highest the eye reaches; below it only the
// trunk stands, a post the eye passes through without showing it.
const float kCrownBase = 9.8f;

void Tree(Prop& p, int kind)
{
    const float h = 11.0f + 1.0f * (float)(kind % 5), r = 3.5f + 0.4f * (float)(kind % 3);
    // The crown: as deep as the tree's own size asks, from its base up.
    const float base = kCrownBase + 0.3f * (float)(kind % 4), crown = 0.55f * h, top = base + crown;
    p.palette.Set(PAL_LEAF, qxd_RGB(40 + 12 * (kind % 4), 120 + 15 * (kind % 3), 40 + 8 * (kind % 2)));
    const float trunk = base + 0.25f * crown;   // up into the crown
    p.body.Cylinder(qxd_V(0, 0, trunk * 0.5f), 2, 0.6f, trunk * 0.5f, 8, PAL_BARK, PAL_BARK);
    if (kind % 3 == 0) {   // a fir: stacked cones
        for (int i = 0; i < 3; i++)
            p.body.Cone(qxd_V(0, 0, base + crown * 0.3f * i), r * (1.0f - 0.25f * i), 0.2f, crown * 0.55f, 8, PAL_LEAF);
    } else {   // a round crown of boxes
        p.body.Box(qxd_V(-r, -r, base), qxd_V(r, r, base + crown * 0.8f), PAL_LEAF);
        p.body.Box(qxd_V(-r * 0.7f, -r * 0.7f, base + crown * 0.8f), qxd_V(r * 0.7f, r * 0.7f, top), PAL_LEAF);
        p.body.Box(qxd_V(-r * 1.15f, -r * 0.6f, base + crown * 0.15f), qxd_V(r * 1.15f, r * 0.6f, base + crown * 0.65f),
                   PAL_LEAF);
    }
    // The far level: a flat tree facing the rider (two-sided).
    p.far.Quad(qxd_V(-0.6f, 0, 0), qxd_V(0.6f, 0, 0), qxd_V(0.6f, 0, trunk), qxd_V(-0.6f, 0, trunk), PAL_BARK, true);
    p.far.Quad(qxd_V(-r, 0, base), qxd_V(r, 0, base), qxd_V(r * 0.6f, 0, top), qxd_V(-r * 0.6f, 0, top), PAL_LEAF, true);
    Box(p, qxd_V(-0.8f, -0.8f, -2), qxd_V(0.8f, 0.8f, h * 0.5f));
}

void Item(Prop& p, const std::string& name)
{
    if (name.find("CAN") != std::string::npos) {
        p.body.Cylinder(qxd_V(0, 0, 0), 2, 0.6f, 0.9f, 10, PAL_RED, PAL_METAL);
        p.body.Box(qxd_V(-0.62f, -0.62f, -0.2f), qxd_V(0.62f, 0.62f, 0.2f), PAL_WHITE);
    } else if (name.find("CLOCK") != std::string::npos) {
        const bool second = name.find("02") != std::string::npos;
        p.palette.Set(PAL_BODY, second ? qxd_RGB(60, 110, 230) : qxd_RGB(60, 200, 90));
        p.body.Cylinder(qxd_V(0, 0, 0), 1, 1.2f, 0.3f, 12, PAL_BODY, PAL_WHITE);
        p.body.Box(qxd_V(-0.08f, -0.4f, -0.05f), qxd_V(0.08f, 0.4f, 0.8f), PAL_BLACK);   // hands
        p.body.Box(qxd_V(-0.08f, -0.4f, -0.05f), qxd_V(0.6f, 0.4f, 0.08f), PAL_BLACK);
        p.body.Box(qxd_V(-0.3f, -0.2f, 1.2f), qxd_V(0.3f, 0.2f, 1.5f), PAL_BODY);   // crown
    } else if (name.find("COIN") != std::string::npos) {
        p.body.Cylinder(qxd_V(0, 0, 0), 1, 1.0f, 0.15f, 14, PAL_YELLOW, PAL_YELLOW);
    } else if (name.find("DOLLAR") != std::string::npos) {
        p.body.Box(qxd_V(-1.3f, -0.05f, -0.6f), qxd_V(1.3f, 0.05f, 0.6f), PAL_GREEN);
        p.body.Box(qxd_V(-0.35f, -0.07f, -0.35f), qxd_V(0.35f, 0.07f, 0.35f), PAL_WHITE);
    } else {   // the shoes
        p.body.Box(qxd_V(-0.9f, -0.5f, -0.4f), qxd_V(-0.1f, 1.0f, 0.0f), PAL_WHITE);
        p.body.Box(qxd_V(-0.9f, 0.3f, 0.0f), qxd_V(-0.1f, 1.0f, 0.6f), PAL_RED);
        p.body.Box(qxd_V(0.1f, -0.7f, -0.4f), qxd_V(0.9f, 0.8f, 0.0f), PAL_WHITE);
        p.body.Box(qxd_V(0.1f, 0.1f, 0.0f), qxd_V(0.9f, 0.8f, 0.6f), PAL_RED);
    }
    Box(p, qxd_V(-1.5f, -1.5f, -2), qxd_V(1.5f, 1.5f, 5));
    Spin(p);
}

void Street(Prop& p, const std::string& name)
{
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    if (has("WASTE")) {
        p.palette.Set(PAL_BODY, has("01") ? qxd_RGB(40, 120, 60) : qxd_RGB(90, 90, 100));
        p.body.Cylinder(qxd_V(0, 0, 1.4f), 2, 1.0f, 1.4f, 10, PAL_BODY, PAL_DARK);
        p.body.Cylinder(qxd_V(0, 0, 2.85f), 2, 1.1f, 0.1f, 10, PAL_METAL, PAL_METAL);
        Box(p, qxd_V(-1.1f, -1.1f, -2), qxd_V(1.1f, 1.1f, 3));
        if (has("01")) Tumble(p, 3.0f);
        else Shake(p);
    } else if (has("BENCH")) {
        const bool wood = has("01");
        p.body.Box(qxd_V(-2.6f, -0.8f, 1.2f), qxd_V(2.6f, 0.8f, 1.5f), wood ? PAL_WOOD : PAL_METAL);   // seat
        p.body.Box(qxd_V(-2.6f, 0.6f, 1.5f), qxd_V(2.6f, 0.8f, 2.8f), wood ? PAL_WOOD : PAL_METAL);    // back
        for (float x : {-2.3f, 2.0f})
            p.body.Box(qxd_V(x, -0.7f, 0), qxd_V(x + 0.3f, 0.7f, 1.2f), PAL_DARK);
        Box(p, qxd_V(-2.7f, -0.9f, -2), qxd_V(2.7f, 0.9f, 3));
        Shake(p);
    } else if (has("BOX_")) {
        const int n = name[name.find("BOX_") + 5] - '0';
        const float s = 1.0f + 0.15f * (float)(n % 3);
        p.body.Box(qxd_V(-s, -s, 0), qxd_V(s, s, 2 * s), n % 2 ? PAL_WOOD : PAL_PAPER);
        p.body.Box(qxd_V(-s - 0.02f, -0.2f, 0), qxd_V(s + 0.02f, 0.2f, 2 * s + 0.02f), PAL_DARK);   // tape or slat
        Box(p, qxd_V(-s, -s, -2), qxd_V(s, s, 2 * s));
        if (n == 6) {   // the box that opens when the rider comes near
            p.lastFrame = 12;
            Part lid;
            lid.name = "lid";
            lid.mesh.Box(qxd_V(-s, -2 * s, 0), qxd_V(s, 0, 0.2f), PAL_RED);
            lid.motion = [s](float t) { return qxd_Translate(0, s, 2 * s) * qxd_RotX(-110.0f * t); };
            p.parts.push_back(lid);
        } else if (n != 5) {
            Tumble(p, 2 * s);
        }
    } else if (has("POSTBOX")) {
        p.palette.Set(PAL_BODY, qxd_RGB(210, 30, 30));
        p.body.Cylinder(qxd_V(0, 0, 1.8f), 2, 0.9f, 1.8f, 10, PAL_BODY, PAL_BODY);
        p.body.Box(qxd_V(-0.5f, -0.95f, 2.6f), qxd_V(0.5f, -0.8f, 2.8f), PAL_BLACK);   // the slot
        Box(p, qxd_V(-1, -1, -2), qxd_V(1, 1, 3.6f));
        Tumble(p, 3.6f);
    } else if (has("FOUNTAIN")) {
        const float r = has("01") ? 5.0f : 3.5f;
        p.palette.Set(PAL_BLUE, qxd_RGB(80, 150, 230));
        p.body.Cylinder(qxd_V(0, 0, 0.6f), 2, r, 0.6f, 16, PAL_STONE, PAL_BLUE);
        p.body.Cylinder(qxd_V(0, 0, 1.8f), 2, 0.5f, 1.2f, 8, PAL_STONE, PAL_STONE);
        p.lastFrame = 15;
        for (int j = 0; j < 4; j++) {
            Part jet;
            jet.name = "jet_" + std::to_string(j);
            jet.mesh.Cone(qxd_V(0, 0, 0), 0.35f, 0.05f, 2.5f, 6, PAL_WHITE);
            const float a = 90.0f * j;
            jet.motion = [a, j](float t) {
                const float up = 0.8f + 0.3f * std::sin(2.0f * kPi * (t + 0.25f * j));
                return qxd_RotZ(a) * qxd_Translate(0.4f, 0, 3.0f) * qxd_RotY(25.0f) *
                       qxd_Frame{{up, 0, 0, 0, up, 0, 0, 0, up}, qxd_Vec3()};
            };
            p.parts.push_back(jet);
        }
        Box(p, qxd_V(-r, -r, -2), qxd_V(r, r, 1.2f));
    } else if (has("BIRD")) {
        p.palette.Set(PAL_BODY, qxd_RGB(120, 120, 130));
        p.body.Box(qxd_V(-0.3f, -0.6f, 0.3f), qxd_V(0.3f, 0.5f, 0.8f), PAL_BODY);
        p.body.Box(qxd_V(-0.25f, -0.9f, 0.7f), qxd_V(0.25f, -0.45f, 1.1f), PAL_BODY);   // head
        p.body.Box(qxd_V(-0.08f, -1.1f, 0.85f), qxd_V(0.08f, -0.9f, 0.95f), PAL_ORANGE);
        p.body.Box(qxd_V(-0.05f, -0.1f, 0), qxd_V(0.05f, 0.0f, 0.3f), PAL_ORANGE);
        p.lastFrame = 11;
        for (int side = 0; side < 2; side++) {
            Part wing;
            wing.name = side ? "wing_r" : "wing_l";
            const float sx = side ? -1.0f : 1.0f;
            wing.mesh.Quad(qxd_V(0, -0.3f, 0), qxd_V(0, 0.4f, 0), qxd_V(sx * 1.0f, 0.3f, 0), qxd_V(sx * 1.0f, -0.2f, 0),
                           PAL_BODY, true);
            wing.motion = [sx](float t) { return qxd_Translate(sx * 0.3f, 0, 0.7f) * qxd_RotY(-sx * 35.0f * std::sin(2.0f * kPi * t)); };
            p.parts.push_back(wing);
        }
        Box(p, qxd_V(-0.5f, -0.5f, -2), qxd_V(0.5f, 0.5f, 1));
    } else if (has("CONE")) {
        p.palette.Set(PAL_BODY, qxd_RGB(250, 110, 20));
        p.body.Box(qxd_V(-0.9f, -0.9f, 0), qxd_V(0.9f, 0.9f, 0.2f), PAL_BODY);
        p.body.Cone(qxd_V(0, 0, 0.2f), 0.7f, 0.1f, 2.2f, 8, PAL_BODY);
        p.body.Cone(qxd_V(0, 0, 1.0f), 0.47f, 0.38f, 0.4f, 8, PAL_WHITE);
        Box(p, qxd_V(-0.8f, -0.8f, -2), qxd_V(0.8f, 0.8f, 2.4f));
        Tumble(p, 2.4f);
    } else if (has("TRAFFIC_SIGN")) {
        const int n = name[name.size() - 5] - '0';
        p.palette.Set(PAL_BODY, n % 2 ? qxd_RGB(30, 80, 200) : qxd_RGB(210, 30, 30));
        // The plate stands over the chase camera's eye (as a tree's crown
        // does), on a pole the eye passes through.
        p.body.Box(qxd_V(-0.15f, -0.15f, 0), qxd_V(0.15f, 0.15f, 11.4f), PAL_METAL);
        if (n % 3 == 0)
            p.body.Cylinder(qxd_V(0, -0.2f, 10.6f), 1, 1.3f, 0.06f, 12, PAL_WHITE, PAL_BODY);
        else
            p.body.BoxFront(qxd_V(-1.2f, -0.3f, 9.6f), qxd_V(1.2f, -0.2f, 11.8f), PAL_BODY, -1);
        p.body.Box(qxd_V(-0.8f, -0.33f, 10.4f), qxd_V(0.8f, -0.3f, 10.8f), PAL_WHITE);
        Box(p, qxd_V(-0.4f, -0.4f, -2), qxd_V(0.4f, 0.4f, 7));
        if (has("_01") || has("_02")) return;   // the landmarks' signs stand
        Fall(p);
    } else if (has("TELEPHONE")) {
        p.palette.Set(PAL_BODY, qxd_RGB(40, 150, 80));
        p.body.Box(qxd_V(-1.5f, -1.5f, 0), qxd_V(1.5f, 1.5f, 0.3f), PAL_BODY);
        // Its roof stays under the chase camera's eye.
        p.body.BoxFront(qxd_V(-1.4f, -1.4f, 0.3f), qxd_V(1.4f, 1.4f, 5.0f), PAL_GLASS, PIC_WINDOW);
        p.body.Box(qxd_V(-1.5f, -1.5f, 5.0f), qxd_V(1.5f, 1.5f, 5.6f), PAL_BODY);
        p.body.Box(qxd_V(-0.6f, 1.0f, 2.4f), qxd_V(0.6f, 1.3f, 3.7f), PAL_DARK);   // the phone
        Box(p, qxd_V(-1.5f, -1.5f, -2), qxd_V(1.5f, 1.5f, 5.6f));
        Shake(p);
    } else {   // the vending machine
        p.palette.Set(PAL_BODY, qxd_RGB(220, 40, 40));
        p.body.BoxFront(qxd_V(-1.5f, -1.0f, 0), qxd_V(1.5f, 1.0f, 5.5f), PAL_BODY, -1);
        p.body.Box(qxd_V(-1.2f, -1.05f, 2.8f), qxd_V(1.2f, -1.0f, 5.0f), PAL_GLASS);
        for (int i = 0; i < 6; i++)
            p.body.Box(qxd_V(-1.0f + 0.35f * i, -1.1f, 3.3f), qxd_V(-0.8f + 0.35f * i, -1.05f, 3.9f),
                       i % 2 ? PAL_YELLOW : PAL_BLUE);
        p.body.Box(qxd_V(-1.0f, -1.05f, 0.6f), qxd_V(1.0f, -1.0f, 1.3f), PAL_BLACK);
        Box(p, qxd_V(-1.5f, -1.0f, -2), qxd_V(1.5f, 1.0f, 5.5f));
        Shake(p);
    }
}

void Landmark(Prop& p, const std::string& name)
{
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    if (has("LIGHT")) {
        p.body.Cylinder(qxd_V(0, 0, 6.0f), 2, 0.25f, 6.0f, 8, PAL_DARK, PAL_DARK);
        p.body.Box(qxd_V(-0.15f, -3.0f, 11.6f), qxd_V(0.15f, 0.0f, 11.9f), PAL_DARK);
        p.body.Box(qxd_V(-0.6f, -3.6f, 11.0f), qxd_V(0.6f, -2.4f, 11.7f), PAL_LAMP);
        Box(p, qxd_V(-0.4f, -0.4f, -2), qxd_V(0.4f, 0.4f, 12));
    } else if (has("FLAG")) {
        p.palette.Set(PAL_BODY, has("05") ? qxd_RGB(30, 90, 200) : qxd_RGB(230, 60, 40));
        p.body.Cylinder(qxd_V(0, 0, 7.0f), 2, 0.18f, 7.0f, 6, PAL_METAL, PAL_YELLOW);
        p.body.Quad(qxd_V(0, 0, 10.5f), qxd_V(4.5f, 0, 10.5f), qxd_V(4.5f, 0, 13.5f), qxd_V(0, 0, 13.5f), PAL_BODY, true);
        p.body.Quad(qxd_V(1.5f, -0.01f, 11.5f), qxd_V(3.0f, -0.01f, 11.5f), qxd_V(3.0f, -0.01f, 12.5f),
                    qxd_V(1.5f, -0.01f, 12.5f), PAL_WHITE, true);
        Box(p, qxd_V(-0.4f, -0.4f, -2), qxd_V(0.4f, 0.4f, 14));
    } else if (has("FLOWER_BED")) {
        const int n = name[name.size() - 5] - '0';
        const float w = 2.0f + 0.5f * n, d = 1.2f + 0.3f * (n % 2);
        p.body.Box(qxd_V(-w, -d, 0), qxd_V(w, d, 0.9f), PAL_STONE);
        p.body.Box(qxd_V(-w + 0.2f, -d + 0.2f, 0.9f), qxd_V(w - 0.2f, d - 0.2f, 1.1f), PAL_BARK);
        const int flowers[3] = {PAL_RED, PAL_YELLOW, PAL_WHITE};
        for (int i = 0; i < (int)(w * 2); i++) {
            const float x = -w + 0.6f + 0.9f * (float)i;
            p.body.Box(qxd_V(x - 0.08f, -0.08f, 1.1f), qxd_V(x + 0.08f, 0.08f, 1.8f), PAL_LEAF);
            p.body.Box(qxd_V(x - 0.3f, -0.3f, 1.8f), qxd_V(x + 0.3f, 0.3f, 2.2f), flowers[(i + n) % 3]);
        }
        Box(p, qxd_V(-w, -d, -2), qxd_V(w, d, 1.2f));
    } else if (has("TOWER_CLOCK")) {
        // A clock tower of the street: a wide stone plinth the rider bumps
        // into, a slender column through the chase camera's eye height and
        // the clock's head over it, where the eye never reaches.
        const float s = has("01") ? 1.0f : 0.8f;
        const float head = 10.0f, face = head + 2.6f * s;   // the head's foot, the clock faces' centre
        p.body.Box(qxd_V(-2.5f * s, -2.5f * s, 0), qxd_V(2.5f * s, 2.5f * s, 1.6f), PAL_STONE);
        p.body.Box(qxd_V(-1.7f * s, -1.7f * s, 1.6f), qxd_V(1.7f * s, 1.7f * s, 2.4f), PAL_STONE);
        p.body.Box(qxd_V(-0.6f, -0.6f, 2.4f), qxd_V(0.6f, 0.6f, head), PAL_STONE);
        p.body.Box(qxd_V(-2.5f * s, -2.5f * s, head), qxd_V(2.5f * s, 2.5f * s, head + 5.2f * s), PAL_STONE);
        p.body.Cone(qxd_V(0, 0, head + 5.2f * s), 3.6f * s, 0.2f, 6.0f * s, 4, PAL_RED);
        for (int f = 0; f < 4; f++) {
            qxd_Mesh& m = p.body;
            m.place = qxd_RotZ(90.0f * f);
            m.Cylinder(qxd_V(0, -2.55f * s, face), 1, 1.8f * s, 0.1f, 16, PAL_WHITE, PAL_WHITE);
            m.Box(qxd_V(-0.1f, -2.75f * s, face), qxd_V(0.1f, -2.65f * s, face + 1.4f * s), PAL_BLACK);
            m.Box(qxd_V(-0.1f, -2.75f * s, face - 0.1f), qxd_V(1.1f * s, -2.65f * s, face + 0.1f), PAL_BLACK);
            m.place = qxd_Frame();
        }
        Box(p, qxd_V(-2.5f * s, -2.5f * s, -2), qxd_V(2.5f * s, 2.5f * s, head + 5.2f * s));
    } else if (has("TRAFFIC_SIGN")) {
        Street(p, name);   // the standing kind
    } else if (has("STORE")) {
        p.palette.Set(PAL_BODY, qxd_RGB(240, 220, 180));
        // A kiosk whose roof stays under the chase camera's eye.
        p.body.BoxFront(qxd_V(-4, -3, 0), qxd_V(4, 3, 5.4f), PAL_BODY, -1);
        p.body.Box(qxd_V(-3, -3.05f, 0), qxd_V(-0.5f, -3.0f, 3.4f), PAL_GLASS);   // door and window
        p.body.Box(qxd_V(0.5f, -3.05f, 1.2f), qxd_V(3.3f, -3.0f, 3.4f), PAL_GLASS);
        p.body.Box(qxd_V(-4.3f, -4.6f, 3.6f), qxd_V(4.3f, -3.0f, 3.9f), PAL_RED);     // awning
        p.body.Box(qxd_V(-3.5f, -3.15f, 4.3f), qxd_V(3.5f, -3.0f, 5.2f), PAL_BLUE);   // sign
        p.body.Box(qxd_V(-4.2f, -3.2f, 5.4f), qxd_V(4.2f, 3.2f, 5.8f), PAL_DARK);
        Box(p, qxd_V(-4, -3, -2), qxd_V(4, 3, 5.8f));
    } else {   // the barricade
        p.body.Box(qxd_V(-3.0f, -0.2f, 1.4f), qxd_V(3.0f, 0.2f, 2.2f), PAL_WHITE);
        for (int i = 0; i < 3; i++)
            p.body.Box(qxd_V(-2.6f + 2.0f * i, -0.22f, 1.4f), qxd_V(-1.8f + 2.0f * i, 0.22f, 2.2f), PAL_RED);
        for (float x : {-2.6f, 2.3f}) p.body.Box(qxd_V(x, -0.8f, 0), qxd_V(x + 0.3f, 0.8f, 1.4f), PAL_DARK);
        Box(p, qxd_V(-3.0f, -0.8f, -2), qxd_V(3.0f, 0.8f, 2.2f));
    }
}

bool Save(Prop& p, const std::string& path)
{
    ChunkWriter w;
    const std::string stem = qxd_TextureStem(path);
    qxd_BeginModel(w, p.lastFrame, stem + "_0.tga");
    if (!p.body.Empty()) p.body.Write(w, "body", "");
    for (Part& part : p.parts) {
        const qxd_Frame at = part.motion(0.0f);
        part.mesh.nodeAt = at.t;
        part.mesh.Write(w, part.name, "");
        qxd_MotionKeys(w, part.name, p.lastFrame, part.motion);
    }
    if (!p.far.Empty()) p.far.Write(w, "LOD_far", "");
    qxd_Mesh box;
    box.Box(p.boxLo, p.boxHi, PAL_DARK);
    box.Write(w, "CPH_box", "");
    return qxd_SaveModel(w, path, stem, {p.palette});
}

bool WriteTable(const ModelEntry_t* table, uint32_t count, void (*design)(Prop&, const std::string&))
{
    for (uint32_t i = 0; i < count; i++) {
        Prop p;
        std::string name = table[i].file;
        for (char& c : name) c = (char)std::toupper((unsigned char)c);
        design(p, name);
        if (!Save(p, qxd_TreePath(g_szPropDirectory, table[i].file))) return false;
    }
    return true;
}

}   // namespace

bool qxd_WriteProps()
{
    for (uint32_t i = 0; i < PROPS_TREE_ROWS; i++) {
        Prop p;
        Tree(p, (int)i);
        if (!Save(p, qxd_TreePath(g_szPropDirectory, g_aTreeModels[i].file))) return false;
    }
    return WriteTable(g_aItemModels, PROPS_ITEM_ROWS, Item) && WriteTable(g_aStreetModels, PROPS_STREET_ROWS, Street) &&
           WriteTable(g_aLandmarkModels, PROPS_LANDMARK_ROWS, Landmark);
}
