// The demonstration tree's sounds: every slot of the sound table that names
// a file gets a WAV the sound library loads without a word; every slot the
// game plays, named or in a range, is one of them; the loops meet
// themselves without a click and the one-shots start and end in silence; no
// two slots sound the same; the narration speaks longer than the riders.
#include "DemoAssets.h"
#include "Sounds.h"

#include "Lumeth.h"
#include "PlatformPath.h"   // qxp_ResolvePath
#include "PlaySounds.h"
#include "SoundSlots.h"
#include "SoundTable.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The slots the game plays looping: the engines, the bonus count, the
// fountain and the trains.
bool Loops(unsigned slot)
{
    return (slot >= SND_ENGINE_LORRY && slot < SND_ENGINE_END) || slot == SND_BONUS_COUNT ||
           slot == SND_FOUNTAIN || slot == SND_TRAINS;
}

// Slots the game plays: [first, end), what for.
struct PlayedSlots {
    unsigned first, end;
    const char* what;
};

// Every slot the scenes and the play objects play: the named slots one by
// one, then the ranges.
const PlayedSlots kNamedSlots[] = {
    {SND_TITLE_CALL, SND_TITLE_CALL + 1, "title call"},
    {SND_SKIN_CALL_FIRST, SND_SKIN_CALL_END, "skin calls"},
    {SND_SELECT_OPEN, SND_SELECT_OPEN + 1, "select opens"},
    {SND_CHARACTER_CALL_FIRST, SND_CHARACTER_CALL_END, "character calls"},
    {SND_HURRY_UP, SND_HURRY_UP + 1, "hurry up"},
    {SND_TIME_OVER, SND_TIME_OVER + 1, "time over"},
    {SND_GAME_OVER, SND_GAME_OVER + 1, "game over"},
    {SND_WRONG_WAY_FIRST, SND_WRONG_WAY_END, "wrong way"},
    {SND_COIN, SND_COIN + 1, "coin"},
    {SND_DELIVERED, SND_DELIVERED + 1, "delivered"},
    {SND_SELECT_MOVE, SND_SELECT_MOVE + 1, "select moves"},
    {SND_CONFIRM, SND_CONFIRM + 1, "confirm"},
    {SND_CONTINUE_TICK, SND_CONTINUE_TICK + 1, "continue tick"},
    {SND_RANK_LETTER, SND_RANK_LETTER + 1, "rank letter"},
    {SND_RANK_CONFIRM, SND_RANK_CONFIRM + 1, "rank confirm"},
    {SND_LOGO, SND_LOGO + 1, "logo"},
    {SND_INTRO_CUE1, SND_INTRO_CUE4 + 1, "intro cues"},
    {SND_RESULT_MARKER, SND_RESULT_MARKER + 1, "result marker"},
    {SND_CRASH, SND_CRASH + 1, "crash"},
    {SND_GLANCE, SND_GLANCE + 1, "glance"},
    {SND_BUMP, SND_BUMP + 1, "bump"},
    {SND_BOX, SND_BOX + 1, "box"},
    {SND_BONUS_COUNT, SND_BONUS_COUNT + 1, "bonus count"},
    {SND_FOUNTAIN, SND_FOUNTAIN + 1, "fountain"},
    {SND_BIRD, SND_BIRD + 1, "bird"},
    {SND_TRAINS, SND_TRAINS + 1, "trains"},
    {SND_STROKE_FIRST, SND_STROKE_END, "pedal strokes"},
    {SND_BRAKE_FIRST, SND_BRAKE_END, "brakes"},
    {SND_LAND_FIRST, SND_LAND_END, "landings"},
    {SND_BLOCKED_LORRY, SND_BLOCKED_END, "blocked honks"},
    {SND_ENGINE_LORRY, SND_ENGINE_END, "engines"},
    {SND_STRIKE_FIRST, SND_STRIKE_END, "props struck"},
    {SND_HORN_CAR, SND_HORN_END, "collision horns"},
    {SND_TREE_BRUSH, SND_TREE_BRUSH + 1, "tree brushed"},
    {SND_TREE_HIT, SND_TREE_HIT + 1, "tree hit"},
    {SND_ITEM_FIRST, SND_ITEM_END, "items"},
};

// The voice lines the play objects play out of a block, from its first slot.
const PlayedSlots kRiderLines[] = {
    {RIDER_LINE_DELIVERY, RIDER_LINE_DELIVERY + 4 * RIDER_LINE_DELIVERY_LINES, "delivery lines"},
    {RIDER_LINE_COAST, RIDER_LINE_COAST + 1, "coasting cheer"},
    {RIDER_LINE_RIDE, RIDER_LINE_RIDE + 1, "riding cheer"},
    {RIDER_LINE_TRICK, RIDER_LINE_TRICK + 1, "trick"},
    {RIDER_LINE_JUMP, RIDER_LINE_JUMP + 1, "jump"},
    {RIDER_LINE_HIT_FIRST, RIDER_LINE_HIT_END, "hit lines"},
};
const PlayedSlots kPeopleLines[] = {
    {PEOPLE_LINE_TALK1, PEOPLE_LINE_TALK_END, "talk lines"},
    {PEOPLE_LINE_CALL_FIRST, PEOPLE_LINE_CALL_END, "calls"},
    {PEOPLE_LINE_STARTLE_FIRST, PEOPLE_LINE_STARTLE_END, "startled"},
};
const unsigned kPeopleSets[] = {SND_VOICE_TEENS_BOY, SND_VOICE_TEENS_GIRL, SND_VOICE_YOUNG_MAN,
                                SND_VOICE_YOUNG_WOMAN, SND_VOICE_MAN, SND_VOICE_WOMAN};

// A receiver's talk lines (voice kinds 2 to 4): only some voice sets have
// them, the sound table leaving the others' empty, and those play silence.
bool IsReceiverTalk(unsigned line)
{
    return line >= PEOPLE_LINE_TALK2 && line < PEOPLE_LINE_TALK_END;
}

// Expects the generator to have written slot's file in the working
// directory, where the game finds it.
void ExpectWritten(unsigned slot, const std::string& what)
{
    ASSERT_LT(slot, static_cast<unsigned>(LUMETH_SLOT_COUNT)) << what;
    const char* path = g_SoundTable[slot].pszPath;
    ASSERT_NE(path, nullptr) << what << ": slot " << slot << " names no file";
    std::string onDisk;
    ASSERT_TRUE(qxp_ResolvePath(path, onDisk)) << what << ": " << path << " was not written";
    struct stat st;
    ASSERT_EQ(stat(onDisk.c_str(), &st), 0) << onDisk;
    EXPECT_GT(st.st_size, 44) << onDisk;   // more than a WAV header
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

// A slot added to the game's names or ranges that the table or the
// generator leaves without a file fails here.
TEST_F(DemoSoundsTest, EverySlotTheGamePlaysIsWritten)
{
    ASSERT_TRUE(qxd_WriteSounds());
    for (const PlayedSlots& r : kNamedSlots) {
        ASSERT_LT(r.first, r.end) << r.what;
        for (unsigned slot = r.first; slot < r.end; slot++) ExpectWritten(slot, r.what);
    }
    for (int c = 0; c < 4; c++) {
        const unsigned block = SND_RIDER_VOICE_FIRST + SND_VOICE_BLOCK * c;
        for (const PlayedSlots& r : kRiderLines)
            for (unsigned line = r.first; line < r.end; line++)
                ExpectWritten(block + line, std::string("character ") + std::to_string(c) + " " + r.what);
    }
    for (unsigned set : kPeopleSets) {
        ASSERT_LT(set, static_cast<unsigned>(SND_VOICE_END));
        for (const PlayedSlots& r : kPeopleLines)
            for (unsigned line = r.first; line < r.end; line++) {
                const std::string what = "voice set " + std::to_string(set) + " " + r.what;
                if (IsReceiverTalk(line) && g_SoundTable[set + line].pszPath == nullptr) continue;
                ExpectWritten(set + line, what);
            }
    }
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
    const double narration = MeanSeconds(0, SND_RIDER_VOICE_FIRST - 1);
    const double riders = MeanSeconds(SND_RIDER_VOICE_FIRST, SND_PEOPLE_VOICE_FIRST - 1);
    const double menus = MeanSeconds(SND_SELECT_MOVE, SND_RANK_CONFIRM);
    EXPECT_GT(narration, riders * 1.5);
    EXPECT_GT(riders, menus * 1.5);
    EXPECT_LT(menus, 0.5);
}
