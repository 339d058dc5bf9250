// The sound slots the game plays, by number: every named slot and range
// of the scenes and the play objects against the slot numbers of the
// game's sound table as the game's design gives them (the numbers written
// out here, not taken from the names), the passers-by's voice sets by
// model, and, played for real, the narration of a time over and the
// reaction lines of each voice kind.
#include <gtest/gtest.h>

#include "PlayFixture.h"

#include "WavWriter.h"

#include "Lumeth.h"
#include "People.h"
#include "PlaySounds.h"
#include "SoundSlots.h"
#include "SoundTable.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct NamedSlot {
    const char* name;
    unsigned code;   // the name's value
    unsigned slot;   // its number in the sound table
};

#define SLOT(name, slot)                           \
    {                                              \
#name, static_cast < unsigned>(name), slot \
    }

const NamedSlot kNamedSlots[] = {
    // narration
    SLOT(SND_TITLE_CALL, 0),
    SLOT(SND_SKIN_CALL_FIRST, 2),
    SLOT(SND_SKIN_CALL_END, 4),
    SLOT(SND_SELECT_OPEN, 4),
    SLOT(SND_CHARACTER_CALL_FIRST, 7),
    SLOT(SND_CHARACTER_CALL_END, 12),
    SLOT(SND_HURRY_UP, 13),
    SLOT(SND_TIME_OVER, 14),
    SLOT(SND_GAME_OVER, 15),
    SLOT(SND_WRONG_WAY_FIRST, 24),
    SLOT(SND_WRONG_WAY_END, 27),
    // the scenes' effects
    SLOT(SND_COIN, 350),
    SLOT(SND_DELIVERED, 351),
    SLOT(SND_SELECT_MOVE, 352),
    SLOT(SND_CONFIRM, 353),
    SLOT(SND_CONTINUE_TICK, 354),
    SLOT(SND_RANK_LETTER, 355),
    SLOT(SND_RANK_CONFIRM, 356),
    SLOT(SND_LOGO, 357),
    SLOT(SND_INTRO_CUE1, 359),
    SLOT(SND_INTRO_CUE2, 360),
    SLOT(SND_INTRO_CUE3, 361),
    SLOT(SND_INTRO_CUE4, 362),
    SLOT(SND_RESULT_MARKER, 364),
    SLOT(SND_CRASH, 414),
    SLOT(SND_GLANCE, 415),
    SLOT(SND_BUMP, 416),
    SLOT(SND_BOX, 430),
    SLOT(SND_BONUS_COUNT, 448),
    SLOT(SND_FOUNTAIN, 454),
    SLOT(SND_BIRD, 455),
    SLOT(SND_TRAINS, 458),
    // the voice blocks: the four riders from 30, then the six passer-by sets
    SLOT(SND_VOICE_BLOCK, 32),
    SLOT(SND_RIDER_VOICE_FIRST, 30),
    SLOT(SND_PEOPLE_VOICE_FIRST, 158),
    SLOT(SND_VOICE_TEENS_BOY, 158),
    SLOT(SND_VOICE_TEENS_GIRL, 190),
    SLOT(SND_VOICE_YOUNG_MAN, 222),
    SLOT(SND_VOICE_YOUNG_WOMAN, 254),
    SLOT(SND_VOICE_MAN, 286),
    SLOT(SND_VOICE_WOMAN, 318),
    SLOT(SND_VOICE_END, 350),
    // lines of a passer-by set: talk by voice kind 1 to 4, calls, startles
    SLOT(PEOPLE_LINE_TALK1, 0),
    SLOT(PEOPLE_LINE_TALK2, 5),
    SLOT(PEOPLE_LINE_TALK3, 11),
    SLOT(PEOPLE_LINE_TALK4, 16),
    SLOT(PEOPLE_LINE_TALK_END, 22),
    SLOT(PEOPLE_LINE_CALL_FIRST, 22),
    SLOT(PEOPLE_LINE_CALL_END, 26),
    SLOT(PEOPLE_LINE_STARTLE_FIRST, 27),
    SLOT(PEOPLE_LINE_STARTLE_END, 32),
    // the cars: a blocked car's honks, the engine loops and the horns by
    // sound class (lorry: car kind 3; car: kinds 0, 5, 6; scooter: 1, 2, 4)
    SLOT(SND_BLOCKED_LORRY, 391),
    SLOT(SND_BLOCKED_CAR, 394),
    SLOT(SND_BLOCKED_SCOOTER, 398),
    SLOT(SND_BLOCKED_END, 400),
    SLOT(SND_ENGINE_LORRY, 400),
    SLOT(SND_ENGINE_CAR, 404),
    SLOT(SND_ENGINE_SCOOTER, 410),
    SLOT(SND_ENGINE_END, 414),
    SLOT(SND_HORN_CAR, 435),
    SLOT(SND_HORN_LORRY, 438),
    SLOT(SND_HORN_SCOOTER, 441),
    SLOT(SND_HORN_END, 444),
};

#undef SLOT

// A passer-by model's voice set: the first slot of its block of lines.
const unsigned kVoiceBaseByModel[PEOPLE_MODEL_COUNT] = {286, 286, 222, 286, 222, 318, 158, 222, 190,
                                                        222, 318, 254, 190, 286, 254, 158, 318, 286};

// Reaction lines of voice kinds 1 to 4 within a set: [first, end).
const unsigned kTalkLines[4][2] = {{0, 5}, {5, 11}, {11, 16}, {16, 22}};

std::string OnDisk(const char* path)
{
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

}   // namespace

TEST(SoundSlots, EveryNamedSlotHasItsNumberInTheSoundTable)
{
    for (const NamedSlot& s : kNamedSlots) EXPECT_EQ(s.code, s.slot) << s.name;
}

TEST(SoundSlots, EachPasserByModelSpeaksWithItsVoiceSet)
{
    for (unsigned m = 0; m < PEOPLE_MODEL_COUNT; m++) EXPECT_EQ(g_aVoiceBase[m], kVoiceBaseByModel[m]) << "model " << m;
}

class SoundSlotsPlayed : public PlayTest {
protected:
    // A one-second sound in every slot from first to last.
    void WriteSounds(unsigned first, unsigned last)
    {
        const std::vector<int16_t> samples(11025, 600);
        for (unsigned slot = first; slot <= last; slot++)
            if (g_SoundTable[slot].pszPath != nullptr)
                WriteFile(OnDisk(g_SoundTable[slot].pszPath), qxt_Wav16(samples, 1, 11025));
        testing::internal::CaptureStderr();
        g_pSound->openManager(nullptr);
        testing::internal::GetCapturedStderr();
    }
};

// The stage time running out plays narration slot 14, and no other of the
// narration.
TEST_F(SoundSlotsPlayed, TheTimeRunningOutPlaysNarrationFourteen)
{
    WriteSounds(0, 29);
    CPlayScene* s = MakeScene();
    s->StartStage1();
    s->m_bIntroWalk = 0;
    s->m_bTimeCountdown = 1;
    s->m_nTimeLeft = 1;
    m_step = 500;
    int frames = 0;
    while (s->m_bTimeOver == 0 && frames++ < 20) {
        s->UpdatePlay(m_now);
        Wait(m_step);
    }
    ASSERT_EQ(s->m_bTimeOver, 1u);
    for (unsigned slot = 0; slot < 30; slot++) EXPECT_EQ(g_pSound->isPlaySound(slot), slot == 14 ? 1 : 0) << slot;
}

// Each voice kind's reaction line is one of its own lines of the talk
// partner's set: drawn many times, the lines drawn are exactly the kind's.
TEST_F(SoundSlotsPlayed, EachVoiceKindPlaysOnlyItsOwnReactionLines)
{
    WriteSounds(286, 317);
    MakeScene();
    ASSERT_NE(g_pPeople, nullptr);
    const unsigned base = 286;
    for (int kind = 1; kind <= 4; kind++) {
        SCOPED_TRACE(testing::Message() << "voice kind " << kind);
        std::vector<int> drawn(32, 0);
        for (int i = 0; i < 400; i++) {
            g_pSound->stopSoundAll();
            g_pPeople->m_uiVoiceBase = base;
            g_pPeople->m_bTalkPlaying = 0;
            ASSERT_EQ(g_pPeople->PlayTalkVoice(kind), 1);
            const unsigned line = g_pPeople->m_uiTalkSlot - base;
            ASSERT_LT(line, 32u);
            ASSERT_EQ(g_pSound->isPlaySound(g_pPeople->m_uiTalkSlot), 1);
            drawn[line]++;
        }
        for (unsigned line = 0; line < 32; line++) {
            const bool own = line >= kTalkLines[kind - 1][0] && line < kTalkLines[kind - 1][1];
            EXPECT_EQ(drawn[line] > 0, own) << "line " << line << " drawn " << drawn[line] << " times";
        }
    }
}
