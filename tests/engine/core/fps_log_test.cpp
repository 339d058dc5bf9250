// Tests of the millisecond timer on an injected performance counter, and of
// the engine log: its writes are accepted and discarded, and making it makes
// the hidden engine directory.
#include "Fps.h"
#include "PlatformCounter.h"
#include "QXLog.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class FpsTest : public ::testing::Test {
protected:
    void TearDown() override { qxp_UseRealCounter(); }
};

class LogTest : public TempDirTest {};

}   // namespace

TEST_F(FpsTest, ProgressCountsMillisecondsFromResetAndLastCall)
{
    // A 1 ns counter, as here.
    const uint64_t ms = 1000000;
    qxp_SetTestCounter(5000 * ms, 1000000000);
    CFps fps;
    fps.Init();
    EXPECT_EQ(fps.m_nFrequency, 1000000000u);
    EXPECT_EQ(fps.m_nLast, 0u);
    fps.reset();
    qxp_AdvanceTestCounter(100 * ms);
    EXPECT_EQ(fps.Progress(), 100u);
    qxp_AdvanceTestCounter(50 * ms);
    EXPECT_EQ(fps.Progress(), 150u);
    EXPECT_EQ(fps.m_nElapsed, 150u);
    fps.reset();
    EXPECT_EQ(fps.m_nElapsed, 0u);
    qxp_AdvanceTestCounter(20 * ms);
    EXPECT_EQ(fps.Progress(), 20u);
    // Fractions of a millisecond are truncated, and kept in the total.
    qxp_AdvanceTestCounter(ms / 2);
    EXPECT_EQ(fps.Progress(), 20u);
    qxp_AdvanceTestCounter(ms / 2);
    EXPECT_EQ(fps.Progress(), 21u);

    CFps copy;
    copy = fps;
    EXPECT_EQ(copy.m_nTotal, fps.m_nTotal);
    EXPECT_EQ(copy.m_nStart, fps.m_nStart);
    EXPECT_EQ(copy.Progress(), 21u);
}

TEST_F(FpsTest, ZeroFrequencyGivesNoTimeInsteadOfDividingByZero)
{
    qxp_SetTestCounter(1000, 0);
    CFps fps;
    fps.Init();
    qxp_AdvanceTestCounter(123456);
    EXPECT_EQ(fps.Progress(), 0u);
    EXPECT_EQ(fps.m_nTotal, 123456u);
}

TEST_F(FpsTest, ProgressBeforeInitIsZero)
{
    qxp_SetTestCounter(0, 1000);
    CFps fps;
    EXPECT_EQ(fps.Progress(), 0u);
}

TEST_F(FpsTest, RealCounterAdvances)
{
    qxp_UseRealCounter();
    CFps fps;
    fps.Init();
    fps.reset();
    EXPECT_NE(fps.m_nFrequency, 0u);
    EXPECT_LT(fps.Progress(), 1000u);
}

TEST_F(LogTest, LoadingTheLibraryMadeTheHiddenDirectory)
{
    // The library's log object was made in the directory the program
    // started in, before this test moved to its own.
    const fs::path dir = fs::path(m_oldCwd) / QX_ENGINE_DIR;
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_EQ(std::string(QX_ENGINE_DIR), ".Quaxvle3D Engine/");
}

TEST_F(LogTest, MakingALogMakesTheDirectoryAndNoFile)
{
    EXPECT_FALSE(fs::exists(QX_ENGINE_DIR));
    {
        CQXLog log("Engine_QX3D.log");
        EXPECT_EQ(log.m_pFile, nullptr);
        ASSERT_TRUE(fs::is_directory(QX_ENGINE_DIR));
        EXPECT_TRUE(fs::is_empty(QX_ENGINE_DIR));
        // A second one finds it there and changes nothing.
        CQXLog again("Engine_QX3D.log");
        EXPECT_TRUE(fs::is_empty(QX_ENGINE_DIR));
    }
    EXPECT_TRUE(fs::is_empty(QX_ENGINE_DIR));
    EXPECT_FALSE(fs::exists("Engine_QX3D.log"));
}

TEST_F(LogTest, AReadOnlyPlaceDoesNotStopTheLog)
{
    MakeDir("locked");
    ASSERT_EQ(chmod("locked", 0500), 0);
    ASSERT_EQ(chdir("locked"), 0);
    {
        CQXLog log("Engine_QX3D.log");
        EXPECT_EQ(log.Write("%d", 1), 1);
    }
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    chmod("locked", 0700);
    // Root may write anywhere; otherwise nothing could be made.
    if (geteuid() != 0) {
        EXPECT_FALSE(fs::exists("locked/" QX_ENGINE_DIR));
    }
}

TEST_F(LogTest, EveryWriteAcceptsAnythingAndAnswersOne)
{
    CQXLog log(nullptr);
    EXPECT_EQ(log.Open(nullptr), 1);
    EXPECT_EQ(log.Open("x.log"), 1);
    EXPECT_EQ(log.WriteString(nullptr), 1);
    EXPECT_EQ(log.WriteString("text"), 1);
    EXPECT_EQ(log.Write(nullptr), 1);
    EXPECT_EQ(log.Write("%s %d %f", "a", 1, 2.0), 1);
    EXPECT_EQ(log.Close(), 1);
    EXPECT_EQ(qxh_LogF_Write(nullptr), 1);
    EXPECT_EQ(qxh_LogF_Write("text"), 1);
    char text[] = "text";
    qxu_LogOpen();
    qxu_LogF(text);
    qxu_LogF(nullptr);
    qxu_LogClose();
    EXPECT_EQ(log.m_pFile, nullptr);
    EXPECT_FALSE(fs::exists("x.log"));
    CQXLog other("y.log");
    other = log;
    EXPECT_EQ(other.m_pFile, nullptr);
}
