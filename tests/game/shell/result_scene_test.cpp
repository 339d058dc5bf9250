// result_scene_test.cpp: the delivery map and the count-up screen after a
// cleared stage, on the real GL context, sound and music libraries, with
// the play scene's run results and delivery queue, driven frame by frame.
#include "SceneFixture.h"
#include "TextureFontCapture.h"

#include "ResultScene.h"
#include "SelectScene.h"

#include "DeliveryQueue.h"
#include "PlayGlobals.h"
#include "PlayScene.h"
#include "QXModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kMarkerSize = 6.0f;

class ResultSceneTest : public SceneTest {
protected:
    // The play scene (without a world on disk: it says so and goes on),
    // the select screen for the choices and the result screens with a
    // first picture of result1Length frames and a second of result2Length.
    void MakeResult(int result1Length = 20, int result2Length = 150)
    {
        testing::internal::CaptureStderr();
        g_pGameFlow->LoadScenes(SCENE_SELECT | SCENE_PLAY);
        testing::internal::GetCapturedStderr();
        ASSERT_NE(g_pDeliveryQueue, nullptr);
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/result/result1/result1.qx3", result1Length, 1, 200.0f));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/result/result1/resultx.qx3", 4, 0, kMarkerSize));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/visual/result/result2/result2.qx3", result2Length, 7, 300.0f));
        g_pGameFlow->LoadScenes(SCENE_RESULT);
        m_result = g_pResult;
        m_result->Reset();
    }

    // Gives an order to a receiver, delivered or not.
    static void Order(uint32_t receiver, uint32_t delivered)
    {
        DeliveryOrder_t order;
        order.receiver = receiver;
        g_pDeliveryQueue->Push(order);
        g_pDeliveryQueue->GetCurrentOrder()->delivered = delivered;
    }

    // The run's results as the play scene leaves them; the stage is
    // cleared now, elapsed ms after its start, and the first screen begins.
    void Run(uint32_t stage, uint32_t elapsed, float distance, int32_t deliveries, int32_t score)
    {
        g_pPlayScene->m_nStageIndex = stage;
        g_pPlayScene->m_nStartTime = 700000;
        g_pFrameTimer->m_nMs = 700000 + elapsed;
        g_pPlayScene->m_fTotalDistance = distance;
        g_pPlayScene->m_nDeliveries = deliveries;
        g_pPlayScene->m_nScore = score;
        m_result->ResetResult1();
    }

    int Result1()
    {
        return Frame([this](uint32_t now) { return m_result->UpdateResult1(now); });
    }
    int Result2()
    {
        return Frame([this](uint32_t now) { return m_result->UpdateResult2(now); });
    }

    // Frames until the first screen's phase is reached; answers the frames run.
    int Until1(uint32_t phase, int limit = 2000)
    {
        int n = 0;
        while (n < limit && m_result->m_nResult1Phase != phase) {
            Result1();
            n++;
        }
        return n;
    }
    int Until2(uint32_t phase, int limit = 2000)
    {
        int n = 0;
        while (n < limit && m_result->m_nResult2Phase != phase) {
            Result2();
            n++;
        }
        return n;
    }

    // Window centres of the squares of the given size one first-screen frame draws.
    std::vector<std::pair<int, int>> DrawnMarkers()
    {
        qxt_BeginFeedback();
        Result1();
        bool ok = false;
        const std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        // Each marker is two triangles; their shared diagonal's ends give
        // the square's corners, so the centre of the first triangle's
        // bounding box is the marker's.
        std::vector<std::pair<int, int>> centres;
        for (size_t i = 0; i < items.size(); i++) {
            const qxt_FeedbackItem& item = items[i];
            if (item.token != GL_POLYGON_TOKEN || item.vertices.size() != 3) continue;
            float x0 = item.vertices[0].x, x1 = x0, y0 = item.vertices[0].y, y1 = y0;
            for (const qxt_FeedbackVertex& v : item.vertices) {
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y);
                y1 = std::max(y1, v.y);
            }
            if (std::lround(x1 - x0) != static_cast<long>(kMarkerSize)) continue;
            const std::pair<int, int> c(static_cast<int>(std::lround((x0 + x1) / 2)),
                                        static_cast<int>(std::lround((y0 + y1) / 2)));
            if (std::find(centres.begin(), centres.end(), c) == centres.end()) centres.push_back(c);
        }
        return centres;
    }

    CResultScene* m_result = nullptr;
};

// The stage time splits into minutes, seconds and sixtieths with the rank
// letter by the minutes; distance x 10, deliveries and score come from the
// play scene, the product is deliveries x distance value. Between the clear
// and the second screen the first screen runs its frames with the frame
// clock going on, as in the game.
TEST_F(ResultSceneTest, SecondScreenTakesTheRunsResults)
{
    MakeResult(5);
    struct Case {
        uint32_t elapsed;
        uint32_t minutes, seconds, sixtieths;
        char rank;
    };
    const Case cases[] = {
        {390500, 6, 30, 30, 'B'},
        {359990, 5, 59, 59, 'A'},
        {0, 0, 0, 0, 'A'},
        {420000, 7, 0, 0, 'C'},
        {479999, 7, 59, 59, 'C'},
        {480000, 8, 0, 0, 'D'},
        {3599999, 59, 59, 59, 'D'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Run(0, c.elapsed, 12.34f, 5, 777000);
        const int frames = RunUntilDone(
            [this](uint32_t now) {
                g_pFrameTimer->m_nMs += 16;
                return m_result->UpdateResult1(now);
            },
            1000);
        ASSERT_LE(frames, 1000);
        ASSERT_GE(frames * 16, 1000) << "the first screen lasts long enough to move the seconds";
        m_result->ResetResult2();
        EXPECT_EQ(m_result->m_nMinutes, c.minutes);
        EXPECT_EQ(m_result->m_nSeconds, c.seconds);
        EXPECT_EQ(m_result->m_nSixtieths, c.sixtieths);
        EXPECT_EQ(m_result->m_nRank, static_cast<uint32_t>(c.rank));
        EXPECT_EQ(m_result->m_nDistance, 123u);
        EXPECT_EQ(m_result->m_nDeliveries, 5u);
        EXPECT_EQ(m_result->m_nScore, 777000u);
        EXPECT_EQ(m_result->m_nProduct, 615u);
        EXPECT_EQ(m_result->m_nScoreShown, 0u);
    }
    // A negative score or distance counts as nothing.
    Run(0, 1000, -3.0f, 0, -50);
    m_result->ResetResult2();
    EXPECT_EQ(m_result->m_nDistance, 0u);
    EXPECT_EQ(m_result->m_nScore, 0u);
}

// The stage time is the one at the clear: the first screen's frames (the
// frame clock running on with them) add nothing to the second screen's time
// and rank.
TEST_F(ResultSceneTest, StageTimeIsTheTimeAtTheClear)
{
    MakeResult(20);
    Order(3, 1);
    Run(0, 358000, 1.0f, 1, 1);   // cleared at 05'58"
    const int frames = RunUntilDone(
        [this](uint32_t now) {
            g_pFrameTimer->m_nMs += 16;
            return m_result->UpdateResult1(now);
        },
        1000);
    ASSERT_LE(frames, 1000);
    ASSERT_GT(frames * 16, 2000);   // the first screen ran past the minute's 02 seconds
    m_result->ResetResult2();
    EXPECT_EQ(m_result->m_nMinutes, 5u);
    EXPECT_EQ(m_result->m_nSeconds, 58u);
    EXPECT_EQ(m_result->m_nSixtieths, 0u);
    EXPECT_EQ(m_result->m_nRank, static_cast<uint32_t>('A'));
}

// 1234567 counts up as 1110000, 1220000, 1230000, then by 1000, 100, 10
// and 1 a step; the step after the last reports the value finished.
TEST_F(ResultSceneTest, CountUpMovesTheLargestStepsFirst)
{
    MakeResult();
    uint32_t value = 1234567, shown = 0;
    std::vector<uint32_t> steps;
    int answer = 0;
    while (!answer && steps.size() < 100) {
        answer = m_result->CountUp(value, shown);
        steps.push_back(shown);
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 1110000u);
    EXPECT_EQ(steps[1], 1220000u);
    EXPECT_EQ(steps[2], 1230000u);
    std::vector<uint32_t> expected = {1110000, 1220000, 1230000};
    for (uint32_t s = 1231000; s <= 1234000; s += 1000) expected.push_back(s);
    for (uint32_t s = 1234100; s <= 1234500; s += 100) expected.push_back(s);
    for (uint32_t s = 1234510; s <= 1234560; s += 10) expected.push_back(s);
    for (uint32_t s = 1234561; s <= 1234567; s++) expected.push_back(s);
    expected.push_back(1234567);   // the step that finds nothing left
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(value, 0u);
    // Two millions and more move a million a step.
    value = 2500000;
    shown = 0;
    EXPECT_EQ(m_result->CountUp(value, shown), 0);
    EXPECT_EQ(shown, 1110000u);
    EXPECT_EQ(m_result->CountUp(value, shown), 0);
    EXPECT_EQ(shown, 2220000u);
}

// The first screen lists the receivers of the delivered orders, plays its
// picture in one frame per game frame, then shows one more marker (with its
// sound) per step of more than 128 ms, each at its receiver's place on the
// map (a receiver number without a place gets none), holds four seconds,
// fades out and answers 1, its music playing on.
TEST_F(ResultSceneTest, FirstScreenMarksTheDeliveredReceiversOneByOne)
{
    MakeResult(20);
    Order(3, 1);
    Order(7, 0);
    Order(35, 1);
    Order(10, 1);
    Order(0, 0);
    m_result->ResetResult1();
    ASSERT_EQ(m_result->m_nDeliveredCount, 3u);
    EXPECT_EQ(m_result->m_nDelivered[0], 3u);
    EXPECT_EQ(m_result->m_nDelivered[1], 35u);
    EXPECT_EQ(m_result->m_nDelivered[2], 10u);

    EXPECT_EQ(Until1(RESULT_COUNT), 21);
    EXPECT_EQ(m_result->m_pResult1->m_uiCurFrame, 20u);
    EXPECT_EQ(MusicRunning(6), 1);
    std::vector<int> markerFrames;
    int frames = 0;
    while (m_result->m_nResult1Phase == RESULT_COUNT && frames < 200) {
        Result1();
        frames++;
        if (Playing(364)) {
            markerFrames.push_back(frames);
            Silence(364);
        }
    }
    // Steps at once, then every 9 frames (144 ms); the fourth finds all shown.
    EXPECT_EQ(markerFrames, (std::vector<int>{1, 10, 19}));
    EXPECT_EQ(frames, 28);
    EXPECT_EQ(m_result->m_nShownCount, 3u);

    const std::vector<std::pair<int, int>> markers = DrawnMarkers();
    const std::vector<std::pair<int, int>> expected = {
        {static_cast<int>(std::lround(g_ResultMarkers[3].x)), static_cast<int>(std::lround(g_ResultMarkers[3].y))},
        {static_cast<int>(std::lround(g_ResultMarkers[10].x)), static_cast<int>(std::lround(g_ResultMarkers[10].y))},
    };
    EXPECT_EQ(markers, expected);

    // Four steps of more than 1000 ms (63 frames each) from the last marker step.
    const int hold = Until1(RESULT_FADE);
    EXPECT_EQ(hold + 1, 4 * 63);
    const int fade = RunUntilDone([this](uint32_t now) { return m_result->UpdateResult1(now); }, 300);
    EXPECT_LE(fade, 300);
    EXPECT_EQ(MusicRunning(6), 1);
}

// With no delivery the first screen shows no marker: one step ends the
// markers, then it holds four seconds.
TEST_F(ResultSceneTest, FirstScreenWithoutDeliveriesShowsNoMarker)
{
    MakeResult(20);
    Order(5, 0);
    m_result->ResetResult1();
    EXPECT_EQ(m_result->m_nDeliveredCount, 0u);
    Until1(RESULT_COUNT);
    Result1();
    EXPECT_EQ(m_result->m_nResult1Phase, static_cast<uint32_t>(RESULT_HOLD));
    EXPECT_EQ(Playing(364), 0);
    EXPECT_TRUE(DrawnMarkers().empty());
    EXPECT_EQ(Until1(RESULT_FADE) + 1, 4 * 63);
}

// START moves either screen on by one phase each time it is pressed.
TEST_F(ResultSceneTest, StartSkipsOnePhaseAPress)
{
    MakeResult(20, 150);
    Order(3, 1);
    Order(4, 1);
    m_result->ResetResult1();
    Result1();
    for (uint32_t phase : {RESULT_COUNT, RESULT_HOLD, RESULT_FADE}) {
        Script({SARRIK_KEY_START});
        Result1();
        EXPECT_EQ(m_result->m_nResult1Phase, phase);
    }
    EXPECT_EQ(m_result->m_pResult1->m_uiCurFrame, 20u);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_result->UpdateResult1(now); }, 300), 300);

    Run(0, 100000, 50.0f, 2, 345678);
    m_result->ResetResult2();
    Result2();
    Script({SARRIK_KEY_START});
    Result2();
    EXPECT_EQ(m_result->m_nResult2Phase, static_cast<uint32_t>(RESULT_COUNT));
    EXPECT_EQ(m_result->m_pResult2->m_uiCurFrame, 125u);
    Result2();
    EXPECT_EQ(Playing(448), 1);
    Script({SARRIK_KEY_START});
    Result2();
    EXPECT_EQ(m_result->m_nResult2Phase, static_cast<uint32_t>(RESULT_HOLD));
    EXPECT_EQ(m_result->m_nScoreShown, 345678u);
    EXPECT_EQ(m_result->m_nDistanceShown, 500u);
    EXPECT_EQ(m_result->m_nDeliveriesShown, 2u);
    EXPECT_EQ(m_result->m_nProductShown, 1000u);
    EXPECT_EQ(Playing(448), 0);
    Script({SARRIK_KEY_START});
    Result2();
    EXPECT_EQ(m_result->m_nResult2Phase, static_cast<uint32_t>(RESULT_FADE));
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_result->UpdateResult2(now); }, 300), 300);
    EXPECT_EQ(MusicRunning(6), 0);
}

// The second screen: after stage 1 the picture stops 25 frames before its
// end, after stage 2 it jumps from frame 76 to 101 and plays to its end; the
// numbers then count up every step of more than 30 ms under a looping tick,
// hold more than 3000 ms once finished and fade out; the screen answers 1
// with the result music stopped.
TEST_F(ResultSceneTest, SecondScreenCountsUpHoldsAndFadesOut)
{
    MakeResult(20, 150);
    struct Case {
        uint32_t stage;
        uint32_t pictureFrames;   // frames until the count begins
        uint32_t end;
    };
    for (const Case& c : {Case{0, 125, 125}, Case{1, 126, 150}}) {
        SCOPED_TRACE(c.stage);
        m_result->StartMusic();
        Run(c.stage, 390500, 123.4f, 3, 1234567);
        m_result->ResetResult2();
        std::vector<uint32_t> frames;
        while (m_result->m_nResult2Phase == RESULT_PICTURE && frames.size() < 400) {
            Result2();
            frames.push_back(m_result->m_pResult2->m_uiCurFrame);
        }
        EXPECT_EQ(frames.size(), c.pictureFrames);
        EXPECT_EQ(frames.back(), c.end);
        if (c.stage == 1) {
            EXPECT_EQ(frames[75], 76u);
            EXPECT_EQ(frames[76], 101u);
        }
        int counting = 0;
        while (m_result->m_nResult2Phase == RESULT_COUNT && counting < 1000) {
            Result2();
            counting++;
            if (m_result->m_nResult2Phase == RESULT_COUNT) {
                EXPECT_EQ(Playing(448), 1);
            }
        }
        // The score's 26 steps (the last finds nothing left), one every 32 ms.
        EXPECT_EQ(counting, 2 * 25 + 1);
        EXPECT_EQ(Playing(448), 0);
        EXPECT_EQ(m_result->m_nScoreShown, 1234567u);
        EXPECT_EQ(m_result->m_nDistanceShown, 1234u);
        EXPECT_EQ(m_result->m_nDeliveriesShown, 3u);
        EXPECT_EQ(m_result->m_nProductShown, 3702u);
        EXPECT_EQ(m_result->m_nRank, static_cast<uint32_t>('B'));
        // More than 3000 ms: the 188th frame after the count ended.
        EXPECT_EQ(Until2(RESULT_FADE), 188);
        EXPECT_EQ(MusicRunning(6), 1);
        EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_result->UpdateResult2(now); }, 300), 300);
        EXPECT_EQ(MusicRunning(6), 0);
    }
}

// The numbers of the second screen: time, distance, deliveries, score, rank
// letter and product in white 27-pixel text at their places.
TEST_F(ResultSceneTest, SecondScreenDrawsItsNumbers)
{
    MakeResult(20, 150);
    Run(0, 390500, 123.4f, 3, 1234567);
    m_result->ResetResult2();
    Until2(RESULT_HOLD);
    qxt_BeginFeedback();
    Result2();
    bool ok = false;
    const std::vector<qxt_FontText> lines = qxt_FontTexts(qxt_EndFeedback(&ok), *g_pFontText);
    ASSERT_TRUE(ok);
    // The time's five pieces stand on one line at y 255, from x 395 on.
    std::string time;
    for (const qxt_FontText& line : lines)
        if (line.y == 255) time += line.text;
    EXPECT_EQ(time, "06'30\"30");
    ASSERT_NE(qxt_FontTextAt(lines, 395, 255), nullptr);
    struct Text {
        int x, y;
        const char* text;
    };
    const Text texts[] = {{395, 209, "1234"}, {395, 167, "3"}, {395, 122, "1234567"}, {395, 77, "B"}, {395, 32, "3702"}};
    for (const Text& t : texts) {
        const qxt_FontText* line = qxt_FontTextAt(lines, t.x, t.y);
        ASSERT_NE(line, nullptr) << t.text;
        EXPECT_EQ(line->text, t.text);
        EXPECT_EQ(line->width, 27);
        EXPECT_EQ(line->height, 27);
        EXPECT_FLOAT_EQ(line->r, 1.0f);
        EXPECT_FLOAT_EQ(line->g, 1.0f);
        EXPECT_FLOAT_EQ(line->b, 1.0f);
    }
}

// The second picture shows the skin of the character and skin chosen.
TEST_F(ResultSceneTest, SecondPictureShowsTheChosenCharactersSkin)
{
    MakeResult();
    Run(0, 1000, 1.0f, 1, 1);
    for (uint32_t character = 0; character < 4; character++) {
        for (uint32_t skin = 0; skin < 2; skin++) {
            g_pSelect->m_nCharacter = character;
            g_pSelect->m_nSkin = skin;
            m_result->ResetResult2();
            Result2();
            EXPECT_EQ(m_result->m_pResult2->m_ucSkinIndex, character * 2 + skin);
        }
    }
    g_pPlayScene->m_nStageIndex = 1;
    m_result->ResetResult1();
    Result1();
    EXPECT_EQ(m_result->m_pResult1->m_ucSkinIndex, 1u);
}

// A second picture shorter than the 25 frames stage 1 leaves off its end
// stops at its first frame instead of running on for ever.
TEST_F(ResultSceneTest, ShortSecondPictureStopsAtOnce)
{
    MakeResult(20, 10);
    Run(0, 1000, 1.0f, 1, 1);
    m_result->ResetResult2();
    Result2();
    EXPECT_EQ(m_result->m_nResult2Phase, static_cast<uint32_t>(RESULT_COUNT));
    EXPECT_EQ(m_result->m_pResult2->m_uiCurFrame, 0u);
}

// Missing pictures are reported; both screens still end.
TEST_F(ResultSceneTest, MissingPicturesAreReportedAndTheScreensStillEnd)
{
    testing::internal::CaptureStderr();
    g_pGameFlow->LoadScenes(SCENE_PLAY);
    testing::internal::GetCapturedStderr();
    MessageCapture messages;
    g_pGameFlow->LoadScenes(SCENE_RESULT);
    m_result = g_pResult;
    int missing = 0;
    for (const std::string& t : messages.Texts())
        if (t.find("Can't open File") != std::string::npos) missing++;
    EXPECT_EQ(missing, 3);
    m_result->Reset();
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_result->UpdateResult1(now); }, 600), 600);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_result->UpdateResult2(now); }, 600), 600);
}

}   // namespace
