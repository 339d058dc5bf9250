// QXModelPlay.cpp: the play modes that derive the current frame from a
// running time, and the motion table of named play ranges.
//
// The run state (saved time, direction, restart) is shared by all modes;
// Set and SetMotionPlay start a fresh run, writing the mode field alone
// does not. Frame arithmetic is signed 32-bit; the modulo of the looping
// modes is taken on the unsigned time and length.
#include "QXModel.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// The current frame at time t by the play mode: 1 while the run goes on,
// 0 at a wrap or at the end (an unknown mode answers 1 and changes nothing).
short CQXModel::DrawProcess(unsigned long t)
{
    if ((uint32_t)m_eFrameMode > QX_FRAME_ONCE_PINGPONG)
        return 1;
    const int32_t S = m_sStartFrame;
    const int32_t E = m_sEndFrame;
    const uint32_t L = m_uiLength;
    const uint32_t now = (uint32_t)t;
    if (L == 0) {
        m_uiCurFrame = (uint32_t)S;
        return 0;
    }
    int32_t frame;
    switch (m_eFrameMode) {
    case QX_FRAME_LOOP: {
        uint32_t u = now % L;
        if (m_uiSaveTime > u) {
            m_uiSaveTime = 0;
            m_usDirection = m_usDirection ? 0 : 1;
            m_uiCurFrame = (uint32_t)(S + (int32_t)u);
            return 0;
        }
        m_uiCurFrame = (uint32_t)(S + (int32_t)u);
        m_uiSaveTime = u;
        return 1;
    }
    case QX_FRAME_LOOP_BACK:
        if (m_usRestart) {
            m_uiSaveTime = now;
            m_usRestart = 0;
        }
        frame = E - (int32_t)(now - m_uiSaveTime);
        if (frame >= S) {
            m_uiCurFrame = (uint32_t)frame;
            return 1;
        }
        m_uiCurFrame = (uint32_t)E;
        m_usRestart = 1;
        return 0;
    case QX_FRAME_PINGPONG: {
        uint32_t u = now % L;
        short result = 1;
        if (m_uiSaveTime > u) {
            result = 0;
            m_uiSaveTime = 0;
            m_usDirection = m_usDirection ? 0 : 1;
        }
        m_uiCurFrame = (uint32_t)(m_usDirection ? S + (int32_t)u : E - (int32_t)u);
        m_uiSaveTime = u;
        return result;
    }
    case QX_FRAME_ONCE:
        if (m_usRestart) {
            m_uiSaveTime = now;
            m_usRestart = 0;
        }
        frame = S + (int32_t)(now - m_uiSaveTime);
        if (frame <= E) {
            m_uiCurFrame = (uint32_t)frame;
            return 1;
        }
        m_uiCurFrame = (uint32_t)E;
        return 0;
    case QX_FRAME_ONCE_BACK:
        if (m_usRestart) {
            m_uiSaveTime = now;
            m_usRestart = 0;
        }
        frame = E - (int32_t)(now - m_uiSaveTime);
        if (frame >= S) {
            m_uiCurFrame = (uint32_t)frame;
            return 1;
        }
        m_uiCurFrame = (uint32_t)S;
        return 0;
    case QX_FRAME_ONCE_PINGPONG:
        if (m_usRestart) {
            m_uiSaveTime = now;
            m_usRestart = 0;
        }
        if (m_usDirection == 1) {
            frame = S + (int32_t)(now - m_uiSaveTime);
            if (frame <= E) {
                m_uiCurFrame = (uint32_t)frame;
                return 1;
            }
            // The turn: the way back starts with the next call.
            m_uiCurFrame = (uint32_t)E;
            m_usDirection = 0;
            m_usRestart = 1;
            return 1;
        }
        frame = E - (int32_t)(now - m_uiSaveTime);
        if (frame >= S) {
            m_uiCurFrame = (uint32_t)frame;
            return 1;
        }
        m_uiCurFrame = (uint32_t)S;
        return 0;
    }
    return 1;
}

// A play range and mode; a fresh forward run.
void CQXModel::Set(short start, short end, short step, _MODEL_FRAME_ mode)
{
    m_sStartFrame = start;
    m_sEndFrame = end;
    m_sStep = step;
    m_eFrameMode = mode;
    m_uiLength = (uint32_t)((int32_t)end - (int32_t)start);
    m_usDirection = 1;
    m_usRestart = 1;
    m_uiSaveTime = 0;
}

// The play range and mode.
void CQXModel::Get(short& start, short& end, short& step, _MODEL_FRAME_& mode) const
{
    start = m_sStartFrame;
    end = m_sEndFrame;
    step = m_sStep;
    mode = m_eFrameMode;
}

// A new motion table of n entries replaces the old one.
short CQXModel::SetMotionInit(unsigned short n)
{
    delete[] m_pMotion;
    m_pMotion = new ModelMotion_t[n]();
    m_usMotionNum = n;
    return 1;
}

// Stores entry i of the motion table.
short CQXModel::SetMotionData(unsigned short i, unsigned short start, unsigned short end, _MODEL_FRAME_ mode)
{
    if (i >= m_usMotionNum)
        return 0;
    m_pMotion[i].start = start;
    m_pMotion[i].end = end;
    m_pMotion[i].mode = mode;
    return 1;
}

// Plays entry i of the motion table (its frames taken as signed).
short CQXModel::SetMotionPlay(unsigned short i)
{
    if (i >= m_usMotionNum)
        return 0;
    Set((short)m_pMotion[i].start, (short)m_pMotion[i].end, 0, m_pMotion[i].mode);
    return 1;
}
