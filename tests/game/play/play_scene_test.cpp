// Tests of the play scene object: the play objects it makes and deletes,
// the per-game reset by difficulty, the four run starts and what they
// clear, the stage music's track cycle and the module's free functions.
#include <gtest/gtest.h>

#include "PlayFixture.h"

#include "DeliveryOrder.h"
#include "PlayGlobals.h"
#include "QXCameraWalk.h"

#include "DiskAudio.h"
#include "PlatformCounter.h"
#include "SoundTable.h"
#include "WavWriter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives one CPlayScene per test and reads the outcome from its fields and from the globals that
// go with it, such as g_pWorld, g_pPlayer and g_pSound. The start tests follow one pattern: Dirty
// fills the run's fields with values a start should not leave, a start is called, and
// ExpectRunCleared or single checks show what it wrote. Difficulty comes from the shared g_pConfig
// settings and reaches the scene through ResetGame, while the starts work from the play time
// already stored. Music and frame checks come after a start, because a start is what clears the
// playing flag and sets the play state.
class PlaySceneTest : public PlayTest {
protected:
    // Every word a start clears or sets, set to something else first.
    static void Dirty(CPlayScene& s)
    {
        // A start sets this flag to 1, so the dirty value has to be 0; with 1 the later check
        // would pass even if the start never wrote it.
        s.m_bIntroWalk = 0;
        s.m_bTimeCountdown = 1;
        s.m_bTimeOver = 1;
        s.m_nDeliveryTimeReduction = 8;
        s.m_nTimeLeft = 3;
        s.m_bDeliveryCountdown = 1;
        s.m_nDeliverySeconds = 9;
        s.m_bTally = 1;
        // Stage starts replace 77 with their own target, while the demonstrations leave it, so the
        // same value serves both checks.
        s.m_nTargetScore = 77;
        s.m_nPendingScore = 5;
        s.m_nScore = 6;
        s.m_nPendingTimeBonus = 7;
        s.m_nPendingTrickBonus = 8;
        s.m_nDeliveries = 9;
        s.m_nOptionLayer = 4;
        s.m_nSteerBarMode = 2;
        s.m_nSteerBarStep = 3;
        s.m_fLastDistance = 1.5f;
        s.m_fTotalDistance = 99.0f;
        s.m_bSpeedBonus = 1;
        s.m_fSpeedBonus = 0.05f;
        s.m_nSpeedBonusSeconds = 4;
        s.m_nVoiceKind = 3;
        s.m_nVoicePhase = 1;
        s.m_nPlayState = PLAYSTATE_NAME_ENTRY;
        s.m_nPlayResult = 3;
        s.m_bMusicPlaying = 1;
    }

    // Holds only what the two stage starts have in common. The countdown flag, the tally flag and
    // the target score are left out and checked in the tests, since a start may set them
    // differently or leave them alone.
    static void ExpectRunCleared(const CPlayScene& s)
    {
        EXPECT_EQ(s.m_bIntroWalk, 1u);
        EXPECT_EQ(s.m_bTimeOver, 0u);
        EXPECT_EQ(s.m_nDeliveryTimeReduction, 0);
        // Compared with the play time instead of a number, because that time depends on the
        // difficulty of the last reset.
        EXPECT_EQ(s.m_nTimeLeft, s.m_nPlayTime);
        EXPECT_EQ(s.m_bDeliveryCountdown, 0u);
        EXPECT_EQ(s.m_nDeliverySeconds, 0);
        EXPECT_EQ(s.m_nPendingScore, 0);
        EXPECT_EQ(s.m_nScore, 0);
        EXPECT_EQ(s.m_nPendingTimeBonus, 0);
        EXPECT_EQ(s.m_nPendingTrickBonus, 0);
        EXPECT_EQ(s.m_nDeliveries, 0);
        EXPECT_EQ(s.m_nOptionLayer, 0);
        EXPECT_EQ(s.m_nSteerBarMode, 0u);
        EXPECT_EQ(s.m_nSteerBarStep, 0u);
        EXPECT_EQ(s.m_fLastDistance, 0.0f);
        EXPECT_EQ(s.m_fTotalDistance, 0.0f);
        EXPECT_EQ(s.m_bSpeedBonus, 0u);
        EXPECT_EQ(s.m_fSpeedBonus, 0.0f);
        EXPECT_EQ(s.m_nSpeedBonusSeconds, 0u);
        EXPECT_EQ(s.m_nVoiceKind, 0);
        EXPECT_EQ(s.m_nVoicePhase, 0u);
        EXPECT_EQ(s.m_nPlayState, (uint32_t)PLAYSTATE_PLAY);
        EXPECT_EQ(s.m_nPlayResult, 0u);
        EXPECT_EQ(s.m_bMusicPlaying, 0u);
    }
};

}   // namespace

// ---- objects -------------------------------------------------------------------

TEST_F(PlaySceneTest, ConstructorMakesTheWorldAndDestructorDeletesEveryObject)
{
    CPlayScene* s = MakeScene();
    // The track cycle begins here: the first start still shows 7, and later runs move on from it.
    EXPECT_EQ(s->m_nMusicTrack, 7);
    ASSERT_NE(g_pWorld, nullptr);
    EXPECT_NE(g_aWorldMaps[1].map, nullptr);
    // FreePlayScene is given no pointer, so the test first makes sure that its scene is the global
    // one. After that call s must not be used again.
    ASSERT_EQ(s, g_pPlayScene);
    FreePlayScene();
    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_EQ(g_pDeliveryQueue, nullptr);
    EXPECT_EQ(g_pTriggerCars, nullptr);
    EXPECT_EQ(g_pTraffic, nullptr);
    EXPECT_EQ(g_pPeople, nullptr);
    EXPECT_EQ(g_pProps, nullptr);
    EXPECT_EQ(g_pPlayer, nullptr);
    EXPECT_EQ(g_pRanking, nullptr);
    EXPECT_EQ(g_pHud, nullptr);
    EXPECT_EQ(g_aWorldMaps[1].map, nullptr);
}

TEST_F(PlaySceneTest, WithoutAnyAssetTheSceneIsMadeAndEveryStartRuns)
{
    // The tree has no assets: every loader reports and the game goes on.
    testing::internal::CaptureStderr();
    // The capture has to begin before this call, since the loaders report while the scene is being
    // made.
    CPlayScene* s = MakeScene(false);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("history\\howtogame.his"), std::string::npos) << reported.substr(0, 400);
    EXPECT_NE(reported.find("history\\demogame.his"), std::string::npos);
    EXPECT_NE(g_pDeliveryQueue, nullptr);
    EXPECT_NE(g_pWorld, nullptr);
    EXPECT_NE(g_pTriggerCars, nullptr);
    EXPECT_NE(g_pTraffic, nullptr);
    EXPECT_NE(g_pPeople, nullptr);
    EXPECT_NE(g_pProps, nullptr);
    EXPECT_NE(g_pPlayer, nullptr);
    EXPECT_NE(g_pRanking, nullptr);
    EXPECT_NE(g_pHud, nullptr);

    // The rows run back to back on the same scene without a reset, so a start also has to undo
    // what the one before it left. The countdown, for example, must go from 1 after the
    // demonstration game to 0 after stage 1.
    struct Start {
        const char* name;
        void (CPlayScene::*start)();
        uint32_t stage, map;
        uint32_t countdown;   // the time runs from the start
    } starts[] = {
        {"how-to run", &CPlayScene::StartHowToDemo, PLAYSTAGE_HOWTO, 0, 1},
        {"demonstration game", &CPlayScene::StartDemoGame, PLAYSTAGE_1, 1, 1},
        {"stage 1", &CPlayScene::StartStage1, PLAYSTAGE_1, 1, 0},
        {"stage 2", &CPlayScene::StartStage2, PLAYSTAGE_2, 2, 0},
    };
    for (const Start& st : starts) {
        SCOPED_TRACE(st.name);
        (s->*st.start)();
        EXPECT_EQ(s->m_nStageIndex, st.stage);
        EXPECT_EQ(g_pWorld->m_nCurrentMap, st.map);
        EXPECT_EQ(s->m_bIntroWalk, 1u);
        EXPECT_EQ(s->m_bTimeCountdown, st.countdown);
        EXPECT_EQ(s->m_nTimeLeft, s->m_nPlayTime);
        EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_PLAY);
    }
    // Stage frames run: without a camera script the intro walk is only the
    // blend back to the chase camera, then the time starts; the music is
    // asked for; the run goes on.
    for (int i = 0; i < 20; i++) EXPECT_EQ(s->UpdatePlay(m_now + 16 * i), PLAY_RUNNING) << i;
    // The frames belong to the table's last row, stage 2. They advance in steps of 16, from m_now
    // to m_now + 304.
    EXPECT_EQ(s->m_nStageIndex, (uint32_t)PLAYSTAGE_2);
    EXPECT_EQ(s->m_bIntroWalk, 0u);
    EXPECT_EQ(s->m_bTimeCountdown, 1u);
    EXPECT_EQ(s->m_bMusicPlaying, 1u);
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_PLAY);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- per game -------------------------------------------------------------------

TEST_F(PlaySceneTest, ResetGameTakesTheTimesFromTheDifficulty)
{
    CPlayScene* s = MakeScene();
    // Play time is 80 - 5 * d. The delivery base is 40 - 5 * d but not below 20: difficulty 3
    // gives 65 and 25, while difficulty 5 gives 55 and 20, where the plain formula would give 15.
    const struct {
        uint32_t d;
        int32_t play, base;
    } cases[] = {{0, 80, 40}, {1, 75, 35}, {2, 70, 30}, {3, 65, 25}, {4, 60, 20}, {5, 55, 20}, {6, 50, 20}, {7, 45, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        g_pConfig->GetSettings()->difficulty = c.d;
        // These five fields get nonzero values on every pass, so the zeros checked below can only
        // come from this pass's reset.
        s->m_nContinues = 3;
        s->m_nHowToPhase = 2;
        s->m_nDemoPhase = 1;
        s->m_nPlayState = PLAYSTATE_FADING;
        s->m_nPlayResult = 2;
        s->ResetGame();
        EXPECT_EQ(s->m_nPlayTime, c.play);
        EXPECT_EQ(s->m_nDeliveryTimeBase, c.base);
        EXPECT_EQ(s->m_nValueDivisor, 100);
        EXPECT_EQ(s->m_nContinues, 0);
        EXPECT_EQ(s->m_nHowToPhase, 0u);
        EXPECT_EQ(s->m_nDemoPhase, 0u);
        EXPECT_EQ(s->m_nPlayState, 0u);
        EXPECT_EQ(s->m_nPlayResult, 0u);
    }
    // Above 7 the three words stay as they were.
    g_pConfig->GetSettings()->difficulty = 8;
    s->ResetGame();
    // 45 and 20 are left over from the loop's last row, difficulty 7, so that row has to stay
    // last.
    EXPECT_EQ(s->m_nPlayTime, 45);
    EXPECT_EQ(s->m_nDeliveryTimeBase, 20);
}

// ---- starts ----------------------------------------------------------------------

TEST_F(PlaySceneTest, StagesSetTheirIndexMapAndTargetAndClearTheRun)
{
    CPlayScene* s = MakeScene();
    MakeProgramObjects(SERVICE_CLOCK);
    // A fixed clock value lets the start time be checked exactly: the start copies the frame
    // timer's milliseconds.
    g_pFrameTimer->m_nMs = 123456;

    Dirty(*s);
    s->StartStage1();
    EXPECT_EQ(s->m_nStageIndex, (uint32_t)PLAYSTAGE_1);
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 1u);
    EXPECT_EQ(s->m_nTargetScore, 1500000);
    EXPECT_EQ(s->m_bTimeCountdown, 0u);   // starts when the intro walk ends
    EXPECT_EQ(s->m_bTally, 1u);           // not touched by a start
    EXPECT_EQ(s->m_nStartTime, 123456u);
    ExpectRunCleared(*s);

    // The first start has just cleared these fields, so they must be dirtied again or the second
    // start would pass without writing them.
    Dirty(*s);
    s->StartStage2();
    EXPECT_EQ(s->m_nStageIndex, (uint32_t)PLAYSTAGE_2);
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 2u);
    EXPECT_EQ(s->m_nTargetScore, 2000000);
    EXPECT_EQ(s->m_bTimeCountdown, 0u);
    ExpectRunCleared(*s);
}

TEST_F(PlaySceneTest, DemonstrationsRunTheirMapsWithTheTimeRunning)
{
    CPlayScene* s = MakeScene();
    Dirty(*s);
    // Dirty does not touch the panel, so it is set by hand here, as the demonstration phase is
    // further down.
    s->m_nHowToPanel = 2;
    s->StartHowToDemo();
    EXPECT_EQ(s->m_nStageIndex, (uint32_t)PLAYSTAGE_HOWTO);
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 0u);
    EXPECT_EQ(s->m_nHowToPhase, 0u);
    EXPECT_EQ(s->m_nHowToPanel, 0u);
    EXPECT_EQ(s->m_bTimeCountdown, 1u);
    EXPECT_EQ(s->m_nTargetScore, 77);   // a demonstration keeps the target

    Dirty(*s);
    s->m_nDemoPhase = 1;
    s->StartDemoGame();
    // Stage index and map are the same as for StartStage1; the countdown that already runs is what
    // sets the demonstration apart here.
    EXPECT_EQ(s->m_nStageIndex, (uint32_t)PLAYSTAGE_1);
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 1u);
    EXPECT_EQ(s->m_nDemoPhase, 0u);
    EXPECT_EQ(s->m_bTimeCountdown, 1u);
    // Map 1 has six scripts, so the demonstration starts at point 4: camera 4.
    EXPECT_EQ(g_aWorldMaps[1].walk->m_iCameraIndex, 4);
    EXPECT_NEAR(g_vPlayerPos.x, 40.0f, 1e-3);
}

TEST_F(PlaySceneTest, SecondStartWithoutResetKeepsContinuesAndPlayTime)
{
    CPlayScene* s = MakeScene();
    s->StartStage1();
    s->m_nContinues = 2;
    g_pConfig->GetSettings()->difficulty = 7;   // not read until the next reset
    s->StartStage2();
    EXPECT_EQ(s->m_nContinues, 2);
    // Difficulty 3 gives 80 - 15 = 65. Had the start read the new difficulty 7, this would be 45.
    EXPECT_EQ(s->m_nPlayTime, 65);   // the default difficulty 3
    EXPECT_EQ(s->m_nTimeLeft, 65);
}

// ---- music -----------------------------------------------------------------------

TEST_F(PlaySceneTest, EachRunPlaysTheNextOfTracksSevenToNine)
{
    CPlayScene* s = MakeScene();
    // Five runs are needed to show the wrap from 9 back to 7 and one more step after it.
    const int32_t expected[] = {7, 8, 9, 7, 8};
    for (int32_t track : expected) {
        s->StartStage1();
        EXPECT_EQ(s->m_nMusicTrack, track);
        s->StartMusic();
        EXPECT_EQ(s->m_bMusicPlaying, 1u);
        // The second call must not push the cycle on: the next pass still expects a track only one
        // step further.
        s->StartMusic();   // once per run
        s->StopMusic();
        // The flag therefore says that this run has asked for its music, not that the music can be
        // heard now.
        EXPECT_EQ(s->m_bMusicPlaying, 1u);   // stays set until the next start
    }
    // A stop without a start changes nothing.
    s->StartStage1();
    // Read after the start, so the comparison covers StopMusic alone.
    int32_t before = s->m_nMusicTrack;
    s->StopMusic();
    EXPECT_EQ(s->m_nMusicTrack, before);
}

// ---- free functions ----------------------------------------------------------------

TEST_F(PlaySceneTest, FreeFunctionsOfThePlayModule)
{
    uint32_t flags = 0x10;
    // The return value is the mask passed in, not the combined word: 0x10 with 0x5 gives 0x15 in
    // flags, but 0x5 comes back.
    EXPECT_EQ(SetFlagBits(&flags, 0x5u), 0x5u);
    EXPECT_EQ(flags, 0x15u);

    m_flow.coinSeen = 1;
    EXPECT_EQ(GetCoinSeen(), 1u);
    m_flow.coinSeen = 0;
    EXPECT_EQ(GetCoinSeen(), 0u);

    g_vPlayerPos = CQXVector(1, 2, 3);
    // The differences are 3, 4 and 12, and the root of 9 + 16 + 144 is 13.
    EXPECT_NEAR(CPlayScene::DistanceToPlayer(CQXVector(4, 6, 15)), 13.0f, 1e-2);

    SetPlayerRecoil(2);
    EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 2);

    // No order: no destination, no distance, no heading.
    CQXVector d = GetDestination();
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.z, 0.0f);
    // The player stands at (1, 2, 3), so measuring to the zero vector would give about 3.74. Zero
    // shows that a missing order is handled as a case of its own.
    EXPECT_EQ(GetDestinationDistance(), 0.0f);
    EXPECT_EQ(GetDestinationHeading(), 0.0f);

    // The trick-bonus count and the fountain loop stop; other sounds play on.
    qxt_UseNoAudioDriver();
    qxp_SetTestCounter(1000, 1000);
    // Two seconds of one channel at 11025 samples per second.
    std::vector<int16_t> samples(11025 * 2);
    // Values run from 300 to 799, so the clip holds no silent sample and stays within 16 bits.
    for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(300 + i % 500);
    // The first two slots are the ones that must stop; 351 is the control that must keep playing.
    const unsigned slots[3] = {448, 454, 351};
    for (unsigned slot : slots) {
        std::string path = g_SoundTable[slot].pszPath;
        // The sound table writes its paths with backslashes, which are turned into forward slashes
        // before the file is written.
        std::replace(path.begin(), path.end(), '\\', '/');
        WriteFile(path, qxt_Wav16(samples, 1, 11025));
    }
    testing::internal::CaptureStderr();
    // The clips must be on disk before the manager opens, as the loop below expects them to be
    // loaded by then.
    g_pSound->openManager(nullptr);
    testing::internal::GetCapturedStderr();
    for (unsigned slot : slots) {
        ASSERT_NE(g_SoundTable[slot].pClip, nullptr) << slot;
        g_pSound->playSound(slot, 1);
        // Without proof that the sounds were playing, the zeros after StopPlayLoopSounds would
        // show nothing.
        ASSERT_EQ(g_pSound->isPlaySound(slot), 1) << slot;
    }
    StopPlayLoopSounds();
    EXPECT_EQ(g_pSound->isPlaySound(448), 0);
    EXPECT_EQ(g_pSound->isPlaySound(454), 0);
    EXPECT_EQ(g_pSound->isPlaySound(351), 1);
    g_pSound->closeManager();
    // Ends the use of the test counter set above, so that later code reads real time again.
    qxp_UseRealCounter();
}
