// The game flow run frame by frame on the scripted board: the shared engine
// controls it owns, the heading wrap, the attract cycle's order, its sound
// muting and button hiding, coins and paid starts cutting it short, the
// game's order with and without the how-to-play screen, and the resets.
// Scenes that are not loaded answer "done" at once, so each screen here
// lasts one frame and the order of the states is what is seen.
#include "FlowFixture.h"

#include <gtest/gtest.h>

#include "DiskAudio.h"
#include "Mp3Fixture.h"
#include "ScreenPictureWriter.h"
#include "WavWriter.h"

#include "MusicClip.h"
#include "PlatformCounter.h"
#include "QXEffFade.h"
#include "SoundClip.h"
#include "SoundTable.h"
#include "TitleScene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// ---- construction ------------------------------------------------------------

TEST_F(GameFlowTest, OwnsTheFourSharedEngineControls)
{
    EXPECT_NE(g_pModelControl, nullptr);
    EXPECT_NE(g_pDraw3D, nullptr);
    EXPECT_NE(g_pObjControl, nullptr);
    EXPECT_NE(g_pOptControl, nullptr);
    FreeGameFlow();
    EXPECT_EQ(g_pModelControl, nullptr);
    EXPECT_EQ(g_pDraw3D, nullptr);
    EXPECT_EQ(g_pObjControl, nullptr);
    EXPECT_EQ(g_pOptControl, nullptr);
}

TEST_F(GameFlowTest, ConstructorClearsStatesAndLampPhases)
{
    g_pGameFlow->m_nStartLampPhase = 1;
    MakeGameFlow();
    EXPECT_EQ(g_pGameFlow->m_nAttractState, 0u);
    EXPECT_EQ(g_pGameFlow->m_nGameState, 0u);
    EXPECT_EQ(g_pGameFlow->m_nMode, 0u);
    EXPECT_EQ(g_pGameFlow->m_nStartLampPhase, 0u);
    EXPECT_EQ(g_pGameFlow->m_nSelectLampPhase, 0u);
}

// ---- heading -------------------------------------------------------------------

TEST_F(GameFlowTest, HeadingWrapsOneStepPerCall)
{
    struct Case {
        float before, after;
    } cases[] = {
        {725.0f, 365.0f},
        {365.0f, 5.0f},
        {-10.0f, 350.0f},
        {360.0f, 360.0f},
        {0.0f, 0.0f},
        {359.5f, 359.5f},
        {360.5f, 0.5f},
        {-400.0f, -40.0f},
    };
    for (const Case& c : cases) {
        float h = c.before;
        g_pGameFlow->WrapHeading(&h);
        EXPECT_FLOAT_EQ(h, c.after) << "from " << c.before;
    }
}

// ---- the attract cycle -----------------------------------------------------------

class AttractTest : public GameFlowTest {
protected:
    // The title scene with its pictures, the logo's sound and the title's
    // music loaded, on an output without a device whose clock stands
    // still; what it made is taken down again when it goes.
    struct AttractMedia {
        static const unsigned kLogoSound = 357;
        static const int kTitleMusic = 0;
        static const int kStageMusic = 7;
        static const unsigned kLoopSounds[2];   // the play scene's looping sounds
        // What the title scene draws with beyond the game flow's objects.
        static const uint32_t kTitleObjects = SERVICE_TEXTURES | SERVICE_FADE | SERVICE_DRAW25D;

        explicit AttractMedia(AttractTest* test)
        {
            qxt_UseNoAudioDriver();
            qxp_SetTestCounter(1000, 1000);
            std::vector<int16_t> samples(11025 * 4);
            for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(500 + i % 700);
            for (unsigned slot : {kLogoSound, kLoopSounds[0], kLoopSounds[1]})
                test->WriteFile(OnDisk(g_SoundTable[slot].pszPath), qxt_Wav16(samples, 1, 11025));
            qxt_WriteMp3("tone.mp3", qxt_ToneSamples(22050, 2, 440.0, 22050, 3000), 2, 22050);
            for (int clip : {kTitleMusic, kStageMusic})
                test->WriteFile(OnDisk(g_MusicTable[clip].pPath), test->ReadFile("tone.mp3"));
            for (const char* name : {"logo", "title_back", "title_vantrel", "insert_coin", "push_start"})
                qxt_WriteScreenPicture(std::string("gl/title/") + name + ".qx3", 100);
            // The empty slots and clips and the missing parade are reported.
            testing::internal::CaptureStderr();
            g_pSound->openManager(nullptr);
            g_pMusic->openInterfaces(nullptr);
            ServicesMake(kTitleObjects);
            g_pGameFlow->LoadScenes(SCENE_TITLE);
            testing::internal::GetCapturedStderr();
        }

        ~AttractMedia()
        {
            g_pGameFlow->UnloadScenes(SCENE_TITLE);
            ServicesFree(kTitleObjects);
            g_pMusic->closeInterfaces();
            g_pSound->closeManager();
            qxp_UseRealCounter();
        }

        static std::string OnDisk(const char* path)
        {
            std::string s(path);
            std::replace(s.begin(), s.end(), '\\', '/');
            return s;
        }

        // 1 while a music clip runs (started and not stopped).
        static int MusicRunning(int clip)
        {
            const CMusicClip* c = g_MusicTable[clip].pClip;
            return c != nullptr && c->m_bRunning ? 1 : 0;
        }
    };
};

const unsigned AttractTest::AttractMedia::kLoopSounds[2] = {448, 454};

TEST_F(AttractTest, LogoTitleHowToThenThreeDemonstrationsAlternatingThenTheLogoAgain)
{
    std::vector<uint32_t> seen;
    for (int i = 0; i < 21; i++) {
        Frame();
        seen.push_back(g_pGameFlow->m_nAttractState);
    }
    const std::vector<uint32_t> expected = {
        ATTRACT_TITLE,       // logo done
        ATTRACT_HOWTOPLAY,   // title done
        ATTRACT_HOWTO_RUN,   // the first demonstration after power-on is the how-to run
        ATTRACT_LOOP_END,
        ATTRACT_TITLE,   // loop 1
        ATTRACT_HOWTOPLAY,
        ATTRACT_DEMO_GAME,   // then the demonstration game
        ATTRACT_LOOP_END,
        ATTRACT_TITLE,   // loop 2
        ATTRACT_HOWTOPLAY,
        ATTRACT_HOWTO_RUN,
        ATTRACT_LOOP_END,
        ATTRACT_LOGO,   // after the third demonstration: the logo
        ATTRACT_TITLE,
        ATTRACT_HOWTOPLAY,
        ATTRACT_DEMO_GAME,   // the alternation goes on across logos
        ATTRACT_LOOP_END,
        ATTRACT_TITLE,
        ATTRACT_HOWTOPLAY,
        ATTRACT_HOWTO_RUN,
        ATTRACT_LOOP_END,
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(g_pGameFlow->m_nMode, 0u);
}

TEST_F(AttractTest, LoopCountAndCycleCountTheDemonstrations)
{
    struct After {
        int frames;
        uint32_t loop, cycle, toggle;
    } checks[] = {
        {3, 0, 0, 1},    // the how-to run has started
        {5, 1, 1, 1},    // its loop end
        {9, 2, 2, 0},    // the demonstration game's
        {13, 0, 3, 1},   // the third: loop count back to 0
        {18, 1, 0, 0},   // the fourth: cycle back to 0
    };
    int done = 0;
    for (const After& a : checks) {
        while (done < a.frames) {
            Frame();
            done++;
        }
        EXPECT_EQ(g_pGameFlow->m_nLoopCount, a.loop) << "after " << a.frames;
        EXPECT_EQ(g_pGameFlow->m_nAttractCycle, a.cycle) << "after " << a.frames;
        EXPECT_EQ(g_pGameFlow->m_nDemoToggle, a.toggle) << "after " << a.frames;
    }
}

TEST_F(AttractTest, SoundRuleBySettingAndCycle)
{
    struct Case {
        uint32_t setting, cycle;
        int muted;
    } cases[] = {
        {0, 0, 0},
        {0, 3, 0},
        {1, 0, 1},
        {1, 1, 1},
        {1, 2, 1},
        {1, 3, 0},
        {2, 0, 1},
        {2, 3, 1},
    };
    for (const Case& c : cases) {
        Settings()->attractSound = c.setting;
        g_pGameFlow->m_nAttractCycle = c.cycle;
        EXPECT_EQ(g_pGameFlow->IsAttractMuted(), c.muted) << c.setting << " " << c.cycle;
    }

    // What the rule does: the logo's sound and the title's music, started
    // by the attract screens in a muted frame, are not heard; in a frame
    // that is not muted they play.
    AttractMedia media(this);
    ASSERT_NE(g_SoundTable[media.kLogoSound].pClip, nullptr);
    ASSERT_NE(g_MusicTable[media.kTitleMusic].pClip, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " cycle " << c.cycle);
        Settings()->attractSound = c.setting;

        g_pSound->stopSound(media.kLogoSound);
        g_pGameFlow->m_nAttractCycle = c.cycle;
        g_pGameFlow->m_nAttractState = ATTRACT_LOGO;
        g_pTitle->ResetLogo();
        Frame();
        ASSERT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_LOGO);
        EXPECT_EQ(g_pSound->isPlaySound(media.kLogoSound), c.muted ? 0 : 1) << "the logo's sound";

        g_pMusic->stopAll();
        g_pGameFlow->m_nAttractCycle = c.cycle;
        g_pGameFlow->m_nAttractState = ATTRACT_TITLE;
        g_pTitle->ResetTitle();
        Frame();
        ASSERT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_TITLE);
        const CMusicClip* clip = g_MusicTable[media.kTitleMusic].pClip;
        EXPECT_EQ(clip->m_bRunning ? 1 : 0, c.muted ? 0 : 1) << "the title's music";
    }
}

TEST_F(AttractTest, LibrariesAreUnlockedAfterEveryAttractFrame)
{
    Settings()->attractSound = 2;
    for (int i = 0; i < 8; i++) {
        Frame();
        EXPECT_EQ(g_pSound->m_nLock, 0);
        EXPECT_EQ(g_pMusic->m_nLock, 0);
    }
}

TEST_F(AttractTest, ButtonsOfTheUpdateAreGivenBackAfterTheFrame)
{
    Script({SARRIK_KEY_LSELECT | SARRIK_KEY_TEST});
    Frame();
    EXPECT_EQ(g_bKeyExc, SARRIK_KEY_LSELECT | SARRIK_KEY_TEST);
}

TEST_F(AttractTest, CoinCutsTheHowToPlayAndBothDemonstrations)
{
    for (uint32_t state : {ATTRACT_HOWTOPLAY, ATTRACT_HOWTO_RUN, ATTRACT_DEMO_GAME}) {
        g_pGameFlow->m_nAttractState = state;
        g_pGameFlow->m_nLoopCount = 0;
        Script({SARRIK_KEY_SERVICE});
        Frame();
        EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_TITLE) << "from " << state;
    }
    EXPECT_EQ(g_nCredits, 3);   // each SERVICE counted as a coin
}

TEST_F(AttractTest, CoinOrPaidStartStopsTheLoopSoundsAndTheMusic)
{
    // A coin that cuts an attract screen short, or a paid start, stops the
    // play scene's looping sounds and the music; other sounds play on. A
    // coin during the title stops nothing.
    AttractMedia media(this);
    for (unsigned slot : media.kLoopSounds) ASSERT_NE(g_SoundTable[slot].pClip, nullptr);
    ASSERT_NE(g_MusicTable[media.kStageMusic].pClip, nullptr);
    Settings()->attractSound = 0;
    Settings()->startCredits = 0;   // a start costs 1
    struct Case {
        const char* what;
        uint32_t state;
        uint8_t button;
        int credits;
        uint32_t stateAfter;
        int stopped;
    } cases[] = {
        {"coin in the how-to play", ATTRACT_HOWTOPLAY, SARRIK_KEY_COIN, 0, ATTRACT_TITLE, 1},
        {"coin in the demonstration game", ATTRACT_DEMO_GAME, SARRIK_KEY_SERVICE, 0, ATTRACT_TITLE, 1},
        {"coin in the logo", ATTRACT_LOGO, SARRIK_KEY_COIN, 0, ATTRACT_TITLE, 1},
        {"coin in the title", ATTRACT_TITLE, SARRIK_KEY_COIN, 0, ATTRACT_TITLE, 0},
        {"paid start in the title", ATTRACT_TITLE, SARRIK_KEY_START, 3, ATTRACT_PRESS_START, 1},
        {"paid start in the how-to run", ATTRACT_HOWTO_RUN, SARRIK_KEY_START, 3, ATTRACT_PRESS_START, 1},
        {"START without credits", ATTRACT_TITLE, SARRIK_KEY_START, 0, ATTRACT_TITLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_nCredits = c.credits;
        g_pGameFlow->m_nAttractState = c.state;
        g_pGameFlow->m_nLoopCount = 0;
        g_pTitle->ResetLogo();
        g_pTitle->ResetTitle();
        for (unsigned slot : media.kLoopSounds) g_pSound->playSound(slot, 1);
        g_pSound->playSound(media.kLogoSound, 0);
        g_pMusic->play(media.kStageMusic);
        Script({c.button});
        Frame();
        EXPECT_EQ(g_pGameFlow->m_nAttractState, c.stateAfter);
        for (unsigned slot : media.kLoopSounds)
            EXPECT_EQ(g_pSound->isPlaySound(slot), c.stopped ? 0 : 1) << "slot " << slot;
        EXPECT_EQ(media.MusicRunning(media.kStageMusic), c.stopped ? 0 : 1) << "the stage music";
        EXPECT_EQ(g_pSound->isPlaySound(media.kLogoSound), 1) << "other sounds play on";
        g_pSound->stopSoundAll();
        g_pMusic->stopAll();
    }
}

TEST_F(AttractTest, PaidStartBeginsPressStartAndItsEndBeginsTheGame)
{
    g_nCredits = 3;
    Frame();   // logo -> title
    Script({SARRIK_KEY_START, 0, SARRIK_KEY_START});
    Frame();
    EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_PRESS_START);
    EXPECT_EQ(g_nCredits, 2);
    EXPECT_EQ(g_pGameFlow->m_nMode, 0u);
    Frame();   // the press-start screen ends: the game begins
    EXPECT_EQ(g_pGameFlow->m_nMode, 1u);
    EXPECT_EQ(g_pGameFlow->m_nGameState, GAME_HOWTOPLAY);
    // The board's outputs went to rest when the game began.
    bool initialized = false;
    for (const SarrikOutput_t& o : qxp_SarrikOutputLog())
        if (o.kind == SARRIK_OUT_INITIALIZE) initialized = true;
    EXPECT_TRUE(initialized);
}

TEST_F(AttractTest, StartDuringPressStartTakesNoMoreCredits)
{
    g_nCredits = 5;
    g_pGameFlow->m_nAttractState = ATTRACT_PRESS_START;
    Script({SARRIK_KEY_START});
    Frame();
    EXPECT_EQ(g_nCredits, 5);
    EXPECT_EQ(g_pGameFlow->m_nMode, 1u);
}

TEST_F(AttractTest, StartWithoutEnoughCreditsDoesNothing)
{
    Settings()->startCredits = 1;   // a start costs 2
    g_nCredits = 1;
    Frame();
    Script({SARRIK_KEY_START});
    Frame();
    EXPECT_NE(g_pGameFlow->m_nAttractState, ATTRACT_PRESS_START);
    EXPECT_EQ(g_nCredits, 1);
}

TEST_F(AttractTest, CoinAndStartInOneFrameEndInPressStart)
{
    g_pGameFlow->m_nAttractState = ATTRACT_DEMO_GAME;
    Script({SARRIK_KEY_COIN | SARRIK_KEY_START});
    Frame();
    EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_PRESS_START);
    EXPECT_EQ(g_nCredits, 0);   // the coin's credit paid the start
}

// ---- the game --------------------------------------------------------------------

class GameTest : public GameFlowTest {
protected:
    // Starts a game from the attract cycle with one credit and START.
    void BeginGame()
    {
        g_nCredits = 1;
        Script({SARRIK_KEY_START});
        Frame();
        ASSERT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_PRESS_START);
        Frame();
        ASSERT_EQ(g_pGameFlow->m_nMode, 1u);
    }

    // The game states of the next frames until the game is over.
    std::vector<uint32_t> GameStates()
    {
        std::vector<uint32_t> states;
        for (int i = 0; i < 50 && g_pGameFlow->m_nMode == 1; i++) {
            states.push_back(g_pGameFlow->m_nGameState);
            Frame();
        }
        return states;
    }
};

TEST_F(GameTest, ShowInstructionOnStartsAtTheHowToPlay)
{
    Settings()->showInstruction = 1;
    BeginGame();
    const std::vector<uint32_t> expected = {GAME_HOWTOPLAY, GAME_SELECT, GAME_INTRO1, GAME_STAGE,
                                            GAME_RESULT1, GAME_RESULT2, GAME_ENDING};
    EXPECT_EQ(GameStates(), expected);
    EXPECT_EQ(g_pGameFlow->m_nMode, 0u);
    EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_LOGO);
}

TEST_F(GameTest, ShowInstructionOffStartsAtTheSelectScreen)
{
    Settings()->showInstruction = 0;
    BeginGame();
    EXPECT_EQ(g_pGameFlow->m_nGameState, GAME_SELECT);
}

TEST_F(GameTest, SecondIntroLeadsIntoTheStage)
{
    BeginGame();
    g_pGameFlow->m_nGameState = GAME_INTRO2;
    Frame();
    EXPECT_EQ(g_pGameFlow->m_nGameState, GAME_STAGE);
}

TEST_F(GameTest, GameOverReturnsToTheLogoWithTheCountersCleared)
{
    BeginGame();
    g_pGameFlow->m_nLoopCount = 2;
    g_pGameFlow->m_nDemoToggle = 1;
    g_pGameFlow->m_nAttractCycle = 3;
    g_pGameFlow->m_nAttractState = ATTRACT_DEMO_GAME;
    g_pGameFlow->m_nGameState = GAME_ENDING;
    Frame();
    EXPECT_EQ(g_pGameFlow->m_nMode, 0u);
    EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_LOGO);
    EXPECT_EQ(g_pGameFlow->m_nLoopCount, 0u);
    EXPECT_EQ(g_pGameFlow->m_nDemoToggle, 0u);
    EXPECT_EQ(g_pGameFlow->m_nAttractCycle, 0u);
}

TEST_F(GameTest, CoinsCountDuringTheGameToo)
{
    BeginGame();
    Script({SARRIK_KEY_COIN});
    Frame();
    EXPECT_EQ(g_nCredits, 1);
    EXPECT_EQ(g_pGameFlow->m_bCoinSeen, 1u);
    Frame();
    EXPECT_EQ(g_pGameFlow->m_bCoinSeen, 0u);
}

// ---- resets ------------------------------------------------------------------------

TEST_F(GameFlowTest, ResetAllClearsEverythingButTheLampPhases)
{
    g_pGameFlow->m_bCoinSeen = 1;
    g_pGameFlow->m_nAttractState = 4;
    g_pGameFlow->m_nGameState = 6;
    g_pGameFlow->m_nMode = 1;
    g_pGameFlow->m_nStartLampPhase = 1;
    g_pGameFlow->m_nSelectLampPhase = 1;
    g_pGameFlow->m_nLoopCount = 2;
    g_pGameFlow->m_nDemoToggle = 1;
    g_pGameFlow->m_nAttractCycle = 3;
    g_nCredits = 12;
    g_nCoinCount = 3;
    g_pGameFlow->ResetAll();
    EXPECT_EQ(g_pGameFlow->m_bCoinSeen, 0u);
    EXPECT_EQ(g_pGameFlow->m_nAttractState, 0u);
    EXPECT_EQ(g_pGameFlow->m_nGameState, 0u);
    EXPECT_EQ(g_pGameFlow->m_nMode, 0u);
    EXPECT_EQ(g_pGameFlow->m_nStartLampPhase, 1u);
    EXPECT_EQ(g_pGameFlow->m_nSelectLampPhase, 1u);
    EXPECT_EQ(g_pGameFlow->m_nLoopCount, 0u);
    EXPECT_EQ(g_pGameFlow->m_nDemoToggle, 0u);
    EXPECT_EQ(g_pGameFlow->m_nAttractCycle, 0u);
    EXPECT_EQ(g_nCredits, 0);
    EXPECT_EQ(g_nCoinCount, 0);
}

}   // namespace

// ---- with the program's real scenes ------------------------------------------------------

#include "BootFixture.h"
#include "PlayScene.h"

namespace {

class GameFlowScenesTest : public BootTest {
protected:
    // Frames until pred holds, at most limit; answers whether it came.
    template <class P>
    bool RunWhileNot(P pred, int limit)
    {
        for (int i = 0; i < limit; i++) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
};

TEST_F(GameFlowScenesTest, LoadedScenesRunTheAttractIntoAPaidGameAndAreDeletedAtShutdown)
{
    ASSERT_TRUE(Boot());
    Frame();   // the loading screen loads the scenes (no asset tree here)
    EXPECT_NE(g_pPlayerEffect, nullptr);
    EXPECT_NE(g_pTitle, nullptr);
    EXPECT_NE(g_pVisual, nullptr);
    EXPECT_NE(g_pSelect, nullptr);
    EXPECT_NE(g_pPlayScene, nullptr);
    EXPECT_NE(g_pResult, nullptr);
    g_nBootState = BOOT_RESET;   // past the calibration and the boot screens
    Frame();
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_LOGO);
    // The logo plays and fades out, then the title shows.
    EXPECT_TRUE(RunWhileNot([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 600));
    // A coin keeps the title; START with the credit begins the press-start screen.
    qxp_SarrikRunScript(Buttons({SARRIK_KEY_COIN, 0}));
    Frame();
    Frame();
    EXPECT_EQ(g_nCredits, 1);
    EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_TITLE);
    qxp_SarrikRunScript(Buttons({SARRIK_KEY_START, 0}));
    Frame();
    EXPECT_EQ(g_pGameFlow->m_nAttractState, ATTRACT_PRESS_START);
    EXPECT_EQ(g_nCredits, 0);
    // The fade to black ends the attract; the game begins at the how-to-play.
    EXPECT_TRUE(RunWhileNot([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600));
    EXPECT_EQ(g_pGameFlow->m_nGameState, GAME_HOWTOPLAY);
    // START skips the how-to-play: the select screen follows.
    qxp_SarrikRunScript(Buttons({SARRIK_KEY_START, 0}));
    Frame();
    EXPECT_EQ(g_pGameFlow->m_nGameState, GAME_SELECT);
    qxp_DestroyWindow(g_hWnd);
    EXPECT_EQ(g_pGameFlow, nullptr);
    EXPECT_EQ(g_pTitle, nullptr);
    EXPECT_EQ(g_pPlayScene, nullptr);
    EXPECT_EQ(g_pPlayerEffect, nullptr);
}

TEST_F(GameFlowScenesTest, LoadedScenesRunTheAttractThroughTheRecordedHowToRun)
{
    ASSERT_TRUE(Boot());
    Frame();   // the scenes load
    g_nBootState = BOOT_RESET;
    Frame();
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    // Each state change of the attract, in order, until the first loop ends.
    std::vector<uint32_t> seen = {g_pGameFlow->m_nAttractState};
    for (int i = 0; i < 20000 && g_pGameFlow->m_nLoopCount == 0; i++) {
        Frame();
        if (g_pGameFlow->m_nAttractState != seen.back()) seen.push_back(g_pGameFlow->m_nAttractState);
    }
    const std::vector<uint32_t> expected = {ATTRACT_LOGO, ATTRACT_TITLE, ATTRACT_HOWTOPLAY, ATTRACT_HOWTO_RUN,
                                            ATTRACT_LOOP_END, ATTRACT_TITLE};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(g_pPlayScene->m_nStageIndex, static_cast<uint32_t>(PLAYSTAGE_HOWTO));
    EXPECT_EQ(g_pSound->m_nLock, 0);
}

}   // namespace
