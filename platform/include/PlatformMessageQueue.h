// PlatformMessageQueue.h: the game window's message queue.
//
// The game is driven by window messages handled on the main thread. The
// window layer turns its events into messages here, and other threads (the
// audio thread telling the music library that a clip has ended) post to the
// same queue; the main thread peeks at it, takes messages off in the order
// they were posted and waits on it when it has nothing else to do.
//
// Thread safety: qxp_PostMessage may be called from any thread; the other
// functions are meant for the main thread but are safe everywhere.
#ifndef QX_PLATFORM_MESSAGE_QUEUE_H
#define QX_PLATFORM_MESSAGE_QUEUE_H

#include <cstdint>

// ---------------------------------------------------------------------------
// types

// One window message: its number and its two parameters.
struct qxp_Msg {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// ---------------------------------------------------------------------------
// message numbers

// The first message number free for a program's own messages.
constexpr uint32_t WM_USER = 0x0400;

// The music library's clip events (a clip has reached its end).
constexpr uint32_t WM_GRAPHNOTIFY = WM_USER + 13;

// qxp_WaitMessage's timeout for waiting as long as it takes.
constexpr uint32_t QXP_WAIT_FOREVER = 0xFFFFFFFFu;

// ---------------------------------------------------------------------------
// functions

// Appends a message to the queue and wakes a waiting qxp_WaitMessage.
void qxp_PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Answers true with the oldest message in msg when one is waiting, else
// false (msg untouched). The message is taken off the queue unless remove
// is false.
bool qxp_PeekMessage(qxp_Msg& msg, bool remove = true);

// Waits until a message is waiting or timeoutMs milliseconds have passed
// (QXP_WAIT_FOREVER: no limit). Answers true when a message is waiting;
// it stays in the queue.
bool qxp_WaitMessage(uint32_t timeoutMs);

// Called after every post, on the posting thread, outside the queue's lock
// (NULL: none). The window layer wakes its event wait with it.
typedef void (*qxp_PostHook)();
void qxp_SetPostHook(qxp_PostHook hook);

#endif
