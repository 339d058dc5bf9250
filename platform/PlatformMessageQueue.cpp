// PlatformMessageQueue.cpp: one process-wide queue of window messages,
// guarded by a mutex, with a condition variable for the waiting main thread.
#include "PlatformMessageQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// ---------------------------------------------------------------------------
// globals

namespace {

// The queue and what guards it. Built on first use, so posting from a static
// initialiser or a late thread finds it ready; never destroyed, so a thread
// still posting while the process exits does not touch a dead object.
struct MessageQueue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<qxp_Msg> messages;
};

MessageQueue& Queue()
{
    static MessageQueue* queue = new MessageQueue;
    return *queue;
}

// Called after each post (the window layer's wake-up).
std::atomic<qxp_PostHook> s_postHook{nullptr};

}   // namespace

// ---------------------------------------------------------------------------
// functions

// Appends a message and wakes a waiter.
void qxp_PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    MessageQueue& q = Queue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.messages.push_back(qxp_Msg{message, wParam, lParam});
    }
    q.posted.notify_all();
    if (qxp_PostHook hook = s_postHook.load()) hook();
}

void qxp_SetPostHook(qxp_PostHook hook)
{
    s_postHook.store(hook);
}

// Hands out the oldest message, taking it off unless asked not to.
bool qxp_PeekMessage(qxp_Msg& msg, bool remove)
{
    MessageQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.messages.empty()) return false;
    msg = q.messages.front();
    if (remove) q.messages.pop_front();
    return true;
}

// Blocks until the queue is not empty or the time is up.
bool qxp_WaitMessage(uint32_t timeoutMs)
{
    MessageQueue& q = Queue();
    std::unique_lock<std::mutex> lock(q.mutex);
    auto waiting = [&q] { return !q.messages.empty(); };
    if (timeoutMs == QXP_WAIT_FOREVER) {
        q.posted.wait(lock, waiting);
        return true;
    }
    return q.posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), waiting);
}
