// ModelsPeople.cpp: the people of the streets (passers-by, senders and
// receivers), their shadow, the zone markers and the gift over a sender.
//
// Every person model is a jointed figure keyed with the game's own state
// ranges (g_aPeopleAnimRanges): standing about, turning to the rider with a
// wave, walking, running, the hand-over's parts and the dodge. The number of
// skins of a model is the highest skin any people row asks of it, plus one;
// each skin dresses the figure in other clothes.
#include "ModelsFamily.h"
#include "ModelsFigure.h"

#include "AnimationKeys.h"
#include "ChunkWriter.h"

#include "ModelTable.h"
#include "People.h"
#include "PlacementSets.h"
#include "PlayModels.h"   // g_szPlayModels

#include <algorithm>
#include <cmath>

static const float kTwoPi = 6.2831853f;

// ---- looks -------------------------------------------------------------------------------

struct PersonLook {
    float scale, girth;
    int hair;
    bool skirt;
    qxd_Rgb skin, hair_;
};

// Eighteen different people: grown-ups, a few children and elders.
static PersonLook Look(int model)
{
    static const PersonLook kLooks[PEOPLE_MODEL_COUNT] = {
        {1.00f, 1.05f, 0, false, {236, 190, 150}, {50, 35, 20}},      // a man in a suit
        {0.95f, 0.90f, 1, true, {245, 205, 175}, {120, 60, 30}},      // a woman with long hair
        {0.98f, 1.10f, 3, false, {225, 180, 145}, {200, 200, 200}},   // a bald older man
        {0.80f, 0.85f, 1, true, {240, 200, 170}, {230, 190, 90}},     // a girl
        {0.72f, 0.90f, 2, false, {150, 100, 70}, {30, 20, 15}},       // a boy in a cap
        {0.96f, 0.92f, 0, true, {110, 75, 50}, {20, 15, 10}},         // a woman in a skirt
        {1.02f, 1.15f, 2, false, {230, 185, 150}, {90, 60, 30}},      // a workman in a cap
        {0.90f, 0.90f, 0, false, {240, 200, 165}, {200, 80, 40}},     // a teenager
        {0.88f, 1.05f, 1, true, {235, 195, 165}, {220, 220, 225}},    // a grandmother
        {1.04f, 1.00f, 0, false, {200, 150, 110}, {30, 25, 20}},      // a tall man
        {0.93f, 0.95f, 1, false, {245, 210, 185}, {40, 30, 25}},      // a young woman in trousers
        {0.75f, 0.95f, 0, false, {235, 190, 160}, {150, 100, 50}},    // a small boy
        {1.00f, 1.20f, 3, false, {120, 85, 60}, {20, 20, 20}},        // a stout man
        {0.92f, 0.88f, 1, true, {225, 175, 140}, {160, 40, 40}},      // a red-haired woman
        {0.97f, 1.00f, 2, false, {240, 195, 160}, {60, 40, 25}},      // a man in a cap
        {0.85f, 0.90f, 0, true, {140, 95, 65}, {25, 20, 15}},         // a schoolgirl
        {1.01f, 1.05f, 0, false, {236, 190, 150}, {140, 140, 140}},   // a grey-haired man
        {0.98f, 1.00f, 2, false, {230, 185, 150}, {60, 40, 20}},      // the receiver in a cap
    };
    return kLooks[model % PEOPLE_MODEL_COUNT];
}

// Clothes: shirt, trousers (or skirt), shoes, cap.
static const qxd_Rgb kShirts[] = {
    {60, 60, 70},
    {200, 40, 40},
    {40, 110, 200},
    {240, 240, 240},
    {40, 150, 70},
    {240, 190, 40},
    {150, 60, 160},
    {240, 130, 40},
    {90, 60, 40},
    {100, 180, 220},
};
static const qxd_Rgb kTrousers[] = {
    {40, 40, 50},
    {60, 70, 120},
    {110, 90, 60},
    {30, 30, 30},
    {140, 40, 60},
    {80, 110, 70},
    {180, 170, 150},
};

static int ModelSkins(int model)
{
    int skins = 1;
    auto look = [&](const PeopleRow_t* rows, uint32_t count) {
        for (uint32_t i = 0; i < count; i++)
            if ((int)rows[i].modelIndex == model) skins = std::max(skins, (int)rows[i].skin + 1);
    };
    look(g_aPasserRows, PEOPLE_PASSER_ROWS);
    look(g_aSenderRows, PEOPLE_SENDER_ROWS);
    look(g_aReceiverRows, PEOPLE_RECEIVER_ROWS);
    return skins;
}

static std::vector<qxd_Palette> Palettes(int model, const PersonLook& look)
{
    std::vector<qxd_Palette> palettes((size_t)ModelSkins(model));
    for (size_t k = 0; k < palettes.size(); k++) {
        qxd_Palette& p = palettes[k];
        p.Set(PAL_SKIN, look.skin);
        p.Set(PAL_HAIR, look.hair_);
        p.Set(PAL_SHIRT, kShirts[(size_t)(model * 3 + (int)k * 7) % 10]);
        p.Set(PAL_TROUSERS, kTrousers[(size_t)(model * 2 + (int)k * 3) % 7]);
        p.Set(PAL_SHOES, k % 2 == 0 ? qxd_RGB(40, 30, 25) : qxd_RGB(230, 230, 230));
        p.Set(PAL_TRIM, kShirts[(size_t)(model + (int)k * 3 + 5) % 10]);
    }
    return palettes;
}

// ---- poses --------------------------------------------------------------------------------

class PersonPoses {
public:
    explicit PersonPoses(const qxd_Figure& fig) : m_s(fig.Build().scale), m_ground(fig.AnkleZ() - ROOT_HEIGHT * m_s) {}

    qxd_Pose Stand() const
    {
        qxd_Pose p;
        p.hipDrop = 0.3f;
        for (int side = 0; side < 2; side++) {
            p.foot[side] = qxd_V(side == 0 ? 2.3f * m_s : -2.3f * m_s, 0.0f, m_ground);
            p.armRaise[side] = 6.0f;
            p.elbowBend[side] = 10.0f;
        }
        return p;
    }
    // A step cycle at phase t: stride and lift of the feet, arm swing.
    qxd_Pose Step(float t, float stride, float lift, float swing, float elbow, float lean) const
    {
        qxd_Pose p = Stand();
        for (int side = 0; side < 2; side++) {
            const float phase = kTwoPi * (t + 0.5f * (float)side);
            const float y = stride * m_s * std::sin(phase);   // + behind, - ahead
            const float up = lift * m_s * std::max(0.0f, -std::cos(phase));
            p.foot[side] = qxd_V(side == 0 ? 2.2f * m_s : -2.2f * m_s, y, m_ground + up);
            p.armPitch[side] = swing * std::sin(phase);
            p.elbowBend[side] = elbow;
        }
        p.hipDrop = 0.6f + 0.5f * std::cos(2.0f * kTwoPi * t) + (stride > 4.0f ? 1.2f : 0.0f);
        p.bodyPitch = lean;
        p.spineYaw = 4.0f * std::sin(kTwoPi * t);
        return p;
    }
    qxd_Pose Wave(qxd_Pose p, int arm, float t, float up) const
    {
        p.armRaise[arm] = 6.0f + 150.0f * up;
        p.armPitch[arm] = 15.0f * up;
        p.elbowBend[arm] = 10.0f + (25.0f + 25.0f * std::sin(2.0f * kTwoPi * t)) * up;
        return p;
    }
    qxd_Pose Offer(float out) const
    {
        qxd_Pose p = Stand();
        p.armPitch[1] = 80.0f * out;
        p.elbowBend[1] = 10.0f + 20.0f * (1.0f - out);
        p.armPitch[0] = 70.0f * out;
        p.elbowBend[0] = 15.0f;
        p.spinePitch = 8.0f * out;
        p.headPitch = 12.0f * out;
        return p;
    }

    // The pose of a state at phase t of its range.
    qxd_Pose State(uint32_t state, float t) const
    {
        switch (state) {
        case PERSON_IDLE: {
            qxd_Pose p = Stand();
            p.headYaw = 25.0f * std::sin(kTwoPi * t);
            p.spineRoll = 3.0f * std::sin(kTwoPi * t);
            return p;
        }
        case PERSON_FACE: {
            qxd_Pose p = Wave(Stand(), 0, t, 1.0f);
            p.headPitch = -5.0f;
            return p;
        }
        case PERSON_TO_SPOT:
        case PERSON_AWAY: return Step(t, 3.2f, 1.6f, 25.0f, 15.0f, 3.0f);
        case PERSON_RUN:
        case PERSON_HOME: return Step(t, 5.0f, 3.0f, 45.0f, 80.0f, 14.0f);
        case PERSON_HAND_2: return Offer(std::min(1.0f, t * 2.0f));
        case PERSON_HAND_3: return Offer(1.0f - t);
        case PERSON_HAND_1:
        case PERSON_HAND_4: {
            qxd_Pose p = Wave(Stand(), 0, t, std::sin(3.14159f * t));
            p.headPitch = 20.0f * std::sin(3.14159f * t);
            return p;
        }
        case PERSON_DODGE: {
            qxd_Pose p = Stand();
            const float up = std::sin(3.14159f * t);
            p.rootOffset = qxd_V(0, 0, 3.0f * m_s * up);
            p.hipDrop = 0.3f + 2.0f * up;
            for (int side = 0; side < 2; side++) {
                p.foot[side].z += 1.5f * m_s * up;
                p.armRaise[side] = 6.0f + 110.0f * up;
                p.elbowBend[side] = 40.0f * up;
            }
            p.headYaw = 30.0f * up;
            return p;
        }
        default:
            return Stand();
        }
    }

private:
    const float m_s, m_ground;
};

// Every frame's pose for the model's state ranges; frames no range names
// stand.
static std::vector<qxd_Pose> TimeLine(const qxd_Figure& fig, const PeopleAnimRange_t* ranges)
{
    uint32_t last = 0;
    for (uint32_t s = 0; s < PEOPLE_STATE_COUNT; s++) last = std::max(last, std::max(ranges[s].start, ranges[s].end));
    PersonPoses poses(fig);
    std::vector<qxd_Pose> line((size_t)last + 1, poses.Stand());
    for (uint32_t s = 0; s < PEOPLE_STATE_COUNT; s++) {
        const PeopleAnimRange_t& r = ranges[s];
        for (uint32_t f = r.start; f <= r.end && f <= last; f++) {
            // A loop ends where it began, so its last frame takes the first
            // pose again only once (phase over the range's length).
            const float span = (float)(r.end - r.start) + (r.mode == 2 ? 1.0f : 0.0f);
            const float t = span > 0.0f ? (float)(f - r.start) / span : 1.0f;
            line[f] = poses.State(r.state, t);
        }
    }
    return line;
}

bool qxd_WritePeople()
{
    for (uint32_t m = 0; m < PEOPLE_MODEL_COUNT; m++) {
        const PersonLook look = Look((int)m);
        qxd_Build build;
        build.scale = look.scale;
        build.girth = look.girth;
        build.hair = look.hair;
        build.skirt = look.skirt;
        build.shaded = true;   // the people are drawn unlit
        qxd_Figure fig(build);
        fig.BuildMesh();
        const std::string path = qxd_TreePath(g_szPeopleDirectory, g_aPeopleModels[m].file);
        if (!fig.Save(path, TimeLine(fig, g_aPeopleAnimRanges[m]), qxd_TextureStem(path), Palettes((int)m, look)))
            return false;
    }
    return true;
}

// ---- shadow, zones and the gift ---------------------------------------------------------

// A flat disc on the ground (world units: these models are not scaled).
static void Disc(qxd_Mesh& m, float r, float z, int cell, int sides)
{
    for (int i = 0; i < sides; i++) {
        const float a0 = kTwoPi * i / sides, a1 = kTwoPi * (i + 1) / sides;
        m.Quad(qxd_V(0, 0, z), qxd_V(r * std::cos(a0), r * std::sin(a0), z), qxd_V(r * std::cos(a1), r * std::sin(a1), z),
               qxd_V(0, 0, z), cell);
    }
}

// A ring on the ground from radius r0 to r1.
static void Ring(qxd_Mesh& m, float r0, float r1, float z, int cell, int sides)
{
    for (int i = 0; i < sides; i++) {
        const float a0 = kTwoPi * i / sides, a1 = kTwoPi * (i + 1) / sides;
        m.Quad(qxd_V(r0 * std::cos(a0), r0 * std::sin(a0), z), qxd_V(r1 * std::cos(a0), r1 * std::sin(a0), z),
               qxd_V(r1 * std::cos(a1), r1 * std::sin(a1), z), qxd_V(r0 * std::cos(a1), r0 * std::sin(a1), z), cell,
               true);
    }
}

// Rotation keys turning a node once about z over frames 0..last, and
// position keys bobbing it by bob.
static void Spin(ChunkWriter& w, const std::string& node, int last, qxd_Vec3 at, float bob, float turns)
{
    w.animation(node);
    std::vector<POS_s> pos;
    std::vector<QUAT_s> rot;
    for (int f = 0; f <= last; f++) {
        const float t = (float)f / (float)(last + 1);
        pos.push_back({(uint32_t)f, at.x, at.y, at.z + bob * std::sin(kTwoPi * t)});
        QUAT_s q;
        q.frame = (uint32_t)f;
        qxd_RotationKey(qxd_RotZ(360.0f * turns * t), q.x, q.y, q.z, q.w);
        rot.push_back(q);
    }
    w.keys(0xA010, pos);
    w.keys(0xA020, rot);
}

// The people's shadow: a dark disc under the feet.
static bool WriteShadow(const std::string& path)
{
    qxd_Mesh disc;
    Disc(disc, 1.6f, 0.05f, PAL_DARK, 12);
    ChunkWriter w;
    const std::string stem = qxd_TextureStem(path);
    qxd_BeginModel(w, 0, stem + "_0.tga");
    disc.Write(w, "shadow", "");
    qxd_Palette p;
    p.Set(PAL_DARK, qxd_RGB(35, 35, 40));
    return qxd_SaveModel(w, path, stem, {p});
}

// A zone marker: a ring round the home as wide as a hand-over's reach (a
// rider who stops inside it, on the road beside the kerb, is near enough),
// and three tall arrows over it that turn and bob, pointing down at the
// spot, seen over the traffic from a block away.
static bool WriteZone(const std::string& path, qxd_Rgb colour, qxd_Rgb arrows)
{
    const int last = 31;
    qxd_Mesh ring;
    // Just over the sidewalk strips (0.1 over the street) where it crosses them.
    Ring(ring, 16.0f, 17.5f, 0.15f, PAL_BODY, 40);
    Ring(ring, 2.0f, 2.5f, 0.15f, PAL_TRIM, 16);
    // The arrows turn over the roadway's edge, so their tips stay over the
    // highest the chase camera's eye rides there: a rider landing off a
    // ramp has the eye up to 20 over the street for a while.
    qxd_Mesh arrow;
    for (int i = 0; i < 3; i++) {
        arrow.place = qxd_RotZ(120.0f * i) * qxd_Translate(7.0f, 0, 0);
        arrow.Box(qxd_V(-1.0f, -1.0f, 26.0f), qxd_V(1.0f, 1.0f, 34.0f), PAL_TRIM);
        arrow.Cone(qxd_V(0, 0, 22.0f), 0.01f, 3.0f, 4.0f, 4, PAL_TRIM);
    }
    ChunkWriter w;
    const std::string stem = qxd_TextureStem(path);
    qxd_BeginModel(w, last, stem + "_0.tga");
    ring.Write(w, "ring", "");
    arrow.Write(w, "arrows", "");
    Spin(w, "arrows", last, qxd_V(0, 0, 0), 0.6f, 1.0f);
    qxd_Palette p;
    p.Set(PAL_BODY, colour);
    p.Set(PAL_TRIM, arrows);
    return qxd_SaveModel(w, path, stem, {p});
}

// The gift over a sender: a wrapped parcel turning and bobbing, one skin
// per sender picture.
static bool WriteGift(const std::string& path)
{
    const int last = 47;
    qxd_Mesh gift;
    // Big enough to pick out over the heads of a crowd from down the street.
    const float k = 1.6f;
    gift.Box(qxd_V(-1.0f, -1.0f, -0.8f) * k, qxd_V(1.0f, 1.0f, 0.8f) * k, PAL_BODY);
    gift.Box(qxd_V(-1.05f, -0.25f, -0.85f) * k, qxd_V(1.05f, 0.25f, 0.85f) * k, PAL_TRIM);   // ribbons
    gift.Box(qxd_V(-0.25f, -1.05f, -0.85f) * k, qxd_V(0.25f, 1.05f, 0.85f) * k, PAL_TRIM);
    gift.Box(qxd_V(-0.5f, -0.15f, 0.85f) * k, qxd_V(0.5f, 0.15f, 1.3f) * k, PAL_TRIM);   // bow
    ChunkWriter w;
    const std::string stem = qxd_TextureStem(path);
    qxd_BeginModel(w, last, stem + "_0.tga");
    gift.Write(w, "gift", "");
    // It turns high over the sender, over the highest the chase camera's
    // eye rides at the kerb (up to 20 over the street for a while after a
    // landing off a ramp), seen from down the street.
    Spin(w, "gift", last, qxd_V(0, 0, 23.5f), 0.4f, 1.0f);
    // Eighteen sender pictures, eighteen wrappings.
    std::vector<qxd_Palette> palettes(18);
    for (size_t k = 0; k < palettes.size(); k++) {
        palettes[k].Set(PAL_BODY, kShirts[k % 10]);
        palettes[k].Set(PAL_TRIM, k % 2 == 0 ? qxd_RGB(250, 220, 60) : qxd_RGB(250, 250, 250));
    }
    return qxd_SaveModel(w, path, stem, palettes);
}

bool qxd_WritePeopleMarkers()
{
    return WriteShadow(qxd_TreePath(g_szPlayModels[PLAY_MODEL_SHADOW])) &&
           WriteZone(qxd_TreePath(g_szPlayModels[PLAY_MODEL_SEND_ZONE]), qxd_RGB(60, 200, 80), qxd_RGB(250, 230, 60)) &&
           WriteZone(qxd_TreePath(g_szPlayModels[PLAY_MODEL_RECEIVE_ZONE]), qxd_RGB(230, 60, 60), qxd_RGB(80, 160, 250)) &&
           WriteGift(qxd_TreePath(g_szPlayModels[PLAY_MODEL_GIFT]));
}
