// sound_table_test.cpp: the fixed slot table: every row's first and last
// file, the empty gaps of the voice blocks and the counts.
#include "Lumeth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The table is read as it stands, without openManager. This list pins the ends of each run of
// slots, while NumbersRunOnWithinRows checks the steps between neighbours.
TEST(SoundTableTest, SlotPathsAsListed)
{
    struct Case {
        unsigned slot;
        const char* path;
    };
    // File numbers keep counting across a gap: slot 162 is 05 and slot 180 is 23, because the
    // empty slots 163 to 179 use up 06 to 22. The last two cases sit inside rows: slot 400 is 400
    // - 365 + 20 = 55.
    const Case cases[] = {
        {0, "sound\\narration\\01.wav"},
        {29, "sound\\narration\\30.wav"},
        {30, "sound\\player\\obrend\\01.wav"},
        {61, "sound\\player\\obrend\\32.wav"},
        {62, "sound\\player\\MARISK\\01.wav"},
        {93, "sound\\player\\MARISK\\32.wav"},
        {94, "sound\\player\\PIMLA\\01.wav"},
        {125, "sound\\player\\PIMLA\\32.wav"},
        {126, "sound\\player\\TOVIK\\01.wav"},
        {157, "sound\\player\\TOVIK\\32.wav"},
        {158, "sound\\etc\\teens_boy\\01.wav"},
        {162, "sound\\etc\\teens_boy\\05.wav"},
        {180, "sound\\etc\\teens_boy\\23.wav"},
        {189, "sound\\etc\\teens_boy\\32.wav"},
        {190, "sound\\etc\\teens_girl\\01.wav"},
        {194, "sound\\etc\\teens_girl\\05.wav"},
        {212, "sound\\etc\\teens_girl\\23.wav"},
        {221, "sound\\etc\\teens_girl\\32.wav"},
        {222, "sound\\etc\\twenty_man\\01.wav"},
        {226, "sound\\etc\\twenty_man\\05.wav"},
        {244, "sound\\etc\\twenty_man\\23.wav"},
        {253, "sound\\etc\\twenty_man\\32.wav"},
        {254, "sound\\etc\\twenty_woman\\01.wav"},
        {258, "sound\\etc\\twenty_woman\\05.wav"},
        {276, "sound\\etc\\twenty_woman\\23.wav"},
        {285, "sound\\etc\\twenty_woman\\32.wav"},
        {286, "sound\\etc\\man\\01.wav"},
        {317, "sound\\etc\\man\\32.wav"},
        {318, "sound\\etc\\woman\\01.wav"},
        {322, "sound\\etc\\woman\\05.wav"},
        {340, "sound\\etc\\woman\\23.wav"},
        {349, "sound\\etc\\woman\\32.wav"},
        {350, "sound\\effect\\001.wav"},
        {364, "sound\\effect\\015.wav"},
        {365, "sound\\effect\\020.wav"},
        {413, "sound\\effect\\068.wav"},
        {414, "sound\\effect\\080.wav"},
        {447, "sound\\effect\\113.wav"},
        {448, "sound\\effect\\120.wav"},
        {459, "sound\\effect\\131.wav"},
        {40, "sound\\player\\obrend\\11.wav"},
        {400, "sound\\effect\\055.wav"},
    };
    for (const Case& c : cases) {
        // A null path ends the whole test here; a wrong path is only recorded and the loop goes
        // on.
        ASSERT_NE(g_SoundTable[c.slot].pszPath, nullptr) << c.slot;
        // Compares the characters, not the pointers, and letter case counts: MARISK must stay in
        // capitals.
        EXPECT_STREQ(g_SoundTable[c.slot].pszPath, c.path) << c.slot;
    }
}

TEST(SoundTableTest, GapsAreEmptyAndCountsHold)
{
    // Both ends are inclusive, so each gap holds 17 slots, and 5 * 17 gives the 85 expected below.
    const unsigned gaps[][2] = {{163, 179}, {195, 211}, {227, 243}, {259, 275}, {323, 339}};
    int named = 0;
    for (unsigned i = 0; i < LUMETH_SLOT_COUNT; ++i) {
        EXPECT_EQ(g_SoundTable[i].nSlot, i);
        // Holds only while no manager is open in this process, since loading fills pClip.
        EXPECT_EQ(g_SoundTable[i].pClip, nullptr);
        bool inGap = false;
        for (const auto& g : gaps) inGap = inGap || (i >= g[0] && i <= g[1]);
        // Fails both ways: for a path inside a gap and for a missing path outside one.
        EXPECT_EQ(g_SoundTable[i].pszPath == nullptr, inGap) << i;
        if (g_SoundTable[i].pszPath) ++named;
    }
    EXPECT_EQ(named, 375);
    EXPECT_EQ(LUMETH_SLOT_COUNT - named, 85);
}

// Within a row the numbers run on by one per slot; the effect rows jump
// only where the next row starts.
TEST(SoundTableTest, NumbersRunOnWithinRows)
{
    for (unsigned i = 0; i + 1 < LUMETH_SLOT_COUNT; ++i) {
        const char* a = g_SoundTable[i].pszPath;
        const char* b = g_SoundTable[i + 1].pszPath;
        // Pairs touching a gap are skipped, so the step from 05 to 23 is left to SlotsLoad's
        // counterpart above, SlotPathsAsListed.
        if (!a || !b) continue;
        // Relies on a backslash in each path, as strrchr would otherwise return null.
        const char* na = std::strrchr(a, '\\') + 1;
        const char* nb = std::strrchr(b, '\\') + 1;
        if (std::string(a, na) != std::string(b, nb)) continue;   // another folder
        if (i == 364 || i == 413 || i == 447) continue;           // next effect row
        // atoi stops at the dot and reads decimal despite leading zeros, so "09.wav" gives 9.
        EXPECT_EQ(atoi(nb), atoi(na) + 1) << i;
        // Equal lengths keep the zero padding: "099.wav" must follow "098.wav", not "99.wav".
        EXPECT_EQ(std::strlen(nb), std::strlen(na)) << i;
    }
}

}   // namespace
