// QXModelControl.cpp: the movement control: construction, per-run reset,
// the per-frame move with its ground probe and box test, wall slides, the
// target and arm accessors, the flag setters and the leaning drawing aid.
//
// A move goes forward along the heading, that is away from the eye offset.
// The candidate place is probed for ground first (on a saved way, so a
// refused move leaves the map on the way it was on), then a box around the
// model is tested along the move against the collision list of the current
// visibility record. A free move or a floor-like hit is accepted and
// followed on the ground (QXModelControlGround.cpp); a wall hit pushes the
// model one unit off the wall and starts a slide that deflects the next
// frames' moves.
#include "QXModelControl.h"

#include <cstring>

#include "QXGL.h"   // qx_Rotate for Motion
#include "QXLine.h"
#include "QXSceneMap.h"

// ---- state kept between runs ----

// The leans of Motion: one pair per process, shared by every control and
// cleared by no reset, so a model keeps the lean it had when the last
// turn ended.
struct LeanMemory_t {
    float right = 0.0f;   // lean while turning right, 0 to 20
    float left = 0.0f;    // lean while turning left, 0 to 20
};

static LeanMemory_t s_Lean;

// ---- helpers ----

// A ground-hit record as the control starts it: every field zero (result 0
// too, so until a probe finds ground the ground follow takes height 0 as the
// ground).
static void ZeroHit(MapColSliding_t& r)
{
    r = MapColSliding_t();
    r.result = 0;
}

// ---- construction ----

// Allocates the three records and sets every default.
CQXModelControl::CQXModelControl()
    : m_uiArmLength(0),
      m_pMap(nullptr),
      m_iPullHold(0),
      m_fInterpT(1.0f),
      m_uiVelocity(0),
      m_fJumpUpValue(0.2f),
      m_fJumpFallValue(0.02f),
      m_sProbeUp(3),
      m_sProbeDown(40),
      m_fShadowDepth(0.0f),
      m_fLookUp(0.0f),
      m_fLookUpSmooth(0.0f),
      m_fCheckX(0.7f),
      m_fCheckY(0.7f),
      m_fCheckHeight(0.7f),
      m_cHitDirection(0),
      m_fMoveScale(17.0f),
      m_iSlideDriven(0),
      m_fJumpAutoAngle(10.0f),
      m_fCollisionAngleLimit(70.0f),
      m_fLastCollisionAngle(0.0f),
      m_fCamLookAhead(14.0f),
      m_fCamTestHeight(4.0f),
      m_fCamPullIn(0.1f),
      m_fCamRelease(0.02f),
      m_fBackProcessAngle(80.0f),
      m_eSlideProcess(MAP_COL_PROCESS_ROTATE),
      m_fLastSpeed(0.0f),
      m_usFlag(0)
{
    m_fCameraHeight[0] = 4.0f;
    m_fCameraHeight[1] = 0.1f;

    m_pSlide = new ColSlideInfo_t;
    m_pSlide->type = 0;
    m_pSlide->normal = CQXVector();
    m_pSlide->frame = 0;
    m_pSlide->length = 20;
    m_pSlide->ratio = 2.0f;

    m_pJump = new JumpInfo_t;
    std::memset(m_pJump, 0, sizeof(JumpInfo_t));
    m_pJump->flyingLength = 40;
    m_pJump->maxSpeed2 = 1.5f;
    m_pJump->accel2 = 0.15f;
    m_pJump->drop2 = 0.51f;
    m_pJump->maxSpeed1 = 0.5f;
    m_pJump->accel1 = 0.05f;
    m_pJump->drop1 = 0.51f;
    m_pJump->flyingRatio = 0.4f;

    m_pGroundHit = new MapColSliding_t;
    ZeroHit(*m_pGroundHit);
}

// Frees the jump state, the ground-hit record and the slide state.
CQXModelControl::~CQXModelControl()
{
    delete m_pJump;
    delete m_pGroundHit;
    delete m_pSlide;
}

// The per-run state back to its start; the arm, target, ranges and tuning
// stay, and so does the function-level jump, ground and camera memory.
void CQXModelControl::Reset_Variable()
{
    m_pSlide->type = 0;
    m_pJump->flightCounter = 0;
    m_fLookUpSmooth = 0.0f;
    m_iPullHold = 0;
    m_usFlag = 0;
    m_pMap = nullptr;
    m_fInterpT = 1.0f;
    m_uiVelocity = 0;
    m_fLookUp = 0.0f;
    m_cHitDirection = 0;
    ZeroHit(*m_pGroundHit);
    m_iSlideDriven = 0;
    m_fJumpAutoAngle = 10.0f;
    m_fMoveScale = 17.0f;
}

// Binds the map that the moves and probes query.
void CQXModelControl::Initialize(CQXSceneMap* map)
{
    m_pMap = map;
}

// ---- moving ----

// The eye offset turned to the heading at the arm length; its z is kept.
void CQXModelControl::BuildArm(float heading)
{
    const float length = (float)m_uiArmLength;
    m_vEye.x = -dsin(heading) * length;
    m_vEye.y = dcos(heading) * length;
}

// The per-frame step (mode 1 turn, mode 0 move; other modes only clamp the
// height and clear the hit direction).
void CQXModelControl::Move(int mode, float speed, float* heading, int cameraTest)
{
    m_fLastSpeed = speed;
    if (m_pMap == nullptr)
        return;

    if (m_vTarget.z < 0.0f)
        m_vTarget.z = 0.0f;
    m_cHitDirection = 0;

    if (mode == 1) {
        BuildArm(*heading);
        if (cameraTest != 0)
            CameraCollisionTest();
        return;
    }
    if (mode != 0)
        return;

    // 1. Remember where the move starts; a blocked arm is rebuilt and tested.
    m_vPrevTarget = m_vTarget;
    if (GetFlagColCamera()) {
        BuildArm(*heading);
        CameraCollisionTest();
    }

    // 2. The candidate: forward (away from the eye) or along the slide.
    m_vCandidate = m_vTarget;
    CQXVector d = m_vEye;
    d.Normalize();
    d = d * m_fMoveScale;

    if (m_pSlide->type == 0) {
        m_pSlide->frame = 0;
        m_iSlideDriven = 0;
        m_vCandidate.x -= d.x * speed;
        m_vCandidate.y -= d.y * speed;
        m_vCandidate.z += d.z * speed;
    } else {
        // The slide that reaches its length still moves in this frame.
        m_pSlide->frame++;
        if (m_pSlide->frame > m_pSlide->length) {
            m_pSlide->frame = 0;
            m_pSlide->type = 0;
        }
        // The slide normal is taken at unit length: a push given from
        // outside (SetCollisionSlide) need not be one.
        CQXVector dir;
        if (m_eSlideProcess == MAP_COL_PROCESS_REVERSE) {
            CQXVector e = m_vEye;
            e.Normalize();
            CQXVector axis = m_pSlide->normal;
            axis.Normalize();
            dir.GetQuatVector(e, axis, 180.0f);
            dir.Normalize();
        } else if (m_eSlideProcess == MAP_COL_PROCESS_ROTATE) {
            // Turned from the arm past the wall normal, about their common
            // perpendicular.
            dir = m_vEye;
            dir.Normalize();
            CQXVector n = m_pSlide->normal;
            n.Normalize();
            const float a = dir.GetAngle(dir, n);
            CQXVector axis = dir.CrossProduct(dir, n);
            const float turn = (a < 0.0f ? -a : a) + m_fBackProcessAngle;
            CQXVector from = dir;
            dir.GetQuatVector(from, axis, turn);
            dir.Normalize();
        }
        m_vCandidate += dir * (speed * m_pSlide->ratio);
        m_iSlideDriven = 1;
    }

    // 3. Ground under the candidate, probed on a saved way: the way the probe
    //    finds is kept only when the move is accepted without a hit.
    CNodeObject* savedWayNode = m_pMap->m_pCurWayNode;
    const int16_t savedWayIndex = m_pMap->m_sCurWayIndex;
    GetHeight(m_vCandidate, 0);
    if (m_vTarget.z - m_vCandidate.z > 5.0f)
        m_vCandidate.z = m_vTarget.z;
    CNodeObject* probedWayNode = m_pMap->m_pCurWayNode;
    const int16_t probedWayIndex = m_pMap->m_sCurWayIndex;
    m_pMap->m_pCurWayNode = savedWayNode;
    m_pMap->m_sCurWayIndex = savedWayIndex;

    // 4. The box along the move against the current record's collision list.
    MapColSliding_t r = m_pMap->CheckCollisionAreaMsp(m_vTarget, m_vCandidate, m_fCheckX, m_fCheckY,
                                                      m_fCheckHeight);

    if (r.result != 0) {
        // 5. Free: take the move and the way under it.
        m_pMap->m_pCurWayNode = probedWayNode;
        m_pMap->m_sCurWayIndex = probedWayIndex;
        SetFlagColModel(0);
        CQXVector old = m_vTarget;
        m_vTarget = m_vCandidate;
        GetHeight(old, m_vCandidate, m_vTarget, 3);
        if (!GetFlagJump()) {
            if (m_vEye.z < -0.5f)
                m_vEye.z += 0.2f;
            else if (m_vEye.z > 0.5f)
                m_vEye.z -= 0.2f;
            else
                m_vEye.z = 0.0f;
        }
        return;
    }

    CQXVector n = r.push;
    n.Normalize();
    if (n.z > 0.5f) {
        // 6. A floor-like face: take the move on the saved way.
        CQXVector old = m_vTarget;
        m_vTarget = m_vCandidate;
        GetHeight(old, m_vCandidate, m_vTarget, 3);
        return;
    }

    // 7. A wall: slide along the corner segment that hit.
    CQXVector corner(m_fCheckX, m_fCheckY, m_fCheckHeight);
    CQXVector from = m_vTarget + corner;
    CQXVector to = m_vCandidate + corner;
    GetSlide(from, to, r, speed, heading);
    SetFlagColModel(1);
}

// The stateless variant: in mode 0 position moves back along the arm of
// that heading and length by speed; mode 1 changes nothing.
void CQXModelControl::Move(int mode, float speed, float* heading, unsigned int length,
                           CQXVector& position)
{
    if (mode != 0)
        return;
    const float l = (float)length;
    CQXVector e(-dsin(*heading) * l, dcos(*heading) * l, 0.0f);
    position.x -= e.x * speed;
    position.y -= e.y * speed;
}

// Turns a wall hit into a slide. A face met from behind that does not stop
// from behind lets the model through.
void CQXModelControl::GetSlide(CQXVector& from, CQXVector& to, MapColSliding_t r, float speed,
                               float* heading)
{
    (void)speed;
    (void)heading;
    if (r.distance < 0.0f && r.twoSided == 0) {
        m_vTarget = m_vCandidate;
        return;
    }

    // A wall facing away from the camera starts no slide.
    m_pSlide->frame = 0;
    m_pSlide->normal = r.push;
    m_pSlide->type = ((int)m_vEye.DotProduct(m_vEye, r.push) >= 0) ? 1 : 0;

    // Wall angle: 0 grazing, 90 head-on.
    CQXVector n = r.push;
    n.Normalize();
    CQXLine line;
    line.MakeEquation(from, to);
    const float theta = line.GetTheta(n);
    const float wallAngle = theta > 90.0f ? theta - 90.0f : 90.0f - theta;

    if (wallAngle > m_fCollisionAngleLimit) {
        m_cHitDirection = 1;
    } else {
        CQXVector c = n.Cross(line.m_vDirection, n);
        m_cHitDirection = c.z > 0.0f ? 2 : 3;
    }
    m_fLastCollisionAngle = wallAngle;

    // One unit off the wall.
    m_vTarget += r.push;
    SetFlagCamInterpolate(1);
}

// ---- slides from outside ----

// Starts (type 1) or records a slide; a started slide also puts the target
// back and moves it off along the unit normal by the last speed.
void CQXModelControl::SetCollisionSlide(int type, CQXVector normal)
{
    m_pSlide->frame = 0;
    m_pSlide->type = type;
    m_pSlide->normal = normal;
    if (type == 1) {
        m_vTarget = m_vPrevTarget;
        CQXVector n = normal;
        n.Normalize();
        m_vTarget += n * m_fLastSpeed;
    }
}

// Slide length in frames and slide speed ratio.
void CQXModelControl::SetCollisionSlideInfo(int length, float ratio)
{
    m_pSlide->length = length;
    m_pSlide->ratio = ratio;
}

// Slide process and back-process angle.
void CQXModelControl::vec_SetBackProcessType(MAP_COL_PROCESS_e type, float angle)
{
    m_eSlideProcess = type;
    m_fBackProcessAngle = angle;
}

// ---- target and arm ----

// Writes the eye offset and the target.
void CQXModelControl::Set(CQXVector& eye, CQXVector& target)
{
    m_vEye = eye;
    m_vTarget = target;
}

// Reads the eye offset and the target.
void CQXModelControl::Get(CQXVector& eye, CQXVector& target)
{
    eye = m_vEye;
    target = m_vTarget;
}

// Previous target and target.
void CQXModelControl::GetTarget(CQXVector& previous, CQXVector& current)
{
    previous = m_vPrevTarget;
    current = m_vTarget;
}

// Previous target = target, then target = p.
void CQXModelControl::SetTarget(const CQXVector& p)
{
    m_vPrevTarget = m_vTarget;
    m_vTarget = p;
}

// Both targets = p.
void CQXModelControl::SetTarget_Clear(const CQXVector& p)
{
    m_vPrevTarget = p;
    m_vTarget = p;
}

// Arm length of a rebuilt eye offset.
void CQXModelControl::SetTargetLength(unsigned int length)
{
    m_uiArmLength = length;
}

// Half sizes and height of the wall-test box.
void CQXModelControl::SetColCheckRange(float x, float y, float height)
{
    m_fCheckX = x;
    m_fCheckY = y;
    m_fCheckHeight = height;
}

// The two camera height values (stored only).
void CQXModelControl::SetCameraHeightInfo(float a, float b)
{
    m_fCameraHeight[0] = a;
    m_fCameraHeight[1] = b;
}

// Rotates the current GL matrix about +z by heading - 180 plus a lean: the
// right lean grows by 0.2 per call while turning right (turn > 0), the left
// lean while turning left, up to 20 each; the other lean drops to 0. At
// turn 0 no lean is applied and both keep their values. The leans are
// shared by every control.
void CQXModelControl::Motion(float& heading, float& turn)
{
    float angle = heading - 180.0f;
    if (turn > 0.0f) {
        s_Lean.left = 0.0f;
        s_Lean.right += 0.2f;
        if (s_Lean.right > 20.0f)
            s_Lean.right = 20.0f;
        angle += s_Lean.right;
    } else if (turn < 0.0f) {
        s_Lean.right = 0.0f;
        s_Lean.left += 0.2f;
        if (s_Lean.left > 20.0f)
            s_Lean.left = 20.0f;
        angle -= s_Lean.left;
    }
    qx_Rotate(angle, 0.0f, 0.0f, 1.0f);
}

// Does nothing.
void CQXModelControl::Idle()
{
}

// ---- flags ----

// Sets (non-zero) or clears one bit of the flag word.
void CQXModelControl::SetFlagBit(int bit, char on)
{
    if (on != 0)
        m_usFlag = (uint16_t)(m_usFlag | (1u << bit));
    else
        m_usFlag = (uint16_t)(m_usFlag & ~(1u << bit));
}

void CQXModelControl::SetFlagColCamera(char on) { SetFlagBit(0, on); }
void CQXModelControl::SetFlagColModel(char on) { SetFlagBit(1, on); }
void CQXModelControl::SetFlagCamera(char on) { SetFlagBit(2, on); }
void CQXModelControl::SetFlagCamInterpolate(char on) { SetFlagBit(3, on); }
void CQXModelControl::SetFlagJump(char on) { SetFlagBit(4, on); }
void CQXModelControl::SetFlagJumpHigh(char on) { SetFlagBit(5, on); }
void CQXModelControl::SetFlagJumpFlatForm(char on) { SetFlagBit(6, on); }
void CQXModelControl::SetFlagJumpFlatFormType(char on) { SetFlagBit(7, on); }
