// ModelsRider.cpp: the four riders on their kick scooters, both foot models
// of each, with every row of the rider's animation table keyed into them.
//
// The rows come from the game's own table (g_apPlayerAnimRows): each row's
// frames get the pose of what the row shows (riding, kicking, steering,
// braking, tricks, falls, hand-overs), so the state machine plays the frame
// ranges it steps. Frames no row names hold the riding pose.
#include "DemoAssets.h"
#include "ModelsFigure.h"
#include "ModelsFamily.h"

#include "ModelTable.h"
#include "Player.h"
#include "PlayerAnimTable.h"
#include "SelectScene.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

// ---- the characters -------------------------------------------------------------------

struct RiderLook {
    qxd_Build build;
    qxd_Rgb skin, hair;
    qxd_Rgb shirt[2], trousers[2], shoes[2], scooter[2], trim[2];
};

static RiderLook Look(int character)
{
    RiderLook l;
    l.build.vehicle = 1;
    switch (character) {
    case 0:   // Obrend: a grown man, short dark hair
        l.build.scale = 1.05f;
        l.build.girth = 1.1f;
        l.build.hair = 0;
        l.skin = qxd_RGB(232, 186, 150);
        l.hair = qxd_RGB(60, 40, 25);
        l.shirt[0] = qxd_RGB(40, 100, 200);
        l.shirt[1] = qxd_RGB(200, 60, 40);
        l.trousers[0] = qxd_RGB(50, 55, 80);
        l.trousers[1] = qxd_RGB(90, 80, 60);
        l.shoes[0] = qxd_RGB(30, 30, 30);
        l.shoes[1] = qxd_RGB(120, 60, 30);
        l.scooter[0] = qxd_RGB(220, 40, 40);
        l.scooter[1] = qxd_RGB(40, 180, 220);
        l.trim[0] = qxd_RGB(230, 230, 230);
        l.trim[1] = qxd_RGB(40, 40, 40);
        break;
    case 1:   // Marisk: a young woman, long fair hair, a skirt
        l.build.scale = 0.97f;
        l.build.girth = 0.9f;
        l.build.hair = 1;
        l.build.skirt = true;
        l.skin = qxd_RGB(245, 205, 175);
        l.hair = qxd_RGB(225, 180, 80);
        l.shirt[0] = qxd_RGB(240, 120, 170);
        l.shirt[1] = qxd_RGB(250, 250, 250);
        l.trousers[0] = qxd_RGB(120, 40, 140);
        l.trousers[1] = qxd_RGB(40, 140, 120);
        l.shoes[0] = qxd_RGB(250, 250, 250);
        l.shoes[1] = qxd_RGB(200, 40, 80);
        l.scooter[0] = qxd_RGB(250, 200, 40);
        l.scooter[1] = qxd_RGB(200, 60, 200);
        l.trim[0] = qxd_RGB(240, 240, 240);
        l.trim[1] = qxd_RGB(240, 240, 240);
        break;
    case 2:   // Pimla: dark skin, a cap
        l.build.scale = 1.0f;
        l.build.girth = 1.0f;
        l.build.hair = 2;
        l.skin = qxd_RGB(120, 80, 55);
        l.hair = qxd_RGB(25, 20, 15);
        l.shirt[0] = qxd_RGB(250, 200, 30);
        l.shirt[1] = qxd_RGB(40, 170, 70);
        l.trousers[0] = qxd_RGB(40, 60, 130);
        l.trousers[1] = qxd_RGB(200, 200, 200);
        l.shoes[0] = qxd_RGB(240, 240, 240);
        l.shoes[1] = qxd_RGB(30, 30, 30);
        l.scooter[0] = qxd_RGB(40, 170, 70);
        l.scooter[1] = qxd_RGB(250, 140, 30);
        l.trim[0] = qxd_RGB(210, 30, 30);
        l.trim[1] = qxd_RGB(30, 60, 200);
        break;
    default:   // Tovik: a boy, smaller, spiky light-brown hair
        l.build.scale = 0.85f;
        l.build.girth = 0.95f;
        l.build.hair = 0;
        l.skin = qxd_RGB(240, 195, 160);
        l.hair = qxd_RGB(150, 95, 45);
        l.shirt[0] = qxd_RGB(240, 110, 30);
        l.shirt[1] = qxd_RGB(100, 60, 180);
        l.trousers[0] = qxd_RGB(60, 110, 170);
        l.trousers[1] = qxd_RGB(50, 50, 50);
        l.shoes[0] = qxd_RGB(200, 30, 30);
        l.shoes[1] = qxd_RGB(240, 240, 240);
        l.scooter[0] = qxd_RGB(30, 120, 230);
        l.scooter[1] = qxd_RGB(230, 30, 30);
        l.trim[0] = qxd_RGB(250, 250, 250);
        l.trim[1] = qxd_RGB(250, 220, 40);
        break;
    }
    return l;
}

static std::vector<qxd_Palette> Palettes(const RiderLook& l)
{
    std::vector<qxd_Palette> p(2);
    for (int k = 0; k < 2; k++) {
        p[k].Set(PAL_SKIN, l.skin);
        p[k].Set(PAL_HAIR, l.hair);
        p[k].Set(PAL_SHIRT, l.shirt[k]);
        p[k].Set(PAL_TROUSERS, l.trousers[k]);
        p[k].Set(PAL_SHOES, l.shoes[k]);
        p[k].Set(PAL_BODY, l.scooter[k]);
        p[k].Set(PAL_TRIM, l.trim[k]);
    }
    return p;
}

// ---- poses ------------------------------------------------------------------------------

// Heights in the root's space of a rider of scale s.
struct RiderSpace {
    float deckAnkle;     // ankle of a foot on the deck
    float groundAnkle;   // ankle of a foot on the road
    float s;
    float bar;   // the handlebar's height
};

static RiderSpace Space(const qxd_Figure& fig)
{
    RiderSpace r;
    r.s = fig.Build().scale;
    r.deckAnkle = 4.15f + fig.AnkleZ() - ROOT_HEIGHT * r.s;
    r.groundAnkle = fig.AnkleZ() - ROOT_HEIGHT * r.s;
    r.bar = fig.BarZ() - ROOT_HEIGHT * r.s;
    return r;
}

static float Smooth(float t)
{
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return t * t * (3.0f - 2.0f * t);
}

// A bump from 0 up to 1 and back over [a, b].
static float Bump(float p, float a, float b)
{
    if (p <= a || p >= b) return 0.0f;
    return std::sin(3.14159265f * (p - a) / (b - a));
}

static float Lerp(float a, float b, float t) { return a + (b - a) * t; }

class RiderPoses {
public:
    RiderPoses(const qxd_Figure& fig, int kick) : m_sp(Space(fig)), m_kick(kick), m_stand(1 - kick) {}

    float SideX(int side, float x) const { return side == 0 ? x : -x; }

    qxd_Pose Ride() const
    {
        qxd_Pose p;
        const float s = m_sp.s;
        p.hipDrop = -2.5f;
        p.bodyPitch = 8;
        p.spinePitch = 4;
        p.headPitch = -10;
        p.foot[m_stand] = qxd_V(SideX(m_stand, 2.0f * s), -1.0f, m_sp.deckAnkle);
        p.foot[m_kick] = qxd_V(SideX(m_kick, 1.8f * s), 5.5f, m_sp.deckAnkle);
        OnBar(p);
        return p;
    }
    void OnBar(qxd_Pose& p) const
    {
        for (int side = 0; side < 2; side++) {
            p.handReach[side] = true;
            p.hand[side] = qxd_V(SideX(side, 6.8f), -10.0f, m_sp.bar - 0.6f);
        }
    }
    void OffBar(qxd_Pose& p, int side, float raise, float pitch, float elbow) const
    {
        p.handReach[side] = false;
        p.armRaise[side] = raise;
        p.armPitch[side] = pitch;
        p.elbowBend[side] = elbow;
    }
    // One kick: the foot steps down in front, pushes back along the road
    // and swings up to the deck again.
    qxd_Pose Stroke(float t) const
    {
        qxd_Pose p = Ride();
        const float g = m_sp.groundAnkle, d = m_sp.deckAnkle, x = SideX(m_kick, 5.2f);
        qxd_Vec3 f;
        if (t < 0.25f) {
            const float u = Smooth(t / 0.25f);
            f = qxd_V(Lerp(SideX(m_kick, 1.8f), x, u), Lerp(5.5f, -2.0f, u), Lerp(d, g, u) + 2.0f * std::sin(3.14159f * u));
        } else if (t < 0.65f) {
            const float u = (t - 0.25f) / 0.4f;
            f = qxd_V(x, Lerp(-2.0f, 7.5f, u), g);
        } else {
            const float u = Smooth((t - 0.65f) / 0.35f);
            f = qxd_V(Lerp(x, SideX(m_kick, 1.8f), u), Lerp(7.5f, 5.5f, u), Lerp(g, d, u) + 3.0f * std::sin(3.14159f * u));
        }
        p.foot[m_kick] = f;
        const float push = Bump(t, 0.1f, 0.8f);
        p.hipDrop = Lerp(-2.5f, 2.6f, push);
        p.bodyPitch = Lerp(8, 12, push);
        p.headPitch = Lerp(-10, -22, push);
        return p;
    }
    qxd_Pose Stand() const
    {
        qxd_Pose p = Ride();
        p.foot[m_kick] = qxd_V(SideX(m_kick, 5.5f), 0.0f, m_sp.groundAnkle);
        p.hipDrop = 1.5f;
        p.bodyPitch = 2;
        p.spineRoll = m_kick == 0 ? 4.0f : -4.0f;
        p.headPitch = -5;
        return p;
    }
    qxd_Pose Tuck() const
    {
        qxd_Pose p = Ride();
        p.hipDrop = 4.5f;
        p.bodyPitch = 28;
        p.spinePitch = 10;
        p.headPitch = -30;
        return p;
    }
    qxd_Pose Lean(int right) const
    {
        qxd_Pose p = Ride();
        p.roll = right ? -20.0f : 20.0f;
        p.headYaw = right ? -12.0f : 12.0f;
        p.spineYaw = right ? -6.0f : 6.0f;
        return p;
    }
    qxd_Pose Brake() const
    {
        qxd_Pose p = Ride();
        p.foot[m_kick] = qxd_V(SideX(m_kick, 0.5f), 10.5f, m_sp.deckAnkle + 1.2f);
        p.hipForward = -2.0f;
        p.bodyPitch = -2;
        p.spinePitch = -8;
        p.headPitch = 0;
        return p;
    }
    // Holding the parcel out on one side (arm 1 is the right, -x).
    qxd_Pose Reach(int arm) const
    {
        qxd_Pose p = Ride();
        OffBar(p, arm, 75, 25, 10);
        p.spineYaw = arm == 1 ? -20.0f : 20.0f;
        p.headYaw = arm == 1 ? -35.0f : 35.0f;
        p.spineRoll = arm == 1 ? -6.0f : 6.0f;
        return p;
    }
    qxd_Pose Slump() const
    {
        qxd_Pose p = Ride();
        p.hipDrop = 0.5f;
        p.bodyPitch = 6;
        p.spinePitch = 22;
        p.headPitch = 38;
        OffBar(p, 0, 8, 5, 10);
        OffBar(p, 1, 8, 5, 10);
        return p;
    }
    qxd_Pose Crouch() const
    {
        qxd_Pose p = Ride();
        p.hipDrop = 4.0f;
        p.bodyPitch = 22;
        p.spinePitch = 8;
        p.headPitch = -25;
        return p;
    }
    // In the air: legs drawn up, the scooter under the feet.
    qxd_Pose Air() const
    {
        qxd_Pose p = Crouch();
        p.hipDrop = 3.0f;
        return p;
    }

    // The pose of a row kind at phase t (0 the row's start, 1 its end).
    qxd_Pose Row(int row, float t) const
    {
        switch (row) {
        case PLAYER_ROW_RISE: return qxd_Blend(Slump(), Ride(), Smooth(t));
        case PLAYER_ROW_TIME_OVER: return qxd_Blend(Ride(), Slump(), Smooth(t));
        case PLAYER_ROW_STAND: return qxd_Blend(Ride(), Stand(), Smooth(t));
        case PLAYER_ROW_RIDE: {
            qxd_Pose p = Ride();
            p.rootOffset.z = 0.3f * std::sin(6.2831853f * t);
            p.headYaw = 4.0f * std::sin(6.2831853f * t);
            return p;
        }
        case PLAYER_ROW_COAST: return qxd_Blend(Ride(), Tuck(), Smooth(t));
        case PLAYER_ROW_COAST_BACK: return qxd_Blend(Tuck(), Ride(), Smooth(t));
        case PLAYER_ROW_STROKE: return Stroke(t);
        case PLAYER_ROW_FOOT_CHANGE: {
            qxd_Pose p = Ride();
            const qxd_Vec3 a = p.foot[m_kick], b = p.foot[m_stand];
            const float u = Smooth(t);
            p.foot[m_kick] = a + (b - a) * u;
            p.foot[m_stand] = b + (a - b) * u;
            p.rootOffset.z = 2.5f * std::sin(3.14159f * t);
            p.hipDrop = -2.5f + 3.0f * std::sin(3.14159f * t);
            return p;
        }
        case PLAYER_ROW_LEAN_RIGHT: return qxd_Blend(Ride(), Lean(1), Smooth(t));
        case PLAYER_ROW_RIGHT_BACK: return qxd_Blend(Lean(1), Ride(), Smooth(t));
        case PLAYER_ROW_LEAN_LEFT: return qxd_Blend(Ride(), Lean(0), Smooth(t));
        case PLAYER_ROW_LEFT_BACK: return qxd_Blend(Lean(0), Ride(), Smooth(t));
        case PLAYER_ROW_BRAKE: return qxd_Blend(Ride(), Brake(), Smooth(t * 4.0f));
        case 13: return Reach(1);
        case PLAYER_ROW_HANDOVER0: return qxd_Blend(Ride(), Reach(1), Smooth(t));
        case PLAYER_ROW_HANDOVER0_END: return qxd_Blend(Reach(1), Ride(), Smooth(t));
        case 16: return Reach(0);
        case PLAYER_ROW_HANDOVER1: return qxd_Blend(Ride(), Reach(0), Smooth(t));
        case PLAYER_ROW_HANDOVER1_END: return qxd_Blend(Reach(0), Ride(), Smooth(t));
        case PLAYER_ROW_FAILED: {
            qxd_Pose p = qxd_Blend(Ride(), Slump(), Smooth(t * 3.0f));
            p.headYaw = 25.0f * std::sin(4.0f * 3.14159f * t) * Smooth(t * 3.0f);
            return p;
        }
        case PLAYER_ROW_FAILED_END: return qxd_Blend(Slump(), Ride(), Smooth(t));
        case PLAYER_ROW_BUMP: {
            qxd_Pose p = Ride();
            const float b = Bump(t, 0.0f, 1.0f);
            p.pitch = -14.0f * b;
            p.rootOffset.y = 1.5f * b;
            p.headPitch = -10.0f - 20.0f * b;
            return p;
        }
        case PLAYER_ROW_CRASH: {
            // Over onto the side, a moment on the road, up again.
            qxd_Pose p = Ride();
            const float down = t < 0.3f ? Smooth(t / 0.3f) : t < 0.7f ? 1.0f
                                                                      : 1.0f - Smooth((t - 0.7f) / 0.3f);
            p.roll = 82.0f * down;
            p.rootOffset = qxd_V(6.0f * down, 0, -14.0f * down * m_sp.s);
            if (down > 0.2f) {
                OffBar(p, 0, 10, 70 * down, 30);
                OffBar(p, 1, 10, -40 * down, 50);
            }
            p.headPitch = -10.0f + 30.0f * down;
            p.foot[m_kick] = p.foot[m_kick] + qxd_V(0, 3.0f * std::sin(18.0f * t) * down, 2.0f * down);
            return p;
        }
        case PLAYER_ROW_GLANCE3:
        case PLAYER_ROW_GLANCE2: {
            qxd_Pose p = Ride();
            const float sgn = row == PLAYER_ROW_GLANCE3 ? 1.0f : -1.0f;
            p.roll = 24.0f * sgn * Bump(t, 0.0f, 1.0f);
            p.yaw = 15.0f * sgn * std::sin(6.2831853f * t);
            if (Bump(t, 0.0f, 1.0f) > 0.5f) OffBar(p, sgn > 0 ? 0 : 1, 50, 20, 20);
            return p;
        }
        case PLAYER_ROW_JUMP: {
            qxd_Pose p = qxd_Blend(Crouch(), Air(), Smooth(t * 2.0f));
            p.rootOffset.z = 2.0f * std::sin(3.14159f * t);
            return p;
        }
        case PLAYER_ROW_PLATFORM:
        case 33:
        case 36:
        case 39:
        case 42: return Crouch();
        case PLAYER_ROW_JUMP_LAND:
        case 34:
        case 37:
        case 40:
        case 43: {
            // Land low, then stand up into the ride.
            const float u = Smooth(t);
            qxd_Pose p = qxd_Blend(Crouch(), Ride(), u);
            p.hipDrop += 2.0f * Bump(t, 0.0f, 0.5f);
            return p;
        }
        case PLAYER_ROW_TRICK_A: {   // a full turn about the upright
            qxd_Pose p = Air();
            p.yaw = 360.0f * Smooth(t);
            p.rootOffset.z = 3.0f * std::sin(3.14159f * t);
            return p;
        }
        case PLAYER_ROW_TRICK_B: {   // a barrel roll
            qxd_Pose p = Air();
            p.roll = 360.0f * Smooth(t);
            p.rootOffset.z = 4.0f * std::sin(3.14159f * t);
            return p;
        }
        case PLAYER_ROW_TRICK_C: {   // a back flip
            qxd_Pose p = Air();
            p.pitch = -360.0f * Smooth(t);
            p.rootOffset.z = 4.0f * std::sin(3.14159f * t);
            return p;
        }
        case PLAYER_ROW_TRICK_D: {   // the scooter whipped round under the feet
            qxd_Pose p = Air();
            p.vehicleYaw = 360.0f * Smooth(t);
            const float lift = Bump(t, 0.05f, 0.95f);
            p.foot[0].z += 5.0f * lift;
            p.foot[1].z += 5.0f * lift;
            p.rootOffset.z = 4.0f * std::sin(3.14159f * t);
            return p;
        }
        case PLAYER_ROW_GAME_OVER: {
            // Off the deck, then head down and arms hanging.
            const float u = Smooth(t / 0.3f);
            qxd_Pose p = qxd_Blend(Ride(), Stand(), u);
            if (t > 0.3f) {
                qxd_Pose down = Stand();
                const qxd_Pose slump = Slump();
                down.spinePitch = slump.spinePitch;
                down.headPitch = slump.headPitch;
                OffBar(down, 0, 8, 5, 10);
                OffBar(down, 1, 8, 5, 10);
                p = qxd_Blend(Stand(), down, Smooth((t - 0.3f) / 0.4f));
            }
            return p;
        }
        case 45: {   // looking about
            qxd_Pose p = Ride();
            p.headYaw = 35.0f * std::sin(6.2831853f * t);
            return p;
        }
        default:
            return Ride();
        }
    }

    const RiderSpace m_sp;
    const int m_kick, m_stand;
};

// Every frame's pose for one character and foot.
static std::vector<qxd_Pose> TimeLine(const qxd_Figure& fig, const PlayerAnimRow_t* rows, int kick)
{
    int last = 0;
    for (int r = 0; r < PLAYER_ANIM_ROWS; r++) {
        if (rows[r].start > last) last = rows[r].start;
        if (rows[r].end > last) last = rows[r].end;
    }
    RiderPoses poses(fig, kick);
    std::vector<qxd_Pose> line((size_t)last + 1, poses.Ride());
    std::vector<bool> set(line.size(), false);
    // Rows the state machine never asks for first, so the rows it plays win
    // the frames they share; backward rows only fill frames no forward row
    // has (they mostly play a forward row's frames back).
    auto unrequested = [](int r) { return r == 13 || r == 16 || (r >= 25 && r <= 28) || r == 45; };
    for (int pass = 0; pass < 3; pass++) {
        for (int r = 0; r < PLAYER_ANIM_ROWS; r++) {
            const PlayerAnimRow_t& row = rows[r];
            const bool backward = row.start > row.end;
            if (pass == 0 && !(unrequested(r) && !backward)) continue;
            if (pass == 1 && (unrequested(r) || backward)) continue;
            if (pass == 2 && !backward) continue;
            const int lo = backward ? row.end : row.start, hi = backward ? row.start : row.end;
            for (int f = lo; f <= hi; f++) {
                if (f < 0 || (size_t)f >= line.size()) continue;
                if (pass == 2 && set[(size_t)f]) continue;
                const float t = hi == lo ? 1.0f : backward ? (float)(row.start - f) / (float)(hi - lo)
                                                           : (float)(f - row.start) / (float)(hi - lo);
                line[(size_t)f] = poses.Row(row.row, t);
                if (pass < 2) set[(size_t)f] = true;
            }
        }
    }
    return line;
}

bool qxd_WriteRiders()
{
    for (int c = 0; c < PLAYER_CHARACTERS; c++) {
        const RiderLook look = Look(c);
        qxd_Figure fig(look.build);
        fig.BuildMesh();
        const std::vector<qxd_Palette> palettes = Palettes(look);
        for (int foot = 0; foot < 2; foot++) {
            const ModelEntry_t& entry = g_apPlayerModels[c][foot];
            const std::string path = qxd_TreePath(g_szPlayerModelDirectory, entry.file);
            const std::vector<qxd_Pose> line = TimeLine(fig, g_apPlayerAnimRows[c][foot], foot);
            if (!fig.Save(path, line, qxd_TextureStem(path), palettes)) return false;
        }
    }
    return true;
}

// ---- the select screen's characters ---------------------------------------------------

// The select screen draws its characters through the sprite camera's
// perspective mode about 95 units in front of the eye: the figures there
// are drawn this much larger than the riders.
static const float kSelectScale = 1.25f;
// Frames of the select character's last part (it rides off) past its skin loop.
static const int kSelectRideOff = 30;

// A wave of the arm on side arm at phase t (one wave a cycle).
static void Wave(qxd_Pose& p, int arm, float t)
{
    p.handReach[arm] = false;
    p.armRaise[arm] = 150.0f;
    p.armPitch[arm] = 10.0f;
    p.elbowBend[arm] = 30.0f + 30.0f * std::sin(6.2831853f * t);
}

// The character of the select screen: idle on the scooter, the cheer when
// chosen, a turn to show the outfit, the skin loop and riding off.
static std::vector<qxd_Pose> SelectLine(const qxd_Figure& fig, const SelectFrames_t& frames)
{
    RiderPoses poses(fig, 1);
    const int last = (int)frames.skinLoopEnd + kSelectRideOff;
    std::vector<qxd_Pose> line((size_t)last + 1, poses.Ride());
    for (int f = 0; f <= last; f++) {
        qxd_Pose p = poses.Ride();
        if (f <= (int)frames.idleEnd) {
            const float t = (float)f / (float)std::max<uint32_t>(frames.idleEnd, 1);
            p.headYaw = 30.0f * std::sin(6.2831853f * t);
            p.rootOffset.z = 0.3f * std::sin(6.2831853f * t);
        } else if (f <= (int)frames.confirmEnd) {
            const float t = (float)(f - frames.idleEnd) / (float)(frames.confirmEnd - frames.idleEnd);
            p = poses.Ride();
            const float up = Bump(t, 0.0f, 1.0f);
            p.handReach[0] = false;
            p.armRaise[0] = 170.0f * up;
            p.armPitch[0] = 10.0f;
            p.elbowBend[0] = 20.0f;
            p.rootOffset.z = 3.0f * Bump(t, 0.2f, 0.6f);
            if (up < 0.3f) poses.OnBar(p);
        } else if (f < (int)frames.skinLoopStart) {
            const float t = (float)(f - frames.confirmEnd) / (float)(frames.skinLoopStart - frames.confirmEnd);
            p.yaw = 360.0f * Smooth(t);
        } else if (f <= (int)frames.skinLoopEnd) {
            const float t = (float)(f - frames.skinLoopStart) / (float)(frames.skinLoopEnd - frames.skinLoopStart);
            Wave(p, 0, t);
            p.headYaw = 10.0f;
        } else {
            const float t = (float)(f - frames.skinLoopEnd) / (float)kSelectRideOff;
            p = poses.Stroke(std::fmod(t * 2.0f, 1.0f));
        }
        line[(size_t)f] = p;
    }
    return line;
}

// The foot model: frames 0 and 1 ready on the left foot, 2 to 13 one kick
// of the left; 14 to 16 ready on the right, 17 to 28 a kick of the right.
static std::vector<qxd_Pose> FootLine(const qxd_Figure& fig)
{
    std::vector<qxd_Pose> line;
    for (int foot = 0; foot < 2; foot++) {
        RiderPoses poses(fig, foot);
        const int ready = foot == 0 ? 2 : 3, kick = 12;
        for (int f = 0; f < ready; f++) {
            qxd_Pose p = poses.Ride();
            p.foot[foot] = p.foot[foot] + qxd_V(0, 1.5f, 2.5f);   // the foot lifted, ready
            line.push_back(p);
        }
        for (int f = 0; f < kick; f++)
            line.push_back(poses.Stroke((float)f / (float)(kick - 1)));
    }
    return line;
}

bool qxd_WriteSelectCharacters()
{
    for (int c = 0; c < SELECT_CHARACTERS; c++) {
        const RiderLook look = Look(c);
        qxd_Figure fig(look.build);
        fig.BuildMesh();
        const std::vector<qxd_Palette> palettes = Palettes(look);
        const std::string path = qxd_TreePath(g_szSelectCharacterDirectory, g_SelectCharacters[c].file);
        if (!fig.Save(path, SelectLine(fig, g_SelectFrames[c]), qxd_TextureStem(path), palettes, kSelectScale))
            return false;
        const std::string feet = qxd_TreePath(g_szSelectDirectory, g_SelectFeet[c].file);
        if (!fig.Save(feet, FootLine(fig), qxd_TextureStem(feet), palettes, kSelectScale)) return false;
    }
    return true;
}
