// End-to-end tests of the game program run in-process through whole
// cycles: the program's own start-up, frame tick and shutdown on the real
// window and GL context, the performance counter injected (one count per
// millisecond, 16 ms per frame) and the I/O board on a scripted input.
//
// One cycle: start-up, the boot screens (loading, power-on calibration,
// system check, warning, reset), the attract cycle into the demonstration
// game, a coin that cuts it short, START, the how-to-play skipped, the
// character select chosen with the selectors, the stage-1 intro, stage 1
// ridden with the pedals until its time runs out, the continue countdown
// run out, game over (with a name entry when the score beats the ranking),
// back to the attract, and Escape. It runs with no asset tree at all (every
// missing file is reported and the game goes on) and with a small
// synthetic one (the three maps, the rider's models, the fonts, the screen
// pictures, some sounds and music clips and both recorded runs), so the
// world, the rider and the movement control really run. Further cases
// clear both stages through the results and the ending with a paid
// continue, and enter and leave the operator test mode by TEST from the
// attract and from the middle of a stage. Every frame must leave GL without
// an error and its matrix stacks balanced.
#include "TempDir.h"

#include "FontAtlas.h"
#include "HistoryWriter.h"
#include "MessageCapture.h"
#include "Mp3Fixture.h"
#include "PlayWorldWriter.h"
#include "RiderWriter.h"
#include "ScreenPictureWriter.h"
#include "WavWriter.h"

#include "Boot.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "MainWindow.h"
#include "PlayScene.h"
#include "Ranking.h"
#include "SelectScene.h"
#include "TestMode.h"
#include "World.h"

#include "PlatformCounter.h"
#include "PlatformKeys.h"
#include "PlatformWindow.h"
#include "Sarrik.h"
#include "SarrikScript.h"

#include <GL/gl.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The board at rest: no button, no step, the wheel left to the simulated one.
SarrikInput_t Rest()
{
    return SarrikInput_t();
}

// One update with these buttons held.
SarrikInput_t Held(uint8_t buttons)
{
    SarrikInput_t in;
    in.buttons = buttons;
    return in;
}

// Pedalling: a step every fourth update, the feet in turn, at strength 200,
// the wheel a little to the right of centre.
SarrikInput_t Pedal(int frame)
{
    SarrikInput_t in;
    in.handle = 140;
    if (frame % 8 == 0) {
        in.lStep = 1;
        in.lDif = 200;
    } else if (frame % 8 == 4) {
        in.rStep = 1;
        in.rDif = 200;
    }
    return in;
}

// Recorded pedalling for the demonstrations: the feet in turn, each step
// held two frames, the wheel a little to the right; frames long.
std::string PedalHistory(int frames)
{
    std::vector<qxt_HisRecord> records;
    for (int i = 0; i < frames / 4; i++) {
        records.push_back({200, 1, 0, 0, 140, 0, 1});
        records.push_back({0, 0, 200, 1, 140, 0, 1});
    }
    return qxt_HisBytes(records);
}

// The screen pictures of the front-end screens and the ranking: path, last
// frame and skins, each long enough for the frames its screen plays.
struct Picture {
    const char* path;
    int lastFrame;
    int skins;
};
const Picture kPictures[] = {
    {"gl/title/logo.qx3", 20, 0},
    {"gl/title/title_back.qx3", 40, 0},
    {"gl/title/title_vantrel.qx3", 40, 0},
    {"gl/title/insert_coin.qx3", 10, 0},
    {"gl/title/push_start.qx3", 10, 0},
    {"gl/title/sub/sub_obrend.qx3", 8, 0},
    {"gl/title/sub/sub_marisk.qx3", 8, 0},
    {"gl/title/sub/sub_pimla.qx3", 8, 0},
    {"gl/title/sub/sub_tovik.qx3", 8, 0},
    {"gl/visual/howtoplay/kick_ani.qx3", 150, 0},
    {"gl/visual/howtoplay/word_ani.qx3", 150, 0},
    {"gl/visual/intro/stage1/intro01.qx3", 200, 3},
    {"gl/visual/intro/stage2/intro02.qx3", 200, 3},
    {"gl/visual/ending/ending.qx3", 30, 0},
    {"gl/visual/result/result1/result1.qx3", 30, 2},
    {"gl/visual/result/result1/resultx.qx3", 5, 0},
    {"gl/visual/result/result2/result2.qx3", 110, 8},
    {"gl/select/select_tarrow.qx3", 60, 0},
    {"gl/select/select_barrow.qx3", 70, 0},
    {"gl/select/select_pedallr.qx3", 45, 0},
    {"gl/select/select_man.qx3", 270, 4},
    {"gl/select/select_girl.qx3", 270, 4},
    {"gl/select/select_black.qx3", 270, 4},
    {"gl/select/select_boy.qx3", 270, 4},
    {"gl/char/player/obrend_select.qx3", 120, 2},
    {"gl/char/player/marisk_select.qx3", 120, 2},
    {"gl/char/player/pimla_select.qx3", 120, 2},
    {"gl/char/player/tovik_select.qx3", 120, 2},
    {"gl/select/select_cman.qx3", 30, 2},
    {"gl/select/select_cgirl.qx3", 30, 2},
    {"gl/select/select_cblack.qx3", 30, 2},
    {"gl/select/select_cboy.qx3", 30, 2},
    {"gl/ranking/1st.qx3", 40, 0},
    {"gl/ranking/2nd.qx3", 40, 0},
    {"gl/ranking/3rd.qx3", 40, 0},
    {"gl/ranking/4st.qx3", 40, 0},
    {"gl/ranking/5st.qx3", 40, 0},
};

// Sound slots heard in a cycle (coin, logo, title call, select, narration,
// markers, bonus count, ranking, time over) and their files.
const char* const kSounds[] = {
    "sound/effect/001.wav", "sound/effect/002.wav", "sound/effect/003.wav", "sound/effect/004.wav",
    "sound/effect/006.wav", "sound/effect/007.wav", "sound/effect/008.wav", "sound/effect/010.wav",
    "sound/effect/011.wav", "sound/effect/012.wav", "sound/effect/013.wav", "sound/effect/015.wav",
    "sound/effect/120.wav", "sound/narration/01.wav", "sound/narration/05.wav", "sound/narration/15.wav",
};

// The music clips of the title, how-to-play, select, intro, results, the
// three stage tracks and the ending: short, so they end and loop.
const char* const kMusic[] = {
    "show/title.mp3", "show/howto.mp3", "show/select.mp3", "show/intro.mp3", "show/stageclear.mp3",
    "show/bgmrockmix01.mp3", "show/bgmrockmix02.mp3", "show/bgmrockmix03.mp3", "show/ending.mp3",
};

// The small asset tree: the three maps with their option layers, the
// rider's models, the fonts, the screen pictures, some sounds and the music
// clips, and both recorded runs.
void WriteSmallAssetTree()
{
    qxt_WritePlayWorld();
    qxt_WriteRiderModels();
    qxt_WriteFile("gl/fonts/ascii.tga", qxt_MakeFontAtlasTGA(256, 256, 16, 16));
    qxt_WriteFile("gl/fonts/ascii27.tga", qxt_MakeFontAtlasTGA(256, 256, 10, 8));
    qxt_WriteFile("gl/fonts/num57.tga", qxt_MakeFontAtlasTGA(256, 256, 4, 3));
    qxt_WriteFile("gl/fonts/digit.tga", qxt_MakeFontAtlasTGA(128, 64, 8, 2));
    for (const Picture& p : kPictures) ASSERT_TRUE(qxt_WriteScreenPicture(p.path, p.lastFrame, p.skins)) << p.path;
    const std::string tone = qxt_Wav16(qxt_ToneSamples(2205, 1, 440.0, 22050, 8000), 1, 22050);
    for (const char* path : kSounds) ASSERT_TRUE(qxt_WriteFile(path, tone)) << path;
    const std::vector<int16_t> clip = qxt_ToneSamples(22050 / 4, 2, 330.0, 22050, 8000);
    for (const char* path : kMusic) ASSERT_TRUE(qxt_WriteMp3(path, clip, 2, 22050)) << path;
    qxt_WriteFile("history/howtogame.his", PedalHistory(2400));
    qxt_WriteFile("history/demogame.his", PedalHistory(2400));
}

// A u32 word of block A of a settings file.
uint32_t SettingsWord(const std::string& cfg, int word)
{
    uint32_t v = 0;
    if (cfg.size() >= 44) std::memcpy(&v, &cfg[static_cast<size_t>(word) * 4], 4);
    return v;
}

}   // namespace

class GameCycleTest : public TempDirTest {
protected:
    void TearDown() override
    {
        if (g_hWnd) qxp_DestroyWindow(g_hWnd);
        qxp_Msg msg;
        while (qxp_PeekMessage(msg, true)) {
        }
        qxp_SarrikEndScript();
        qxp_UseRealCounter();
        TempDirTest::TearDown();
    }

    // The program's start-up with the counter at 5000 ms; the window's
    // first events are dispatched.
    bool Start()
    {
        qxp_SetTestCounter(5000, 1000);
        qxp_SarrikRunScript({});
        if (StartGame() != 1) return false;
        Pump();
        return g_bAppActive == 1;
    }

    // What the message loop does between frames: every waiting message
    // dispatched; a quit message ends the program.
    void Pump()
    {
        qxp_Msg msg;
        while (qxp_PeekWindowMessage(msg, false)) {
            qxp_PeekMessage(msg, true);
            if (msg.message == WM_QUIT) {
                m_bQuit = true;
                return;
            }
            qxp_DispatchMessage(msg);
        }
    }

    // One pass of the loop 16 ms after the last frame: messages, then the
    // frame tick (which runs exactly one frame).
    void Frame()
    {
        Pump();
        qxp_AdvanceTestCounter(16);
        FrameTick();
        m_nFrames++;
        Trace();
        CheckGL();
    }

    // Every frame leaves no GL error and both matrix stacks as it found
    // them; the first frame that does not is kept.
    void CheckGL()
    {
        GLint modelView = 0, projection = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
        const GLenum error = glGetError();
        if ((modelView != 1 || projection != 1 || error != GL_NO_ERROR) && m_sGLFault.empty()) {
            std::ostringstream s;
            s << "frame " << m_nFrames << " (" << State() << "): model-view depth " << modelView
              << ", projection depth " << projection << ", GL error 0x" << std::hex << error;
            m_sGLFault = s.str();
        }
    }

    // Runs frames with the board reading input(i) at the i-th of them until
    // done() holds after a frame, at most limit frames; answers whether it
    // got there. The script is laid out ahead for the whole limit.
    bool RunUntil(const std::function<bool()>& done, int limit,
                  const std::function<SarrikInput_t(int)>& input = [](int) { return Rest(); })
    {
        std::vector<SarrikInput_t> script;
        for (int i = 0; i < limit; i++) script.push_back(input(i));
        qxp_SarrikRunScript(script);
        for (int i = 0; i < limit; i++) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // Runs n frames on these inputs.
    void RunFrames(int n, const std::function<SarrikInput_t(int)>& input = [](int) { return Rest(); })
    {
        RunUntil([] { return false; }, n, input);
    }

    // A button held for one frame and let go in the next.
    void Press(uint8_t button)
    {
        RunFrames(2, [button](int i) { return i == 0 ? Held(button) : Rest(); });
    }

    // The states the program is in, as one line.
    static std::string State()
    {
        std::ostringstream s;
        s << "boot " << g_nBootState;
        if (g_pGameFlow) {
            s << " mode " << g_pGameFlow->m_nMode << " attract " << g_pGameFlow->m_nAttractState << " game "
              << g_pGameFlow->m_nGameState;
        }
        if (g_pPlayScene) s << " play " << g_pPlayScene->m_nPlayState;
        if (g_pTestMode) s << " test " << g_pTestMode->m_nState;
        return s.str();
    }

    // Keeps every change of state with the frame it happened in.
    void Trace()
    {
        const std::string now = State();
        if (now != m_sLastState) m_trace.push_back("frame " + std::to_string(m_nFrames) + ": " + now);
        m_sLastState = now;
    }

    // The state changes so far, one a line.
    std::string Log() const
    {
        std::string all;
        for (const std::string& line : m_trace) all += line + "\n";
        return all;
    }

    // Boot and the attract cycle into the recorded demonstration game:
    // logo, title, how-to-play, the recorded how-to run (map 0), title,
    // how-to-play, then 400 frames of the demonstration game (map 1).
    void BootAndAttract()
    {
        ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
        // The power-on calibration saved the settings.
        EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
        EXPECT_EQ(g_pGameFlow->m_nMode, static_cast<uint32_t>(FLOW_ATTRACT));
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_HOWTO_RUN; }, 20000)) << Log();
        EXPECT_EQ(g_pWorld->m_nCurrentMap, 0u);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 20000)) << Log();
        EXPECT_EQ(g_pGameFlow->m_nLoopCount, 1u);
        EXPECT_EQ(g_pGameFlow->m_nDemoToggle, 1u);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_DEMO_GAME; }, 20000)) << Log();
        EXPECT_EQ(g_pWorld->m_nCurrentMap, 1u);
        const CQXVector from = g_vPlayerPos;
        RunFrames(400);
        ASSERT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_DEMO_GAME)) << Log();
        const CQXVector d = g_vPlayerPos - from;
        m_fDemoRidden = d.x * d.x + d.y * d.y;
    }

    // A coin during the demonstration game cuts it short for the title;
    // it is counted and saved at once, and the settings file holds the
    // stored calibration and tuning, not the demonstration's. Then START:
    // the press-start screen and the game's first screen.
    void CoinAndStart()
    {
        const std::string before = ReadFile("x.cfg");
        Press(SARRIK_KEY_COIN);
        EXPECT_EQ(g_nCredits, 1);
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_TITLE));
        std::string after = ReadFile("x.cfg");
        ASSERT_EQ(after.size(), 1153u);
        EXPECT_EQ(SettingsWord(after, 10), 1u);
        std::memcpy(&after[40], &before[40], 4);
        EXPECT_EQ(after, before);
        Press(SARRIK_KEY_START);
        EXPECT_EQ(g_nCredits, 0);
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_PRESS_START));
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
        // The show-instruction setting is on: the how-to-play comes first.
        EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_HOWTOPLAY));
    }

    // START skips the how-to-play; the select screen is answered with the
    // selectors: RIGHT and START (character 1), RIGHT and START (skin 1),
    // LEFT and START (left foot). Then the intro runs into stage 1.
    void SelectAndIntro()
    {
        RunFrames(5);
        Press(SARRIK_KEY_START);
        ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT)) << Log();
        RunFrames(10);
        Press(SARRIK_KEY_RSELECT);
        EXPECT_EQ(g_pSelect->m_nCharacter, 1u);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pSelect->m_nStep == 1; }, 2000)) << Log();
        RunFrames(10);
        Press(SARRIK_KEY_RSELECT);
        EXPECT_EQ(g_pSelect->m_nSkin, 1u);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pSelect->m_nStep == 2; }, 2000)) << Log();
        RunFrames(10);
        Press(SARRIK_KEY_LSELECT);
        EXPECT_EQ(g_pSelect->m_nFoot, 0u);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState != GAME_SELECT; }, 2000)) << Log();
        EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_INTRO1));
        EXPECT_EQ(GetSelectedCharacter(), 1);
        EXPECT_EQ(GetSelectedSkin(), 1);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
        EXPECT_EQ(g_pPlayScene->m_nStageIndex, static_cast<uint32_t>(PLAYSTAGE_1));
        EXPECT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_PLAY));
    }

    // Stage 1 until its time runs out: the intro walk first, then pedalling
    // for the rest of the play time. Answers the distance ridden.
    float RideUntilTimeOver()
    {
        const int32_t playTime = g_pPlayScene->m_nPlayTime;
        EXPECT_EQ(playTime, 65);   // difficulty 3
        EXPECT_TRUE(RunUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000)) << Log();
        EXPECT_EQ(g_pPlayScene->m_bTimeCountdown, 1u);
        const CQXVector from = g_vPlayerPos;
        const int limit = (playTime + 5) * 1000 / 16;
        EXPECT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_PLAY; }, limit, Pedal)) << Log();
        // Every stage frame sent the vibration level and a wheel command.
        int vibrations = 0, steering = 0;
        for (const SarrikOutput_t& out : qxp_SarrikOutputLog()) {
            vibrations += out.kind == SARRIK_OUT_VIBRATION;
            steering += out.kind == SARRIK_OUT_STEERING;
        }
        EXPECT_GE(vibrations, playTime * 1000 / 16);
        EXPECT_GE(steering, playTime * 1000 / 16);
        EXPECT_EQ(g_pPlayScene->m_bTimeOver, 1u);
        EXPECT_EQ(g_pPlayScene->m_nTimeLeft, 0);
        const CQXVector d = g_vPlayerPos - from;
        return d.x * d.x + d.y * d.y;
    }

    // Time over, the continue prompt with its countdown run out, and the
    // game over back to the attract (through the name entry when the score
    // beats the ranking's last row).
    void ContinueRunsOutToAttract(bool nameEntry)
    {
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState == PLAYSTATE_CONTINUE; }, 3000)) << Log();
        EXPECT_EQ(g_pPlayScene->m_nContinues, 1);
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_CONTINUE; }, 20 * 1000 / 16))
            << Log();
        if (nameEntry) {
            ASSERT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_NAME_ENTRY)) << Log();
            // Three letters: each changed with a selector and confirmed.
            for (int letter = 0; letter < 3; letter++) {
                RunFrames(5);
                Press(SARRIK_KEY_RSELECT);
                Press(SARRIK_KEY_START);
            }
            ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_NAME_ENTRY; }, 60 * 1000 / 16))
                << Log();
        }
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 3000)) << Log();
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));
        RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 1000);
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_TITLE)) << Log();
    }

    // Escape: the window closes and the program takes itself down.
    void Close()
    {
        EXPECT_EQ(m_sGLFault, "");
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, true);
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, false);
        for (int i = 0; i < 10 && !m_bQuit; i++) Pump();
        EXPECT_TRUE(m_bQuit);
        EXPECT_EQ(g_hWnd, nullptr);
        EXPECT_EQ(g_pGameFlow, nullptr);
        EXPECT_EQ(g_pConfig, nullptr);
    }

    // The whole cycle; nameEntry: the ride's score is made to beat the
    // ranking's last row so that the name entry runs.
    void WholeCycle(bool nameEntry, float* ridden)
    {
        ASSERT_TRUE(Start());
        BootAndAttract();
        if (HasFatalFailure()) return;
        CoinAndStart();
        if (HasFatalFailure()) return;
        SelectAndIntro();
        if (HasFatalFailure()) return;
        if (nameEntry) {
            // The points of a delivery, counted in by the play scene's tally.
            g_pPlayScene->m_nPendingScore = 400000;
            g_pPlayScene->m_bTally = 1;
        }
        *ridden = RideUntilTimeOver();
        if (HasFatalFailure()) return;
        if (nameEntry) {
            EXPECT_EQ(g_pPlayScene->m_nScore, 400000);
        }
        ContinueRunsOutToAttract(nameEntry);
        if (HasFatalFailure()) return;
        if (nameEntry) {
            // The first row with a smaller score took the entry, named.
            const RankEntry_t& entry = g_RankTable[4];
            EXPECT_EQ(entry.score, 400000u);
            EXPECT_EQ(entry.character, 1u);
            EXPECT_EQ(entry.skin, 1u);
            EXPECT_EQ(std::strlen(entry.name), 3u);
            for (int i = 0; i < 3; i++) EXPECT_TRUE(entry.name[i] >= 'A' && entry.name[i] <= 'Z') << entry.name;
            EXPECT_EQ(g_RankTable[3].score, 500000u);   // the rows above it stay
        }
        Close();
        const std::string cfg = ReadFile("x.cfg");
        ASSERT_EQ(cfg.size(), 1153u);
        EXPECT_EQ(SettingsWord(cfg, 10), 1u);   // the one coin counted
    }

    bool m_bQuit = false;               // the quit message came
    std::string m_sGLFault;             // the first frame that left GL in a bad state
    float m_fDemoRidden = 0.0f;         // squared distance ridden in the demonstration game
    int m_nFrames = 0;                  // frames run
    std::vector<std::string> m_trace;   // state changes
    std::string m_sLastState;
};

// ---- the whole cycle ---------------------------------------------------------

TEST_F(GameCycleTest, WithoutAssetsAWholeGameCycleRunsAndTheCoinIsSaved)
{
    MessageCapture capture;   // every missing file is reported, none stops the game
    float ridden = 0.0f;
    WholeCycle(false, &ridden);
    EXPECT_FALSE(capture.Messages().empty());
}

TEST_F(GameCycleTest, WithoutAssetsABeatenScoreGoesThroughTheNameEntryBackToTheAttract)
{
    float ridden = 0.0f;
    WholeCycle(true, &ridden);
}

TEST_F(GameCycleTest, WithTheMapsTheRiderRidesAndAWholeCycleRunsThroughTheNameEntry)
{
    WriteSmallAssetTree();
    ASSERT_FALSE(HasFatalFailure());
    {
        // The demonstrations' character rides on a tuning of the operator's
        // own, which they replace only within their frames.
        CGameConfig settings;
        settings.GetCharacterTuning(3)->speedDecay = 0.0005f;
        settings.Save();
    }
    float ridden = 0.0f;
    WholeCycle(true, &ridden);
    // The pedals drove the rider over the map, in the game and in the
    // recorded demonstration.
    EXPECT_GT(ridden, 100.0f) << Log();
    EXPECT_GT(m_fDemoRidden, 100.0f) << Log();
}

TEST_F(GameCycleTest, WithTheMapsBothStagesAreClearedThroughTheResultsAndTheEndingWithAPaidContinue)
{
    WriteSmallAssetTree();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
    RunFrames(50);
    Press(SARRIK_KEY_COIN);
    ASSERT_EQ(g_nCredits, 1);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
    RunFrames(5);
    Press(SARRIK_KEY_START);
    ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT)) << Log();
    // The select screen's countdowns choose: character 0, skin 0, right foot.
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 5000, Pedal)) << Log();
    EXPECT_EQ(GetSelectedCharacter(), 0);
    EXPECT_EQ(GetSelectedSkin(), 0);
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 1u);

    // Stage 1: a delivery's points past the target clear it at the tally's end.
    RunFrames(300, Pedal);
    g_pPlayScene->m_nPendingScore = 1500001 - g_pPlayScene->m_nScore;
    g_pPlayScene->m_bTally = 1;
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_RESULT1; }, 1000, Pedal)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_INTRO2; }, 3000)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
    EXPECT_EQ(g_pPlayScene->m_nStageIndex, static_cast<uint32_t>(PLAYSTAGE_2));
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 2u);
    EXPECT_EQ(g_pPlayScene->m_nScore, 0);

    // Stage 2 until its time runs out. In the continue prompt a coin comes
    // late in the countdown (which starts again from the top) and START
    // pays the continue.
    const int limit = (g_pPlayScene->m_nPlayTime + 10) * 1000 / 16;
    ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState == PLAYSTATE_CONTINUE; }, limit, Pedal)) << Log();
    EXPECT_EQ(g_nCredits, 0);
    RunFrames(12 * 1000 / 16);
    Press(SARRIK_KEY_COIN);
    EXPECT_EQ(g_nCredits, 1);
    RunFrames(10 * 1000 / 16);
    ASSERT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_CONTINUE)) << Log();
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_nCredits, 0);
    EXPECT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_PLAY)) << Log();
    // The full play time again (the timers' second may tick in the frame after).
    EXPECT_GE(g_pPlayScene->m_nTimeLeft, g_pPlayScene->m_nPlayTime - 1);
    EXPECT_EQ(g_pPlayScene->m_nContinues, 1);
    RunFrames(120, Pedal);
    EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_STAGE)) << Log();

    // Stage 2 cleared: the results, then the ending, then the attract.
    g_pPlayScene->m_nPendingScore = 2000001 - g_pPlayScene->m_nScore;
    g_pPlayScene->m_bTally = 1;
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_RESULT1; }, 1000, Pedal)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_ENDING; }, 3000)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 3000)) << Log();
    EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));
    RunFrames(100);
    Close();
    EXPECT_EQ(SettingsWord(ReadFile("x.cfg"), 10), 2u);
}

// ---- the test mode -----------------------------------------------------------

TEST_F(GameCycleTest, TestInTheGameFrameEntersTheTestModeAndLeavingItResetsIntoTheAttract)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
    // A whole attract loop without assets: three demonstrations, then the
    // logo again with the loop counted from 0.
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 1000)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_LOGO; }, 20000)) << Log();
    EXPECT_EQ(g_pGameFlow->m_nLoopCount, 0u);
    EXPECT_EQ(g_pGameFlow->m_nAttractCycle, 3u);
    Press(SARRIK_KEY_COIN);
    ASSERT_EQ(g_nCredits, 1);
    Press(SARRIK_KEY_TEST);
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE)) << Log();
    RunFrames(20);
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE));
    // LEFT SELECT from the first item wraps to EXIT; START leaves.
    Press(SARRIK_KEY_LSELECT);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 10)) << Log();
    // Through the reset frame: the credits cleared, the attract at the logo.
    EXPECT_EQ(g_nCredits, 0);
    EXPECT_EQ(g_pGameFlow->m_nMode, static_cast<uint32_t>(FLOW_ATTRACT));
    EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));
    RunFrames(100);
    Close();
    EXPECT_EQ(SettingsWord(ReadFile("x.cfg"), 10), 1u);
}

TEST_F(GameCycleTest, TestDuringAStageStopsItAndTheGameBeginsAfreshAfterTheTestMode)
{
    WriteSmallAssetTree();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
    RunFrames(50);
    Press(SARRIK_KEY_COIN);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
    RunFrames(5);
    Press(SARRIK_KEY_START);
    for (int step = 0; step < 3; step++) {
        const uint32_t at = g_pSelect->m_nStep;
        RunFrames(10);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([at] { return g_pSelect->m_nStep != at; }, 2000)) << Log();
    }
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
    RunFrames(300, Pedal);
    ASSERT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_PLAY)) << Log();

    // TEST: the test mode, with the board's outputs to rest.
    Press(SARRIK_KEY_TEST);   // its script starts the board's log afresh
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE)) << Log();
    bool initialised = false;
    for (const SarrikOutput_t& out : qxp_SarrikOutputLog())
        initialised = initialised || out.kind == SARRIK_OUT_INITIALIZE;
    EXPECT_TRUE(initialised);
    // The I/O check and back, then EXIT.
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_IO_CHECK));
    RunFrames(30, Pedal);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    Press(SARRIK_KEY_LSELECT);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 10)) << Log();
    EXPECT_EQ(g_pGameFlow->m_nMode, static_cast<uint32_t>(FLOW_ATTRACT));
    EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));

    // A new game begins from the start again.
    RunFrames(100);
    Press(SARRIK_KEY_COIN);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
    RunFrames(5);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT));
    EXPECT_EQ(g_pSelect->m_nStep, 0u);
    RunFrames(100);
    Close();
    EXPECT_EQ(SettingsWord(ReadFile("x.cfg"), 10), 2u);
}
