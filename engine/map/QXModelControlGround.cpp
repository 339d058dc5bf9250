// QXModelControlGround.cpp: ground following and jumps of the movement
// control.
//
// The probe puts a position on the way plane under it, looks for the jump
// and up planes hanging under that way and decides whether a jump starts:
// from a platform when the ground falls away or the pitch drops under the
// model, or from a sharp crest when the pitch drops by the jump auto angle
// in one move. The ground follow of an accepted move measures the ground
// pitch along the move (the look-up), notices the platform stepped on, and
// runs the jump: a rise for the latched velocity in frames, a level flight
// of flying length frames, then a fall with growing speed until the target
// reaches the last ground found.
//
// The jump memory of both GetHeight methods is one set per process (below).
#include "QXModelControl.h"

#include "QXLine.h"
#include "QXSceneMap.h"

// ---- state kept between runs ----

// The jump memory of both GetHeight methods: one set per process, shared by
// every control and cleared by no reset, so a run (or a map change) picks
// up the previous platform, look-up, arming and jump kind where the last
// move left them. Three values start from the first call that reaches
// them, as flagged.
struct GroundMemory_t {
    // The probe's.
    bool prevLookUpSet = false;   // prevLookUp holds a value
    float prevLookUp = 0.0f;      // the look-up at the end of the previous probe
    int armed = 0;                // a platform jump may start
    bool prevPlatSet = false;     // prevPlat holds a value
    int prevPlat = 0;             // the platform value at the last probe that found ground

    // The ground follow's.
    CQXLine lastLine;             // the last horizontal move line with a direction
    bool lastHeightSet = false;   // lastHeight holds a value
    float lastHeight = 0.0f;      // the target's z after the previous ground follow
    uint32_t velocityLatch = 0;   // the velocity at the last frame on the ground
    int jumpKind = 0;             // 0 a jump from a crest, 1 first-kind platform or up plane, 2 second kind
    int platformArmed = 1;        // the next platform stepped on sets JumpFlatForm
};

static GroundMemory_t s_Ground;

// ---- the probe ----

// Moves position.z onto the ground under it and may start a jump; 1 when
// ground was found. Without a bound map nothing is probed (answer 0).
int CQXModelControl::GetHeight(CQXVector& position, short mode)
{
    // The look-up at the end of the previous probe (at first, this call's).
    if (!s_Ground.prevLookUpSet) {
        s_Ground.prevLookUp = m_fLookUp;
        s_Ground.prevLookUpSet = true;
    }

    int found = 0;
    if (m_pMap != nullptr) {
        CQXVector start(position.x, position.y, position.z + (float)m_sProbeUp);
        CQXVector end(position.x, position.y, position.z - (float)m_sProbeDown);
        MapColSliding_t r = m_pMap->CheckCollisionMsp(start, end, mode);
        if (r.result == 0) {
            found = 1;
            m_fShadowDepth = r.point.z;

            // The up and jump planes under the current way, or the way hit.
            CQXVector start2(position.x, position.y, position.z + 3.0f);
            CQXVector end2(position.x, position.y, position.z - 3.0f);
            MapColSliding_t r2 = m_pMap->CheckCollisionMsp(start2, end2, 3);
            *m_pGroundHit = r2;
            const int plat = (unsigned char)m_pMap->GetJumpPlatForm();
            // The platform value at the last probe that found ground (at
            // first, this one's).
            if (!s_Ground.prevPlatSet) {
                s_Ground.prevPlat = plat;
                s_Ground.prevPlatSet = true;
            }

            const int zi = (int)position.z;
            const int gz = (int)r2.point.z;
            const int pl = (int)s_Ground.prevLookUp;
            const int cl = (int)m_fLookUp;
            const int prev = s_Ground.prevPlat;

            bool jump = false;
            if (plat != 0) {
                // Stepped onto a platform: arm it; on one already: only while armed.
                if (prev == 0)
                    s_Ground.armed = 1;
                if (s_Ground.armed && GetFlagJumpFlatForm() && (zi - gz >= 1 || pl - cl >= 1)) {
                    jump = true;
                    s_Ground.armed = 0;
                }
            } else {
                s_Ground.armed = 0;
                if (prev == 0)
                    jump = (float)(pl - cl) >= m_fJumpAutoAngle;   // the crest of a ramp
                else if (prev == 3)
                    jump = GetFlagJumpFlatForm() && zi - gz >= 10;
                else if (prev == 1 || prev == 2)
                    jump = zi - gz >= 10 || (GetFlagJumpFlatForm() && zi - gz >= 1);
            }
            if (jump) {
                SetFlagJump(1);
                SetFlagJumpFlatForm(0);
            }

            position.z = r2.point.z;
            s_Ground.prevPlat = plat;
        }
    }
    s_Ground.prevLookUp = m_fLookUp;
    return found;
}

// ---- the ground follow ----

// The ground follow and jump step of an accepted move, on the control's
// target (which the caller has set to the candidate).
void CQXModelControl::GetHeight(CQXVector previous, CQXVector candidate, CQXVector target,
                                short mode)
{
    (void)target;
    (void)mode;
    // The target's z after the previous ground follow (at first, this call's).
    if (!s_Ground.lastHeightSet) {
        s_Ground.lastHeight = m_vTarget.z;
        s_Ground.lastHeightSet = true;
    }

    MapColSliding_t g = *m_pGroundHit;

    // Look-up: the pitch of the ground along the horizontal move. A sliding
    // model keeps its pitch; a frame without a horizontal move keeps the
    // last line.
    if (m_iSlideDriven == 0) {
        CQXVector level(candidate.x, candidate.y, previous.z);
        CQXLine line;
        line.MakeEquation(previous, level);
        if (line.m_vDirection == CQXVector(0.0f, 0.0f, 0.0f))
            line = s_Ground.lastLine;
        else
            s_Ground.lastLine = line;
        CQXVector n = g.push;
        n.Normalize();
        m_fLookUp = line.GetTheta(n) - 90.0f;
    }

    if (g.result != 0) {
        // No ground: the last ground height, a level normal.
        m_vTarget.z = m_fShadowDepth;
        m_vGroundNormal = CQXVector(0.0f, 0.0f, 1.0f);
        s_Ground.lastHeight = m_vTarget.z;
        return;
    }

    m_fShadowDepth = g.point.z;
    m_vGroundNormal = g.push;
    const int plat = (unsigned char)m_pMap->GetJumpPlatForm();

    // Platforms: the first one stepped on after being off them all.
    if (s_Ground.platformArmed == 1 && plat != 0) {
        SetFlagJumpFlatForm(1);
        s_Ground.platformArmed = 0;
        const int kind = plat == 3 ? 1 : plat;
        s_Ground.jumpKind = kind;
        SetFlagJumpFlatFormType((char)(kind - 1));
    } else if (s_Ground.platformArmed == 0 && plat == 0) {
        SetFlagJumpFlatForm(0);
        s_Ground.platformArmed = 1;
    }

    JumpInfo_t* j = m_pJump;
    if (!GetFlagJump()) {
        // On the ground.
        m_vTarget.z = g.point.z;
        j->speed = 0.0f;
        j->height = 0.0f;
        s_Ground.velocityLatch = m_uiVelocity;
        j->riseFrame = 0;
        j->fallSpeed = 0.0f;
        s_Ground.lastHeight = m_vTarget.z;
        return;
    }

    // In the air: the target keeps its own height path.
    m_vTarget.z = s_Ground.lastHeight;
    SetFlagJump(1);
    SetFlagJumpHigh(0);
    float maxSpeed = 0.0f, accel = 0.0f, drop = 0.0f;
    if (s_Ground.jumpKind == 2) {
        maxSpeed = j->maxSpeed2;
        accel = j->accel2;
        drop = j->drop2;
    } else if (s_Ground.jumpKind == 1) {
        maxSpeed = j->maxSpeed1;
        accel = j->accel1;
        drop = j->drop1;
        j->riseFrame++;   // a first-kind jump rises twice as fast through its frames
    }
    const uint32_t f = j->riseFrame;
    j->riseFrame = f + 1;

    if (f < s_Ground.velocityLatch) {
        // Rise: only the flying ratio of the horizontal move is made in the air.
        j->speed += accel;
        if (j->speed > maxSpeed)
            j->speed = maxSpeed;
        j->height += j->speed;
        m_vEye.z = j->height;
        j->fallSpeed = 0.0f;
        CQXVector p;
        p.GetLerp(previous, candidate, j->flyingRatio);
        m_vTarget.x = p.x;
        m_vTarget.y = p.y;
        m_vTarget.z += m_fJumpUpValue;
    } else {
        // Level flight, then the fall.
        SetFlagJumpHigh(1);
        const int c = j->flightCounter;
        j->flightCounter = c + 1;
        if (c > j->flyingLength) {
            j->height -= drop;
            m_vEye.z = j->height;
            j->fallAccel += m_fJumpFallValue;
            j->fallSpeed += j->fallAccel;
            if (j->fallSpeed > 0.5f)
                j->fallSpeed = 0.5f;
            m_vTarget.z -= j->fallSpeed;
        }
        if (m_vTarget.z <= g.point.z) {
            // Landing, exactly on the ground.
            s_Ground.jumpKind = 0;
            j->flightCounter = 0;
            m_vTarget.z = g.point.z;
            s_Ground.platformArmed = 1;
            SetFlagJumpHigh(0);
            SetFlagJump(0);
            SetFlagJumpFlatForm(0);
            j->riseFrame = 0;
            j->height = 0.0f;
            j->fallSpeed = 0.0f;
            j->fallAccel = 0.0f;
        } else {
            CQXVector p;
            p.GetLerp(previous, candidate, j->flyingRatio);
            m_vTarget.x = p.x;
            m_vTarget.y = p.y;
        }
    }
    s_Ground.lastHeight = m_vTarget.z;
}

// ---- other probes ----

// The "WAY_" planes only; on a hit the way normal and position.z are set.
// It leaves the map's current way alone. Without a bound map: answer 0.
int CQXModelControl::GetHeightWay(CQXVector& position)
{
    if (m_pMap == nullptr)
        return 0;
    CQXVector start(position.x, position.y, position.z + (float)m_sProbeUp);
    CQXVector end(position.x, position.y, position.z - (float)m_sProbeDown);
    MapColSliding_t r = m_pMap->CheckCollisionMspWayOnly(start, end, 0);
    if (r.result != 0)
        return 0;
    m_vWayNormal = r.push;
    position.z = r.point.z;
    return 1;
}

// Pitch of the last way plane found (GetHeightWay) from position toward the
// point 10 away in the arm's direction (-sin, cos) of the heading: 0 on
// flat ground, positive when the plane rises toward that point.
float CQXModelControl::GetShadowLookUp(CQXVector position, float heading)
{
    CQXVector q(position.x - dsin(heading) * 10.0f, position.y + dcos(heading) * 10.0f,
                position.z);
    CQXLine line;
    line.MakeEquation(position, q);
    CQXVector n = m_vWayNormal;
    n.Normalize();
    return line.GetTheta(n) - 90.0f;
}

// A long probe (100 up, 200 down) for the start camera; 1 on ground, else
// 0. Without a bound map: answer 0.
int CQXModelControl::GetHeightCamera(CQXVector& position, short mode)
{
    if (m_pMap == nullptr)
        return 0;
    CQXVector start(position.x, position.y, position.z + 100.0f);
    CQXVector end(position.x, position.y, position.z - 200.0f);
    MapColSliding_t r = m_pMap->CheckCollisionMsp(start, end, mode);
    if (r.result != 0)
        return 0;
    position.z = r.point.z;
    return 1;
}
