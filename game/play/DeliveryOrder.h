// DeliveryOrder.h: one delivery order of a run.
//
// A sender pushes an order into the delivery queue when its hand-over
// starts; the newest order is the current one. The play scene turns its
// value into seconds and points, the head-up display points at its
// destination, the awaited receiver moves the destination with itself and
// completion or failure sets the delivered flag.
#ifndef DELIVERY_ORDER_H
#define DELIVERY_ORDER_H

#include "QXVector.h"

#include <cstdint>

// ---- types ---------------------------------------------------------------

struct DeliveryOrder_t {
    uint32_t receiver = 0;        // receiver number 0..35 (receiver option type - 9001)
    CQXVector destination;        // where the parcel goes (the awaited receiver's position)
    float value = 0.0f;           // delivery value (value / 100 = seconds, value x 100 = points)
    uint32_t side = 0;            // hand-over side: 1 first point of the spot choice, else 0
    uint32_t senderPicture = 0;   // 0..17, the sender's picture
    uint32_t delivered = 0;       // 1 after completion, 0 after failure; 0 when pushed
};

#endif
