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
// The jump memory of both GetHeight methods is kept at function level, one
// set per process, shared by every control and never cleared by a reset.
#include "QXModelControl.h"

#include "QXLine.h"
#include "QXSceneMap.h"

// ---- the probe ----

// Moves position.z onto the ground under it and may start a jump; 1 when
// ground was found. Without a bound map nothing is probed (answer 0).
int CQXModelControl::GetHeight(CQXVector& position, short mode)
{
    // The look-up at the end of the previous probe (at first, this call's).
    static float s_fPrevLookUp = m_fLookUp;
    // A platform jump may start.
    static int s_iArmed = 0;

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
            static int s_iPrevPlat = plat;

            const int zi = (int)position.z;
            const int gz = (int)r2.point.z;
            const int pl = (int)s_fPrevLookUp;
            const int cl = (int)m_fLookUp;
            const int prev = s_iPrevPlat;

            bool jump = false;
            if (plat != 0) {
                // Stepped onto a platform: arm it; on one already: only while armed.
                if (prev == 0)
                    s_iArmed = 1;
                if (s_iArmed && GetFlagJumpFlatForm() && (zi - gz >= 1 || pl - cl >= 1)) {
                    jump = true;
                    s_iArmed = 0;
                }
            } else {
                s_iArmed = 0;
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
            s_iPrevPlat = plat;
        }
    }
    s_fPrevLookUp = m_fLookUp;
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
    // The last horizontal move line with a direction.
    static CQXLine s_lastLine;
    // The target's z after the previous ground follow (at first, this call's).
    static float s_fLastHeight = m_vTarget.z;
    // The velocity at the last frame on the ground.
    static uint32_t s_uiVelocityLatch = 0;
    // 0 a jump from a crest, 1 first-kind platform or up plane, 2 second kind.
    static int s_iJumpKind = 0;
    // The next platform stepped on sets JumpFlatForm.
    static int s_iPlatformArmed = 1;

    MapColSliding_t g = *m_pGroundHit;

    // Look-up: the pitch of the ground along the horizontal move. A sliding
    // model keeps its pitch; a frame without a horizontal move keeps the
    // last line.
    if (m_iSlideDriven == 0) {
        CQXVector level(candidate.x, candidate.y, previous.z);
        CQXLine line;
        line.MakeEquation(previous, level);
        if (line.m_vDirection == CQXVector(0.0f, 0.0f, 0.0f))
            line = s_lastLine;
        else
            s_lastLine = line;
        CQXVector n = g.push;
        n.Normalize();
        m_fLookUp = line.GetTheta(n) - 90.0f;
    }

    if (g.result != 0) {
        // No ground: the last ground height, a level normal.
        m_vTarget.z = m_fShadowDepth;
        m_vGroundNormal = CQXVector(0.0f, 0.0f, 1.0f);
        s_fLastHeight = m_vTarget.z;
        return;
    }

    m_fShadowDepth = g.point.z;
    m_vGroundNormal = g.push;
    const int plat = (unsigned char)m_pMap->GetJumpPlatForm();

    // Platforms: the first one stepped on after being off them all.
    if (s_iPlatformArmed == 1 && plat != 0) {
        SetFlagJumpFlatForm(1);
        s_iPlatformArmed = 0;
        const int kind = plat == 3 ? 1 : plat;
        s_iJumpKind = kind;
        SetFlagJumpFlatFormType((char)(kind - 1));
    } else if (s_iPlatformArmed == 0 && plat == 0) {
        SetFlagJumpFlatForm(0);
        s_iPlatformArmed = 1;
    }

    JumpInfo_t* j = m_pJump;
    if (!GetFlagJump()) {
        // On the ground.
        m_vTarget.z = g.point.z;
        j->speed = 0.0f;
        j->height = 0.0f;
        s_uiVelocityLatch = m_uiVelocity;
        j->riseFrame = 0;
        j->fallSpeed = 0.0f;
        s_fLastHeight = m_vTarget.z;
        return;
    }

    // In the air: the target keeps its own height path.
    m_vTarget.z = s_fLastHeight;
    SetFlagJump(1);
    SetFlagJumpHigh(0);
    float maxSpeed = 0.0f, accel = 0.0f, drop = 0.0f;
    if (s_iJumpKind == 2) {
        maxSpeed = j->maxSpeed2;
        accel = j->accel2;
        drop = j->drop2;
    } else if (s_iJumpKind == 1) {
        maxSpeed = j->maxSpeed1;
        accel = j->accel1;
        drop = j->drop1;
        j->riseFrame++;   // a first-kind jump rises twice as fast through its frames
    }
    const uint32_t f = j->riseFrame;
    j->riseFrame = f + 1;

    if (f < s_uiVelocityLatch) {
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
            s_iJumpKind = 0;
            j->flightCounter = 0;
            m_vTarget.z = g.point.z;
            s_iPlatformArmed = 1;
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
    s_fLastHeight = m_vTarget.z;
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
