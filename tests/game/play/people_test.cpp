// Tests of the people over frames with given times: the animation step and
// the row tables; passers-by idling, running off with their startle voice,
// vanishing off the ground and coming home; senders that call, start a
// hand-over only for a rider who stopped, and whose parcel becomes the
// current order; the whole delivery crossing through the stage frame
// (sender, queue, play scene, receiver); failed deliveries near and far;
// one order at a time; senders without a receiver; dodging; the voices.
#include <gtest/gtest.h>

#include "StreetFixture.h"

#include <cmath>
#include <functional>

namespace {

const uint32_t kRowPasser0 = 0;     // type 1000: model 0, skin 0
const uint32_t kRowSender0 = 0;     // type 1500: model 0, skin 0
const uint32_t kRowSender1 = 1;     // type 1501
const uint32_t kRowReceiver1 = 0;   // type 9001: model 17
const uint16_t kExitType = 5000;    // a placement that marks a receiver's exit point

class PeopleTest : public StreetTest {
protected:
    // A sender of the given type at p linked to receiver placement (type,
    // id), with a delivery value.
    static qxt_Placement Sender(uint16_t type, std::array<float, 3> p, uint32_t receiverType, uint32_t receiverId,
                                float value)
    {
        qxt_Placement s{type, p};
        s.linkType = receiverType;
        s.linkID = receiverId;
        s.extra = FloatBits(value);
        return s;
    }

    // A receiver placement with its id, linked to the exit marker exitId.
    static qxt_Placement Receiver(uint16_t type, std::array<float, 3> p, uint32_t id, uint32_t exitId)
    {
        qxt_Placement r{type, p};
        r.id = id;
        r.linkType = kExitType;
        r.linkID = exitId;
        return r;
    }

    static qxt_Placement Exit(std::array<float, 3> p, uint32_t id)
    {
        qxt_Placement e{kExitType, p};
        e.id = id;
        return e;
    }

    // The world of most tests: sender 1500 at (0, 60) for receiver 9001 at
    // (0, 150) whose exit point is (40, 150).
    void StartDelivery()
    {
        Start({{Sender(1500, {0, 60, 0}, 9001, 7, 2500.5f), Receiver(9001, {0, 150, 0}, 7, 3),
                Exit({40, 150, 0}, 3)}});
    }

    // People frames until done() holds (at most limit); answers the frames run.
    int PeopleUntil(const std::function<bool()>& done, int limit = 2000)
    {
        for (int i = 0; i < limit; i++) {
            if (done()) return i;
            PeopleStep();
        }
        return -1;
    }

    // Stage frames until done() holds (at most limit); answers the frames run.
    int StageUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; i++) {
            if (done()) return i;
            g_pPlayScene->UpdatePlay(m_now);
            Wait(m_step);
        }
        return -1;
    }

    // The slot among lo..hi - 1 that plays, or -1.
    static int PlayingIn(unsigned lo, unsigned hi)
    {
        for (unsigned s = lo; s < hi; s++)
            if (Playing(s)) return static_cast<int>(s);
        return -1;
    }
};

}   // namespace

// ---- animation and tables ---------------------------------------------------------

TEST(PeopleAnimation, AdvanceByMode)
{
    struct Case {
        uint32_t mode, start, end, frame;
        int done;
        uint32_t after;
    };
    const Case cases[] = {
        {0, 10, 20, 10, 0, 11},
        {0, 10, 20, 19, 0, 20},
        {0, 10, 20, 20, 1, 20},
        {0, 10, 20, 5, 1, 5},
        {2, 10, 20, 15, 0, 16},
        {2, 10, 20, 20, 1, 10},
        {2, 10, 20, 30, 1, 10},
        {3, 20, 10, 20, 0, 19},
        {3, 20, 10, 11, 0, 10},
        {3, 20, 10, 10, 1, 10},
        {3, 20, 10, 25, 1, 25},
        {1, 10, 20, 15, 0, 15},
        {7, 10, 20, 25, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frame " << c.frame);
        Pedestrian_t p;
        p.frame = c.frame;
        PeopleAnimRange_t r = {0, c.start, c.end, c.mode, 0};
        EXPECT_EQ(AnimAdvance(p, r), c.done);
        EXPECT_EQ(p.frame, c.after);
    }
}

TEST(PeopleAnimation, StepRestartsOnANewStateAndWaits32Ms)
{
    Pedestrian_t p;
    PeopleAnimRange_t r = {4, 116, 118, 2, 0};
    p.state = 4;
    EXPECT_EQ(AnimStep(p, r, 1000), 0);   // new state: from the start, one frame on at once
    EXPECT_EQ(p.prevState, 4u);
    EXPECT_EQ(p.frame, 117u);
    EXPECT_EQ(AnimStep(p, r, 1031), 0);   // less than 32 ms
    EXPECT_EQ(p.frame, 117u);
    EXPECT_EQ(AnimStep(p, r, 1032), 0);
    EXPECT_EQ(p.frame, 118u);
    EXPECT_EQ(AnimStep(p, r, 1064), 1);   // the loop's end: back to the start
    EXPECT_EQ(p.frame, 116u);
    p.animTime = 5000;   // a step put off into the future
    EXPECT_EQ(AnimStep(p, r, 4990), 0);
    EXPECT_EQ(p.frame, 116u);
    EXPECT_EQ(AnimStep(p, r, 5032), 0);
    EXPECT_EQ(p.frame, 117u);
}

TEST(PeopleTables, RowsVoicesAndRanges)
{
    EXPECT_EQ(g_aPasserRows[0].type, 1000);
    EXPECT_EQ(g_aPasserRows[15].type, 1028);
    EXPECT_EQ(g_aPasserRows[54].type, 1161);
    EXPECT_EQ(g_aSenderRows[54].type, 1661);
    for (uint32_t i = 0; i < PEOPLE_PASSER_ROWS; i++) {
        EXPECT_EQ(g_aPasserRows[i].type, 1000 + 10 * g_aPasserRows[i].modelIndex + g_aPasserRows[i].skin);
        EXPECT_EQ(g_aSenderRows[i].modelIndex, g_aPasserRows[i].modelIndex);
        EXPECT_EQ(g_aSenderRows[i].skin, g_aPasserRows[i].skin);
        EXPECT_EQ(g_aSenderRows[i].kind, PERSON_SENDER);
        EXPECT_EQ(g_aPasserRows[i].kind, PERSON_PASSER);
    }
    for (uint32_t i = 0; i < PEOPLE_RECEIVER_ROWS; i++) {
        EXPECT_EQ(g_aReceiverRows[i].type, 9001 + i);
        EXPECT_EQ(g_aReceiverRows[i].modelIndex, 17);
    }
    EXPECT_EQ(g_aPeopleAnimRanges[8], g_aPeopleAnimRanges[9]);
    EXPECT_EQ(g_aPeopleAnimRanges[8], g_aPeopleAnimRanges[17]);
    const PeopleAnimRange_t* im17 = g_aPeopleAnimRanges[16];
    EXPECT_EQ(im17[1].start, 32u);
    EXPECT_EQ(im17[3].end, 95u);
    EXPECT_EQ(im17[9].start, 158u);
    EXPECT_EQ(im17[10].mode, 0u);
    EXPECT_EQ(im17[5].mode, 2u);
    EXPECT_EQ(g_aVoiceBase[6], 158u);
    EXPECT_EQ(g_aPeopleModels[0].scale, 0.125f);
}

TEST(PeopleVoices, VolumeIsSevenHundredthsOfADbPerUnitFloored)
{
    init_math();
    g_vPlayerPos = CQXVector(0, 0, 0);
    EXPECT_EQ(VoiceVolume(CQXVector(0, 10, 0)), -70);
    EXPECT_EQ(VoiceVolume(CQXVector(0, 0.3f, 0)), -2);   // truncated toward zero
    EXPECT_EQ(VoiceVolume(CQXVector(0, 5000, 0)), -10000);
}

// ---- passers-by -------------------------------------------------------------------

// A passer-by animates only with the rider within 30, idles with a random
// pause between loops, and runs off with a startle line within 5.
TEST_F(PeopleTest, PasserByIdlesAndRunsOff)
{
    Start({{{1000, {0, 100, 0}}}});
    Pedestrian_t& p = PersonOf(g_aPasserRows, kRowPasser0);
    PutRider(CQXVector(0, 70, 0));   // 30 away: asleep
    PeopleStep();
    EXPECT_EQ(p.far, 1u);
    EXPECT_EQ(p.frame, 0u);
    EXPECT_EQ(p.visible, 1u);
    PutRider(CQXVector(0, 75, 0));
    int frames = PeopleUntil([&] { return p.frame == 24; });
    EXPECT_EQ(p.far, 0u);
    EXPECT_EQ(frames, 47);   // one frame every 32 ms
    PeopleStep();
    PeopleStep();   // the loop ends: back to its start, a pause of 2 to 5 s
    EXPECT_EQ(p.frame, 0u);
    EXPECT_GE(p.animTime, m_now + 2000 - 3 * m_step);
    EXPECT_LE(p.animTime, m_now + 5000);

    PutRider(CQXVector(0, 96, 0));   // 4 away, the rider heading 180 (+y)
    PeopleStep();
    EXPECT_EQ(p.state, PERSON_RUN);
    EXPECT_FLOAT_EQ(p.speed, 0.5f);
    EXPECT_FLOAT_EQ(p.rotation.z, 230.0f);   // the rider's heading turned by 50
    const int slot = PlayingIn(286 + 27, 286 + 32);
    EXPECT_GE(slot, 313);
    EXPECT_EQ(Volume(slot), static_cast<int>(-7.0f * CPlayScene::DistanceToPlayer(p.position)));
    EXPECT_LT(p.position.x, 0.0f);
    EXPECT_GT(p.position.y, 100.0f);
}

// A passer-by that runs off the ground vanishes and returns home only when
// the rider is 200 or more away and the home lies outside the 200 box.
TEST_F(PeopleTest, PasserByOffTheGroundVanishesUntilTheRiderIsFar)
{
    Start({{{1000, {0, 195, 0}}}});
    Pedestrian_t& p = PersonOf(g_aPasserRows, kRowPasser0);
    PutRider(CQXVector(0, 191, 0));
    int frames = PeopleUntil([&] { return p.position == CQXVector(0, 0, 0); }, 40);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(p.visible, 0u);
    PutRider(CQXVector(0, 250, 0));   // 250 from the person, the home within 55
    PeopleStep();
    EXPECT_EQ(p.position, CQXVector(0, 0, 0));
    EXPECT_EQ(p.visible, 0u);
    PutRider(CQXVector(300, 300, 0));
    PeopleStep();
    EXPECT_EQ(p.position, CQXVector(0, 195, 0));
    EXPECT_EQ(p.state, PERSON_IDLE);
    EXPECT_EQ(p.frame, 0u);
}

// While the rider is frozen nobody moves, but everybody is still drawn.
TEST_F(PeopleTest, FrozenRiderFreezesThePeople)
{
    Start({{{1000, {0, 20, 0}}}});
    Pedestrian_t& p = PersonOf(g_aPasserRows, kRowPasser0);
    g_bFreeze = 1;
    for (int i = 0; i < 10; i++) PeopleStep();
    EXPECT_EQ(p.frame, 0u);
    EXPECT_EQ(p.distance, 0.0f);
    g_bFreeze = 0;
    for (int i = 0; i < 10; i++) PeopleStep();
    EXPECT_GT(p.frame, 0u);
}

// ---- senders --------------------------------------------------------------------

// A rider who keeps moving next to a sender never triggers a hand-over; one
// who stops within 20 of its home does, on the next frame, and the sender's
// parcel becomes the current order.
TEST_F(PeopleTest, HandOverOnlyForAStoppedRider)
{
    StartDelivery();
    Pedestrian_t& s = PersonOf(g_aSenderRows, kRowSender0);
    EXPECT_FLOAT_EQ(s.value, 2500.5f);
    PutRider(CQXVector(0, 45, 0));   // 15 from home
    g_pPlayScene->m_fLastDistance = 0.1f;
    for (int i = 0; i < 30; i++) PeopleStep();
    EXPECT_EQ(g_pDeliveryQueue->m_uiCount, 0u);
    EXPECT_EQ(s.state, PERSON_FACE);
    EXPECT_NEAR(s.rotation.z, 0.0f, 0.5f);   // facing the rider (-y)
    const int call = PlayingIn(286 + 22, 286 + 26);
    EXPECT_GE(call, 308);
    EXPECT_EQ(s.calling, 1u);

    g_pPlayScene->m_fLastDistance = 0.05f;
    PeopleStep();
    ASSERT_EQ(g_pDeliveryQueue->m_uiCount, 1u);
    DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    EXPECT_EQ(order->receiver, 0u);
    EXPECT_EQ(order->destination, CQXVector(0, 150, 0));
    EXPECT_FLOAT_EQ(order->value, 2500.5f);
    EXPECT_EQ(order->side, 1u);   // a tie: the first spot, 3.5 to the rider's +x
    EXPECT_EQ(order->senderPicture, s.picture);
    EXPECT_EQ(order->delivered, 0u);
    EXPECT_NEAR(s.target.x, 3.5f, 1e-4);
    EXPECT_NEAR(s.target.y, 45.0f, 1e-4);
    EXPECT_EQ(s.state, PERSON_TO_SPOT);
    EXPECT_EQ(s.busy, 1u);
    EXPECT_EQ(s.steps, 61);        // 4 steps of 0.25 a unit over 15.4
    EXPECT_EQ(Playing(call), 0);   // the call stopped
    EXPECT_EQ(g_pPlayScene->m_nVoiceKind, PLAYVOICE_SENDER);
    EXPECT_EQ(g_pPlayScene->m_bTimeCountdown, 0u);
    EXPECT_EQ(g_pPeople->m_pPartner, &s);
}

// A sender in the middle of its hand-over is not interrupted by the rider
// leaving; the delivery starts once it walks off more than 10 from the rider.
TEST_F(PeopleTest, HandOverRunsOnWhenTheRiderLeaves)
{
    StartDelivery();
    Pedestrian_t& s = PersonOf(g_aSenderRows, kRowSender0);
    PutRider(CQXVector(0, 50, 0));
    PeopleStep();
    ASSERT_EQ(s.state, PERSON_TO_SPOT);
    ASSERT_GT(PeopleUntil([&] { return s.state == PERSON_HAND_1; }), 0);
    PutRider(CQXVector(0, -20, 0));   // 70 away
    ASSERT_GT(PeopleUntil([&] { return s.state == PERSON_AWAY; }), 0);
    EXPECT_EQ(g_pPlayScene->m_bDeliveryCountdown, 0u);
    EXPECT_EQ(g_pPeople->m_uiAwaitedType, PEOPLE_NO_TYPE);
    PeopleStep();   // more than 10 from the rider: the delivery starts
    EXPECT_EQ(g_pPeople->m_uiAwaitedType, 9001u);
    EXPECT_EQ(s.kind, PERSON_PASSER);
    EXPECT_EQ(s.busy, 0u);
    EXPECT_EQ(g_pPlayScene->m_bDeliveryCountdown, 1u);
    EXPECT_EQ(g_pPlayScene->m_nPendingScore, 250050);
    EXPECT_EQ(g_pPlayScene->m_bTimeCountdown, 1u);
    EXPECT_EQ(GetRiderState(), PLAYER_CARRYING);
}

// Two senders can never hold orders at the same time; gifts and send zones
// show again only after the awaited receiver has finished.
TEST_F(PeopleTest, OneOrderAtATime)
{
    Start({{Sender(1500, {0, 60, 0}, 9001, 7, 1000.0f), Sender(1501, {100, 60, 0}, 9001, 7, 1000.0f),
            Receiver(9001, {0, 150, 0}, 7, 3), Exit({0, 160, 0}, 3)}});
    Pedestrian_t& a = PersonOf(g_aSenderRows, kRowSender0);
    Pedestrian_t& b = PersonOf(g_aSenderRows, kRowSender1);
    Pedestrian_t& r = PersonOf(g_aReceiverRows, kRowReceiver1);
    PutRider(CQXVector(50, 60, 0));
    PeopleStep();
    EXPECT_GT(b.giftTime, 0u);   // both wait with their gifts and zones
    EXPECT_GT(b.zoneTime, 0u);
    PutRider(CQXVector(0, 50, 0));
    ASSERT_GT(PeopleUntil([&] { return a.kind == PERSON_PASSER; }), 0);
    ASSERT_EQ(g_pDeliveryQueue->m_uiCount, 1u);

    PutRider(CQXVector(100, 50, 0));   // stopped by the second sender
    const uint32_t giftTime = b.giftTime;
    for (int i = 0; i < 20; i++) PeopleStep();
    EXPECT_EQ(g_pDeliveryQueue->m_uiCount, 1u);
    EXPECT_EQ(b.state, PERSON_FACE);
    EXPECT_EQ(b.giftTime, giftTime);   // no gift while a receiver is awaited
    EXPECT_GT(r.zoneTime, 0u);         // the awaited receiver shows its zone
    PutRider(CQXVector(0, 140, 0));
    ASSERT_GT(PeopleUntil([&] { return g_pPeople->m_uiAwaitedType == PEOPLE_NO_TYPE; }), 0);
    EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder()->delivered, 1u);
    PutRider(CQXVector(100, 20, 0));   // 40 from the second sender: its gift is back
    PeopleStep();
    EXPECT_GT(b.giftTime, giftTime);
    PutRider(CQXVector(100, 50, 0));
    PeopleStep();
    EXPECT_EQ(g_pDeliveryQueue->m_uiCount, 2u);   // now the second sender gives its parcel
}

// A sender whose link names no receiver placement gives no order: it lives
// as a passer-by (its order could never be taken, and its receiver number
// would lie outside the receivers).
TEST_F(PeopleTest, SenderWithoutAReceiverIsAPasserBy)
{
    Start({{Sender(1500, {0, 60, 0}, 9001, 99, 1000.0f),    // no receiver with id 99
            Sender(1501, {100, 60, 0}, 4000, 1, 1000.0f),   // a link to a type that is no receiver
            {4000, {100, 70, 0}, {0, 0, 0}, 1},
            Receiver(9001, {0, 150, 0}, 7, 3)}});
    Pedestrian_t& a = PersonOf(g_aSenderRows, kRowSender0);
    Pedestrian_t& b = PersonOf(g_aSenderRows, kRowSender1);
    EXPECT_EQ(a.kind, PERSON_PASSER);
    EXPECT_EQ(b.kind, PERSON_PASSER);
    PutRider(CQXVector(0, 50, 0));
    for (int i = 0; i < 5; i++) PeopleStep();
    PutRider(CQXVector(100, 50, 0));
    for (int i = 0; i < 5; i++) PeopleStep();
    EXPECT_EQ(g_pDeliveryQueue->m_uiCount, 0u);
    EXPECT_EQ(a.giftTime + b.giftTime, 0u);
}

// A rider passing within 4 makes a sender step aside; afterwards it walks
// home when it ended more than 20 from it.
TEST_F(PeopleTest, DodgeAndWalkHome)
{
    StartDelivery();
    Pedestrian_t& s = PersonOf(g_aSenderRows, kRowSender0);
    g_pPlayScene->m_fLastDistance = 1.0f;
    PutRider(CQXVector(1, 58, 0));
    PeopleStep();
    EXPECT_EQ(s.state, PERSON_DODGE);
    EXPECT_FLOAT_EQ(s.speed, -0.3f);
    const float a = s.rotation.z;
    EXPECT_TRUE(std::fabs(a - 270.0f) < 0.01f || std::fabs(a - 90.0f) < 0.01f) << a;
    PutRider(CQXVector(0, 100, 0));   // gone by, still moving
    PeopleUntil([&] { return s.state != PERSON_DODGE; });
    EXPECT_EQ(s.state, PERSON_FACE);   // a few steps only: still near home
    EXPECT_LT(std::fabs(s.position.x), 20.0f);

    // Pushed far from home, it walks back at 0.3 and faces the rider there.
    s.position = CQXVector(30, 60, 0);
    s.state = PERSON_DODGE;
    PutRider(CQXVector(31, 59, 0));
    PeopleUntil([&] { return s.state != PERSON_DODGE; });
    EXPECT_EQ(s.state, PERSON_HOME);
    EXPECT_FLOAT_EQ(s.speed, 0.3f);
    PutRider(CQXVector(0, 100, 0));
    g_pPlayScene->m_fLastDistance = 0.0f;
    ASSERT_GT(PeopleUntil([&] { return s.state == PERSON_FACE; }), 0);
    EXPECT_LT(std::hypot(s.position.x - s.home.x, s.position.y - s.home.y), 1.0f);
}

// ---- receivers ----------------------------------------------------------------------

// A failed delivery with the rider 300 or more from the receiver puts it
// home at once; nearer, it first walks to its exit point.
TEST_F(PeopleTest, FailedDeliveryNearAndFar)
{
    for (bool far : {true, false}) {
        SCOPED_TRACE(far);
        StartDelivery();
        Pedestrian_t& s = PersonOf(g_aSenderRows, kRowSender0);
        Pedestrian_t& r = PersonOf(g_aReceiverRows, kRowReceiver1);
        PutRider(CQXVector(0, 50, 0));
        ASSERT_GT(PeopleUntil([&] { return s.kind == PERSON_PASSER; }), 0);
        PutRider(CQXVector(0, 120, 0));   // 30 from the receiver, moving on
        g_pPlayScene->m_fLastDistance = 0.5f;
        PeopleStep();
        EXPECT_EQ(r.visible, 1u);
        EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder()->destination, r.position);
        if (far) PutRider(CQXVector(0, -160, 0));   // 310 away
        g_pPlayScene->FailDelivery();
        EXPECT_EQ(g_pPeople->m_bCancel, 1u);
        PeopleStep();
        EXPECT_EQ(g_pPeople->m_bCancel, 0u);
        if (far) {
            EXPECT_EQ(g_pPeople->m_uiAwaitedType, PEOPLE_NO_TYPE);
            EXPECT_EQ(r.position, r.home);
            EXPECT_EQ(r.state, PERSON_IDLE);
        } else {
            EXPECT_EQ(r.state, PERSON_AWAY);
            EXPECT_EQ(r.target, CQXVector(40, 150, 0));
            EXPECT_EQ(g_pPeople->m_uiAwaitedType, 9001u);
            int frames = PeopleUntil([&] { return g_pPeople->m_uiAwaitedType == PEOPLE_NO_TYPE; });
            EXPECT_NEAR(frames, 40 / 0.25f, 5);
            EXPECT_EQ(r.position, r.home);
            EXPECT_EQ(r.visible, 0u);
        }
        EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder()->delivered, 0u);
        FreePlayScene();
    }
}

// A receiver whose exit link is missing walks back home after a failure.
TEST_F(PeopleTest, ReceiverWithoutExitPointWalksHome)
{
    Start({{Sender(1500, {0, 60, 0}, 9001, 7, 1000.0f), Receiver(9001, {0, 150, 0}, 7, 42)}});
    Pedestrian_t& s = PersonOf(g_aSenderRows, kRowSender0);
    Pedestrian_t& r = PersonOf(g_aReceiverRows, kRowReceiver1);
    PutRider(CQXVector(0, 50, 0));
    ASSERT_GT(PeopleUntil([&] { return s.kind == PERSON_PASSER; }), 0);
    PutRider(CQXVector(0, 140, 0));
    g_pPlayScene->m_fLastDistance = 0.5f;   // moving: no hand-over
    r.position = CQXVector(0, 145, 0);
    g_pPlayScene->FailDelivery();
    PeopleStep();
    EXPECT_EQ(r.target, r.home);
    ASSERT_GT(PeopleUntil([&] { return g_pPeople->m_uiAwaitedType == PEOPLE_NO_TYPE; }), 0);
    EXPECT_EQ(r.position, r.home);
}

// ---- the whole crossing through the stage frame ------------------------------------

// Sender, queue, play scene and receiver in stage frames: the rider stops
// by the sender, gets the parcel, the delivery starts as the sender walks
// off; at the receiver the delivery is graded, completed in the hand-over
// and the receiver walks to its exit point and home.
TEST_F(PeopleTest, DeliveryCrossingInStageFrames)
{
    StartDelivery();
    CPlayScene* scene = g_pPlayScene;
    scene->m_bIntroWalk = 0;
    scene->m_bTimeCountdown = 1;
    Pedestrian_t& s = PersonOf(g_aSenderRows, kRowSender0);
    Pedestrian_t& r = PersonOf(g_aReceiverRows, kRowReceiver1);
    PutRider(CQXVector(0, 50, 0));

    // The first frame measures the jump from the start point: not stopped yet.
    ASSERT_EQ(StageUntil([&] { return g_pDeliveryQueue->m_uiCount == 1; }), 2);
    EXPECT_EQ(scene->m_bTimeCountdown, 0u);
    EXPECT_EQ(scene->m_nVoiceKind, PLAYVOICE_SENDER);
    // The rider's line (no sound here) is over at once; the sender answers
    // with a line of kind 1 of its voice set.
    ASSERT_GE(StageUntil([&] { return scene->m_nVoicePhase == 1; }), 0);
    StageUntil([&] { return g_pPeople->m_bTalkPlaying == 1; }, 5);
    EXPECT_GE(g_pPeople->m_uiTalkSlot, 286u);
    EXPECT_LT(g_pPeople->m_uiTalkSlot, 291u);

    ASSERT_GT(StageUntil([&] { return s.kind == PERSON_PASSER; }), 0);
    EXPECT_EQ(g_pPeople->m_uiAwaitedType, 9001u);
    EXPECT_EQ(scene->m_bDeliveryCountdown, 1u);
    EXPECT_EQ(scene->m_nPendingScore, 250050);
    EXPECT_EQ(scene->m_bTimeCountdown, 1u);
    EXPECT_EQ(GetRiderState(), PLAYER_CARRYING);
    const int32_t secondsLeft = scene->m_nDeliverySeconds;
    EXPECT_GT(secondsLeft, 10);

    // At the receiver: graded on the next stopped frame.
    PutRider(CQXVector(0, 140, 0));
    ASSERT_EQ(StageUntil([&] { return r.state == PERSON_TO_SPOT; }), 2);
    EXPECT_EQ(scene->m_nVoiceKind, PLAYVOICE_FAST);
    EXPECT_GE(scene->m_nPendingTimeBonus, 9);   // 10 given, the first already moving in
    EXPECT_EQ(scene->m_bTimeCountdown, 0u);
    EXPECT_EQ(g_pPeople->m_pPartner, &r);
    EXPECT_EQ(r.busy, 1u);
    ASSERT_GT(StageUntil([&] { return scene->m_nDeliveries == 1; }), 0);
    EXPECT_EQ(r.state, PERSON_HAND_3);
    EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder()->delivered, 1u);
    EXPECT_EQ(scene->m_nOptionLayer, 1);
    EXPECT_EQ(GetRiderState(), PLAYER_FREE);
    EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder()->destination, r.position);
    ASSERT_GT(StageUntil([&] { return r.state == PERSON_AWAY; }), 0);
    EXPECT_EQ(scene->m_bTimeCountdown, 1u);
    EXPECT_EQ(r.target, CQXVector(40, 150, 0));
    ASSERT_GT(StageUntil([&] { return g_pPeople->m_uiAwaitedType == PEOPLE_NO_TYPE; }), 0);
    EXPECT_EQ(r.position, r.home);
    EXPECT_EQ(r.busy, 0u);
    EXPECT_EQ(g_pDeliveryQueue->m_uiCount, 1u);
}

// ---- voices ------------------------------------------------------------------------------

// The talk line of each voice kind comes from its own part of the voice
// set; it answers 1 while it plays and 0 once it has ended. A kind without
// lines has ended at once and plays nothing.
TEST_F(PeopleTest, TalkVoiceByKind)
{
    StartDelivery();
    CPeople* people = g_pPeople;
    const unsigned ranges[4][2] = {{0, 5}, {5, 11}, {11, 16}, {16, 22}};
    for (int kind = 1; kind <= 4; kind++) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(people->PlayTalkVoice(kind), 1);
        EXPECT_GE(people->m_uiTalkSlot, 286 + ranges[kind - 1][0]);
        EXPECT_LT(people->m_uiTalkSlot, 286 + ranges[kind - 1][1]);
        EXPECT_EQ(Playing(people->m_uiTalkSlot), 1);
        EXPECT_EQ(people->PlayTalkVoice(kind), 1);   // still playing
        Wait(2100);
        EXPECT_EQ(people->PlayTalkVoice(kind), 0);   // ended
    }
    for (int kind : {0, 5, -1}) {
        EXPECT_EQ(people->PlayTalkVoice(kind), 0) << kind;
        EXPECT_EQ(people->m_bTalkPlaying, 0u);
    }
    EXPECT_EQ(PlayingIn(280, 320), -1);
}

// The voices follow their speakers' distances; beyond 10000 / 7 the volume
// is left as it was.
TEST_F(PeopleTest, VoiceVolumesFollowTheSpeaker)
{
    StartDelivery();
    Pedestrian_t& s = PersonOf(g_aSenderRows, kRowSender0);
    PutRider(CQXVector(0, 40, 0));   // 20 away: the sender calls
    g_pPlayScene->m_fLastDistance = 1.0f;
    PeopleStep();
    const unsigned call = g_pPeople->m_uiCallSlot;
    ASSERT_EQ(Playing(call), 1);
    EXPECT_EQ(Volume(call), static_cast<int>(-7.0f * CPlayScene::DistanceToPlayer(s.position)));
    PutRider(CQXVector(0, 35, 0));
    PeopleStep();
    EXPECT_EQ(Volume(call), static_cast<int>(-7.0f * CPlayScene::DistanceToPlayer(s.position)));
    const int before = Volume(call);
    s.position = CQXVector(0, 1500, 0);
    g_pPeople->UpdateVoiceVolumes();
    EXPECT_EQ(Volume(call), before);
}

// ---- drawing --------------------------------------------------------------------------

// Visible people are drawn with their shadows; a waiting sender shows its
// gift and, for a free rider, its send zone; the awaited receiver its zone.
TEST_F(PeopleTest, PeopleAndMarkersDraw)
{
    StartDelivery();
    qx_MatrixMode(0);
    qx_LoadIdentity();
    qxu_LookAt(0, 0, 30, 0, 100, 0, 0, 0, 1);
    PutRider(CQXVector(0, 30, 0));
    PeopleStep();
    const size_t people = Feedback([this] { g_pPeople->Frame(m_now); }).size();
    EXPECT_EQ(people, 4u);                                                       // the sender: two triangles, its shadow two
    EXPECT_EQ(Feedback([this] { g_pPeople->DrawMarkers(m_now); }).size(), 4u);   // gift, send zone
    g_pPlayer->m_nDeliveryState = PLAYER_CARRYING;
    EXPECT_EQ(Feedback([this] { g_pPeople->DrawMarkers(m_now); }).size(), 2u);   // the gift only
    g_pPlayer->m_nDeliveryState = PLAYER_FREE;
}
