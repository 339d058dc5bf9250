// DeliveryQueue.cpp: the ring of delivery orders and the talk balloon.
#include "DeliveryQueue.h"

#include "PlayModels.h"      // g_szPlayModels
#include "ScreenPicture.h"   // LoadScreenPicture, DrawScreenPicture

#include "QXModel.h"

// ---- constants -------------------------------------------------------------

// Where the balloon of each hand-over side shows (pixels, and its depth).
static const float kBalloonLeftX = 539.0f;    // side 0: the talkLeft picture
static const float kBalloonRightX = 101.0f;   // side 1: the talkRight picture
static const float kBalloonY = 311.0f;
static const float kBalloonDepth = 60.0f;

// ---- the queue -------------------------------------------------------------

// Every slot starts as an empty order, so no slot holds undefined bytes.
CDeliveryQueue::CDeliveryQueue(uint32_t capacity)
    : m_pOrders(nullptr), m_uiHead(0), m_uiTail(capacity - 1), m_uiCapacity(capacity), m_uiCount(0),
      m_pTalkLeft(nullptr), m_pTalkRight(nullptr)
{
    if (capacity > 0)
        m_pOrders = new DeliveryOrder_t[capacity];
    LoadBalloons();
}

CDeliveryQueue::~CDeliveryQueue()
{
    delete[] m_pOrders;
    delete m_pTalkLeft;
    delete m_pTalkRight;
}

// Both balloons take their textures from their skins (one per receiver).
void CDeliveryQueue::LoadBalloons()
{
    delete m_pTalkLeft;
    delete m_pTalkRight;
    m_pTalkLeft = LoadScreenPicture(g_szPlayModels[PLAY_MODEL_TALK_LEFT], 0, 0);
    m_pTalkRight = LoadScreenPicture(g_szPlayModels[PLAY_MODEL_TALK_RIGHT], 0, 0);
}

void CDeliveryQueue::Reset()
{
    if (m_pTalkLeft != nullptr) m_pTalkLeft->m_uiCurFrame = 0;
    if (m_pTalkRight != nullptr) m_pTalkRight->m_uiCurFrame = 0;
    m_uiHead = 0;
    m_uiTail = m_uiCapacity - 1;
    m_uiCount = 0;
}

// A full ring drops its oldest order; the new one lands after the tail.
void CDeliveryQueue::Push(const DeliveryOrder_t& order)
{
    if (m_pOrders == nullptr)
        return;
    if (m_uiCount == m_uiCapacity) {
        m_uiHead = (m_uiHead + 1) % m_uiCapacity;
        m_uiCount--;
    }
    m_uiTail = (m_uiTail + 1) % m_uiCapacity;
    m_pOrders[m_uiTail] = order;
    m_uiCount++;
}

DeliveryOrder_t* CDeliveryQueue::GetCurrentOrder()
{
    if (m_uiCount == 0 || m_pOrders == nullptr)
        return nullptr;
    return &m_pOrders[m_uiTail];
}

// The frame is not advanced here; it stays where Reset left it.
void CDeliveryQueue::DrawBalloon()
{
    const DeliveryOrder_t* order = GetCurrentOrder();
    if (order == nullptr)
        return;
    CQXModel* model = order->side == 0 ? m_pTalkLeft : m_pTalkRight;
    if (model == nullptr)
        return;
    model->SetTexture((unsigned short)order->receiver);
    DrawScreenPicture(model, order->side == 0 ? kBalloonLeftX : kBalloonRightX, kBalloonY, kBalloonDepth);
}

// Walks the ring from its oldest order, so the list keeps the order in
// which the deliveries were given even after the ring has wrapped.
std::vector<uint32_t> CDeliveryQueue::GetDeliveredReceivers() const
{
    std::vector<uint32_t> receivers;
    for (uint32_t i = 0; i < m_uiCount && m_pOrders != nullptr; i++) {
        const DeliveryOrder_t& order = m_pOrders[(m_uiHead + i) % m_uiCapacity];
        if (order.delivered != 0)
            receivers.push_back(order.receiver);
    }
    return receivers;
}
