// Tests of the props over frames with given times: street objects by type
// (the rider sliding off, shakes, flights, falling signs, boxes that stand
// a slow hit) with their collision sounds, the box that sounds as the
// rider comes near, the bird and the fountains; pick-up items with their
// time, score and speed effects, their screen effects and text; the near
// trees (the first 50 met, drawn far to near, far ones at the far level)
// and the option layers that are walked.
#include <gtest/gtest.h>

#include "StreetFixture.h"

#include <cmath>

namespace {

// Rows of the street-object table by option type.
const uint32_t kRowWaste01 = 0, kRowWaste02 = 1, kRowBench01 = 2, kRowBench02 = 3, kRowBox90 = 4,
               kRowBox91 = 5, kRowBox92 = 6, kRowBox93 = 7, kRowBox94 = 8, kRowBox95 = 9,
               kRowPostbox = 10, kRowCone = 14,
               kRowSign3 = 15, kRowBooth = 19, kRowVending = 20;

// Slots of the prop sounds.
const unsigned kPropSounds[] = {417, 418, 419, 420, 421, 422, 423, 424, 426, 427, 429,
                                430, 431, 432, 433, 434, 446, 447, 449, 450, 451};

class PropsTest : public StreetTest {
protected:
    // The prop sounds that play.
    static std::vector<unsigned> PropSoundsPlaying()
    {
        std::vector<unsigned> out;
        for (unsigned s : kPropSounds)
            if (Playing(s)) out.push_back(s);
        return out;
    }

    // Clears what the last slide and recoil left in the movement control.
    static void ClearSlide()
    {
        g_pModelControl->m_pSlide->type = 0;
        g_pModelControl->m_pSlide->normal = CQXVector(0, 0, 0);
        g_pModelControl->SetCollisionDirection(0);
    }

    // The rider's last move ends 2.5 in front of the south face of a prop at
    // p (the face of its box at p.y - 2).
    static void HitFromSouth(const CQXVector& p)
    {
        MoveRider(CQXVector(p.x, p.y - 6, 0), CQXVector(p.x, p.y - 2.5f, 0));
    }
};

}   // namespace

// ---- street objects --------------------------------------------------------------

// Each street type reacts to a hit in its own way and asks for its own sounds.
TEST_F(PropsTest, StreetObjectsReactToAHitByType)
{
    struct Case {
        uint16_t type;
        uint32_t row;
        uint32_t index;    // record in the row's list
        float last;        // the play scene's last distance
        bool slides;       // the rider slides off
        int reaction;      // 0 stands, 1 shakes once, 2 flies away, 3 falls over,
                           // 4 stands and keeps the hit (no reaction clears it)
        uint32_t period;   // ms per frame of the flight or fall
        std::vector<unsigned> sounds;
    };
    const std::vector<Case> cases = {
        {80, kRowBench01, 0, 1.5f, true, 1, 0, {422}},
        {81, kRowBench02, 0, 1.5f, true, 1, 0, {422}},
        {10, kRowBooth, 0, 1.5f, true, 1, 0, {423}},
        {150, kRowVending, 0, 1.5f, true, 1, 0, {417}},
        {21, kRowWaste02, 0, 1.5f, true, 1, 0, {420}},
        {20, kRowWaste01, 0, 1.5f, false, 2, 32, {419}},
        {30, kRowPostbox, 0, 1.5f, false, 2, 32, {419}},
        {90, kRowBox90, 0, 1.5f, false, 2, 32, {426, 427}},
        {91, kRowBox91, 0, 1.5f, false, 2, 0, {429, 430}},
        {92, kRowBox92, 0, 1.5f, false, 2, 0, {431, 432}},   // fast: knocked away
        {92, kRowBox92, 1, 0.5f, true, 0, 0, {431, 432}},    // slow: the rider slides off
        {93, kRowBox93, 0, 0.7f, false, 2, 0, {433, 434}},
        {93, kRowBox93, 1, 0.3f, true, 0, 0, {433, 434}},
        {94, kRowBox94, 0, 1.5f, true, 4, 0, {429, 430}},
        {230, kRowCone, 0, 1.5f, false, 2, 0, {421}},
        {162, kRowSign3, 0, 1.5f, false, 3, 32, {418}},
    };
    std::vector<qxt_Placement> layer0;
    for (size_t i = 0; i < cases.size(); i++)
        layer0.push_back({cases[i].type, {100.0f * static_cast<float>(i), 100, 0}});
    Start({layer0});

    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "type " << c.type << " last distance " << c.last);
        Prop_t& prop = PropOf(g_aStreetRows, c.row, 0, c.index);
        const CQXVector home = prop.position;
        ASSERT_FLOAT_EQ(home.x, 100.0f * static_cast<float>(i));

        Silence();
        ClearSlide();
        g_pPlayScene->m_fLastDistance = c.last;
        HitFromSouth(home);
        PropsStep();
        EXPECT_EQ(prop.visible, 1u);
        EXPECT_EQ(PropSoundsPlaying(), c.sounds);
        if (c.slides) {
            EXPECT_EQ(g_pModelControl->m_pSlide->type, 1);   // the arm points back along the push
            EXPECT_NEAR(g_pModelControl->m_pSlide->normal.y, -1.0f, 1e-3);
            EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 1);
        } else {
            EXPECT_EQ(g_pModelControl->m_pSlide->type, 0);
            EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 0);
        }

        // The rider backs off (still in view) and the reaction runs on.
        PutRider(CQXVector(home.x, home.y - 40, 0));
        Silence();
        int frames = 0;
        while (prop.present && frames < 40) {
            PropsStep();
            frames++;
        }
        EXPECT_TRUE(PropSoundsPlaying().empty());   // one sound per hit
        switch (c.reaction) {
        case 0:   // stands where it was, ready for the next hit
            EXPECT_EQ(prop.present, 1u);
            EXPECT_EQ(prop.hit, 0u);
            EXPECT_EQ(prop.position, home);
            break;
        case 4:
            EXPECT_EQ(prop.present, 1u);
            EXPECT_EQ(prop.hit, 1u);
            EXPECT_EQ(prop.position, home);
            break;
        case 1:   // one shake: frames 1, 2, 3 every 33 ms or more, then still again
            EXPECT_EQ(prop.present, 1u);
            EXPECT_EQ(prop.hit, 0u);
            EXPECT_EQ(prop.frame, 0u);
            EXPECT_EQ(prop.position, home);
            break;
        case 2:   // flew off along +y (away from the rider) and is gone
            EXPECT_EQ(prop.present, 0u);
            EXPECT_EQ(prop.reacting, 1u);
            EXPECT_NEAR(prop.rotation.z, 180.0f, 0.5f);
            EXPECT_NEAR(prop.position.x, home.x, 1e-2);
            EXPECT_GT(prop.position.y, home.y + c.last);
            // Frame 1 comes at the hit; period 0 steps a frame every frame,
            // period 32 every third 16 ms frame.
            EXPECT_EQ(frames, c.period == 0 ? 3 : 9);
            break;
        case 3:   // fell over away from the rider, in place
            EXPECT_EQ(prop.present, 0u);
            EXPECT_NEAR(prop.rotation.z, 180.0f, 0.5f);
            EXPECT_EQ(prop.position, home);
            break;
        }
        g_pPlayScene->m_fLastDistance = 0.0f;
    }
}

// The slide pushes along the face's push vector; its flag tells whether the
// camera arm points along the push (1) or against it (0).
TEST_F(PropsTest, SlideFlagFollowsTheArmAgainstThePush)
{
    Start({{{80, {0, 100, 0}}}});
    for (float armY : {-30.0f, 30.0f}) {
        SCOPED_TRACE(armY);
        ClearSlide();
        g_vPlayerDir = CQXVector(0, armY, 0);
        HitFromSouth(CQXVector(0, 100, 0));
        const CQXVector prev = g_pModelControl->m_vPrevTarget;
        PropsStep();
        EXPECT_EQ(g_pModelControl->m_pSlide->type, armY < 0 ? 1 : 0);
        EXPECT_NEAR(g_pModelControl->m_pSlide->normal.y, -1.0f, 1e-3);
        EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 1);
        if (armY < 0) {   // a slide of kind 1 puts the rider back where its move began
            EXPECT_NEAR(g_pModelControl->m_vTarget.y, prev.y, 1e-3);
        }
        PutRider(CQXVector(0, 60, 0));
        for (int i = 0; i < 10; i++) PropsStep();   // the shake ends
    }
}

// A bench shakes once per hit: a hit while it shakes makes no sound, the
// next one after the shake does.
TEST_F(PropsTest, BenchShakesOncePerHit)
{
    Start({{{80, {0, 100, 0}}}});
    Prop_t& bench = PropOf(g_aStreetRows, kRowBench01);
    HitFromSouth(bench.position);
    PropsStep();   // t: hit and frame 1
    EXPECT_EQ(bench.hit, 1u);
    EXPECT_EQ(bench.frame, 1u);
    EXPECT_EQ(Playing(422), 1);
    Silence();
    HitFromSouth(bench.position);
    PropsStep();   // t + 16: too soon for a frame; hit again, no sound
    EXPECT_EQ(bench.frame, 1u);
    EXPECT_EQ(Playing(422), 0);
    PropsStep();   // t + 32: still too soon (33 ms or more)
    EXPECT_EQ(bench.frame, 1u);
    PropsStep();   // t + 48
    EXPECT_EQ(bench.frame, 2u);
    for (int i = 0; i < 6; i++) PropsStep();   // frame 3 at t + 96, the end at t + 144
    EXPECT_EQ(bench.hit, 0u);
    EXPECT_EQ(bench.frame, 0u);
    EXPECT_EQ(Playing(422), 0);
    HitFromSouth(bench.position);
    PropsStep();
    EXPECT_EQ(bench.hit, 1u);
    EXPECT_EQ(Playing(422), 1);
}

// Box 95 sounds once when the rider comes within 50, runs its animation to
// the end and stays there; far away (300 to 900) it is ready again.
TEST_F(PropsTest, Box95SoundsOnceNearAndResetsFarAway)
{
    Start({{{95, {0, 100, 0}}}});
    Prop_t& box = PropOf(g_aStreetRows, kRowBox95);
    PutRider(CQXVector(0, 50, 0));   // 50 away: not yet (strictly inside)
    PropsStep();
    EXPECT_EQ(Playing(430), 0);
    EXPECT_EQ(box.soundPlayed, 0u);
    PutRider(CQXVector(0, 51, 0));
    PropsStep();
    EXPECT_EQ(Playing(430), 1);
    EXPECT_EQ(box.soundPlayed, 1u);
    EXPECT_EQ(box.frame, 1u);
    Silence();
    for (int i = 0; i < 6; i++) PropsStep();
    EXPECT_EQ(box.frame, 3u);   // one frame a frame, up to the end, where it stays
    EXPECT_EQ(Playing(430), 0);

    PutRider(CQXVector(0, -250, 0));   // 350 away
    PropsStep();
    EXPECT_EQ(box.soundPlayed, 0u);
    EXPECT_EQ(box.frame, 0u);
    EXPECT_EQ(box.visible, 0u);
    PutRider(CQXVector(0, 60, 0));
    PropsStep();
    EXPECT_EQ(Playing(430), 1);
}

// Props outside the view are not visible and not tested against the rider.
TEST_F(PropsTest, PropsOutsideTheViewAreNeitherDrawnNorHit)
{
    Start({{{80, {100, 100, 0}}, {80, {0, 100, 0}}}});
    SeeOnlyBelowX(50.0f);
    Prop_t& hidden = PropOf(g_aStreetRows, kRowBench01, 0, 0);
    Prop_t& seen = PropOf(g_aStreetRows, kRowBench01, 0, 1);
    HitFromSouth(hidden.position);
    PropsStep();
    EXPECT_EQ(hidden.visible, 0u);
    EXPECT_EQ(hidden.hit, 0u);
    EXPECT_EQ(seen.visible, 1u);
    EXPECT_EQ(Playing(422), 0);
}

// The bird calls at -10 dB once its counted seconds pass its random wait;
// it counts only while its sound is quiet.
TEST_F(PropsTest, BirdCallsAfterItsWait)
{
    Start({{{221, {0, 100, 0}}}});
    PropsStep();   // counter 1 > wait 0
    EXPECT_EQ(Playing(455), 1);
    EXPECT_EQ(Volume(455), -1000);
    EXPECT_EQ(g_pProps->m_uiBirdCounter, 0u);
    const uint32_t wait = g_pProps->m_uiBirdWait;
    EXPECT_LT(wait, 10u);
    for (int i = 0; i < 20; i++) PropsStep();   // the call plays on (2 s)
    EXPECT_EQ(g_pProps->m_uiBirdCounter, 0u);
    Wait(2000);
    EXPECT_EQ(Playing(455), 0);
    // One count per second (more than 1000 ms apart), the call past the wait.
    for (uint32_t s = 1; s <= wait; s++) {
        PropsStep();
        EXPECT_EQ(g_pProps->m_uiBirdCounter, s);
        Wait(1001);
    }
    PropsStep();
    EXPECT_EQ(Playing(455), 1);
    EXPECT_EQ(g_pProps->m_uiBirdCounter, 0u);
}

// The fountain sound loops at -(7 x distance) hundredths of a dB; the last
// fountain walked decides; out of earshot (10000 / 7 and more) it stops.
TEST_F(PropsTest, FountainSoundFollowsTheLastFountainWalked)
{
    Start({{{210, {30, 40, 0}}, {211, {0, 100.5f, 0}}}});
    const CQXVector last(0, 100.5f, 0);
    PropsStep();
    EXPECT_EQ(Playing(454), 1);
    EXPECT_EQ(Volume(454), -703);   // the 211 fountain at 100.5, truncated
    PutRider(CQXVector(0, 100.5f - 1428.0f, 0));
    PropsStep();
    EXPECT_EQ(Volume(454), static_cast<int>(-7.0f * CPlayScene::DistanceToPlayer(last)));
    EXPECT_LT(Volume(454), -9990);
    EXPECT_EQ(Playing(454), 1);
    PutRider(CQXVector(0, 100.5f - 1429.0f, 0));   // both 1428.6 and more away
    PropsStep();
    EXPECT_EQ(Playing(454), 0);
    PutRider(CQXVector(0, 0, 0));
    PropsStep();
    EXPECT_EQ(Playing(454), 1);
    StopFountainSound();
    EXPECT_EQ(Playing(454), 0);
}

// ---- items ------------------------------------------------------------------------

// Each item gives its effect once, disappears, shows its effect and its
// text and asks for its sound.
TEST_F(PropsTest, ItemsGiveTimeScoreAndSpeed)
{
    struct Case {
        uint16_t type;
        uint32_t row;
        unsigned sound;
    };
    const Case cases[] = {{8010, 0, 451}, {8020, 1, 450}, {8040, 2, 450}, {8050, 3, 449}, {8060, 4, 449}, {8070, 5, 451}};
    std::vector<qxt_Placement> layer0;
    for (int i = 0; i < 6; i++) layer0.push_back({cases[i].type, {60.0f * i, 100, 0}});
    Start({layer0});
    CPlayScene* s = g_pPlayScene;

    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(cases[i].type);
        Prop_t& item = PropOf(g_aItemRows, cases[i].row);
        Silence();
        s->m_nPendingTimeBonus = 0;
        const int32_t score = s->m_nScore;
        HitFromSouth(item.position);
        const CQXVector at = g_vPlayerPos;
        PropsStep();
        EXPECT_EQ(item.present, 0u);
        EXPECT_EQ(item.visible, 1u);   // drawn this frame, gone from the next
        EXPECT_EQ(Playing(cases[i].sound), 1);
        EXPECT_EQ(g_aItemEffects[i].active, 1u);
        EXPECT_EQ(g_pProps->m_bItemText, 1u);
        EXPECT_EQ(g_pProps->m_uiItemTextSkin, static_cast<uint32_t>(i));
        EXPECT_EQ(g_vPlayerPos, at);   // the rider is put back where the frame began
        EXPECT_EQ(g_pModelControl->m_vTarget, at);
        switch (i) {
        case 0:
            EXPECT_FLOAT_EQ(s->m_fSpeedBonus, 0.03f);
            EXPECT_EQ(s->m_bSpeedBonus, 1u);
            break;
        case 1: EXPECT_EQ(s->m_nPendingTimeBonus, 5); break;
        case 2: EXPECT_EQ(s->m_nPendingTimeBonus, 10); break;
        case 3: EXPECT_EQ(s->m_nScore, score + 5000); break;
        case 4: EXPECT_EQ(s->m_nScore, score + 12000); break;
        case 5: EXPECT_FLOAT_EQ(s->m_fSpeedBonus, 0.05f); break;
        }
        PropsStep();
        EXPECT_EQ(item.visible, 0u);
        PutRider(CQXVector(0, 0, 0));
    }
    EXPECT_EQ(s->m_nPendingScore, 0);
}

// Points picked up while carrying go to the delivery's pending score.
TEST_F(PropsTest, CoinWhileCarryingRaisesTheDeliveryScore)
{
    Start({{{8050, {0, 100, 0}}, {8060, {60, 100, 0}}}});
    ASSERT_NE(g_pPlayer, nullptr);
    g_pPlayer->m_nDeliveryState = PLAYER_CARRYING;
    g_pPlayScene->m_nPendingScore = 250050;
    HitFromSouth(CQXVector(0, 100, 0));
    PropsStep();
    EXPECT_EQ(g_pPlayScene->m_nPendingScore, 255050);
    EXPECT_EQ(g_pPlayScene->m_nScore, 0);
    g_pPlayer->m_nDeliveryState = PLAYER_FREE;
    HitFromSouth(CQXVector(60, 100, 0));
    PropsStep();
    EXPECT_EQ(g_pPlayScene->m_nScore, 12000);
}

// A can after shoes switches the bonus to 0.03 and restarts its count; the
// shoes' effect vanishes. The can's effect loops from frame 52 while the
// bonus lasts and ends with it; the clock's effect and the text run once.
TEST_F(PropsTest, ItemEffectsAndText)
{
    Start({{{8070, {0, 100, 0}}, {8010, {60, 100, 0}}, {8020, {120, 100, 0}}}});
    CPlayScene* s = g_pPlayScene;
    CQXModel* shoes = g_aItemEffects[5].model;
    CQXModel* can = g_aItemEffects[0].model;
    CQXModel* clock = g_aItemEffects[1].model;

    HitFromSouth(CQXVector(0, 100, 0));
    PropsStep();
    EXPECT_EQ(shoes->m_uiCurFrame, 1u);
    s->m_nSpeedBonusSeconds = 7;
    PutRider(CQXVector(0, 0, 0));
    for (int i = 0; i < 4; i++) PropsStep();
    EXPECT_EQ(shoes->m_uiCurFrame, 5u);

    HitFromSouth(CQXVector(60, 100, 0));
    PropsStep();
    EXPECT_FLOAT_EQ(s->m_fSpeedBonus, 0.03f);
    EXPECT_EQ(s->m_nSpeedBonusSeconds, 0u);
    EXPECT_EQ(g_aItemEffects[5].active, 0u);
    EXPECT_EQ(shoes->m_uiCurFrame, 0u);
    EXPECT_EQ(can->m_uiCurFrame, 1u);
    PutRider(CQXVector(0, 0, 0));
    for (int i = 0; i < kEffectLastFrame - 1; i++) PropsStep();
    EXPECT_EQ(can->m_uiCurFrame, static_cast<uint32_t>(kEffectLastFrame));
    PropsStep();
    EXPECT_EQ(can->m_uiCurFrame, 52u);   // past the end: back to 52
    EXPECT_EQ(g_aItemEffects[0].active, 1u);
    s->m_fSpeedBonus = 0.0f;
    PropsStep();
    EXPECT_EQ(g_aItemEffects[0].active, 0u);
    EXPECT_EQ(can->m_uiCurFrame, 0u);

    // The text: one frame every more than 32 ms, then off.
    HitFromSouth(CQXVector(120, 100, 0));
    PropsStep();
    PutRider(CQXVector(0, 0, 0));
    EXPECT_EQ(g_pProps->m_uiItemTextSkin, 1u);
    const uint32_t textFrame = g_pProps->m_pItemText->m_uiCurFrame;
    for (int i = 0; i < 3; i++) PropsStep();
    EXPECT_EQ(clock->m_uiCurFrame, 0u);   // frames 1, 2, 3, then the row ended
    EXPECT_EQ(g_aItemEffects[1].active, 0u);
    int frames = 0;
    while (g_pProps->m_bItemText && frames < 100) {
        PropsStep();
        frames++;
    }
    EXPECT_EQ(g_pProps->m_bItemText, 0u);
    EXPECT_EQ(g_pProps->m_pItemText->m_uiCurFrame, 0u);
    EXPECT_GE(frames, 3 * (kTextLastFrame - static_cast<int>(textFrame)) - 3);
}

// ---- trees --------------------------------------------------------------------------

// More than 50 trees in view: the first 50 met in list order are kept and
// drawn from far to near; far trees get the far level, which the copies
// show one frame late.
TEST_F(PropsTest, NearTreesFirstFiftyFarToNear)
{
    std::vector<qxt_Placement> layer0;
    for (int i = 0; i < 55; i++)   // distances 10 .. 450 in a shuffled order
        layer0.push_back({40, {0.0f, 10.0f + 8.0f * static_cast<float>((i * 37) % 55), 0}});
    layer0.push_back({41, {0, 480, 0}});   // past the 50 stored
    Start({layer0});

    PropsStep();
    ASSERT_EQ(g_pProps->m_uiNearTreeCount, 0u);   // DrawNear used them up
    std::vector<float> kept;
    for (uint32_t i = 0; i < PROPS_NEAR_TREE_MAX; i++) kept.push_back(g_pProps->m_aNearTrees[i].position.y);
    for (size_t i = 1; i < kept.size(); i++) EXPECT_GT(kept[i - 1], kept[i]) << i;   // far to near
    std::vector<float> expected;
    for (int i = 0; i < 50; i++) expected.push_back(10.0f + 8.0f * static_cast<float>((i * 37) % 55));
    std::sort(expected.begin(), expected.end(), std::greater<float>());
    EXPECT_EQ(kept, expected);
    for (uint32_t i = 0; i < PROPS_NEAR_TREE_MAX; i++) EXPECT_EQ(g_pProps->m_aNearTrees[i].lodLevel, 0u);

    // The records: all visible, far level from 300 on.
    ObjectList_t<Prop_t>* list = g_aTreeRows[0].lists[0];
    for (uint32_t i = 0; i < list->count; i++) {
        EXPECT_EQ(list->records[i].visible, 1u);
        EXPECT_EQ(list->records[i].lodLevel, list->records[i].position.y >= 300.0f ? 1u : 0u);
    }
    EXPECT_EQ(PropOf(g_aTreeRows, 1).visible, 1u);

    PropsStep();   // now the copies carry the far level of the last frame
    for (uint32_t i = 0; i < PROPS_NEAR_TREE_MAX; i++) {
        const Prop_t& t = g_pProps->m_aNearTrees[i];
        EXPECT_EQ(t.lodLevel, t.position.y >= 300.0f ? 1u : 0u);
    }
}

// Trees are drawn in DrawNear only, far to near.
TEST_F(PropsTest, TreesDrawInDrawNearFarToNear)
{
    Start({{{40, {0, 50, 0}}, {40, {0, 400, 0}}}});
    qx_MatrixMode(0);
    qx_LoadIdentity();
    qxu_LookAt(0, -40, 20, 0, 100, 0, 0, 0, 1);
    EXPECT_TRUE(Feedback([this] { g_pProps->Frame(m_now); }).empty());
    std::vector<qxt_FeedbackItem> items = Feedback([this] { g_pProps->DrawNear(m_now); });
    ASSERT_GE(items.size(), 2u);
    ASSERT_FALSE(items.front().vertices.empty());
    ASSERT_FALSE(items.back().vertices.empty());
    // The far tree comes first: it lies higher on the screen.
    EXPECT_GT(items.front().vertices[0].y, items.back().vertices[0].y);
    EXPECT_EQ(g_pProps->m_uiNearTreeCount, 0u);
}

// A tree hit at low speed sounds soft (446), a fast one hard (447); the
// rider slides off; away from the tree the hit clears.
TEST_F(PropsTest, TreeHitsBySpeed)
{
    Start({{{40, {0, 100, 0}}}});
    Prop_t& tree = PropOf(g_aTreeRows, 0);
    for (float last : {1.0f, 1.2f}) {
        SCOPED_TRACE(last);
        Silence();
        g_pPlayScene->m_fLastDistance = last;
        HitFromSouth(tree.position);
        PropsStep();
        EXPECT_EQ(tree.hit, 1u);
        EXPECT_EQ(Playing(446), last <= 1.0f ? 1 : 0);
        EXPECT_EQ(Playing(447), last <= 1.0f ? 0 : 1);
        EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 1);
        PutRider(CQXVector(0, 85, 0));   // within 300, not within 10
        PropsStep();
        EXPECT_EQ(tree.hit, 0u);
    }
}

// ---- landmarks ------------------------------------------------------------------------

TEST_F(PropsTest, LandmarksLevelsAndHits)
{
    Start({{{180, {0, 100, 0}}, {110, {60, 100, 0}}}});
    Prop_t& store = PropOf(g_aLandmarkRows, 11);
    Prop_t& bed = PropOf(g_aLandmarkRows, 3);
    PutRider(CQXVector(0, -150, 0));
    PropsStep();
    EXPECT_EQ(store.visible, 1u);
    EXPECT_EQ(store.lodLevel, 1u);
    PutRider(CQXVector(0, 1, 0));
    PropsStep();
    EXPECT_EQ(store.lodLevel, 0u);
    HitFromSouth(store.position);
    PropsStep();
    EXPECT_EQ(store.hit, 1u);
    EXPECT_EQ(Playing(424), 1);
    EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 1);
    PutRider(CQXVector(0, 50, 0));
    PropsStep();
    EXPECT_EQ(store.hit, 0u);

    // A flower bed pushes the rider off without a sound.
    Silence();
    g_pModelControl->SetCollisionDirection(0);
    HitFromSouth(bed.position);
    PropsStep();
    EXPECT_EQ(bed.hit, 1u);
    EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 1);
    for (unsigned slot : kPropSounds) EXPECT_EQ(Playing(slot), 0) << slot;
}

// ---- layers --------------------------------------------------------------------------

// Items, street objects and landmarks of the layers up to the play scene's
// option layer are walked (none above 5); trees only on layer 0. Layer 3
// appears once three deliveries are done.
TEST_F(PropsTest, OptionLayersInUse)
{
    Start({{}, {{41, {0, 100, 0}}}, {}, {{8020, {0, 100, 0}}, {80, {60, 100, 0}}, {180, {120, 100, 0}}}});
    Prop_t& clock = PropOf(g_aItemRows, 1, 3);
    Prop_t& bench = PropOf(g_aStreetRows, kRowBench01, 3);
    Prop_t& store = PropOf(g_aLandmarkRows, 11, 3);
    Prop_t& tree = PropOf(g_aTreeRows, 1, 1);
    for (int d = 0; d < 3; d++) {
        PropsStep();
        EXPECT_EQ(clock.visible + bench.visible + store.visible + tree.visible, 0u) << d;
        g_pPlayScene->CompleteDelivery();
    }
    EXPECT_EQ(g_pPlayScene->m_nOptionLayer, 3);
    PropsStep();
    EXPECT_EQ(clock.visible, 1u);
    EXPECT_EQ(bench.visible, 1u);
    EXPECT_EQ(store.visible, 1u);
    EXPECT_EQ(tree.visible, 0u);
    g_pPlayScene->m_nOptionLayer = 6;   // past the last layer: nothing is walked
    PropsStep();
    EXPECT_EQ(clock.visible + bench.visible + store.visible, 3u);   // left as they were
    EXPECT_EQ(clock.frame, 1u);
}

// ---- the play scene --------------------------------------------------------------------

// The stage frame reaches the props: built at the start, stepped and drawn
// each frame, their sounds played.
TEST_F(PropsTest, StageFramesRunTheProps)
{
    Start({{{40, {0, 60, 0}}}});
    ASSERT_NE(g_aTreeRows[0].lists[0], nullptr);
    g_pPlayScene->m_bIntroWalk = 0;
    MoveRider(CQXVector(0, -4, 0), CQXVector(0, 0, 0));
    g_pPlayScene->UpdatePlay(m_now);
    EXPECT_EQ(PropOf(g_aTreeRows, 0).visible, 1u);
    EXPECT_EQ(g_pProps->m_uiNearTreeCount, 0u);
}
