// QXModelControl.h: the control of a moving object over the scene map.
//
// CQXModelControl moves one controlled model (the rider) over a
// CQXSceneMap once per frame: it turns the chase-camera arm (the eye offset
// behind the model) with the heading, moves the model's position (the
// target) forward by a speed, probes the ground under the new place, tests
// a small box around the model against the collision planes of the current
// visibility record, and either accepts the move (then follows the ground
// and runs jumps) or turns the hit into a wall slide that carries the model
// along the wall for a number of frames. It also keeps the chase camera's
// own collision test, its pull-in and release, the eased position after a
// wall hit and a smoothed ground pitch.
//
// The game writes the jump tuning (velocity, jump up and fall values, the
// jump record's flying length and ratio) and the hit direction straight
// into the public fields each frame, and reads the look-up angle, the hit
// direction and the flag word.
//
// Some memory lives at function level and is shared by every control of
// the process: the jump logic of the two GetHeight methods (previous
// platform, previous look-up, arming, last move line, last height, velocity
// latch, jump kind), the camera pull fraction and the leans of Motion. No
// reset operation clears it.
#ifndef QX_MODEL_CONTROL_H
#define QX_MODEL_CONTROL_H

#include <cstdint>

#include "QXRenderMap.h"   // MapColSliding_t, MAP_COL_PROCESS_e
#include "QXVector.h"

class CQXSceneMap;

// ---- types -----------------------------------------------------------------

// The current wall slide.
struct ColSlideInfo_t {
    int type;           // 0 no slide, 1 sliding
    CQXVector normal;   // the wall's push vector
    int frame;          // frames slid so far
    int length;         // slide length in frames (default 20)
    float ratio;        // slide speed ratio (default 2.0)
};

// The current jump or flight.
struct JumpInfo_t {
    int flightCounter;   // frames flown since the rise ended
    int flyingLength;    // frames of level flight before the fall (default 40)
    float height;        // jump height carried by the eye offset's z
    float speed;         // vertical speed of the rise
    float maxSpeed2;     // platforms of the second kind: maximum speed (1.5),
    float accel2;        //   acceleration (0.15)
    float drop2;         //   and drop per falling frame (0.51)
    float maxSpeed1;     // platforms of the first kind and up planes: the same
    float accel1;        //   three (0.5, 0.05, 0.51)
    float drop1;
    float fallSpeed;      // downward speed of the fall, at most 0.5 per frame
    uint32_t riseFrame;   // rise frame counter
    float flyingRatio;    // part of the horizontal move made in the air (0.4)
    float fallAccel;      // growth of the fall speed
};

// ---- the movement control ----------------------------------------------------

class CQXModelControl {
public:
    // Allocates the slide, jump and ground-hit records and sets every default.
    CQXModelControl();
    // Frees the three records; the scene map belongs to the caller.
    ~CQXModelControl();

    // ---- per-run set-up ----
    // Clears the per-run state (slide, flight counter, pull hold, flags,
    // bound map, interpolation, velocity, look-up, hit direction, ground-hit
    // record); the arm, target, ranges and tuning stay.
    void Reset_Variable();
    // Binds the map that the moves query.
    void Initialize(CQXSceneMap* map);

    // ---- moving and sliding ----
    // The per-frame step: mode 1 turns the arm to the heading (and tests the
    // camera when cameraTest is non-zero), mode 0 moves forward by speed.
    void Move(int mode, float speed, float* heading, int cameraTest);
    // Stateless variant: in mode 0 moves position along the heading by
    // speed times the arm length given; mode 1 changes nothing.
    void Move(int mode, float speed, float* heading, unsigned int length, CQXVector& position);
    // Starts or records a slide from outside (hits against placed objects).
    void SetCollisionSlide(int type, CQXVector normal);
    // Slide length in frames and slide speed ratio.
    void SetCollisionSlideInfo(int length, float ratio);
    // How a slide deflects the move and the extra turn of a rotate slide.
    void vec_SetBackProcessType(MAP_COL_PROCESS_e type, float angle);

    // Write or read the eye offset and the target.
    void Set(CQXVector& eye, CQXVector& target);
    void Get(CQXVector& eye, CQXVector& target);
    // Previous target and target.
    void GetTarget(CQXVector& previous, CQXVector& current);
    // Previous target = target, then target = p.
    void SetTarget(const CQXVector& p);
    // Both targets = p.
    void SetTarget_Clear(const CQXVector& p);
    // Arm length used when the eye offset is rebuilt from the heading.
    void SetTargetLength(unsigned int length);
    // Half sizes in x and y and height of the wall-test box.
    void SetColCheckRange(float x, float y, float height);
    // Two camera height values, stored only.
    void SetCameraHeightInfo(float a, float b);
    // Drawing aid: rotates the current GL matrix about +z by heading - 180
    // and a lean that grows while turning.
    void Motion(float& heading, float& turn);
    // Does nothing.
    void Idle();

    // ---- ground following and jumps ----
    // The ground probe: moves position.z onto the ground and may start a
    // jump; 1 when ground was found, else 0.
    int GetHeight(CQXVector& position, short mode);
    // Probe against the "WAY_" planes only; 1 when this probe found one.
    int GetHeightWay(CQXVector& position);
    // Pitch of the last way plane found along a heading, degrees.
    float GetShadowLookUp(CQXVector position, float heading);
    // A long probe for the start camera; 1 on ground, else 0.
    int GetHeightCamera(CQXVector& position, short mode);

    // ---- chase camera ----
    // Shortens direction at the first collision face in its way; 1 when it did.
    int CameraCollisionTest_user(CQXVector position, CQXVector& direction, float height);
    // Tests the arm built from the heading and the arm length, raised by
    // raise; 1 on a hit, nothing changed.
    int CameraCollisionTest_user(CQXVector position, float* heading, unsigned int unused,
                                 float unused2, float raise);
    // Both store p as the interpolation start.
    void CameraInterpolateLoad(CQXVector p);
    void CameraInterpolateProcess(CQXVector p);
    // Eases position after a wall hit.
    void SetCameraInterpolate(CQXVector& position, float step, float end, float recovery);
    // Moves the smoothed look-up toward half the look-up and answers it.
    float GetLookUpInterpolate(float step);

    // ---- flag setters (non-zero sets the bit, zero clears it) ----
    void SetFlagColCamera(char on);
    void SetFlagColModel(char on);
    void SetFlagCamera(char on);
    void SetFlagCamInterpolate(char on);
    void SetFlagJump(char on);
    void SetFlagJumpHigh(char on);
    void SetFlagJumpFlatForm(char on);
    void SetFlagJumpFlatFormType(char on);

    // ---- header-inline accessors ----
    void Camera_SetCollisionOption(float lookAhead, float height, float pullIn, float release)
    {
        m_fCamLookAhead = lookAhead;
        m_fCamTestHeight = height;
        m_fCamPullIn = pullIn;
        m_fCamRelease = release;
    }
    void SetCollision_Angle_LR(float angle) { m_fCollisionAngleLimit = angle; }
    void SetJump_AutoAngle(float angle) { m_fJumpAutoAngle = angle; }
    float GetLookUp() { return m_fLookUp; }
    float GetShadowDepth() { return m_fShadowDepth; }
    CQXVector GetGroundNormal() { return m_vGroundNormal; }
    void SetJumpCheckRange(short up, short down)
    {
        m_sProbeUp = up;
        m_sProbeDown = down;
    }
    void SetVelocity(uint32_t velocity) { m_uiVelocity = velocity; }
    void SetJumpFallValue(float value) { m_fJumpFallValue = value; }
    void SetJumpUpValue(float value) { m_fJumpUpValue = value; }
    void SetJumpFlyingRatio(float ratio) { m_pJump->flyingRatio = ratio; }
    void SetJumpFlyingLength(int length) { m_pJump->flyingLength = length; }
    CQXVector GetCameraCollisionInfo() { return m_vCameraPull; }
    char GetFlagColCamera() { return GetFlagBit(0); }
    char GetFlagColModel() { return GetFlagBit(1); }
    char GetFlagCamera() { return GetFlagBit(2); }
    char GetFlagCamInterpolate() { return GetFlagBit(3); }
    char GetFlagJump() { return GetFlagBit(4); }
    char GetFlagJumpHigh() { return GetFlagBit(5); }
    char GetFlagJumpFlatForm() { return GetFlagBit(6); }
    char GetFlagJumpFlatFormType() { return GetFlagBit(7); }
    float GetCollisionAngle() { return m_fLastCollisionAngle; }
    char GetCollisionDirection() { return m_cHitDirection; }
    void SetCollisionDirection(char direction) { m_cHitDirection = direction; }

    // ---- state (fields in the engine's order) ----
    ColSlideInfo_t* m_pSlide;            // current wall slide; owned
    JumpInfo_t* m_pJump;                 // current jump or flight; owned
    unsigned int m_uiArmLength;          // target-to-eye distance of a rebuilt arm
    CQXVector m_vCandidate;              // where the target is to move this frame
    CQXVector m_vEye;                    // eye offset from the target (behind the model)
    CQXVector m_vTarget;                 // the controlled model's position
    CQXVector m_vPrevTarget;             // target at the start of the last mode-0 move
    CQXVector m_vPrevEye;                // eye offset at the last camera test
    CQXSceneMap* m_pMap;                 // the map queried; not owned
    CQXVector m_vCameraPull;             // camera correction (GetCameraCollisionInfo)
    int m_iPullHold;                     // 1 while the pull is held at the whole arm
    float m_fCameraHeight[2];            // SetCameraHeightInfo; read by nothing
    CQXVector m_vInterpStart;            // interpolation start (CameraInterpolateLoad)
    CQXVector m_vInterpCapture;          // position captured at a wall hit
    float m_fInterpT;                    // interpolation parameter, 1.0 when done
    uint32_t m_uiVelocity;               // rise duration of a jump in frames
    float m_fJumpUpValue;                // height added per rising frame
    float m_fJumpFallValue;              // fall acceleration step
    CQXVector m_vGroundNormal;           // normal of the ground under the target
    short m_sProbeUp;                    // ground probe extent above a position
    short m_sProbeDown;                  // and below it
    float m_fShadowDepth;                // height of the ground found by the last probe
    float m_fLookUp;                     // ground pitch along the move, degrees
    float m_fLookUpSmooth;               // smoothed look-up (GetLookUpInterpolate)
    float m_fCheckX;                     // wall-test box half size in x (sign kept
    float m_fCheckY;                     //   from the last hit), in y,
    float m_fCheckHeight;                //   and its height
    char m_cHitDirection;                // last wall hit: 0 none, 1 head-on, 2 and 3 glancing
    MapColSliding_t* m_pGroundHit;       // last ground probe result; owned
    CQXVector m_vWayNormal;              // normal of the way plane of GetHeightWay
    float m_fMoveScale;                  // distance moved per unit of speed
    int m_iSlideDriven;                  // 1 in a frame whose move came from a slide
    float m_fJumpAutoAngle;              // pitch drop that starts a jump
    float m_fCollisionAngleLimit;        // wall angle above which a hit is head-on
    float m_fLastCollisionAngle;         // wall angle of the last hit
    float m_fCamLookAhead;               // camera test look-ahead factor
    float m_fCamTestHeight;              // camera test height above the target
    float m_fCamPullIn;                  // pull-in step per blocked frame
    float m_fCamRelease;                 // release step per free frame
    float m_fBackProcessAngle;           // extra turn of a rotate slide
    MAP_COL_PROCESS_e m_eSlideProcess;   // how a slide deflects the move
    float m_fLastSpeed;                  // speed of the last Move
    uint16_t m_usFlag;                   // flag word, bits 0 to 7 (GetFlag...)

private:
    // The turn of the arm to a heading at the arm length (eye z kept).
    void BuildArm(float heading);
    // Turns a wall hit into a slide: push off the wall, hit direction,
    // slide start.
    void GetSlide(CQXVector& from, CQXVector& to, MapColSliding_t r, float speed, float* heading);
    // The ground follow and jump step of an accepted move.
    void GetHeight(CQXVector previous, CQXVector candidate, CQXVector target, short mode);
    // The arm test with pull-in and release.
    void CameraCollisionTest();
    // A simpler arm test that shortens the arm itself; no method calls it.
    void CameraCollisionTest2();

    char GetFlagBit(int bit) const { return (char)((m_usFlag >> bit) & 1u); }
    void SetFlagBit(int bit, char on);

    // Owns its records: never copied.
    CQXModelControl(const CQXModelControl&);
    CQXModelControl& operator=(const CQXModelControl&);
};

#endif
