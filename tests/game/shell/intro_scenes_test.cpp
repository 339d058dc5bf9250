// intro_scenes_test.cpp: the how-to-play animation, the stage intros and the
// ending on the real GL context, sound and music libraries, driven frame by
// frame with scripted START presses.
#include "SceneFixture.h"

#include "VisualScene.h"

#include "QXModel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class VisualSceneTest : public SceneTest {
protected:
    // The five pictures: the kick and word pictures, both intros of
    // introLength frames with three skins (one per intro language) and the
    // ending.
    void MakeVisual(int introLength = 200, int endingLength = 40)
    {
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/howtoplay/kick_ani.qx3", 145));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/howtoplay/word_ani.qx3", 145));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/intro/stage1/intro01.qx3", introLength, 2));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/intro/stage2/intro02.qx3", introLength, 2));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/ending/ending.qx3", endingLength));
        g_pGameFlow->LoadScenes(SCENE_VISUAL);
        m_visual = g_pVisual;
    }

    int HowTo()
    {
        return Frame([this](uint32_t now) { return m_visual->UpdateHowToPlay(now); });
    }
    int Intro()
    {
        return Frame([this](uint32_t now) { return m_visual->UpdateIntro(now); });
    }
    int Intro2()
    {
        return Frame([this](uint32_t now) { return m_visual->UpdateIntro2(now); });
    }
    int Ending()
    {
        return Frame([this](uint32_t now) { return m_visual->UpdateEnding(now); });
    }

    // Frames of an intro until its fade-in is over (phase 1).
    void FadeIn(bool second = false)
    {
        for (int n = 0; n < 200 && m_visual->m_nIntroPhase == VISUAL_FADE_IN; n++) second ? Intro2() : Intro();
        ASSERT_EQ(m_visual->m_nIntroPhase, VISUAL_PLAYING);
    }

    CVisualScene* m_visual = nullptr;
};

// The ranges of the kick picture in playing order, as the animation is laid out.
struct Range {
    uint32_t first, last, plays;
};
const Range kHowTo[] = {{1, 30, 3}, {31, 40, 1}, {41, 60, 2}, {61, 70, 1}, {1, 30, 2}, {71, 80, 1}, {81, 95, 3}, {96, 105, 1}, {1, 30, 2}, {106, 115, 1}, {116, 135, 2}, {136, 145, 1}, {1, 30, 2}};

// The kick picture shows every frame of every range, each range as often as
// it plays, one frame per step of more than 20 ms (every second 16 ms frame),
// with the word picture one step behind; the music plays throughout and
// stops with the end.
TEST_F(VisualSceneTest, HowToPlayRunsItsThirteenRangesAndEnds)
{
    MakeVisual();
    m_visual->ResetHowToPlay();
    std::vector<uint32_t> expected;
    for (const Range& r : kHowTo)
        for (uint32_t p = 0; p < r.plays; p++)
            for (uint32_t f = r.first; f <= r.last; f++) expected.push_back(f);
    ASSERT_EQ(expected.size(), 455u);

    std::vector<uint32_t> shown;
    int frames = 0, answer = 0;
    while (!answer && frames < 2000) {
        const uint32_t before = m_visual->m_pKick->m_uiCurFrame;
        answer = HowTo();
        frames++;
        if (answer) break;
        EXPECT_EQ(m_visual->m_pWord->m_uiCurFrame, before) << "frame " << frames;
        if (frames % 2 == 1)
            shown.push_back(m_visual->m_pKick->m_uiCurFrame);
        else
            EXPECT_EQ(m_visual->m_pKick->m_uiCurFrame, before) << "no step 16 ms after the last";
        EXPECT_EQ(MusicRunning(1), 1);
    }
    // 455 steps show the frames; the 456th ends the last range.
    EXPECT_EQ(frames, 2 * 456 - 1);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(MusicRunning(1), 0);
}

// START ends the animation at once, with its music stopped.
TEST_F(VisualSceneTest, StartSkipsTheHowToPlay)
{
    MakeVisual();
    m_visual->ResetHowToPlay();
    Script({0, 0, 0, SARRIK_KEY_START});
    EXPECT_EQ(HowTo(), 0);
    EXPECT_EQ(HowTo(), 0);
    EXPECT_EQ(HowTo(), 0);
    EXPECT_EQ(MusicRunning(1), 1);
    EXPECT_EQ(HowTo(), 1);
    EXPECT_EQ(MusicRunning(1), 0);
    EXPECT_EQ(m_visual->m_nHowToStep, 0u);
}

// Each intro fades in, plays one frame per step of more than 32 ms (every
// third 16 ms frame), starts each narration line once at its frame, fades
// out after its last frame and answers 1 with its music stopped.
TEST_F(VisualSceneTest, IntrosPlayTheirNarrationOnceEachAndEnd)
{
    struct Case {
        bool second;
        std::map<unsigned, uint32_t> cues;   // slot -> frame it starts at
    };
    const Case cases[] = {{false, {{359, 5}, {360, 70}, {361, 130}, {362, 195}}},
                          {true, {{361, 6}, {362, 70}, {359, 130}, {360, 190}}}};
    MakeVisual();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second ? "stage 2" : "stage 1");
        m_visual->ResetIntro();
        CQXModel* picture = c.second ? m_visual->m_pIntro2 : m_visual->m_pIntro1;
        std::map<unsigned, uint32_t> startedAt;
        std::map<unsigned, size_t> lastPlayed;
        int answer = 0, frames = 0;
        uint32_t lastStepFrame = 0, lastFrame = 0;
        for (; frames < 2000 && !answer; frames++) {
            answer = c.second ? Intro2() : Intro();
            if (answer) break;
            EXPECT_EQ(MusicRunning(3), 1);
            if (picture->m_uiCurFrame != lastFrame) {
                if (lastFrame > 0 && m_visual->m_nIntroPhase == VISUAL_PLAYING) {
                    EXPECT_EQ(frames - lastStepFrame, 3) << "one step every 48 ms";
                }
                lastStepFrame = frames;
                lastFrame = picture->m_uiCurFrame;
            }
            for (const auto& cue : c.cues) {
                if (!Playing(cue.first)) continue;
                if (!startedAt.count(cue.first)) startedAt[cue.first] = picture->m_uiCurFrame;
                // Never started again while it plays.
                EXPECT_GE(PlayedMs(cue.first), lastPlayed[cue.first]) << "slot " << cue.first;
                lastPlayed[cue.first] = PlayedMs(cue.first);
            }
        }
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(startedAt, c.cues);
        EXPECT_EQ(picture->m_uiCurFrame, 200u);
        EXPECT_EQ(MusicRunning(3), 0);
        for (const auto& cue : c.cues) g_pSound->stopSound(cue.first);
    }
}

// START does nothing while an intro fades in; once it plays, START starts
// the fade to black at once with the picture on its last frame.
TEST_F(VisualSceneTest, StartSkipsAnIntroOnlyOnceItHasFadedIn)
{
    MakeVisual();
    m_visual->ResetIntro();
    Script({0, SARRIK_KEY_START});
    Intro();
    Intro();
    EXPECT_EQ(m_visual->m_nIntroPhase, VISUAL_FADE_IN);
    FadeIn();
    const uint32_t frame = m_visual->m_pIntro1->m_uiCurFrame;
    EXPECT_LT(frame, 3u);
    Script({SARRIK_KEY_START});
    Intro();
    EXPECT_EQ(m_visual->m_nIntroPhase, VISUAL_FADE_OUT);
    EXPECT_EQ(m_visual->m_pIntro1->m_uiCurFrame, 200u);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_visual->UpdateIntro(now); }, 200), 200);
    EXPECT_EQ(MusicRunning(3), 0);
}

// The intro pictures show the skin of the intro-language setting.
TEST_F(VisualSceneTest, IntroPicturesShowTheSkinOfTheIntroLanguage)
{
    MakeVisual();
    for (uint32_t language : {0u, 1u, 2u}) {
        Settings()->introLanguage = language;
        m_visual->ResetIntro();
        Intro();
        Intro2();
        EXPECT_EQ(m_visual->m_pIntro1->m_ucSkinIndex, language);
        EXPECT_EQ(m_visual->m_pIntro2->m_ucSkinIndex, language);
    }
}

// The ending fades in, plays to its end at one frame per 48 ms, fades out
// and answers 1 with its music stopped; START does not skip it.
TEST_F(VisualSceneTest, EndingPlaysThroughWithoutASkip)
{
    MakeVisual(200, 40);
    m_visual->ResetEnding();
    std::vector<uint8_t> presses(400, 0);
    for (size_t i = 0; i < presses.size(); i += 2) presses[i] = SARRIK_KEY_START;
    Script(presses);
    int frames = 0, answer = 0;
    uint32_t playingFrames = 0;
    for (; frames < 1000 && !answer; frames++) {
        answer = Ending();
        if (!answer) {
            EXPECT_EQ(MusicRunning(10), 1);
        }
        if (m_visual->m_nEndingPhase == VISUAL_PLAYING) playingFrames++;
    }
    EXPECT_EQ(answer, 1);
    // 41 steps of 48 ms, the last of which starts the fade-out.
    EXPECT_EQ(playingFrames, 40u * 3 + 1);
    EXPECT_EQ(m_visual->m_pEnding->m_uiCurFrame, 40u);
    EXPECT_EQ(MusicRunning(10), 0);
}

// A damaged picture whose end frame reads below 0 counts as 0 frames long:
// the intro and the ending still end instead of waiting for ever.
TEST_F(VisualSceneTest, PicturesWithANegativeEndFrameStillEnd)
{
    MakeVisual(-5, -5);
    m_visual->Reset();
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_visual->UpdateIntro(now); }, 300), 300);
    EXPECT_EQ(m_visual->m_pIntro1->m_uiCurFrame, 0u);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_visual->UpdateEnding(now); }, 300), 300);
    EXPECT_EQ(m_visual->m_pEnding->m_uiCurFrame, 0u);
}

// Without any picture file each screen says which file it missed and still
// runs to its end.
TEST_F(VisualSceneTest, MissingPicturesAreReportedAndTheScreensStillEnd)
{
    MessageCapture messages;
    g_pGameFlow->LoadScenes(SCENE_VISUAL);
    m_visual = g_pVisual;
    const std::vector<std::string> texts = messages.Texts();
    for (const char* file : {"KICK_ANI.QX3", "WORD_ANI.QX3", "INTRO01.QX3", "INTRO02.QX3", "ENDING.QX3"}) {
        const bool found = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(file) != std::string::npos && t.find("Can't open File") != std::string::npos;
        });
        EXPECT_TRUE(found) << file;
    }
    m_visual->Reset();
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_visual->UpdateHowToPlay(now); }, 1000), 1000);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_visual->UpdateIntro(now); }, 300), 300);
    m_visual->ResetIntro();
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_visual->UpdateIntro2(now); }, 300), 300);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_visual->UpdateEnding(now); }, 300), 300);
}

}   // namespace
