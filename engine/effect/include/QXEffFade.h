// QXEffFade.h: the full-screen fade.
//
// Covers the picture (alpha rising from 0 to 1) or reveals it (alpha falling
// from 1 to 0) in black or white, one step every few frames. Every fade of
// the process shares one frame counter, so two fades running at once each
// step less often. QxFadeProcess is called once a frame until it answers 1.
#ifndef QX_EFF_FADE_H
#define QX_EFF_FADE_H

#include "QXEffect.h"

class CQXEffFade : public CQXEffect {
public:
    // Finished, revealing, no delay, step 0.01, black, alpha 0; makes the
    // unit-quad display list.
    CQXEffFade();
    ~CQXEffFade();

    // Starts a fade: direction 1 covers (alpha from 0), 0 reveals (alpha
    // from 1); a step of step every delay + 2 calls; black non-zero fades to
    // or from black, 0 to or from white.
    void QxFadeInit(short direction, float step, short delay, short black);
    // Draws one frame of the fade; answers 1 once it has arrived.
    short QxFadeProcess();
    // Ends the fade at once (alpha at its end value); answers 1.
    short QxFadeClose();

    short m_sFinished;    // 1 when the fade has arrived
    short m_sDirection;   // 1 covers, 0 reveals
    short m_sDelay;       // a step every m_sDelay + 2 calls
    float m_fStep;        // alpha change per step
    float m_fLevel;       // colour level: 0 black, 1 white
    float m_fAlpha;       // current cover

    // Calls counted since the last step, shared by every fade.
    static int s_iStepCount;
};

#endif
