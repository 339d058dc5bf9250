// Tests of the delivery queue: the ring's order over a run (first order in
// slot 0, the 35th dropping the first), the current order, the result list
// of delivered receivers, the per-run reset, and the talk balloon drawn for
// the current order's side with the receiver's skin on the real GL context.
#include "PlayObjectsFixture.h"

#include <gtest/gtest.h>

namespace {

class DeliveryQueueTest : public PlayObjectsTest {
protected:
    static DeliveryOrder_t Order(uint32_t receiver, uint32_t side = 0)
    {
        DeliveryOrder_t o;
        o.receiver = receiver;
        o.destination = CQXVector((float)receiver, 2.0f, 0.0f);
        o.value = 100.0f * (float)receiver;
        o.side = side;
        o.senderPicture = receiver % 18;
        return o;
    }
};

}   // namespace

// The play scene's queue holds 34 orders; the first of a run lands in slot
// 0, the newest is the current one, and a full ring drops its oldest.
TEST_F(DeliveryQueueTest, RingKeepsTheRunsOrdersNewestCurrent)
{
    MakeObjects();
    CDeliveryQueue* q = g_pDeliveryQueue;
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->m_uiCapacity, 34u);
    EXPECT_EQ(q->m_uiTail, 33u);
    EXPECT_EQ(q->GetCurrentOrder(), nullptr);
    EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder(), nullptr);

    q->Push(Order(1));
    EXPECT_EQ(q->m_uiTail, 0u);
    EXPECT_EQ(q->m_uiCount, 1u);
    ASSERT_EQ(q->GetCurrentOrder(), &q->m_pOrders[0]);
    EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder()->receiver, 1u);
    EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder()->delivered, 0u);

    for (uint32_t r = 2; r <= 34; r++) q->Push(Order(r));
    EXPECT_EQ(q->m_uiCount, 34u);
    EXPECT_EQ(q->m_uiHead, 0u);
    EXPECT_EQ(q->m_uiTail, 33u);

    q->Push(Order(35, 1));
    EXPECT_EQ(q->m_uiCount, 34u);
    EXPECT_EQ(q->m_uiHead, 1u);
    EXPECT_EQ(q->m_uiTail, 0u);
    EXPECT_EQ(q->GetCurrentOrder()->receiver, 35u);
    EXPECT_EQ(q->GetCurrentOrder()->side, 1u);
    EXPECT_EQ(q->m_pOrders[1].receiver, 2u);

    // The play scene's start empties it again; the next order is slot 0's.
    g_pPlayScene->StartStage1();
    EXPECT_EQ(q->m_uiCount, 0u);
    EXPECT_EQ(q->m_uiHead, 0u);
    EXPECT_EQ(q->m_uiTail, 33u);
    EXPECT_EQ(g_pDeliveryQueue->GetCurrentOrder(), nullptr);
    EXPECT_EQ(GetDestinationDistance(), 0.0f);
    q->Push(Order(7));
    EXPECT_EQ(q->m_uiTail, 0u);
}

// The result list names the receivers of the delivered orders, oldest
// first; orders failed or still open count as not delivered. After the
// ring wrapped, the list still runs from the oldest remaining order.
TEST_F(DeliveryQueueTest, ResultListsDeliveredReceiversOldestFirst)
{
    MakeObjects();
    CDeliveryQueue* q = g_pDeliveryQueue;
    q->Push(Order(3));
    q->GetCurrentOrder()->delivered = 1;
    q->Push(Order(4));   // failed
    q->Push(Order(5));
    q->GetCurrentOrder()->delivered = 1;
    q->Push(Order(6));   // open when the run ends
    EXPECT_EQ(q->GetDeliveredReceivers(), (std::vector<uint32_t>{3, 5}));

    q->Reset();
    for (uint32_t r = 1; r <= 35; r++) {
        q->Push(Order(r));
        q->GetCurrentOrder()->delivered = r % 2;
    }
    std::vector<uint32_t> expected;
    for (uint32_t r = 3; r <= 35; r += 2) expected.push_back(r);
    EXPECT_EQ(q->GetDeliveredReceivers(), expected);
    EXPECT_TRUE(q->GetDeliveredReceivers().front() == 3u);   // order 1 was dropped, 35 comes last
}

// A delivery completed through the play scene marks the current order done;
// a failed one leaves it not done.
TEST_F(DeliveryQueueTest, PlaySceneMarksTheCurrentOrder)
{
    MakeObjects();
    g_pPlayScene->StartStage1();
    g_pDeliveryQueue->Push(Order(9));
    g_pPlayScene->StartDelivery();
    g_pPlayScene->CompleteDelivery();
    g_pDeliveryQueue->Push(Order(10));
    g_pPlayScene->StartDelivery();
    g_pPlayScene->FailDelivery();
    EXPECT_EQ(g_pDeliveryQueue->m_pOrders[0].delivered, 1u);
    EXPECT_EQ(g_pDeliveryQueue->m_pOrders[1].delivered, 0u);
    EXPECT_EQ(g_pDeliveryQueue->GetDeliveredReceivers(), (std::vector<uint32_t>{9}));
}

// The balloon of side 0 is the left picture at (539, 311), of side 1 the
// right one at (101, 311); its skin is the receiver's; its frame is not
// advanced; with no order nothing is drawn.
TEST_F(DeliveryQueueTest, BalloonOfTheCurrentOrdersSide)
{
    MakeObjects();
    CDeliveryQueue* q = g_pDeliveryQueue;
    EXPECT_TRUE(Feedback([&] { q->DrawBalloon(); }).empty());

    q->m_pTalkLeft->m_uiCurFrame = 3;
    q->Push(Order(2, 0));
    std::vector<qxt_FeedbackItem> items = Feedback([&] { q->DrawBalloon(); });
    EXPECT_EQ(PicturesOfSize(items, 20), (std::vector<std::pair<float, float>>{{539.0f, 311.0f}}));
    EXPECT_TRUE(PicturesOfSize(items, 30).empty());
    EXPECT_EQ(q->m_pTalkLeft->m_uiCurFrame, 3u);

    q->Push(Order(1, 1));
    items = Feedback([&] { q->DrawBalloon(); });
    EXPECT_EQ(PicturesOfSize(items, 30), (std::vector<std::pair<float, float>>{{101.0f, 311.0f}}));
    EXPECT_TRUE(PicturesOfSize(items, 20).empty());

    // The receiver chooses the skin (the pictures have three besides skin 0).
    for (uint32_t r = 1; r <= 3; r++) {
        q->GetCurrentOrder()->receiver = r;
        q->DrawBalloon();
        EXPECT_EQ(q->m_pTalkRight->m_ucSkinIndex, r);
    }
}
