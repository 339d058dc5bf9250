// VisualScene.h: the animated screens without interaction beyond a skip.
//
// CVisualScene draws the how-to-play animation (in the attract cycle and,
// with the show-instruction setting on, at the start of a game), the intro
// before each stage with its narration and the ending after stage 2. The
// game flow calls a screen every frame until it answers 1.
#ifndef VISUAL_SCENE_H
#define VISUAL_SCENE_H

#include <cstdint>

class CQXModel;

// ---- types ---------------------------------------------------------------

// One step of the how-to-play animation: a frame range of the kick picture
// played a number of times.
struct HowToStep_t {
    uint32_t first;   // first frame of the range
    uint32_t last;    // last frame of the range
    uint32_t plays;   // how many times the range plays
};

// Phases of an intro and of the ending.
enum VisualPhase_e {
    VISUAL_FADE_IN = 0,   // revealing the picture
    VISUAL_PLAYING = 1,   // the picture plays
    VISUAL_FADE_OUT = 2   // covering it in black
};

// The number of how-to-play steps.
enum { HOWTO_STEPS = 13 };

// ---- the screens -----------------------------------------------------------

class CVisualScene {
public:
    // Clears the five picture pointers, then Load.
    CVisualScene();
    // Deletes the five pictures.
    ~CVisualScene();

    // The kick, word, two intro and ending pictures, in that order; the
    // intro pictures take their textures from their skins (one per intro
    // language).
    void Load();

    // The how-to-play animation from its first step.
    void ResetHowToPlay();
    // Both intros from their start behind a reveal.
    void ResetIntro();
    // The ending from its start behind a reveal.
    void ResetEnding();
    // The three resets.
    void Reset();

    // One frame of the how-to-play animation; 1 when done (or skipped by START).
    int UpdateHowToPlay(uint32_t now);
    // One frame of the stage-1 intro; 1 when done.
    int UpdateIntro(uint32_t now);
    // One frame of the stage-2 intro; 1 when done.
    int UpdateIntro2(uint32_t now);
    // One frame of the ending; 1 when done.
    int UpdateEnding(uint32_t now);

    CQXModel* m_pKick;         // the kick picture (drawn as lines)
    CQXModel* m_pWord;         // the word picture, trailing the kick picture
    uint32_t m_nHowToStep;     // how-to step, 0..12
    uint32_t m_nHowToPlays;    // plays of the current step's range so far, from 1
    uint32_t m_bHowToMusic;    // 1 once the how-to music was started
    CQXModel* m_pIntro1;       // the stage-1 intro picture
    CQXModel* m_pIntro2;       // the stage-2 intro picture
    uint32_t m_nIntroPhase;    // VisualPhase_e
    uint32_t m_bIntro1Music;   // 1 once the stage-1 intro music was started
    uint32_t m_bIntro2Music;   // 1 once the stage-2 intro music was started
    CQXModel* m_pEnding;       // the ending picture
    uint32_t m_nEndingPhase;   // VisualPhase_e
    uint32_t m_bEndingMusic;   // 1 once the ending music was started

private:
    CVisualScene(const CVisualScene&);
    CVisualScene& operator=(const CVisualScene&);

    // One frame of an intro with its picture; 1 when its fade-out has ended.
    int IntroFrame(uint32_t now, CQXModel* picture);
};

// ---- globals -------------------------------------------------------------

// The ranges of the how-to-play animation, in playing order.
extern const HowToStep_t g_HowToSteps[HOWTO_STEPS];

#endif
