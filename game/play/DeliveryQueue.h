// DeliveryQueue.h: the delivery orders of a run and the sender's talk balloon.
//
// A sender pushes an order when its hand-over starts; the newest order is
// the current one (the play scene takes its value, the head-up display
// points at its destination, the awaited receiver moves the destination with
// itself, completion or failure sets its delivered flag). The orders live in
// a ring of fixed capacity that only grows during a run: when it is full the
// oldest order is dropped. The result screen lists the receivers of the
// delivered orders.
#ifndef DELIVERY_QUEUE_H
#define DELIVERY_QUEUE_H

#include <cstdint>
#include <vector>

#include "DeliveryOrder.h"   // DeliveryOrder_t

class CQXModel;

// ---- types ---------------------------------------------------------------

// Orders a run keeps (the play scene's queue capacity).
const uint32_t DELIVERY_QUEUE_CAPACITY = 34;

// ---- the queue -------------------------------------------------------------

class CDeliveryQueue {
public:
    // An empty ring of capacity orders (the play scene passes 34) and the two
    // balloon models.
    explicit CDeliveryQueue(uint32_t capacity);
    // Frees the orders and deletes the balloon models.
    ~CDeliveryQueue();

    // Loads "gl\mission\destination\talk_left.qx3" and "talk_right.qx3",
    // one skin per receiver, textures from their skins.
    void LoadBalloons();
    // Per run: balloons at frame 0, the ring empty.
    void Reset();
    // Adds an order as the current one, dropping the oldest when full.
    void Push(const DeliveryOrder_t& order);
    // The current (newest) order; null while the run has none.
    DeliveryOrder_t* GetCurrentOrder();
    // The current order's balloon: talkLeft at (539, 311) when its side is
    // 0, else talkRight at (101, 311), skin = its receiver; nothing while no
    // order exists.
    void DrawBalloon();
    // Receivers of the delivered orders, oldest order first.
    std::vector<uint32_t> GetDeliveredReceivers() const;

    DeliveryOrder_t* m_pOrders;   // the ring, capacity orders
    uint32_t m_uiHead;            // oldest order
    uint32_t m_uiTail;            // newest order (the current one)
    uint32_t m_uiCapacity;        // orders the ring holds
    uint32_t m_uiCount;           // orders given since the run began, at most capacity
    CQXModel* m_pTalkLeft;        // balloon of hand-over side 0
    CQXModel* m_pTalkRight;       // balloon of hand-over side 1

private:
    CDeliveryQueue(const CDeliveryQueue&);
    CDeliveryQueue& operator=(const CDeliveryQueue&);
};

#endif
