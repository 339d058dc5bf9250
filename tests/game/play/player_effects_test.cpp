// The rider's effects: switched on by their bits, the spark and the grass
// played once at the rider facing back along the heading, the grass ending
// a running spark, the two dust trails growing puff by puff every more than
// 20 ms and running out, the first trail's end clearing the dust while the
// second is half-way, the puffs behind the rider spaced by the speed and
// rising, the reset, the rider's brake and landing and the grass ground
// switching them on, missing model files and a top speed of zero, with
// the puffs read back through GL feedback.
#include "RiderFixture.h"

#include <cmath>
#include <cstdio>

namespace {

const int FRAMES = 6;       // length of the effect models
const float TOP = 0.078f;   // character 0's top speed

class PlayerEffectsTest : public RiderTest {
protected:
    void SetUp() override
    {
        m_effectFrames = FRAMES;
        RiderTest::SetUp();
    }
    // An orthographic view of x and y from -5 to 5 (64 and 48 pixels a
    // unit) and z from -50 to 50.
    static void View()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-5, 5, -5, 5, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // Where the origin of each model drawn by f landed, in world units.
    template <class F>
    static std::vector<CQXVector> Origins(F f)
    {
        View();
        qxt_BeginFeedback();
        f();
        bool ok = false;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        std::vector<CQXVector> out;
        for (const qxt_FeedbackItem& it : items) {
            if (it.vertices.empty()) continue;
            const qxt_FeedbackVertex& v = it.vertices[0];
            out.push_back(CQXVector(v.x / 64.0f - 5.0f, v.y / 48.0f - 5.0f, (0.5f - v.z) * 100.0f));
        }
        return out;
    }
    CPlayerEffect* E() { return g_pPlayerEffect; }
};

}   // namespace

TEST_F(PlayerEffectsTest, TheBitsSwitchTheEffectsOnAndTheResetClearsThem)
{
    StartStage();
    EXPECT_EQ(SetFlagBits(&E()->m_nFlags, PLAYER_EFFECT_GRASS), (uint32_t)PLAYER_EFFECT_GRASS);
    EXPECT_EQ(SetFlagBits(&E()->m_nFlags, PLAYER_EFFECT_SPARK), (uint32_t)PLAYER_EFFECT_SPARK);
    EXPECT_EQ(E()->m_nFlags, 3u);
    E()->m_pSpark->m_uiCurFrame = 4;
    E()->m_nDustPhase = 1;
    E()->m_nDust1End = 3;
    E()->m_nDust2First = 2;
    E()->m_bDust2Done = 1;
    E()->Reset();
    EXPECT_EQ(E()->m_nFlags, 0u);
    EXPECT_EQ(E()->m_pSpark->m_uiCurFrame, 0u);
    EXPECT_EQ(E()->m_nDustPhase, 0u);
    EXPECT_EQ(E()->m_nDust1End, 0u);
    EXPECT_EQ(E()->m_nDust2First, 0u);
    EXPECT_EQ(E()->m_bDust2Done, 0u);
    // Nothing set: nothing drawn.
    EXPECT_TRUE(Origins([&] { E()->Frame(m_now); }).empty());
}

TEST_F(PlayerEffectsTest, TheSparkPlaysOnceAtTheRiderAndClearsItsBit)
{
    StartStage();
    g_vPlayerPos = CQXVector(1.0f, -2.0f, 0.5f);
    g_fHeading = 30.0f;
    SetFlagBits(&E()->m_nFlags, PLAYER_EFFECT_SPARK);
    for (int f = 0; f <= FRAMES; f++) {
        SCOPED_TRACE(f);
        ASSERT_EQ(E()->m_pSpark->m_uiCurFrame, (uint32_t)f);
        std::vector<CQXVector> at = Origins([&] { E()->Frame(m_now); });
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].x, 1.0f, 0.02f);
        EXPECT_NEAR(at[0].y, -2.0f, 0.03f);
        EXPECT_NEAR(at[0].z, 0.5f, 0.01f);
    }
    EXPECT_EQ(E()->m_nFlags, 0u);
    EXPECT_EQ(E()->m_pSpark->m_uiCurFrame, 0u);
    EXPECT_TRUE(Origins([&] { E()->Frame(m_now); }).empty());
}

TEST_F(PlayerEffectsTest, TheGrassEndsASparkStillRunningWithIt)
{
    StartStage();
    E()->m_nFlags = PLAYER_EFFECT_SPARK | PLAYER_EFFECT_GRASS;
    E()->m_pGrass->m_uiCurFrame = FRAMES - 1;
    E()->Frame(m_now);
    EXPECT_EQ(E()->m_nFlags, 3u);
    E()->Frame(m_now);
    EXPECT_EQ(E()->m_nFlags, 0u);
    EXPECT_EQ(E()->m_pSpark->m_uiCurFrame, 2u);   // left where it was
}

TEST_F(PlayerEffectsTest, TheDustTrailsGrowAndRunOutAndTheSecondResumesLater)
{
    StartStage();
    SetFlagBits(&E()->m_nFlags, PLAYER_EFFECT_DUST);
    uint32_t t = 700000;
    // The first trail: one puff more every more than 20 ms, frames 16 ms apart.
    std::vector<uint32_t> ends;
    for (int i = 0; i < 4; i++, t += 16) {
        E()->Frame(t);
        ends.push_back(E()->m_nDust1End);
    }
    EXPECT_EQ(ends, std::vector<uint32_t>({1, 1, 2, 2}));
    // Grown to the model's length, its first puff follows; the second starts.
    while (E()->m_nDustPhase == 0) {
        E()->Frame(t);
        t += 16;
        ASSERT_LT(t, 700000u + 10000u);
    }
    EXPECT_EQ(E()->m_nDust1End, (uint32_t)FRAMES);
    EXPECT_EQ(E()->m_nDust1First, 1u);
    EXPECT_EQ(E()->m_nDust2End, 0u);
    // Both trails run until the first one ends: the dust is off with the
    // second one half-way.
    while (E()->m_nFlags & PLAYER_EFFECT_DUST) {
        E()->Frame(t);
        t += 16;
        ASSERT_LT(t, 700000u + 10000u);
    }
    EXPECT_EQ(E()->m_nDust1First, 0u);
    EXPECT_EQ(E()->m_nDust1End, 0u);
    const uint32_t first2 = E()->m_nDust2First, end2 = E()->m_nDust2End;
    EXPECT_GT(end2, 0u);
    EXPECT_LT(first2, (uint32_t)FRAMES);
    EXPECT_EQ(E()->m_nDustPhase, 1u);
    // Nothing drawn while it is off; the next dust resumes the second trail.
    EXPECT_TRUE(Origins([&] { E()->Frame(t); }).empty());
    SetFlagBits(&E()->m_nFlags, PLAYER_EFFECT_DUST);
    t += 100;
    E()->Frame(t);
    EXPECT_TRUE(E()->m_nDust2End > end2 || E()->m_nDust2First > first2);
    // The second trail's end clears the dust too.
    while (E()->m_nDust2First != 0 || E()->m_nDust2End != 0) {
        E()->Frame(t);
        t += 16;
        ASSERT_LT(t, 700000u + 20000u);
    }
    EXPECT_EQ(E()->m_nFlags & PLAYER_EFFECT_DUST, 0u);
    EXPECT_EQ(E()->m_bDust2Done, 0u);   // taken by the phase change
}

TEST_F(PlayerEffectsTest, ThePuffsLieBehindTheRiderSpacedByTheSpeedAndRising)
{
    StartStage();
    g_vPlayerPos = CQXVector(0.5f, -1.0f, 0.25f);
    E()->m_nFlags = PLAYER_EFFECT_DUST;
    E()->m_nDust1First = 1;
    E()->m_nDust1End = 5;
    struct Case {
        float speed, heading;
    } cases[] = {{TOP, 90.0f}, {TOP / 2, 0.0f}, {TOP, 225.0f}, {0.0f, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.heading);
        g_fSpeed = c.speed;
        g_fHeading = c.heading;
        std::vector<CQXVector> at = Origins([&] { E()->DrawPuffs(E()->m_pDust1, 1, 5); });
        ASSERT_EQ(at.size(), 4u);
        const float k = c.speed / TOP * 0.3f;
        const double a = c.heading * M_PI / 180.0;
        for (int i = 1; i < 5; i++) {
            SCOPED_TRACE(i);
            const CQXVector& p = at[i - 1];
            EXPECT_NEAR(p.x, 0.5f - i * k * std::sin(a), 0.03f);
            EXPECT_NEAR(p.y, -1.0f + i * k * std::cos(a), 0.03f);
            EXPECT_NEAR(p.z, 0.25f + 0.06f * i, 0.005f);
        }
        EXPECT_EQ(E()->m_pDust1->m_uiCurFrame, 4u);   // the last puff's frame
    }
}

TEST_F(PlayerEffectsTest, ATopSpeedOfZeroPutsEveryPuffAtTheRider)
{
    StartStage();
    g_pConfig->GetCharacterTuning(0)->topSpeed = 0.0f;
    g_vPlayerPos = CQXVector(0.0f, 0.0f, 0.0f);
    g_fSpeed = 0.05f;
    g_fHeading = 90.0f;
    std::vector<CQXVector> at = Origins([&] { E()->DrawPuffs(E()->m_pDust2, 0, 3); });
    ASSERT_EQ(at.size(), 3u);
    for (const CQXVector& p : at) {
        EXPECT_TRUE(std::isfinite(p.x));
        EXPECT_NEAR(p.x, 0.0f, 0.02f);
        EXPECT_NEAR(p.y, 0.0f, 0.03f);
    }
}

TEST_F(PlayerEffectsTest, BrakingLandingAndGrassSwitchTheEffectsOn)
{
    qxt_RiderMap city;
    city.wayType = 1;
    StartStage(city);
    Frame(Kick(0, 100));
    Frames(3);
    // Riding on grass: the wheel feedback throws grass up.
    EXPECT_TRUE(E()->m_nFlags & PLAYER_EFFECT_GRASS);
    E()->m_nFlags = 0;
    // Braking: the dust every frame, the trail growing while it lasts.
    Frames(6, Brake(255));
    EXPECT_TRUE(E()->m_nFlags & PLAYER_EFFECT_DUST);
    EXPECT_GT(E()->m_nDust1End, 1u);
    // The rider's landing from a jump sets the spark.
    E()->m_nFlags = 0;
    m_player->m_bTrickInProgress = 1;
    Frame();
    EXPECT_TRUE(E()->m_nFlags & PLAYER_EFFECT_SPARK);
}

TEST_F(PlayerEffectsTest, MissingModelFilesDrawNothingAndEndAtOnce)
{
    StartStage();
    FreePlayerEffect();
    for (const char* f : {"spark", "grass", "dust_01", "dust_02"}) std::remove((std::string("gl/effect/") + f + ".qx3").c_str());
    testing::internal::CaptureStderr();
    MakePlayerEffect();
    testing::internal::GetCapturedStderr();
    E()->Reset();
    E()->m_nFlags = PLAYER_EFFECT_SPARK | PLAYER_EFFECT_GRASS | PLAYER_EFFECT_DUST;
    EXPECT_TRUE(Origins([&] { E()->Frame(m_now); }).empty());
    EXPECT_EQ(E()->m_nFlags, 0u);
}

TEST_F(PlayerEffectsTest, TheHeadUpDisplayIsDrawnBeforeTheEffects)
{
    // In the stage frame the head-up display (here its mini-map frame, shown
    // while the rider carries) comes before the rider's effects (here the
    // spark): every item the spark adds to the frame comes after the frame's
    // quad.
    StartStage();
    m_player->m_nDeliveryState = PLAYER_CARRYING;
    g_vPlayerPos = CQXVector(1.0f, -2.0f, 0.5f);
    auto frameItems = [&] {
        qxt_BeginFeedback(1 << 20);
        g_pPlayScene->UpdateWorld(m_now);
        bool ok = false;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        return items;
    };
    auto isMiniMapFrame = [](const qxt_FeedbackItem& it) {
        if (it.vertices.size() < 3) return false;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const qxt_FeedbackVertex& v : it.vertices) {
            x0 = std::fmin(x0, v.x);
            x1 = std::fmax(x1, v.x);
            y0 = std::fmin(y0, v.y);
            y1 = std::fmax(y1, v.y);
        }
        return std::fabs(x0 - 510) < 0.5f && std::fabs(x1 - 630) < 0.5f && std::fabs(y0 - 135) < 0.5f &&
               std::fabs(y1 - 335) < 0.5f;
    };
    const std::vector<qxt_FeedbackItem> without = frameItems();
    SetFlagBits(&E()->m_nFlags, PLAYER_EFFECT_SPARK);
    const std::vector<qxt_FeedbackItem> with = frameItems();
    ASSERT_GT(with.size(), without.size()) << "the spark draws";
    // The items after the mini-map frame's quad: the spark's are among them.
    auto after = [&](const std::vector<qxt_FeedbackItem>& items) {
        for (size_t i = 0; i < items.size(); i++)
            if (isMiniMapFrame(items[i])) return items.size() - i - 1;
        ADD_FAILURE() << "the mini-map frame is drawn";
        return size_t(0);
    };
    EXPECT_EQ(after(with) - after(without), with.size() - without.size());
}

// The rider is drawn 0.2 above its position and its shadow 0.2 above the
// ground height the control found, shadow first.
TEST_F(PlayerEffectsTest, TheRiderAndItsShadowAreLiftedOffTheGround)
{
    StartStage();
    struct Case {
        CQXVector pos;
        float ground;
    } cases[] = {{CQXVector(1.0f, -2.0f, 0.5f), 0.3f}, {CQXVector(-3.0f, 2.5f, 4.0f), -1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos.z);
        g_vPlayerPos = c.pos;
        g_pModelControl->m_fShadowDepth = c.ground;
        const std::vector<CQXVector> at = Origins([&] { m_player->Frame(m_now); });
        ASSERT_EQ(at.size(), 2u);
        EXPECT_NEAR(at[0].x, c.pos.x, 0.02f);
        EXPECT_NEAR(at[0].y, c.pos.y, 0.03f);
        EXPECT_NEAR(at[0].z, c.ground + 0.2f, 0.01f) << "the shadow";
        EXPECT_NEAR(at[1].x, c.pos.x, 0.02f);
        EXPECT_NEAR(at[1].y, c.pos.y, 0.03f);
        EXPECT_NEAR(at[1].z, c.pos.z + 0.2f, 0.01f) << "the rider";
    }
}
