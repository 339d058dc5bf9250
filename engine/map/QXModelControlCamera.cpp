// QXModelControlCamera.cpp: the chase camera of the movement control.
//
// The arm test looks along the arm from the model to the eye, a little
// above the model and a little ahead of the arm's swing, against the
// collision list of the current visibility record. While it is blocked by
// the front of a face the camera pull grows by a pull-in step per test up to
// the whole arm; once free it shrinks by the release step until the camera
// is out again. The caller subtracts the pull from target plus arm. The
// position interpolation eases the shown model position for a few frames
// after a wall hit, and the smoothed look-up follows half the ground pitch
// with a dead zone.
//
// The pull fraction is one per process (below).
#include "QXModelControl.h"

#include "QXSceneMap.h"

// ---- state kept between runs ----

// The arm test's memory: one per process, shared by every control and
// cleared by no reset, so a run that starts while the last run's pull was
// not yet released begins partly pulled in.
struct CameraMemory_t {
    float pull = 0.0f;   // fraction of the arm pulled in
};

static CameraMemory_t s_Camera;

// ---- arm tests ----

// The arm test with pull-in and release (called by Move).
void CQXModelControl::CameraCollisionTest()
{
    // The swing since the last test, anticipated.
    CQXVector d = (m_vEye - m_vPrevEye) * m_fCamLookAhead;
    const float h = m_fCamTestHeight;
    CQXVector start(m_vTarget.x, m_vTarget.y, m_vTarget.z + h);
    CQXVector end(m_vTarget.x + m_vEye.x + d.x, m_vTarget.y + m_vEye.y + d.y, m_vTarget.z + h);
    MapColSliding_t r = m_pMap->CheckCollisionMsp(start, end, 1);
    m_vPrevEye = m_vEye;

    if (r.result == 0 && r.distance >= 0.0f) {
        // Blocked by the front of a face: pull in.
        SetFlagColCamera(1);
        if (m_iPullHold != 0 && s_Camera.pull >= 1.0f) {
            m_vCameraPull = m_vEye;
        } else {
            m_vCameraPull = m_vEye * s_Camera.pull;
            s_Camera.pull += m_fCamPullIn;
            if (s_Camera.pull > 1.0f) {
                m_iPullHold = 1;
                s_Camera.pull = 1.0f;
            }
        }
    } else {
        // Free, or a face seen from behind: let the camera out again.
        if (m_iPullHold != 1 && s_Camera.pull <= 0.0f) {
            m_vCameraPull = CQXVector(0.0f, 0.0f, 0.0f);
        } else {
            m_vCameraPull = m_vEye * s_Camera.pull;
            s_Camera.pull -= m_fCamRelease + 0.001f;
            if (s_Camera.pull < 0.0f) {
                m_iPullHold = 0;
                s_Camera.pull = 0.0f;
                SetFlagColCamera(0);
            }
        }
    }
}

// The simpler arm test: on a hit the arm itself is cut at the face. No
// method calls it.
void CQXModelControl::CameraCollisionTest2()
{
    CQXVector start(m_vTarget.x, m_vTarget.y, m_vTarget.z + 4.0f);
    CQXVector end = m_vTarget + m_vEye + (m_vEye - m_vPrevEye);
    end.z = m_vTarget.z + 4.0f;
    m_vPrevEye = m_vEye;
    MapColSliding_t r = m_pMap->CheckCollisionMsp(start, end, 1);
    if (r.result == 0) {
        m_vEye.x = (r.point - m_vTarget).x;
        m_vEye.y = (r.point - m_vTarget).y;
        SetFlagColCamera(1);
    } else {
        SetFlagColCamera(0);
    }
}

// Cuts direction (x and y) at the first collision face between position
// and position + direction, both raised by height; 1 when it did. Without a
// bound map nothing is tested (answer 0).
int CQXModelControl::CameraCollisionTest_user(CQXVector position, CQXVector& direction, float height)
{
    if (m_pMap == nullptr)
        return 0;
    CQXVector start(position.x, position.y, position.z + height);
    CQXVector end(position.x + direction.x, position.y + direction.y, position.z + height);
    MapColSliding_t r = m_pMap->CheckCollisionMsp(start, end, 1);
    if (r.result != 0)
        return 0;
    direction.x = (r.point - position).x;
    direction.y = (r.point - position).y;
    return 1;
}

// Tests the arm of that heading at the control's arm length, both ends
// raised by raise; 1 on a hit, nothing changed. Without a bound map: 0.
int CQXModelControl::CameraCollisionTest_user(CQXVector position, float* heading,
                                              unsigned int unused, float unused2, float raise)
{
    (void)unused;
    (void)unused2;
    if (m_pMap == nullptr)
        return 0;
    const float length = (float)m_uiArmLength;
    CQXVector arm(-dsin(*heading) * length, dcos(*heading) * length, 0.0f);
    CQXVector start(position.x, position.y, position.z + raise);
    CQXVector end(position.x + arm.x, position.y + arm.y, position.z + raise);
    MapColSliding_t r = m_pMap->CheckCollisionMsp(start, end, 1);
    return r.result == 0 ? 1 : 0;
}

// ---- position interpolation ----

// Stores p as the interpolation start.
void CQXModelControl::CameraInterpolateLoad(CQXVector p)
{
    m_vInterpStart = p;
}

// Stores p as the interpolation start (the same as CameraInterpolateLoad).
void CQXModelControl::CameraInterpolateProcess(CQXVector p)
{
    m_vInterpStart = p;
}

// After a wall hit the shown position starts again from the interpolation
// start and moves toward the position captured at the hit by step per frame
// until end, then jumps to it; with no easing running it recovers by the
// recovery step.
void CQXModelControl::SetCameraInterpolate(CQXVector& position, float step, float end,
                                           float recovery)
{
    if (GetFlagColModel()) {
        SetFlagCamera(1);
        m_fInterpT = 0.0f;
        m_vInterpCapture = position;
    }
    if (GetFlagCamera() && GetFlagCamInterpolate()) {
        if (m_fInterpT < end) {
            m_fInterpT += step;
            position.GetLerp(m_vInterpStart, m_vInterpCapture, m_fInterpT);
        } else {
            m_fInterpT = 1.0f;
            SetFlagCamera(0);
            position = m_vInterpCapture;
        }
    } else if (!GetFlagCamera() && m_fInterpT < 1.0f) {
        m_fInterpT += recovery;
        position.GetLerp(m_vInterpStart, m_vInterpCapture, m_fInterpT);
    }
}

// ---- smoothed look-up ----

// Moves the smoothed look-up by step toward half the look-up, outside a
// dead zone of 0.5 either side, and while it is below 4.0 (growing) or above
// -3.5 (shrinking); answers it.
float CQXModelControl::GetLookUpInterpolate(float step)
{
    const float h = m_fLookUp * 0.5f;
    if (h - 0.5f > m_fLookUpSmooth) {
        if (m_fLookUpSmooth < 4.0f)
            m_fLookUpSmooth += step;
    } else if (h + 0.5f < m_fLookUpSmooth) {
        if (m_fLookUpSmooth > -3.5f)
            m_fLookUpSmooth -= step;
    }
    return m_fLookUpSmooth;
}
