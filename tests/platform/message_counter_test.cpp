// The message box stand-in and the injectable performance counter.
#include "MessageCapture.h"
#include "PlatformCounter.h"
#include "PlatformMessage.h"

#include <gtest/gtest.h>

TEST(MessageBox, GoesToTheCaptureAndStderrWithoutBlocking)
{
    MessageCapture capture;
    testing::internal::CaptureStderr();
    qxp_MessageBox("gl\\x.tga is NOT FOUND ", "Error");
    qxp_MessageBox(nullptr, nullptr);
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0].text, "gl\\x.tga is NOT FOUND ");
    EXPECT_EQ(capture.Messages()[0].caption, "Error");
    EXPECT_EQ(capture.Messages()[1].text, "");
    EXPECT_NE(err.find("gl\\x.tga is NOT FOUND "), std::string::npos);
    EXPECT_NE(err.find("Error"), std::string::npos);
}

TEST(MessageBox, CaptureEndsWithItsObject)
{
    {
        MessageCapture capture;
        qxp_MessageBox("one", "c");
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{"one"});
    }
    MessageCapture later;
    qxp_MessageBox("two", "c");
    EXPECT_EQ(later.Texts(), std::vector<std::string>{"two"});
}

TEST(PerformanceCounter, InjectedReadingsReplaceTheRealCounter)
{
    qxp_SetTestCounter(1000, 1000);
    EXPECT_EQ(qxp_QueryPerformanceCounter(), 1000u);
    EXPECT_EQ(qxp_QueryPerformanceFrequency(), 1000u);
    qxp_AdvanceTestCounter(15);
    EXPECT_EQ(qxp_QueryPerformanceCounter(), 1015u);
    qxp_SetTestCounter(5, 0);
    EXPECT_EQ(qxp_QueryPerformanceFrequency(), 0u);

    qxp_UseRealCounter();
    EXPECT_GT(qxp_QueryPerformanceFrequency(), 0u);
    uint64_t a = qxp_QueryPerformanceCounter();
    uint64_t b = qxp_QueryPerformanceCounter();
    EXPECT_LE(a, b);
}
