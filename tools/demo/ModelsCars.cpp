// ModelsCars.cpp: the seven car kinds of the trigger cars and the traffic.
//
// Each car is a body with its glass cabin, lamps front and back, four
// wheels that turn once over the model's frames (the cars step their frame
// as they drive, forward or back) and a "CPH_body" box the collision planes
// are made from, reaching below the road. Its length is the traffic table's length of the kind; the
// number of skins is the highest skin any trigger-car or traffic row asks
// of the kind, plus one: each skin paints the body another colour.
#include "ModelsFamily.h"
#include "ModelsKit.h"

#include "AnimationKeys.h"
#include "ChunkWriter.h"
#include "ModelDrawWriter.h"

#include "PlacementSets.h"
#include "Traffic.h"
#include "TriggerCars.h"

#include <algorithm>
#include <cstdio>

// Frames of one turn of the wheels (0 .. kWheelFrames - 1).
static const int kWheelFrames = 8;

// How far the collision box reaches below the road. On the cities'
// steepest ramps (15 degrees) the road in front of a car that has not yet
// pitched with it lies about 2 below or above the box's ends.
static const float kBoxBelowRoad = 4.0f;

// Body colours of the skins, in order.
static const qxd_Rgb kPaints[] = {
    {200, 30, 30},
    {30, 80, 190},
    {235, 235, 235},
    {40, 40, 45},
    {240, 200, 30},
    {40, 150, 70},
    {150, 150, 160},
    {240, 120, 30},
};

// What a kind looks like: cabin from front to back (shares of the length,
// from -0.5 the front to 0.5 the back) and its height (share of the length).
struct CarShape {
    float cabinFront, cabinBack, cabinHeight, bodyHeight;
    int extra;   // 0 none, 1 roof sign, 2 open bed, 3 cargo box, 4 spoiler
};

static CarShape Shape(int kind)
{
    switch (kind) {
    case 0: return {-0.18f, 0.28f, 0.12f, 0.14f, 0};     // saloon
    case 1: return {-0.12f, 0.45f, 0.13f, 0.14f, 0};     // hatchback
    case 2: return {-0.18f, 0.28f, 0.12f, 0.14f, 1};     // taxi with its roof sign
    case 3: return {-0.40f, 0.50f, 0.20f, 0.14f, 0};     // van
    case 4: return {-0.30f, -0.02f, 0.13f, 0.15f, 2};    // pick-up with its bed
    case 5: return {-0.10f, 0.25f, 0.09f, 0.12f, 4};     // low coupe
    default: return {-0.50f, -0.26f, 0.16f, 0.15f, 3};   // box lorry
    }
}

// The length of a kind: the traffic table's length of its rows.
static float KindLength(int kind)
{
    for (const TrafficRow_t& row : g_aTrafficRows)
        if ((int)row.modelIndex == kind) return row.length;
    return 13.0f;
}

// The skins a kind needs.
static int KindSkins(int kind)
{
    int skins = 1;
    for (const TrafficRow_t& row : g_aTrafficRows)
        if ((int)row.modelIndex == kind) skins = std::max(skins, (int)row.skin + 1);
    for (const OptObjectRow_t<TriggerCar_t>& row : g_aTriggerCarRows)
        if ((int)row.modelIndex == kind) skins = std::max(skins, (int)row.skin + 1);
    return skins;
}

static bool WriteCar(int kind, const std::string& path)
{
    const CarShape shape = Shape(kind);
    const float L = KindLength(kind), hl = L / 2, hw = 0.19f * L, r = 0.085f * L;
    const float z0 = r * 0.6f, z1 = z0 + shape.bodyHeight * L, z2 = z1 + shape.cabinHeight * L;
    qxd_Mesh body;
    body.shaded = true;   // the cars are drawn unlit
    body.BoxFront(qxd_V(-hw, -hl, z0), qxd_V(hw, hl, z1), PAL_BODY, PIC_LIGHTS);
    // Bumpers and the rear lamps.
    body.Box(qxd_V(-hw - 0.1f, -hl - 0.25f, z0 - 0.1f), qxd_V(hw + 0.1f, -hl, z0 + 0.6f), PAL_DARK);
    body.Box(qxd_V(-hw - 0.1f, hl, z0 - 0.1f), qxd_V(hw + 0.1f, hl + 0.25f, z0 + 0.6f), PAL_DARK);
    body.Box(qxd_V(-hw + 0.2f, hl, z1 - 1.0f), qxd_V(-hw + 1.2f, hl + 0.1f, z1 - 0.4f), PAL_RED);
    body.Box(qxd_V(hw - 1.2f, hl, z1 - 1.0f), qxd_V(hw - 0.2f, hl + 0.1f, z1 - 0.4f), PAL_RED);
    // The cabin: glass all round under a roof in the body's colour.
    const float cy0 = shape.cabinFront * L, cy1 = shape.cabinBack * L, cw = hw * 0.92f;
    body.BoxFront(qxd_V(-cw, cy0, z1), qxd_V(cw, cy1, z2 - 0.3f), PAL_GLASS, PIC_WINDOW);
    body.Box(qxd_V(-cw - 0.05f, cy0 - 0.05f, z2 - 0.3f), qxd_V(cw + 0.05f, cy1 + 0.05f, z2), PAL_BODY);
    // Pillars between the windows.
    for (float y : {cy0, (cy0 + cy1) / 2, cy1 - 0.4f})
        for (float x : {-cw - 0.06f, cw - 0.34f})
            body.Box(qxd_V(x, y, z1), qxd_V(x + 0.4f, y + 0.4f, z2 - 0.3f), PAL_BODY);
    switch (shape.extra) {
    case 1:   // the taxi's roof sign
        body.BoxFront(qxd_V(-1.2f, (cy0 + cy1) / 2 - 0.5f, z2), qxd_V(1.2f, (cy0 + cy1) / 2 + 0.5f, z2 + 0.8f),
                      PAL_YELLOW, -1);
        break;
    case 2:   // the pick-up's open bed walls
        body.Box(qxd_V(-hw, cy1 + 0.2f, z1), qxd_V(-hw + 0.3f, hl, z1 + 1.2f), PAL_BODY);
        body.Box(qxd_V(hw - 0.3f, cy1 + 0.2f, z1), qxd_V(hw, hl, z1 + 1.2f), PAL_BODY);
        body.Box(qxd_V(-hw, hl - 0.3f, z1), qxd_V(hw, hl, z1 + 1.2f), PAL_BODY);
        body.Box(qxd_V(-hw + 0.5f, cy1 + 1.0f, z1), qxd_V(-hw + 2.5f, cy1 + 3.0f, z1 + 1.0f), PAL_WOOD);
        break;
    case 3:   // the lorry's cargo box
        body.Box(qxd_V(-hw - 0.1f, -0.22f * L, z1 - 0.5f), qxd_V(hw + 0.1f, hl, z1 + 0.26f * L), PAL_WHITE);
        body.Box(qxd_V(-hw - 0.15f, 0.0f, z1 + 0.6f), qxd_V(hw + 0.15f, 0.3f * L, z1 + 2.0f), PAL_BODY);
        break;
    case 4:   // the coupe's rear spoiler
        body.Box(qxd_V(-hw + 0.3f, hl - 1.0f, z1 + 0.7f), qxd_V(hw - 0.3f, hl - 0.2f, z1 + 0.9f), PAL_DARK);
        body.Box(qxd_V(-hw + 0.6f, hl - 0.8f, z1), qxd_V(-hw + 0.9f, hl - 0.4f, z1 + 0.7f), PAL_DARK);
        body.Box(qxd_V(hw - 0.9f, hl - 0.8f, z1), qxd_V(hw - 0.6f, hl - 0.4f, z1 + 0.7f), PAL_DARK);
        break;
    default:
        break;
    }

    qxd_Mesh wheel;
    wheel.shaded = true;
    wheel.Cylinder(qxd_V(0, 0, 0), 0, r, 0.45f, 12, PAL_TYRE, -PIC_WHEEL - 1);

    // The collision box: the body's outline from below the road to the roof.
    // The game tests the rider's moves against it at the rider's ground
    // height, which is the height the car stands at; a box standing on the
    // road would take those moves along its bottom edge, where rounding
    // decides whether they meet a side.
    qxd_Mesh box;
    box.Box(qxd_V(-hw, -hl, -kBoxBelowRoad), qxd_V(hw, hl, std::max(z2, shape.extra == 3 ? z1 + 0.26f * L : z2)),
            PAL_DARK);

    ChunkWriter w;
    const std::string stem = qxd_TextureStem(path);
    qxd_BeginModel(w, kWheelFrames - 1, stem + "_0.tga");
    body.Write(w, "body", "");
    const float wx = hw - 0.45f, wy = hl - 0.21f * L;
    const qxd_Vec3 axles[4] = {qxd_V(wx, -wy, r), qxd_V(-wx, -wy, r), qxd_V(wx, wy, r), qxd_V(-wx, wy, r)};
    const char* const names[4] = {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"};
    for (int i = 0; i < 4; i++) {
        wheel.nodeAt = axles[i];
        wheel.Write(w, names[i], "");
        // One turn over the frames; the top runs forward (-y) as the frame rises.
        w.animation(names[i]);
        std::vector<QUAT_s> keys;
        for (int f = 0; f < kWheelFrames; f++) {
            QUAT_s q;
            q.frame = (uint32_t)f;
            qxd_RotationKey(qxd_RotX(360.0f * f / kWheelFrames), q.x, q.y, q.z, q.w);
            keys.push_back(q);
        }
        w.keys(0xA020, keys);
    }
    box.Write(w, "CPH_body", "");

    std::vector<qxd_Palette> palettes((size_t)KindSkins(kind));
    for (size_t k = 0; k < palettes.size(); k++) {
        palettes[k].Set(PAL_BODY, kPaints[(k + (size_t)kind) % (sizeof kPaints / sizeof kPaints[0])]);
        if (kind == 2) palettes[k].Set(PAL_BODY, k == 0 ? qxd_RGB(240, 200, 30) : kPaints[k % 8]);
    }
    return qxd_SaveModel(w, path, stem, palettes);
}

bool qxd_WriteCars()
{
    for (uint32_t k = 0; k < CAR_MODEL_COUNT; k++)
        if (!WriteCar((int)k, qxd_TreePath(g_szCarDirectory, g_aCarModels[k].file))) return false;
    return true;
}
