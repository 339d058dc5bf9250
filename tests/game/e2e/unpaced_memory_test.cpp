// Resident memory of the game program when its frames run faster than real
// time (the counter injected, frames back to back, as the other end-to-end
// tests run them) on the small asset tree. Whatever a first attract cycle
// and a first game leave resident (textures, models, the driver's own
// pools), further cycles and games must not add to it. Unpaced frames once
// queued in the GL driver faster than it drew them, and the queue grew for
// as long as the frames ran.
#include "GameDriver.h"

namespace {

// Growth in MB a cycle may show without counting as growth: the allocator
// (under the sanitizers its quarantine of freed blocks) and the driver keep
// a little more now and then. Frames queued in the driver added 9 MB over
// one attract cycle of this tree.
const double kMarginMB = 4.0;

}   // namespace

// Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB
// before they are used again, which grows resident memory cycle by cycle:
// this program measures the game's memory, not the quarantine's.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

class UnpacedMemoryTest : public GameDriverTest {
};

TEST_F(UnpacedMemoryTest, AttractCyclesAndStagesLeaveResidentMemoryFlat)
{
    WriteSmallAssetTree();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000));

    // The first attract cycle and the first game load what they keep.
    ASSERT_TRUE(AttractCycle());
    ASSERT_TRUE(PlayedGame(1500));
    const double settled = ResidentMB();
    ASSERT_GT(settled, 0);
    const int settledFrames = m_nFrames;

    ASSERT_TRUE(AttractCycle());
    const double afterAttract = ResidentMB();
    const int attractFrames = m_nFrames - settledFrames;
    ASSERT_TRUE(PlayedGame(1500));
    const double afterGame = ResidentMB();
    const int gameFrames = m_nFrames - settledFrames - attractFrames;

    EXPECT_LT(afterAttract - settled, kMarginMB)
        << settled << " MB after the first cycle and game, " << afterAttract << " MB after an attract cycle of "
        << attractFrames << " frames more";
    EXPECT_LT(afterGame - afterAttract, kMarginMB)
        << afterAttract << " MB before a game, " << afterGame << " MB after its " << gameFrames << " frames";
}
