// The demonstration tree's sounds: every slot of the sound table that names
// a file gets a WAV the sound library loads without a word; the loops meet
// themselves without a click and the one-shots start and end in silence; no
// two slots sound the same; the narration speaks longer than the riders.
#include "DemoAssets.h"
#include "Sounds.h"

#include "Lumeth.h"
#include "SoundTable.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// The slots the game plays looping: the engines, the bonus count, the
// fountain and the trains.
bool Loops(unsigned slot)
{
    return (slot >= 400 && slot <= 413) || slot == 448 || slot == 454 || slot == 458;
}

// The largest step between neighbouring samples of a sound.
int LargestStep(const std::vector<int16_t>& s)
{
    int most = 0;
    for (size_t i = 1; i < s.size(); i++) most = std::max(most, std::abs(s[i] - s[i - 1]));
    return most;
}

// Mean seconds of the named slots in [first, last].
double MeanSeconds(unsigned first, unsigned last)
{
    double total = 0.0;
    int count = 0;
    for (unsigned slot = first; slot <= last; slot++) {
        if (g_SoundTable[slot].pszPath == nullptr) continue;
        total += qxd_SoundSamples(slot).size() / 22050.0;
        count++;
    }
    return count ? total / count : 0.0;
}

class DemoSoundsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

}   // namespace

TEST_F(DemoSoundsTest, EveryNamedSlotLoadsWithoutAMessage)
{
    ASSERT_TRUE(qxd_WriteSounds());
    Lumeth sound;
    testing::internal::CaptureStderr();
    sound.openManager(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    int loaded = 0;
    for (const SoundSlot_t& slot : g_SoundTable) {
        EXPECT_EQ(slot.pClip != nullptr, slot.pszPath != nullptr) << slot.nSlot;
        loaded += slot.pClip != nullptr;
    }
    EXPECT_EQ(loaded, 375);
    sound.closeManager();
}

TEST_F(DemoSoundsTest, LoopsMeetThemselvesAndOneShotsStartAndEndInSilence)
{
    for (const SoundSlot_t& slot : g_SoundTable) {
        if (slot.pszPath == nullptr) continue;
        const std::vector<int16_t> s = qxd_SoundSamples(slot.nSlot);
        ASSERT_GT(s.size(), 1102u) << slot.nSlot;   // longer than a twentieth of a second
        if (Loops(slot.nSlot)) {
            // The step from the last sample back to the first is no larger
            // than the sound's own steps.
            EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s)) << slot.nSlot;
            EXPECT_LE(std::abs(s.front() - s.back()), 3000) << slot.nSlot;
        } else {
            EXPECT_LE(std::abs(s.front()), 200) << slot.nSlot;
            EXPECT_LE(std::abs(s.back()), 200) << slot.nSlot;
        }
    }
}

TEST_F(DemoSoundsTest, NoTwoSlotsSoundTheSame)
{
    std::set<std::vector<int16_t>> seen;
    for (const SoundSlot_t& slot : g_SoundTable) {
        if (slot.pszPath == nullptr) continue;
        EXPECT_TRUE(seen.insert(qxd_SoundSamples(slot.nSlot)).second) << slot.nSlot;
    }
}

TEST_F(DemoSoundsTest, TheNarrationSpeaksLongerThanTheRidersAndTheMenusBlipShorter)
{
    const double narration = MeanSeconds(0, 29);
    const double riders = MeanSeconds(30, 157);
    const double menus = MeanSeconds(352, 356);
    EXPECT_GT(narration, riders * 1.5);
    EXPECT_GT(riders, menus * 1.5);
    EXPECT_LT(menus, 0.5);
}
