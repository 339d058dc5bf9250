// QXRenderAnimation.cpp: a node's transform at the current frame.
//
// Each function post-multiplies the renderer's matrix stack by a
// translation, a rotation and a scale, taken from the node's keyed tracks
// (linear, Bezier or TCB positions, slerped quaternions, scales), its
// sampled tracks, or its static transform. Key searches compare frames as
// unsigned 32-bit numbers; tracks are in ascending frame order, and a track
// that is not never makes a search read past its last key.
#include "QXRender.h"

#include "Animation.h"
#include "QXQuat.h"

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// Radians to degrees.
static const float RAD_TO_DEG = 57.29577951f;

// The xyz value of a key record.
template <class K>
static CQXVector KeyValue(const K& k)
{
    return CQXVector(k.x, k.y, k.z);
}

// Fraction of the way from key frame ti to tn at frame f for linear keys:
// the divisor is the gap, taken as a signed 16-bit number, plus one. A gap
// of 65535 would make that divisor 0, so it is taken whole instead.
static float LinearFraction(uint32_t f, uint32_t ti, uint32_t tn)
{
    int divisor = (int)(int16_t)(uint16_t)(tn - ti) + 1;
    if (divisor == 0)
        return (float)((double)(f - ti) / ((double)(tn - ti) + 1.0));
    return (float)(f - ti) / (float)divisor;
}

// Fraction of the way from ti to tn at f over the whole 32-bit gap.
static float GapFraction(uint32_t f, uint32_t ti, uint32_t tn)
{
    return (float)(f - ti) / (float)(tn - ti);
}

// The value of a linear track (n > 0) at frame f: the first key before the
// track, a key's own value at its frame, the interpolation between two keys,
// the last key from the last frame on.
template <class K>
static CQXVector LinearKeys(const K* k, uint32_t n, uint32_t f)
{
    if (f < k[0].frame || n == 1)
        return KeyValue(k[0]);
    for (uint32_t i = 0; i + 1 < n; i++) {
        if (k[i].frame == f)
            return KeyValue(k[i]);
        if (k[i].frame < f && f < k[i + 1].frame) {
            float u = LinearFraction(f, k[i].frame, k[i + 1].frame);
            return KeyValue(k[i]) + (KeyValue(k[i + 1]) - KeyValue(k[i])) * u;
        }
        if (k[n - 1].frame <= f)
            return KeyValue(k[n - 1]);
    }
    return KeyValue(k[n - 1]);
}

// The key i with t_i <= f < t_(i+1) of a track of n keys, or n - 1 when
// there is none (a track out of order).
template <class K>
static uint32_t SpanIndex(const K* k, uint32_t n, uint32_t f)
{
    for (uint32_t i = 0; i + 1 < n; i++)
        if (k[i].frame <= f && f < k[i + 1].frame)
            return i;
    return n - 1;
}

// The four cubic Hermite weights at u.
static void Hermite(float u, float& h1, float& h2, float& h3, float& h4)
{
    float u2 = u * u, u3 = u2 * u;
    h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    h2 = 3.0f * u2 - 2.0f * u3;
    h3 = u3 - 2.0f * u2 + u;
    h4 = u3 - u2;
}

// The position of a Bezier track (n > 0) at frame f.
static CQXVector BezierKeys(const POS_BEZIER_s* k, uint32_t n, uint32_t f)
{
    if (f < k[0].frame)
        return KeyValue(k[0]);
    if (f >= k[n - 1].frame)
        return KeyValue(k[n - 1]);
    uint32_t i = SpanIndex(k, n, f);
    if (i + 1 >= n)
        return KeyValue(k[n - 1]);
    float u = LinearFraction(f, k[i].frame, k[i + 1].frame);
    float h1, h2, h3, h4;
    Hermite(u, h1, h2, h3, h4);
    CQXVector tanIn(k[i].inX, k[i].inY, k[i].inZ);
    CQXVector tanOut(k[i + 1].outX, k[i + 1].outY, k[i + 1].outZ);
    return KeyValue(k[i]) * h1 + KeyValue(k[i + 1]) * h2 + tanIn * h3 + tanOut * h4;
}

// The position of a TCB track (n > 0) at frame f; the neighbours of the
// span wrap around the track.
static CQXVector TcbKeys(const POS_TCB_s* k, uint32_t n, uint32_t f)
{
    if (f < k[0].frame)
        return KeyValue(k[0]);
    if (f >= k[n - 1].frame)
        return KeyValue(k[n - 1]);
    uint32_t i = SpanIndex(k, n, f);
    if (i + 1 >= n)
        return KeyValue(k[n - 1]);
    float u = LinearFraction(f, k[i].frame, k[i + 1].frame);
    uint32_t prev = i == 0 ? n - 1 : i - 1;
    uint32_t next = (i + 1) % n;
    uint32_t next2 = (i + 2) % n;
    float t = k[i].tension, c = k[i].continuity, b = k[i].bias;
    CQXVector p = KeyValue(k[i]), pPrev = KeyValue(k[prev]);
    CQXVector pNext = KeyValue(k[next]), pNext2 = KeyValue(k[next2]);
    CQXVector td = (p - pPrev) * (0.5f * (1.0f - t) * (1.0f + c) * (1.0f - b)) +
                   (pNext - p) * ((1.0f + b) * (1.0f - c));
    CQXVector ts = (pNext - p) * (0.5f * (1.0f - t) * (1.0f + b) * (1.0f + c)) +
                   (pNext2 - pNext) * ((1.0f + b) * (1.0f - c));
    float h1, h2, h3, h4;
    Hermite(u, h1, h2, h3, h4);
    return p * h1 + pNext * h2 + td * h3 + ts * h4;
}

// A quaternion key as a CQXQuat.
static CQXQuat QuatOf(const QUAT_s& k)
{
    return CQXQuat(k.w, k.x, k.y, k.z);
}

// Turns the matrix by a quaternion (axis negated, as the files store it).
static void RotateByQuat(CQXMatrix* m, const CQXQuat& q)
{
    CQXVector axis;
    float angle = 0.0f;
    q.RotationFromQuat(axis, angle);
    m->Rotatef(angle * RAD_TO_DEG, -axis.x, -axis.y, -axis.z);
}

// The static rotation of a transform.
static void StaticRotation(CQXMatrix* m, const QX_NODE_TM_s& tm)
{
    m->Rotatef(tm.tm[6], -tm.tm[3], -tm.tm[4], -tm.tm[5]);
}

// The rotation of a quaternion track at frame f: the static rotation
// without keys, none before the first key, the last key from its frame on,
// the slerp between two keys.
static void RotationTrack(CQXMatrix* m, const QX_NODE_TM_s& tm, const CAnimation* anim, uint32_t f)
{
    const uint32_t n = anim->m_pQuat != nullptr ? anim->GetQuatKeyNum() : 0;
    const QUAT_s* k = anim->m_pQuat;
    if (n == 0) {
        StaticRotation(m, tm);
        return;
    }
    if (k[n - 1].frame <= f) {
        RotateByQuat(m, QuatOf(k[n - 1]));
        return;
    }
    if (f < k[0].frame)
        return;
    uint32_t i = SpanIndex(k, n, f);
    if (i + 1 >= n) {
        RotateByQuat(m, QuatOf(k[n - 1]));
        return;
    }
    float u = GapFraction(f, k[i].frame, k[i + 1].frame);
    RotateByQuat(m, Interpolate(QuatOf(k[i]), QuatOf(k[i + 1]), u));
}

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Translation, rotation (axis negated) and scale of a static transform.
void CQXRender::StaticTransform(const QX_NODE_TM_s& tm)
{
    m_pMatrix->Translatef(tm.tm[0], tm.tm[1], tm.tm[2]);
    StaticRotation(m_pMatrix, tm);
    m_pMatrix->Scalef(tm.tm[10], tm.tm[11], tm.tm[12]);
}

// The keyed transform at the current frame.
void CQXRender::AnimationKey(QX_NODE_TM_s tm, CAnimation* anim)
{
    const uint32_t f = m_uiCurFrame;

    // Position: the track of the kind set last.
    CQXVector pos(tm.tm[0], tm.tm[1], tm.tm[2]);
    const uint32_t np = anim->GetPosKeyNum();
    if (np > 0) {
        if (anim->GetPosType() == 1 && anim->m_pPosBezier != nullptr)
            pos = BezierKeys(anim->m_pPosBezier, np, f);
        else if (anim->GetPosType() == 2 && anim->m_pPosTcb != nullptr)
            pos = TcbKeys(anim->m_pPosTcb, np, f);
        else if (anim->GetPosType() == 0 && anim->m_pPos != nullptr)
            pos = LinearKeys(anim->m_pPos, np, f);
    }
    m_pMatrix->Translatef(pos.x, pos.y, pos.z);

    RotationTrack(m_pMatrix, tm, anim, f);

    CQXVector scl(tm.tm[10], tm.tm[11], tm.tm[12]);
    if (anim->GetSclKeyNum() > 0 && anim->m_pScl != nullptr)
        scl = LinearKeys(anim->m_pScl, anim->GetSclKeyNum(), f);
    m_pMatrix->Scalef(scl.x, scl.y, scl.z);
}

// The sampled transform at the current frame. The scale samples are steps
// from one sample to the next, so the scale at a frame is the product of
// every sample up to it.
void CQXRender::AnimationSample(QX_NODE_TM_s tm, CAnimation* anim)
{
    const uint32_t f = m_uiCurFrame;

    CQXVector pos(tm.tm[0], tm.tm[1], tm.tm[2]);
    if (anim->GetPosKeyNum() > 0 && anim->m_pPos != nullptr)
        pos = LinearKeys(anim->m_pPos, anim->GetPosKeyNum(), f);
    m_pMatrix->Translatef(pos.x, pos.y, pos.z);

    RotationTrack(m_pMatrix, tm, anim, f);

    const uint32_t n = anim->m_pScl != nullptr ? anim->GetSclKeyNum() : 0;
    const SCL_s* k = anim->m_pScl;
    if (n == 0) {
        m_pMatrix->Scalef(tm.tm[10], tm.tm[11], tm.tm[12]);
        return;
    }
    if (n > 1) {
        for (uint32_t i = 0; i + 1 < n; i++) {
            if (k[i].frame < f && f < k[i + 1].frame) {
                float u = GapFraction(f, k[i].frame, k[i + 1].frame);
                m_pMatrix->Scalef(u * k[i + 1].x, u * k[i + 1].y, u * k[i + 1].z);
                break;
            }
        }
    }
    int64_t last = -1;
    for (uint32_t i = 0; i < n; i++)
        if (k[i].frame <= f)
            last = i;
    for (int64_t j = last; j >= 0; j--)
        m_pMatrix->Scalef(k[j].x, k[j].y, k[j].z);
}

// The sampled transform with the current frame as the index of every
// track. A frame past a track's last sample holds that last sample.
void CQXRender::AnimationSampleOneFrame(QX_NODE_TM_s tm, CAnimation* anim)
{
    const uint32_t f = m_uiCurFrame;

    const uint32_t np = anim->m_pPos != nullptr ? anim->GetPosKeyNum() : 0;
    if (np > 0) {
        const POS_s& k = anim->m_pPos[f < np ? f : np - 1];
        m_pMatrix->Translatef(k.x, k.y, k.z);
    } else {
        m_pMatrix->Translatef(tm.tm[0], tm.tm[1], tm.tm[2]);
    }

    const uint32_t nq = anim->m_pQuat != nullptr ? anim->GetQuatKeyNum() : 0;
    if (nq > 0)
        RotateByQuat(m_pMatrix, QuatOf(anim->m_pQuat[f < nq ? f : nq - 1]));
    else
        StaticRotation(m_pMatrix, tm);

    const uint32_t ns = anim->m_pScl != nullptr ? anim->GetSclKeyNum() : 0;
    if (ns > 0) {
        const SCL_s& k = anim->m_pScl[f < ns ? f : ns - 1];
        m_pMatrix->Scalef(k.x, k.y, k.z);
    } else {
        m_pMatrix->Scalef(tm.tm[10], tm.tm[11], tm.tm[12]);
    }
}
