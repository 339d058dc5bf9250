// The window message queue: order, peeking, waiting and posting from
// other threads.
#include "PlatformMessageQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// Checks the window message queue through its post, peek and wait calls. The tests pass no queue
// handle, so they share one queue, and each takes out what it posted to leave it empty for the
// next. Single-threaded order comes first, then waking a waiter, then concurrent posting.
TEST(MessageQueue, MessagesComeOffInTheOrderPosted)
{
    qxp_Msg msg{};
    EXPECT_FALSE(qxp_PeekMessage(msg));
    EXPECT_EQ(WM_GRAPHNOTIFY, 0x40Du);

    qxp_PostMessage(WM_GRAPHNOTIFY, 0, 0);
    qxp_PostMessage(WM_USER + 1, 7, -3);
    ASSERT_TRUE(qxp_PeekMessage(msg, false));   // looked at, left there
    EXPECT_EQ(msg.message, WM_GRAPHNOTIFY);
    ASSERT_TRUE(qxp_PeekMessage(msg));
    EXPECT_EQ(msg.message, WM_GRAPHNOTIFY);
    ASSERT_TRUE(qxp_PeekMessage(msg));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, -3);
    EXPECT_FALSE(qxp_PeekMessage(msg));
}

TEST(MessageQueue, WaitEndsAtTimeoutOrAtAPostFromAnotherThread)
{
    EXPECT_FALSE(qxp_WaitMessage(0));
    EXPECT_FALSE(qxp_WaitMessage(20));

    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        qxp_PostMessage(WM_GRAPHNOTIFY, 1, 2);
    });
    EXPECT_TRUE(qxp_WaitMessage(QXP_WAIT_FOREVER));
    // Joined before the ASSERT below, which may return early: destroying a joinable std::thread
    // ends the process.
    poster.join();
    EXPECT_TRUE(qxp_WaitMessage(0));   // waiting leaves the message there
    qxp_Msg msg{};
    ASSERT_TRUE(qxp_PeekMessage(msg));
    EXPECT_EQ(msg.wParam, 1u);
}

TEST(MessageQueue, PostsFromManyThreadsAreAllKept)
{
    const int kThreads = 4, kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // The message number names the thread and wParam the post: thread 2's fifth is WM_USER
            // + 2 with wParam 4.
            for (int i = 0; i < kEach; ++i) qxp_PostMessage(WM_USER + t, uintptr_t(i), 0);
        });
    // With all posters finished, an empty queue below means the end, not a pause.
    for (auto& th : threads) th.join();
    std::vector<int> next(kThreads, 0);
    qxp_Msg msg{};
    int total = 0;
    while (qxp_PeekMessage(msg)) {
        int t = int(msg.message - WM_USER);
        // Keeps t a valid index into next.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(msg.wParam, uintptr_t(next[t]++));   // each thread's own order holds
        ++total;
    }
    EXPECT_EQ(total, kThreads * kEach);
}
